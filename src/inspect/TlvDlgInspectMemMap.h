#pragma once
// The Inspect window: a modeless window in which the user inspects devices live. It keeps a
// current device (chosen from the application's device list or typed in), hosts one pane at a
// time, shows one status line for itself and its panes, and can refresh its pane on a timer.
// Several may be open at once; each has its own current device, pane, status line, timer and
// device worker, and all share the application's device list, recently-used list and current
// device. The window deletes itself when closed.
//
// Device operations run as jobs on the window's worker (TlvInspectHost). While a job runs the
// window shows busy, disables its pane, area and menu buttons and device box, and ignores F5,
// Enter and timer ticks; Close stays enabled: the window hides at once and is deleted when the
// job has ended, which its clients make it do at once (DeviceJobStop: no further request, no
// wait for the answer under way). The focus goes back where it was when the job ends.
//
// Panes act only on the device the box shows: leaving the box for anything in the window but
// Close commits the typed text, an area chosen from a menu commits it first, and a device job
// asked while the box still names another device is refused with a message.
//
// A pane's values belong to the device they were read from. A committed change of device reads
// the open pane again at once, also when the commit comes from pressing one of the pane's
// buttons: the press is then not carried out, and the status line says so once the new device's
// values are shown. Whatever way a pane still asks for a job while its values came from another
// device (a shortcut, a typed-text hand-over, the connection editor in between), the job is
// refused and the pane is read from the device in use instead: nothing read from one device is
// written to another.
//
// The device list is shared: when it changes (here or in another window) every window rebuilds
// its device box. A window whose current connection was deleted has no device: its pane is
// emptied (a running read of the deleted device is not shown), Refresh, the pane's jobs and the
// auto-refresh are refused with a status text until the user picks a device, and the emptied
// area opens again on it. Its own Delete... picks the first listed entry, as before. A running
// job keeps its own pointer to the connection.
//
// The auto-refresh skips a tick while the pane holds edits (and says so), while a job runs, while
// the device box names a device not in use, and while the user works in the device box (its list
// open, or a text typed and not committed yet).

#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TlvSelkinDialog.h"
#include "controls/TlvUtilControlLayout.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvInspectHost.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QToolButton;
class TlvCustomInspectWindow;
class TlvInspectComboBox;
class TlvIoUnit;

class TlvDlgInspectMemMap : public TlvSelkinDialog, public TlvInspectHost {
public:
    static const DialogDefinition kSpec;
    static constexpr int kDefaultPort = 2001;
    static constexpr int kDefaultTimeoutMs = 3000;
    static constexpr int kDefaultIntervalMs = 15000;
    static constexpr int kMinimumIntervalMs = 500;
    static constexpr int kMaximumIntervalMs = 24 * 60 * 60 * 1000;
    static constexpr int kDeviceNameLimit = 50;
    static constexpr const char* kSeparator = "------------------------------";
    static constexpr const char* kNoDeviceText = "Please enter a valid Device Name";
    static constexpr const char* kUdpTitle = "Inspect Talvane Device (UDP)";
    static constexpr const char* kBoxNotInUseText =
        "Error: the device in the device box is not in use yet - press Enter to use it";
    // A pane button pressed while the box named another device: after the read of that device.
    static constexpr const char* kPressNotCarriedOutText =
        "Nothing done: the pane now shows the values read from %1 - check them and click again";
    static constexpr const char* kDeviceDeletedText =
        "Error: the device was deleted - please choose a device";
    static constexpr const char* kAutoRefreshPausedText = "Auto Refresh paused while values are edited";

    // Control ids.
    enum : int {
        kStatusLine = 7703,
        kDeviceBox = 7726,
        kSpin = 7734,
        kOptionsButton = 7729,
        kPaneFrame = 7718,
        kPaneRect = 7719,
        kAutoRefresh = 7731,
        kInterval = 7732,
        kIntervalUnit = 7733,
        kCloseButton = 1,
    };

    // address: open on this address (an Ethernet connection with port and time-out; a listed
    // one with the same host and port is reused). openStatusRead: open the Status Read pane at
    // initialisation when there is a current device.
    TlvDlgInspectMemMap(DialogServices& app, const std::optional<std::string>& address, bool openStatusRead,
                        int port = kDefaultPort, int timeoutMs = kDefaultTimeoutMs, QWidget* parent = nullptr);
    ~TlvDlgInspectMemMap() override;

    // --- TlvInspectHost
    Connection GetDeviceConnection() const override { return m_current; }
    void SetStatusText(const QString& text) override;
    void SetErrorStatusText(const QString& text) override;
    Connection FindDeviceConnection(const QString& name) const override;
    QString DeviceBoxText() const override;
    void ShowWirelessLanStatus() override;
    void CloseWindow() override;
    bool StartDeviceJob(QObject* requester, DeviceJobRunner::Job job, DeviceJobRunner::Done done) override;
    bool IsDeviceJobRunning() const override { return m_jobs.IsBusy(); }
    std::function<bool()> DeviceJobStop() const override { return m_jobs.StopRequest(); }
    const DeviceAccessSettings& DeviceAccess() const override;
    platform::UiHooks& JobUi() override;

    // Runs one of the window's commands (area commands, 41356, Add/Modify/Delete, 1 and 2).
    void OnCommand(int command);
    // The custom window item of that index in "Other".
    void OpenCustomWindow(std::size_t index);

    // --- state, for the shell and tests
    QWidget* CurrentPane() const { return m_pane; }
    QString StatusText() const;
    bool IsStatusRed() const { return m_statusRed; }
    int IntervalMs() const { return m_intervalMs; }
    const std::vector<std::unique_ptr<TlvCustomInspectWindow>>& CustomWindows() const { return m_customWindows; }
    QComboBox* DeviceBox() const { return m_deviceBox; }
    // The connection of device box entry i (null for the separator or out of range).
    Connection EntryConnection(int index) const;
    // The connections of the sorting list, in sorted order.
    const std::vector<Connection>& SortedDevices() const { return m_sorted; }
    QMenu* MenuOfButton(int buttonId) const;

    // The sorting list's compare rule: two dotted addresses by their numbers, else the names as
    // text with case ignored; -1, 0 or 1.
    static int CompareDeviceNames(const std::string& a, const std::string& b);

protected:
    void OnInitDialog() override;
    void ReadFromDevice() override { RefreshPane(); }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void reject() override;
    void accept() override;

private:
    void BuildControls();
    void BuildMenus();
    QToolButton* AddMenuButton(int id, const char* text, int popup, int x, int y);
    void FillPopup(QMenu* menu, int popup);
    void AddMenuCommand(QMenu* menu, int command, const char* text);

    // Device choice.
    void RebuildDeviceList();
    void OnDeviceListChanged();
    void SelectDevice(const Connection& connection);
    void UseNewDevice(const Connection& connection);
    bool AcceptTypedDevice(const QString& text);  // true: the editor is still needed
    // The typed text as the focus leaves the box for newFocus.
    void CommitDeviceText(QWidget* newFocus, Qt::FocusReason reason);
    bool ShouldCommitOnFocusLoss(QWidget* newFocus) const;
    // Whether newFocus, an area or pane push button, takes the focus because it is being pressed.
    bool IsBeingPressed(QWidget* newFocus, Qt::FocusReason reason) const;
    // The box's text is the device in use (an empty box with no device in use counts).
    bool BoxNamesCurrentDevice() const;
    // Makes the device the box names the one in use, as Enter does, without refreshing.
    void CommitBeforeUse();
    // Enter's commit of the typed text. withEditor: a text that only the connection editor can
    // complete (or none) opens it; else an empty box shows the device in use again.
    void UseTypedDevice(bool withEditor);
    int FindEntry(const QString& text, int start = 0) const;
    int FindEntry(const TlvDeviceConnection* connection) const;
    Connection ListedAddress(const std::string& host, int port) const;
    void SetCurrent(const Connection& connection);  // the window's and the application's
    void ShowCurrentName();
    void OnSelectionChanged(int index);
    void OnSpin(int direction);

    // A press of a pane button that a read of the device in use comes before: none, one still
    // to arrive (the read keeps it from acting), or one whose job was refused already.
    enum class Press { None, Pending, Refused };
    // Reads the open pane from the device in use, as the window's own read (never refused for
    // the pane's values being another device's); without a pane, opens the area a deletion
    // emptied, if any. With a press, the status line says it was not carried out once the read
    // has shown the new values.
    void ReadPaneForDevice(Press press);
    // The current connection was deleted: no device, the pane emptied.
    void DropDeletedDevice();
    // Refuses an operation for want of a device, in the status line.
    void ShowNoDevice();
    // The user works in the device box: its list is open or a typed text is not committed yet.
    bool DeviceBoxInUse() const;

    // Commands.
    void CommitAndRefresh();
    // True when the editor made a new device, which is then in use.
    bool RunAddEditor(const QString& name, bool refresh = true);
    void ModifyDevice();
    void DeleteDevice();
    void RefreshPane();

    // Panes.
    void OpenArea(const InspectAreaCommand& area);
    // The pane gets the window's scratch unit and the window as its host besides args.
    void OpenPane(const UnitPageSpec& spec, const QString& caption, UnitPageArgs args, bool focus);
    struct PaneRequest {
        UnitPageSpec spec;
        QString caption;
        UnitPageArgs args;
    };
    void ClosePane();
    void LayOutPane();

    // Auto refresh.
    void OnAutoRefreshToggled(bool on);
    void ReadInterval();
    void OnTimer();

    void ApplyStatusColour(bool red);
    void SetBusyUi(bool busy);
    void SaveOnClose();

    Connection m_current;
    // The device the open pane's values were read from (the device in use when it opened, or
    // when it last started a job that was let through).
    Connection m_paneDevice;
    std::optional<PaneRequest> m_paneRequest;  // how the open pane was opened
    std::optional<PaneRequest> m_emptied;      // the pane a deletion emptied, opened again on the next device
    bool m_windowRead = false;        // the window itself asks the pane to read
    bool m_pressRefused = false;      // the read now starting replaces a pane button's press
    bool m_pressNotePending = false;  // that read runs: its end says the press was not carried out
    bool m_emptyAfterJob = false;     // the pane goes once the running job has ended
    int m_deviceDrops = 0;            // deletions of the device in use: a job of an earlier one is not shown
    std::unique_ptr<TlvIoUnit> m_scratchUnit;
    std::vector<std::unique_ptr<TlvCustomInspectWindow>> m_customWindows;
    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_focusBeforeJob;  // where the focus was as the running job started
    QPointer<QWidget> m_focusDuringJob;  // where disabling the controls moved it
    std::vector<Connection> m_entries;  // the device box's item data, entry by entry
    std::vector<Connection> m_sorted;   // every connection of the device list, sorted
    bool m_openStatusRead;
    bool m_busyCommand = false;  // command 41356 runs: no commit on focus loss
    bool m_initialised = false;
    bool m_statusRed = false;
    bool m_closed = false;
    int m_intervalMs = kDefaultIntervalMs;
    int m_listenerHandle = 0;
    QTimer m_timer;
    TlvUtilControlLayout m_layout;
    QRect m_optionsWithSpin;
    QRect m_optionsWithoutSpin;

    QLineEdit* m_status = nullptr;
    QComboBox* m_deviceBox = nullptr;
    TlvInspectComboBox* m_deviceEdit = nullptr;
    QWidget* m_spin = nullptr;
    QToolButton* m_optionsButton = nullptr;
    QGroupBox* m_paneFrame = nullptr;
    QWidget* m_paneRect = nullptr;
    QCheckBox* m_autoRefresh = nullptr;
    QLineEdit* m_interval = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    std::vector<QWidget*> m_areaControls;  // area and menu buttons
    std::vector<std::pair<int, QMenu*>> m_menus;

    DeviceJobRunner m_jobs{this};  // last: stopped and joined before anything above goes
};
