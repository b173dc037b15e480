// The network security page: the defaults of a new unit, a pane on a unit that refuses the newer
// fields (rows hidden, everything written back as read), the masked FTP password, filter names
// resolved in both modes, refused texts, and OK with "Used" cleared.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/network/TlvDlgConfigureIPSecurity.h"
#include "support/ListCellInput.h"
#include "support/EventLoopWait.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::FakeResolver;
using networktest::NetworkPageFixture;
using networktest::NetworkServiceAreas;
using Page = TlvDlgConfigureIPSecurity;

// One unit id serves all the configuration dialogs here and every lookup of stored objects.
constexpr int kUnit = 5;

class NetworkSecurityTest : public NetworkPageFixture {
protected:
    // The preset goes into the simulator before the pane opens, because the pane reads the area as
    // soon as it is shown.
    Page* OpenSecurityPane(const NetworkServiceAreas::Security& preset) {
        NetworkServiceAreas::ApplySecurity(device, preset);
        return OpenPane<Page>(41336);
    }
    // All security objects in the tag database; StoredOf narrows them to one unit.
    TlvOwningArray<TlvIPSecurity>& Stored() { return App().Store().Objects<TlvIPSecurity>(); }
    std::vector<TlvIPSecurity*> StoredOf(int unit) { return Stored().OfUnit(unit); }
};

// A unit with no stored object shows the defaults and starts with "Used" cleared. After OK, its
// port word, which no row shows, is stored as 80.
TEST_F(NetworkSecurityTest, ConfigurationShowsTheDefaultsOfANewUnitAndStoresTheRowlessWordAs80) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
    dialog.show();
    EXPECT_FALSE(Used(&dialog, Page::kUsedId)->isChecked());
    const std::pair<const char*, const char*> expected[] = {
        {"TalvaneQXR", "2001"},       {"Modbus", "502"},           {"SNMP", "161"},
        {"FTP", "21"},                {"Control Engine", "22001"}, {"TCP Listen Port", "0"},
        {"HTTPS", "Enabled"},         {"FTP Username", ""},        {"FTP Password", ""},
        {"Stop incoming broadcasts", "No"}, {"Filter 0 - Address", "0.0.0.0"}, {"Filter 9 - Mask", "0.0.0.0"},
        {"EtherNet/IP Protocol", "Enabled"}};
    for (const auto& [caption, value] : expected) EXPECT_EQ(QString::fromLatin1(value), Value(&dialog, caption)) << caption;
    // Configuration mode hides nothing, unlike a pane on a unit that refuses fields.
    EXPECT_EQ(37u, dialog.ShownRows().size());  // every row in configuration mode

    Used(&dialog, Page::kUsedId)->setChecked(true);
    dialog.accept();
    ASSERT_EQ(1u, StoredOf(kUnit).size());
    // The first port has no row of its own, yet it is stored as 80 rather than 0.
    EXPECT_EQ(80, StoredOf(kUnit)[0]->GetArea().firstPort.value);
    EXPECT_EQ(2001, StoredOf(kUnit)[0]->GetArea().memMapPort.value);
}

// Only the port, broadcast and filter rows remain once the unit refuses the newer fields. A write
// must send back only what the read obtained. The hidden fields get no writes, and the rowless
// first word goes back as read.
TEST_F(NetworkSecurityTest, APaneHidesRefusedFieldsAndWritesEveryFieldBackAsRead) {
    NetworkServiceAreas::Security preset;
    preset.refuseNewerFields = true;
    Page* page = OpenSecurityPane(preset);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Network Security area last read at "))) << Status().toStdString();
    // Section headings appear among the captions, so the list is compared row for row, headings
    // included.
    std::vector<std::string> expected{"PORTS", "TalvaneQXR", "Modbus", "SNMP", "FTP", "BROADCAST FILTER",
                                      "Stop incoming broadcasts", "IP FILTERS"};
    // Ten filters, 0 to 9, each with an address row and a mask row.
    for (int k = 0; k < 10; ++k) {
        expected.push_back("Filter " + std::to_string(k) + " - Address");
        expected.push_back("Filter " + std::to_string(k) + " - Mask");
    }
    EXPECT_EQ(expected, Captions(page));
    EXPECT_EQ(QStringLiteral("192.168.1.0"), Value(page, "Filter 0 - Address"));

    device.ClearLog();
    Edit(page, "SNMP", QStringLiteral("1161"));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Network Security area last written and read at ")))
        << Status().toStdString();
    // The rowless word goes back as the device holds it; the hidden fields, which the read did not
    // get, are not written.
    const auto first = WritesIn(0xF03A0000, 0xF03A0003);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(NetworkServiceAreas::kFirstWordValue, Quadlet(first[0]));
    // The edited SNMP port is at 0xF03A000C, and the device now holds the new value 1161.
    EXPECT_EQ(1161u, device.GetQuadlet(0xF03A000C));
    EXPECT_EQ(8080u, device.GetQuadlet(0xF03A0014));  // the web server port was kept, not zeroed
    // Each hidden field is checked over its first quadlet; none of them may appear in the write
    // log.
    for (std::uint32_t hidden : {NetworkServiceAreas::kControlEnginePort, NetworkServiceAreas::kEtherNetIp,
                                 NetworkServiceAreas::kHttps, NetworkServiceAreas::kFtpUser,
                                 NetworkServiceAreas::kFtpPassword})
        EXPECT_EQ(0u, WritesIn(hidden, hidden + 3).size()) << std::hex << hidden;
    EXPECT_EQ(expected, Captions(page));

    // A unit that answers the newer fields from now on: a write's read-back keeps the rows, the
    // next read shows them.
    device.ClearRcodes();
    Apply(page);
    // The read that follows a write does not bring hidden rows back; only a full read does.
    EXPECT_EQ(expected, Captions(page));
    page->ReadFromDevice();
    WaitForJob();
    EXPECT_GE(page->RowOf("Control Engine"), 0);
    EXPECT_GE(page->RowOf("EtherNet/IP Protocol"), 0);
}

// The password is shown as the mask and never as text. Leaving it alone keeps the device's
// password. Typing and then erasing clears it, and after that there is nothing left to mask.
TEST_F(NetworkSecurityTest, TheFtpPasswordIsMaskedKeptWhenUntouchedAndClearedWhenEmptied) {
    Page* page = OpenSecurityPane({});
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("operator"), Value(page, "FTP Username"));
    EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), Value(page, "FTP Password"));
    EXPECT_GE(page->RowOf("WEB SERVER"), 0);
    EXPECT_EQ(QStringLiteral("Disabled"), Value(page, "HTTPS"));

    // Another row is edited, so that Apply writes the area while the password row stays untouched.
    Edit(page, "FTP", QStringLiteral("2121"));
    Apply(page);
    EXPECT_EQ("plant-secret", device.GetText(NetworkServiceAreas::kFtpPassword, 64));
    // The edited FTP port sits at 0xF03A0010.
    EXPECT_EQ(2121u, device.GetQuadlet(0xF03A0010));

    // Typed and erased: the cell shows the pending clear before Apply.
    QLineEdit* editor = testsupport::OpenLineEditor(page->List(), page->RowOf("FTP Password"));
    ASSERT_NE(nullptr, editor);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    testsupport::EndWithReturn(page->List());
    // Once the editor is closed, the cell already shows the pending clear, before anything is
    // sent.
    EXPECT_EQ(QString(), Value(page, "FTP Password"));
    Apply(page);
    // Apply sends the empty password, so the device no longer holds one.
    EXPECT_EQ("", device.GetText(NetworkServiceAreas::kFtpPassword, 64));
    EXPECT_EQ(QString(), Value(page, "FTP Password"));  // nothing held, nothing masked
}

// A click into the FTP password cell opens an empty editor; closing it with nothing typed, by
// Return or by a click on Apply or OK (which takes the focus from it), keeps the held password
// on the device and in the tag database. Typing and erasing a text is a clear, shown before it
// is applied.
TEST_F(NetworkSecurityTest, AnEditorClosedWithNothingTypedKeepsThePassword) {
    // Covers the three ways of closing an empty editor: Return, a click on Apply in the pane, and
    // a click on OK in a configuration dialog. None of them changes the held password.
    Page* page = OpenSecurityPane({});
    ASSERT_NE(nullptr, page);
    const int row = page->RowOf("FTP Password");
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "Apply");
        // The window must be active, or the editor and buttons would not take the focus that the
        // close path depends on.
        QApplication::setActiveWindow(page->window());
        QLineEdit* editor = testsupport::OpenLineEditor(page->List(), row);
        ASSERT_NE(nullptr, editor);
        EXPECT_TRUE(editor->text().isEmpty());
        // Only this pass's writes count for the Apply that follows.
        device.ClearLog();
        if (byReturn) {
            testsupport::EndWithReturn(page->List());
            EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), Value(page, "FTP Password"));
            Apply(page);
        } else {
            // Moving the focus first reproduces a mouse click, which takes the focus from the
            // editor before Apply runs.
            page->ApplyButton()->setFocus(Qt::MouseFocusReason);
            page->ApplyButton()->click();
            WaitForJob();
            // Apply closed the editor without treating its empty text as a clear.
            EXPECT_EQ(nullptr, page->List()->CurrentEditor());
        }
        EXPECT_TRUE(Status().startsWith(QLatin1String("Network Security area last written and read at ")))
            << Status().toStdString();
        EXPECT_EQ("plant-secret", device.GetText(NetworkServiceAreas::kFtpPassword, 64));
        EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), Value(page, "FTP Password"));
    }

    // The same check in configuration mode, against a password held in the tag database instead of
    // on a device.
    NewDocument();
    // A stored object for the unit makes the dialog load its password, so there is something to
    // keep.
    auto stored = std::make_unique<TlvIPSecurity>(kUnit);
    stored->GetArea().ftpPassword.value = "held-pw";
    Stored().Add(std::move(stored));
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QLineEdit* editor = testsupport::OpenLineEditor(dialog.List(), dialog.RowOf("FTP Password"));
    ASSERT_NE(nullptr, editor);
    auto* ok = static_cast<QPushButton*>(FindControl(&dialog, Page::kOkId));
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    // OK was accepted even though the editor was still open.
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(1u, StoredOf(kUnit).size());
    EXPECT_EQ("held-pw", StoredOf(kUnit)[0]->GetArea().ftpPassword.value);
}

// Each text is refused before anything is sent. The status names the row and the reason, nothing
// reaches the device, and the edit remains in the cell.
TEST_F(NetworkSecurityTest, RefusedTextsSendNothing) {
    Page* page = OpenSecurityPane({});
    ASSERT_NE(nullptr, page);
    struct Case {
        const char* caption;
        QString text;
        const char* status;
    };
    const Case cases[] = {
        {"FTP Username", QString(65, QLatin1Char('u')),
         "Error with data in \"FTP Username\": too long. Nothing written to brain."},
        {"Modbus", QStringLiteral("5o2"), "Error with data in \"Modbus\": not a number. Nothing written to brain."},
        {"Filter 3 - Mask", QStringLiteral("no.such.host"),
         "Error with data in \"Filter 3 - Mask\": does not resolve. Nothing written to brain."},
    };
    // The resolver is installed before the cases, so the unknown host name in the filter case
    // fails to resolve through it.
    FakeResolver resolver;
    page->SetResolver(&resolver);
    for (const Case& c : cases) {
        // Re-reading first discards the previous case's refused edit, so each case starts from the
        // device's values.
        page->ReadFromDevice();
        WaitForJob();
        device.ClearLog();
        Edit(page, c.caption, c.text);
        Apply(page);
        EXPECT_EQ(c.status, Status().toStdString());
        // No write anywhere from 0xF0000000 up.
        EXPECT_TRUE(WritesIn(0xF0000000, 0xFFFFFFFF).empty()) << c.caption;
        EXPECT_EQ(c.text, Value(page, c.caption));  // the edit stays
    }
}

// The name is resolved during the pane's Apply job. The address it resolves to is written to the
// device, and the cell then shows it in dotted form.
TEST_F(NetworkSecurityTest, AFilterNameResolvesInThePaneJob) {
    Page* page = OpenSecurityPane({});
    ASSERT_NE(nullptr, page);
    FakeResolver resolver;
    resolver.names["gateway.plant"] = 0x0A000001;
    page->SetResolver(&resolver);
    Edit(page, "Filter 2 - Address", QStringLiteral("gateway.plant"));
    Apply(page);
    // Filter 2's address is at 0xF03A0030; 0x0A000001 is shown as 10.0.0.1.
    EXPECT_EQ(0x0A000001u, device.GetQuadlet(0xF03A0030));
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Value(page, "Filter 2 - Address"));
}

// On OK, names are resolved and stored as addresses. A name that fails to resolve keeps the dialog
// open and stores nothing.
TEST_F(NetworkSecurityTest, ConfigurationResolvesNamesOnOkAndRefusesWhatDoesNotResolve) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
    FakeResolver resolver;
    resolver.names["gateway.plant"] = 0x0A000001;
    dialog.SetResolver(&resolver);
    dialog.show();
    Used(&dialog, Page::kUsedId)->setChecked(true);

    Edit(&dialog, "Filter 0 - Address", QStringLiteral("gateway.plant"));
    Edit(&dialog, "Filter 0 - Mask", QStringLiteral("nowhere.invalid"));
    dialog.accept();
    // Waits up to 5000 ms for the error, because the OK handling finishes only after the names
    // have been resolved.
    EXPECT_EVENTUALLY(ShownTexts().size() == std::size_t{1}, 5000);
    EXPECT_EQ("Error with data in \"Filter 0 - Mask\": does not resolve.", ShownTexts()[0]);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(StoredOf(kUnit).empty());

    Edit(&dialog, "Filter 0 - Mask", QStringLiteral("255.255.255.0"));
    dialog.accept();
    EXPECT_EVENTUALLY(!dialog.isVisible(), 5000);
    ASSERT_EQ(1u, StoredOf(kUnit).size());
    EXPECT_EQ(0x0A000001u, StoredOf(kUnit)[0]->GetArea().filters[0].address.value);
    EXPECT_EQ(0xFFFFFF00u, StoredOf(kUnit)[0]->GetArea().filters[0].mask.value);
    // The new object is marked modified.
    EXPECT_TRUE(StoredOf(kUnit)[0]->GetModified());
}

TEST_F(NetworkSecurityTest, ConfigurationRefusesACommaInTheLogin) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
    dialog.show();
    Used(&dialog, Page::kUsedId)->setChecked(true);
    Edit(&dialog, "FTP Username", QStringLiteral("ops,night"));
    dialog.accept();
    // The comma is refused on OK with this exact text; the dialog stays open and nothing is
    // stored.
    EXPECT_EQ(std::vector<std::string>{"The FTP Username cannot contain a comma."}, ShownTexts());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(StoredOf(kUnit).empty());
}

// Both passes start from a stored object and clear "Used". The question appears only for the
// modified object, and it is answered Yes. Either way, the object is removed and the dialog
// closes.
TEST_F(NetworkSecurityTest, OkWithUsedClearedRemovesTheObjectAskingOnlyWhenItIsModified) {
    NewDocument();
    for (const int modified : {0, 1}) {
        auto stored = std::make_unique<TlvIPSecurity>(kUnit);
        // 0 on the first pass, 1 on the second.
        stored->SetModified(modified);
        Stored().Add(std::move(stored));
        shown.clear();
        // Yes is queued in advance, so the dialog closes on the pass that asks.
        nextYesNo = platform::Answer::Yes;
        Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, kUnit);
        dialog.show();
        // An existing object shows "Used" checked.
        ASSERT_TRUE(Used(&dialog, Page::kUsedId)->isChecked());
        Used(&dialog, Page::kUsedId)->setChecked(false);
        dialog.accept();
        EXPECT_EQ(modified ? 1u : 0u, ShownTexts().size()) << modified;
        if (modified) {
            // Only the start of the question is compared.
            EXPECT_EQ(0u, ShownTexts()[0].find("The Network Security configuration has been modified but not marked as "
                                               "Used."));
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(StoredOf(kUnit).empty()) << modified;
    }
}

}  // namespace
