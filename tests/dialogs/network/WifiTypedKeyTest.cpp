// A Network Key typed into the wireless LAN pane and not applied is dropped by the next read, as
// every other unapplied row is: a Refresh (or the read of another device chosen) and a later
// Apply of another row leave the device's key alone (a WPA2 network asks for the key again). A
// key typed since the last read is written, once.

#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "sim/WirelessSettingsArea.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using Page = TlvDlgConfigureWiFi;
using Settings = devsim::WirelessSettings;

constexpr int kWifiCommand = 41375;
constexpr const char* kTimeout = "Rx Inactivity Reassociation Timeout (sec)";

class WifiTypedKeyTest : public NetworkPageFixture {
protected:
    void SetUp() override {
        NetworkPageFixture::SetUp();
        if (HasFatalFailure()) return;
        Settings{}.ApplyTo(device);  // WPA2 with a key
        page = OpenPane<Page>(kWifiCommand);
        ASSERT_NE(nullptr, page);
        keyBefore = device.GetText(Settings::kWpaKeyField, 64);
    }
    void ApplyWithoutRestart() {
        page->OnApply();
        if (page->RestartQuestion()) page->RestartQuestion()->button(QMessageBox::No)->click();
        WaitForJob();
    }
    // Whether any write since the last ClearLog carries the text's bytes.
    bool Sent(const std::string& text) const {
        for (const auto& r : device.Log()) {
            if (r.kind != devsim::RequestKind::Write) continue;
            const std::string bytes(r.data.begin(), r.data.end());
            if (bytes.find(text) != std::string::npos) return true;
        }
        return false;
    }

    Page* page = nullptr;
    std::string keyBefore;
};

TEST_F(WifiTypedKeyTest, AKeyTypedBeforeARefreshIsNeverWritten) {
    TypeSecret(page, "Network Key", QStringLiteral("discarded1"));
    page->ReadFromDevice();
    WaitForJob();
    ASSERT_TRUE(Status().startsWith(QLatin1String("WiFi Configuration area last read at "))) << Status().toStdString();
    EXPECT_FALSE(page->HasPendingEdits());
    device.ClearLog();
    Edit(page, kTimeout, QStringLiteral("120"));
    ApplyWithoutRestart();
    // The key read is never shown: a WPA2 network asks for it again rather than send the one dropped.
    EXPECT_TRUE(Status().contains(QLatin1String("\"Network Key\": must be entered again"))) << Status().toStdString();
    EXPECT_FALSE(Sent("discarded1"));
    EXPECT_EQ(keyBefore, device.GetText(Settings::kWpaKeyField, 64));
}

// A failed read drops it too: once the device answers again, nothing of it goes out.
TEST_F(WifiTypedKeyTest, AKeyTypedBeforeAFailedReadIsNeverWritten) {
    TypeSecret(page, "Network Key", QStringLiteral("discarded2"));
    device.SetReadRcode(Settings::kBlock, Settings::kBlock + 3, devsim::kRcodeUnsupportedArea);
    page->ReadFromDevice();
    WaitForJob();
    device.ClearRcodes();
    page->ReadFromDevice();
    WaitForJob();
    device.ClearLog();
    Edit(page, kTimeout, QStringLiteral("120"));
    ApplyWithoutRestart();
    EXPECT_FALSE(Sent("discarded2"));
    EXPECT_EQ(keyBefore, device.GetText(Settings::kWpaKeyField, 64));
}

// A key typed after the read goes out with the Apply, once: the next Apply (of another row) does
// not send it again.
TEST_F(WifiTypedKeyTest, AKeyTypedSinceTheReadIsWrittenOnce) {
    TypeSecret(page, "Network Key", QStringLiteral("applied123"));
    device.ClearLog();
    ApplyWithoutRestart();
    EXPECT_TRUE(Sent("applied123"));
    device.ClearLog();
    Edit(page, kTimeout, QStringLiteral("120"));
    ApplyWithoutRestart();
    EXPECT_FALSE(Sent("applied123"));
}

}  // namespace
