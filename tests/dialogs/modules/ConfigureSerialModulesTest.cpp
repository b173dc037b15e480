// "Configure Serial Modules": the 32 port rows of a unit, enabling an empty row with its
// defaults, the editors that follow a row's Status, "Clear" and "Disabled", the checks of OK,
// and the objects OK stores in place of the unit's.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/CTalvaneMorvDoc.h"
#include "controls/TlvEditableListControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigureSerialModules.h"
#include "model/SerialPortSettings.h"
#include "model/TlvSerialModule.h"

namespace {

using Dialog = TlvDlgConfigureSerialModules;

// SetUp registers the serial port dialogs and adds an Ethernet digital unit. It then clears the
// modified flag, so IsModified later reflects only what the dialog did.
class ConfigureSerialModulesTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterSerialPortDialogs(App());
        unit = AddTypedUnit("Pump", dialogtest::kEthernetDigital);
        Doc()->SetModifiedFlag(false);
    }

    // Adds an object for a module and port with tcpPort 23000 + module, so module 2 shows 23002.
    // It returns a reference into the store so callers can set more fields after Add.
    TlvSerialModule& Store(int module, const char* port, int enabled) {
        auto object = std::make_unique<TlvSerialModule>(unit->GetId(), module, port, enabled);
        object->tcpPort = 23000 + module;
        TlvSerialModule& stored = *object;
        App().Store().Objects<TlvSerialModule>().Add(std::move(object));
        return stored;
    }
    std::vector<TlvSerialModule*> Stored() {
        return App().Store().Objects<TlvSerialModule>().OfUnit(unit->GetId());
    }
    // Matches by module number and port name. Returns nullptr when OK removed the object or it was
    // never stored.
    const TlvSerialModule* StoredAt(int module, const char* port) {
        for (const TlvSerialModule* m : Stored())
            if (m->moduleNumber == module && m->GetName().str() == port) return m;
        return nullptr;
    }

    // Reads the kColumns cells of one row in column order: Status, module, port, TCP port, baud,
    // parity, data bits, stop bits, EOM, test message.
    static QStringList Row(Dialog& dialog, int row) {
        QStringList cells;
        for (int column = 0; column < Dialog::kColumns; ++column) cells << dialog.List()->GetItemText(row, column);
        return cells;
    }
    // Scrolls first, so a row outside the visible area still gets a rectangle to click.
    static QPoint Centre(Dialog& dialog, int row, int column) {
        TlvEditableListControl* list = dialog.List();
        list->scrollTo(list->model()->index(row, column));
        return list->visualRect(list->model()->index(row, column)).center();
    }
    static void Click(Dialog& dialog, int row, int column) {
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(dialog, row, column));
        // Processing events lets the clicked cell's editor open before the caller looks for it.
        QApplication::processEvents();
    }
    // Picks a text in the drop-down of a cell.
    static void Choose(Dialog& dialog, int row, int column, const QString& text) {
        Click(dialog, row, column);
        auto* combo = qobject_cast<QComboBox*>(dialog.List()->CurrentEditor());
        ASSERT_NE(nullptr, combo) << row << "/" << column;
        // Selects the wanted text, then closes the popup and processes events so the choice
        // reaches the row before the next check.
        combo->setCurrentIndex(combo->findText(text));
        combo->hidePopup();
        QApplication::processEvents();
    }

    std::unique_ptr<TlvIoUnit> unit;
};

TEST_F(ConfigureSerialModulesTest, ADoubleClickEnablesAnEmptyPortWithTheDefaultsAndItsCellsBecomeEditable) {
    // The registration done in SetUp must have added the factory with this id.
    EXPECT_TRUE(registry->HasFactory(6051));
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure Serial Modules"), dialog.windowTitle());
    EXPECT_EQ(1002u, dialog.GetHelpContextId());
    ASSERT_EQ(Dialog::kRows, dialog.List()->rowCount());
    // Rows go two per module, port A then port B, so row 11 is module 5 port B (5 * 2 + 1). An
    // empty row shows only Status, module and port.
    EXPECT_EQ((QStringList{"Disabled", "5", "B", "", "", "", "", "", "", ""}), Row(dialog, 11));

    Click(dialog, 11, Dialog::kTcpPortColumn);
    EXPECT_EQ(nullptr, dialog.List()->CurrentEditor());  // a disabled row edits only its Status

    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Centre(dialog, 11, Dialog::kModuleColumn));
    QApplication::processEvents();
    // The double click fills the row with the defaults and marks it ENABLED.
    EXPECT_EQ((QStringList{"ENABLED", "5", "B", "22511", "9600", "None", "8", "1", "0D0A0000", "Yes"}), Row(dialog, 11));
    Click(dialog, 11, Dialog::kTcpPortColumn);
    ASSERT_NE(nullptr, qobject_cast<QLineEdit*>(dialog.List()->CurrentEditor()));
    // Escape closes the line editor without changing the cell.
    QTest::keyClick(dialog.List()->CurrentEditor(), Qt::Key_Escape);
    Choose(dialog, 11, Dialog::kBaudRateColumn, QStringLiteral("19200"));
    EXPECT_EQ(QStringLiteral("19200"), dialog.List()->GetItemText(11, Dialog::kBaudRateColumn));

    // Another row is edited by its own Status, also when reached from the keyboard.
    Click(dialog, 10, Dialog::kBaudRateColumn);
    EXPECT_EQ(nullptr, dialog.List()->CurrentEditor());
    Click(dialog, 11, Dialog::kModuleColumn);
    QTest::keyClick(dialog.List(), 'N');
    ASSERT_NE(nullptr, qobject_cast<QComboBox*>(dialog.List()->CurrentEditor()));  // Test Message of row 11
    QTest::keyClick(dialog.List()->CurrentEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    // Down moves the selection to row 12, which is still disabled, so 'N' opens no editor there.
    QTest::keyClick(dialog.List(), Qt::Key_Down);
    EXPECT_EQ(12, dialog.List()->GetFirstSelectedRow());
    QTest::keyClick(dialog.List(), 'N');
    EXPECT_EQ(nullptr, dialog.List()->CurrentEditor());

    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(Doc()->IsModified());
    // Only the one enabled row becomes a stored object.
    ASSERT_EQ(1u, Stored().size());
    const TlvSerialModule& m = *Stored().front();
    EXPECT_EQ(5, m.moduleNumber);
    EXPECT_EQ("B", m.GetName().str());
    EXPECT_EQ(1, m.used);
    EXPECT_EQ(22511, m.tcpPort);
    EXPECT_EQ(19200, m.baudRate);
    EXPECT_EQ("None", m.parity);
    EXPECT_EQ(8, m.dataBits);
    EXPECT_EQ(1, m.stopBits);
    EXPECT_EQ("0D0A0000", m.endOfMessage);
    EXPECT_EQ(1, m.sendTestMessage);
}

TEST_F(ConfigureSerialModulesTest, ClearEmptiesARowDisabledKeepsItAndOkReplacesTheUnitsObjects) {
    TlvSerialModule& first = Store(2, "A", 1);
    first.baudRate = 19200;
    first.parity = "Even";
    first.dataBits = 7;
    first.stopBits = 2;
    first.endOfMessage = "0D000000";
    first.sendTestMessage = 0;
    Store(3, "B", 0);
    Store(4, "A", 1);
    Store(16, "A", 1);  // past the last module position
    Store(1, "C", 1);   // no such port
    // An object of another unit, which OK must leave in place.
    auto other = std::make_unique<TlvSerialModule>(unit->GetId() + 1, 0, "A", 1);
    App().Store().Objects<TlvSerialModule>().Add(std::move(other));

    {
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        EXPECT_EQ((QStringList{"ENABLED", "2", "A", "23002", "19200", "Even", "7", "2", "0D000000", "No"}), Row(dialog, 4));
        EXPECT_EQ((QStringList{"Disabled", "3", "B", "23003", "9600", "None", "8", "1", "0D0A0000", "Yes"}), Row(dialog, 7));
        // Module 1 has only a port C object, which no row shows, so both module 1 rows stay empty.
        EXPECT_EQ((QStringList{"Disabled", "1", "A", "", "", "", "", "", "", ""}), Row(dialog, 2));
        EXPECT_EQ((QStringList{"Disabled", "1", "B", "", "", "", "", "", "", ""}), Row(dialog, 3));

        // Disabled keeps the row's values, Clear empties them, and Enabled on a configured row
        // keeps them.
        Choose(dialog, 4, Dialog::kStatusColumn, QStringLiteral("Disabled"));
        EXPECT_EQ((QStringList{"Disabled", "2", "A", "23002", "19200", "Even", "7", "2", "0D000000", "No"}), Row(dialog, 4));
        Choose(dialog, 8, Dialog::kStatusColumn, QStringLiteral("Clear"));
        EXPECT_EQ((QStringList{"Disabled", "4", "A", "", "", "", "", "", "", ""}), Row(dialog, 8));
        // Enabling a configured row keeps its values.
        Choose(dialog, 7, Dialog::kStatusColumn, QStringLiteral("Enabled"));
        EXPECT_EQ((QStringList{"ENABLED", "3", "B", "23003", "9600", "None", "8", "1", "0D0A0000", "Yes"}), Row(dialog, 7));
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    // Two objects remain: module 2 A, disabled with its values, and module 3 B, enabled. The
    // cleared row, module 16 and port C are no longer among the unit's objects.
    ASSERT_EQ(2u, Stored().size());
    const TlvSerialModule* disabled = StoredAt(2, "A");
    ASSERT_NE(nullptr, disabled);
    EXPECT_EQ(0, disabled->used);
    EXPECT_EQ(19200, disabled->baudRate);
    EXPECT_EQ("Even", disabled->parity);
    EXPECT_EQ(0, disabled->sendTestMessage);
    ASSERT_NE(nullptr, StoredAt(3, "B"));
    EXPECT_EQ(1, StoredAt(3, "B")->used);
    EXPECT_EQ(nullptr, StoredAt(4, "A"));
    EXPECT_EQ(1u, App().Store().Objects<TlvSerialModule>().OfUnit(unit->GetId() + 1).size());

    Dialog again(App(), unit->GetId());
    again.show();
    // A stored disabled object reopens with its values still shown.
    EXPECT_EQ((QStringList{"Disabled", "2", "A", "23002", "19200", "Even", "7", "2", "0D000000", "No"}), Row(again, 4));
}

TEST_F(ConfigureSerialModulesTest, OkRefusesABadEndOfMessageOrTcpPortNamingModuleAndPort) {
    struct Case {
        int column;
        const char* text;
        const char* message;
    };
    // EOM texts with nine digits or a non-hex digit are refused. So are TCP ports holding letters
    // or beyond the int range. Each message names module 5 port B.
    const Case cases[] = {
        {Dialog::kEomColumn, "123456789",
         "The EOM Chars field for Serial Module 5 - Port B\nmust contain eight or less hexadecimal characters."},
        {Dialog::kEomColumn, "0D0G", "The EOM Chars field for Serial Module 5 - Port B\nmust contain eight or less "
                                     "hexadecimal characters."},
        {Dialog::kTcpPortColumn, "12ab", "The TCP Port field for Serial Module 5 - Port B\nmust contain a number."},
        {Dialog::kTcpPortColumn, "99999999999",
         "The TCP Port field for Serial Module 5 - Port B\nmust contain a number."},
    };
    // This object must survive every refused OK as the unit's only one.
    Store(0, "A", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui.shown.clear();
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        // OnListDoubleClick(11) enables row 11 with the defaults without any mouse events.
        dialog.OnListDoubleClick(11);
        dialog.List()->SetItemText(11, c.column, QString::fromLatin1(c.text));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(1u, ui.shown.size());
        EXPECT_EQ(c.message, ui.shown.front().text);
        // The refused row is left selected.
        EXPECT_EQ(11, dialog.List()->GetFirstSelectedRow());
        ASSERT_EQ(1u, Stored().size());
        EXPECT_EQ(0, Stored().front()->moduleNumber);
    }

    ui.shown.clear();
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    dialog.OnListDoubleClick(11);
    // A 0x prefix is accepted, and the digits are stored padded to eight.
    dialog.List()->SetItemText(11, Dialog::kEomColumn, QStringLiteral("0x0D0A"));
    dialog.accept();
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_NE(nullptr, StoredAt(5, "B"));
    EXPECT_EQ("0D0A0000", StoredAt(5, "B")->endOfMessage);
}

// OK keeps an end-of-message text that its row did not change as the file gave it (blank, or in
// lower case); a typed text is stored in the usual form.
TEST_F(ConfigureSerialModulesTest, OkKeepsUnchangedEndOfMessageTexts) {
    struct Kept {
        int module;
        const char* port;
        const char* eom;
    };
    // These rows are not edited, so their EOM texts, blank or lower case, must come back exactly
    // as stored.
    const Kept kept[] = {{0, "A", ""}, {1, "B", "0d0a"}, {2, "A", "0D0A0000"}, {3, "B", "0D000000"}};
    for (const Kept& k : kept) Store(k.module, k.port, 1).endOfMessage = k.eom;
    Store(4, "A", 1).endOfMessage = "";
    {
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        // Only row 8, module 4 port A, is typed into; its "0d" is stored in the usual eight-digit
        // form.
        dialog.List()->SetItemText(8, Dialog::kEomColumn, QStringLiteral("0d"));
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    for (const Kept& k : kept) {
        const TlvSerialModule* stored = StoredAt(k.module, k.port);
        ASSERT_NE(nullptr, stored) << k.module << k.port;
        EXPECT_EQ(k.eom, stored->endOfMessage) << k.module << k.port;
    }
    ASSERT_NE(nullptr, StoredAt(4, "A"));
    EXPECT_EQ("0D000000", StoredAt(4, "A")->endOfMessage);
    EXPECT_EQ(5u, Stored().size());
}

// StoredEomText trims spaces, accepts one 0x or 0X prefix, upper-cases the digits and pads with
// zeros on the right to eight, so "7" becomes "70000000". Empty text or a bare prefix gives eight
// zeros.
TEST(SerialModuleTexts, EndOfMessageTextsAreStoredAsEightDigitsInByteOrder) {
    const std::pair<const char*, const char*> accepted[] = {
        {"0x0D0A", "0D0A0000"}, {" 0d0a ", "0D0A0000"}, {"0D0A0000", "0D0A0000"}, {"0X12345678", "12345678"},
        {"", "00000000"},       {"0x", "00000000"},     {"7", "70000000"}};
    for (const auto& [text, stored] : accepted) {
        std::string out = "unchanged";
        EXPECT_TRUE(serial_port::StoredEomText(text, out)) << text;
        EXPECT_EQ(stored, out) << text;
    }
    // A space after the prefix, a sign, a doubled prefix, over eight digits or a non-hex digit is
    // refused, and out is left unchanged.
    for (const char* text : {"123456789", "0D0G", "0x 0D0A", "-1", "0x0x12"}) {
        std::string out = "unchanged";
        EXPECT_FALSE(serial_port::StoredEomText(text, out)) << text;
        EXPECT_EQ("unchanged", out) << text;
    }
    std::int32_t value = 5;
    // ParseSettingNumber trims surrounding spaces before parsing.
    EXPECT_TRUE(serial_port::ParseSettingNumber(" 22511 ", value));
    EXPECT_EQ(22511, value);
    // Refuses empty text, trailing letters, 2147483648 (one past INT32_MAX), a decimal and a lone
    // sign, leaving value at 5.
    for (const char* text : {"", "12ab", "2147483648", "1.5", "+"}) {
        value = 5;
        EXPECT_FALSE(serial_port::ParseSettingNumber(text, value)) << text;
        EXPECT_EQ(5, value) << text;
    }
}

}  // namespace
