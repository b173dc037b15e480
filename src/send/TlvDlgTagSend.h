#pragma once
// "Send Configuration to Talvane Device": the modal dialog that sends the configuration held in
// the open tag database to the selected I/O units, or erases the configuration stored in their
// flash, and shows a result report (the details log).
//
// The unit list shows every unit of a serial or Ethernet kind; the address list follows the
// unit selection (keyboard included), as do Send and Clear Flash, which need a selected unit.
// Send and Clear Flash check the time-out text, ask the duplicate-address questions, empty the
// log, take a snapshot of what they send and run the whole walk as one job on the dialog's
// worker thread. While it runs the dialog shows busy, its controls are disabled and a second
// start is refused; report lines arrive by queued signal. Close during a job asks the job to
// stop and closes the dialog once it has ended (at most one request time-out later).

#include <QPointer>
#include <memory>

#include "app/DialogDefinition.h"
#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"
#include "send/engine/TlvSendEngine.h"

class DeviceJobRunner;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class SendJobBridge;
class TlvListViewControl;

class TlvDlgTagSend : public TlvSelkinDialog {
public:
    // Control ids.
    static constexpr int kUnitList = 6451;
    static constexpr int kAddressList = 6452;
    static constexpr int kClearFlashButton = 6453;
    static constexpr int kTimeoutLabel = 6454;
    static constexpr int kTimeoutEdit = 6455;
    static constexpr int kSaveToFlash = 6456;
    static constexpr int kDetailsButton = 6457;
    static constexpr int kDetailsLog = 6458;
    static constexpr int kRestartDevice = 6459;
    static constexpr int kSendButton = 1;
    static constexpr int kCloseButton = 2;

    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kDefaultExpandedLogHeight = 248;
    static constexpr int kMinimumWidth = 435;

    static const DialogDefinition kSpec;

    // preselectedUnitId: the unit of the tree's selected unit node, -1 for none (row 0).
    explicit TlvDlgTagSend(DialogServices& app, int preselectedUnitId = -1, QWidget* parent = nullptr);
    ~TlvDlgTagSend() override;

    std::uint32_t GetControlHelpId(int) const override { return 0; }

    // The buttons' operations (Send: configure; Clear Flash).
    void RunOperation(SendOperation operation);
    void ShowDetails(bool show);
    bool IsSending() const;
    bool DetailsShown() const { return m_detailsShown; }

    // Closing while a job runs waits for it to end.
    void done(int result) override;

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateSendButtons();
    void FillAddressList();
    void OnSaveToFlashToggled(bool on);
    void SetBusy(bool busy);
    void OnJobDone();
    void PlaceLog();
    void UpdateSizeLimits();
    int DetailsBottom() const;
    std::vector<int> SelectedUnitIds() const;

    // The log.
    void AppendLine(const QString& text, bool bold);
    void BeginPending(const QString& text);
    void EndPending(const QString& text, bool bold);

    int m_preselectedUnitId;
    TlvListViewControl* m_units;
    TlvListViewControl* m_addresses;
    QCheckBox* m_saveToFlash;
    QCheckBox* m_restart;
    QLineEdit* m_timeout;
    QPushButton* m_send;
    QPushButton* m_clearFlash;
    QPushButton* m_close;
    QPushButton* m_details;
    QTextEdit* m_log;
    TlvUtilControlLayout m_layout;
    bool m_initialised = false;
    bool m_detailsShown = false;
    int m_expandedLogHeight = kDefaultExpandedLogHeight;
    int m_pendingStart = -1;
    bool m_closeWhenDone = false;
    std::unique_ptr<SendJobBridge> m_bridge;
    std::unique_ptr<DeviceJobRunner> m_runner;  // after the bridge: stopped before it goes
};
