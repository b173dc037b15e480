// "Configure PPP": a new unit's values, the selection rules of the lists, the greyed outgoing
// boxes, refused entries, the passwords, and the object stored on OK.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/CTalvaneMorvDoc.h"
#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigurePPP.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "memmap/areas/MMFields.h"
#include "tests/dialogs/UnitFormFixture.h"

namespace {

using Dialog = TlvDlgConfigurePPP;

// Fixture holding one unit and its TlvPPPObject. Stored() reads and writes that object, which a
// Dialog loads when built and updates on accept.
class ConfigurePppTest : public formtest::UnitFormFixture<TlvPPPObject> {
protected:
    // Looks a control up by its dialog id and casts it. The caller must pass the id of a combo
    // box, or of an address editor for Address.
    static QComboBox* Combo(QWidget* dialog, int id) { return static_cast<QComboBox*>(FindControl(dialog, id)); }
    static TlvIpAddressEdit* Address(QWidget* dialog, int id) {
        return static_cast<TlvIpAddressEdit*>(FindControl(dialog, id));
    }
};

TEST_F(ConfigurePppTest, ANewUnitShowsTheDefaultsAndOkStoresThemAsConfigured) {
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure PPP"), dialog.windowTitle());
    EXPECT_EQ(8100u, dialog.GetHelpContextId());
    EXPECT_EQ(0xC0A80001u, Address(&dialog, Dialog::kLocalAddressId)->Value());
    // An empty subnet mask shows as an address editor with no fields filled, and OK stores it as
    // 0, as checked below.
    EXPECT_EQ(0, Address(&dialog, Dialog::kSubnetMaskId)->FilledFields());
    EXPECT_EQ(0xC0A80002u, Address(&dialog, Dialog::kRemoteAddressId)->Value());
    const std::pair<int, const char*> lists[] = {
        {Dialog::kBaudRateId, "19200"},        {Dialog::kParityId, "None"},           {Dialog::kDataBitsId, "8"},
        {Dialog::kStopBitsId, "1"},            {Dialog::kFlowControlId, "None"},      {Dialog::kIncomingEnabledId, "Disabled"},
        {Dialog::kOutgoingEnabledId, "Disabled"}, {Dialog::kUseLocalAddressId, "No"}, {Dialog::kIncomingGatewayId, "No"}};
    // The trailing << id names the failing control in the test output.
    for (const auto& [id, text] : lists) EXPECT_EQ(QString::fromLatin1(text), Combo(&dialog, id)->currentText()) << id;
    const std::pair<int, const char*> boxes[] = {
        {Dialog::kModemInitId, "AT&D0^M~~~~"}, {Dialog::kModemListenId, "ATS0=1^M~"},
        {Dialog::kModemHangupId, "~~~+++~~~ATH0^M~~~"}, {Dialog::kConnectionTimeoutId, "60"},
        {Dialog::kEchoPeriodId, "10"}, {Dialog::kEchoRetriesId, "3"}, {Dialog::kIncomingInactivityId, "30"},
        {Dialog::kOutgoingInactivityId, "30"}, {Dialog::kIncomingPasswordId, ""}};
    // The modem strings are compared exactly as written, including their marker characters.
    for (const auto& [id, text] : boxes) EXPECT_EQ(QString::fromLatin1(text), Edit(&dialog, id)->text()) << id;

    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // OK on a new unit stores the object as used and marks the document modified.
    EXPECT_EQ(1, Stored().used);
    EXPECT_TRUE(Doc()->IsModified());
    // A freshly built object supplies the expected defaults, so the test compares against it
    // rather than restating each value.
    TlvPPPObject expected(unit->GetId());
    EXPECT_EQ(expected.localAddress, Stored().localAddress);
    EXPECT_EQ(0u, Stored().subnetMask);
    EXPECT_EQ(19200, Stored().baudRate);
    EXPECT_EQ("None", Stored().parity);
    EXPECT_EQ(expected.modemHangupString, Stored().modemHangupString);
}

TEST_F(ConfigurePppTest, TheSerialListsTakeTheFirstEntryBeginningWithTheStoredValue) {
    struct Case {
        int baud;
        const char* parity;
        int dataBits;
        const char* shownBaud;
        const char* shownParity;
        const char* shownData;
        int storedBaud;
        const char* storedParity;
        int storedData;
    };
    // A matching entry is stored in place of the stored prefix: baud 1 becomes 115200 and parity
    // "e" becomes Even. Data bits 5 matches no entry and falls back to 8. An unmatched baud or
    // parity shows blank and is kept as it was.
    const Case cases[] = {
        {1, "Odd", 7, "115200", "Odd", "7", 115200, "Odd", 7},
        {96, "e", 5, "9600", "Even", "8", 9600, "Even", 8},
        // No entry begins with these: nothing is selected and OK keeps them.
        {14400, "Mark", 8, "", "", "8", 14400, "Mark", 8},
    };
    for (const Case& c : cases) {
        Stored().baudRate = c.baud;
        Stored().parity = c.parity;
        Stored().dataBits = c.dataBits;
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        EXPECT_EQ(QString::fromLatin1(c.shownBaud), Combo(&dialog, Dialog::kBaudRateId)->currentText()) << c.baud;
        EXPECT_EQ(QString::fromLatin1(c.shownParity), Combo(&dialog, Dialog::kParityId)->currentText()) << c.parity;
        EXPECT_EQ(QString::fromLatin1(c.shownData), Combo(&dialog, Dialog::kDataBitsId)->currentText());
        dialog.accept();
        EXPECT_EQ(c.storedBaud, Stored().baudRate);
        EXPECT_EQ(c.storedParity, Stored().parity);
        EXPECT_EQ(c.storedData, Stored().dataBits);
    }
}

TEST_F(ConfigurePppTest, LinkAlwaysConnectedGreysTheTwoOutgoingBoxesWhoseValuesAreStillStored) {
    // A nonzero stored time shows that the greying below depends only on the check box.
    Stored().maxConnectTime = 5;
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    const int greyed[] = {Dialog::kOutgoingInactivityId, Dialog::kOutgoingInactivityLabelId, Dialog::kMaxConnectTimeId,
                          Dialog::kMaxConnectTimeLabelId};
    // Before the box is checked, all four controls are enabled.
    for (const int id : greyed) EXPECT_TRUE(FindControl(&dialog, id)->isEnabled()) << id;
    // Typing before checking the box shows that a greyed box's text still reaches the store on OK.
    Retype(&dialog, Dialog::kMaxConnectTimeId, "120");
    auto* always = static_cast<QCheckBox*>(FindControl(&dialog, Dialog::kLinkAlwaysConnectedId));
    // The click lands near the left edge at mid-height, on the indicator, so the toggle goes
    // through the check box's own click handling.
    QTest::mouseClick(always, Qt::LeftButton, {}, QPoint(4, always->height() / 2));
    ASSERT_TRUE(always->isChecked());
    for (const int id : greyed) EXPECT_FALSE(FindControl(&dialog, id)->isEnabled()) << id;
    // Max dial retries stays enabled: only the two outgoing boxes and their labels follow the
    // check box.
    EXPECT_TRUE(FindControl(&dialog, Dialog::kMaxDialRetriesId)->isEnabled());

    dialog.accept();
    EXPECT_EQ(1, Stored().alwaysConnected);
    EXPECT_EQ(120, Stored().maxConnectTime);
    // The greyed outgoing inactivity box keeps its default of 30 when stored.
    EXPECT_EQ(30, Stored().outgoingInactivityTimeout);

    Dialog again(App(), unit->GetId());
    again.show();
    // Reopening with alwaysConnected stored starts with the boxes already greyed.
    EXPECT_FALSE(FindControl(&again, Dialog::kMaxConnectTimeId)->isEnabled());
}

TEST_F(ConfigurePppTest, RefusedEntriesKeepTheDialogOpenWithNothingStored) {
    struct Case {
        int id;
        const char* text;
        std::string message;
    };
    // "12a" is not an integer. 4294967296 is beyond INT_MAX, so it gets the range message. Logins
    // refuse commas; phone and modem strings refuse only double quotes and line breaks.
    const Case cases[] = {
        {Dialog::kMaxDialRetriesId, "12a", TlvDataExchange::kNotInteger},
        {Dialog::kRetryIntervalId, "4294967296", TlvDataExchange::IntegerMessage(INT_MIN, INT_MAX)},
        {Dialog::kOutgoingLoginId, "me,you", "\"Login\" cannot hold a comma, a double quote or a line break."},
        {Dialog::kIncomingLoginId, "say\"", "\"Login\" cannot hold a comma, a double quote or a line break."},
        {Dialog::kPhoneNumberId, "555\"1", "\"Phone Number\" cannot hold a double quote or a line break."},
        {Dialog::kModemInitId, "AT\"Z", "\"Initialization\" cannot hold a double quote or a line break."},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        // A valid 9 is typed first in every case. The expected 0 for maxDialRetries then proves
        // that a refused OK stores nothing at all.
        Retype(&dialog, Dialog::kMaxDialRetriesId, "9");
        Retype(&dialog, c.id, c.text);
        dialog.accept();
        EXPECT_EQ(std::vector<std::string>{c.message}, Messages()) << c.text;
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        // A refusal moves focus to the offending control.
        EXPECT_EQ(FindControl(&dialog, c.id), dialog.focusWidget()) << c.text;
        EXPECT_EQ(0, Stored().used) << c.text;
        EXPECT_EQ(0, Stored().maxDialRetries) << c.text;
        EXPECT_FALSE(Doc()->IsModified()) << c.text;
    }

    // A comma in a modem string is kept: the file quotes it.
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    Retype(&dialog, Dialog::kModemInitId, "AT,S0=1");
    dialog.accept();
    EXPECT_EQ("AT,S0=1", Stored().modemInitString);
}

TEST_F(ConfigurePppTest, AnUntouchedPasswordKeepsItsValueAndAnEmptiedOneIsCleared) {
    Stored().incomingPassword = "abc";
    Stored().outgoingPassword = "secret";
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    auto* incoming = Edit(&dialog, Dialog::kIncomingPasswordId);
    EXPECT_EQ(QLineEdit::Password, incoming->echoMode());
    EXPECT_EQ(QString::fromLatin1(mm::kSecretMask), incoming->text());  // the fixed mask, not three characters
    // Emptying the outgoing box clears that password. The untouched incoming box keeps "abc",
    // because the mask it shows is never stored.
    Retype(&dialog, Dialog::kOutgoingPasswordId, "");
    dialog.accept();
    EXPECT_EQ("abc", Stored().incomingPassword);
    EXPECT_EQ("", Stored().outgoingPassword);

    Dialog typed(App(), unit->GetId());
    typed.show();
    Retype(&typed, Dialog::kIncomingPasswordId, "n3w");
    typed.accept();
    EXPECT_EQ("n3w", Stored().incomingPassword);
}

TEST_F(ConfigurePppTest, TheHubCommandOpensTheDialogAndCancelChangesNothing) {
    // Looks up the unit feature command with this id. It must exist for RunModal to open the
    // dialog.
    const TlvUnitFeatureCommand* command = FindUnitFeatureCommand(32789);
    ASSERT_NE(nullptr, command);
    // The callback runs on the modal dialog once RunModal shows it. Here it types 77, then
    // cancels.
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<Dialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        Retype(dialog, Dialog::kDisableTimeId, "77");
        dialog->reject();
    });
    // Cancel returns kCancel and leaves disableTime, used and the modified flag unchanged.
    EXPECT_EQ(DialogRegistry::kCancel, App().Dialogs().RunModal(command->spec, {unit.get()}));
    EXPECT_EQ(0, Stored().disableTime);
    EXPECT_EQ(0, Stored().used);
    EXPECT_FALSE(Doc()->IsModified());

    WhenModal([](QWidget* modal) {
        // The second run types through the plain QWidget and accepts, so RunModal returns kOk and
        // 77 is stored.
        Retype(modal, Dialog::kDisableTimeId, "77");
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(DialogRegistry::kOk, App().Dialogs().RunModal(command->spec, {unit.get()}));
    EXPECT_EQ(77, Stored().disableTime);
}

TEST_F(ConfigurePppTest, AUnitWithoutAnObjectGetsANewOneOnOk) {
    // A second unit with no PPP object yet; the dialog must show defaults for it.
    std::unique_ptr<TlvIoUnit> bare = AddTypedUnit("Valve", dialogtest::kEthernetDigital);
    Dialog dialog(App(), bare->GetId());
    dialog.show();
    EXPECT_EQ(QStringLiteral("19200"), Combo(&dialog, Dialog::kBaudRateId)->currentText());
    Retype(&dialog, Dialog::kPhoneNumberId, "5551234");
    dialog.accept();
    const auto stored = App().Store().Objects<TlvPPPObject>().OfUnit(bare->GetId());
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("5551234", stored.front()->phoneNumber);
    EXPECT_EQ(1, stored.front()->used);
    EXPECT_EQ(0, Stored().used);  // the other unit's object is untouched
}

}  // namespace
