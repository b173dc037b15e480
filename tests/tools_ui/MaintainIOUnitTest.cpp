// The I/O Unit Maintenance dialog against simulated units: engines side by side, the checks
// before Execute, the layout per command, the address list and its files, the device checks of a
// firmware install, clock synchronisation and closing while engines run.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <sys/stat.h>

#include <algorithm>

#include "support/CountingDelegate.h"
#include "support/ScratchFolder.h"
#include "support/UnusedLoopbackPort.h"
#include "support/WindowChecks.h"
#include "tools/FirmwareInstallFixture.h"
#include "tools_ui/MaintenanceFixture.h"
#include "tools/engine/MaintenanceInput.h"

namespace {

using namespace maintenancetest;
using Dlg = TlvDlgMaintainIOUnit;
using Command = MaintenanceCommand;

// Fixture with a farm of simulated units; each test starts the farm with its unit count and must
// check that Start succeeded before OpenOnFarm. The other tests show that UnitFarm::Address(i)
// gives 127.0.0.(i+2): with three units, unit 1 is 127.0.0.3.
class MaintainIOUnit : public MaintenanceFixture {
protected:
    // Opens the dialog on the farm's units, all selected, with the command chosen.
    TlvDlgMaintainIOUnit& OpenOnFarm(int command, int units) {
        // The list rows and the selection use the same texts, so every unit asked for is both
        // listed and selected.
        std::vector<std::string> addresses;
        for (int i = 0; i < units; ++i) addresses.push_back(UnitFarm::Address(i));
        // The dialog gets the farm's factory, so the engines it creates for Execute run against
        // these units and not against real ones.
        Open(addresses, farm.Factory());
        // The command is chosen first. Port and time-out are shown for every command (see
        // LayoutPerCommand), so setting them afterwards still reaches visible boxes.
        dialog->SelectCommand(command);
        // All the farm's units share this one port; only the address tells them apart.
        SetText(Dlg::kPort, std::to_string(farm.Port()));
        // 3000 ms lies inside the 100 to 120000 ms range that Execute accepts for firmware
        // commands.
        SetText(Dlg::kTimeout, "3000");
        // Execute refuses to run with no address selected, so OpenOnFarm leaves every unit
        // selected.
        SelectAddresses(addresses);
        return *dialog;
    }

    // Matches a whole row, so callers must include the four-space indent that unit rows carry
    // under their header.
    static bool Contains(const std::vector<std::string>& rows, const std::string& text) {
        return std::find(rows.begin(), rows.end(), text) != rows.end();
    }

    // Not started on construction: each test calls Start with its count before it opens the
    // dialog.
    UnitFarm farm;
};

TEST_F(MaintainIOUnit, SaveFilesToFlashRunsOnEveryUnitSideBySide) {
    ASSERT_TRUE(farm.Start(3));
    OpenOnFarm(Command::kSaveToFlash, 3);
    // Step texts are seen while the engines run (one unit answers late).
    ASSERT_TRUE(farm.Unit(0).peer.SetResponse(devsim::FtpPeer::Response::Late, 500));
    // Set from inside the wait predicate, so every row text seen on each poll turn counts,
    // including texts that are later replaced.
    bool sawStep = false;
    dialog->OnExecute();
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& row : ResultTexts())
            if (row.find(" - ") != std::string::npos && row.find("Success") == std::string::npos) sawStep = true;
        // Done when polling and the job have stopped, no row is followed any more, and there are
        // four rows: the header plus one per unit.
        return !dialog->IsPolling() && !dialog->IsJobRunning() && dialog->Results()->FollowingCount() == 0 &&
               dialog->Results()->GetRowCount() == 4;
    }));
    EXPECT_TRUE(sawStep);
    const std::vector<std::string> rows = ResultTexts();
    // The header row holds the command's name; the unit rows follow it, indented.
    EXPECT_EQ(rows[0], "Save Files To Flash");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Contains(rows, "    " + UnitFarm::Address(i) + " - Success")) << i;
        // Each unit received the one Save command and no other, so no engine repeated or skipped
        // it.
        EXPECT_EQ(farm.Unit(i).peer.Commands(), std::vector<std::string>{"Save"}) << i;
    }
    // Polling ends once every engine has finished.
    EXPECT_FALSE(dialog->IsPolling());
}

// A unit without a login area gets the fallback login of the user's file. A file others can read
// is ignored, and so is one holding a refused value: the window says why once per reason, and the
// engine tries no login from the file (the anonymous one it tries is refused by this unit).
TEST_F(MaintainIOUnit, TheFallbackLoginFileIsTakenOnlyWhenOwnerOnlyAndAnIgnoredFileIsSaidOnce) {
    // One unit is enough: the test is about where its login comes from.
    ASSERT_TRUE(farm.Start(1));
    transfertest::SimulatedUnit& unit = farm.Unit(0);
    // Reads of the login user through the last password byte answer unsupported area, so the unit
    // has no login area and the engine falls back to the file.
    unit.device.SetReadRcode(transfertest::kLoginUser, transfertest::kLoginPassword + 63, devsim::kRcodeUnsupportedArea);
    // 64 characters is one more than the 63 the window allows, so this value gets the file
    // refused.
    const std::string longPassword(64, 'p');
    // The unit's file peer accepts only this user and password, so Success shows that the file's
    // login was used.
    ASSERT_TRUE(unit.peer.SetLogin("maint", "fallback-pw"));
    // A stored file gives Read Filenames something to list once the login works.
    transfertest::WriteAll(unit.Ram() / "alpha.txt", "a");
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.Str() + "/FtpLogin.ini";
    scratch.Write("FtpLogin.ini", "User=maint\nPassword=fallback-pw\n");
    // Mode 0644 lets others read the file, so the window must ignore it.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    OpenOnFarm(Command::kReadFilenames, 1);
    // Points the dialog at the scratch file in place of the user's own.
    dialog->SetFallbackLoginPath(path);
    const std::string row = "    " + UnitFarm::Address(0) + " - ";
    // Returns the unit row of this run: the run's header lands at index before and its unit row at
    // before+1. An empty string means that row never appeared.
    const auto execute = [&] {
        const int before = dialog->Results()->GetRowCount();
        dialog->OnExecute();
        EXPECT_TRUE(WaitIdle());
        const std::vector<std::string> rows = ResultTexts();
        return before + 1 < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(before) + 1] : std::string();
    };
    const std::string ignored = "The FTP login file " + path + " is ignored. ";
    const std::string readable = ignored + "Other users can read or change it; only its owner may (mode 0600).";

    // Two runs with the same unreadable-mode file: both fail, yet the warning must appear only
    // once.
    for (int run = 0; run < 2; ++run) {
        const std::string result = execute();
        EXPECT_EQ(result.rfind(row, 0), 0u) << result;
        EXPECT_EQ(result.find("Success"), std::string::npos) << result;
    }
    // Only one message after two runs, because the window reports each reason once.
    EXPECT_EQ(Messages(), std::vector<std::string>{readable});
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);

    // Owner-only mode: the file is now taken, the login works and no new message is added.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
    EXPECT_EQ(execute(), row + "Success");
    EXPECT_EQ(Messages().size(), 1u);

    // A refused value: the file is ignored whole, the password with it.
    ASSERT_TRUE(unit.peer.SetLogin("maint", longPassword));
    scratch.Write("FtpLogin.ini", "User=maint\nPassword=" + longPassword + "\n");
    // The whole file is ignored, so the engine does not log in with this user name either.
    EXPECT_NE(execute(), row + "Success");
    // The second reason gets its own message, added after the first.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              readable, ignored + "The FTP user name and password can have at most 63 characters."}));
}

TEST_F(MaintainIOUnit, AUnitThatIsDownFailsAloneAndEngineOptionsAreThoseOfTheApplication) {
    ASSERT_TRUE(farm.Start(3));
    ASSERT_TRUE(farm.Unit(1).peer.GoDown());
    // The application is set to datagram sockets and the farm answers the same way; the last check
    // shows that running the engines did not change this setting.
    App().DeviceAccess().socketType = DeviceAccessSettings::kSocketDatagram;
    farm.socketType = DeviceAccessSettings::kSocketDatagram;
    OpenOnFarm(Command::kSaveToFlash, 3);
    dialog->OnExecute();
    // Four rows, header plus three units, even though one unit fails: its failure does not stop
    // the others.
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsPolling() && dialog->Results()->GetRowCount() == 4; }));
    const std::vector<std::string> rows = ResultTexts();
    EXPECT_TRUE(Contains(rows, "    127.0.0.2 - Success"));
    EXPECT_TRUE(Contains(rows, "    127.0.0.4 - Success"));
    // The down unit's row must exist and must not report Success.
    const auto failed = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
        return row.rfind("    127.0.0.3 - ", 0) == 0 && row.find("Success") == std::string::npos;
    });
    EXPECT_NE(failed, rows.end());
    EXPECT_EQ(App().DeviceAccess().socketType, DeviceAccessSettings::kSocketDatagram);
}

TEST_F(MaintainIOUnit, ReadFilenamesListsTheNamesWhateverCommandIsSelectedAtTheEnd) {
    // Two units, but files are written only on unit 0, which is 127.0.0.2.
    ASSERT_TRUE(farm.Start(2));
    transfertest::WriteAll(farm.Unit(0).Ram() / "alpha.txt", "a");
    transfertest::WriteAll(farm.Unit(0).Ram() / "beta.cfg", "b");
    OpenOnFarm(Command::kReadFilenames, 2);

    // Read Filenames needs exactly one selected address; ExecuteRefusesBadInputBeforeAnyRow checks
    // the refusal when two are selected.
    SelectAddresses({"127.0.0.2"});
    dialog->OnExecute();
    // The command is changed while the engine is still running. The names must still be listed,
    // since the engine's command is the one chosen when Execute was pressed.
    dialog->SelectCommand(Command::kInstallFirmware);  // changed while the engine runs
    ASSERT_TRUE(WaitIdle());
    std::vector<std::string> rows = ResultTexts();
    // Four rows: the header, the unit row and one row per file, each file row indented by eight
    // spaces.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "    127.0.0.2 - Success");
    // Sorted because the test does not rely on the order in which the unit gives its file names.
    std::vector<std::string> names{rows[2], rows[3]};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0].rfind("        alpha.txt", 0), 0u) << names[0];
    EXPECT_EQ(names[1].rfind("        beta.cfg", 0), 0u) << names[1];

    dialog->SelectCommand(Command::kReadFilenames);
    // Unit 1 has no stored files, so its run ends with the no-files row in place of name rows.
    SelectAddresses({"127.0.0.3"});
    dialog->OnExecute();
    ASSERT_TRUE(WaitIdle());
    rows = ResultTexts();
    EXPECT_EQ(rows.back(), "        There are no files stored on 127.0.0.3.");
}

TEST_F(MaintainIOUnit, ExecuteRefusesBadInputBeforeAnyRow) {
    testsupport::ScratchFolder folder;
    // A minimal PEM block; the file holds it twice, so it has two certificates.
    const std::string one = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    transfertest::WriteAll(folder.Path() / "two.pem", one + one);
    const std::string twoCertificates = (folder.Path() / "two.pem").string();
    struct Case {
        const char* name;
        int command;
        std::vector<std::string> selected;
        std::map<int, std::string> boxes;
        const char* message;  // null: a beep
        // Id of the control that must have the focus after the refusal; -1 skips the check.
        int focus;
    } cases[] = {
        {"no address",
         Command::kSaveToFlash,
         {},
         {},
         "You must select one or more IP Addresses for this command.",
         Dlg::kAddressList},
        {"download from two",
         Command::kDownloadFile,
         {"10.0.0.1", "10.0.0.2"},
         {{Dlg::kFileName, "a"}, {Dlg::kDestination, "b"}},
         "You must select a single IP Address for this command.",
         Dlg::kAddressList},
        {"filenames of two",
         Command::kReadFilenames,
         {"10.0.0.1", "10.0.0.2"},
         {},
         "You must select a single IP Address for this command.",
         Dlg::kAddressList},
        {"module 16",
         Command::kInstallModuleFirmware,
         {"10.0.0.1"},
         {{Dlg::kFileName, "m.kvo"}, {Dlg::kModulePosition, "16"}},
         "Module Position must be 0 - 15",
         Dlg::kModulePosition},
        {"module -1",
         Command::kInstallModuleFirmware,
         {"10.0.0.1"},
         {{Dlg::kFileName, "m.kvo"}, {Dlg::kModulePosition, "-1"}},
         "Module Position must be 0 - 15",
         Dlg::kModulePosition},
        {"module time-out 110000",
         Command::kInstallModuleFirmware,
         {"10.0.0.1"},
         {{Dlg::kFileName, "m.kvo"}, {Dlg::kModulePosition, "1"}, {Dlg::kTimeout, "110000"}},
         nullptr,
         Dlg::kTimeout},
        {"firmware time-out 130000",
         Command::kInstallFirmware,
         {"10.0.0.1"},
         {{Dlg::kFileName, "f.bin"}, {Dlg::kTimeout, "130000"}},
         "Timeout must be between 100 msec and 120000 msec.",
         Dlg::kTimeout},
        {"port 12abc",
         Command::kSaveToFlash,
         {"10.0.0.1"},
         {{Dlg::kPort, "12abc"}},
         "Please enter an integer.",
         Dlg::kPort},
        {"empty port", Command::kSaveToFlash, {"10.0.0.1"}, {{Dlg::kPort, ""}}, nullptr, Dlg::kPort},
        {"no file name", Command::kDeleteFile, {"10.0.0.1"}, {}, nullptr, Dlg::kFileName},
        {"no destination", Command::kUploadFile, {"10.0.0.1"}, {{Dlg::kFileName, "a"}}, nullptr, Dlg::kDestination},
        {"two certificates",
         Command::kInstallCertificate,
         {"10.0.0.1"},
         {{Dlg::kFileName, twoCertificates}},
         "The file must not have more than one certificate.",
         -1},
    };
    // Opened without a factory: every case must be refused before any engine would be created.
    Open({"10.0.0.1", "10.0.0.2"});
    for (const Case& c : cases) {
        // Emptied for each case, so the message or beep check sees only this case's output.
        ui.shown.clear();
        dialog->SelectCommand(c.command);
        // Each case starts from empty file boxes, a valid port and a valid time-out, so only the
        // boxes the case names can cause the refusal.
        for (int id : {Dlg::kFileName, Dlg::kDestination, Dlg::kModulePosition}) SetText(id, "");
        SetText(Dlg::kPort, "2001");
        SetText(Dlg::kTimeout, "1000");
        for (const auto& [id, text] : c.boxes) SetText(id, text);
        SelectAddresses(c.selected);
        // The window is activated so that focusWidget reports where Execute moved the focus.
        dialog->activateWindow();
        dialog->OnExecute();
        // Zero rows: a refused Execute adds not even the command's header.
        EXPECT_EQ(dialog->Results()->GetRowCount(), 0) << c.name;
        if (c.message) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        } else {
            EXPECT_TRUE(ui.shown.empty()) << c.name;
        }
        if (c.focus >= 0) {
            EXPECT_EQ(dialog->focusWidget(), FindControl(dialog.get(), c.focus)) << c.name;
        }
    }
}

TEST_F(MaintainIOUnit, FirmwareTimeOutOf110000IsAcceptedAndAnUnreachableUnitEndsTheCommand) {
    // A loopback port with nothing listening, so every connection attempt fails.
    const int port = testsupport::UnusedLoopbackPort();
    Open({"127.0.0.1", "127.0.0.5"});
    dialog->SelectCommand(Command::kInstallFirmware);
    SetText(Dlg::kFileName, "f.bin");
    SetText(Dlg::kPort, std::to_string(port));
    SetText(Dlg::kTimeout, "110000");
    SelectAddresses({"127.0.0.1", "127.0.0.5"});
    dialog->OnExecute();
    ASSERT_TRUE(WaitIdle());
    const std::vector<std::string> rows = ResultTexts();
    // Three rows: the header and one connection error per unit, so a failing first unit does not
    // stop the second one being tried.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Install Firmware");
    EXPECT_EQ(rows[1].rfind("    Error connecting to 127.0.0.1, ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("    Error connecting to 127.0.0.5, ", 0), 0u) << rows[2];
    // The destructive-update question is never asked, because the unit checks failed before it.
    EXPECT_TRUE(ui.shown.empty());  // no question once a unit failed
}

TEST_F(MaintainIOUnit, InstallFirmwareAsksTheKindOfEveryUnitAndOneQuestion) {
    ASSERT_TRUE(farm.Start(2));
    // A log entry at this address shows that the unit's kind was read.
    constexpr std::uint32_t kUnitType = 0xF0300020;
    testsupport::ScratchFolder folder;
    // A 2048-byte image file, so the file check passes and the run reaches the device checks.
    transfertest::WriteAll(folder.Path() / "fw.bin", std::string(2048, 'F'));
    OpenOnFarm(Command::kInstallFirmware, 2);
    SetText(Dlg::kFileName, (folder.Path() / "fw.bin").string());
    // One answer is queued; the assertion below shows the question is asked once for both units.
    ui.answers.push_back(platform::Answer::No);
    // Only requests made during this Execute stay in the logs.
    for (int i = 0; i < 2; ++i) farm.Unit(i).device.ClearLog();
    dialog->OnExecute();
    ASSERT_TRUE(WaitIdle());
    for (int i = 0; i < 2; ++i) {
        bool typeRead = false;
        for (const auto& entry : farm.Unit(i).device.Log())
            if (entry.address == kUnitType) typeRead = true;
        EXPECT_TRUE(typeRead) << i;
    }
    // Exactly one question for two units.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("Updating brain firmware will ERASE", 0), 0u);
    // Answering No aborts the command as a whole: one abort row and no engine started.
    EXPECT_EQ(ResultTexts(), (std::vector<std::string>{"Install Firmware",
                                                       "    Possible destructive firmware update operation aborted!"}));
    EXPECT_EQ(dialog->Results()->FollowingCount(), 0);

    // Without questions: a unit in redundant mode is skipped, the other gets its engine.
    App().Options().dontBeAnnoying = 1;
    // The two quadlets set on unit 1 make it read as in redundant mode, which the row expected
    // below confirms.
    farm.Unit(1).device.SetQuadlet(0xF4080004, 3);
    farm.Unit(1).device.SetQuadlet(0xF8001000, 2);
    // Unit 0's peer stalls, so its engine keeps running for the busy check that follows.
    farm.Unit(0).peer.SetStall(true);
    ui.shown.clear();
    dialog->OnExecute();
    // Five rows: the two from the first run, then a header, the redundant-mode row and unit 0's
    // row.
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsJobRunning() && dialog->Results()->GetRowCount() == 5; }));
    EXPECT_TRUE(ui.shown.empty());
    std::vector<std::string> rows = ResultTexts();
    EXPECT_TRUE(Contains(rows, "    Device 127.0.0.3 is in Redundant Mode. Operation aborted!"));
    // Only unit 0's engine is followed; the redundant unit got none.
    EXPECT_EQ(dialog->Results()->FollowingCount(), 1);

    // A second install while the first still runs on the unit skips it as busy.
    dialog->OnExecute();
    // Three more rows make eight: a header, the skipped busy unit and the redundant unit's row
    // again.
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsJobRunning() && dialog->Results()->GetRowCount() == 8; }));
    rows = ResultTexts();
    EXPECT_TRUE(Contains(rows, "    Skipping 127.0.0.2, device is busy"));
    // Unblocks the stalled engine so it can end.
    farm.Unit(0).peer.SetStall(false);
}

// A result row longer than the list shows whole: the list scrolls sideways while it is there,
// and no longer once the row is short again.
TEST_F(MaintainIOUnit, ResultRowsShowWholeAndScrollSidewaysOnlyWhileOneIsLonger) {
    CMaintainIOUnitResultsListCtrl* results = Open().Results();
    results->AddResultRow("Install Firmware", CMaintainIOUnitResultsListCtrl::kHeaderColour);
    const int row = results->AddResultRow(
        "    10.20.0.17 - Failure during FTP transfer: 451 Requested action aborted: local error in processing, "
        "the unit's file system is full",
        CMaintainIOUnitResultsListCtrl::kDetailColour);
    QCoreApplication::processEvents();
    // An empty result means no row text is cut short in the view.
    EXPECT_EQ("", testsupport::CutTexts(results).join('\n').toStdString());
    // The long row widens the column past the viewport, so a horizontal range exists.
    EXPECT_GT(results->horizontalScrollBar()->maximum(), 0);
    results->SetRowText(row, "    10.20.0.17 - Success");
    QCoreApplication::processEvents();
    // Once the row is short again, the column shrinks back to the viewport width and the scroll
    // range is zero.
    EXPECT_EQ(results->viewport()->width(), results->columnWidth(0));
    EXPECT_EQ(0, results->horizontalScrollBar()->maximum());
}

// The poll sets every running row's text at every tick, so a changed text should be measured once.
using testsupport::CountingDelegate;

TEST_F(MaintainIOUnit, AChangedRowTextIsMeasuredOnce) {
    CMaintainIOUnitResultsListCtrl* results = Open().Results();
    results->AddResultRow("Delete File", CMaintainIOUnitResultsListCtrl::kHeaderColour);
    // Twenty short rows give the list something besides the longest row to measure.
    for (int i = 0; i < 20; ++i)
        results->AddResultRow("    10.0.0." + std::to_string(i) + " - step 1", CMaintainIOUnitResultsListCtrl::kDetailColour);
    // The longest row decides the column width; the last two cases change exactly that row.
    const int longest = results->AddResultRow(
        "    10.0.0.99 - a step text long enough to be wider than the list is at its opening size, so it sets "
        "the column's width",
        CMaintainIOUnitResultsListCtrl::kDetailColour);
    QCoreApplication::processEvents();
    // The list's own delegate is kept and put back after the cases; the counting one is created
    // with results as its parent.
    QAbstractItemDelegate* own = results->itemDelegate();
    auto* counting = new CountingDelegate(results);
    results->setItemDelegate(counting);
    struct Case {
        const char* what;
        int row;
        std::string text;
    } cases[] = {
        {"a short row changes", 3, "    10.0.0.2 - step 2"},
        {"the longest row grows", longest, results->RowText(longest) + " and grows"},
        {"the longest row gets narrower", longest, "    10.0.0.99 - done"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so the count covers only this SetRowText.
        counting->measured = 0;
        ASSERT_TRUE(results->SetRowText(c.row, c.text)) << c.what;
        // One measurement per change, even when the longest row grows or shrinks and the column
        // width must follow.
        EXPECT_EQ(1, counting->measured) << c.what;
    }
    // The column followed the rows all the same: back to the list's width.
    EXPECT_EQ(results->viewport()->width(), results->columnWidth(0));
    results->setItemDelegate(own);
}

TEST_F(MaintainIOUnit, LayoutPerCommand) {
    Open();
    struct Case {
        int command;
        const char* fileLabel;  // null: hidden
        bool browse, link, restart, module, destination, destinationBrowse, synchronize, restartDevice;
        int portRow;  // 1 file row, 2 second row, 3 its own
    } cases[] = {
        {Command::kInstallFirmware, "Firmware Filename:", true, true, true, false, false, false, true, false, 3},
        {Command::kInstallModuleFirmware, "Module Firmware Filename:", true, true, false, true, false, false, false,
         false, 3},
        {Command::kInstallIoCoprocessorFirmware, "I/O Coprocessor Firmware Filename:", true, true, false, false, false,
         false, false, false, 2},
        {Command::kInstallCertificate, "CA Root Certificate Filename:", true, false, false, false, false, false, false,
         true, 2},
        {Command::kDownloadFile, "Filename:", false, false, false, false, true, true, false, false, 3},
        {Command::kUploadFile, "Filename:", true, false, false, false, true, false, false, false, 3},
        {Command::kDeleteFile, "Filename:", false, false, false, false, false, false, false, false, 2},
        {Command::kReadFilenames, nullptr, false, false, false, false, false, false, false, false, 1},
        {Command::kSyncClock, nullptr, false, false, false, false, false, false, false, false, 1},
    };
    // Reference heights are taken once, after Open: the file row and the row of the restart
    // interval.
    const int row1 = Control<QWidget>(Dlg::kFileName)->y();
    const int row2 = Control<QWidget>(Dlg::kRestartInterval)->y();
    for (const Case& c : cases) {
        dialog->SelectCommand(c.command);
        // isHidden shows whether the control was hidden explicitly, not whether it is on screen at
        // this moment.
        auto shown = [&](int id) { return !FindControl(dialog.get(), id)->isHidden(); };
        EXPECT_EQ(shown(Dlg::kFileName), c.fileLabel != nullptr) << c.command;
        if (c.fileLabel) {
            EXPECT_EQ(Control<QLabel>(Dlg::kFileLabel)->text().toStdString(), c.fileLabel);
        }
        EXPECT_EQ(shown(Dlg::kFileBrowse), c.browse) << c.command;
        EXPECT_EQ(shown(Dlg::kLink), c.link) << c.command;
        EXPECT_EQ(shown(Dlg::kRestartInterval), c.restart) << c.command;
        EXPECT_EQ(shown(Dlg::kModulePosition), c.module) << c.command;
        EXPECT_EQ(shown(Dlg::kDestination), c.destination) << c.command;
        EXPECT_EQ(shown(Dlg::kDestinationBrowse), c.destinationBrowse) << c.command;
        EXPECT_EQ(shown(Dlg::kSynchronize), c.synchronize) << c.command;
        EXPECT_EQ(shown(Dlg::kRestartDevice), c.restartDevice) << c.command;
        // The certificate note appears exactly when Restart Device does, so it uses the same flag.
        EXPECT_EQ(shown(Dlg::kCertificateNote), c.restartDevice) << c.command;
        EXPECT_TRUE(shown(Dlg::kPort) && shown(Dlg::kTimeout)) << c.command;
        // Port and time-out always share a row; portRow says which row that is.
        const int portY = Control<QWidget>(Dlg::kPort)->y();
        EXPECT_EQ(Control<QWidget>(Dlg::kTimeout)->y(), portY) << c.command;
        if (c.portRow == 1) {
            EXPECT_EQ(portY, row1) << c.command;
        }
        if (c.portRow == 2) {
            EXPECT_EQ(portY, row2) << c.command;
        }
        if (c.portRow == 3) {
            // Row 3 lies below the second row, which is the layout when the second row is used by
            // another control.
            EXPECT_GT(portY, row2) << c.command;
        }
        if (c.module) {
            EXPECT_EQ(Control<QWidget>(Dlg::kModulePosition)->y(), row2);
        }
        if (c.destination) {
            EXPECT_EQ(Control<QWidget>(Dlg::kDestination)->y(), row2);
        }
    }
}

TEST_F(MaintainIOUnit, HeaderClickSortsByAddressDescendingFirst) {
    Open({"192.168.1.5", "10.0.0.20", "192.168.1.40", "10.0.0.3"});
    auto texts = [this] { return dialog->AddressTexts(); };
    dialog->AddressList()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"192.168.1.40", "192.168.1.5", "10.0.0.20", "10.0.0.3"}));
    // A second click on the same header reverses the order to ascending.
    dialog->AddressList()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"10.0.0.3", "10.0.0.20", "192.168.1.5", "192.168.1.40"}));
}

TEST_F(MaintainIOUnit, AddressListEntries) {
    Open({"10.0.0.1"});
    // A range of 1,024 addresses from the IP address dialog: one row each, all selected.
    addressDialog->entry = TlvIpAddressEntry{true, 0x0A010000, 0x0A0103FF, false, "", 0};
    dialog->OnAdd();
    EXPECT_EQ(dialog->AddressList()->GetRowCount(), 1025);
    std::vector<int> selected;
    // Only the 1024 new rows are selected, not the one that was there before.
    EXPECT_EQ(dialog->AddressList()->GetSelectedRows(selected), 1024);

    // A host name enters; its key is looked up in a job.
    addressDialog->entry = TlvIpAddressEntry{false, 0, 0, true, "localhost", 0};
    dialog->OnAdd();
    // The sort key is looked up in a job, so the test waits for both the lookup and the job to
    // end.
    ASSERT_TRUE(WaitFor([this] { return !dialog->ResolvingKeys() && !dialog->IsJobRunning(); }));
    const std::vector<std::string> all = dialog->AddressTexts();
    const auto at = std::find(all.begin(), all.end(), "localhost");
    ASSERT_NE(at, all.end());
    // The host name keeps its text, but it sorts by the key looked up for it.
    EXPECT_EQ(dialog->SortKey(static_cast<int>(at - all.begin())), 0x7F000001u);

    // Modify keeps the text it is given; one that is not an address is refused.
    SelectAddresses({"localhost"});
    addressDialog->entry = TlvIpAddressEntry{false, 0, 0, true, "..", 0};
    dialog->OnModify();
    // The address dialog was handed the selected row's text, and the text it returned was refused.
    EXPECT_EQ(addressDialog->lastText, "localhost");
    EXPECT_EQ(Messages().back(), ".. is not an IP address or host name.");

    // Delete selects the row now at the highest removed index.
    SelectAddresses({"localhost"});
    dialog->OnDelete();
    // One row is removed from 1026, which leaves 1025.
    EXPECT_EQ(dialog->AddressList()->GetRowCount(), 1025);
}

TEST_F(MaintainIOUnit, AddressListFilesAndSettings) {
    // Stored entries whose key is also their text: a valid address is loaded when the window
    // opens, an invalid name is not.
    settings.values[{Dlg::kAddressGroup, "10.0.0.7"}] = "10.0.0.7";
    settings.values[{Dlg::kAddressGroup, "bad name!"}] = "bad name!";
    // The folder stored for firmware files; the final check expects the upload folder to take it
    // too.
    settings.values[{Dlg::kMaintenanceGroup, "Last Firmware File Directory"}] = "/fw";
    Open();
    EXPECT_EQ(dialog->AddressTexts(), std::vector<std::string>{"10.0.0.7"});

    testsupport::ScratchFolder folder;
    const auto file = folder.Path() / "units.ipl";
    // Lines end in both CRLF and LF; the two dots and the 300-digit line are refused, so 2 of the
    // 5 lines are not loaded.
    transfertest::WriteAll(file, "10.0.0.1\r\nplant-a\n..\n" + std::string(300, '1') + "\n192.168.0.9");
    // The queued answer stands in for the user picking this file in the open dialog.
    fileDialogs.answers.push_back(QString::fromStdString(file.string()));
    dialog->OnLoadList();
    // In ascending text order, whatever the file's order; every row loaded is selected.
    EXPECT_EQ(dialog->AddressTexts(), (std::vector<std::string>{"10.0.0.1", "192.168.0.9", "plant-a"}));
    std::vector<int> selected;
    EXPECT_EQ(dialog->AddressList()->GetSelectedRows(selected), 3);
    EXPECT_EQ(Messages().back(),
              "2 lines of " + file.string() + " were not loaded: they are not IP addresses or host names.");

    const auto saved = folder.Path() / "out.ipl";
    fileDialogs.answers.push_back(QString::fromStdString(saved.string()));
    dialog->OnSaveList();
    // Saved in the list's order, each line ending in CRLF, the last one included.
    EXPECT_EQ(transfertest::ReadAll(saved), "10.0.0.1\r\n192.168.0.9\r\nplant-a\r\n");

    // A save that cannot take the place of what is there leaves it.
    const auto taken = folder.Path() / "taken.ipl";
    // A folder with contents sits where the file should go, so the save cannot replace it.
    std::filesystem::create_directories(taken / "inside");
    fileDialogs.answers.push_back(QString::fromStdString(taken.string()));
    dialog->OnSaveList();
    EXPECT_EQ(Messages().back(), "The file cannot be created.");
    // The existing folder and what it holds are left as they were.
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));

    // Closing stores the list and the folders (the upload folder took the firmware folder).
    App().Options().dontBeAnnoying = 1;
    // Closing writes the address list back as keys under the address group.
    dialog->reject();
    EXPECT_EQ(settings.Keys(Dlg::kAddressGroup), (std::vector<std::string>{"10.0.0.1", "192.168.0.9", "plant-a"}));
    EXPECT_EQ(
        settings.values[(std::pair<std::string, std::string>{Dlg::kMaintenanceGroup, "Last Upload File Directory"})],
        "/fw");
}

TEST_F(MaintainIOUnit, SyncClockReportsEachUnit) {
    ASSERT_TRUE(farm.Start(1));
    Open({"127.0.0.2", "127.0.0.9"});
    dialog->SelectCommand(Command::kSyncClock);
    SetText(Dlg::kPort, std::to_string(farm.Port()));
    SelectAddresses({"127.0.0.2", "127.0.0.9"});
    dialog->OnExecute();
    ASSERT_TRUE(WaitIdle());
    // One line per unit under the header; a failed unit does not stop the rest of the report.
    EXPECT_EQ(ResultTexts(), (std::vector<std::string>{"Sync I/O Unit to PC Time", "    127.0.0.2 synchronized.",
                                                       "    127.0.0.9 synchronization failed."}));
}

TEST_F(MaintainIOUnit, ResultsCopyAndClearCompletedKeepARunningGroup) {
    ASSERT_TRUE(farm.Start(2));
    OpenOnFarm(Command::kSaveToFlash, 2);
    SelectAddresses({"127.0.0.2"});
    dialog->OnExecute();
    ASSERT_TRUE(WaitIdle());
    farm.Unit(1).peer.SetStall(true);
    SelectAddresses({"127.0.0.3"});
    dialog->OnExecute();
    ASSERT_TRUE(WaitFor([this] { return dialog->Results()->FollowingCount() == 1 && !dialog->IsJobRunning(); }));
    // Only the finished group is removed; the running group keeps its header and its unit row.
    dialog->OnClearCompleted();
    ASSERT_EQ(dialog->Results()->GetRowCount(), 2);
    EXPECT_EQ(dialog->Results()->RowText(0), "Save Files To Flash");

    dialog->OnSelectAll();
    dialog->OnCopy();
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    // "Save Files To Flash" is 19 characters, so CRLF takes indices 19 and 20 and the unit row
    // starts at 21. Finding no CRLF after index 22 shows the copy holds exactly two lines, the
    // last without a line break.
    EXPECT_EQ(copied.rfind("Save Files To Flash\r\n    127.0.0.3", 0), 0u) << copied;
    EXPECT_EQ(copied.find("\r\n", 22), std::string::npos);
    farm.Unit(1).peer.SetStall(false);
}

TEST_F(MaintainIOUnit, ClosingWhileEnginesRunAsksAndAbortsThem) {
    ASSERT_TRUE(farm.Start(1));
    testsupport::ScratchFolder folder;
    transfertest::WriteAll(folder.Path() / "big.dat", std::string(4096, 'x'));
    OpenOnFarm(Command::kUploadFile, 1);
    SetText(Dlg::kFileName, (folder.Path() / "big.dat").string());
    SetText(Dlg::kDestination, "big.dat");
    farm.Unit(0).peer.SetStall(true);
    dialog->OnExecute();
    // Waits until the upload's engine is followed, so closing finds it still running.
    ASSERT_TRUE(WaitFor([this] { return dialog->Results()->FollowingCount() == 1; }));

    // Answering No keeps the dialog open and polling.
    ui.answers.push_back(platform::Answer::No);
    dialog->reject();
    ASSERT_EQ(ui.shown.size(), 1u);
    char question[256];
    // The expected text is the dialog's question formatted with one running engine.
    std::snprintf(question, sizeof question, Dlg::kCloseRunningQuestion, 1);
    EXPECT_EQ(ui.shown[0].text, question);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsPolling());

    ui.answers.push_back(platform::Answer::Yes);
    // With Yes the dialog goes into closing and disables Execute; it hides only after its engines
    // are aborted, which may take up to the 30 seconds given here.
    dialog->reject();
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_FALSE(FindControl(dialog.get(), Dlg::kExecute)->isEnabled());
    ASSERT_TRUE(WaitFor([this] { return !dialog->isVisible(); }, std::chrono::seconds(30)));
    // No engine is followed by the time the dialog has gone.
    EXPECT_EQ(dialog->Results()->FollowingCount(), 0);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    farm.Unit(0).peer.SetStall(false);
}

}  // namespace

namespace {

using namespace maintenancetest;

// No farm here: the one test brings its own rebooting unit.
class MaintainInstall : public MaintenanceFixture {};

TEST_F(MaintainInstall, AFullInstallTalksTcpWhileTheApplicationKeepsUdp) {
    transfertest::RebootingUnit unit;
    ASSERT_TRUE(unit.Start());
    // The application keeps datagram sockets, while the engine below is forced to stream sockets.
    App().DeviceAccess().socketType = DeviceAccessSettings::kSocketDatagram;
    // The factory builds a real file-manager engine on the unit's install settings. It passes on
    // the request's ui and question, so the install's question reaches the test's answers.
    Open({"127.0.0.1"}, [&unit](const MaintenanceEngineRequest& request) -> std::unique_ptr<TlvTransferEngine> {
        CFileManagerSettings settings = unit.InstallSettings();
        EXPECT_TRUE(request.installFirmware);
        settings.access.socketType = DeviceAccessSettings::kSocketStream;
        settings.ui = request.ui;
        settings.question = request.question;
        return std::make_unique<CFileManagerTransferEngine>(std::move(settings));
    });
    dialog->SelectCommand(MaintenanceCommand::kInstallFirmware);
    SetText(TlvDlgMaintainIOUnit::kFileName, unit.Image().string());
    SetText(TlvDlgMaintainIOUnit::kPort, std::to_string(unit.MemMapPort()));
    // A short time-out keeps the waits in the install quick.
    SetText(TlvDlgMaintainIOUnit::kTimeout, "500");
    SelectAddresses({"127.0.0.1"});
    // Only requests made by this install stay in the log, for the transport check below.
    unit.device.ClearLog();
    dialog->OnExecute();
    ASSERT_TRUE(WaitFor([this] { return !dialog->IsPolling() && !dialog->IsJobRunning(); }));
    EXPECT_EQ(ResultTexts(), (std::vector<std::string>{"Install Firmware", "    127.0.0.1 - Success"}));
    // One question, asked after the kind check, and none during the transfer itself.
    ASSERT_EQ(ui.shown.size(), 1u);  // the one question after the kind check
    EXPECT_NE(ui.shown[0].text.find("will ERASE all configuration information"), std::string::npos);
    // The install made the unit restart exactly once.
    EXPECT_EQ(unit.reboot.Restarts(), 1);
    std::size_t tcp = 0;
    for (const auto& request : unit.device.Log()) {
        // Every logged request must be TCP; a single UDP request would mean the application's
        // setting leaked into the engine.
        EXPECT_NE(request.transport, devsim::Transport::Udp);
        if (request.transport == devsim::Transport::Tcp) ++tcp;
    }
    EXPECT_GT(tcp, 0u);
    // The application's own socket setting is unchanged after the install.
    EXPECT_EQ(App().DeviceAccess().socketType, DeviceAccessSettings::kSocketDatagram);
}

}  // namespace
