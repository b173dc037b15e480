/*
 * Handles the application's help, web-page and tool commands. Install binds each id from Commands
 * to Run on the main frame, and Run sends it to one handler per command or group. Manual file
 * names and web addresses come from the help settings group, falling back to two built-in tables.
 * Tool commands open dialogs registered with the services' dialog registry, modal or modeless. The
 * install commands may start external tools whose paths are read from the tools settings group.
 */
#include "app/AppCommands.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <filesystem>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/DialogRegistry.h"
#include "app/DialogServices.h"
#include "app/ProgramLauncher.h"
#include "app/ToolDialogs.h"
#include "framework/util/ProgramFolders.h"
#include "memmap/client/TlvDeviceConnection.h"

namespace {

// Binds a command id to the settings key that can override it and to the value used when that
// setting is absent.
struct SettingDefault {
    int command;
    const char* key;
    const char* value;
};

// The manuals in the program's "Manuals" folder and the web pages, by command.
constexpr SettingDefault kManuals[] = {
    {AppCommands::kUsersGuide, "User's Guide", "Korelix User's Guide.pdf"},
    {AppCommands::kLegacyUsersGuide, "User's Guide (Legacy Edition)", "Korelix User's Guide (Legacy Edition).pdf"},
    {AppCommands::kReadme, "Readme", "Korelix Readme.pdf"},
};
constexpr SettingDefault kWebPages[] = {
    {AppCommands::kDownloads, "Downloads", "https://www.talvane.example/downloads/"},
    {AppCommands::kFirmwareDownloads, "Firmware Downloads", "https://www.talvane.example/downloads/firmware/"},
    {AppCommands::kHomePage, "Home Page", "https://www.talvane.example/"},
    {AppCommands::kSupportPage, "Product Support", "https://support.talvane.example/"},
};

// Linear search: the first entry with the command wins, and nullptr means the table has no entry
// for it.
template <std::size_t N>
const SettingDefault* Find(const SettingDefault (&table)[N], int command) {
    for (const SettingDefault& entry : table)
        if (entry.command == command) return &entry;
    return nullptr;
}

// A web page's address: the setting, or its default.
std::string WebAddressSetting(int command, const platform::Settings& settings) {
    const SettingDefault* entry = Find(kWebPages, command);
    // A command with no web-page entry yields an empty address, which OpenWebPage takes as nothing
    // to open.
    if (!entry) return {};
    // A setting that is present but empty is returned as it is, not replaced by the default.
    return settings.ReadText(AppCommands::kHelpGroup, entry->key).value_or(entry->value);
}

constexpr const char* kSerialToolFailure = " could not be launched\ndue to incorrect or missing registry entries.";
constexpr const char* kLoaderToolFailure = " could not be launched.\nCheck the install directory.";
constexpr const char* kLoaderQuestion = "This method of installing firmware can be used with these Talvane products:";

}  // namespace

const FirmwareToolNames& GetFirmwareToolNames() {
    // Built on the first call; every later call returns the same object.
    static const FirmwareToolNames names{
        "Talvane Serial Flash Utility",
        "Talvane Loader Mode Utility",
        {"QXR Ethernet brains", "QXR serial brains", "QXR controllers"},
    };
    return names;
}

// services must outlive this object, since both the member reference and the device-source lambda
// hold it. The lambda asks for the current device each time it runs, so the device is the one
// current when the command runs, not at construction.
AppCommands::AppCommands(DialogServices& services)
    : m_services(services),
      m_ownLauncher(std::make_unique<QtProgramLauncher>()),
      m_launcher(m_ownLauncher.get()),
      m_deviceSource([&services] { return services.DeviceList().GetCurrentDevice(); }) {}

AppCommands::~AppCommands() = default;

// This list decides which ids Install binds. Each id also needs a case in Run, or its handler does
// nothing.
const std::vector<int>& AppCommands::Commands() {
    static const std::vector<int> commands{
        kAbout,         kHelpTopics,     kUsersGuide,  kLegacyUsersGuide, kReadme,         kDownloads,
        kFirmwareDownloads, kHomePage,   kSupportPage, kImportCopyImage,  kImportCopyUnit, kAssignIp,
        kInstallSerial, kInspect,        kMaintenance, kChangeIp,         kInstallEthernet, kFindDevices,
        kInstallBootloader, kModbusCalculator, kSerialPorts,
    };
    return commands;
}

void AppCommands::RegisterDialogs(DialogRegistry& registry) {
    registry.RegisterModal(tool_dialogs::kAboutDialog, [](const NoDialogArgs&, const DialogRequest& request) {
        CAboutDlg dialog(request.parent);
        // Accepted maps to kOk; any other ending, including closing the window, maps to kCancel.
        return dialog.exec() == QDialog::Accepted ? DialogRegistry::kOk : DialogRegistry::kCancel;
    });
}

void AppCommands::Install(CMainFrame& frame) {
    // Each handler captures this, so the frame must not run them after this object is destroyed.
    for (const int command : Commands()) frame.SetCommandHandler(command, [this, command] { Run(command); });
}

bool AppCommands::Run(int command) {
    switch (command) {
        case kAbout: OnAbout(); return true;
        case kHelpTopics: OnHelpTopics(); return true;
        case kUsersGuide:
        case kLegacyUsersGuide:
        case kReadme: OnManual(command); return true;
        case kDownloads:
        case kFirmwareDownloads:
        case kHomePage:
        case kSupportPage: OnWebPage(command); return true;
        // The Shift state is read when the command runs and passed on to the Inspect window
        // inverted.
        case kInspect: OnInspect(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)); return true;
        case kFindDevices: OnFindDevices(); return true;
        case kMaintenance: OnMaintenance(); return true;
        case kInstallEthernet: OnInstallEthernet(); return true;
        case kInstallSerial: OnInstallSerial(); return true;
        case kInstallBootloader: OnInstallBootloader(); return true;
        case kImportCopyImage:
        case kImportCopyUnit:
        case kAssignIp:
        case kChangeIp:
        case kModbusCalculator:
        case kSerialPorts: RunToolDialog(command); return true;
        // Unknown ids return false, so the caller can tell that the command was not handled here.
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Help

void AppCommands::OnHelpTopics() { m_services.WinHelp(0, 11); }

std::string AppCommands::ManualFileName(int command) const {
    const SettingDefault* entry = Find(kManuals, command);
    if (!entry) return {};
    // The same setting-or-default rule as for web addresses: an unknown command gives an empty
    // name.
    return m_services.GetSettings().ReadText(kHelpGroup, entry->key).value_or(entry->value);
}

std::string AppCommands::WebAddress(int command) const { return WebAddressSetting(command, m_services.GetSettings()); }

void AppCommands::OnManual(int command) {
    const std::string file = ManualFileName(command);
    // An empty name, from an unknown command or an empty setting, opens nothing.
    if (!file.empty()) OpenPdfManual(file, true, m_services.Opener(), m_services.Ui(), m_services.ProgramFolder());
}

void AppCommands::OnWebPage(int command) { OpenWebPage(command, m_services); }

// Uses only the services passed in and no member, so it can serve any services object.
void AppCommands::OpenWebPage(int command, DialogServices& services) {
    const std::string address = WebAddressSetting(command, services.GetSettings());
    if (!address.empty()) OpenUrlInBrowser(address, true, services.Opener(), services.Ui());
}

void AppCommands::OnAbout() { m_services.Dialogs().RunModal(tool_dialogs::kAboutDialog, {}); }

// ---------------------------------------------------------------------------------------------
// Tools

void AppCommands::RunToolDialog(int command) {
    switch (command) {
        // Both import commands open the same dialog and differ only in its argument: 0 for the
        // image command, 1 for the unit command.
        case kImportCopyImage: m_services.Dialogs().RunModal(tool_dialogs::kImportCopyDialog, {0}); break;
        case kImportCopyUnit: m_services.Dialogs().RunModal(tool_dialogs::kImportCopyDialog, {1}); break;
        case kAssignIp: m_services.Dialogs().RunModal(tool_dialogs::kAssignIpDialog, {}); break;
        case kChangeIp: m_services.Dialogs().RunModal(tool_dialogs::kChangeIpDialog, {}); break;
        case kModbusCalculator: m_services.Dialogs().RunModal(tool_dialogs::kModbusCalculatorDialog, {}); break;
        case kSerialPorts: m_services.Dialogs().RunModal(tool_dialogs::kSerialPortsDialog, {}); break;
        default: break;
    }
}

void AppCommands::OnInspect(bool shiftHeld) {
    // The returned handle replaces any earlier one stored for this window. The window gets an
    // empty address, the inverted Shift state, and the fixed port and timeout.
    m_inspectWindow = m_services.Dialogs().OpenModeless(
        tool_dialogs::kInspectWindow, {std::string(), !shiftHeld, kInspectPort, kInspectTimeoutMs}, m_services.GetMainWindow());
}

void AppCommands::OnFindDevices() {
    m_findDevicesWindow = m_services.Dialogs().OpenModeless(tool_dialogs::kFindDevicesDialog, {}, m_services.GetMainWindow());
}

void AppCommands::OnMaintenance() {
    // The application's current device presets the list only when it is reached over Ethernet.
    std::vector<std::string> addresses;
    // With no source or no current device the list stays empty. Only an Ethernet connection whose
    // object is a TlvEthernetConnection adds its IP address, so the list holds at most one entry.
    const std::shared_ptr<TlvDeviceConnection> device = m_deviceSource ? m_deviceSource() : nullptr;
    if (device && device->GetConnectionType() == TlvDeviceConnection::kTypeEthernet)
        if (const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(device.get()))
            addresses.push_back(ethernet->GetIPAddress());
    m_services.Dialogs().RunModal(tool_dialogs::kMaintenanceDialog, {addresses});
}

void AppCommands::OnInstallEthernet() {
    int choice = -1;
    // Cancelling ends the command. choice stays -1 unless the dialog sets it, and a value matching
    // neither choice does nothing.
    if (m_services.Dialogs().RunModal(tool_dialogs::kInstallEthernetDialog, {&choice}) != DialogRegistry::kOk) return;
    if (choice == tool_dialogs::kEthernetChoicePassThrough)
        m_services.Dialogs().RunModal(tool_dialogs::kInstallMasterDialog, {tool_dialogs::kInstallMasterPassThrough});
    else if (choice == tool_dialogs::kEthernetChoiceDirect)
        OnMaintenance();
}

void AppCommands::OnInstallSerial() {
    int choice = -1;
    if (m_services.Dialogs().RunModal(tool_dialogs::kInstallSerialDialog, {&choice}) != DialogRegistry::kOk) return;
    if (choice == tool_dialogs::kSerialChoiceRs485) {
        m_services.Dialogs().RunModal(tool_dialogs::kInstallMasterDialog, {tool_dialogs::kInstallMasterSerial});
    } else if (choice == tool_dialogs::kSerialChoiceRs232) {
        // A failed start is reported with the serial flash tool's display name. It fails on a
        // missing setting, a path that is not an executable file, or no launcher.
        if (!StartTool(kSerialFlashToolKey))
            m_services.Ui().Message(std::string(GetFirmwareToolNames().serialFlashTool) + kSerialToolFailure,
                               DialogServices::kCaption, platform::MessageIcon::None, platform::Buttons::Ok);
    }
}

void AppCommands::OnInstallBootloader() {
    std::string question = std::string(kLoaderQuestion) + "\n\n";
    // Each product family goes on its own indented line under the question.
    for (const char* family : GetFirmwareToolNames().loaderModeFamilies) question += std::string("  \xB7 ") + family + "\n";
    if (m_services.Ui().Message(question, DialogServices::kCaption, platform::MessageIcon::None,
                           platform::Buttons::OkCancel) != platform::Answer::Ok)
        return;
    // On a successful start nothing more is shown; the rest only builds the failure message.
    if (StartTool(kLoaderModeToolKey)) return;
    // The tool is named by its file name without the extension, or by its display name when
    // no file is set.
    const std::string path = m_services.GetSettings().ReadText(kToolsGroup, kLoaderModeToolKey).value_or("");
    // For "tools/loader.exe" the stem is "loader"; an absent or empty setting gives an empty stem,
    // and so the display name.
    const std::string stem = std::filesystem::path(path).stem().string();
    const std::string name = stem.empty() ? GetFirmwareToolNames().loaderModeTool : stem;
    m_services.Ui().Message(name + kLoaderToolFailure, DialogServices::kCaption, platform::MessageIcon::None,
                       platform::Buttons::Ok);
}

bool AppCommands::StartTool(const char* key) {
    const std::optional<std::string> path = m_services.GetSettings().ReadText(kToolsGroup, key);
    // Returns false without trying when the setting is absent, the path is not an executable file,
    // or no launcher is set. Otherwise it returns the launcher's result, with no arguments passed.
    if (!path || !IsExecutableFile(*path) || !m_launcher) return false;
    return m_launcher->Start(*path, {});
}
