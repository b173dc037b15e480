#pragma once
// The page base of the "Update Firmware" host: the settings file, the checks of Start Update,
// the pre-check of the image against the device (a job on the page's worker), the transfer on a
// thread of its own polled by a timer, retries after a pause, abort, the running report and the
// button states. CDlgSerialDirect and CDlgEthernetPassthrough declare their connection controls,
// settings keys and record values on it.

#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/TlvDataExchange.h"
#include "framework/util/FirmwareVersion.h"
#include "memmap/client/DeviceAccessSettings.h"
#include "tools/TlvDeviceToolDialog.h"
#include "tools/engine/TlvSerialFirmwareTransfer.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TlvDeviceConnection;

namespace platform {
class IniFile;
}

class TlvFirmwarePage : public TlvDeviceToolDialog {
public:
    static constexpr int kStartId = 1;
    static constexpr int kDoneId = 2;
    static constexpr int kRetryLimit = 2;
    static constexpr const char* kSettingsFileName = "FirmwareInstallSettings.ini";
    static constexpr const char* kFileFilter =
        "All Compatible File Types (*.bin)|*.bin|Frell Korel Firmware (*.bin)|*.bin|All Files (*.*)|*.*||";
    static constexpr const char* kAbortQuestion = "Are you sure you want to abort the firmware update?";

    // What differs between the two pages beside their virtual members.
    struct Declaration {
        const DialogDefinition& spec;
        int mode;                // record mode (3 serial, 4 pass-through)
        const char* instruction;
        const char* section;     // settings file section
        const char* connectionType;  // [INSTALL] ConnectionType
        int instructionId, typeId, fileId, browseId, linkId, reportId, abortId;
    };

    TlvFirmwarePage(DialogServices& app, const Declaration& declaration, QWidget* parent);
    ~TlvFirmwarePage() override;

    // The buttons.
    void OnStartUpdate();
    void OnAbort();
    void OnDone();
    void OnBrowse();
    void OnGetLatestFirmware();

    bool InProgress() const { return m_inProgress; }
    // Abort requested (the Abort button's Yes, or the host's close question).
    void RequestAbort() { m_abortRequested = true; }
    // Called whenever the page has become idle after an update.
    void SetIdleCallback(std::function<void()> callback) { m_onIdle = std::move(callback); }

    // The accumulated report (lines ending "\r\n"; the progress line is not kept).
    const std::string& Report() const { return m_report; }
    const std::string& SettingsPath() const { return m_settingsPath; }
    void SetSettingsPath(std::string path) { m_settingsPath = std::move(path); }
    // Tests shorten the poll period (1000 ms) and the pause before a retry (3000 ms).
    void SetPeriods(int pollMs, int retryPauseMs);
    // Tests shorten the transfer's install poll.
    void SetInstallPolling(std::uint32_t periodMs, std::uint32_t limitMs);

    // Loads the settings file into the controls (done when the page starts).
    void LoadSettingsFile();
    bool SaveSettingsFile();

protected:
    // Builds the controls; the derived page's constructor calls it last.
    void Build();
    void OnInitDialog() override;
    void reject() override;

    // The page's own rows (between the instruction and the type row), their bindings, settings
    // and record values.
    virtual void AddConnectionRows(QGridLayout* grid, int& row) = 0;
    virtual void AddAddressRow(QGridLayout* grid, int& row) = 0;
    virtual void Bind(TlvDataExchange& exchange) = 0;
    virtual void ReadSettings(const platform::IniFile& file) = 0;
    virtual void WriteSettings(platform::IniFile& file) = 0;
    // After the controls were read: the page's own checks; false stops.
    virtual bool CheckStart() = 0;
    virtual void FillRecord(SerialFirmwareTransferRecord& record) = 0;
    // "Updating ..." (without the line end).
    virtual std::string StartLine() const = 0;
    virtual std::unique_ptr<TlvDeviceConnection> PrecheckConnection() const = 0;
    // True: a failed pre-check is reported by the next tick (which goes on with the next
    // address); false: the update ends at once.
    virtual bool TickAfterFailedPrecheck() const = 0;
    // Puts the next address into the record; false when there is none.
    virtual bool NextAddress(SerialFirmwareTransferRecord&) { return false; }
    // The report was shown.
    virtual void ReportShown() {}

    // The first entry beginning with text, ignoring case; -1 when nothing matches.
    static int IndexByText(const QComboBox* combo, const std::string& text);
    // A decimal number from the settings file, else the default.
    static int NumberOr(const std::string& text, int defaultValue);
    static std::string SelectedText(const QComboBox* combo);
    QLineEdit* AddEditRow(QGridLayout* grid, int& row, const char* label, int id);
    QComboBox* AddComboRow(QGridLayout* grid, int& row, const char* label, int id,
                           const std::vector<const char*>& items = {});
    // A control of the page's own refused: warning beep and the focus to it.
    static bool Refuse(QWidget* control);

    int SelectedDeviceType() const;
    std::string SelectedDeviceText() const;
    const std::string& FirmwareFile() const { return m_file; }
    const SerialFirmwareTransferRecord& Record() const { return m_record; }

private:
    void StartTransfer();
    void OnPrecheckDone(int result);
    void OnTick();
    void Finish();
    void SetIdle();
    void ShowReport(const std::string& progress = {});
    void Append(const std::string& text) { m_report += text; }
    void JoinWorker();

    const Declaration& m_declaration;
    TlvDataExchange m_exchange;
    QComboBox* m_type = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    QPlainTextEdit* m_reportEdit = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_abort = nullptr;
    QPushButton* m_done = nullptr;
    std::vector<DeviceTypeChoice> m_types;
    int m_typeIndex = 0;
    std::string m_file;

    std::string m_settingsPath;
    std::string m_report;
    int m_retryCount = 0;
    bool m_abortRequested = false;
    bool m_inProgress = false;
    bool m_open = false;
    int m_pollMs = 1000;
    int m_retryPauseMs = 3000;
    std::uint32_t m_installPollMs = 250;
    std::uint32_t m_installLimitMs = 120000;
    QTimer m_poll;
    QTimer m_retryPause;
    std::function<void()> m_onIdle;

    DeviceAccessSettings m_access;  // a copy taken at Start Update, for the worker
    SerialFirmwareTransferRecord m_record;
    std::string m_precheckProblem;  // the port's reason when the last check could not open it
    std::unique_ptr<TlvSerialFirmwareTransfer> m_transfer;
    std::thread m_worker;
};
