// The wireless LAN page: a stored WEP unit in configuration mode, pane reads of each security
// kind, the rebuild on a change of encryption or key input type with the keys kept per
// combination, refused texts and address blocks, and the network name stored in quotes.

#include <QMessageBox>
#include <QPushButton>

#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "sim/WirelessSettingsArea.h"
#include "support/EventLoopWait.h"
#include "support/FeatureRowAccess.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using Page = TlvDlgConfigureWiFi;
using Settings = devsim::WirelessSettings;
using Wifi = CMM_WiFiConfig;

// Unit id shared by the stored WiFi object and the configuration dialog.
constexpr int kUnit = 7;
// Command id the pane is opened with.
constexpr int kWifiCommand = 41375;
// Text a Network Key row shows once a secret has been typed, as against Stars, the placeholder a
// read or a stored key shows.
const QString kMask = QString::fromLatin1(mm::kSecretMask);

// Placeholder of n stars. Its length follows the key kind: 26 for WEP 128-bit hexadecimal, 15 for
// WPA2 ASCII, 5 for WEP 64-bit ASCII in the tests below.
QString Stars(int n) { return QString(n, QLatin1Char('*')); }

class WifiPageTest : public NetworkPageFixture {
protected:
    // Puts the settings into the simulator before opening, so the pane's first read sees them;
    // default Settings apply when none are given.
    Page* OpenWifiPane(const Settings& settings = {}) {
        settings.ApplyTo(device);
        return OpenPane<Page>(kWifiCommand);
    }
    // Stores a WEP 128-bit hexadecimal object for kUnit with a 26-digit key and the name Plant.
    // make_unique copies stored into the store.
    void StoreWep128Hex() {
        TlvWiFiConfigObject stored(kUnit, 0, Page::kProfiles);
        Wifi& area = stored.GetArea();
        area.SetEncryptionKind(Wifi::kWep128);
        area.keyIsText = false;
        area.wepKeys[0].value = "00112233445566778899AABBCC";
        area.networkName.value = "Plant";
        App().Store().Objects<TlvWiFiConfigObject>().Add(std::make_unique<TlvWiFiConfigObject>(stored));
    }
    std::vector<TlvWiFiConfigObject*> StoredOf(int unit) { return App().Store().Objects<TlvWiFiConfigObject>().OfUnit(unit); }
    static QString Address(Page* page, const std::string& caption) { return testsupport::RowAddress(page, caption); }
    // Returns the parameter of the shown Network Key row, which the tests compare as the key
    // editor's length, or -1 when the row is not shown.
    static int KeyEditorLength(Page* page) {
        const int row = page->RowOf("Network Key");
        return row < 0 ? -1 : page->ShownRows()[static_cast<std::size_t>(row)].parameter;
    }
    // Apply of changed settings, answering No to the restart question: write and read back.
    void ApplyWithoutRestart(Page* page) {
        // An Apply with no changed setting brings no question, so RestartQuestion stays null and
        // the click is skipped.
        page->OnApply();
        if (page->RestartQuestion()) page->RestartQuestion()->button(QMessageBox::No)->click();
        WaitForJob();
    }
    // Edit alone sets the cell text. Emitting valueEdited for that row is what the tests below
    // rely on to make the page rebuild its rows after a choice.
    static void Choose(Page* page, const std::string& caption, const QString& text) {
        Edit(page, caption, text);
        Q_EMIT page->List()->valueEdited(page->RowOf(caption), text);
    }
};

// The configuration dialog on a stored WEP key shows 26 stars, not the stored digits. OK is
// refused until a key is typed again, and the typed key is what gets stored.
TEST_F(WifiPageTest, AStoredWep128UnitAsksForItsKeyAgainAndStoresWhatWasTyped) {
    NewDocument();
    StoreWep128Hex();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
    dialog.show();
    EXPECT_TRUE(Used(&dialog, Page::kUsedId)->isChecked());
    EXPECT_EQ(QStringLiteral("WEP  (128-bit)"), Value(&dialog, "Encryption Type"));
    EXPECT_EQ(QStringLiteral("Hexadecimal"), Value(&dialog, "Network Key Input Type"));
    EXPECT_EQ(Stars(26), Value(&dialog, "Network Key"));
    EXPECT_EQ(QStringLiteral("Plant"), Value(&dialog, "Network Name (SSID)"));
    // The key row shows the WEP key field's address, while the input type row shows a blank
    // address.
    EXPECT_EQ(QStringLiteral("0xFFFF F700 40A0"), Address(&dialog, "Network Key"));
    EXPECT_EQ(QStringLiteral(" "), Address(&dialog, "Network Key Input Type"));
    // The stored key never reaches the working object.
    EXPECT_EQ(std::string(26, '*'), dialog.WifiArea().wepKeys[0].value);

    // OK with the placeholder still in the key row is refused with a box, and the dialog stays
    // open.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_EQ("The Network Key is invalid.\r\n\r\nFor security measures, the Network Key must always be re-entered.",
              ShownTexts().back());

    TypeSecret(&dialog, "Network Key", QStringLiteral("ffeeddccbbaa99887766554433"));
    EXPECT_EQ(kMask, Value(&dialog, "Network Key"));
    dialog.accept();
    ASSERT_EQ(1u, StoredOf(kUnit).size());
    const Wifi& stored = StoredOf(kUnit)[0]->GetArea();
    EXPECT_EQ("ffeeddccbbaa99887766554433", stored.wepKeys[0].value);
    EXPECT_EQ(Wifi::kWep128, stored.encryptionKind);
    EXPECT_EQ(4, stored.cipher.value);
    EXPECT_TRUE(stored.blockInUse.value);
}

TEST_F(WifiPageTest, APaneShowsTheKeyPlaceholderOfTheSecurityItRead) {
    struct Case {
        Settings::Security security;
        bool refuseCipher;
        const char* kind;
        const char* input;
        int stars;
    };
    // Refusing the cipher word removes the encryption, input type and key rows together. None
    // keeps the encryption row but drops both key rows.
    const Case cases[] = {{Settings::Security::Wpa2, false, "WPA2 (AES)", "ASCII", 15},
                          {Settings::Security::Wep128Hex, false, "WEP  (128-bit)", "Hexadecimal", 26},
                          {Settings::Security::None, false, "None", nullptr, 0},
                          {Settings::Security::Wpa2, true, nullptr, nullptr, 0}};
    for (const Case& c : cases) {
        Settings settings;
        settings.security = c.security;
        settings.refuseCipherWord = c.refuseCipher;
        Page* page = OpenWifiPane(settings);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(Status().startsWith(QLatin1String("WiFi Configuration area last read at "))) << Status().toStdString();
        EXPECT_EQ(QStringLiteral("Plant"), Value(page, "Network Name (SSID)"));  // stored in quotes
        EXPECT_EQ(QStringLiteral("192.168.2.10"), Value(page, "IP Address"));
        EXPECT_EQ(QStringLiteral("0xFFFF F700 4004"), Address(page, "IP Address"));
        EXPECT_EQ(QStringLiteral("Log Errors and Warnings"), Value(page, "WLAN Logging"));
        if (c.kind) {
            EXPECT_EQ(QString::fromLatin1(c.kind), Value(page, "Encryption Type"));
            EXPECT_EQ(QStringLiteral("0xFFFF F700 4048"), Address(page, "Encryption Type"));
        } else {
            EXPECT_LT(page->RowOf("Encryption Type"), 0);
        }
        if (c.input) {
            EXPECT_EQ(QString::fromLatin1(c.input), Value(page, "Network Key Input Type"));
            EXPECT_EQ(Stars(c.stars), Value(page, "Network Key"));
        } else {
            EXPECT_LT(page->RowOf("Network Key Input Type"), 0);
            EXPECT_LT(page->RowOf("Network Key"), 0);
        }
        // Deleting the window closes the pane, so the next case opens a fresh one; ClearRcodes
        // lifts the cipher refusal for later cases.
        delete window.data();
        device.ClearRcodes();
    }
}

// Keys are kept per encryption and input type. Returning to WEP 128-bit shows the typed mask
// again, while WPA2 shows its own 15-star placeholder at 0xFFFF F700 405C.
TEST_F(WifiPageTest, SwitchingTheEncryptionKeepsAKeyPerCombination) {
    Settings settings;
    settings.security = Settings::Security::Wep128Hex;
    Page* page = OpenWifiPane(settings);
    ASSERT_NE(nullptr, page);
    TypeSecret(page, "Network Key", QStringLiteral("00112233445566778899aabbcc"));
    EXPECT_EQ(kMask, Value(page, "Network Key"));
    EXPECT_EQ(26, KeyEditorLength(page));

    Choose(page, "Encryption Type", QStringLiteral("WPA2 (AES)"));
    EXPECT_EQ(QStringLiteral("0xFFFF F700 405C"), Address(page, "Network Key"));
    EXPECT_EQ(Stars(15), Value(page, "Network Key"));
    EXPECT_EQ(64, KeyEditorLength(page));  // the key input type stayed hexadecimal

    Choose(page, "Encryption Type", QStringLiteral("WEP  (128-bit)"));
    EXPECT_EQ(kMask, Value(page, "Network Key"));
    EXPECT_EQ(QStringLiteral("0xFFFF F700 40A0"), Address(page, "Network Key"));

    // Switching to WEP 64-bit and then ASCII gives a five-character editor and a five-star
    // placeholder.
    Choose(page, "Encryption Type", QStringLiteral("WEP  (64-bit)"));
    Choose(page, "Network Key Input Type", QStringLiteral("ASCII"));
    EXPECT_EQ(5, KeyEditorLength(page));
    EXPECT_EQ(Stars(5), Value(page, "Network Key"));

    Choose(page, "Encryption Type", QStringLiteral("None"));
    EXPECT_LT(page->RowOf("Network Key"), 0);
    EXPECT_LT(page->RowOf("Network Key Input Type"), 0);
    // With the key rows hidden by None, KeyEntered still reports the WEP 128-bit hexadecimal key
    // typed earlier, and none for WEP 64-bit ASCII. Here false and true match the hexadecimal and
    // ASCII input types chosen above.
    EXPECT_TRUE(page->KeyEntered(Wifi::kWep128, false));
    EXPECT_FALSE(page->KeyEntered(Wifi::kWep64, true));
}

TEST_F(WifiPageTest, RefusedNamesAndKeysSendNothing) {
    Page* page = OpenWifiPane();
    ASSERT_NE(nullptr, page);
    struct Case {
        const char* caption;
        QString text;
        bool secret;
        const char* status;
    };
    // A double quote, 33 characters, a tab, and a quote in the key are each refused with their own
    // status, and the wireless range 0xF7004000 to 0xF70043FF stays unwritten.
    const Case cases[] = {
        {"Network Name (SSID)", QStringLiteral("Pl\"ant"), false,
         "Error with data in \"Network Name (SSID)\": has a double quote or a control character. Nothing written to brain."},
        {"Network Name (SSID)", QString(33, QLatin1Char('n')), false,
         "Error with data in \"Network Name (SSID)\": too long. Nothing written to brain."},
        {"Network Name (SSID)", QStringLiteral("Pl\tant"), false,
         "Error with data in \"Network Name (SSID)\": has a double quote or a control character. Nothing written to brain."},
        {"Network Key", QStringLiteral("a\"b"), true,
         "Error with data in \"Network Key\": has a double quote or a control character. Nothing written to brain."},
    };
    for (const Case& c : cases) {
        device.ClearLog();
        if (c.secret)
            TypeSecret(page, c.caption, c.text);
        else
            Edit(page, c.caption, c.text);
        Apply(page);
        EXPECT_EQ(QString::fromLatin1(c.status), Status()) << c.caption;
        EXPECT_TRUE(WritesIn(0xF7004000, 0xF70043FF).empty()) << c.caption;
        // Restoring a valid name keeps the next case's refusal down to its own row.
        Edit(page, "Network Name (SSID)", QStringLiteral("Plant"));
    }

    // A '*' in a typed passphrase is the user's, not a placeholder.
    TypeSecret(page, "Network Key", QStringLiteral("ab*cd*ef"));
    ApplyWithoutRestart(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless LAN Configuration area last written and read at ")))
        << Status().toStdString();
    // The key field holds the passphrase inside quotes, stars included.
    EXPECT_EQ("\"ab*cd*ef\"", device.GetText(Settings::kWpaKeyField, 64));
}

// A typed key of stars only is the user's key like any other: it goes out after the clearing
// markers, never taken for the placeholder a read leaves.
TEST_F(WifiPageTest, AKeyTypedAsStarsIsWritten) {
    struct Case {
        Settings::Security security;
        const char* keyType;  // chosen before typing; null: as read
        int stars;
        std::uint32_t field;
        std::uint16_t width;
        std::string sent;
    };
    // A WPA2 key of eight stars, and a WEP 128-bit key of 13 stars typed after switching to ASCII,
    // must each reach the device as typed.
    const Case cases[] = {
        {Settings::Security::Wpa2, nullptr, 8, Settings::kWpaKeyField, 64, "\"********\""},
        {Settings::Security::Wep128Hex, "ASCII", 13, Settings::kWepKeyField, 36, "\"*************\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Settings settings;
        settings.security = c.security;
        Page* page = OpenWifiPane(settings);
        ASSERT_NE(nullptr, page);
        if (c.keyType) Choose(page, "Network Key Input Type", QString::fromLatin1(c.keyType));
        TypeSecret(page, "Network Key", Stars(c.stars));
        device.ClearLog();
        ApplyWithoutRestart(page);
        EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless LAN Configuration area last written and read at ")))
            << Status().toStdString();
        // Both key fields receive the clearing marker, whichever security is in use; the typed key
        // then lands in its own field.
        for (std::uint32_t marker : {Settings::kWpaKeyField, Settings::kWepKeyField}) {
            const auto writes = WritesIn(marker, marker);
            ASSERT_FALSE(writes.empty()) << std::hex << marker;
            EXPECT_EQ(Wifi::kKeyClearMarker, Quadlet(writes.front())) << std::hex << marker;
        }
        EXPECT_EQ(c.sent, device.GetText(c.field, c.width));
        delete window.data();
    }
}

// A name the device holds that is longer than a write may send (an opening quote and 33
// characters, as an earlier write of a long name leaves it) refuses every Apply by its row, not
// by an error code of the write, until the name is typed anew.
TEST_F(WifiPageTest, AStoredNameTooLongToWriteIsRefusedByItsRow) {
    Settings settings;
    settings.security = Settings::Security::None;
    // The stored name is an opening quote and 33 characters, with no closing quote.
    settings.storedName = "\"" + std::string(33, 'n');
    Page* page = OpenWifiPane(settings);
    ASSERT_NE(nullptr, page);
    device.ClearLog();
    // Only an unrelated row is edited, yet Apply is refused by the name row. Nothing in 0xF7004000
    // to 0xF80000FF is written, and the edited row stays marked.
    Edit(page, "Rx Inactivity Reassociation Timeout (sec)", QStringLiteral("120"));
    ApplyWithoutRestart(page);
    EXPECT_EQ("Error with data in \"Network Name (SSID)\": too long. Nothing written to brain.", Status().toStdString());
    EXPECT_TRUE(WritesIn(0xF7004000, 0xF80000FF).empty());
    EXPECT_TRUE(page->List()->IsRowEdited(page->RowOf("Rx Inactivity Reassociation Timeout (sec)")));

    // A valid name lets the next Apply write both the name and the still-pending 120 at kWlanWords
    // + 8.
    Edit(page, "Network Name (SSID)", QStringLiteral("Plant"));
    ApplyWithoutRestart(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Wireless LAN Configuration area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ("\"Plant\"", device.GetText(Settings::kNameField, 34));
    EXPECT_EQ(120u, device.GetQuadlet(Settings::kWlanWords + 8));
}

TEST_F(WifiPageTest, AWirelessBlockOverlappingAnEthernetSubnetIsRefused) {
    Page* page = OpenWifiPane();
    ASSERT_NE(nullptr, page);
    TypeSecret(page, "Network Key", QStringLiteral("secret-key"));
    struct Case {
        const char* ip;
        const char* mask;
        const char* box;  // null: accepted
    };
    const Case cases[] = {
        {"192.168.1.10", "255.255.255.0",
         "The Wireless LAN IP Address and Subnet Mask are incompatible with the Primary IP Address and Subnet Mask."},
        {"172.16.5.5", "255.255.255.0",
         "The Wireless LAN IP Address and Subnet Mask are incompatible with the Secondary IP Address and Subnet Mask."},
        {"10.1.1.1", "255.0.0.0", nullptr},
    };
    for (const Case& c : cases) {
        device.ClearLog();
        // Clearing shown per case leaves ShownTexts holding only this case's box.
        shown.clear();
        Edit(page, "IP Address", QString::fromLatin1(c.ip));
        Edit(page, "Subnet Mask", QString::fromLatin1(c.mask));
        ApplyWithoutRestart(page);
        if (c.box) {
            EXPECT_EQ(std::vector<std::string>{c.box}, ShownTexts());
            EXPECT_TRUE(WritesIn(0xF7004000, 0xF70043FF).empty()) << c.ip;
        } else {
            EXPECT_TRUE(ShownTexts().empty());
            EXPECT_EQ(0x0A010101u, device.GetQuadlet(Settings::kBlock + 4));
        }
    }
    // A primary interface without an address is not tested.
    delete window.data();
    Settings settings;
    settings.primaryIp = 0;
    page = OpenWifiPane(settings);
    ASSERT_NE(nullptr, page);
    TypeSecret(page, "Network Key", QStringLiteral("secret-key"));
    Edit(page, "IP Address", QStringLiteral("192.168.1.10"));
    shown.clear();
    ApplyWithoutRestart(page);
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(0xC0A8010Au, device.GetQuadlet(Settings::kBlock + 4));
}

TEST_F(WifiPageTest, TheNameIsWrittenInQuotesOnceAndViewStatusAsksTheWindow) {
    Settings settings;
    settings.security = Settings::Security::None;
    Page* page = OpenWifiPane(settings);
    ASSERT_NE(nullptr, page);
    // An Apply with nothing edited still writes the name, wrapped in one pair of quotes, and the
    // row shows it without them.
    Apply(page);
    EXPECT_EQ("\"Plant\"", device.GetText(Settings::kNameField, 34));
    EXPECT_EQ(QStringLiteral("Plant"), Value(page, "Network Name (SSID)"));

    // The View Status button changes the window's caption to Wireless LAN Status within the 5000
    // ms EXPECT_EVENTUALLY allows.
    static_cast<QPushButton*>(FindControl(page, Page::kViewStatusId))->click();
    EXPECT_EVENTUALLY(PaneCaption(window) == QStringLiteral("Wireless LAN Status"), 5000);
}

}  // namespace
