#pragma once
// "I/O Unit Maintenance": runs one of twelve maintenance commands (MaintenanceCommandTable.h) on
// many Ethernet units at once. Every transfer command starts one transfer engine per selected
// address; the engines run side by side while the dialog polls them every 250 ms and writes their
// progress into the results list. Device questions (the kind of the units before a firmware
// install, redundancy, clock synchronisation, host name look-ups) run as jobs on the dialog's
// device worker, never on the GUI thread.
//
// The address list lives in the settings (group "Maintenance/IP Addresses", one value per address
// whose name and value are its text) and in address-list files (".ipl"); only dotted IPv4 texts
// and host names enter it. Group "Maintenance" keeps the four last folders.
//
// Engines come from a factory: the program's makes CFileManager engines over a copy of the
// application's device access settings (TCP for a firmware install, whatever the application
// uses); tests give engines that reach their own FTP peers. The application's socket type is never
// changed.
//
// Closing while engines run asks whether to abort them; Yes aborts every engine, keeps polling
// until each has ended and been deleted, then closes. No thread outlives the dialog.

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/TlvUtilControlLayout.h"
#include "tools/MaintenanceCommandTable.h"
#include "tools/TlvDeviceToolDialog.h"
#include "tools/engine/CFileManager.h"

class CMaintainIOUnitResultsListCtrl;
class CLinkButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TlvListViewControl;
class TlvTransferEngine;

// What the dialog asks of the engine factory for one address.
struct MaintenanceEngineRequest {
    std::string address;
    bool installFirmware = false;      // the install's engines and checks talk TCP
    platform::UiHooks* ui = nullptr;   // posts to the dialog's GUI thread
    EngineQuestion question;           // the room question, one at a time on the GUI thread
    // The login for a unit without a login area (empty: anonymous); lives while the factory runs.
    const FtpFallbackLogin* fallbackLogin = nullptr;
};
using MaintenanceEngineFactory = std::function<std::unique_ptr<TlvTransferEngine>(const MaintenanceEngineRequest&)>;

class TlvDlgMaintainIOUnit : public TlvDeviceToolDialog {
public:
    enum : int {
        kCommandList = 8554, kFileName = 8555, kFileBrowse = 8556, kRestartInterval = 8557, kResults = 8558,
        kExecute = 8559, kFileLabel = 8560, kRestartLabel = 8561, kCopy = 8571, kSelectAll = 8572,
        kClearCompleted = 8573, kDestinationBrowse = 8565, kDestination = 8566, kDestinationLabel = 8567,
        kModuleLabel = 8568, kModulePosition = 8570, kAddressList = 8551, kAdd = 8552, kModify = 8569,
        kDelete = 8553, kSave = 8563, kLoad = 8564, kCommandGroup = 8574, kPort = 8575, kPortLabel = 8576,
        kTimeout = 8577, kTimeoutLabel = 8578, kSynchronize = 8579, kLink = 8580, kRestartDevice = 8581,
        kCertificateNote = 8582, kClose = 2,
    };
    static constexpr int kPollTimerId = 2525;
    static constexpr int kPollMs = 250;
    static constexpr int kMinWidth = 686;
    static constexpr int kMinHeight = 518;
    static constexpr const char* kMaintenanceGroup = "Maintenance";
    static constexpr const char* kAddressGroup = "Maintenance/IP Addresses";
    static constexpr const char* kCaption = "I/O Unit Maintenance";
    static constexpr const char* kCloseRunningQuestion =
        "Operations are still running on %d I/O Units. An aborted firmware install can leave a unit without its "
        "files. Abort them and close this dialog?";
    static const DialogDefinition kSpec;

    TlvDlgMaintainIOUnit(DialogServices& app, const std::vector<std::string>& addresses,
                         MaintenanceEngineFactory factory, QWidget* parent = nullptr);
    ~TlvDlgMaintainIOUnit() override;

    // The program's engines: CFileManager over the application's settings.
    static MaintenanceEngineFactory ProgramEngineFactory(DialogServices& app);

    // --- commands (also what the buttons run)
    void SelectCommand(int index);
    int CurrentCommand() const { return m_command; }
    void OnExecute();
    // One poll of the running engines (the timer's tick).
    void OnPoll();
    bool IsPolling() const { return m_timer.isActive(); }
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnSaveList();
    void OnLoadList();
    void OnSortByKey();
    void OnBrowseFile();
    void OnBrowseDestination();
    void OnCopy();
    void OnSelectAll();
    void OnClearCompleted();
    void OnGetLatestFirmware();

    // --- state for the windows and tests around it
    CMaintainIOUnitResultsListCtrl* Results() const { return m_results; }
    TlvListViewControl* AddressList() const { return m_addresses; }
    std::vector<std::string> AddressTexts() const;
    std::uint32_t SortKey(int row) const;
    // Adds the address unless the list has it (letter case ignored); its row.
    int AddAddress(const std::string& text);
    // Host name keys are being looked up (a job).
    bool ResolvingKeys() const { return m_resolving; }
    bool IsClosing() const { return m_aborting; }

    // The fallback FTP login file, read at each start of engines (default: the per-user one).
    void SetFallbackLoginPath(std::string path) { m_loginPath = std::move(path); }

    // Tests show the closing message list through a recorder; default: TlvDlgMessageList.
    using MessageListPresenter = std::function<void(const std::vector<std::string>& lines)>;
    void SetMessageListPresenter(MessageListPresenter presenter) { m_presentMessages = std::move(presenter); }

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void UpdateActions() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Fields;
    struct DeviceCheck;

    void BuildControls();
    void LayoutCommand();
    void MoveToRow(QWidget* control, const QRect& row) const;
    void ReadFields(Fields& fields) const;
    // False (with the beep or message and the focus) when a box is refused.
    bool CheckNumber(QLineEdit* box, std::int64_t minimum, std::int64_t maximum, const char* message,
                     std::int64_t& value);
    std::vector<std::string> SelectedAddresses() const;
    void StartEngines(const MaintenanceCommand& command, int index, const MaintenanceStartArgs& args,
                      const std::vector<std::string>& addresses, const std::vector<DeviceCheck>& checks);
    void RunInstallChecks(const MaintenanceStartArgs& args, const std::vector<std::string>& addresses);
    void RunRedundancyChecks(int index, const MaintenanceStartArgs& args, const std::vector<std::string>& addresses);
    void RunClockSync(const MaintenanceStartArgs& args, const std::vector<std::string>& addresses);
    bool EngineRunningFor(const std::string& address) const;
    DeviceAccessSettings AccessFor(int command) const;
    void UpdateAddressButtons();
    void UpdateResultButtons();
    void ResolveKeys();
    void LoadSettings();
    void SaveSettings();
    void FinishClose();
    void ShowResultsMenu(const QPoint& global);
    int AddRowSorted(const std::string& text, std::uint32_t key);
    std::string& FolderFor(MaintenanceCommand::Folder folder);
    // The fallback login for the engines about to start; a file that is ignored is said once.
    void LoadFallbackLogin(FtpFallbackLogin& login);

    MaintenanceEngineFactory m_factory;
    std::vector<std::string> m_presets;
    int m_command = 0;
    int m_sortDirection = 1;
    bool m_initialised = false;
    bool m_aborting = false;
    bool m_closed = false;
    int m_closeResult = 0;
    bool m_resolving = false;
    bool m_resolveAgain = false;
    std::string m_firmwareFolder;
    std::string m_uploadFolder;
    std::string m_downloadFolder;
    std::string m_listFolder;
    std::vector<std::string> m_preservedTexts;
    MessageListPresenter m_presentMessages;
    std::string m_loginPath;
    std::string m_loginReasonShown;  // why the login file was last ignored, once said
    QRect m_portLabelHome, m_portHome, m_timeoutLabelHome, m_timeoutHome;
    QRect m_row1, m_row2;
    TlvUtilControlLayout m_layout;
    QTimer m_timer;

    QGroupBox* m_group = nullptr;
    QListWidget* m_commands = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLineEdit* m_fileName = nullptr;
    QPushButton* m_fileBrowse = nullptr;
    CLinkButton* m_link = nullptr;
    QLabel* m_restartLabel = nullptr;
    QLineEdit* m_restartInterval = nullptr;
    QLabel* m_moduleLabel = nullptr;
    QLineEdit* m_modulePosition = nullptr;
    QLabel* m_destinationLabel = nullptr;
    QLineEdit* m_destination = nullptr;
    QPushButton* m_destinationBrowse = nullptr;
    QLabel* m_portLabel = nullptr;
    QLineEdit* m_port = nullptr;
    QLabel* m_timeoutLabel = nullptr;
    QLineEdit* m_timeout = nullptr;
    QCheckBox* m_synchronize = nullptr;
    QCheckBox* m_restartDevice = nullptr;
    QLabel* m_note = nullptr;
    TlvListViewControl* m_addresses = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_execute = nullptr;
    CMaintainIOUnitResultsListCtrl* m_results = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_clearCompleted = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
};
