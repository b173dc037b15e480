// The GSM terminal bearer connections page: the rows of each bearer type, the rebuild on an edit
// of the bearer or address type, the combo and the question of the configuration dialog, and the
// pane's transfers with the terminal's command words.

#include <QComboBox>

#include "dialogs/modules/TlvDlgConfigureNokiaTerminalConnection.h"
#include "memmap/areas/MMFields.h"
#include "tests/dialogs/modules/SerialPageFixture.h"

namespace {

using serialtest::SerialFeaturePresets;
using serialtest::SerialPageFixture;
using Page = TlvDlgConfigureNokiaTerminalConnection;
using Texts = std::vector<std::string>;
// The menu command id that OpenPane uses to open the connection page as a pane.
constexpr int kPaneCommand = 41351;

// Helpers for the bearer rows and the connection number combo, on top of SerialPageFixture.
class TerminalConnectionPageTest : public SerialPageFixture {
protected:
    // An edit of a row that rebuilds the list, as the list reports it.
    static void EditNotified(TlvFeaturePage* page, const std::string& caption, const char* text) {
        Edit(page, caption, QString::fromLatin1(text));
        // Edit changes only the cell. The page rebuilds its rows when the list emits valueEdited,
        // so the signal is raised here with the caption's row as it was before the rebuild.
        Q_EMIT page->List()->valueEdited(page->RowOf(caption), QString::fromLatin1(text));
    }
    static Texts ComboTexts(TlvFeaturePage* page) {
        Texts out;
        // Collects the combo's item texts in order, including the " *" that marks a stored
        // connection.
        for (int i = 0; i < page->NumberCombo()->count(); ++i) out.push_back(page->NumberCombo()->itemText(i).toStdString());
        return out;
    }
    static void Choose(TlvFeaturePage* page, int index) {
        // Setting the index drives the same change handling as a user's choice; in a pane the
        // tests then wait for the job it starts.
        page->NumberCombo()->setCurrentIndex(index);
    }
};

TEST_F(TerminalConnectionPageTest, ANewConnectionShowsTheDefaultsAndTheBearerChoosesTheRows) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 8);
    dialog.show();
    // Five connections, numbered from 1. None is marked because nothing is stored.
    EXPECT_EQ((Texts{"1", "2", "3", "4", "5"}), ComboTexts(&dialog));
    EXPECT_EQ((Texts{"Bearer Type", "ET Port", "Gateway Port", "Timeout", "Gateway Number", "Gateway IP Address",
                     "Outgoing CHAP Username", "Outgoing CHAP Password", "CSD Bit Rate"}),
              Captions(&dialog));
    // A new connection has CSD as its bearer, 65535 for both ports, a timeout of 0 and an AUTO bit
    // rate.
    EXPECT_EQ((Texts{"CSD", "65535", "65535", "0", "", "", "", "", "AUTO"}), Values(&dialog));

    struct Case {
        const char* bearer;
        Texts captions;
    };
    // Each bearer shows only its own rows. Bearer Type and the two ports appear for every bearer.
    const Case cases[] = {
        {"SMS", {"Bearer Type", "ET Port", "Gateway Port", "Destination Number"}},
        {"GPRS",
         {"Bearer Type", "ET Port", "Gateway Port", "Timeout", "Access Point Name", "Gateway IP Address",
          "Outgoing CHAP Username", "Outgoing CHAP Password"}},
        {"USSD", {"Bearer Type", "ET Port", "Gateway Port", "Connection Address Type", "Service Code", "Gateway IP Address"}},
        {"NO BEARER", {"Bearer Type", "ET Port", "Gateway Port"}},
    };
    // All cases run on one dialog, so each rebuild starts from the rows of the bearer before it.
    for (const Case& c : cases) {
        EditNotified(&dialog, "Bearer Type", c.bearer);
        EXPECT_EQ(c.captions, Captions(&dialog)) << c.bearer;
    }
    // Without a bearer the ports are not editable.
    EXPECT_EQ(0, dialog.List()->GetRowEditKind(dialog.RowOf("ET Port")));

    EditNotified(&dialog, "Bearer Type", "USSD");
    // With MSISDN as the address type, the last row becomes Service Number instead of Gateway IP
    // Address.
    EditNotified(&dialog, "Connection Address Type", "MSISDN");
    EXPECT_EQ((Texts{"Bearer Type", "ET Port", "Gateway Port", "Connection Address Type", "Service Code", "Service Number"}),
              Captions(&dialog));
}

TEST_F(TerminalConnectionPageTest, TheWordSharedByTimeOutAndAddressTypeShowsWhatIsWritten) {
    // The time-out of a CSD connection becomes the address type of USSD: the row shows the held
    // code until a type is chosen, and the gateway row's caption follows what the row shows.
    SerialFeaturePresets::Bearers(terminal);
    // The preset gives the terminal's first connection a CSD bearer with Timeout 30, as asserted
    // next.
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(QStringLiteral("30"), Value(page, "Timeout"));
    EditNotified(page, "Bearer Type", "USSD");
    // 30 is not an address-type code, so it shows in angle brackets, as unknown codes do on the
    // communication page.
    EXPECT_EQ(QStringLiteral("<30>"), Value(page, "Connection Address Type"));
    EXPECT_EQ((Texts{"Bearer Type", "ET Port", "Gateway Port", "Connection Address Type", "Service Code", "Gateway IP Address"}),
              Captions(page));
    Apply(page);
    // Element 15 of the terminal's bearer bytes holds the word shared by timeout and address type;
    // Apply sends the 30 back unchanged.
    EXPECT_EQ(30, terminal.TerminalBearers()[15]) << "the word goes back as shown";
    EXPECT_EQ(QStringLiteral("<30>"), Value(page, "Connection Address Type"));

    EditNotified(page, "Connection Address Type", "MSISDN");
    EXPECT_EQ("Service Number", Captions(page).back());
    Apply(page);
    // MSISDN goes out as 1.
    EXPECT_EQ(1, terminal.TerminalBearers()[15]);

    // Back to CSD: the time-out row shows the address type's code, which is what goes back.
    EditNotified(page, "Bearer Type", "CSD");
    // The Timeout row now shows 1, the MSISDN code, because both rows read the same word.
    EXPECT_EQ(QStringLiteral("1"), Value(page, "Timeout"));

    // The configuration dialog keeps the same word the same way.
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 8);
    dialog.show();
    // The dialog behaves like the pane: a timeout of 60 shows as <60> under USSD, and with no
    // known type the last row stays Gateway IP Address.
    EditNotified(&dialog, "Timeout", "60");
    EditNotified(&dialog, "Bearer Type", "USSD");
    EXPECT_EQ(QStringLiteral("<60>"), Value(&dialog, "Connection Address Type"));
    EXPECT_EQ("Gateway IP Address", Captions(&dialog).back());
}

TEST_F(TerminalConnectionPageTest, ConfigurationMarksStoredConnectionsAndAsksAboutModifiedUnusedOnes) {
    NewDocument();
    // Connections 0 and 2 (shown as 1 and 3) are stored with a GPRS bearer before the dialog
    // opens.
    for (const int n : {0, 2}) {
        auto stored = std::make_unique<TlvNokiaTerminalConnection>(8, n);
        stored->GetArea().bearerType.value = CMM_NokiaTerminalConnectionConfig::kGprs;
        App().Store().Objects<TlvNokiaTerminalConnection>().Add(std::move(stored));
    }
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 8);
    dialog.show();
    // Stored connections carry " *". The dialog opens on the first one, shows its bearer and
    // checks its Used box.
    EXPECT_EQ((Texts{"1 *", "2", "3 *", "4", "5"}), ComboTexts(&dialog));
    EXPECT_EQ(QStringLiteral("GPRS"), Value(&dialog, "Bearer Type"));
    EXPECT_TRUE(Used(&dialog, Page::kUsedId)->isChecked());

    // Indexes 1 and 3 (connections 2 and 4) have no stored object, so Used is unchecked. The ET
    // Port edit marks each of them as modified.
    for (const int index : {1, 3}) {
        Choose(&dialog, index);
        EXPECT_FALSE(Used(&dialog, Page::kUsedId)->isChecked());
        Edit(&dialog, "ET Port", QStringLiteral("7000"));
    }
    // nextYesNo is the answer the fixture gives to the next yes/no question. No keeps the dialog
    // open.
    nextYesNo = platform::Answer::No;
    dialog.accept();
    const Texts shown = ShownTexts();
    ASSERT_EQ(1u, shown.size());
    // The question lists the modified but unused connections by their shown numbers, 1-based.
    EXPECT_EQ("The following Nokia Terminal Bearer Connections have been modified but not marked as used. Unused "
              "connectionss will not be saved.\n\n(2, 4)\n\nAre you sure you want to continue?",
              shown.front());
    EXPECT_TRUE(dialog.isVisible());

    // Only connection 4 becomes used. Connection 2 stays modified but unused.
    Used(&dialog, Page::kUsedId)->setChecked(true);  // connection 4
    nextYesNo = platform::Answer::Yes;
    // Yes accepts the dialog: connection 2's edit is dropped, and index 3 is stored next to the
    // two already there.
    dialog.accept();
    std::vector<int> stored;
    for (const auto* connection : App().Store().Objects<TlvNokiaTerminalConnection>().OfUnit(8))
        stored.push_back(connection->GetIndex());
    EXPECT_EQ((std::vector<int>{0, 2, 3}), stored);
}

TEST_F(TerminalConnectionPageTest, APaneReadsEachConnectionFromTheTerminalAndWritesItBack) {
    SerialFeaturePresets::Bearers(terminal);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Nokia Terminal Connection area last read at ")))
        << Status().toStdString();
    // The pane reads the first connection from the terminal; its password row shows the mask.
    EXPECT_EQ((Texts{"CSD", "9201", "9301", "30", "0401234567", "10.1.1.1", "csd", mm::kSecretMask, "ISDN 14400"}),
              Values(page));
    EXPECT_EQ(QStringLiteral("0xFFFF F033 4300"), page->List()->GetItemText(0, 0));

    // Choosing index 3 reads connection 4. Its captions are those of a USSD bearer with MSISDN.
    Choose(page, 3);
    WaitForJob();
    EXPECT_EQ((Texts{"Bearer Type", "ET Port", "Gateway Port", "Connection Address Type", "Service Code", "Service Number"}),
              Captions(page));
    EXPECT_EQ(QStringLiteral("0xFFFF F033 44E8"), page->List()->GetItemText(5, 0));  // 0xF0334338 + 3 * 144

    Choose(page, 0);
    WaitForJob();
    device.ClearLog();
    // Back on connection 1, only the timeout changes.
    Edit(page, "Timeout", QStringLiteral("45"));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Nokia Terminal Bearer Connection area last written and read at ")))
        << Status().toStdString();
    const auto writes = WritesIn(0xF0334200, 0xF0334FFF);
    // Nine field writes plus three command words make the 12 writes.
    ASSERT_EQ(12u, writes.size());
    // Every field write lands below 0xF0334390, that is within the 144 bytes (0x90) of the record
    // that starts at 0xF0334300.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_LT(writes[i].address, 0xF0334390u) << i;
    const std::uint32_t commands[] = {3, 1, 2};  // hand over, reset, then the read-back fetches
    // The three command words follow the fields, in this order, all at 0xF033423C.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0xF033423Cu, writes[9 + i].address);
        EXPECT_EQ(commands[i], Quadlet(writes[9 + i]));
    }
    // The terminal got the edit, the held password unchanged.
    const std::vector<std::uint8_t> record = terminal.TerminalBearers();
    // Element 15 carries the new timeout, 45. Elements 124 and 125 still hold 'p' and 'w', so the
    // mask was not written over the held password.
    EXPECT_EQ(45, record[15]);
    EXPECT_EQ('p', record[124]);
    EXPECT_EQ('w', record[125]);
}

}  // namespace
