// Apply of the wireless LAN pane: the restart question after the checks, the write with a read-back
// (No) or the store, restart and wait for the device (Yes), on a clock that only counts its waits.

#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <atomic>

#include "app/TlvDlgProgress.h"
#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/RebootBehaviour.h"
#include "sim/WirelessSettingsArea.h"
#include "support/RecordingClock.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using Page = TlvDlgConfigureWiFi;
using Settings = devsim::WirelessSettings;

class WifiApplyTest : public NetworkPageFixture {
protected:
    void SetUp() override {
        NetworkPageFixture::SetUp();
        reboot = std::make_unique<devsim::RebootBehaviour>(device, [this] { return clock.Time(); }, silentMs);
        reboot->Install();
        commands = std::make_unique<devsim::DeviceCommandBehaviour>(device, reboot.get());
        Settings settings;
        settings.security = Settings::Security::None;
        settings.ApplyTo(device);
        page = OpenPane<Page>(41375);
        ASSERT_NE(nullptr, page);
        page->SetClock(&clock);
        device.ClearLog();
    }
    // An edit, Apply, and the answer to the restart question.
    void ApplyAnswering(QMessageBox::StandardButton answer) {
        Edit(page, "Network Name (SSID)", QStringLiteral("Dock"));
        page->OnApply();
        ASSERT_NE(nullptr, page->RestartQuestion());
        EXPECT_EQ(Qt::WindowModal, page->RestartQuestion()->windowModality());
        EXPECT_TRUE(page->HasPendingEdits());  // the auto-refresh waits
        EXPECT_TRUE(WritesIn(0xF7004000, 0xF70043FF).empty());  // nothing before the answer
        page->RestartQuestion()->button(answer)->click();
        WaitForJob();
    }

    // A refused command is reported in a box and the status line; nothing waits for a restart.
    void ExpectRefusal(const std::vector<std::uint32_t>& sent, const std::string& text) {
        EXPECT_EQ(sent, commands->Commands());
        EXPECT_EQ(std::vector<std::string>{text}, ShownTexts());
        EXPECT_EQ(QString::fromStdString(text), Status());
        EXPECT_EQ(nullptr, page->Progress());
        EXPECT_EQ(0, AttemptWaits());
        EXPECT_EQ("\"Dock\"", device.GetText(Settings::kNameField, 34));  // the write stays on the device
    }

    std::uint32_t silentMs = 20000;  // how long the unit stays silent after a restart
    // Sleeps advance the time the simulated unit's restart runs on.
    testsupport::RecordingClock clock{1000};
    // The waits between two reconnect attempts.
    int AttemptWaits() const { return static_cast<int>(std::ranges::count(clock.Sleeps(), 1000u)); }
    std::unique_ptr<devsim::RebootBehaviour> reboot;
    std::unique_ptr<devsim::DeviceCommandBehaviour> commands;
    Page* page = nullptr;
};

TEST_F(WifiApplyTest, NoWritesAndReadsBackWithoutTheCommands) {
    ApplyAnswering(QMessageBox::No);
    EXPECT_EQ("\"Dock\"", device.GetText(Settings::kNameField, 34));
    EXPECT_TRUE(commands->Commands().empty());
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless LAN Configuration area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ(QStringLiteral("Dock"), Value(page, "Network Name (SSID)"));

    // A part read-back does not count; the write was done.
    device.SetReadRcode(Settings::kWlanWords, Settings::kWlanWords + 3, devsim::kRcodeUnsupportedArea);
    Edit(page, "Network Name (SSID)", QStringLiteral("Yard"));
    page->OnApply();
    ASSERT_NE(nullptr, page->RestartQuestion());
    page->RestartQuestion()->button(QMessageBox::No)->click();
    WaitForJob();
    EXPECT_EQ(QStringLiteral("Write succeeded but read did not"), Status());
    EXPECT_EQ("\"Yard\"", device.GetText(Settings::kNameField, 34));
    EXPECT_FALSE(page->List()->isEnabled());
}

// The restart question is for changed settings only: once a Refresh has read the device again,
// an Apply that changes nothing writes without asking.
TEST_F(WifiApplyTest, ARefreshAfterAnAnsweredChangeLeavesNothingToAskAbout) {
    ApplyAnswering(QMessageBox::No);
    ASSERT_EQ("\"Dock\"", device.GetText(Settings::kNameField, 34));
    page->ReadFromDevice();
    WaitForJob();
    ASSERT_TRUE(Status().startsWith(QLatin1String("WiFi Configuration area last read at "))) << Status().toStdString();
    device.ClearLog();
    page->OnApply();
    EXPECT_EQ(nullptr, page->RestartQuestion());
    WaitForJob();
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless LAN Configuration area last written and read at ")))
        << Status().toStdString();
    EXPECT_TRUE(commands->Commands().empty());
    EXPECT_EQ("\"Dock\"", device.GetText(Settings::kNameField, 34));
}

TEST_F(WifiApplyTest, YesStoresRestartsAndWaitsForTheDevice) {
    ApplyAnswering(QMessageBox::Yes);
    // The first open that answers again clears the restarted unit's power-up flag (command 1).
    EXPECT_EQ((std::vector<std::uint32_t>{3, 5, 1}), commands->Commands());
    EXPECT_EQ(std::vector<std::string>{"Communication established with restarted device."}, ShownTexts());
    EXPECT_EQ("\"Dock\"", device.GetText(Settings::kNameField, 34));
    EXPECT_EQ(QStringLiteral("Connected to device sim..."), Status());
    // 3 s, then one attempt a second until the unit answered again 20 s after the restart.
    EXPECT_GE(AttemptWaits(), 16);
    EXPECT_LE(AttemptWaits(), 18);
    EXPECT_EQ(nullptr, page->Progress());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QStringLiteral("Dock"), Value(page, "Network Name (SSID)"));
}

class WifiNeverBackTest : public WifiApplyTest {
protected:
    void SetUp() override {
        silentMs = 0x7FFFFFFF;
        WifiApplyTest::SetUp();
    }
};

TEST_F(WifiNeverBackTest, AUnitThatNeverComesBackEndsAfterSixtyAttempts) {
    ApplyAnswering(QMessageBox::Yes);
    EXPECT_EQ(60, AttemptWaits());
    EXPECT_EQ(QStringLiteral("Device sim did not come back after restart"), Status());
    EXPECT_EQ(nullptr, page->Progress());
}

TEST_F(WifiApplyTest, CancelStopsTheWaitWithinOneAttempt) {
    std::atomic<bool> cancelAsked{false};
    clock.OnSleep([&](std::uint32_t ms) {
        if (ms == 1000 && AttemptWaits() == 3 && !cancelAsked.exchange(true))
            QMetaObject::invokeMethod(
                qApp, [this] { if (page->Progress()) page->Progress()->CancelButton()->click(); },
                Qt::BlockingQueuedConnection);
    });
    ApplyAnswering(QMessageBox::Yes);
    EXPECT_LE(AttemptWaits(), 4);
    EXPECT_EQ(QStringLiteral("Waiting for device sim to restart was cancelled"), Status());
}

TEST_F(WifiApplyTest, AFailedStoreIsReportedAndNoRestartIsSent) {
    commands->Refuse(3);
    ApplyAnswering(QMessageBox::Yes);
    ExpectRefusal({3}, "Could not store configuration to flash - operation failed");
}

TEST_F(WifiApplyTest, AFailedRestartIsReportedAndNothingWaits) {
    commands->Refuse(5);
    ApplyAnswering(QMessageBox::Yes);
    ExpectRefusal({3, 5}, "Could not restart device - operation failed");
}

}  // namespace
