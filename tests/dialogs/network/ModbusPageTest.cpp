// The Modbus page: the float format row on a device (a word outside the choices kept), the
// address calculator of the configuration dialog (both directions and their refusals), the
// toggle that shows it and returns the dialog to its size, and a pane without it.

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/network/TlvDlgConfigureModbus.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using networktest::NetworkServiceAreas;
using Page = TlvDlgConfigureModbus;

class ModbusPageTest : public NetworkPageFixture {
protected:
    // Looks a control up by its id and treats it as a line edit; the calculator's unit ID,
    // register and address fields are reached through it.
    static QLineEdit* EditOf(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
};

// The simulator holds 5 in the float format word. That value is outside the choices, yet the row
// shows "Word Swapped" and Apply sends the 5 back unchanged.
TEST_F(ModbusPageTest, APaneShowsTheFormatKeepsAnUnknownWordAndHasNoCalculator) {
    // Sets the device up before the pane opens, so the pane's first read sees the word 5.
    NetworkServiceAreas::ApplyModbus(device, 5);
    Page* page = OpenPane<Page>(41320);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Modbus area last read at "))) << Status().toStdString();
    EXPECT_EQ(QStringLiteral("Word Swapped"), Value(page, "Modbus 32-bit Float Format"));
    // A pane opened from Inspect has neither the calculator group nor its toggle; only the
    // configuration dialog builds them.
    EXPECT_EQ(nullptr, FindControl(page, Page::kGroupId));
    EXPECT_EQ(nullptr, FindControl(page, Page::kToggleId));

    // Untouched, the word goes back as read; chosen, it takes the choice's code.
    device.ClearLog();
    // Only the writes logged from here on are examined, so the single write at 0xF0390000 comes
    // from this Apply.
    Apply(page);
    ASSERT_EQ(1u, WritesIn(0xF0390000, 0xF0390003).size());
    // The row was not edited, so the raw 5 is written back, not the code of the choice that is
    // shown.
    EXPECT_EQ(5u, Quadlet(WritesIn(0xF0390000, 0xF0390003)[0]));
    Edit(page, "Modbus 32-bit Float Format", QStringLiteral("Big Endian"));
    Apply(page);
    // Choosing "Big Endian" replaces the kept word with that choice's code, 0, which the device
    // then holds.
    EXPECT_EQ(0u, device.GetQuadlet(0xF0390000));
    EXPECT_TRUE(Status().startsWith(QLatin1String("Modbus area last written and read at "))) << Status().toStdString();
}

// Each case converts unit ID and register to an address, then converts back from the address
// alone, with both inputs cleared first. The expected values fit address = 0xF0000000 + (unit - 2)
// * 0x20000 + register * 2. For unit 100 and register 4660 that is 98 * 0x20000 = 0xC40000, plus
// 9320 = 0x2468, giving F0C42468.
TEST_F(ModbusPageTest, TheCalculatorConvertsBothWays) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 3);
    dialog.show();
    // Shows the calculator, which is hidden when the dialog opens; the conversion buttons are used
    // only after this.
    dialog.OnToggleCalculator();
    struct Case {
        const char* unitId;
        const char* registerAddress;
        const char* address;
    };
    // The first two cases are the ends of the valid range: unit 2, register 0 gives the lowest
    // address, and unit 247, register 65535 gives the highest, F1EBFFFE.
    for (const Case& c : {Case{"2", "0", "F0000000"}, Case{"247", "65535", "F1EBFFFE"}, Case{"100", "4660", "F0C42468"}}) {
        EditOf(&dialog, Page::kUnitIdEditId)->setText(QString::fromLatin1(c.unitId));
        EditOf(&dialog, Page::kRegisterEditId)->setText(QString::fromLatin1(c.registerAddress));
        dialog.ToAddressButton()->click();
        EXPECT_EQ(QString::fromLatin1(c.address), EditOf(&dialog, Page::kMemMapEditId)->text()) << c.address;

        // Clearing both fields before the reverse conversion makes sure their values come from the
        // address, not from the earlier input.
        EditOf(&dialog, Page::kUnitIdEditId)->clear();
        EditOf(&dialog, Page::kRegisterEditId)->clear();
        dialog.ToModbusButton()->click();
        EXPECT_EQ(QString::fromLatin1(c.unitId), EditOf(&dialog, Page::kUnitIdEditId)->text()) << c.address;
        EXPECT_EQ(QString::fromLatin1(c.registerAddress), EditOf(&dialog, Page::kRegisterEditId)->text()) << c.address;
    }
    // Bit 0 of an address is ignored.
    EditOf(&dialog, Page::kMemMapEditId)->setText(QStringLiteral("F0000001"));
    // 0xF0000001 converts like 0xF0000000, because each register spans two bytes and the odd byte
    // falls inside register 0.
    dialog.ToModbusButton()->click();
    EXPECT_EQ(QStringLiteral("2"), EditOf(&dialog, Page::kUnitIdEditId)->text());
    EXPECT_EQ(QStringLiteral("0"), EditOf(&dialog, Page::kRegisterEditId)->text());
    // None of the conversions, including the odd address, raised a message.
    EXPECT_TRUE(ShownTexts().empty());
}

// Direction 1 converts unit ID and register to an address, and -1 converts an address back. Each
// case feeds in values that must be refused. It then checks the message shown and which field
// receives the focus, and checks that no field was overwritten.
TEST_F(ModbusPageTest, TheCalculatorRefusesWhatIsOutOfRange) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 3);
    dialog.show();
    dialog.OnToggleCalculator();
    constexpr const char* kUnitMessage = "Invalid input!\n\n2 <= Modbus Unit ID <= 247";
    constexpr const char* kRegisterMessage = "Invalid input!\n\n0 <= Register Address <= 65535";
    constexpr const char* kAddressMessage = "Invalid input!\n\n0xF0000000 <= MemMap Address <= 0xF1EBFFFE";
    struct Case {
        int direction;
        const char* unitId;
        const char* registerAddress;
        const char* address;
        const char* message;
        int focus;
    };
    // Cases with a message give the rule for the first field that fails. An empty field gives no
    // message, but it still takes the focus, as the last three cases show.
    const Case cases[] = {
        {1, "248", "0", "", kUnitMessage, Page::kUnitIdEditId},
        {1, "1", "0", "", kUnitMessage, Page::kUnitIdEditId},
        {1, "-5", "0", "", kUnitMessage, Page::kUnitIdEditId},
        {1, "-4294967294", "0", "", kUnitMessage, Page::kUnitIdEditId},  // not 2 by wrapping round
        {1, "2", "65536", "", kRegisterMessage, Page::kRegisterEditId},
        {1, "2", "-1", "", kRegisterMessage, Page::kRegisterEditId},
        {1, "2", "-4294901761", "", kRegisterMessage, Page::kRegisterEditId},  // not 65535
        {-1, "", "", "F1EC0000", kAddressMessage, Page::kMemMapEditId},
        {-1, "", "", "EFFFFFFF", kAddressMessage, Page::kMemMapEditId},
        {-1, "", "", "F00G", kAddressMessage, Page::kMemMapEditId},
        {1, "", "0", "", nullptr, Page::kUnitIdEditId},   // empty: a beep only
        {1, "7", "", "", nullptr, Page::kRegisterEditId},
        {-1, "", "", "", nullptr, Page::kMemMapEditId},
    };
    for (const Case& c : cases) {
        // The list of shown texts is cleared per case, so each check sees only this conversion's
        // message.
        shown.clear();
        EditOf(&dialog, Page::kUnitIdEditId)->setText(QString::fromLatin1(c.unitId));
        EditOf(&dialog, Page::kRegisterEditId)->setText(QString::fromLatin1(c.registerAddress));
        EditOf(&dialog, Page::kMemMapEditId)->setText(QString::fromLatin1(c.address));
        // Called directly with the direction rather than through a button, so the same loop covers
        // both ways.
        dialog.OnConvert(c.direction);
        const std::string what = std::string(c.unitId) + "/" + c.registerAddress + "/" + c.address;
        if (c.message) EXPECT_EQ(std::vector<std::string>{c.message}, ShownTexts()) << what;
        else EXPECT_TRUE(ShownTexts().empty()) << what;
        // The refused or empty field gets the focus, so the user can correct it at once.
        EXPECT_EQ(c.focus, ControlIdOf(dialog.focusWidget())) << what;
        // Nothing was converted.
        EXPECT_EQ(QString::fromLatin1(c.address), EditOf(&dialog, Page::kMemMapEditId)->text()) << what;
        EXPECT_EQ(QString::fromLatin1(c.unitId), EditOf(&dialog, Page::kUnitIdEditId)->text()) << what;
    }
}

// Records the dialog's size before the calculator is shown, then checks that closing the
// calculator returns to exactly that size. The list must stay usable in both states.
TEST_F(ModbusPageTest, TheToggleShowsTheCalculatorAndReturnsToTheFirstSize) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 3);
    dialog.show();
    // Lets the show and layout events run, so the size read next is the laid-out size.
    QApplication::processEvents();
    auto* toggle = static_cast<QPushButton*>(FindControl(&dialog, Page::kToggleId));
    QWidget* group = FindControl(&dialog, Page::kGroupId);
    const QSize first = dialog.size();
    EXPECT_EQ(QStringLiteral("Advanced"), toggle->text());
    EXPECT_FALSE(group->isVisible());

    toggle->click();
    // The group becomes visible only after the events the click queued have been processed.
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Basic"), toggle->text());
    EXPECT_TRUE(group->isVisible());
    // Showing the calculator makes the dialog taller, not just rearranged within the same height.
    EXPECT_GT(dialog.height(), first.height());
    EXPECT_GT(dialog.List()->height(), 40);  // the list stays in view above the calculator
    EXPECT_TRUE(FindControl(&dialog, Page::kPictureId)->isVisible());

    toggle->click();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Advanced"), toggle->text());
    EXPECT_FALSE(group->isVisible());
    // The dialog returns to the recorded size exactly, not merely to a smaller one.
    EXPECT_EQ(first, dialog.size());
    EXPECT_GT(dialog.List()->height(), 40);
}

// Checks the stored object, not the dialog. After OK, unit 3 has exactly one Modbus object,
// holding the code of the chosen format.
TEST_F(ModbusPageTest, ConfigurationStoresTheChosenFormat) {
    NewDocument();
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 3);
    dialog.show();
    // Without "Used" checked, accepting would store nothing for the unit.
    Used(&dialog, Page::kUsedId)->setChecked(true);
    Edit(&dialog, "Modbus 32-bit Float Format", QStringLiteral("Word Swapped"));
    dialog.accept();
    const auto stored = App().Store().Objects<TlvModbusObject>().OfUnit(3);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(CMM_Modbus::kWordSwapped, stored[0]->GetArea().floatFormat.value);
}

}  // namespace
