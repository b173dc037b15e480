#pragma once
// The Help and Tools commands of the main window's menus: the help topics, the manuals and web
// pages, the About box, the device-tool dialogs (through the dialog registry, ToolDialogs.h),
// the firmware installation flows, the separate firmware tools and the Inspect window.
//
// Settings (group "Help"): the manuals' file names in the program's "Manuals" folder and the
// four web addresses, each with a default of the project's own. Settings (group "Tools"): the
// paths of the separate serial flash tool and loader-mode tool, with no default. A tool is
// started with its path alone as the argument vector (no shell) when the path names an
// executable regular file; otherwise, or when it does not start, the user is told and nothing
// else happens.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogDefinition.h"

class CMainFrame;
class DialogServices;
class DialogRegistry;
class ProgramLauncher;
class TlvDeviceConnection;

// The separate firmware tools' display names and the device families the loader-mode tool can
// update, as the program shows them.
struct FirmwareToolNames {
    const char* serialFlashTool;
    const char* loaderModeTool;
    std::vector<const char*> loaderModeFamilies;
};
const FirmwareToolNames& GetFirmwareToolNames();

class AppCommands {
public:
    enum Command : int {
        kAbout = 57664,
        kHelpTopics = 32777,
        kUsersGuide = 32834,
        kLegacyUsersGuide = 32835,
        kReadme = 32846,
        kDownloads = 32836,
        kFirmwareDownloads = 32837,
        kHomePage = 32838,
        kSupportPage = 32839,
        kImportCopyImage = 32779,
        kImportCopyUnit = 32780,
        kAssignIp = 32784,
        kInstallSerial = 32785,
        kInspect = 32798,
        kMaintenance = 32814,
        kChangeIp = 32818,
        kInstallEthernet = 32830,
        kFindDevices = 32832,
        kInstallBootloader = 32840,
        kModbusCalculator = 32842,
        kSerialPorts = 32850,
    };

    static constexpr const char* kHelpGroup = "Help";
    static constexpr const char* kToolsGroup = "Tools";
    static constexpr const char* kSerialFlashToolKey = "Serial Flash Tool";
    static constexpr const char* kLoaderModeToolKey = "Loader Mode Tool";
    static constexpr int kInspectPort = 2001;
    static constexpr int kInspectTimeoutMs = 3000;

    using DeviceSource = std::function<std::shared_ptr<TlvDeviceConnection>()>;

    explicit AppCommands(DialogServices& services);
    ~AppCommands();

    // The commands this object handles.
    static const std::vector<int>& Commands();
    // Runs the command; false for a command it does not handle. Inspect reads the Shift key.
    bool Run(int command);
    // Hands every command of Commands() to the main window.
    void Install(CMainFrame& frame);
    // The About box's factory.
    static void RegisterDialogs(DialogRegistry& registry);

    // --- the commands
    void OnHelpTopics();
    // The setting's file name (or its default) for 32834, 32835 and 32846.
    void OnManual(int command);
    // The setting's address (or its default) for 32836 to 32839.
    void OnWebPage(int command);
    // The same for a dialog that has the services, not the commands.
    static void OpenWebPage(int command, DialogServices& services);
    void OnAbout();
    void OnInspect(bool shiftHeld);
    void OnFindDevices();
    void OnMaintenance();
    void OnInstallEthernet();
    void OnInstallSerial();
    void OnInstallBootloader();
    // The modal tool dialogs without a flow of their own.
    void RunToolDialog(int command);

    // The settings' values, defaults included.
    std::string ManualFileName(int command) const;
    std::string WebAddress(int command) const;

    // Tests put recorders in place of the program launcher and the application's current device.
    void SetLauncher(ProgramLauncher* launcher) { m_launcher = launcher; }
    void SetDeviceSource(DeviceSource source) { m_deviceSource = std::move(source); }

private:
    bool StartTool(const char* key);

    DialogServices& m_services;
    std::unique_ptr<ProgramLauncher> m_ownLauncher;
    ProgramLauncher* m_launcher;
    DeviceSource m_deviceSource;
    // The modeless tool windows the commands keep one of.
    QPointer<QWidget> m_findDevicesWindow;
    QPointer<QWidget> m_inspectWindow;
};
