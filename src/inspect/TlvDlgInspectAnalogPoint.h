#pragma once
// The Inspect window's pane for one analog point: module and point pickers, the point's values
// beside their addresses, the output writes, the clear and calculate commands and a two-point
// calibration. The device work is TlvAnalogPointOperations', run as jobs of the host; the pane
// shows the snapshot each job leaves and keeps the calibration's inputs.
//
// The write area holds two method sets as pages of a stack: the default method (outputs,
// clear, calculate offset and gain) and the two-point method. The whole pane scrolls.

#include <QPointer>

#include <functional>

#include "app/TlvSelkinDialog.h"
#include "inspect/TlvAnalogPointOperations.h"
#include "inspect/TlvInspectHost.h"
#include "platform/Clock.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class TlvHorizontalListControl;
class TlvModuleListControl;
class TlvPointListControl;

class TlvDlgInspectAnalogPoint : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    static constexpr const char* kListName = "Analog Point Settings List";

    TlvDlgInspectAnalogPoint(CTalvaneMorvApp& app, TlvInspectHost* host, QWidget* parent = nullptr);

    void ReadFromDevice() override;

    // For tests: the clock of the waits before read-backs, and the Shift key's state.
    void SetClock(platform::Clock* clock) { m_clock = clock; }
    void SetShiftQuery(std::function<bool()> query) { m_shiftHeld = std::move(query); }

    const AnalogPointSnapshot& Snapshot() const { return m_snapshot; }
    int CalibrationStep() const { return m_step; }
    bool ShowsDefaultMethod() const;

protected:
    void OnInitDialog() override;
    void OnControlFocus(int controlId) override;

private:
    void Build();
    QWidget* BuildDefaultMethod();
    QWidget* BuildTwoPointMethod();

    void Show(int result, bool reading);
    void Classify();
    void ApplyClassification(const AnalogClassification& kind);
    void ApplySinglePointLayout();
    void FillValues();
    void Act(TlvAnalogPointOperations::Action action, int editId);

    // two-point calibration
    void SwapMethods();
    void Step1(bool clear);
    void Step2();
    void Step3Test();
    bool CheckPasses() const;
    void ReapplyStep();
    void TakeReading(bool high);
    void ExpectedEntered(bool high);
    void Calculate();
    void SendValues();

    void ModuleChosen(int module);
    void PointChosen(int point);
    void MoreInfo(int linkId);

    // A refresh asked for while a job ran (a picker's report): it runs when the job ends.
    void RunPendingRefresh();
    // A device operation as a job of the host; a pending refresh follows its result.
    bool StartJob(std::function<int(TlvFrellIoMemMap4096&)> operation, std::function<void(int)> done);

    TlvInspectHost* m_host;
    bool m_refreshPending = false;
    platform::Clock* m_clock = &platform::RealClock();
    std::function<bool()> m_shiftHeld;
    AnalogPointSnapshot m_snapshot;

    QScrollArea* m_scroll = nullptr;
    QStackedWidget* m_methods = nullptr;
    QWidget* m_defaultPage = nullptr;
    QWidget* m_twoPointPage = nullptr;
    TlvModuleListControl* m_modules = nullptr;
    TlvPointListControl* m_points = nullptr;
    TlvHorizontalListControl* m_list = nullptr;

    float m_lowActual = 0, m_highActual = 0, m_lowExpected = 0, m_highExpected = 0;
    float m_offset = 0, m_gain = 0;
    bool m_lowRead = false, m_lowEntered = false, m_highRead = false, m_highEntered = false;
    int m_step = 0;
};
