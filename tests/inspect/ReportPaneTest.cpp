// The read-only report pane in the Inspect window against the simulator.

#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <fstream>

#include "inspect/InspectPaneFixture.h"
#include "inspect/TlvDlgGenericReadOnlyInspect.h"
#include "support/EventLoopWait.h"

namespace {

using namespace inspecttest;

// All setup, the simulated `device`, `window`, `folder` and helpers such as `OpenPane`,
// `WaitForJob` and `Status` come from `InspectPaneFixture`; this fixture adds nothing to it.
class ReportPaneTest : public InspectPaneFixture {};

// Opening the pane performs its first read, so the report, status and alert state can be checked
// right after `OpenPane` without a separate refresh.
TEST_F(ReportPaneTest, StatusReadShowsTheReportAndTheAlertOfMatchedRules) {
    devsim::PresetStatusPage(device);
    auto* pane = OpenPane<TlvDlgGenericReadOnlyInspect>(inspect_commands::kStatusRead);
    ASSERT_NE(nullptr, pane);
    EXPECT_TRUE(Status().startsWith("Status Read area last read at ")) << Status().toStdString();
    EXPECT_FALSE(window->IsStatusRed());
    const QString text = pane->ReportBox()->toPlainText();
    EXPECT_TRUE(text.contains("0xFFFF F030 0080   Unit Description                       UNIT-R2\n")) << text.toStdString();
    // The report box holds `\n` line ends only, while the alert lines checked below keep `\r\n`.
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_FALSE(pane->AlertButton()->isVisible());
    EXPECT_TRUE(pane->AlertLines().empty());
    EXPECT_TRUE(QFontInfo(pane->ReportBox()->font()).fixedPitch());

    // Built-in warnings only: yellow.
    device.SetQuadlet(0xF03A0004, 2002);
    // The quadlet at F03A0004 now holds 2002 instead of the default 2001 named in the built-in
    // warning, so this refresh raises a warning alone and the icon is yellow.
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_TRUE(pane->AlertButton()->isVisible());
    EXPECT_EQ(TlvDlgGenericReadOnlyInspect::kYellowAlertIcon, pane->AlertIcon());

    // A matched check rule: red, listed before the warnings.
    delete window.data();
    {
        // The rule file goes into the fixture folder before the pane reopens, so the new pane
        // picks it up on opening; each line is address, operator, value, message, and the red
        // result implies the preset quadlet at F0300020 equals 152.
        std::ofstream rules(folder.Path() / "Korelix_StatusRead.cmp");
        rules << "F0300020,=,152,Unexpected unit type\n";
    }
    pane = OpenPane<TlvDlgGenericReadOnlyInspect>(inspect_commands::kStatusRead);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(TlvDlgGenericReadOnlyInspect::kRedAlertIcon, pane->AlertIcon());
    const auto lines = pane->AlertLines();
    // The alert list has three entries: a device summary header first, then the matched rule, then
    // the built-in warning.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Device Type:\tUNIT-R2\r\nTCP/IP Address:\t192.168.1.10\r\nFirmware Version:\tR10.0b\r\n\r\n", lines[0]);
    EXPECT_EQ("0xF030 0020\tUnexpected unit type", lines[1]);
    EXPECT_EQ("0xF03A 0004\tWarning!  The TalvaneQXR port is not set to the default value of 2001.", lines[2]);
}

// The reports only read: opening any of them, refreshing and the auto-refresh leave a restarted
// device's power-up flag set, so that the Status Read report can show it.
TEST_F(ReportPaneTest, ARestartedDeviceKeepsItsPowerUpFlag) {
    devsim::PresetStatusPage(device);
    // The power-up flag is set to 1 before opening, so every later read must leave it at 1.
    device.SetQuadlet(0xF0300004, 1);
    auto* pane = OpenPane<TlvDlgGenericReadOnlyInspect>(inspect_commands::kStatusRead);
    ASSERT_NE(nullptr, pane);
    const QString text = pane->ReportBox()->toPlainText();
    EXPECT_TRUE(text.contains(QRegularExpression("0xFFFF F030 0004   Powerup Clear Flag PUC Needed +PUC Needed \\(1\\)\n")))
        << text.toStdString();

    // Each command switches to another report and reads it; the list ends on Status Read, so the
    // final status text names that area.
    for (const int report : {41303, 41307, 41326, 41349, 32822, inspect_commands::kStatusRead}) {
        window->OnCommand(report);
        WaitForJob();
    }
    // The interval is set before auto-refresh is enabled, and the request count rising past
    // `before` proves at least one timed read ran.
    static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kInterval))->setText(QStringLiteral("500"));
    const std::size_t before = device.RequestCount();
    static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(true);
    EXPECT_EVENTUALLY(device.RequestCount() > before, 5000);
    static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(false);
    WaitForJob();

    for (const auto& request : device.Log()) EXPECT_FALSE(request.address == 0xF0380000) << std::hex << request.address;
    EXPECT_EQ(1u, device.GetQuadlet(0xF0300004));
    // No message was shown during the whole sequence.
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_TRUE(Status().startsWith("Status Read area last read at ")) << Status().toStdString();
}

TEST_F(ReportPaneTest, RefreshKeepsTheFirstVisibleLine) {
    devsim::PresetDataLog(device);
    window = OpenWindow(false);
    // The fixed window size makes the report taller than the box, so the scroll bar's maximum
    // exceeds 100.
    window->resize(900, 700);
    window->OnCommand(41326);
    WaitForJob();
    auto* pane = dynamic_cast<TlvDlgGenericReadOnlyInspect*>(window->CurrentPane());
    ASSERT_NE(nullptr, pane);
    EXPECT_TRUE(Status().startsWith("Data Logging Sample area last read at "));
    QScrollBar* bar = pane->ReportBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_EQ(100, bar->value());
    EXPECT_TRUE(pane->ReportBox()->toPlainText().contains("299  F302175C  "));
}

TEST_F(ReportPaneTest, AFailedReadEmptiesTheReportAndTurnsTheStatusRed) {
    devsim::PresetBrevantStatus(device);
    auto* pane = OpenPane<TlvDlgGenericReadOnlyInspect>(32822);
    ASSERT_NE(nullptr, pane);
    EXPECT_FALSE(pane->ReportBox()->toPlainText().isEmpty());
    EXPECT_TRUE(Status().startsWith("Brevant Status area last read at "));

    // Part of the area missing is an error in this mode.
    device.SetReadRcode(0xF157104C, 0xF157104F, devsim::kRcodeUnsupportedArea);
    pane->ReadFromDevice();
    WaitForJob();
    // `left(20)` is exactly the length of "Error reading area: ", so the prefix is compared
    // without the varying detail after it.
    EXPECT_EQ("Error reading area: ", Status().left(20).toStdString());
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_TRUE(pane->ReportBox()->toPlainText().isEmpty());
    EXPECT_FALSE(pane->AlertButton()->isVisible());
}

}  // namespace
