#pragma once
// The wireless LAN status pane: five signal bars with the quality word, the connection state in
// large type and 30 read-only status values. A pane only (template 9351), no write.
//
// Unlike the other panes it reads itself once a second and keeps its device connection open
// between reads: one client per pane, used only inside the pane's jobs on the window's worker.
// Its own timer, the window's refresh and the auto-refresh all go through ReadFromDevice, which
// skips while a job runs. A read on another device (connection equality) closes the client and
// connects anew; a failed open or read leaves it unconnected and the next read connects again.
// Reconnections leave the device's power-up flag alone (no clear, no restart check).

#include <QString>
#include <array>
#include <memory>

#include "inspect/engine/WifiSignalQuality.h"
#include "memmap/client/DeviceOperation.h"
#include "inspect/pages/TlvFeaturePage.h"

class QLabel;
class QTimer;

class TlvDlgInspectWifiStatus : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kListId = 10251,
        kFirstBarId = 10252,  // 10252 .. 10256, left to right
        kQualityLabelId = 10258,
        kStateLabelId = 10259,
        kRefreshId = 10265,  // not shown: the window's refresh reads the pane
        kApplyId = 10266,    // not shown: nothing is written
    };
    static constexpr int kThresholdIds[5] = {10260, 10261, 10264, 10263, 10262};
    static constexpr int kPeriodMs = 1000;

    TlvDlgInspectWifiStatus(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);
    ~TlvDlgInspectWifiStatus() override;

    void ReadFromDevice() override;
    // The timer's tick (tests call it instead of waiting).
    void OnTick() { ReadFromDevice(); }

    // --- state, for tests
    QTimer* Timer() const { return m_timer; }
    bool IsConnected() const { return m_connected; }
    wifi_status::BarColour BarColour(int bar) const { return m_colours[static_cast<std::size_t>(bar)]; }
    QString QualityText() const;
    QString StateText() const;
    QString ThresholdText(int bar) const;

protected:
    void OnInitDialog() override;

private:
    void OnTickDone(std::shared_ptr<FeatureWork> copy, int code, bool connected, const std::string& status,
                    const TlvInspectHost::Connection& connection);
    // EnableControls, and on a cleared failure the grey bars and the plain headline texts.
    void ShowEnabled(bool success, bool clearOnFailure);
    void ShowStatusValues();
    void SetBars(const std::array<wifi_status::BarColour, 5>& colours);

    std::shared_ptr<KeptDeviceClient> m_kept;  // the client; touched only inside the pane's jobs
    TlvInspectHost::Connection m_remembered;
    bool m_connected = false;       // as the last job left the client
    bool m_firstConnectionDone = false;
    feature::FeatureRowTable m_table;  // the declarations, for the answered marks

    QTimer* m_timer = nullptr;
    std::array<QWidget*, 5> m_bars{};
    std::array<wifi_status::BarColour, 5> m_colours{};
    std::array<QLabel*, 5> m_thresholds{};
    QLabel* m_quality = nullptr;
    QLabel* m_state = nullptr;
};
