/*
 * Tests the application's Help and Tools commands against a scripted dialog registry and a
 * recording program launcher, so each command's dialogs, their arguments and any started program
 * can be checked without real windows or processes. The fixture puts the scripted registry into
 * the application, builds AppCommands over it, and gives the commands the launcher and a device
 * source that returns whatever the test last stored in current. A modal dialog answers from a
 * script keyed by template id, and an unscripted one cancels, so a flow stops after its first
 * dialog unless the test scripts it. The last test drives the same commands through the main
 * window's actions instead.
 */
#include "app/AppCommands.h"

#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "ShellTestSupport.h"
#include "app/DialogRegistry.h"
#include "app/ProgramLauncher.h"
#include "app/ToolDialogs.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "support/RecordingDialogRegistry.h"

namespace {

namespace td = tool_dialogs;

// Keeps every Start call with its arguments and returns the test's answer, so a program that fails
// to start can be simulated by clearing answer.
class RecordingLauncher : public ProgramLauncher {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    bool answer = true;
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
        started.emplace_back(program, arguments);
        return answer;
    }
};

// A registry whose dialogs record their requests and answer as the test says: a modal dialog
// gives its result and writes the test's choice into the choice its arguments name.
class ScriptedRegistry : public DialogRegistry {
public:
    // One dialog request as the registry received it, with whether it came through Run (modal) or
    // Open (modeless).
    struct Seen {
        int templateId;
        bool modal;
        DialogRequest request;
    };
    std::vector<Seen> seen;
    // Only modal requests read the script; a template missing from it is cancelled.
    std::map<int, std::pair<int, int>> script;  // template id -> (result, choice)

    // The request is recorded before the script lookup, so a cancelled dialog still appears in
    // Ids. The choice is written only when the arguments are InstallChoiceArgs with a non-null
    // choice pointer; any other argument type gets just the result.
    int Run(const DialogRequest& request) override {
        seen.push_back({request.spec->templateId, true, request});
        const auto it = script.find(request.spec->templateId);
        if (it == script.end()) return kCancel;
        if (const auto* args = request.ArgumentsAs<InstallChoiceArgs>(); args && args->choice)
            *args->choice = it->second.second;
        return it->second.first;
    }
    // Modeless requests are only recorded; no widget is made, and callers here get null.
    QWidget* Open(const DialogRequest& request) override {
        seen.push_back({request.spec->templateId, false, request});
        return nullptr;
    }
    // Template ids in request order, modal and modeless mixed, which lets a whole flow be compared
    // at once.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Seen& s : seen) ids.push_back(s.templateId);
        return ids;
    }
};

class AppCommandsTest : public apptest::AppFixture {
protected:
    // Not owning: the application owns the registry once SetUp has handed it over.
    ScriptedRegistry* registry = nullptr;
    RecordingLauncher launcher;
    std::shared_ptr<TlvDeviceConnection> current;
    std::unique_ptr<AppCommands> commands;

    // The device source lambda reads current at each call, so a test can change the device between
    // runs without rebuilding the commands.
    void SetUp() override {
        auto owned = std::make_unique<ScriptedRegistry>();
        registry = owned.get();
        App().ReplaceDialogRegistry(std::move(owned));
        commands = std::make_unique<AppCommands>(App());
        commands->SetLauncher(&launcher);
        commands->SetDeviceSource([this] { return current; });
    }
    // The commands are released before the base tear-down exits and frees the application they
    // were built from.
    void TearDown() override {
        commands.reset();
        AppFixture::TearDown();
    }
    // A file in the scratch folder, executable or not.
    std::string Tool(const char* name, bool executable) {
        const auto path = folder.Path() / name;
        // A shell-script header, so the executable variant is a runnable program rather than an
        // empty file.
        std::ofstream(path) << "#!/bin/sh\n";
        // owner_all sets the execute bit and owner_read leaves the file readable only; the launch
        // tests use the second kind as a setting that must be refused.
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
        return path.string();
    }
};

// Each Inspect opens a fresh modeless window with template 6801 rather than reusing the first. The
// argument true clears openStatusRead, so only the third request (i == 2) lacks it. Every request
// starts with an empty address, port 2001 and a 3000 ms timeout.
TEST_F(AppCommandsTest, InspectOpensANewWindowEachTime) {
    commands->OnInspect(false);
    commands->OnInspect(false);
    commands->OnInspect(true);
    ASSERT_EQ(registry->Ids(), (std::vector<int>{6801, 6801, 6801}));
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = testsupport::ArgsOf<InspectWindowArgs>(registry->seen[i].request);
        EXPECT_FALSE(registry->seen[i].modal);
        EXPECT_EQ(r.address, "");
        EXPECT_EQ(r.openStatusRead, i != 2);  // Shift: no Status Read
        EXPECT_EQ(r.port, 2001);
        EXPECT_EQ(r.timeoutMs, 3000);
    }
    // Two Find Devices runs add exactly two more requests, five in all, the last with template
    // 8401.
    commands->Run(AppCommands::kFindDevices);
    commands->Run(AppCommands::kFindDevices);
    EXPECT_EQ(registry->Ids().back(), 8401);
    EXPECT_EQ(registry->seen.size(), 5u);
}

// Maintenance always opens template 7651, but only an Ethernet connection fills its address list;
// no device, a serial connection and a pass-through connection all give an empty list.
TEST_F(AppCommandsTest, MaintenancePresetsOnlyAnEthernetDevice) {
    struct Case {
        std::shared_ptr<TlvDeviceConnection> device;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, {}},
        {std::make_shared<TlvSerialConnection>("COM", 1000, 1, 0, 115200), {}},
        {std::make_shared<TlvPassThroughConnection>(), {}},
        {std::make_shared<TlvEthernetConnection>("Tank", 1000, "10.1.2.3", 2001), {"10.1.2.3"}},
    };
    for (const Case& c : cases) {
        // Cleared per case so Ids and seen[0] refer only to this run.
        registry->seen.clear();
        current = c.device;
        commands->Run(AppCommands::kMaintenance);
        ASSERT_EQ(registry->Ids(), std::vector<int>{7651});
        EXPECT_EQ(testsupport::ArgsOf<MaintenanceArgs>(registry->seen[0].request).addresses, c.expected);
    }
}

// The firmware choice dialog is 142 for Ethernet and 141 for serial. Cancel ends the flow there.
// OK with pass-through or RS-485 goes on to template 143 with master mode 2 or 1, and OK with
// direct Ethernet goes on to 7651. A masterMode of 0 marks a case whose mode is not checked.
TEST_F(AppCommandsTest, EachFirmwareChoiceOpensItsNextDialog) {
    current = std::make_shared<TlvEthernetConnection>("Tank", 1000, "10.1.2.3", 2001);
    struct Case {
        int command;
        int dialog;
        int result;
        int choice;
        std::vector<int> expected;
        int masterMode;
    };
    const Case cases[] = {
        {AppCommands::kInstallEthernet, 142, DialogRegistry::kCancel, td::kEthernetChoicePassThrough, {142}, 0},
        {AppCommands::kInstallEthernet, 142, DialogRegistry::kOk, td::kEthernetChoicePassThrough, {142, 143}, 2},
        {AppCommands::kInstallEthernet, 142, DialogRegistry::kOk, td::kEthernetChoiceDirect, {142, 7651}, 0},
        {AppCommands::kInstallSerial, 141, DialogRegistry::kCancel, td::kSerialChoiceRs485, {141}, 0},
        {AppCommands::kInstallSerial, 141, DialogRegistry::kOk, td::kSerialChoiceRs485, {141, 143}, 1},
    };
    for (const Case& c : cases) {
        registry->seen.clear();
        // The script is replaced whole, so an answer from an earlier case cannot reach a later
        // dialog.
        registry->script = {{c.dialog, {c.result, c.choice}}};
        commands->Run(c.command);
        EXPECT_EQ(registry->Ids(), c.expected);
        if (c.masterMode != 0) {
            EXPECT_EQ(testsupport::ArgsOf<InstallMasterArgs>(registry->seen.back().request).mode, c.masterMode);
        }
    }
    // The direct Ethernet road is the maintenance flow, preset with the current device.
    registry->seen.clear();
    registry->script = {{142, {DialogRegistry::kOk, td::kEthernetChoiceDirect}}};
    commands->Run(AppCommands::kInstallEthernet);
    // The maintenance dialog reached this way carries the current device's address, as it does
    // when opened directly.
    EXPECT_EQ(testsupport::ArgsOf<MaintenanceArgs>(registry->seen.back().request).addresses,
              std::vector<std::string>{"10.1.2.3"});
    // None of these paths starts a program or shows a message.
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(ui.shown.empty());
}

// Choosing RS-232 launches the program named by the "Tools"/"Serial Flash Tool" setting, but only
// when that names an executable file. A missing setting, a read-only file and a folder each show
// the same failure text and start nothing.
TEST_F(AppCommandsTest, TheSerialFlashToolStartsOnlyFromAnExecutableSetting) {
    registry->script = {{141, {DialogRegistry::kOk, td::kSerialChoiceRs232}}};
    const std::string failure =
        "Talvane Serial Flash Utility could not be launched\ndue to incorrect or missing registry entries.";
    struct Case {
        std::optional<std::string> setting;
        bool starts;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {Tool("flash-readonly", false), false},
        {folder.Str(), false},  // a folder is no program
        {Tool("flash", true), true},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        launcher.started.clear();
        // Settings carry over between cases, so the unset case has to come first, while the key
        // has never been written.
        if (c.setting) settings.WriteText("Tools", "Serial Flash Tool", *c.setting);
        commands->Run(AppCommands::kInstallSerial);
        if (c.starts) {
            ASSERT_EQ(launcher.started.size(), 1u);
            EXPECT_EQ(launcher.started[0].first, *c.setting);
            // The launcher receives an empty argument list.
            EXPECT_TRUE(launcher.started[0].second.empty());  // the path alone
            EXPECT_TRUE(ui.shown.empty());
        } else {
            EXPECT_TRUE(launcher.started.empty());
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].text, failure);
        }
    }
    // A program that does not start is told the same way.
    ui.shown.clear();
    // The last case's executable setting is still in place, so this checks that a failed start
    // alone produces the same message.
    launcher.answer = false;
    commands->Run(AppCommands::kInstallSerial);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, failure);
}

// The loader-mode command first asks an OK/Cancel question. Cancel stops after the question.
// Otherwise, a missing or non-executable tool adds a failure message that names the tool, and an
// executable setting is started with only the question shown.
TEST_F(AppCommandsTest, TheLoaderModeToolAsksFirstAndNamesItselfOnFailure) {
    const std::string question =
        "This method of installing firmware can be used with these Talvane products:\n\n"
        "  \xB7 QXR Ethernet brains\n  \xB7 QXR serial brains\n  \xB7 QXR controllers\n";
    // Only this first question is cancelled. Later runs get the recorder's default answer, under
    // which the command goes on, as the two messages show.
    ui.answers = {platform::Answer::Cancel};
    commands->Run(AppCommands::kInstallBootloader);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, question);
    EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::OkCancel);

    ui.shown.clear();
    // With no "Loader Mode Tool" setting, the failure text names the default utility.
    commands->Run(AppCommands::kInstallBootloader);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, "Talvane Loader Mode Utility could not be launched.\nCheck the install directory.");

    ui.shown.clear();
    settings.WriteText("Tools", "Loader Mode Tool", Tool("loader.bin", false));
    commands->Run(AppCommands::kInstallBootloader);
    ASSERT_EQ(ui.shown.size(), 2u);
    // For a configured file the message uses its name without folder or extension: "loader.bin"
    // becomes "loader".
    EXPECT_EQ(ui.shown[1].text, "loader could not be launched.\nCheck the install directory.");

    ui.shown.clear();
    const std::string tool = Tool("loader", true);
    settings.WriteText("Tools", "Loader Mode Tool", tool);
    commands->Run(AppCommands::kInstallBootloader);
    EXPECT_EQ(ui.shown.size(), 1u);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].first, tool);
}

// Manuals are opened as files from the Manuals folder in the program folder, and web commands open
// URLs. The Readme file name comes from the "Help"/"Readme" setting. Each command returns true. Of
// the four URLs, the Home Page command's is the fourth and comes from the "Help"/"Home Page"
// setting.
TEST_F(AppCommandsTest, ManualsAndWebPagesReachTheOpener) {
    std::filesystem::create_directories(folder.Path() / "Manuals");
    for (const char* name : {"Korelix User's Guide.pdf", "Own Readme.pdf"})
        std::ofstream(folder.Path() / "Manuals" / name) << "%PDF";
    settings.WriteText("Help", "Readme", "Own Readme.pdf");
    settings.WriteText("Help", "Home Page", "https://home.talvane.example/");
    for (const int command : {AppCommands::kUsersGuide, AppCommands::kReadme, AppCommands::kDownloads,
                              AppCommands::kFirmwareDownloads, AppCommands::kSupportPage, AppCommands::kHomePage})
        EXPECT_TRUE(commands->Run(command));
    EXPECT_EQ(opener.files, (std::vector<std::string>{folder.Str() + "/Manuals/Korelix User's Guide.pdf",
                                                      folder.Str() + "/Manuals/Own Readme.pdf"}));
    ASSERT_EQ(opener.urls.size(), 4u);
    EXPECT_EQ(opener.urls[3], "https://home.talvane.example/");
    // Every URL is checked to contain the same domain suffix as the configured home page.
    for (const std::string& url : opener.urls) EXPECT_NE(url.find(".example/"), std::string::npos) << url;

    // A missing manual is told by the opening function.
    commands->Run(AppCommands::kLegacyUsersGuide);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("Unable to open the file.", 0), 0u);
}

// Both import-copy commands open template 5751 and differ only in mode, 0 or 1. Run returns false
// for a command id it does not know, such as 57600.
TEST_F(AppCommandsTest, ToolDialogsOpenWithTheirArguments) {
    for (const int command : {AppCommands::kImportCopyImage, AppCommands::kImportCopyUnit, AppCommands::kAssignIp,
                              AppCommands::kChangeIp, AppCommands::kModbusCalculator, AppCommands::kAbout})
        EXPECT_TRUE(commands->Run(command));
    EXPECT_EQ(registry->Ids(), (std::vector<int>{5751, 5751, 5901, 7851, 9301, 100}));
    EXPECT_EQ(testsupport::ArgsOf<ImportCopyArgs>(registry->seen[0].request).mode, 0);
    EXPECT_EQ(testsupport::ArgsOf<ImportCopyArgs>(registry->seen[1].request).mode, 1);
    EXPECT_FALSE(commands->Run(57600));
}

class MainWindowCommands : public apptest::ShellFixture {};

// Every id from Commands() must have a main-window action. OnCommand routes to the same handlers,
// and the Inspect window is opened modeless with the main window as its parent.
TEST_F(MainWindowCommands, MenusAndAcceleratorsReachTheCommands) {
    // Every Help and Tools entry of both menus has its handler.
    for (const int command : AppCommands::Commands()) EXPECT_NE(Frame().Action(command), nullptr) << command;
    Frame().OnCommand(AppCommands::kInspect);
    Frame().OnCommand(AppCommands::kAbout);
    Frame().OnCommand(AppCommands::kModbusCalculator);
    ASSERT_EQ(dialogs->requests.size(), 3u);
    EXPECT_EQ(dialogs->requests[0].templateId, 6801);
    EXPECT_FALSE(dialogs->requests[0].modal);
    EXPECT_EQ(dialogs->requests[0].request.parent, App().GetMainWindow());
    EXPECT_EQ(dialogs->requests[1].templateId, 100);
    EXPECT_EQ(dialogs->requests[2].templateId, 9301);

    // Maintenance presets the application's current device.
    App().DeviceList().SetCurrentDevice(std::make_shared<TlvEthernetConnection>("Tank", 1000, "10.4.5.6", 2001));
    Frame().OnCommand(AppCommands::kMaintenance);
    EXPECT_EQ(dialogs->requests.back().As<MaintenanceArgs>().addresses, std::vector<std::string>{"10.4.5.6"});
}

}  // namespace
