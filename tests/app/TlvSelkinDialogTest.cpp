#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScreen>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <QTest>
#include <string>

#include "AppTestSupport.h"
#include "support/ChildProcess.h"
#include "app/TlvSelkinDialog.h"
#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"
#include "controls/TlvListViewControl.h"

namespace {

// A fixed-size spec whose title keys its placement, with one list and help topic 4321, and a
// resizable spec with no help topic; in each, the first list name keys the stored widths.
constexpr DialogDefinition kFixedSpec{6301, 6302, "Configure Alarm Events", nullptr, {"Alarms Settings List"}, 4321, false};
constexpr DialogDefinition kResizableSpec{5551, 0, "Send Configuration", nullptr, {"Send List"}, 0, true};

class TestDialog : public TlvSelkinDialog {
public:
    // Each control gets an id through WithId; 100, 101 and 200 are the ids the tests look up.
    // Every column starts 100 pixels wide because the title rectangle is 100 times the column
    // count. The list is then registered under the spec's first list name so its widths are saved
    // and restored.
    TestDialog(CTalvaneMorvApp& app, const DialogDefinition& spec, DialogMode mode = DialogMode::Configuration,
               QWidget* parent = nullptr, int columns = 3)
        : TlvSelkinDialog(app, spec, mode, parent) {
        edit = WithId(new QLineEdit(this), 100);
        combo = WithId(new QComboBox(this), 101);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("one"));
        list = WithId(new TlvListViewControl(this), 200);
        help = WithId(new QPushButton(QStringLiteral("Help"), this), kHelpButtonId);
        edit->setGeometry(10, 10, 100, 24);
        combo->setGeometry(10, 40, 100, 24);
        list->setGeometry(10, 70, 300, 120);
        help->setGeometry(10, 200, 80, 24);
        QStringList titles;
        for (int i = 0; i < columns; ++i) titles << QStringLiteral("C%1").arg(i);
        list->SetColumns(QRect(0, 0, 100 * columns, 10), &titles, false);
        resize(340, 240);
        AddPersistentList(200, spec.listNames[0], kListViewControl);
    }
    // Keeps every focus report so the tests can count them.
    void OnControlFocus(int controlId) override { focusReports.push_back(controlId); }
    // Counts device reads so the tests can see whether showing the dialog triggered one.
    void ReadFromDevice() override { ++reads; }
    int reads = 0;

    QLineEdit* edit;
    QComboBox* combo;
    TlvListViewControl* list;
    QPushButton* help;
    std::vector<int> focusReports;
};

class DialogBase : public apptest::AppFixture {
protected:
    // The current width of every column, in order, to compare with the expected vectors.
    std::vector<int> Widths(const TlvListViewControl& list) {
        std::vector<int> out;
        for (int i = 0; i < list.GetColumnCount(); ++i) out.push_back(list.columnWidth(i));
        return out;
    }
    std::string Stored(const char* name) { return settings.ReadText("Dialogs", name).value_or("<none>"); }
};

struct WidthCase {
    const char* stored;
    std::vector<int> widths;
};

TEST_F(DialogBase, StoredWidthTexts) {
    const WidthCase cases[] = {
        {"50,60", {50, 60, 100}},          // fewer numbers: the leading columns
        {"70", {70, 100, 100}},            // no comma: column 0 only
        {"", {0, 100, 100}},               // empty: column 0 gets 0
        {"10,20,30,40,50", {10, 20, 30}},  // numbers beyond the columns are ignored
        {" 5x,abc,-", {5, 0, 0}},          // read as atoi reads
    };
    // Each case stores a text, builds a fresh dialog and restores; columns that get no number keep
    // their built width of 100.
    for (const WidthCase& c : cases) {
        settings.WriteText("Dialogs", "Alarms Settings List", c.stored);
        TestDialog dialog(App(), kFixedSpec);
        EXPECT_TRUE(dialog.RestoreColumnWidths(200, "Alarms Settings List", TlvSelkinDialog::kListViewControl));
        EXPECT_EQ(c.widths, Widths(*dialog.list)) << c.stored;
        // Restoring also updates the list's recorded width for the column.
        EXPECT_EQ(c.widths[0], dialog.list->GetRecordedWidth(0)) << c.stored;
    }
    TestDialog dialog(App(), kFixedSpec);
    // Refused: a key with nothing stored, an id with no control, the edit's id 100 asked for as a
    // plain list, and saving for an unknown id.
    EXPECT_FALSE(dialog.RestoreColumnWidths(200, "Nothing Stored", TlvSelkinDialog::kListViewControl));
    EXPECT_FALSE(dialog.RestoreColumnWidths(999, "Alarms Settings List", TlvSelkinDialog::kListViewControl));
    EXPECT_FALSE(dialog.RestoreColumnWidths(100, "Alarms Settings List", TlvSelkinDialog::kPlainList));
    EXPECT_FALSE(dialog.SaveColumnWidths(999, "Alarms Settings List", TlvSelkinDialog::kListViewControl));
}

TEST_F(DialogBase, LongWidthTextsAreKeptWhole) {
    {
        TestDialog dialog(App(), kFixedSpec, DialogMode::Configuration, nullptr, 12);
        for (int i = 0; i < 12; ++i) dialog.list->setColumnWidth(i, 1000 + i);
        ASSERT_TRUE(dialog.SaveColumnWidths(200, "Alarms Settings List", TlvSelkinDialog::kListViewControl));
    }
    // 12 four-digit widths plus 11 commas make 59 characters, which must be stored whole so that
    // the last column's 1011 comes back.
    EXPECT_EQ(59u, Stored("Alarms Settings List").size());
    TestDialog dialog(App(), kFixedSpec, DialogMode::Configuration, nullptr, 12);
    ASSERT_TRUE(dialog.RestoreColumnWidths(200, "Alarms Settings List", TlvSelkinDialog::kListViewControl));
    EXPECT_EQ(1011, dialog.list->columnWidth(11));
}

TEST_F(DialogBase, FirstRunOpensAsBuiltAndClosingStoresBoth) {
    TestDialog dialog(App(), kFixedSpec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(QStringLiteral("Configure Alarm Events"), dialog.windowTitle());
    // With nothing stored the dialog opens at its built geometry, and showing it in Configuration
    // mode reads nothing from the device.
    EXPECT_EQ(0, dialog.reads);
    const QRect r = dialog.geometry();  // the dialog's own area, without a window manager's frame
    dialog.list->setColumnWidth(1, 77);
    // Accepting stores the placement as x, y, x + width, y + height, and the widths with column 1
    // now at 77.
    dialog.accept();
    EXPECT_EQ(std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.x() + r.width()) + "," +
                  std::to_string(r.y() + r.height()),
              Stored("Configure Alarm Events"));
    EXPECT_EQ("100,77,100", Stored("Alarms Settings List"));
    // A later done(0) on the already closed dialog must not write to the settings again.
    const int writes = settings.writes;
    dialog.done(0);  // saved once only
    EXPECT_EQ(writes, settings.writes);
}

TEST_F(DialogBase, FixedSizeTakesThePositionResizableTakesBoth) {
    settings.WriteText("Dialogs", "Configure Alarm Events", "20,30,700,500");
    settings.WriteText("Dialogs", "Send Configuration", "20,30,700,500");
    TestDialog fixed(App(), kFixedSpec);
    fixed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixed));
    // The fixed dialog takes only the stored top-left corner; its size stays the built 340 by 240.
    EXPECT_EQ(QPoint(20, 30), fixed.geometry().topLeft());
    EXPECT_EQ(QSize(340, 240), fixed.size());

    TestDialog resizable(App(), kResizableSpec);
    resizable.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resizable));
    // The resizable dialog takes the whole rectangle: 700 - 20 = 680 wide and 500 - 30 = 470 high.
    EXPECT_EQ(QRect(20, 30, 680, 470), resizable.geometry());
}

TEST_F(DialogBase, APlacementOnNoScreenStaysCentredAndIsNotRewrittenUnchanged) {
    // A 340 by 240 rectangle far from any screen.
    settings.WriteText("Dialogs", "Configure Alarm Events", "-5000,-5000,-4660,-4760");
    {
        TestDialog dialog(App(), kFixedSpec);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The off-screen placement is not used; the dialog stays at its initial rectangle.
        EXPECT_TRUE(dialog.UsedPlacementFallback());
        EXPECT_EQ(dialog.InitialWindowRect(), dialog.geometry());
        dialog.reject();
    }
    // Closed without being moved, the dialog leaves the stored text as it was.
    EXPECT_EQ("-5000,-5000,-4660,-4760", Stored("Configure Alarm Events"));

    TestDialog moved(App(), kFixedSpec);
    moved.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&moved));
    // A 7-pixel move counts as a change, so closing now overwrites the off-screen text.
    moved.move(moved.pos() + QPoint(7, 0));
    moved.reject();
    EXPECT_NE("-5000,-5000,-4660,-4760", Stored("Configure Alarm Events"));
}

TEST_F(DialogBase, APlacementLargerThanTheScreenIsNotTaken) {
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // Each text is too large to take: right and bottom of 2000000000, a width 20 pixels wider than
    // the available screen, the int extremes whose right minus left is 4294967295, and numbers
    // beyond any 64-bit integer.
    const std::string cases[] = {
        "10,10,2000000000,2000000000",
        "10,10," + std::to_string(available.width() + 20) + "," + std::to_string(available.height() / 2),
        "-2147483648,-2147483648,2147483647,2147483647",
        "10,10,99999999999999999999,99999999999999999999",
    };
    for (const std::string& text : cases) {
        settings.WriteText("Dialogs", "Send Configuration", text);
        {
            TestDialog dialog(App(), kResizableSpec);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            EXPECT_TRUE(dialog.UsedPlacementFallback()) << text;
            // Falling back keeps the initial size.
            EXPECT_EQ(dialog.InitialWindowRect().size(), dialog.size()) << text;
            dialog.reject();
        }
        // Closed unchanged, the text stays as it was: no grown copy of it.
        EXPECT_EQ(text, Stored("Send Configuration"));
    }
}

TEST_F(DialogBase, MinimisedOrMaximisedStoresNoPlacement) {
    TestDialog dialog(App(), kResizableSpec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // While minimised, SaveWindowPlacement reports success but stores nothing; closing while
    // maximised stores no placement either, yet the list widths are still stored.
    dialog.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(dialog.SaveWindowPlacement("Send Configuration"));
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.reject();
    EXPECT_EQ("<none>", Stored("Send Configuration"));
    EXPECT_NE("<none>", Stored("Send List"));
    const QRect given(1, 2, 30, 40);
    TestDialog other(App(), kResizableSpec);
    // A given rectangle is stored as it is: right 1 + 30 = 31 and bottom 2 + 40 = 42.
    EXPECT_TRUE(other.SaveWindowPlacement("Given", &given));
    EXPECT_EQ("1,2,31,42", Stored("Given"));
}

TEST_F(DialogBase, APaneKeepsItsWidthsButNoPlacement) {
    QWidget inspect;
    inspect.resize(600, 400);
    {
        // In Pane mode the dialog is a child widget, not a window, and showing it reads from the
        // device once.
        auto* pane = new TestDialog(App(), kFixedSpec, DialogMode::Pane, &inspect);
        EXPECT_FALSE(pane->isWindow());
        inspect.show();
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspect));
        EXPECT_EQ(1, pane->reads);
        pane->list->setColumnWidth(0, 55);
        // Deleting the pane stores its widths, with 55 for column 0, but no placement.
        delete pane;
    }
    EXPECT_EQ("<none>", Stored("Configure Alarm Events"));
    EXPECT_EQ("55,100,100", Stored("Alarms Settings List"));
}

TEST_F(DialogBase, TabFromEditToComboReportsTheComboOnce) {
    TestDialog dialog(App(), kFixedSpec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The test starts on the edit and clears earlier reports, so only the report caused by Tab is
    // seen.
    dialog.edit->setFocus();
    QApplication::processEvents();
    dialog.focusReports.clear();
    QTest::keyClick(dialog.edit, Qt::Key_Tab);
    QApplication::processEvents();
    // Tab from the edit reaches the combo, id 101, which is reported once and kept as the last
    // focused control.
    EXPECT_EQ(std::vector<int>{101}, dialog.focusReports);
    EXPECT_EQ(101, dialog.LastFocusedControl());
    dialog.combo->setFocus();  // the same control again: no report
    QApplication::processEvents();
    EXPECT_EQ(std::vector<int>{101}, dialog.focusReports);
}

TEST_F(DialogBase, F1AndHelpShowTheDialogsTopic) {
    // An empty file named after help topic 4321 is enough for the topic to be opened.
    folder.Write("help/4321.html", "");
    TestDialog dialog(App(), kFixedSpec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.combo->setFocus();
    // F1 and the Help button each open the topic file once, which makes two opens; the first is
    // the file under the test folder.
    QTest::keyClick(dialog.combo, Qt::Key_F1);
    QTest::mouseClick(dialog.help, Qt::LeftButton);
    ASSERT_EQ(2u, opener.files.size());
    EXPECT_EQ(folder.Str() + "/help/4321.html", opener.files[0]);

    TestDialog noTopic(App(), kResizableSpec);
    noTopic.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&noTopic));
    // The resizable spec has no topic: F1 and ShowHelp open nothing, and nothing is added to
    // ui.shown.
    QTest::keyClick(noTopic.edit, Qt::Key_F1);
    EXPECT_FALSE(noTopic.ShowHelp());
    EXPECT_EQ(2u, opener.files.size());
    EXPECT_TRUE(ui.shown.empty());
}

// The closing rows the bases add: the default button accepts, Cancel rejects, and Help shows the
// topic once per click.
TEST_F(DialogBase, ClosingRowsAcceptRejectAndShowHelpOnce) {
    folder.Write("help/4321.html", "");
    struct RowCase {
        bool closeRow;
        bool help;
        const char* okText;
    };
    // Three rows: OK with Help, a renamed default button without Help, and the close row with
    // Help.
    for (const RowCase& row : {RowCase{false, true, "OK"}, RowCase{false, false, "Delete"}, RowCase{true, true, "Close"}}) {
        SCOPED_TRACE(row.okText);
        TlvSelkinDialog dialog(App(), kFixedSpec);
        auto* layout = new QVBoxLayout(&dialog);
        if (row.closeRow) dialog.AddCloseRow(layout);
        else dialog.AddClosingButtons(layout, row.help, QString::fromLatin1(row.okText));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Id 1 is the default button with the given text; id 2 exists only when the close row is
        // not used.
        auto* ok = dynamic_cast<QPushButton*>(FindControl(&dialog, 1));
        ASSERT_NE(nullptr, ok);
        EXPECT_EQ(QString::fromLatin1(row.okText), ok->text());
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(!row.closeRow, FindControl(&dialog, 2) != nullptr);
        auto* help = dynamic_cast<QPushButton*>(FindControl(&dialog, TlvSelkinDialog::kHelpButtonId));
        ASSERT_EQ(row.help, help != nullptr);
        const std::size_t before = opener.files.size();
        if (help) QTest::mouseClick(help, Qt::LeftButton);
        // Each Help click opens the topic once, and clicking the default button accepts the
        // dialog.
        EXPECT_EQ(before + (row.help ? 1u : 0u), opener.files.size());
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
}

TEST_F(DialogBase, ControlsPlacedInDialogUnits) {
    TestDialog dialog(App(), kFixedSpec);
    // Sizes and control rectangles given in dialog units must match DialogUnitsToPixels on the
    // dialog's own font.
    dialog.ResizeInDialogUnits(340, 140);
    EXPECT_EQ(DialogUnitsToPixels(dialog.font(), 340, 140), dialog.size());
    dialog.PlaceInDialogUnits(dialog.edit, 7, 7, 50, 14);
    EXPECT_EQ(DialogUnitsToPixels(dialog.font(), QRect(7, 7, 50, 14)), dialog.edit->geometry());
}

TEST(DialogUnits, QuarterCharacterAndEighthHeight) {
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    // Eight vertical units equal one font height, and the width of 4 units must be more than 3
    // pixels; the conversion must be linear, so 40 by 80 is exactly ten times 4 by 8.
    const QSize base = DialogUnitsToPixels(font, 4, 8);
    EXPECT_EQ(QFontMetrics(font).height(), base.height());
    EXPECT_GT(base.width(), 3);
    EXPECT_EQ(QSize(base.width() * 10, base.height() * 10), DialogUnitsToPixels(font, 40, 80));
}

}  // namespace

// A real X server with a window manager: the frame it puts around a dialog comes after the
// dialog is shown, which no offscreen run shows. The outer test starts both (Xvfb picks a free
// display) and runs the inner one in a child of this program on that display.
class DialogUnderAWindowManager : public DialogBase {
protected:
    // Set only in the child run, so the inner test skips when the suite runs normally.
    static constexpr const char* kInsideVariable = "VARNEL_UNDER_WINDOW_MANAGER";

    // Looks in each PATH directory, or in /usr/bin and /bin when PATH is unset, for an executable
    // with the given name; an empty result means it was not found.
    static std::string OnPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        // start <= size means a trailing empty segment after the last colon is also tried, as "/"
        // + program; end is capped at the size once no colon is left.
        for (std::size_t start = 0; start <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string candidate = dirs.substr(start, end - start) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return {};
    }

    // Waits until a framed window has a frame: the window manager is running.
    // A fresh window each try: Qt keeps the frame margins it measured first, which can be none.
    static bool WaitForFrames() {
        // Up to 20 probe windows, each waited on for up to a second.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QWidget probe;
            probe.setGeometry(50, 50, 120, 80);
            probe.show();
            const bool framed = QTest::qWaitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 1000);
            probe.close();
            if (framed) return true;
        }
        return false;
    }

    // Opens the dialog, lets the window manager frame it, and closes it; the stored text.
    std::string OpenAndClose() {
        TestDialog dialog(App(), kResizableSpec);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) return "<not shown>";
        // Under a window manager a window is exposed only once it has been framed; the frame
        // margins Qt reports can lag behind (it keeps what it measured first), so they are only
        // waited for a little, never required.
        (void)QTest::qWaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 2000);
        // The window manager may move it more than once: close it once it has stood still.
        QRect last = dialog.geometry();
        // Waits for four 100 ms samples in a row with the same geometry, giving up after 100
        // samples, about 10 seconds.
        for (int calm = 0, waited = 0; calm < 4 && waited < 100; ++waited) {
            QTest::qWait(100);
            calm = dialog.geometry() == last ? calm + 1 : 0;
            last = dialog.geometry();
        }
        dialog.reject();
        // The placement written when rejecting, which the inner test compares across reopenings.
        return Stored("Send Configuration");
    }
};

TEST_F(DialogUnderAWindowManager, AResizableDialogReopensWithTheRectangleItWasClosedWith) {
    const std::string xvfb = OnPath("Xvfb");
    const std::string manager = OnPath("openbox");
    // The test skips rather than fails when either program is missing.
    if (xvfb.empty() || manager.empty())
        GTEST_SKIP() << "Xvfb or openbox is not installed (scripts/setup-deps.sh installs both)";
    const std::string displayFile = folder.Str() + "/display";
    testsupport::ChildProcess server;
    // -displayfd 1 makes Xvfb choose a free display and write its number to standard output, which
    // goes to displayFile.
    ASSERT_TRUE(server.Start({xvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                             displayFile));
    // Xvfb writes the display number on a line of its own; its warnings share the file.
    std::string display;
    (void)QTest::qWaitFor(
        [&] {
            std::ifstream in(displayFile);
            // A line counts only if getline found its newline, because in.good() is false once the
            // end of the file is reached, so a number still being written is not taken; only
            // all-digit lines are taken, which skips warnings.
            for (std::string line; std::getline(in, line) && in.good();)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                    display = line;
                    return true;
                }
            return false;
        },
        10000);
    ASSERT_FALSE(display.empty()) << "Xvfb gave no display number";
    display = ":" + display;

    const std::string outputFile = folder.Str() + "/inner.log";
    const char* kept = std::getenv("DISPLAY");
    const std::string before = kept ? kept : "";
    // DISPLAY is set before the window manager starts so that it and the child connect to the new
    // server; the old value is kept for restoring.
    setenv("DISPLAY", display.c_str(), 1);
    testsupport::ChildProcess windowManager;
    const bool managerStarted = windowManager.Start({manager}, folder.Str() + "/wm.log");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // xcb makes the child use the X server, and the variable lets its inner test run.
    setenv(kInsideVariable, "1", 1);
    // The X platform's system libraries keep allocations to the end; they are not ours.
    const std::string suppressions = folder.Str() + "/lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libX11.so\nleak:libxcb\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string lsanBefore = lsan ? lsan : "";
    // The child's leak checker picks up the suppression file through this variable; the earlier
    // value is restored afterwards.
    setenv("LSAN_OPTIONS", ("suppressions=" + suppressions).c_str(), 1);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    // Runs this executable again with only the inner test, for up to 120 seconds, with output
    // going to outputFile; -1 stands for a window manager that never started.
    const int result = managerStarted ? testsupport::ChildProcess::Run(
                                            {self, "--gtest_filter=DialogUnderAWindowManager.Inner*"},
                                            std::chrono::seconds(120), outputFile)
                                      : -1;
    // The environment is restored and both servers are killed before any assertion, so a failure
    // leaves nothing running and later tests in this process see the offscreen platform again.
    unsetenv(kInsideVariable);
    if (lsan) setenv("LSAN_OPTIONS", lsanBefore.c_str(), 1);
    else unsetenv("LSAN_OPTIONS");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (kept) setenv("DISPLAY", before.c_str(), 1);
    else unsetenv("DISPLAY");
    windowManager.Kill();
    server.Kill();
    ASSERT_TRUE(managerStarted);

    std::ifstream in(outputFile);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0, result) << output;
    // Exit code 0 would also follow if the inner test skipped; the PASSED line for one test shows
    // that it really ran.
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

TEST_F(DialogUnderAWindowManager, InnerReopenKeepsTheRectangle) {
    if (!std::getenv(kInsideVariable))
        GTEST_SKIP() << "runs inside AResizableDialogReopensWithTheRectangleItWasClosedWith, on its X server";
    // Without frames the test would not exercise a window manager, so it fails instead.
    ASSERT_TRUE(WaitForFrames()) << "no window manager frames windows";
    // 300,200,900,650 is a 600 by 450 rectangle; each open and close must store exactly that
    // again, since a frame added in one pass would make the next pass store a larger rectangle.
    settings.WriteText("Dialogs", "Send Configuration", "300,200,900,650");
    const std::string first = OpenAndClose();
    const std::string second = OpenAndClose();
    const std::string third = OpenAndClose();
    EXPECT_EQ("300,200,900,650", first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);
}
