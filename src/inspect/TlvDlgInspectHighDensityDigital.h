#pragma once
// The Inspect window's live pane of one high-density digital module (0 to 15) of the unit: the
// module's kind and type, its masks (point states, on- and off-latches) with their addresses, and
// one row per point with its state and, for input modules, its latches and counter. The user
// clears the latches or counters of the selected input points, or turns the selected output
// points on or off (also by double-clicking a point); every write is followed, after 250 ms on
// the pane's clock, by a read of the whole module.
//
// The pane keeps one model object per module; a device job reads into the module's own area
// object (the window keeps the pane disabled and alive until the job has ended).

#include <QLabel>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"
#include "inspect/engine/TlvInspectAreaObject.h"
#include "platform/Clock.h"

class QComboBox;
class QPushButton;
class TlvHDDListControl;
class TlvHorizontalListControl;
class TlvInspectHost;

class TlvDlgInspectHighDensityDigital : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kMasksListWidths = "High Density Digital Masks List";
    static constexpr const char* kValuesListWidths = "High Density Digital Values List";
    static constexpr int kModules = 16;
    enum : int {
        kModuleBox = 9151,
        kKind = 9152,
        kRefresh = 9153,
        kMasks = 9154,
        kPoints = 9155,
        kApply = 9156,
        kClearOnLatches = 9157,
        kClearOffLatches = 9158,
        kClearCounters = 9159,
        kTurnOn = 9160,
        kTurnOff = 9161,
        kType = 9163,
    };

    TlvDlgInspectHighDensityDigital(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId = 0);
    ~TlvDlgInspectHighDensityDigital() override;

    // The clock of the waits after a write (the real clock unless replaced).
    void SetClock(platform::Clock* clock) { m_clock = clock ? clock : &platform::RealClock(); }

    void ReadFromDevice() override;
    void OnModuleChanged(int module);
    void OnClearOnLatches() { WriteMask(MaskCommand::ClearOnLatches); }
    void OnClearOffLatches() { WriteMask(MaskCommand::ClearOffLatches); }
    void OnTurnOn() { WriteMask(MaskCommand::TurnOn); }
    void OnTurnOff() { WriteMask(MaskCommand::TurnOff); }
    void OnClearCounters();
    void OnPointDoubleClicked(int row);

    int SelectedModule() const { return m_module; }
    const TlvInspectHighDensityDigital& ModuleObject(int module) const { return *m_objects[static_cast<std::size_t>(module)]; }
    TlvHorizontalListControl* MasksList() const { return m_masks; }
    TlvHDDListControl* PointList() const { return m_points; }
    QPushButton* Button(int id) const;
    QString KindText() const { return m_kind->text(); }
    QString TypeText() const { return m_type->text(); }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void reject() override;

private:
    enum class ControlState { Working, Failed, NoModule };
    CMM_HighDensityDigital& Area() { return m_objects[static_cast<std::size_t>(m_module)]->Area(); }
    const CMM_HighDensityDigital& Area() const { return m_objects[static_cast<std::size_t>(m_module)]->Area(); }
    bool IsHighDensity() const { return Area().isInputModule || Area().isOutputModule; }
    void SetControlState(ControlState state);
    // The read; a failure text given (a command's before it) stays in the status line whatever
    // the read gives, so the read cannot hide it.
    void Read(const QString& failure);
    void BuildRows();
    void ShowValues();
    void UpdateButtons();
    std::uint32_t SelectedMask() const;
    std::vector<int> SelectedPoints() const;
    using MaskCommand = CMM_HighDensityDigital::MaskCommand;
    void WriteMask(MaskCommand command);
    void FitColumnToHeader(QWidget* list, int column);
    void SaveValueWidthsIfInput();

    TlvInspectHost* m_host;
    std::array<std::unique_ptr<TlvInspectHighDensityDigital>, kModules> m_objects;
    int m_module = 0;
    int m_topRow = 0;
    std::vector<std::pair<int, int>> m_maskRows;  // (row, 0 states / 1 on-latches / 2 off-latches)
    bool m_initialised = false;
    platform::Clock* m_clock = &platform::RealClock();

    QComboBox* m_moduleBox = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_type = nullptr;
    TlvHorizontalListControl* m_masks = nullptr;
    TlvHDDListControl* m_points = nullptr;
    std::array<QPushButton*, 7> m_buttons{};  // Refresh, Apply, the five actions
    QRect m_clearOnPlace;
    QRect m_clearOffPlace;
    QRect m_turnOnPlace;
    QRect m_turnOffPlace;
    TlvUtilControlLayout m_layout;
};
