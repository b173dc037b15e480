/*
 * Drives the main application through the shell fixture to check the tag database document's life.
 * This covers create, open, save and Save As with their name checks and questions, the modified
 * star and the close question, saves refused for generic digital points or asked about for
 * duplicate network addresses, recent files, menus and toolbar, window placement, the demo start
 * and the splash screen. Messages are read from ui.shown and answered from ui.answers. File
 * dialogs are answered from fileDialogs.answers and recorded in fileDialogs.asked, and the tree is
 * read through the fixture's helpers. Answers are queued before the command that asks.
 */
#include <sys/stat.h>

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <climits>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShellTestSupport.h"
#include "app/ShellDialogs.h"
#include "app/TlvRichTextDocument.h"
#include "app/TlvSplashScreen.h"
#include "app/WindowPlacement.h"
#include "model/TlvIPAddress.h"
#include "storage/TagDatabaseWriter.h"

namespace {

using apptest::ShellFixture;
using platform::Answer;
using platform::Buttons;
namespace fs = std::filesystem;

using Document = ShellFixture;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Document, NewAsksAgainForAnExistingNameAndShowsAnEmptyDatabase) {
    folder.Write("plant.vnx", "");
    // The name the database will be saved under is the one checked, and the message names it.
    fileDialogs.answers = {QString::fromStdString(PathOf("plant.vnx")), QString::fromStdString(PathOf("plant.txt")),
                           QString::fromStdString(PathOf("fresh"))};
    CTalvaneMorvDoc* doc = App().OnFileNew();
    ASSERT_NE(nullptr, doc);
    ASSERT_EQ(2u, ui.shown.size());
    for (const auto& shown : ui.shown)
        EXPECT_EQ("A file by that name already exists. Please choose another name.\n\n" + PathOf("plant.vnx"),
                  shown.text);
    // Refusing a name writes nothing under it.
    EXPECT_FALSE(fs::exists(PathOf("plant.txt")));
    ASSERT_EQ(3u, fileDialogs.asked.size());
    EXPECT_EQ(QStringLiteral("Create New Tag Database"), fileDialogs.asked[0].caption);

    EXPECT_EQ(PathOf("fresh.vnx"), doc->GetPathName());
    EXPECT_EQ("fresh", doc->GetTitle());
    EXPECT_FALSE(fs::exists(PathOf("fresh.vnx")));  // nothing is written before the first save
    // LastDirectory becomes the folder of the accepted name.
    EXPECT_EQ(folder.Str(), App().LastDirectory());
    EXPECT_EQ(CMainFrame::kDatabaseMenu, Frame().CurrentMenu());
    EXPECT_EQ(QStringLiteral("Korelix - fresh"), Frame().windowTitle());
    // Send and Cut start disabled in an empty database.
    EXPECT_FALSE(Frame().Action(CMainFrame::kSendConfiguration)->isEnabled());
    EXPECT_FALSE(Frame().Action(CMainFrame::kEditCut)->isEnabled());

    const TlvTreeItem root = doc->GetDocumentNode();
    EXPECT_EQ("fresh", Tree().GetItemText(root).str());
    EXPECT_EQ(std::vector<std::string>{"I/O Units"}, ChildTexts(root));
    // The new tree holds the database node with one child, an expanded and empty I/O Units node,
    // and the database node is selected.
    EXPECT_TRUE(Tree().IsItemExpanded(UnitsNode()));
    EXPECT_TRUE(ChildTexts(UnitsNode()).empty());
    EXPECT_EQ(root, Tree().GetSelectedItem());
}

TEST_F(Document, FileNamesInAnyLanguageShowAsTheSystemNamesThem) {
    fs::create_directories(folder.Path() / "my dir \xC3\xA4");
    // The name is given as UTF-8 bytes; the tree and the title show the decoded characters.
    ASSERT_NE(nullptr, NewDatabase("my dir \xC3\xA4/plant n\xC3\xA4me"));
    EXPECT_EQ(QStringLiteral("plant n\u00E4me"), Tree().ItemOf(Doc()->GetDocumentNode())->text(0));
    EXPECT_EQ(QStringLiteral("Korelix - plant n\u00E4me"), Frame().windowTitle());
    // New asked nothing of its own in the file dialog: the program refuses a taken name itself.
    EXPECT_EQ(QStringLiteral("save, caller asks"), fileDialogs.asked.back().kind);

    // Save As also takes a UTF-8 path and writes the file under it with .vnx added.
    fileDialogs.answers = {QString::fromUtf8(PathOf("my dir \xC3\xA4/zw\xC3\xB6lf"))};
    Frame().OnCommand(CMainFrame::kFileSaveAs);
    EXPECT_TRUE(fs::exists(PathOf("my dir \xC3\xA4/zw\xC3\xB6lf.vnx")));
    EXPECT_EQ(QStringLiteral("zw\u00F6lf"), Tree().ItemOf(Doc()->GetDocumentNode())->text(0));
    EXPECT_EQ(QStringLiteral("Korelix - zw\u00F6lf"), Frame().windowTitle());
}

TEST_F(Document, NewAsksTheNameBeforeTheOpenDatabaseAndCancelKeepsIt) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    Doc()->SetModifiedFlag(true);
    // Cancel in the name dialog: the open database is asked nothing.
    EXPECT_EQ(nullptr, App().OnFileNew());
    EXPECT_TRUE(ui.shown.empty());
    // A name, then Cancel to the save question: the open database stays, nothing is created.
    ui.answers = {Answer::Cancel};
    // When the save question is cancelled, OnFileNew returns the database that stays open, so kept
    // is the plant document, still modified.
    CTalvaneMorvDoc* kept = NewDatabase("other");
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Save changes to plant?", ui.shown[0].text);
    EXPECT_EQ(Buttons::YesNoCancel, ui.shown[0].buttons);
    EXPECT_EQ(Doc(), kept);
    EXPECT_EQ("plant*", Doc()->GetTitle());
}

TEST_F(Document, TheStarFollowsTheModifiedFlagAndTheCloseQuestionIsExact) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    Doc()->SetModifiedFlag(true);
    EXPECT_EQ("plant*", Doc()->GetTitle());
    EXPECT_EQ(QStringLiteral("Korelix - plant*"), Frame().windowTitle());
    // Marking an already modified document again adds no second star.
    Doc()->SetModifiedFlag(true);
    EXPECT_EQ("plant*", Doc()->GetTitle());

    ui.answers = {Answer::Cancel};
    // Cancel to the save question stops the close and returns false.
    EXPECT_FALSE(App().CloseTagDatabase());
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Save changes to plant?", ui.shown[0].text);
    ASSERT_NE(nullptr, Doc());
    EXPECT_TRUE(Doc()->IsModified());

    // Save clears the star, writes plant.vnx and puts it first among the recent files.
    Frame().OnCommand(CMainFrame::kFileSave);
    EXPECT_EQ("plant", Doc()->GetTitle());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(fs::exists(PathOf("plant.vnx")));
    EXPECT_EQ(PathOf("plant.vnx"), App().RecentFiles().Files().front());

    // The model's note of a change marks the document and its data-changed flag.
    App().ModelContext().dialogs->NoteDocumentChanged();
    EXPECT_TRUE(Doc()->GetDataChanged());
    // No closes without saving, and the frame goes back to the menu and bare title used when no
    // database is open.
    ui.answers = {Answer::No};
    EXPECT_TRUE(App().CloseTagDatabase());
    EXPECT_EQ(nullptr, Doc());
    EXPECT_EQ(CMainFrame::kNoDatabaseMenu, Frame().CurrentMenu());
    EXPECT_EQ(QStringLiteral("Korelix"), Frame().windowTitle());
}

TEST_F(Document, DialogEditsReachTheOpenDocumentOnlyAndNeverOneOpenedLater) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    DialogServices& services = App().Services();
    // MarkModified sets the modified flag and the star but not the data-changed flag;
    // NoteDataChanged is what sets that flag.
    services.MarkModified();
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->GetDataChanged());
    EXPECT_EQ(QStringLiteral("Korelix - plant*"), Frame().windowTitle());
    services.NoteDataChanged();
    EXPECT_TRUE(Doc()->GetDataChanged());

    ui.answers = {Answer::No};
    ASSERT_TRUE(App().CloseTagDatabase());
    // With no database open an edit goes nowhere, and the next database starts unmodified.
    services.NoteDataChanged();
    services.MarkModified();
    EXPECT_EQ(QStringLiteral("Korelix"), Frame().windowTitle());
    ASSERT_NE(nullptr, NewDatabase("next"));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->GetDataChanged());
    EXPECT_EQ(QStringLiteral("Korelix - next"), Frame().windowTitle());
}

// A maximised database window shows its name in the frame's title once, as "Korelix - [name]",
// also when the name changes meanwhile; restored, the frame names the database itself.
TEST_F(Document, TheFrameNamesAMaximisedDatabaseOnce) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    Frame().show();
    QWidget* window = Doc()->GetWindow();
    ASSERT_NE(nullptr, window);
    window->showMaximized();
    QApplication::processEvents();
    // Maximised, the frame title carries the name exactly once, also after MarkModified adds the
    // star; processEvents lets the title updates run first.
    EXPECT_EQ(1, Frame().windowTitle().count(QStringLiteral("plant"))) << Frame().windowTitle().toStdString();
    App().Services().MarkModified();
    QApplication::processEvents();
    EXPECT_EQ(1, Frame().windowTitle().count(QStringLiteral("plant"))) << Frame().windowTitle().toStdString();
    EXPECT_TRUE(Frame().windowTitle().contains(QStringLiteral("plant*"))) << Frame().windowTitle().toStdString();
    window->showNormal();
    QApplication::processEvents();
    // Back at normal size, the frame's own title names the database in the usual form.
    EXPECT_EQ(QStringLiteral("Korelix - plant*"), Frame().windowTitle());
}

TEST_F(Document, AGenericDigitalPointIsNeverSaved) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    auto unit = AddUnit<TlvDigitalIoUnit>("Line", apptest::kDigital16);
    // The kind kGenericDigitalPoint makes this point generic, which blocks every save of the
    // database.
    AddPoint<TlvDigitalPoint>("Generic", unit->GetId(), 0, TlvTypeMask(0xC0000000u, 0, 0, 0, 0),
                              CTalvaneMorvDoc::kGenericDigitalPoint);
    Doc()->SetModifiedFlag(true);
    const std::string refusal =
        "This configuration contains generic digital points. These\nmust be changed to specific digital points "
        "before saving.";

    // Save, Save As to a new name and Yes to the close question each try to save, and each is
    // refused with the same message.
    Frame().OnCommand(CMainFrame::kFileSave);
    fileDialogs.answers = {QString::fromStdString(PathOf("renamed"))};
    Frame().OnCommand(CMainFrame::kFileSaveAs);
    ui.answers = {Answer::Yes};
    EXPECT_FALSE(App().CloseTagDatabase());  // Yes with a refused save keeps the window

    const std::vector<std::string> expected = {refusal, refusal, "Save changes to plant?", refusal};
    std::vector<std::string> shown;
    for (const auto& m : ui.shown) shown.push_back(m.text);
    EXPECT_EQ(expected, shown);
    EXPECT_FALSE(fs::exists(PathOf("plant.vnx")));
    EXPECT_FALSE(fs::exists(PathOf("renamed.vnx")));
    ASSERT_NE(nullptr, Doc());
    EXPECT_EQ("plant*", Doc()->GetTitle());
    // The refused Save As keeps the old path and title.
    EXPECT_EQ(PathOf("plant.vnx"), Doc()->GetPathName());
}

TEST_F(Document, DuplicateAddressesAskOnceAmongNetworkUnits) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    auto typed = AddUnit<TlvDigitalIoUnit>("Typed", apptest::kDigital16);
    typed->SetPrimaryAddress("10.0.0.5");
    Data().UpdateItem(typed.get());
    auto numeric = AddUnit<TlvDigitalIoUnit>("Numeric", apptest::kDigital16);
    numeric->SetAddressValue(0x0A000005);
    Data().UpdateItem(numeric.get());
    auto third = AddUnit<TlvDigitalIoUnit>("Third", apptest::kDigital16);
    third->SetPrimaryAddress("10.0.0.5");
    Data().UpdateItem(third.get());

    ui.answers = {Answer::No};
    // No to the duplicate question stops the save: it returns 0 and writes nothing.
    EXPECT_EQ(0, Doc()->SaveTagDatabase(PathOf("plant.vnx")));
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Duplicate IP Addresses exist in the I/O Units list. Do you want to continue the Save operation?",
              ui.shown[0].text);
    EXPECT_EQ(Buttons::YesNo, ui.shown[0].buttons);
    EXPECT_FALSE(fs::exists(PathOf("plant.vnx")));

    ui.shown.clear();
    ui.answers = {Answer::Yes};
    // Yes lets the save go on and return 1, still after a single question for the three units.
    EXPECT_EQ(1, Doc()->SaveTagDatabase(PathOf("plant.vnx")));
    EXPECT_EQ(1u, ui.shown.size());  // one question for every pair
    EXPECT_TRUE(fs::exists(PathOf("plant.vnx")));
}

TEST_F(Document, UnitsReachedOtherwiseThanByNetworkAreNotCompared) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    // The modular analog type is not among the network unit types that are compared.
    for (const char* name : {"RackA", "RackB"}) {
        auto unit = AddUnit<TlvAnalogIoUnit>(name, apptest::kAnalogRack64);
        unit->SetPrimaryAddress("10.0.0.5");
        Data().UpdateItem(unit.get());
    }
    // The save returns 1 without any question although both racks have the same address.
    EXPECT_EQ(1, Doc()->SaveTagDatabase(PathOf("plant.vnx")));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Document, AFailedWriteShowsOneMessageAndStaysModified) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    Doc()->SetModifiedFlag(true);
    // A folder that does not exist makes the write fail: 0 is returned, one message is shown, and
    // the modified flag stays for a later try.
    EXPECT_EQ(0, Doc()->SaveTagDatabase(PathOf("missing-folder/plant.vnx")));
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_FALSE(ui.shown[0].text.empty());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(Document, OpenRefusesMissingFilesAndOtherExtensions) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    folder.Write("notes.txt", "IOUNIT\n");
    // A recent file that has become something else says what it is.
    std::filesystem::create_directory(PathOf("folder.vnx"));
    // mkfifo and a symbolic link to /dev/null give a named pipe and a device under the .vnx
    // extension; the link is followed, so the device is what is reported.
    ASSERT_EQ(::mkfifo(PathOf("pipe.vnx").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", PathOf("device.vnx"));
    struct Case {
        std::string asked;
        std::string message;
    } cases[] = {
        {PathOf("gone.vnx"), PathOf("gone.vnx") + " was not found."},
        {PathOf("gone"), PathOf("gone.vnx") + " was not found."},
        {PathOf("notes.txt"), PathOf("notes.txt") + " is not a tag database file."},
        {PathOf("folder.vnx"), PathOf("folder.vnx") + " is not a file that can be opened: it is a folder."},
        {PathOf("pipe.vnx"), PathOf("pipe.vnx") + " is not a file that can be opened: it is a named pipe."},
        {PathOf("device.vnx"), PathOf("device.vnx") + " is not a file that can be opened: it is a device."},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        EXPECT_EQ(nullptr, App().OpenDocumentFile(c.asked)) << c.asked;
        ASSERT_EQ(1u, ui.shown.size()) << c.asked;
        EXPECT_EQ(c.message, ui.shown[0].text);
        EXPECT_EQ("plant", Doc()->GetTitle()) << "the open database stays";
    }
}

TEST_F(Document, OpenTakesAnyCaseOfTheExtensionAndAPathWithoutIt) {
    // The extension is matched in any case, and the title drops it whatever its case.
    ASSERT_NE(nullptr, OpenSample("minimal.vnx", "Upper.VNX"));
    EXPECT_EQ("Upper", Doc()->GetTitle());
    EXPECT_EQ(QStringLiteral("Korelix - Upper"), Frame().windowTitle());
    ASSERT_NE(nullptr, OpenSample("minimal.vnx", "lower.vnx"));
    // A path given without an extension opens the .vnx file and records its full name.
    ASSERT_NE(nullptr, App().OpenDocumentFile(PathOf("lower")));
    EXPECT_EQ(PathOf("lower.vnx"), Doc()->GetPathName());

    // Open through the dialog: the last directory becomes the file's whole folder.
    fileDialogs.answers = {QString::fromStdString(PathOf("Upper.VNX"))};
    // Opening through the dialog asks nothing more and makes the file's folder the last directory.
    ASSERT_NE(nullptr, App().OnFileOpen());
    EXPECT_EQ(QStringLiteral("Open Tag Database"), fileDialogs.asked.back().caption);
    EXPECT_EQ(folder.Str(), App().LastDirectory());
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Document, SaveWritesTheFileItNamesAndNothingBeside) {
    // A database opened under an upper-case extension is saved to that file, not to a lower-case
    // sibling that the next open would not read.
    ASSERT_NE(nullptr, OpenSample("minimal.vnx", "Upper.VNX"));
    // The file is removed, so the checks show that Save writes it again under the same upper-case
    // name.
    fs::remove(PathOf("Upper.VNX"));
    Frame().OnCommand(CMainFrame::kFileSave);
    EXPECT_TRUE(fs::exists(PathOf("Upper.VNX")));
    EXPECT_FALSE(fs::exists(PathOf("Upper.vnx")));
    EXPECT_EQ(PathOf("Upper.VNX"), App().RecentFiles().Files().front());

    // A new database is named after the file its first save writes.
    ASSERT_NE(nullptr, NewDatabase("notes.txt"));
    // The .txt extension is replaced, so the path and the first save use notes.vnx.
    EXPECT_EQ(PathOf("notes.vnx"), Doc()->GetPathName());
    Frame().OnCommand(CMainFrame::kFileSave);
    EXPECT_TRUE(fs::exists(PathOf("notes.vnx")));
    EXPECT_FALSE(fs::exists(PathOf("notes.txt")));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Document, OpeningTheRichSampleShowsEveryUnitOnceAndEnablesSend) {
    ASSERT_NE(nullptr, OpenSample("rich.vnx", "rich.vnx"));
    int units = 0;
    // GetItemCount fills in the number of I/O units; the tree must list each of them once.
    Data().GetItemCount(units, TlvModelMasks::kIoUnits, false);
    ASSERT_GT(units, 3);
    std::vector<std::string> names = ChildTexts(UnitsNode());
    EXPECT_EQ(static_cast<std::size_t>(units), names.size());
    std::sort(names.begin(), names.end());
    // After sorting, adjacent_find finds any name listed twice.
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
    EXPECT_TRUE(Tree().IsItemExpanded(UnitsNode()));
    EXPECT_TRUE(Frame().Action(CMainFrame::kSendConfiguration)->isEnabled());

    // The quadrature pair at positions 2 and 3 shows once, at the even position.
    const TlvTreeItem points = Child(Child(UnitsNode(), "Line_Digital"), "Points");
    EXPECT_EQ((std::vector<std::string>{"Door_Closed", "Conveyor_Count", "Motor_On"}), ChildTexts(points));
    // The item data of the pair's node is its position, 2, the even one of the pair.
    EXPECT_EQ(2, Tree().GetItemData(Child(points, "Conveyor_Count")));

    Frame().OnCommand(CMainFrame::kSendConfiguration);
    ASSERT_EQ(1u, dialogs->requests.size());
    EXPECT_EQ(shell_dialogs::kSendConfigurationDialog.templateId, dialogs->requests[0].templateId);
    // With no unit node selected, the dialog is told -1.
    EXPECT_EQ(-1, dialogs->requests[0].As<SendConfigurationArgs>().unitId);
    // With a unit node selected the dialog is told that unit, to preselect it.
    const TlvTreeItem tank = Child(UnitsNode(), "Tank_Analog");
    ASSERT_TRUE(Tree().SelectItem(tank));
    Frame().OnCommand(CMainFrame::kSendConfiguration);
    ASSERT_EQ(2u, dialogs->requests.size());
    EXPECT_EQ(Tree().GetItemData(tank), dialogs->requests[1].As<SendConfigurationArgs>().unitId);
}

TEST_F(Document, ClosingEmptiesEveryFeatureArray) {
    ASSERT_NE(nullptr, OpenSample("rich.vnx", "rich.vnx"));
    // The sample holds IP address objects, so their absence after New is the effect of closing it.
    ASSERT_FALSE(App().Store().Objects<TlvIPAddress>().IsEmpty());
    ASSERT_NE(nullptr, NewDatabase("next"));
    EXPECT_TRUE(App().Store().Objects<TlvIPAddress>().IsEmpty());
    EXPECT_TRUE(App().Store().MemMapTags().IsEmpty());
    EXPECT_EQ(0, Data().HasItems(TlvModelMasks::kIoUnits));
}

TEST_F(Document, SaveAsRenamesTheDocumentAndItsNode) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    fs::create_directories(folder.Path() / "sub");
    fileDialogs.answers = {QString::fromStdString(PathOf("sub/renamed"))};
    Frame().OnCommand(CMainFrame::kFileSaveAs);
    EXPECT_EQ(QStringLiteral("Save Tag Database As"), fileDialogs.asked.back().caption);
    EXPECT_TRUE(fs::exists(PathOf("sub/renamed.vnx")));
    EXPECT_EQ(PathOf("sub/renamed.vnx"), Doc()->GetPathName());
    EXPECT_EQ("renamed", Doc()->GetTitle());
    EXPECT_EQ("renamed", Tree().GetItemText(Doc()->GetDocumentNode()).str());
    // LastDirectory follows the folder of the name saved.
    EXPECT_EQ(PathOf("sub"), App().LastDirectory());
}

// Save As writes the file chosen; a file already under the name it writes (the one chosen, or
// another where an extension is replaced or added) is asked about once, by the program (the file
// dialog asks nothing), and No leaves it as it was.
TEST_F(Document, SaveAsWritesTheChosenFileOrAsksAboutTheOneItWrites) {
    struct Case {
        const char* existing;  // the file there before; "" for none
        const char* chosen;    // what the dialog (which asked about that name) gives
        const char* written;
        const char* answer;    // to the question: "" for no question
    } cases[] = {
        {"X.VNX", "X.VNX", "X.VNX", "Yes"},
        {"X.VNX", "X.VNX", "X.VNX", "No"},
        {"X.vnx", "X.Vnx", "X.Vnx", ""},  // another file on a file system that tells letter cases apart
        {"notes.vnx", "notes.txt", "notes.vnx", "No"},
        {"notes.vnx", "notes.txt", "notes.vnx", "Yes"},
        {"plant.vnx", "plant", "plant.vnx", "No"},
        {"", "fresh.txt", "fresh.vnx", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own subfolder, so one case's files never meet another's and the file
        // count sees only that case.
        const std::string sub = "case" + std::to_string(++n) + "/";
        fs::create_directories(folder.Path() / sub);
        if (*c.existing) folder.Write(sub + c.existing, "old bytes");
        // NewDatabase writes nothing, so no start.vnx exists in the subfolder.
        ASSERT_NE(nullptr, NewDatabase(sub + "start"));
        ui.shown.clear();
        const std::string answer = c.answer;
        if (answer == "Yes") ui.answers = {Answer::Yes};
        if (answer == "No") ui.answers = {Answer::No};
        fileDialogs.answers = {QString::fromStdString(PathOf(sub + c.chosen))};
        Frame().OnCommand(CMainFrame::kFileSaveAs);
        // Every Save As uses the dialog kind that leaves the overwrite question to the program.
        EXPECT_EQ(QStringLiteral("save, caller asks"), fileDialogs.asked.back().kind);

        const std::string written = PathOf(sub + c.written);
        // An empty answer means no question is expected: nothing exists under the written name,
        // or, in the third case, only a file whose name differs in letter case.
        if (answer.empty()) {
            EXPECT_TRUE(ui.shown.empty()) << c.chosen;
        } else {
            ASSERT_EQ(1u, ui.shown.size()) << c.chosen;
            EXPECT_EQ("The file " + written + " already exists. Do you want to overwrite it?", ui.shown[0].text);
            EXPECT_EQ(Buttons::YesNo, ui.shown[0].buttons);
        }
        // Only No keeps the old path and the old bytes; Yes and no question both save.
        const bool saved = answer != "No";
        EXPECT_EQ(saved ? written : PathOf(sub + "start.vnx"), Doc()->GetPathName()) << c.chosen;
        EXPECT_EQ(saved ? "" : "old bytes", FileText(written)) << c.chosen;  // an empty database saves empty
        if (*c.existing && std::string(c.existing) != c.written)
            EXPECT_EQ("old bytes", FileText(PathOf(sub + c.existing))) << c.chosen;
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path() / sub)) ++files;
        // Two files remain only when the existing file had another name than the one written, as
        // X.vnx beside X.Vnx; otherwise the written name is the only file.
        EXPECT_EQ(*c.existing && std::string(c.existing) != c.written ? 2 : 1, files) << c.chosen;
    }
}

TEST_F(Document, RecentFilesOpenFromTheFileMenu) {
    ASSERT_NE(nullptr, OpenSample("minimal.vnx", "first.vnx"));
    ASSERT_NE(nullptr, NewDatabase("second"));
    QMenu* file = Frame().Menu(CMainFrame::kDatabaseMenu, 0);
    // Emitting aboutToShow rebuilds the recent-file entries, as opening the menu does.
    Q_EMIT file->aboutToShow();
    // The first recent-file entry is found by its object name; its tool tip holds the full path
    // and its text ends with the file name.
    QAction* entry = file->findChild<QAction*>(QStringLiteral("cmd57616"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(QStringLiteral("Open this tag database"), entry->statusTip());
    EXPECT_TRUE(entry->text().endsWith(QStringLiteral("first.vnx")));
    EXPECT_EQ(QString::fromStdString(PathOf("first.vnx")), entry->toolTip());
    // Triggering the entry opens first.vnx in place of second.
    entry->trigger();
    ASSERT_NE(nullptr, Doc());
    EXPECT_EQ("first", Doc()->GetTitle());
}

// A long path is shortened in its middle (the menu would take the screen's width), a file moved
// away leaves the list once it was found missing, and the status bar's message of one database
// (the path Save As wrote) goes when another is opened.
TEST_F(Document, RecentFilesStayUsableAndTheStatusBarFollowsTheDatabase) {
    // Three long folder names make the recent entry's path too long to show whole.
    const std::string deep = std::string(20, 'd') + "/" + std::string(40, 'e') + "/" + std::string(40, 'f');
    fs::create_directories(folder.Path() / deep);
    ASSERT_NE(nullptr, NewDatabase(deep + "/long"));
    fileDialogs.answers = {QString::fromStdString(PathOf(deep + "/saved"))};
    Frame().OnCommand(CMainFrame::kFileSaveAs);
    // Save As leaves the path it wrote as the status bar message; opening another database puts
    // back Ready.
    EXPECT_EQ(QString::fromStdString(PathOf(deep + "/saved.vnx")), Frame().statusBar()->currentMessage());
    ASSERT_NE(nullptr, OpenSample("minimal.vnx", "moved.vnx"));
    EXPECT_EQ(QStringLiteral("Ready"), Frame().statusBar()->currentMessage());

    QMenu* file = Frame().Menu(CMainFrame::kDatabaseMenu, 0);
    const auto entryOf = [file](const std::string& path) -> QAction* {
        // Each lookup rebuilds the menu first, so it sees the list as it is now, and finds the
        // entry whose tool tip is the full path.
        Q_EMIT file->aboutToShow();
        for (QAction* action : file->actions())
            if (action->toolTip() == QString::fromStdString(path)) return action;
        return nullptr;
    };
    QAction* saved = entryOf(PathOf(deep + "/saved.vnx"));
    ASSERT_NE(nullptr, saved);
    // The shortened text holds an ellipsis, U+2026, and stays within 70 characters.
    EXPECT_TRUE(saved->text().contains(QChar(0x2026))) << saved->text().toStdString();
    EXPECT_LE(saved->text().size(), 70);

    ASSERT_NE(nullptr, NewDatabase("third"));
    // moved.vnx is renamed after it was listed, so its entry now points at nothing.
    fs::rename(PathOf("moved.vnx"), PathOf("elsewhere.vnx"));
    QAction* moved = entryOf(PathOf("moved.vnx"));
    ASSERT_NE(nullptr, moved);
    ui.shown.clear();
    moved->trigger();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(PathOf("moved.vnx") + " was not found.", ui.shown[0].text);
    const auto& files = App().RecentFiles().Files();
    // The missing file leaves the list while the other entries stay.
    EXPECT_EQ(files.end(), std::find(files.begin(), files.end(), PathOf("moved.vnx")));
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), PathOf(deep + "/saved.vnx")));
}

// --- the main window

TEST_F(Document, ReportWindowsKeepTheMenuInPlace) {
    EXPECT_EQ(CMainFrame::kNoDatabaseMenu, Frame().CurrentMenu());
    ASSERT_NE(nullptr, NewDatabase("plant"));
    EXPECT_EQ(CMainFrame::kDatabaseMenu, Frame().CurrentMenu());
    auto* report = dynamic_cast<TlvRichTextDocument*>(Frame().CreateHiddenReport());
    ASSERT_NE(nullptr, report);
    // A shown report becomes the active one but keeps the database menu, and Cut is enabled for
    // the report.
    report->ShowAndRaise();
    EXPECT_EQ(report, Frame().ActiveReport());
    EXPECT_EQ(CMainFrame::kDatabaseMenu, Frame().CurrentMenu());
    EXPECT_TRUE(Frame().Action(CMainFrame::kEditCut)->isEnabled());
    App().CloseTagDatabase();
    EXPECT_EQ(CMainFrame::kNoDatabaseMenu, Frame().CurrentMenu());
    EXPECT_EQ(1u, Frame().Reports().size());  // the report outlives the database
}

TEST_F(Document, MenusHoldTheirCommandsInOrder) {
    const auto ids = [this](int menu, int index) {
        std::vector<int> out;
        // Separators map to 0 and other actions to the command id in their data, so the order is
        // checked as one flat list.
        for (QAction* a : Frame().Menu(menu, index)->actions()) out.push_back(a->isSeparator() ? 0 : a->data().toInt());
        return out;
    };
    // Menu 128 at index 1 must hold these ids in exactly this order, with zeros for separators.
    EXPECT_EQ((std::vector<int>{32798, 32814, 0, 32784, 32818, 0, 32830, 32785, 32840, 0, 32780, 0, 32842, 32850, 0, 32832}),
              ids(128, 1));
    EXPECT_EQ((std::vector<int>{57635, 57634, 57637}), ids(129, 1));
    EXPECT_EQ(32778, ids(129, 2).front());
    EXPECT_EQ(4, Frame().menuBar()->actions().size());  // 128: File, Tools, View, Help
    const QList<QAction*> tools = Frame().ToolBar()->actions();
    // The toolbar has 13 actions with a separator at index 3; only the first and last ids are
    // checked.
    ASSERT_EQ(13, tools.size());
    EXPECT_EQ(57600, tools[0]->data().toInt());
    EXPECT_TRUE(tools[3]->isSeparator());
    EXPECT_EQ(57664, tools[12]->data().toInt());
}

TEST_F(Document, ClosingWritesThePlacementFirstAndCancelKeepsTheWindow) {
    ASSERT_NE(nullptr, NewDatabase("plant"));
    Doc()->SetModifiedFlag(true);
    ui.answers = {Answer::Cancel};
    // Cancel to the save question stops the close, yet the placement is written before the
    // question.
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_NE(nullptr, Doc());
    EXPECT_TRUE(settings.Has("General", "Window Position"));
    // value_or(9) makes a missing key fail the check, so 0 means the key was written as not
    // maximised.
    EXPECT_EQ(0u, settings.ReadNumber("General", "Window Maximized").value_or(9));
    const QRect g = Frame().geometry();
    // The position is stored as left, top, right + 1, bottom + 1, because QRect's right and bottom
    // are inclusive.
    EXPECT_EQ(std::to_string(g.left()) + "," + std::to_string(g.top()) + "," + std::to_string(g.right() + 1) + "," +
                  std::to_string(g.bottom() + 1),
              settings.ReadText("General", "Window Position").value_or(""));

    ui.answers = {Answer::No};
    // Exit with No closes the database unsaved and hides the frame.
    Frame().OnCommand(CMainFrame::kAppExit);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(nullptr, Doc());
}

TEST(Placement, AStoredRectangleMustLieOnTheScreenAndFitItsAvailableArea) {
    const QRect screen(0, 0, 1024, 768);
    const QSize available(1024, 740);  // a panel along the bottom
    struct Case {
        long long l, t, r, b;
        bool usable;
    } cases[] = {
        {10, 20, 500, 400, true},   {0, 0, 1023, 739, true}, {0, 0, 1024, 700, false}, {0, 0, 800, 768, false},
        {-1, 0, 500, 400, false},   {100, 100, 100, 400, false}, {300, 300, 200, 400, false},
        // Taller than what the panel leaves, though both corners lie on the screen.
        {0, 0, 800, 760, false},
        // A settings file edited by hand: corners this far apart have no size an int holds.
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, false}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN, false},
        {10, 10, 2000000000, 2000000000, false}, {LLONG_MIN, 0, LLONG_MAX, 10, false},
    };
    // Corners are passed as long long, so values beyond int reach PlacementFits, and each such
    // rectangle must be refused.
    for (const Case& c : cases)
        EXPECT_EQ(c.usable, PlacementFits({c.l, c.t, c.r, c.b}, screen, available)) << c.l << "," << c.r;
    // A screen to the left of the primary one has negative coordinates.
    EXPECT_TRUE(PlacementFits({-1000, 10, -200, 500}, QRect(-1280, 0, 1280, 1024), QSize(1280, 1000)));
}

TEST_F(Document, TheDemoOpensTheRichSampleOnTheSimulatorsAddress) {
    // A second application over the same folder, started as the demo.
    apptest::AppFixture::TearDown();
    fs::create_directories(folder.Path() / "samples");
    const fs::path shipped = fs::path(GetProgramFolder()) / "samples";
    const std::string sample = PathOf("samples/rich.vnx");
    fs::copy_file(shipped / "rich.vnx", sample);
    // dataFolder is set before the start, so the demo's copy goes under data/Demo.
    dataFolder = PathOf("data");
    const std::string copy = PathOf("data/Demo/rich.vnx");
    ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash", "--demo"})));
    ASSERT_NE(nullptr, Doc());
    // The demo start shows no messages.
    EXPECT_TRUE(ui.shown.empty());
    // The demo works on its own copy in the data folder: a save leaves the sample as it is.
    EXPECT_EQ(copy, Doc()->GetPathName());
    // The copy starts with the sample's bytes; a save changes only the copy, so the sample still
    // matches the shipped file.
    EXPECT_EQ(FileText(sample), FileText(copy));
    Doc()->SetModifiedFlag(true);
    Frame().OnCommand(CMainFrame::kFileSave);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(FileText(shipped / "rich.vnx"), FileText(sample));

    // The next start keeps the copy, whatever a build put beside the program meanwhile.
    apptest::AppFixture::TearDown();
    // Before the second start the sample is replaced by another file; the copy is kept and still
    // opens as rich.
    fs::copy_file(shipped / "minimal.vnx", sample, fs::copy_options::overwrite_existing);
    const std::string saved = FileText(copy);
    ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash", "--demo"})));
    ASSERT_NE(nullptr, Doc());
    EXPECT_EQ(copy, Doc()->GetPathName());
    EXPECT_EQ(saved, FileText(copy));
    EXPECT_EQ("rich", Doc()->GetTitle());
    std::unique_ptr<TlvSelkinItem> first;
    // The first child of the units node is read back as an I/O unit to check the address and port
    // the demo set.
    Data().GetItemById(first, Tree().GetItemData(Tree().GetChildItem(UnitsNode())), TlvModelMasks::kIoUnits);
    auto unit = CIoUnitData::As<TlvIoUnit>(std::move(first));
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ("Demo_Rack", unit->GetName().str());
    EXPECT_EQ("127.0.0.1", unit->GetPrimaryAddress().str());
    EXPECT_EQ(2001, unit->GetIpPort());
    // Inspect starts on the simulator, and the unit's send goes there only: it has no further
    // address that nothing answers.
    const auto* device = dynamic_cast<const TlvEthernetConnection*>(App().DeviceList().GetCurrentDevice().get());
    ASSERT_NE(nullptr, device);
    EXPECT_EQ("127.0.0.1", device->GetIPAddress());
    EXPECT_EQ(2001, device->GetPort());
    // Only IP address objects that exist and belong to the demo unit are checked.
    for (const auto& address : App().Store().Objects<TlvIPAddress>().Entries())
        if (address && address->GetIoUnitId() == unit->GetId()) {
            EXPECT_EQ("127.0.0.1", address->GetAddress());
        }
}

TEST_F(Document, OpenStartsInTheSamplesUntilAFolderWasUsed) {
    fs::create_directories(folder.Path() / "samples");
    // With no last directory, Open starts in the samples folder of the program folder; no answer
    // is queued, so it returns null.
    App().SetLastDirectory("");
    EXPECT_EQ(nullptr, App().OnFileOpen());
    ASSERT_FALSE(fileDialogs.asked.empty());
    EXPECT_EQ(QString::fromStdString((folder.Path() / "samples").string()), fileDialogs.asked.back().start);
    // Once a folder was used, Open starts there instead.
    App().SetLastDirectory(folder.Path().string());
    EXPECT_EQ(nullptr, App().OnFileOpen());
    EXPECT_EQ(QString::fromStdString(folder.Path().string()), fileDialogs.asked.back().start);
}

TEST(Splash, HidesOnAKeyWhichStillArrives) {
    // The splash is static state shared by tests, so it is enabled here and enabled again at the
    // end.
    TlvSplashScreen::EnableSplashScreen(true);
    QWidget target;
    target.show();
    TlvSplashScreen::ShowSplashScreen(nullptr, QString());
    ASSERT_NE(nullptr, TlvSplashScreen::Current());
    TlvSplashScreen::ShowSplashScreen(nullptr, QString());  // a second one is not made
    TlvSplashScreen* first = TlvSplashScreen::Current();
    EXPECT_FALSE(first->Picture().isNull());

    struct KeyCatcher : QObject {
        int keys = 0;
        // Counts key presses that reach the target and returns false, so it never swallows them.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) ++keys;
            return false;
        }
    } catcher;
    target.installEventFilter(&catcher);
    // One key both hides the splash and still reaches the target, where it is counted once.
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_EQ(nullptr, TlvSplashScreen::Current());
    EXPECT_EQ(1, catcher.keys);

    TlvSplashScreen::EnableSplashScreen(false);
    // While the splash is disabled, ShowSplashScreen makes none.
    TlvSplashScreen::ShowSplashScreen(nullptr, QString());
    EXPECT_EQ(nullptr, TlvSplashScreen::Current());
    TlvSplashScreen::EnableSplashScreen(true);
}

}  // namespace
