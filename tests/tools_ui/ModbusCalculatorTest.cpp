// The Modbus calculator: both directions through the arrow buttons and the arrow keys, the range
// messages, boxes that are empty or hold text that is not wholly a number.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/AppTestSupport.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "tools/TlvDlgModbusCalculator.h"

namespace {

using Dlg = TlvDlgModbusCalculator;

// Each test gets a fresh calculator built on the fixture's application; messages the dialog shows
// are gathered in ui.shown, which the tests clear and read.
class ModbusCalculator : public apptest::AppFixture {
protected:
    // The dialog is shown because the tests check which box holds the focus after each conversion.
    void SetUp() override {
        dialog = std::make_unique<Dlg>(App());
        dialog->show();
    }
    // The dialog is destroyed before the fixture's own teardown, while everything the fixture set
    // up is still in place.
    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }
    // The cast is unchecked, so the id must name a line edit; all three calculator boxes are used
    // this way.
    QLineEdit* Box(int id) { return static_cast<QLineEdit*>(FindControl(dialog.get(), id)); }
    QString Text(int id) { return Box(id)->text(); }
    void Set(int id, const char* text) { Box(id)->setText(QString::fromLatin1(text)); }
    // Gives an empty string when nothing was shown, so a case that expects no message compares
    // against "".
    std::string LastMessage() const { return ui.shown.empty() ? std::string() : ui.shown.back().text; }

    std::unique_ptr<Dlg> dialog;
};

TEST_F(ModbusCalculator, UnitIdAndRegisterToAddress) {
    struct Case {
        const char* unitId;
        const char* registerAddress;
        const char* address;  // the address box afterwards
        const char* message;  // the message shown, or null
        int focus;            // the box with the focus afterwards
    };
    // The expected addresses fit F0000000 plus (unit − 2) × 0x20000 plus twice the register: unit
    // 10, register 100 gives 8 × 0x20000 + 200 = 0x1000C8, so F01000C8. Units 2 and 247 pass, and
    // 1 and 248 are refused.
    const Case cases[] = {
        {"2", "0", "F0000000", nullptr, Dlg::kAddressId},
        {"247", "65535", "F1EBFFFE", nullptr, Dlg::kAddressId},
        {"10", "100", "F01000C8", nullptr, Dlg::kAddressId},
        {"1", "0", "ABC", Dlg::kUnitIdRange, Dlg::kUnitId},
        {"248", "0", "ABC", Dlg::kUnitIdRange, Dlg::kUnitId},
        {"12a", "0", "ABC", Dlg::kUnitIdRange, Dlg::kUnitId},  // not read up to the letter
        {"2", "65536", "ABC", Dlg::kRegisterRange, Dlg::kRegisterId},
        {"2", "12abc", "ABC", Dlg::kRegisterRange, Dlg::kRegisterId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unitId) + " " + c.registerAddress);
        // Earlier cases' messages are dropped, so LastMessage only sees what this click produced.
        ui.shown.clear();
        Set(Dlg::kUnitId, c.unitId);
        Set(Dlg::kRegisterId, c.registerAddress);
        // "ABC" is a marker: a refused conversion must leave it as it is.
        Set(Dlg::kAddressId, "ABC");
        QTest::mouseClick(static_cast<QPushButton*>(FindControl(dialog.get(), Dlg::kToAddressId)), Qt::LeftButton);
        EXPECT_EQ(c.address, Text(Dlg::kAddressId).toStdString());
        EXPECT_EQ(c.message ? c.message : "", LastMessage());
        if (c.message) {
            EXPECT_EQ(platform::MessageIcon::Warning, ui.shown.back().icon);
        }
        EXPECT_EQ(c.focus, ControlIdOf(dialog->focusWidget()));
    }
}

// Unit and register are preloaded with "9" so a refused address leaves them visibly untouched.
// Success puts the focus on the register box and failure on the address box. F1EC0000 lies just
// past unit 247's highest address, and EFFFFFFF lies just below F0000000.
TEST_F(ModbusCalculator, AddressToUnitIdAndRegister) {
    struct Case {
        const char* address;
        const char* unitId;
        const char* registerAddress;
        const char* message;
    };
    const Case cases[] = {
        {"F00000C9", "2", "100", nullptr},  // bit 0 is dropped
        {"f1ebfffe", "247", "65535", nullptr},
        {"F1EC0000", "9", "9", Dlg::kAddressRange},
        {"EFFFFFFF", "9", "9", Dlg::kAddressRange},
        {"12abc", "9", "9", Dlg::kAddressRange},
        {"F000 00", "9", "9", Dlg::kAddressRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ui.shown.clear();
        Set(Dlg::kAddressId, c.address);
        Set(Dlg::kUnitId, "9");
        Set(Dlg::kRegisterId, "9");
        dialog->ConvertToModbus();
        EXPECT_EQ(c.unitId, Text(Dlg::kUnitId).toStdString());
        EXPECT_EQ(c.registerAddress, Text(Dlg::kRegisterId).toStdString());
        EXPECT_EQ(c.message ? c.message : "", LastMessage());
        EXPECT_EQ(c.message ? Dlg::kAddressId : Dlg::kRegisterId, ControlIdOf(dialog->focusWidget()));
    }
}

// An empty box, or one holding only a space, gives a beep rather than a message, takes the focus,
// and leaves the other side unwritten.
TEST_F(ModbusCalculator, EmptyBoxBeepsAndTakesTheFocus) {
    // This is the baseline, so only this test's two beeps are counted.
    const int beeps = WarningBeepCount();
    Set(Dlg::kAddressId, "");
    dialog->ConvertToModbus();
    EXPECT_EQ(Dlg::kAddressId, ControlIdOf(dialog->focusWidget()));
    Set(Dlg::kUnitId, "5");
    Set(Dlg::kRegisterId, " ");
    dialog->ConvertToAddress();
    EXPECT_EQ(Dlg::kRegisterId, ControlIdOf(dialog->focusWidget()));
    EXPECT_EQ(beeps + 2, WarningBeepCount());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ("", Text(Dlg::kAddressId).toStdString());
}

TEST_F(ModbusCalculator, ArrowKeysOnThePairConvertAndEnterDoesNothing) {
    Set(Dlg::kUnitId, "3");
    Set(Dlg::kRegisterId, "1");
    auto* left = FindControl(dialog.get(), Dlg::kToAddressId);
    left->setFocus();
    // Unit 3, register 1 gives 1 × 0x20000 + 2, so F0020002.
    QTest::keyClick(left, Qt::Key_Left);
    EXPECT_EQ("F0020002", Text(Dlg::kAddressId).toStdString());
    Set(Dlg::kAddressId, "F0040010");
    auto* right = FindControl(dialog.get(), Dlg::kToModbusId);
    right->setFocus();
    // F0040010 gives 0x40000 / 0x20000 = 2, so unit 4, and 0x10 / 2 = 8.
    QTest::keyClick(right, Qt::Key_Right);
    EXPECT_EQ("4", Text(Dlg::kUnitId).toStdString());
    EXPECT_EQ("8", Text(Dlg::kRegisterId).toStdString());
    // Return must not close the dialog, because the dialog has no default button that accepts.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // The boxes take no more digits than their numbers have.
    EXPECT_EQ(8, Box(Dlg::kAddressId)->maxLength());
    EXPECT_EQ(3, Box(Dlg::kUnitId)->maxLength());
    EXPECT_EQ(5, Box(Dlg::kRegisterId)->maxLength());
}

}  // namespace
