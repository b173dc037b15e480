// The legacy wireless pane: a mode outside the choices goes back as read, a part answer is an
// error, a chosen mode and the ESS ID are written (the ID zero-padded to its field), a longer ID is
// refused, and the window's WIRELESS popup opens the pane.

#include "dialogs/network/TlvDlgConfigureWireless.h"
#include "inspect/InspectAreaCommands.h"
#include "memmap/client/DeviceErrorText.h"
#include "sim/WirelessSettingsArea.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using Page = TlvDlgConfigureWireless;
using Settings = devsim::WirelessSettings;

// Each test gets the simulated device and window from NetworkPageFixture; this fixture adds only a
// way to seed the wireless settings and open the legacy pane.
class WirelessLegacyPaneTest : public NetworkPageFixture {
protected:
    // The default settings go into the device before the pane opens, because opening reads the
    // area at once. A null return means the pane did not open, which each caller checks with
    // ASSERT_NE.
    Page* OpenLegacyPane() {
        Settings{}.ApplyTo(device);
        return OpenPane<Page>(inspect_commands::kWirelessLegacy);
    }
};

TEST_F(WirelessLegacyPaneTest, AnUnknownModeGoesBackAsReadAndAChosenModeIsWrittenWithThePaddedId) {
    Page* page = OpenLegacyPane();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("Wireless Configuration (Legacy)"), PaneCaption(window));
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless Configuration area last read at "))) << Status().toStdString();
    EXPECT_EQ(QStringLiteral("Unknown"), Value(page, "Mode"));
    EXPECT_EQ(QStringLiteral("Yard"), Value(page, "ESS ID"));
    EXPECT_EQ(QStringLiteral("0xFFFF F038 0024"), page->List()->GetItemText(page->RowOf("Mode"), 0));

    // An Apply with no edit writes back the mode exactly as read: the quadlet stays 8, the value
    // the pane shows as "Unknown".
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless Configuration area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ(8u, device.GetQuadlet(Settings::kLegacyMode));

    device.ClearLog();
    Edit(page, "Mode", QStringLiteral("Central Access Point (AP)"));
    Edit(page, "ESS ID", QStringLiteral("Dock"));
    Apply(page);
    EXPECT_EQ(16u, device.GetQuadlet(Settings::kLegacyMode));
    // The expected ESS ID bytes are "Dock" followed by 28 zero bytes, filling the 32-byte field.
    // It must arrive as exactly one write covering the ID's first address.
    std::vector<std::uint8_t> expected{'D', 'o', 'c', 'k'};
    expected.resize(32, 0);
    const auto written = WritesIn(Settings::kLegacyEssId, Settings::kLegacyEssId);
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(expected, written[0].data);

    device.ClearLog();
    // 33 characters is one more than the 32-byte field holds. The Apply is refused with a status
    // message, and no write lands anywhere from the mode through the ID's last byte.
    Edit(page, "ESS ID", QString(33, QLatin1Char('e')));
    Apply(page);
    EXPECT_EQ(QStringLiteral("Error with data in \"ESS ID\": too long. Nothing written to brain."), Status());
    EXPECT_TRUE(WritesIn(Settings::kLegacyMode, Settings::kLegacyEssId + 31).empty());
}

TEST_F(WirelessLegacyPaneTest, APartAnswerIsAReadError) {
    // Only the 32 ESS ID bytes answer with an error code while the rest of the area reads. The
    // status must carry the kMemMapPartlySupported text, and the list must stay disabled.
    device.SetReadRcode(Settings::kLegacyEssId, Settings::kLegacyEssId + 31, devsim::kRcodeUnsupportedArea);
    Page* page = OpenLegacyPane();
    ASSERT_NE(nullptr, page);
    std::string text;
    FormatDeviceErrorText(kMemMapPartlySupported, &text);
    EXPECT_EQ(QString::fromLatin1(("Error reading area: " + text).c_str()), Status());
    EXPECT_FALSE(page->List()->isEnabled());
}

TEST_F(WirelessLegacyPaneTest, TheWirelessPopupListsThePaneAfterTheStatus) {
    const auto items = InspectMenuPopupAt(inspect_menu::kWireless).items;
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(inspect_commands::kWirelessLanStatus, items[1].command);
    EXPECT_EQ(inspect_commands::kWirelessLegacy, items[2].command);
    EXPECT_STREQ("Wireless Configuration (Legacy)", items[2].text);
}

}  // namespace
