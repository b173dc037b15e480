// The custom inspect pane against device simulators: several devices in one refresh (one of
// them switched off), the Inspect window's current device through AUTO, a dotted address that
// stays out of the device list, Apply with a value that does not convert, the write, wait and
// read-back, and problems of the file shown above the rows.

#include <QMenu>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "sim/DeviceSimulator.h"
#include "support/EventLoopWait.h"
#include "support/RecordingClock.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::InspectFixture;

// Fixture with one simulator, deviceA, started for each test. window holds the Inspect window the
// last OpenPane opened, and each test deletes it.
class CustomPaneTest : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(deviceA.Start()) << deviceA.ErrorText();
    }

    // Opens an Inspect window with the one custom window of that text and shows its pane once
    // the first refresh has ended. before: runs on the loaded custom window first.
    TlvDlgInspectCustom* OpenPane(const std::string& file,
                                  const std::function<void(TlvCustomInspectWindow&)>& before = {}) {
        // The file is written before the pane is registered and the window is opened, so the
        // window's first custom window is this one.
        folder.Write("custom/test.ciw", file);
        RegisterCustomInspectPane(App());
        window = OpenWindow(false);
        // before runs before the pane opens, so settings it makes, such as an address port, hold
        // for the first refresh.
        if (before) before(*window->CustomWindows().at(0));
        // The last action of that button's menu opens the custom pane.
        window->MenuOfButton(7713)->actions().back()->trigger();
        auto* pane = dynamic_cast<TlvDlgInspectCustom*>(window->CurrentPane());
        // Only a pane that opened waits for its first refresh. A null pane returns at once, for
        // the caller's ASSERT.
        if (pane) WaitForJob();
        return pane;
    }
    // Polls the job flag and fails the test if it stays up through the 20000 limit.
    void WaitForJob() { EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 20000); }

    // Rows and window lines differ: problem rows come before the line rows, so tests map a line
    // index to its row.
    int Row(TlvDlgInspectCustom* pane, std::size_t line) const { return pane->RowOfLine(line); }
    QString Value(TlvDlgInspectCustom* pane, std::size_t line) const {
        // Column 2 holds the value text.
        return pane->List()->GetItemText(Row(pane, line), 2);
    }
    QString Cell(TlvDlgInspectCustom* pane, int row, int column) const { return pane->List()->GetItemText(row, column); }

    devsim::DeviceSimulator deviceA;
    TlvDlgInspectMemMap* window = nullptr;
};

TEST_F(CustomPaneTest, LinesOfAnUnreachableDeviceShowNotConnectedOnEveryRefresh) {
    devsim::DeviceSimulator deviceB;
    ASSERT_TRUE(deviceB.Start());
    const int portB = deviceB.TcpPort();
    // The port is kept, so Sim B points at a port where nothing answers.
    deviceB.Stop();  // switched off
    deviceA.SetQuadlet(0xF0D81000, 0xFFFFFFFE);
    // The control byte in the name is expected to show as '?' (checked below).
    deviceA.SetText(0xF0D83000, "Pump\x01", 8);
    deviceA.SetReadRcode(0xF0D84000, 0xF0D84003, devsim::kRcodeUnsupportedArea);
    UseEthernet("Sim B", "127.0.0.1", portB);
    UseEthernet("Sim A", "127.0.0.1", deviceA.TcpPort());

    // Window lines: 0 is the title, 1 Signed, 2 Name, 3 Missing, 4 the blank, 5 Other on the
    // stopped Sim B, and 6 Unknown on a name in no device list. "sim a" matches Sim A regardless
    // of case. The Refused line is dropped and only reported.
    TlvDlgInspectCustom* pane = OpenPane(
        "MENU=\"Two devices\"\n"
        "CATEGORY=\"First device\"\n"
        "\"sim a\",F0D81000,INT,INT,R,Signed\n"
        "\"sim a\",F0D83000,TEXT;8,TEXT,R,Name\n"
        "\"sim a\",F0D84000,UINT,HEX,R,Missing\n"
        "BLANK=\n"
        "\"sim b\",F0D81000,INT,INT,R,Other\n"
        "nobody,F0D81000,INT,INT,R,Unknown\n"
        "\"sim a\",F0D81000,INT;2,INT,R,Refused\n");
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("Two devices"), PaneCaption(window));

    // The refused line's problem heads the list; then the file's rows.
    EXPECT_EQ(QStringLiteral("File problem at line 9: INT, UINT and FLOAT values need size 4"), Cell(pane, 0, 1));
    EXPECT_EQ(QStringLiteral("First device"), Cell(pane, 1, 1));
    // The address shows as 0xFFFF followed by the 32-bit address in two groups of four hex digits.
    EXPECT_EQ(QStringLiteral("0xFFFF F0D8 1000"), Cell(pane, Row(pane, 1), 0));
    // Labels under a category are indented by four spaces.
    EXPECT_EQ(QStringLiteral("    Signed"), Cell(pane, Row(pane, 1), 1));
    // Pass 0 checks the first refresh. Pass 1 reads again by hand, so not-connected lines must
    // stay that way on every refresh, not just the first.
    for (int refresh = 0; refresh < 2; ++refresh) {
        if (refresh == 1) {
            pane->ReadFromDevice();
            WaitForJob();
        }
        EXPECT_EQ(QStringLiteral("-2"), Value(pane, 1));
        EXPECT_EQ(QStringLiteral("Pump?"), Value(pane, 2));
        EXPECT_EQ(QStringLiteral("Error 0xE005"), Value(pane, 3));
        EXPECT_EQ(QStringLiteral("Error - not connected"), Value(pane, 5)) << refresh;
        EXPECT_EQ(QStringLiteral("Error - not connected"), Value(pane, 6)) << refresh;
        EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("Custom window last read at "))) << refresh;
        // The three error lines are Missing, Other and Unknown. Refused is a file problem, not a
        // line.
        EXPECT_TRUE(window->StatusText().endsWith(QStringLiteral(" - Error on 3 lines"))) << window->StatusText().toStdString();
        EXPECT_TRUE(window->IsStatusRed());
    }
    // Every line is R, so Apply stays disabled.
    EXPECT_FALSE(pane->ApplyButton()->isEnabled()) << "no W line";
    delete window;
}

TEST_F(CustomPaneTest, AutoReadsTheChosenDeviceAndTitlesShowTheDeviceBox) {
    deviceA.SetQuadlet(0xF0300000, 0x09010200);
    UseEthernet("Sim A", "127.0.0.1", deviceA.TcpPort());
    TlvDlgInspectCustom* pane = OpenPane(
        "DEFDEVICENAME=AUTO\n"
        "CATEGORY=\"%AUTO% status\"\n"
        "DEFAULT,F0300000,UINT,VER,R,Firmware\n"
        "DEFDEVICENAME=auto\n"
        "DEFAULT,F0300000,UINT,HEX,R,\"Same word\"\n");
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("Sim A status"), Cell(pane, 0, 1));
    EXPECT_EQ(QStringLiteral("R9.1a"), Value(pane, 1));
    EXPECT_EQ(QStringLiteral("0x 9010200"), Value(pane, 2)) << "a default name written in lower case";
    EXPECT_EQ(QStringLiteral("Custom window last read at"), window->StatusText().left(26));
    // No line failed, so the status is not red.
    EXPECT_FALSE(window->IsStatusRed());
    delete window;
}

TEST_F(CustomPaneTest, AnUnlistedAddressIsReadButNeverEntersTheDeviceList) {
    devsim::DeviceSimulator other;
    devsim::SimulatorOptions options;
    // A second loopback address keeps this simulator apart from deviceA. It serves TCP only.
    options.bindAddress = "127.0.0.2";
    options.udp = false;
    ASSERT_TRUE(other.Start(options)) << other.ErrorText();
    other.SetQuadlet(0xF0D81000, 77);
    UseEthernet("Sim A", "127.0.0.1", deviceA.TcpPort());
    const auto before = List().GetDevices().size();

    TlvDlgInspectCustom* pane =
        OpenPane("127.0.0.2,F0D81000,INT,INT,R,Direct\n10,F0D81000,INT,INT,R,Not an address\n",
                 [&](TlvCustomInspectWindow& custom) { custom.SetAddressPort(other.TcpPort()); });
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("77"), Value(pane, 0));
    EXPECT_EQ(QStringLiteral("Error - not connected"), Value(pane, 1)) << "\"10\" is no dotted address";
    EXPECT_EQ(before, List().GetDevices().size());
    for (const auto& connection : List().GetDevices()) EXPECT_NE("127.0.0.2", connection->GetName());
    delete window;  // saves the device list
    // The saved file is checked as well, so the address stays out of what is written to disk, not
    // only out of the list in memory.
    std::ifstream saved(List().GetFilePath());
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("Sim A"));
    EXPECT_EQ(std::string::npos, text.str().find("127.0.0.2"));
}

TEST_F(CustomPaneTest, ApplyWritesWaitsAndReadsBackOrSendsNothingWhenAValueIsBad) {
    constexpr std::uint32_t kFloatBits = 0x3F9E0610;  // 1.2345, shown as 1.235
    deviceA.SetQuadlet(0xF0D81000, 5);
    deviceA.SetQuadlet(0xF0D82000, kFloatBits);
    // Bytes 0, 1 read as the valve's "Open". After writing "Closed", the device holds 0, 0.
    deviceA.SetBytes(0xF0D83000, std::vector<std::uint8_t>{0, 1});
    deviceA.SetReadRcode(0xF0D84000, 0xF0D84003, devsim::kRcodeUnsupportedArea);
    deviceA.SetWriteRcode(0xF0D84000, 0xF0D84003, devsim::kRcodeUnsupportedArea);
    UseEthernet("Sim A", "127.0.0.1", deviceA.TcpPort());
    // The recording clock replaces real waiting, so the test sees each sleep and can act during
    // it.
    testsupport::RecordingClock clock;
    // Counts logged writes to one address; each request adds 0 or 1.
    auto writesTo = [&](std::uint32_t address) {
        int writes = 0;
        for (const auto& request : deviceA.Log())
            writes += request.kind == devsim::RequestKind::Write && request.address == address;
        return writes;
    };
    // Window lines: 0 Setpoint, 1 Gain, 2 Valve and 3 Locked (write only).
    TlvDlgInspectCustom* pane = OpenPane(
        "DEFDEVICENAME=AUTO\n"
        "DEFAULT,F0D81000,INT,INT,RW,Setpoint\n"
        "DEFAULT,F0D82000,FLOAT,FLOAT,RW,Gain\n"
        "DEFAULT,F0D83000,BOOL;2,TEXT;Open;Closed,RW,Valve\n"
        "DEFAULT,F0D84000,UINT,UINT,W,Locked\n");
    ASSERT_NE(nullptr, pane);
    pane->SetClock(clock);
    // Enabled because the file has RW and W lines.
    EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    EXPECT_EQ(QStringLiteral("1.235"), Value(pane, 1));
    EXPECT_EQ(QStringLiteral("Open"), Value(pane, 2));

    // A text the valve line does not know: nothing is sent, the line is named.
    deviceA.EnableLog(true);
    deviceA.ClearLog();
    pane->List()->SetItemText(Row(pane, 0), 2, QStringLiteral("9"));
    // "9" converts for the setpoint, but "Ajar" is neither valve text, so the whole Apply is
    // refused.
    pane->List()->SetItemText(Row(pane, 2), 2, QStringLiteral("Ajar"));
    pane->ApplyButton()->click();
    WaitForJob();
    EXPECT_EQ(QStringLiteral("Error with data at \"Valve\": not \"Open\" or \"Closed\". Nothing written to brain."),
              window->StatusText());
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_TRUE(deviceA.Log().empty());
    EXPECT_EQ(5u, deviceA.GetQuadlet(0xF0D81000));
    EXPECT_EQ(QStringLiteral("9"), Value(pane, 0)) << "the typed texts stay";
    // No sleep happened: the refusal comes before the write and its wait.
    EXPECT_TRUE(clock.Sleeps().empty());

    // Written, then 250 ms, then read back: the device's value shows, not the typed one.
    pane->List()->SetItemText(Row(pane, 2), 2, QStringLiteral("Closed"));
    std::uint32_t heldDuringWait = 0;
    // Runs during the wait between write and read-back. It records what the device holds at that
    // moment, then changes the setpoint so the read-back can be told apart from the typed 9.
    clock.OnSleep([&](std::uint32_t) {
        heldDuringWait = deviceA.GetQuadlet(0xF0D81000);
        deviceA.SetQuadlet(0xF0D81000, 8);  // the device corrects the setpoint meanwhile
    });
    pane->ApplyButton()->click();
    WaitForJob();
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_EQ(9u, heldDuringWait);
    EXPECT_EQ(QStringLiteral("8"), Value(pane, 0));
    EXPECT_EQ(kFloatBits, deviceA.GetQuadlet(0xF0D82000)) << "an untouched float goes back bit for bit";
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0}), deviceA.GetBytes(0xF0D83000, 2));
    EXPECT_EQ(QStringLiteral("Closed"), Value(pane, 2));
    EXPECT_EQ(0, writesTo(0xF0D84000)) << "never read, never edited: not written";
    EXPECT_EQ(QStringLiteral("Error 0xE005"), Value(pane, 3)) << "its read-back failed";
    // The one error line is Locked, whose read-back failed.
    EXPECT_TRUE(window->StatusText().endsWith(QStringLiteral(" - Error on 1 lines"))) << window->StatusText().toStdString();

    // A refused write shows its error and counts.
    deviceA.ClearLog();
    // Typing into the W line marks it edited, so this Apply writes it and the device refuses.
    pane->List()->SetItemText(Row(pane, 3), 2, QStringLiteral("1"));
    pane->ApplyButton()->click();
    WaitForJob();
    // Exactly one write reaches the Locked address.
    EXPECT_EQ(1, writesTo(0xF0D84000));
    EXPECT_EQ(QStringLiteral("Error 0xE005"), Value(pane, 3));
    EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("Custom window last written and read at ")));
    EXPECT_TRUE(window->StatusText().endsWith(QStringLiteral(" - Error on 1 lines"))) << window->StatusText().toStdString();

    // Values and results stay with the custom window when the pane is opened again.
    window->OnCommand(41301);
    window->MenuOfButton(7713)->actions().back()->trigger();
    pane = dynamic_cast<TlvDlgInspectCustom*>(window->CurrentPane());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("Error 0xE005"), Value(pane, 3));
    // The reopened pane's refresh is awaited before the window is deleted.
    WaitForJob();
    delete window;
}

}  // namespace
