// The Inspect window: device box, typing, opening, shared device list, status line, auto
// refresh, the panes' remembered values, menus and pane hosting.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <fstream>

#include "app/CMainFrame.h"
#include "framework/util/ProgramFolders.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "support/EventLoopWait.h"
#include "support/RecordingDialogRegistry.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::FakePane;
using inspecttest::InspectFixture;
using inspecttest::TypeIntoDeviceBox;
using Connection = TlvInspectHost::Connection;

// Collects the device box entries in display order, the separator entry included, so a test can
// compare the whole box with one QStringList.
QStringList Entries(const TlvDlgInspectMemMap* window) {
    QStringList texts;
    for (int i = 0; i < window->DeviceBox()->count(); ++i) texts << window->DeviceBox()->itemText(i);
    return texts;
}

// Turns a menu into its texts, with each separator written as "-", so a menu's layout compares as
// one list, e.g. {"Add...", "Modify...", "Delete..."}.
QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The combo box's editable field, where the typed device name and the shown current device are
// read and written.
QLineEdit* DeviceEdit(TlvDlgInspectMemMap* window) { return window->DeviceBox()->lineEdit(); }

// Types a text into the device box and moves the focus on to the interval box.
void TypeAndLeave(TlvDlgInspectMemMap* window, const QString& text, int leaveTo = TlvDlgInspectMemMap::kInterval) {
    // The field is cleared before typing, so the new text replaces the old name instead of being
    // appended to it.
    QLineEdit* edit = DeviceEdit(window);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    // Moving the focus to another control of the same window is what commits the typed device;
    // leaveTo lets a test leave to the Close button or an area button instead of the interval box.
    FindControl(window, leaveTo)->setFocus();
}

TEST(InspectDeviceCompare, AddressesByNumberNamesByTextWithCaseIgnored) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"10.0.0.9", "10.0.0.10", -1}, {"10.0.0.10", "10.0.0.9", 1}, {"alpha", "Beta", -1},
        {"Beta", "alpha", 1},          {"ALPHA", "alpha", 0},        {"10.0.0.9", "1a", -1},  // text against name
        {"2.0.0.1", "10.0.0.1", -1},   {"pump", "pump 2", -1},
    };
    // The streamed pair names the failing row, since the table entry itself is not reported.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TlvDlgInspectMemMap::CompareDeviceNames(c.a, c.b)) << c.a << " / " << c.b;
}

TEST_F(InspectFixture, DeviceBoxListsRecentDevicesAndAllSortedOnlyBeyondTheLimit) {
    // Runs once with five devices and once with six, on a fresh application each time. Five fit
    // the recent list alone. Six add a separator and the full sorted list, and show the spin
    // arrows.
    for (const int count : {5, 6}) {
        // Resetting drops the last round's application and its device list, so List() builds a
        // new, empty one for this round.
        app.reset();
        List();
        const char* names[] = {"10.0.0.10", "beta", "10.0.0.9", "Alpha", "gamma", "delta"};
        // Each use makes a device the most recent, so the last one used ("gamma" with five,
        // "delta" with six) heads the box.
        for (int i = 0; i < count; ++i) UseEthernet(names[i]);
        auto* window = OpenWindow(false);
        const bool spinShown = !FindControl(window, TlvDlgInspectMemMap::kSpin)->isHidden();
        if (count == 5) {
            EXPECT_EQ(QStringList({"gamma", "Alpha", "10.0.0.9", "beta", "10.0.0.10"}), Entries(window));
            EXPECT_FALSE(spinShown);
        } else {
            EXPECT_EQ(QStringList({"delta", "gamma", "Alpha", "10.0.0.9", "beta", TlvDlgInspectMemMap::kSeparator,
                                   "10.0.0.9", "10.0.0.10", "Alpha", "beta", "delta", "gamma"}),
                      Entries(window));
            EXPECT_TRUE(spinShown);
            // The arrows step through the sorted order from the current device.
            QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("SpinPrevious")), Qt::LeftButton);
            EXPECT_EQ("beta", window->GetDeviceConnection()->GetName());
        }
        // The field must show the list's current device in both rounds, so in the six-device round
        // the arrow click must also make beta the list's current device.
        EXPECT_EQ(QString::fromLatin1(List().GetCurrentDevice()->GetName()), DeviceEdit(window)->text());
        // Windows are deleted by hand; the fixture's teardown only ends the application.
        delete window;
    }
}

TEST_F(InspectFixture, TypedDevicesCommitWhenTheFocusMovesOnWithinTheWindow) {
    auto alpha = UseEthernet("Alpha");
    auto beta = UseEthernet("Beta");
    std::vector<std::string> editorNames;
    // The Add editor is replaced by a stub that records the name it was opened with and answers
    // Cancel, so no real modal dialog blocks the test.
    App().Dialogs().RegisterModal(TlvDlgInspectDeviceConnection::kSpec, [&](const DeviceConnectionArgs& args) {
        editorNames.push_back(args.name);
        return DialogRegistry::kCancel;
    });
    auto* window = OpenWindow(false);
    // Beta was used last, so it is the device the new window opens on.
    ASSERT_EQ(beta, window->GetDeviceConnection());

    // Another letter case selects the listed device.
    TypeAndLeave(window, QStringLiteral("ALPHA"));
    // The typed name matches the listed "Alpha" with case ignored, so no device is added; the
    // match also becomes the list's current device.
    EXPECT_EQ(alpha, window->GetDeviceConnection());
    EXPECT_EQ(alpha, List().GetCurrentDevice());

    // An address becomes a new Ethernet connection with port 2001 and 1000 ms.
    TypeAndLeave(window, QStringLiteral("192.168.1.5"));
    // Only the address added a device: the two listed ones plus one.
    ASSERT_EQ(3u, List().GetDevices().size());
    // A new device is appended at the end of GetDevices, so back() is the one just added; the cast
    // checks that it is an Ethernet connection.
    const auto* added = dynamic_cast<TlvEthernetConnection*>(List().GetDevices().back().get());
    ASSERT_NE(nullptr, added);
    EXPECT_EQ("192.168.1.5", added->GetName());
    EXPECT_EQ("192.168.1.5", added->GetIPAddress());
    EXPECT_EQ(2001, added->GetPort());
    EXPECT_EQ(1000u, added->GetTimeout());
    // Compared as raw pointers, because the list entry is read through get() while the window
    // hands out a shared pointer.
    EXPECT_EQ(added, window->GetDeviceConnection().get());

    // A name with a blank is no host name: the Add editor opens with it; Cancel adds nothing.
    TypeAndLeave(window, QStringLiteral("pump house"));
    // Exactly one editor call, with the typed text, shows that the name went to the Add editor and
    // not to a new Ethernet connection.
    EXPECT_EQ(std::vector<std::string>{"pump house"}, editorNames);
    EXPECT_EQ(3u, List().GetDevices().size());

    // Close while a new name is typed adds nothing.
    TypeAndLeave(window, QStringLiteral("10.9.9.9"), TlvDlgInspectMemMap::kCloseButton);
    // Leaving to the Close button drops the typed address, so the count stays at 3.
    EXPECT_EQ(3u, List().GetDevices().size());
    delete window;
}

// The open pane never shows one device's values under another's name: leaving the box with
// another device reads the pane again, unless an area button takes the focus (the pane it opens
// reads anyway).
TEST_F(InspectFixture, LeavingTheDeviceBoxWithAnotherDeviceReadsTheOpenPane) {
    auto alpha = UseEthernet("Alpha");
    UseEthernet("Beta");
    auto* window = OpenWindow(true);
    ASSERT_NE(nullptr, Pane(window));
    // With openStatusRead set, the window opens a pane that has read once by itself; the counts
    // below start from this 1.
    ASSERT_EQ(1, Pane(window)->reads);
    // The reads column counts on from row to row: Alpha in another case reads (2), Alpha again
    // does not (2), the new address reads (3), and leaving to the Status Write button does not
    // (3).
    const struct {
        const char* typed;
        int leaveTo;
        int reads;
    } cases[] = {
        {"ALPHA", TlvDlgInspectMemMap::kInterval, 2},    // listed, in another letter case
        {"Alpha", TlvDlgInspectMemMap::kInterval, 2},    // the same device: nothing to read
        {"10.4.4.4", TlvDlgInspectMemMap::kInterval, 3}, // new
        {"Beta", 41302, 3},                              // to the Status Write button
    };
    for (const auto& c : cases) {
        TypeAndLeave(window, QString::fromLatin1(c.typed), c.leaveTo);
        // Case is ignored because a listed device keeps its own spelling: typing "ALPHA" selects
        // the device named "Alpha".
        EXPECT_TRUE(QString::fromLatin1(window->GetDeviceConnection()->GetName()).compare(QLatin1String(c.typed), Qt::CaseInsensitive) == 0)
            << c.typed;
        EXPECT_EQ(c.reads, Pane(window)->reads) << c.typed;
        // The commit must not pull the focus back into the device box or into the pane.
        EXPECT_EQ(FindControl(window, c.leaveTo), QApplication::focusWidget()) << c.typed;  // where the user moved it
    }
    EXPECT_EQ(alpha, List().GetDevices().front());
    delete window;
}

TEST_F(InspectFixture, EnterInTheDeviceBoxCommitsAndRefreshesThePane) {
    UseEthernet("Alpha");
    auto beta = UseEthernet("Beta");
    auto* window = OpenWindow(true);
    ASSERT_NE(nullptr, Pane(window));
    // A new address, a new host name, then a listed name: each is the device the pane reads next.
    int reads = 1;
    // Return commits without moving the focus. The address and the dotted host name become new
    // devices; "alpha" matches the listed Alpha with case ignored.
    for (const char* typed : {"10.1.2.3", "plc-7.plant.example", "alpha"}) {
        TypeIntoDeviceBox(window, QString::fromLatin1(typed));
        QTest::keyClick(window->DeviceBox(), Qt::Key_Return);
        ASSERT_NE(nullptr, window->GetDeviceConnection());
        EXPECT_TRUE(QString::fromLatin1(window->GetDeviceConnection()->GetName()).compare(QLatin1String(typed), Qt::CaseInsensitive) == 0) << typed;
        EXPECT_EQ(window->GetDeviceConnection(), List().GetCurrentDevice()) << typed;
        EXPECT_EQ(++reads, Pane(window)->reads) << typed;
    }
    // The two listed devices plus the two typed new ones; "alpha" reused Alpha.
    EXPECT_EQ(4u, List().GetDevices().size());
    // Return in the device box commits only; the window stays open.
    EXPECT_TRUE(window->isVisible());
    delete window;
}

TEST_F(InspectFixture, ModifyFromTheOptionsMenuRenamesInTheDeviceBoxAndRefreshesThePane) {
    UseEthernet("Alpha");
    auto beta = UseEthernet("Beta");
    // The stub stands in for the user renaming the connection: it checks that it was handed the
    // current device, renames it in place and answers OK.
    App().Dialogs().RegisterModal(TlvDlgInspectDeviceConnection::kSpec, [&](const DeviceConnectionArgs& args) {
        EXPECT_EQ(beta.get(), args.connection);
        args.connection->SetName("Gamma");
        return DialogRegistry::kOk;
    });
    auto* window = OpenWindow(true);
    ASSERT_NE(nullptr, Pane(window));
    ASSERT_EQ(1, Pane(window)->reads);
    QAction* modify = nullptr;
    // The button's menu is searched by its item text, because only the text identifies Modify
    // among Add, Modify and Delete.
    for (QAction* action : window->MenuOfButton(7729)->actions())
        if (action->text() == QStringLiteral("Modify...")) modify = action;
    ASSERT_NE(nullptr, modify);
    modify->trigger();
    // After OK the field shows the new name, the box entries are rebuilt without the old one, and
    // the pane reads once more.
    EXPECT_EQ(QStringLiteral("Gamma"), DeviceEdit(window)->text());
    QStringList names;
    for (int i = 0; i < window->DeviceBox()->count(); ++i) names << window->DeviceBox()->itemText(i);
    EXPECT_TRUE(names.contains(QStringLiteral("Gamma"))) << names.join(',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Beta"))) << names.join(',').toStdString();
    EXPECT_EQ(2, Pane(window)->reads);
    delete window;
}

TEST_F(InspectFixture, EnterInTheDeviceBoxOfAnEmptyListAddsTheDeviceAndReadsIt) {
    App();
    // App() builds the application first, so that List() has one to act on and the window opens
    // with no devices.
    List().Clear();
    auto* window = OpenWindow(true);
    // With no device, opening skips the status read, so there is no pane and the status line is
    // red.
    EXPECT_EQ(nullptr, Pane(window));
    EXPECT_TRUE(window->IsStatusRed());
    TypeIntoDeviceBox(window, QStringLiteral("10.1.2.3"));
    QTest::keyClick(window->DeviceBox(), Qt::Key_Return);
    ASSERT_NE(nullptr, window->GetDeviceConnection());
    EXPECT_EQ("10.1.2.3", window->GetDeviceConnection()->GetName());
    ASSERT_NE(nullptr, Pane(window));
    // The first device, added by Return, opens the Status Read pane, which reads it once.
    EXPECT_EQ(QStringLiteral("Status Read"), PaneCaption(window));
    EXPECT_EQ(1, Pane(window)->reads);
    delete window;
}

TEST_F(InspectFixture, OpeningReadsStatusOnlyWithADeviceAndWithoutShift) {
    App();
    const struct {
        bool device;
        bool shift;
        bool pane;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        List().Clear();
        if (c.device) UseEthernet("Alpha");
        // The second argument stands for Shift being held; the result is cast to reach the
        // window's pane.
        auto* window = static_cast<TlvDlgInspectMemMap*>(OpenInspectWindow(App(), c.shift));
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(c.pane, Pane(window) != nullptr) << c.device << c.shift;
        if (c.pane) {
            EXPECT_EQ(inspect_commands::kReportStatusRead, Pane(window)->args.reportMode);
            EXPECT_EQ(QStringLiteral("Status Read"), PaneCaption(window));
            // The pane's host is the window itself, seen through its TlvInspectHost base.
            EXPECT_EQ(static_cast<TlvInspectHost*>(window), Pane(window)->host);
        }
        delete window;
    }
}

TEST_F(InspectFixture, ToolsInspectOpensANewWindowEachTime) {
    // The shipped def folder and FormatMembers.xml are copied into the scratch program folder
    // before InitInstance runs with that folder.
    const std::filesystem::path shipped = GetProgramFolder();
    std::filesystem::copy(shipped / "def", folder.Path() / "def", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(shipped / "FormatMembers.xml", folder.Path() / "FormatMembers.xml");
    ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")})));
    ConnectInspectCommand(App(), *App().GetMainFrame());
    // The same command is sent twice; two Inspect windows under the main frame show that each send
    // makes a new window rather than reusing the first.
    App().GetMainFrame()->OnCommand(32798);
    App().GetMainFrame()->OnCommand(32798);
    EXPECT_EQ(2, App().GetMainFrame()->findChildren<TlvDlgInspectMemMap*>().size());
}

TEST_F(InspectFixture, TwoOpensOnOneAddressShareOneConnection) {
    // The listed device has a 4000 ms time-out, while the opens below ask for 5000.
    UseEthernet("10.0.0.7", "10.0.0.7", 2001, 4000);
    // An open on an address and port that match a listed device reuses it, so the list ends with 2
    // devices: the original plus one new device for port 2002.
    auto* first = static_cast<TlvDlgInspectMemMap*>(OpenInspectWindowOnAddress(App(), "10.0.0.7", 2001, 5000));
    auto* second = static_cast<TlvDlgInspectMemMap*>(OpenInspectWindowOnAddress(App(), "10.0.0.7", 2001, 5000));
    auto* otherPort = static_cast<TlvDlgInspectMemMap*>(OpenInspectWindowOnAddress(App(), "10.0.0.7", 2002, 5000));
    ASSERT_EQ(2u, List().GetDevices().size());
    EXPECT_EQ(first->GetDeviceConnection(), second->GetDeviceConnection());
    EXPECT_EQ(4000u, first->GetDeviceConnection()->GetTimeout());  // it keeps its own time-out
    EXPECT_NE(first->GetDeviceConnection(), otherPort->GetDeviceConnection());
    delete first;
    delete second;
    delete otherPort;
}

TEST_F(InspectFixture, AWindowDropsItsConnectionWhenAnotherDeletesIt) {
    auto alpha = UseEthernet("Alpha");
    auto beta = UseEthernet("Beta");
    // The stub deletes the preselected device at once and answers OK, as the user confirming the
    // delete would.
    App().Dialogs().RegisterModal(TlvDlgDeleteDeviceConnection::kSpec, [&](const DeleteDeviceConnectionArgs& args) {
        List().RemoveDevice(args.preselect);
        return DialogRegistry::kOk;
    });
    auto* a = OpenWindow(false);
    auto* b = OpenWindow(false);
    // Both windows open on Beta, the last device used.
    ASSERT_EQ(beta, a->GetDeviceConnection());
    // A job of window A holds the connection while B deletes it.
    std::atomic<bool> release{false};
    std::string seen;
    // The job captures its own shared pointer to Beta and spins until released, so the connection
    // object outlives its removal from the list and from window A.
    ASSERT_TRUE(a->StartDeviceJob(a, [connection = a->GetDeviceConnection(), &release, &seen](const JobContext&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seen = connection->GetName();
        return 1;
    }, {}));
    // Window B runs the delete; the stub removes the preselected device, which is Beta, since only
    // one device is left afterwards.
    b->OnCommand(inspect_commands::kDeleteDevice);
    EXPECT_EQ(1u, List().GetDevices().size());
    // The window that deleted it takes the first listed device; the other has none until the
    // user picks one.
    EXPECT_EQ(nullptr, a->GetDeviceConnection());
    EXPECT_EQ(QString(), DeviceEdit(a)->text());
    // Window A now holds no device and says so in its status line, while B has moved on to Alpha,
    // which also becomes the list's current device.
    EXPECT_EQ(TlvDlgInspectMemMap::kDeviceDeletedText, a->StatusText().toStdString());
    EXPECT_EQ(alpha, b->GetDeviceConnection());
    EXPECT_EQ(alpha, List().GetCurrentDevice());
    EXPECT_EQ(QStringList({"Alpha"}), Entries(a));
    // Once the test drops its own reference, the job's copy keeps Beta alive, and the job can
    // still read the name "Beta" after release.
    beta.reset();
    release = true;
    // Waits for the job to end before the windows are deleted under it.
    EXPECT_EVENTUALLY(!a->IsDeviceJobRunning(), 5000);
    EXPECT_EQ("Beta", seen);
    delete a;
    delete b;
}

TEST_F(InspectFixture, StatusLineIsRedExactlyWhileItsTextHoldsError) {
    auto* window = OpenWindow(false);
    // A new window with no devices starts red, showing the no-device text.
    EXPECT_TRUE(window->IsStatusRed());  // no devices at all
    EXPECT_EQ(QString::fromLatin1(TlvDlgInspectMemMap::kNoDeviceText), window->StatusText());
    // Only the word "Error" with a capital E turns the line red, anywhere in the text: "Write
    // failed: Error" is red, "error reading" is not.
    const struct {
        const char* text;
        bool red;
    } cases[] = {{"Error reading area: time-out", true}, {"Analog Point area last read at now", false},
                 {"Write failed: Error", true},          {"error reading", false}};
    for (const auto& c : cases) {
        window->SetStatusText(QString::fromLatin1(c.text));
        EXPECT_EQ(c.red, window->IsStatusRed()) << c.text;
        const QColor base = FindControl(window, TlvDlgInspectMemMap::kStatusLine)->palette().color(QPalette::Base);
        // Red is also checked in the line's Base palette colour, pure red (255, 0, 0), not only
        // through IsStatusRed.
        EXPECT_EQ(c.red, base == QColor(255, 0, 0)) << c.text;
    }
    // A text longer than the line shows its beginning, where it says what went wrong; the whole
    // text is the line's tool tip.
    auto* line = static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kStatusLine));
    // 200 extra characters make the text wider than the line, which the ASSERT confirms before the
    // scroll checks.
    const QString longText = QStringLiteral("Error in \"Number of Datalog entries per E-mail\": out of range ") +
                             QString(200, QLatin1Char('x'));
    window->SetStatusText(longText);
    ASSERT_GT(line->fontMetrics().horizontalAdvance(longText), line->width());
    EXPECT_EQ(longText, window->StatusText());
    EXPECT_EQ(longText, line->toolTip());
    // The caret at the text's start stands at the line's left edge, so the start is in view.
    const auto caretX = [line] { return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); };
    EXPECT_EQ(0, line->cursorPosition());
    EXPECT_LT(caretX(), 10);
    line->resize(line->width() + 40, line->height());  // and so it stays as the window is resized
    EXPECT_LT(caretX(), 10);
    delete window;
}

// An empty text, 0 or 499 becomes 500. 86400001, and even a number too large for an int, becomes
// 86400000. 1000 stays as typed.
TEST_F(InspectFixture, IntervalIsClampedBetweenHalfASecondAndADay) {
    auto* window = OpenWindow(false);
    auto* box = static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kInterval));
    const struct {
        const char* typed;
        int ms;
    } cases[] = {{"0", 500}, {"", 500}, {"499", 500}, {"86400001", 86400000}, {"99999999999999", 86400000},
                 {"1000", 1000}};
    for (const auto& c : cases) {
        box->setFocus();
        box->setText(QString::fromLatin1(c.typed));
        // Moving the focus to the auto-refresh box commits the typed interval; the box is then
        // rewritten with the clamped value.
        FindControl(window, TlvDlgInspectMemMap::kAutoRefresh)->setFocus();
        EXPECT_EQ(c.ms, window->IntervalMs()) << c.typed;
        EXPECT_EQ(QString::number(c.ms), box->text());
    }
    delete window;
}

TEST_F(InspectFixture, TimerTickOpensStatusReadAndIsSkippedDuringAJob) {
    UseEthernet("Alpha");
    auto* window = OpenWindow(false);
    // 500 ms, the shortest interval allowed, makes the ticks come quickly.
    static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kInterval))->setText(QStringLiteral("500"));
    static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(true);
    // While auto refresh is on, the interval cannot be edited.
    EXPECT_FALSE(FindControl(window, TlvDlgInspectMemMap::kInterval)->isEnabled());
    // The first tick opens the Status Read pane, since none was open.
    EXPECT_EVENTUALLY(Pane(window) != nullptr, 5000);
    EXPECT_EQ(QStringLiteral("Status Read"), PaneCaption(window));

    std::atomic<bool> release{false};
    // A job that blocks until release stands in for a device access in progress.
    ASSERT_TRUE(window->StartDeviceJob(window, [&release](const JobContext&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 1;
    }, {}));
    const int reads = Pane(window)->reads;
    // During the job the pane, the device box and an area button are disabled, while Close stays
    // enabled.
    EXPECT_FALSE(Pane(window)->isEnabled());
    EXPECT_FALSE(window->DeviceBox()->isEnabled());
    EXPECT_FALSE(FindControl(window, 41308)->isEnabled());
    EXPECT_TRUE(FindControl(window, TlvDlgInspectMemMap::kCloseButton)->isEnabled());
    // 1200 ms covers two 500 ms ticks, and F5 is pressed too; none of them may read while the job
    // runs, so the count stays.
    QTest::qWait(1200);  // two ticks
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(reads, Pane(window)->reads);
    release = true;
    EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 5000);
    EXPECT_TRUE(Pane(window)->isEnabled());
    // Once the job has ended, the next tick reads again.
    EXPECT_EVENTUALLY(Pane(window)->reads > reads, 5000);
    delete window;
}

TEST_F(InspectFixture, PanesRememberedValuesKeepTheirRanges) {
    auto* window = OpenWindow(false);
    TlvInspectHost& host = *window;
    const struct {
        int value;
        int module;
        int format;
    } cases[] = {{5, 5, 0}, {32, 5, 0}, {-1, 5, 0}, {31, 31, 0}, {2, 2, 2}, {3, 3, 0}};
    for (const auto& c : cases) {
        host.SetSelectedModule(c.value);
        host.SetSelectedPoint(c.value);
        host.SetDisplayFormat(c.value);
        EXPECT_EQ(c.module, host.GetSelectedModule()) << c.value;
        EXPECT_EQ(c.module, host.GetSelectedPoint()) << c.value;
        EXPECT_EQ(c.format, host.GetDisplayFormat()) << c.value;
    }
    // The browser values a new window starts with.
    EXPECT_EQ(0xF0300020u, host.GetBrowserAddress());
    EXPECT_EQ(2, host.GetBrowserDataType());
    EXPECT_EQ(1, host.GetBrowserCount());
    delete window;
}

TEST_F(InspectFixture, MenusCarryTheOptionItemsAndCustomWindowsInOrder) {
    folder.Write("custom/b.ciw", "");
    folder.Write("custom/a.CIW", "");
    folder.Write("ignored.ciw", "");  // the custom folder has priority
    // Each enabled option adds its own items: Brevant and Ethernet Physical Link to one menu,
    // Nokia to the communications menu.
    App().Options().brevantEnabled = 1;
    App().Options().ethernetPhysicalLinkEnabled = 1;
    App().Options().nokiaEnabled = 1;
    auto* window = OpenWindow(false);
    const QString a = QString::fromStdString((folder.Path() / "custom" / "a.CIW").string());
    const QString b = QString::fromStdString((folder.Path() / "custom" / "b.ciw").string());
    // Groups are split by "-": Generic, the two Brevant items, Ethernet Physical Link, then the
    // custom files by full path in name order.
    EXPECT_EQ(QStringList({"Generic Read/Write", "-", "Brevant Config", "Brevant Status", "-", "Ethernet Physical Link",
                           "-", a, b}),
              ActionTexts(window->MenuOfButton(7713)));
    const QStringList communications = ActionTexts(window->MenuOfButton(7708));
    // The Nokia item ends the communications menu, after a separator.
    EXPECT_EQ(QStringLiteral("Nokia - M2M"), communications.back());
    EXPECT_EQ(QStringLiteral("-"), communications[communications.size() - 2]);
    EXPECT_EQ(QStringList({"Add...", "Modify...", "Delete..."}), ActionTexts(window->MenuOfButton(7729)));

    // A custom window opens the custom pane with its definition and its path as caption.
    window->MenuOfButton(7713)->actions().back()->trigger();
    ASSERT_NE(nullptr, Pane(window));
    EXPECT_EQ(window->CustomWindows()[1].get(), Pane(window)->args.customWindow);
    EXPECT_EQ(b, PaneCaption(window));
    delete window;

    // A file of another kind alone in the custom folder does not count, so loading falls back to
    // the .ciw file in the program folder.
    folder.Write("custom/readme.txt", "");
    std::filesystem::remove(folder.Path() / "custom" / "a.CIW");
    std::filesystem::remove(folder.Path() / "custom" / "b.ciw");
    const auto windows = LoadCustomInspectWindows(folder.Str());
    ASSERT_EQ(1u, windows.size());  // an empty custom folder gives way to the program folder
    EXPECT_EQ((folder.Path() / "ignored.ciw").string(), windows[0]->GetPath());
}

TEST_F(InspectFixture, GateDoorLockItemsAreShownDisabled) {
    App().Options().gateDoorLockEnabled = 1;
    auto* window = OpenWindow(false);
    const auto actions = window->MenuOfButton(7713)->actions();
    // With only gate/door lock enabled the menu holds four entries, and the third and fourth are
    // present but disabled.
    ASSERT_EQ(4, actions.size());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    delete window;
}

TEST_F(InspectFixture, PanesReplaceEachOtherAndUnbuiltOnesShowThePlaceholder) {
    UseEthernet("Alpha");
    auto* window = OpenWindow(true);
    // 41304 is run twice; after each command, the repeat included, the shown pane has read exactly
    // once and carries that area's caption.
    for (const int command : {41308, 41304, 41304, 41375}) {
        window->OnCommand(command);
        ASSERT_NE(nullptr, Pane(window)) << command;
        EXPECT_EQ(QString::fromLatin1(FindInspectAreaCommand(command)->pane.caption), PaneCaption(window));
        EXPECT_EQ(1, Pane(window)->reads) << "a new pane reads once, by itself";
    }
    // The peak of 1 shows that the old pane is destroyed before the next is built, so two panes
    // never exist at once.
    EXPECT_EQ(1, FakePane::mostAlive);

    delete window;
    // Deleting the window destroys its pane as well.
    EXPECT_EQ(0, FakePane::alive);
}

TEST_F(InspectFixture, EscapeOrAPanesCloseClosesTheWholeWindow) {
    UseEthernet("Alpha");
    for (const bool escape : {true, false}) {
        // Held through a QPointer, so the window's deletion shows as null.
        QPointer<TlvDlgInspectMemMap> window = OpenWindow(true);
        ASSERT_NE(nullptr, Pane(window));
        if (escape) {
            // A field inside the pane takes the focus, so Escape starts from within the pane
            // rather than on the window itself.
            auto* field = new QLineEdit(Pane(window));
            field->show();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            // The other route: the pane asks its host to close the whole window.
            Pane(window)->host->CloseWindow();
        }
        // Closing deletes the window, not just hides it, and takes its pane with it.
        EXPECT_EVENTUALLY(window.isNull(), 5000);
        EXPECT_EQ(0, FakePane::alive);
    }
    // Closing saved the device list.
    EXPECT_TRUE(std::filesystem::exists(List().GetFilePath()));
}

}  // namespace
