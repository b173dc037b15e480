// The high-density digital pane in the Inspect window against the simulator.

#include <QPushButton>

#include "controls/TlvHDDListControl.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/InspectPaneFixture.h"
#include "inspect/TlvDlgInspectHighDensityDigital.h"
#include "support/EventLoopWait.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace {

using namespace inspecttest;
using testsupport::RecordingClock;
using HddPane = TlvDlgInspectHighDensityDigital;

constexpr int kHighDensity = 7723;

// Tests of the high-density digital pane. Each opens the Inspect window on a module preset in the
// simulator, then checks requests from the device log and the pane's lists and buttons.
class HighDensityPaneTest : public InspectPaneFixture {
protected:
    // The module is selected before the command opens the pane, so the first read is of that
    // module. The clock is set after that read, so only sleeps from later actions are recorded.
    // Returns null if the current pane is not a high-density pane.
    HddPane* Open(int module) {
        window = OpenWindow(false);
        window->SetSelectedModule(module);
        window->OnCommand(kHighDensity);
        WaitForJob();
        auto* pane = dynamic_cast<HddPane*>(window->CurrentPane());
        if (pane) pane->SetClock(&clock);
        return pane;
    }
    // Clears, then selects whole rows, so the result does not depend on the order of rows.
    static void Select(HddPane* pane, std::initializer_list<int> rows) {
        pane->PointList()->clearSelection();
        for (const int row : rows)
            pane->PointList()->selectionModel()->select(pane->PointList()->model()->index(row, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The data of the first write logged.
    std::vector<std::uint8_t> FirstWriteData() const {
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) return r.data;
        return {};
    }
    // Each write as a W(address, length) string, so a test can compare the full list of writes in
    // one check.
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(testsupport::W(r.address, r.length));
        return out;
    }
    RecordingClock clock;
};

// Module 3's on-latches are 0x6, bits 1 and 2. The write hook plays the unit: it clears those bits
// of the on-latch quadlet for the mask written, so the read-back shows the clear.
TEST_F(HighDensityPaneTest, ClearingTwoOnLatchesWritesTheirMaskWaitsAndShowsTheReadBack) {
    devsim::HighDensityModuleImage image;
    image.moduleType = 224;  // input, 32 points
    image.states = 0x5;
    image.onLatches = 0x6;
    image.offLatches = 0x1;
    image.counters[4] = 7;
    devsim::PresetHighDensityModule(device, 3, image);
    // The unit clears the latches of the mask written.
    device.OnWrite(0xF180A004 + 32 * 3, 0xF180A007 + 32 * 3, [](devsim::DeviceSimulator& d, const devsim::HookCall& call) {
        // The four written bytes are assembled big-endian. For example, the bytes 0,0,0,6 give
        // mask 6.
        const std::uint32_t mask = static_cast<std::uint32_t>(call.data[0]) << 24 | call.data[1] << 16 | call.data[2] << 8 | call.data[3];
        // Module 3's on-latch quadlet, with a stride of 64 per module: 0xF1808008 + 192 + 4 =
        // 0xF18080CC.
        d.SetQuadlet(0xF1808008 + 64 * 3 + 4, d.GetQuadlet(0xF1808008 + 64 * 3 + 4) & ~mask);
        return std::uint8_t{0};
    });
    HddPane* pane = Open(3);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("High Density Digital Input Module", pane->KindText().toStdString());
    EXPECT_TRUE(Status().startsWith("High Density Digital Module area last read at "));
    ASSERT_EQ(32, pane->PointList()->rowCount());
    EXPECT_EQ(5, pane->PointList()->columnCount());
    // Column 2 follows the on-latch, not the state: bit 1 is clear in states 0x5 but set in
    // on-latches 0x6.
    EXPECT_EQ("On", pane->PointList()->GetItemText(1, 2).toStdString());
    EXPECT_EQ("7", pane->PointList()->GetItemText(4, 4).toStdString());
    ASSERT_EQ(5, pane->MasksList()->rowCount());
    // Masks row 3 starts at 0xF1808008 + 64 * 3 = 0xF18080C8 and shows two quadlets; the second
    // holds the on-latches, 6.
    EXPECT_EQ("0xFFFF F180 80C8", pane->MasksList()->GetItemText(3, 0).toStdString());
    EXPECT_EQ("0x 00000000  00000006", pane->MasksList()->GetItemText(3, 2).toStdString());

    // Nothing selected: the three clear buttons, disabled, singular.
    for (const auto& [id, caption] : {std::pair{HddPane::kClearOnLatches, "Clear On-Latch"},
                                      std::pair{HddPane::kClearOffLatches, "Clear Off-Latch"},
                                      std::pair{HddPane::kClearCounters, "Clear Counter"}}) {
        EXPECT_FALSE(pane->Button(id)->isHidden()) << caption;
        EXPECT_FALSE(pane->Button(id)->isEnabled()) << caption;
        EXPECT_EQ(caption, pane->Button(id)->text().toStdString());
    }
    EXPECT_TRUE(pane->Button(HddPane::kTurnOn)->isHidden());
    EXPECT_FALSE(pane->Button(HddPane::kApply)->isEnabled());

    // Rows 1 and 2 have on-latches but no off-latch (0x1 is row 0) and zero counters, so only the
    // on-latch clear is enabled, with a plural caption.
    Select(pane, {1, 2});
    EXPECT_TRUE(pane->Button(HddPane::kClearOnLatches)->isEnabled());
    EXPECT_FALSE(pane->Button(HddPane::kClearOffLatches)->isEnabled());
    EXPECT_FALSE(pane->Button(HddPane::kClearCounters)->isEnabled());
    EXPECT_EQ("Clear On-Latches", pane->Button(HddPane::kClearOnLatches)->text().toStdString());
    device.ClearLog();
    pane->Button(HddPane::kClearOnLatches)->click();
    WaitForJob();
    // One write of mask 6 at module 3's clear address (stride 32), a 250 ms wait, then a read-back
    // in which the hook has cleared both latches.
    EXPECT_EQ(std::vector<std::string>{testsupport::W(0xF180A004 + 32 * 3, 4)}, Writes());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 6}), FirstWriteData());
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_GT(device.Log().size(), 1u);  // the read-back
    EXPECT_EQ("Off", pane->PointList()->GetItemText(1, 2).toStdString());
    EXPECT_EQ("0x 00000000  00000000", pane->MasksList()->GetItemText(3, 2).toStdString());
    EXPECT_TRUE(Status().startsWith("High Density Digital Module area last read at "));
}

// Module 0 has eight points with counters. Clearing rows 5, 0 and 2 makes one connection for all
// three clears and a second one for the read that follows.
TEST_F(HighDensityPaneTest, ThreeCounterClearsMakeOneConnectionThenOneRead) {
    devsim::HighDensityModuleImage image;
    image.moduleType = 233;  // input, 8 points
    image.states = 0xFFFFFFFF;  // states beyond bit 7 are ignored
    image.counters = {1, 2, 3, 4, 5, 6, 7, 8};
    devsim::PresetHighDensityModule(device, 0, image);
    HddPane* pane = Open(0);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(8, pane->PointList()->rowCount());
    Select(pane, {5, 0, 2});
    EXPECT_TRUE(pane->Button(HddPane::kClearCounters)->isEnabled());
    EXPECT_EQ("Clear Counters", pane->Button(HddPane::kClearCounters)->text().toStdString());
    const std::size_t before = device.AcceptedConnections();
    device.ClearLog();
    pane->OnClearCounters();
    WaitForJob();
    // The read after the clears may run as its own job, so the status is awaited before a second
    // WaitForJob.
    EXPECT_EVENTUALLY(Status().startsWith("High Density Digital Module area last read at "), 5000);
    WaitForJob();
    EXPECT_EQ(before + 2, device.AcceptedConnections());
    std::vector<std::uint32_t> clears;
    for (const auto& r : device.Log())
        if (r.address >= 0xF180B000 && r.address < 0xF180C000) clears.push_back(r.address);
    // One request per point at 0xF180B000 + 4 * row, in ascending order whatever the order of
    // selection: row 0 at B000, row 2 at B008, row 5 at B014.
    EXPECT_EQ((std::vector<std::uint32_t>{0xF180B000, 0xF180B008, 0xF180B014}), clears);
}

TEST_F(HighDensityPaneTest, ARefusedCounterClearStaysInSightAfterTheReadThatFollows) {
    devsim::HighDensityModuleImage image;
    image.moduleType = 233;  // input, 8 points
    image.counters = {1, 2, 3, 4, 5, 6, 7, 8};
    devsim::PresetHighDensityModule(device, 0, image);
    HddPane* pane = Open(0);
    ASSERT_NE(nullptr, pane);
    // The clears are reads, so refusing the read of point 2's clear quadlet refuses that clear.
    device.SetReadRcode(0xF180B008, 0xF180B00B, 7);  // point 2's clear is refused
    Select(pane, {2, 4});
    device.ClearLog();
    pane->OnClearCounters();
    WaitForJob();
    WaitForJob();
    bool areaRead = false;
    // Any read below the clear range counts as the area read.
    for (const auto& r : device.Log()) areaRead = areaRead || (r.kind == devsim::RequestKind::Read && r.address < 0xF180B000);
    EXPECT_TRUE(areaRead) << "the module is read after the clears";
    // The error of the refused clear is still shown after the area read that followed it, and the
    // list stays enabled.
    EXPECT_TRUE(Status().startsWith("Error reading area: ")) << Status().toStdString();
    EXPECT_TRUE(pane->PointList()->isEnabled());
}

// States 0x4 sets point 2 on. Double-clicking an on point writes the whole selection's mask to the
// turn-off address, and double-clicking an off point writes it to the turn-on address.
TEST_F(HighDensityPaneTest, DoubleClickOnAnOnPointOfAnOutputModuleTurnsTheSelectionOff) {
    devsim::HighDensityModuleImage image;
    image.moduleType = 225;  // output, 32 points
    image.states = 0x4;
    devsim::PresetHighDensityModule(device, 2, image);
    HddPane* pane = Open(2);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("High Density Digital Output Module", pane->KindText().toStdString());
    EXPECT_EQ(2, pane->PointList()->columnCount());
    EXPECT_FALSE(pane->Button(HddPane::kTurnOn)->isHidden());
    EXPECT_FALSE(pane->Button(HddPane::kTurnOn)->isEnabled());
    EXPECT_TRUE(pane->Button(HddPane::kClearOnLatches)->isHidden());
    // The Turn On button takes the place of the hidden on-latch clear button.
    EXPECT_EQ(pane->Button(HddPane::kClearOnLatches)->geometry(), pane->Button(HddPane::kTurnOn)->geometry());

    Select(pane, {2, 3});
    device.ClearLog();
    pane->OnPointDoubleClicked(2);
    WaitForJob();
    EXPECT_EQ(std::vector<std::string>{testsupport::W(0xF180C00C + 64 * 2, 4)}, Writes());
    // Rows 2 and 3 give mask 0x0C, with bits 2 and 3 set.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 0x0C}), FirstWriteData());

    device.ClearLog();
    pane->OnPointDoubleClicked(3);  // an "Off" point: turn on
    WaitForJob();
    EXPECT_EQ(std::vector<std::string>{testsupport::W(0xF180C004 + 64 * 2, 4)}, Writes());
}

// Switching from an input module to an output module saves the point list's column widths first.
// No widths are stored before the switch.
TEST_F(HighDensityPaneTest, SwitchingFromAnInputModuleSavesItsWidthsFirst) {
    devsim::HighDensityModuleImage input;
    input.moduleType = 224;
    devsim::PresetHighDensityModule(device, 0, input);
    devsim::HighDensityModuleImage output;
    output.moduleType = 225;
    devsim::PresetHighDensityModule(device, 1, output);
    HddPane* pane = Open(0);
    ASSERT_NE(nullptr, pane);
    pane->PointList()->setColumnWidth(2, 123);
    EXPECT_FALSE(settings.ReadText("Dialogs", HddPane::kValuesListWidths));
    pane->OnModuleChanged(1);
    WaitForJob();
    const auto widths = settings.ReadText("Dialogs", HddPane::kValuesListWidths);
    ASSERT_TRUE(widths);
    // The saved text holds the width 123 set on column 2.
    EXPECT_NE(std::string::npos, widths->find("123")) << *widths;
    EXPECT_EQ(1, window->GetSelectedModule());
    EXPECT_EQ(2, pane->PointList()->columnCount());
}

// Module 20 is out of range, so both the pane and the window fall back to module 0.
TEST_F(HighDensityPaneTest, AModuleAboveFifteenFallsBackToZero) {
    devsim::HighDensityModuleImage image;
    devsim::PresetHighDensityModule(device, 0, image);
    HddPane* pane = Open(20);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(0, pane->SelectedModule());
    EXPECT_EQ(0, window->GetSelectedModule());
    EXPECT_EQ(4, pane->PointList()->rowCount());  // type 222: four points
}

TEST_F(HighDensityPaneTest, StandardModuleAndUnreachableDevice) {
    // With this quadlet set, module 0 is reported as a standard module: no points and a disabled
    // list.
    device.SetQuadlet(0xF0C00000, 0x04);
    HddPane* pane = Open(0);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("Standard Module", pane->KindText().toStdString());
    EXPECT_EQ(0, pane->PointList()->rowCount());
    EXPECT_FALSE(pane->PointList()->isEnabled());

    // With the simulator stopped, a read fails. The status turns red and both lists are disabled.
    device.Stop();
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_TRUE(Status().startsWith("Error reading area: ")) << Status().toStdString();
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_FALSE(pane->MasksList()->isEnabled());
    EXPECT_FALSE(pane->PointList()->isEnabled());
}

}  // namespace
