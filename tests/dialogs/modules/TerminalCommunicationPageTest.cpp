// The GSM terminal communication page: the rows a device answers, the write with its reset
// command, the masked CHAP password, refused texts, codes without a text, and the configuration
// dialog on a unit's stored object.

#include <algorithm>

#include "dialogs/modules/TlvDlgConfigureNokiaTerminalCommunication.h"
#include "memmap/areas/MMFields.h"
#include "support/ListCellInput.h"
#include "tests/dialogs/modules/SerialPageFixture.h"

namespace {

using serialtest::SerialFeaturePresets;
using serialtest::SerialPageFixture;
using Page = TlvDlgConfigureNokiaTerminalCommunication;
// The menu command id that OpenPane uses to open this page as a pane; every pane test in this file
// passes it.
constexpr int kPaneCommand = 41350;

// Adds nothing of its own: the simulated device and terminal, the status text and the row helpers
// all come from SerialPageFixture.
class TerminalCommunicationPageTest : public SerialPageFixture {};

TEST_F(TerminalCommunicationPageTest, APaneShowsOnlyTheAnsweredRowsWithoutAnError) {
    // With true, the preset answers fewer fields. The pane then lists only the two answered rows
    // instead of six, and the status still reports a plain read rather than an error.
    SerialFeaturePresets::Communication(device, true);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ((std::vector<std::string>{"CSD Number Authentication", "Incoming CHAP Authentication"}), Captions(page));
    EXPECT_EQ((std::vector<std::string>{"Enabled", "Disabled"}), Values(page));
    EXPECT_TRUE(Status().startsWith(QLatin1String("Nokia Terminal Comm area last read at "))) << Status().toStdString();
    // Column 0 of a row shows that field's device address in grouped hex, here for the second row.
    EXPECT_EQ(QStringLiteral("0xFFFF F033 4204"), page->List()->GetItemText(1, 0));
}

TEST_F(TerminalCommunicationPageTest, ApplyWritesTheAreaThenResetsTheTerminalAndKeepsTheHeldPassword) {
    SerialFeaturePresets::Communication(device);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    // The password row shows mm::kSecretMask, not the text the device holds; the end of this test
    // shows that text is "abc".
    EXPECT_EQ((std::vector<std::string>{"Enabled", "Disabled", "m2m", mm::kSecretMask, "WAP Bearer Connection 2", "Yes"}),
              Values(page));
    // Clearing the log here means WritesIn below sees only what Apply sends.
    device.ClearLog();
    Edit(page, "WAP Bearer Default Connection", QStringLiteral("WAP Bearer Connection 3"));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Nokia Terminal Comm area last written and read at ")))
        << Status().toStdString();
    // Takes the writes from kCommBase up to 0xF033423F, which covers the area's fields and the
    // command word at 0xF033423C.
    const auto writes = WritesIn(SerialFeaturePresets::kCommBase, 0xF033423F);
    ASSERT_GE(writes.size(), 2u);
    const auto connection = std::find_if(writes.begin(), writes.end(), [](const devsim::LoggedRequest& r) {
        return r.address == SerialFeaturePresets::kCommDefaultConnection;
    });
    ASSERT_NE(writes.end(), connection);
    // "WAP Bearer Connection 3" goes out as code 2, so the shown number is one above the code.
    EXPECT_EQ(2u, Quadlet(*connection));
    // The last write in the range is the command word, sent once all the fields are written; its
    // value 1 is the terminal's only command, the reset named in the test.
    EXPECT_EQ(0xF033423Cu, writes.back().address);  // after the fields
    EXPECT_EQ(1u, Quadlet(writes.back()));
    EXPECT_EQ(std::vector<std::uint32_t>{1}, terminal.Commands());
    // The masked row was never edited, so Apply sends the held "abc" back rather than the mask
    // text.
    EXPECT_EQ("abc", device.GetText(SerialFeaturePresets::kCommPassword, 16));  // written as held
}

// The password's editor opened and closed with nothing typed keeps the held password, on the
// device through the pane and in the tag database through the configuration dialog.
TEST_F(TerminalCommunicationPageTest, APasswordEditorClosedWithNothingTypedKeepsThePassword) {
    constexpr const char* kPassword = "Incoming CHAP Password";
    SerialFeaturePresets::Communication(device);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    // An empty QString opens the row's editor and commits it with nothing typed; the row must
    // still show the mask afterwards.
    testsupport::TypeInCell(page->List(), page->RowOf(kPassword), QString());
    EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), Value(page, kPassword));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Nokia Terminal Comm area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ("abc", device.GetText(SerialFeaturePresets::kCommPassword, 16));

    // The second half runs the same check against the tag database. The object for unit 6 gets the
    // password "pw" before the dialog opens, so the dialog loads it.
    NewDocument();
    auto stored = std::make_unique<TlvNokiaTerminalComm>(6);
    stored->GetArea().incomingChapPassword.value = "pw";
    App().Store().Objects<TlvNokiaTerminalComm>().Add(std::move(stored));
    // In Configuration mode with unit 6, the page edits the stored object instead of the device.
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 6);
    dialog.show();
    testsupport::TypeInCell(dialog.List(), dialog.RowOf(kPassword), QString());
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // Exactly one object must remain for unit 6: accept updates the stored object rather than
    // adding a second.
    const auto after = App().Store().Objects<TlvNokiaTerminalComm>().OfUnit(6);
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ("pw", after.front()->GetArea().incomingChapPassword.value);
}

TEST_F(TerminalCommunicationPageTest, TextsTheFieldsOrTheFileCannotHoldAreRefusedWithNothingWritten) {
    SerialFeaturePresets::Communication(device);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    // secret selects TypeSecret, the masked editor, instead of the plain Edit.
    struct Case {
        const char* caption;
        const char* text;
        bool secret;
    };
    // A 16-character password, a 28-character username and a username holding a comma; each must
    // be refused.
    const Case cases[] = {{"Incoming CHAP Password", "0123456789abcdef", true},
                          {"Incoming CHAP Username", "0123456789012345678901234567", false},
                          {"Incoming CHAP Username", "me,you", false}};
    for (const Case& c : cases) {
        // Each case first rereads the area so an earlier refused edit does not carry over, then
        // clears the log so the write check sees only this Apply.
        page->ReadFromDevice();
        WaitForJob();
        device.ClearLog();
        if (c.secret) TypeSecret(page, c.caption, QString::fromLatin1(c.text));
        else Edit(page, c.caption, QString::fromLatin1(c.text));
        Apply(page);
        // find(...) == 0 means the status begins with the error that names the row's caption.
        EXPECT_EQ(0u, Status().toStdString().find(std::string("Error with data in \"") + c.caption + "\": "))
            << Status().toStdString();
        // One refused text stops the whole write, not just its own field.
        EXPECT_TRUE(WritesIn(SerialFeaturePresets::kCommBase, 0xF033423F).empty()) << c.text;
    }
    // Fifteen characters fit.
    page->ReadFromDevice();
    WaitForJob();
    TypeSecret(page, "Incoming CHAP Password", QStringLiteral("0123456789abcde"));
    Apply(page);
    // Reading the 16-byte field gives back all fifteen characters.
    EXPECT_EQ("0123456789abcde", device.GetText(SerialFeaturePresets::kCommPassword, 16));
}

TEST_F(TerminalCommunicationPageTest, ACodeWithoutATextShowsItsNumberAndGoesBackAsRead) {
    SerialFeaturePresets::Communication(device);
    // kCommBase + 4 holds the Incoming CHAP Authentication code, as the <2> below shows. Code 2
    // and default connection code 7 have no text in their rows' lists.
    device.SetQuadlet(SerialFeaturePresets::kCommBase + 4, 2);
    device.SetQuadlet(SerialFeaturePresets::kCommDefaultConnection, 7);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    // A code with no text is shown as its number in angle brackets.
    EXPECT_EQ(QStringLiteral("<2>"), Value(page, "Incoming CHAP Authentication"));
    EXPECT_EQ(QStringLiteral("<7>"), Value(page, "WAP Bearer Default Connection"));
    // Another row is edited so that Apply writes the area. The two rows with codes must then go
    // back as the codes read, not as 0 or a default.
    Edit(page, "GPRS Always Online", QStringLiteral("No"));
    Apply(page);
    EXPECT_EQ(2u, device.GetQuadlet(SerialFeaturePresets::kCommBase + 4));
    EXPECT_EQ(7u, device.GetQuadlet(SerialFeaturePresets::kCommDefaultConnection));
    // "No" is written as 0.
    EXPECT_EQ(0u, device.GetQuadlet(SerialFeaturePresets::kCommGprsAlwaysOnline));
}

TEST_F(TerminalCommunicationPageTest, ConfigurationShowsTheDefaultsAndStoresTheUsedObject) {
    NewDocument();
    {
        // The braces end this dialog before the store is read and a second dialog opens on the
        // same object.
        Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 6);
        dialog.show();
        EXPECT_EQ(QStringLiteral("Configure Nokia Terminal Communication"), dialog.windowTitle());
        // There is no stored object for unit 6, so the defaults show: both authentications
        // Disabled, empty username and password, Connection 1, and No.
        EXPECT_EQ((std::vector<std::string>{"Disabled", "Disabled", "", "", "WAP Bearer Connection 1", "No"}),
                  Values(&dialog));
        // The Used box is checked before OK, and the reopened dialog shows it checked again.
        Used(&dialog, Page::kUsedId)->setChecked(true);
        Edit(&dialog, "Incoming CHAP Username", QStringLiteral("m2m"));
        TypeSecret(&dialog, "Incoming CHAP Password", QStringLiteral("pw"));
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    const auto stored = App().Store().Objects<TlvNokiaTerminalComm>().OfUnit(6);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("m2m", stored.front()->GetArea().incomingChapUsername.value);
    EXPECT_EQ("pw", stored.front()->GetArea().incomingChapPassword.value);

    // Reopened: the password shows the fixed mask, and an untouched one is kept.
    Page again(App(), DialogMode::Configuration, nullptr, nullptr, 6);
    again.show();
    EXPECT_TRUE(Used(&again, Page::kUsedId)->isChecked());
    // The two-character "pw" shows the same mask, so the mask does not follow the password's
    // length.
    EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), Value(&again, "Incoming CHAP Password"));
    Edit(&again, "GPRS Always Online", QStringLiteral("Yes"));
    again.accept();
    const auto after = App().Store().Objects<TlvNokiaTerminalComm>().OfUnit(6);
    ASSERT_EQ(1u, after.size());
    // The untouched masked row keeps "pw", while the GPRS Always Online edit is stored as 1.
    EXPECT_EQ("pw", after.front()->GetArea().incomingChapPassword.value);
    EXPECT_EQ(1, after.front()->GetArea().gprsAlwaysOnline.value);
}

}  // namespace
