/*
 * Tests the application's start and exit over the fixture's temporary program folder and in-memory
 * settings. It covers which missing definition file stops start-up with which message, what a
 * successful start reads from Options.def, settings and the command line, and what exit writes
 * back. It also covers command-line parsing, the recent-file list and help pages. Tests that check
 * written settings call ExitInstance themselves, and the fixture's tear-down then calls it again.
 */
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>

#include "app/CTalvaneMorvApp.h"
#include "app/QtUiHooks.h"
#include "app/TlvSelkinDialog.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelContext.h"
#include "AppTestSupport.h"

namespace {

using apptest::AppFixture;
using StartUp = AppFixture;

// Used to show that a failed start leaves nothing visible on screen.
bool AnyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// No definition files are copied, so the first definition load fails. The message has caption
// "Korelix" and no icon, and no main window is made.
TEST_F(StartUp, WithoutUnitDefinitionsOnlyTheirMessageAndNoWindow) {
    settings.WriteText("Startup Parameters", "Last Directory", "/data/tag databases");
    EXPECT_FALSE(App().InitInstance({}));
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Fatal Error: Unable to load I/O unit interface definitions.", ui.shown[0].text);
    EXPECT_EQ("Korelix", ui.shown[0].caption);
    EXPECT_EQ(platform::MessageIcon::None, ui.shown[0].icon);
    EXPECT_EQ(nullptr, App().GetMainWindow());
    EXPECT_FALSE(AnyWindowShown());

    // Exit writes the last folder back also after a failed start.
    settings.values.clear();
    App().ExitInstance();
    EXPECT_EQ("/data/tag databases", settings.ReadText("Startup Parameters", "Last Directory").value_or("-"));
}

TEST_F(StartUp, ALaterMissingFileShowsItsOwnMessage) {
    CopyDefinitions();
    // All files are copied and then one is removed, so the earlier loads succeed and the message
    // names the file that is missing.
    std::filesystem::remove(folder.Path() / "def" / "morvdins.def");
    EXPECT_FALSE(App().InitInstance({}));
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Fatal Error: Unable to load digital input definitions.", ui.shown[0].text);
    EXPECT_EQ(nullptr, App().GetMainWindow());
}

TEST_F(StartUp, ShowsTheMainWindowWithNoDatabaseAndReadsTheSettings) {
    CopyDefinitions();
    // UDP selects datagram sockets, AllowZantisAccess sets its flag, and MRU=7 becomes the maximum
    // number of recent devices.
    folder.Write("Options.def", "UDP\nAllowZantisAccess\nMRU=7\n");
    settings.WriteNumber("General", "Loader Mode Guard Value", 0x12345678);
    ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash", "/tmp/x.vnx"})));
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_NE(nullptr, App().GetMainWindow());
    EXPECT_TRUE(App().GetMainWindow()->isVisible());
    EXPECT_EQ(QStringLiteral("Korelix"), App().GetMainWindow()->windowTitle());
    EXPECT_FALSE(App().ShowSplash());
    EXPECT_EQ(DeviceAccessSettings::kSocketDatagram, App().DeviceAccess().socketType);
    EXPECT_TRUE(App().DeviceAccess().allowZantisAccess);
    EXPECT_EQ(7, App().Options().maxRecentDevices);
    EXPECT_EQ(0x12345678u, App().LoaderModeGuardValue().value_or(0));
    EXPECT_GT(App().Definitions().IoUnitTypes().GetCount(), 0);
    EXPECT_GT(App().Store().AssemblyClasses().GetClasses().size(), 1u);
    // The model context must point at the application's own unit data, definitions and UI hooks,
    // not at copies.
    EXPECT_EQ(&App().IoUnitData(), App().ModelContext().GetIoUnitData());
    EXPECT_EQ(&App().Definitions(), App().ModelContext().definitions);
    EXPECT_EQ(&ui, App().ModelContext().ui);

    // A modeless window that deletes itself on close is closed at exit too.
    QPointer<QWidget> tool = new QWidget;
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->show();

    // With no "Startup Parameters" the folder starts empty and exit creates the value.
    EXPECT_EQ("", App().LastDirectory());
    App().ExitInstance();
    EXPECT_EQ(nullptr, App().GetMainWindow());
    EXPECT_TRUE(tool.isNull());
    EXPECT_TRUE(settings.Has("Startup Parameters", "Last Directory"));
}

// A missing FormatMembers.xml is not fatal: its message is shown and start-up still succeeds with
// a main window.
TEST_F(StartUp, WithoutTheAssemblyClassListItSaysSoAndGoesOn) {
    CopyDefinitions();
    std::filesystem::remove(folder.Path() / "FormatMembers.xml");
    ASSERT_TRUE(App().InitInstance({}));
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Initialization of class list failed.", ui.shown[0].text);
    EXPECT_NE(nullptr, App().GetMainWindow());
}

TEST(CommandLine, SwitchesAndFiles) {
    const auto plain = CTalvaneMorvApp::ParseCommandLine({});
    EXPECT_TRUE(plain.showSplash);
    EXPECT_FALSE(plain.demo);
    // The unknown switch is ignored, and only the argument that is not a switch is kept as a file.
    const auto all = CTalvaneMorvApp::ParseCommandLine({"--demo", "--nosplash", "plant.vnx", "--unknown"});
    EXPECT_FALSE(all.showSplash);
    EXPECT_TRUE(all.demo);
    EXPECT_EQ(std::vector<std::string>{"plant.vnx"}, all.files);
}

using RecentFiles = AppFixture;

// Only names ending in ".vnx", in any letter case, are added, so "notes.txt" and the bare "vnx"
// are dropped. Re-adding moves an entry to the front, and four are kept. For example, the stored
// one.vnx gives LINE, one; then a, LINE, one; then b, a, LINE, one; then LINE, b, a, one; and
// finally c, LINE, b, a.
TEST_F(RecentFiles, OnlyTagDatabasePathsFourAtMostMostRecentFirst) {
    CopyDefinitions();
    settings.WriteText("Recent File List", "File1", "/old/one.vnx");
    ASSERT_TRUE(App().InitInstance({}));
    App().AddToRecentFileList("/plant/LINE.VNX");
    App().AddToRecentFileList("/plant/notes.txt");
    App().AddToRecentFileList("vnx");
    App().AddToRecentFileList("/a.vnx");
    App().AddToRecentFileList("/b.Vnx");
    App().AddToRecentFileList("/plant/LINE.VNX");
    App().AddToRecentFileList("/c.vnx");
    EXPECT_EQ((std::vector<std::string>{"/c.vnx", "/plant/LINE.VNX", "/b.Vnx", "/a.vnx"}), App().RecentFiles().Files());
    // Exit writes the list as File1 to File4, most recent first.
    App().ExitInstance();
    EXPECT_EQ("/c.vnx", settings.ReadText("Recent File List", "File1").value_or(""));
    EXPECT_EQ("/a.vnx", settings.ReadText("Recent File List", "File4").value_or(""));
}

using Help = AppFixture;

// With kHelpContext, help/<id>.html is opened when it exists. Any other command, or a context id
// without its own page, opens help/index.html.
TEST_F(Help, ContextTopicsAndTheIndexBesideTheProgram) {
    folder.Write("help/index.html", "<html></html>");
    folder.Write("help/1234.html", "<html></html>");
    App().WinHelp(1234, CTalvaneMorvApp::kHelpContext);
    App().WinHelp(1234, 3);
    App().WinHelp(99, CTalvaneMorvApp::kHelpContext);  // no page of its own: the index
    ASSERT_EQ(3u, opener.files.size());
    EXPECT_EQ(folder.Str() + "/help/1234.html", opener.files[0]);
    EXPECT_EQ(folder.Str() + "/help/index.html", opener.files[1]);
    EXPECT_EQ(folder.Str() + "/help/index.html", opener.files[2]);
    EXPECT_TRUE(ui.shown.empty());
}

// Without a help folder nothing is opened and one message is shown.
TEST_F(Help, WithoutTheHelpFolderSaysSo) {
    App().WinHelp(1234, CTalvaneMorvApp::kHelpContext);
    EXPECT_TRUE(opener.files.empty());
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Help is not installed.", ui.shown[0].text);
}

}  // namespace
