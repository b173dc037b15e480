/*
 * Tests the I/O unit form (TlvDlgEditIOUnit) in add and edit mode by setting its controls by id
 * and calling accept. Each test then checks what the store holds: the unit's class and point
 * table, its email and stream objects, its device connection and its further addresses. A refused
 * accept leaves the dialog open and the store untouched. The IP address sub-dialog is answered
 * through handlers registered with the dialog registry. The type is selected before other fields,
 * because it decides which controls and connection page are shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "controls/ControlIds.h"
#include "controls/FillComboWithObjectNames.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "framework/util/NetworkUtils.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvDigitalAnalogIoUnit.h"

namespace {

using namespace dialogtest;
using Dlg = TlvDlgEditIOUnit;

class EditIOUnit : public DialogFixture {
protected:
    // The caller must name the widget type the id really has, since the cast is not checked.
    template <typename T = QWidget>
    static T* Control(QWidget* dialog, int id) {
        return static_cast<T*>(FindControl(dialog, id));
    }
    static void SetText(QWidget* dialog, int id, const char* text) {
        Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
    }
    // The 64-bit key is split into its low and high 32-bit halves for the definition lookup, and
    // the combo entry for that definition is selected.
    void SelectType(QWidget* dialog, std::uint64_t key) {
        const auto* type = App().Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key),
                                                                         static_cast<std::uint32_t>(key >> 32));
        auto* box = Control<QComboBox>(dialog, Dlg::kType);
        box->setCurrentIndex(FindComboDefinition(box, type));
    }
    // Adds a unit through the add form; the created unit, or null when OK was refused.
    std::unique_ptr<TlvIoUnit> Add(const char* name, std::uint64_t key,
                                   const std::function<void(Dlg&)>& fill = {}) {
        // Add mode: no parent and no unit to edit.
        Dlg dialog(App(), nullptr, true, nullptr);
        SetText(&dialog, Dlg::kName, name);
        SelectType(&dialog, key);
        if (fill) fill(dialog);
        // Accept runs validation. On a refusal, TakeCreatedUnit returns null.
        dialog.accept();
        return dialog.TakeCreatedUnit();
    }
    // Edits the stored unit; whether OK closed the dialog.
    bool Edit(const char* name, const std::function<void(Dlg&)>& fill) {
        auto unit = UnitNamed(name);
        // Edit mode on a copy of the stored unit.
        Dlg dialog(App(), nullptr, false, unit.get());
        fill(dialog);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    // The IP address dialog answers with this entry.
    void AnswerAddressDialog(TlvIpAddressEntry entry) {
        // The entry is captured by value. Each call replaces the handler, so each button click
        // uses the answer registered just before it.
        App().Dialogs().RegisterModal(TlvDlgEditIPAddress::kSpec, [entry](const EditIpAddressArgs& args) {
            *args.result = entry;
            return DialogRegistry::kOk;
        });
    }
};

TEST_F(EditIOUnit, AddMakesTheTypesClassWithItsTablesAndCompanions) {
    struct Case {
        std::uint64_t key;
        const char* name;
        bool temperature;
        bool serialPage;
    } cases[] = {
        {kEthernetDigital, "Dig", false, false},
        {kEthernetAnalog, "Ana", true, false},
        {kEthernetMixed, "Mix", true, false},
        {kSerialMixed, "Ser", true, true},
        {kSerialDigital, "Old", false, true},  // kept by its serial address, though outside 0x300
    };
    for (const Case& c : cases) {
        Dlg dialog(App(), nullptr, true, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Add I/O Unit");
        SetText(&dialog, Dlg::kName, c.name);
        SelectType(&dialog, c.key);
        // isHidden is used because the dialog is never shown. Only types with a temperature option
        // reveal the Fahrenheit box.
        EXPECT_EQ(!FindControl(&dialog, Dlg::kFahrenheit)->isHidden(), c.temperature) << c.name;
        EXPECT_EQ(dialog.findChild<QStackedWidget*>()->currentIndex(), c.serialPage ? 1 : 0) << c.name;
        // Serial-page types take the address in the controller address field, and the others take
        // it as the host.
        SetText(&dialog, c.serialPage ? Dlg::kControllerAddress : Dlg::kHost, "10.0.0.5");
        dialog.accept();
        // On failure, the last shown message is printed.
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.name << " " << (ui.shown.empty() ? "" : ui.shown.back().text);
        const auto created = dialog.TakeCreatedUnit();
        ASSERT_TRUE(created);
        const auto stored = UnitNamed(c.name);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetId(), created->GetId());
        EXPECT_EQ(stored->GetTypeKey(), c.key);
        // A description left empty is stored as a single space.
        EXPECT_EQ(stored->GetDescription().str(), " ");
        EXPECT_EQ(stored->GetPointSlotCount(), stored->GetUnitDefinition()->GetPointCount());
        // A unit counts as digital, or analog, exactly when its key meets the mask in that line,
        // so a mixed key can give both classes.
        EXPECT_EQ(dynamic_cast<TlvDigitalIoUnit*>(stored.get()) != nullptr, (c.key & 0x01172007u) != 0) << c.name;
        EXPECT_EQ(dynamic_cast<TlvAnalogIoUnit*>(stored.get()) != nullptr, (c.key & 0x02005008u) != 0) << c.name;
        // Each added unit gets exactly one email object and one stream object.
        EXPECT_EQ(App().Store().Objects<TlvEmailObject>().OfUnit(created->GetId()).size(), 1u);
        EXPECT_EQ(App().Store().Objects<TlvStreamObject>().OfUnit(created->GetId()).size(), 1u);
        const TlvDeviceConnection* connection = App().Store().FindDeviceConnection(c.name);
        ASSERT_NE(connection, nullptr);
        // The connection is named after the unit: pass-through for serial-page types, Ethernet
        // otherwise, with the default timeout.
        EXPECT_EQ(connection->GetConnectionType(),
                  c.serialPage ? TlvDeviceConnection::kTypePassThrough : TlvDeviceConnection::kTypeEthernet);
        EXPECT_EQ(connection->GetTimeout(), TlvDeviceConnection::kDefaultTimeoutMs);
        // Only Ethernet types store the host as the unit's address.
        EXPECT_EQ(AddressesOf(created->GetId()),
                  c.serialPage ? std::vector<std::string>{} : std::vector<std::string>{"10.0.0.5"});
        EXPECT_NE(stored->GetTreeItem(), nullptr);
    }
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(EditIOUnit, RefusalsKeepTheDialogOpenAndTheStoreUnchanged) {
    AddTypedUnit("Unit1", kEthernetDigital, "10.0.0.1");
    AddTypedUnit("Other", kEthernetDigital, "10.0.0.2");
    // A connection with no unit still claims its name, which the third case collides with.
    AddConnection(std::make_unique<TlvEthernetConnection>("Spare", 1000, "10.0.0.9", 2001));
    struct Case {
        const char* name;
        std::uint64_t key;
        const char* host;
        const char* interval;  // with the watchdog No, the box hidden
        const char* message;
    } cases[] = {
        {"", kEthernetDigital, "10.0.0.5", "0.5", "Please enter a name for the I/O unit.\n"},
        {"UNIT1", kEthernetDigital, "10.0.0.5", "0.5",
         "This name already exists. Please enter a\nunique name for the I/O unit.\n"},
        {"Spare", kEthernetDigital, "10.0.0.5", "0.5",
         "A device connection named Spare already exists in this tag database."},
        {"Ctl", kController, "10.0.0.5", "0.5", Dlg::kIncompatibleType},
        {"Zero", kEthernetDigital, "10.0.0.5", "0", "Please enter a number between 0.001 and 1000."},
        {"Text", kEthernetDigital, "10.0.0.5", "x", "Please enter a number."},
        {"NoHost", kEthernetDigital, "0.0.0.0", "0.5", nullptr},
        {"BadHost", kEthernetDigital, "a", "0.5", "Host Name can not be one character"},
    };
    // The hidden interval box still has its text checked: "0" and "x" are refused with their
    // messages. The all-zero host is refused without any message.
    for (const Case& c : cases) {
        ui.shown.clear();
        const auto created = Add(c.name, c.key, [&](Dlg& dialog) {
            SetText(&dialog, Dlg::kHost, c.host);
            SetText(&dialog, Dlg::kInterval, c.interval);
            EXPECT_TRUE(FindControl(&dialog, Dlg::kInterval)->isHidden());
        });
        EXPECT_FALSE(created) << c.name;
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
    }
    // After every refusal, only the two units and the one connection set up above remain.
    int count = 0;
    Data().GetItemCount(count, TlvModelMasks::kIoUnits, false);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Connections().size(), 1u);

    // Edit form: another unit's name differing in case only is refused as in the add form (the
    // file reader would drop one of the two units on the next open); a case-only change of its
    // own name is a rename.
    ui.shown.clear();
    // The edit form compares names without case, as the add form does, so "OTHER" clashes with
    // Other.
    EXPECT_FALSE(Edit("Unit1", [](Dlg& dialog) { SetText(&dialog, Dlg::kName, "OTHER"); }));
    EXPECT_EQ(Messages(), std::vector<std::string>{"This name already exists. Please enter a\nunique name for the I/O unit.\n"});
    EXPECT_EQ(UnitNamed("Unit1")->GetName().str(), "Unit1");
    EXPECT_EQ(UnitNamed("Other")->GetName().str(), "Other");
    // In edit mode the type combo is disabled.
    EXPECT_TRUE(Edit("Unit1", [](Dlg& dialog) {
        EXPECT_FALSE(FindControl(&dialog, Dlg::kType)->isEnabled());
        SetText(&dialog, Dlg::kName, "Other2");
    }));
    // A change of case in the unit's own name is accepted as a rename.
    EXPECT_TRUE(Edit("Other2", [](Dlg& dialog) { SetText(&dialog, Dlg::kName, "OTHER2"); }));
    EXPECT_EQ(UnitNamed("OTHER2")->GetName().str(), "OTHER2");
}

TEST_F(EditIOUnit, SerialConnectionsKeepTheirPortsAndRates) {
    // The unit gets serial address 7 and no host. Its connection uses port 12 at 14400.
    AddTypedUnit("Far", kSerialMixed, "", 7);
    AddConnection(std::make_unique<TlvSerialConnection>("Far", 1000, 7, 12, 14400));
    // Opened and accepted unchanged: COM12 and 14400 stay, as does the serial address.
    ASSERT_TRUE(Edit("Far", [](Dlg& dialog) {
        EXPECT_EQ(Control<QComboBox>(&dialog, Dlg::kSerialPort)->currentText(), "COM12");
        EXPECT_EQ(Control<QComboBox>(&dialog, Dlg::kBaud)->currentText(), "14400");
    }));
    auto* serial = dynamic_cast<const TlvSerialConnection*>(App().Store().FindDeviceConnection("Far"));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetComPort(), 12);
    EXPECT_EQ(serial->GetBaudRate(), 14400);
    EXPECT_EQ(serial->GetSerialAddress(), 7);
    // Under a direct serial connection, the controller port stays 0.
    EXPECT_EQ(UnitNamed("Far")->GetControllerPort(), 0);

    // comIndex 1 selects COM2, so the stored port is comIndex + 1. The baud text keeps its leading
    // digits: "9600x" is stored as 9600, and "x" as 0.
    struct Case {
        int comIndex;  // in the list COM1..COM8
        const char* baud;
        int code;
        int rate;
    } cases[] = {{1, "9600x", 1, 9600}, {2, "19200", 2, 19200}, {3, "x", 3, 0}, {4, "300", 0, 300}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Edit("Far", [&](Dlg& dialog) {
            Control<QRadioButton>(&dialog, Dlg::kSerialDirect)->click();
            Control<QComboBox>(&dialog, Dlg::kSerialPort)->setCurrentIndex(c.comIndex);
            Control<QComboBox>(&dialog, Dlg::kBaud)->setEditText(QString::fromLatin1(c.baud));
        }));
        serial = dynamic_cast<const TlvSerialConnection*>(App().Store().FindDeviceConnection("Far"));
        ASSERT_NE(serial, nullptr);
        EXPECT_EQ(serial->GetComPort(), c.comIndex + 1);
        EXPECT_EQ(serial->GetBaudRate(), c.rate) << c.baud;
        EXPECT_EQ(UnitNamed("Far")->GetControllerPort(), c.code);
    }
    // Repeated edits replace the one connection rather than adding new ones.
    EXPECT_EQ(Connections().size(), 1u);
    // The port list offers its entries only.
    EXPECT_FALSE(Dlg(App(), nullptr, false, UnitNamed("Far").get()).findChild<QComboBox*>(ControlName(Dlg::kSerialPort))->isEditable());
}

TEST_F(EditIOUnit, FurtherAddressesFollowTheHostInListOrder) {
    const auto unit = AddTypedUnit("Net", kEthernetDigital, "10.0.0.4");
    // A further address equal to the host is not listed, so only the other one appears.
    AddFurtherAddress(unit->GetId(), "10.0.0.4");
    AddFurtherAddress(unit->GetId(), "10.0.0.6");
    ASSERT_TRUE(Edit("Net", [this](Dlg& dialog) {
        auto* list = Control<QListWidget>(&dialog, Dlg::kAddressList);
        ASSERT_EQ(list->count(), 1);  // the unit's own address is not listed
        SetText(&dialog, Dlg::kHost, "10.0.0.5");
        // The answers add one address, then a range of four, then nothing for address 0, which
        // gives six rows. The Modify click replaces row 2, the first address of the range.
        AnswerAddressDialog({false, 0, 0, false, "", ResolveHost("10.0.0.7")});
        Control<QPushButton>(&dialog, Dlg::kAddAddress)->click();
        AnswerAddressDialog({true, ResolveHost("10.0.0.250"), ResolveHost("10.0.0.253"), false, "", 0});
        Control<QPushButton>(&dialog, Dlg::kAddAddress)->click();
        AnswerAddressDialog({false, 0, 0, false, "", 0});  // address 0: nothing added
        Control<QPushButton>(&dialog, Dlg::kAddAddress)->click();
        EXPECT_EQ(list->count(), 6);
        list->item(2)->setSelected(true);
        EXPECT_TRUE(FindControl(&dialog, Dlg::kModifyAddress)->isEnabled());
        AnswerAddressDialog({false, 0, 0, false, "", ResolveHost("10.0.0.8")});
        Control<QPushButton>(&dialog, Dlg::kModifyAddress)->click();
        list->clearSelection();
        list->item(5)->setSelected(true);
        // With two rows selected, Modify is disabled. Delete removes both selected rows, the last
        // two of the range.
        list->item(4)->setSelected(true);
        EXPECT_FALSE(FindControl(&dialog, Dlg::kModifyAddress)->isEnabled());
        Control<QPushButton>(&dialog, Dlg::kDeleteAddress)->click();
    }));
    // The stored order is the new host first, then the remaining list rows in list order.
    EXPECT_EQ(AddressesOf(unit->GetId()),
              (std::vector<std::string>{"10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8", "10.0.0.251"}));
    // The modify request is the one whose arguments are not in add mode. It was given the selected
    // row's text, with host names turned off.
    const auto modify = std::find_if(registry->requests.begin(), registry->requests.end(), [](const auto& r) {
        const auto* args = r.request.template ArgumentsAs<EditIpAddressArgs>();
        return args && !args->add;
    });
    ASSERT_NE(modify, registry->requests.end());
    EXPECT_EQ(modify->template As<EditIpAddressArgs>().text, "10.0.0.250");
    EXPECT_TRUE(modify->template As<EditIpAddressArgs>().hostNamesOff);
}

TEST_F(EditIOUnit, RenameReplacesTheConnectionInPlaceAcrossSaving) {
    AddTypedUnit("Near", kEthernetDigital, "10.0.0.1");
    AddConnection(std::make_unique<TlvEthernetConnection>("Near", 5000, "10.0.0.1", 2001));
    AddTypedUnit("Taken", kEthernetDigital, "10.0.0.2");
    AddConnection(std::make_unique<TlvEthernetConnection>("Taken", 1000, "10.0.0.2", 2001));

    ui.shown.clear();
    // Renaming to another unit's name is refused. The free name is accepted.
    EXPECT_FALSE(Edit("Near", [](Dlg& dialog) { SetText(&dialog, Dlg::kName, "Taken"); }));
    EXPECT_TRUE(Edit("Near", [](Dlg& dialog) { SetText(&dialog, Dlg::kName, "Renamed"); }));
    // After saving and reopening, the renamed connection stays first, keeps its 5000 ms timeout,
    // and no connection under the old name remains.
    SaveAndReopen();
    ASSERT_EQ(Connections().size(), 2u);
    EXPECT_EQ(Connections()[0]->GetName(), "Renamed");
    EXPECT_EQ(Connections()[0]->GetTimeout(), 5000u);
    EXPECT_EQ(App().Store().FindDeviceConnection("Near"), nullptr);
    EXPECT_TRUE(UnitNamed("Renamed"));
}

TEST_F(EditIOUnit, PresetsLockTheTypeAndTextsRefuseControlCharacters) {
    Dlg dialog(App(), nullptr, true, nullptr);
    SelectType(&dialog, kSerialMixed);
    IoUnitConnectionValues preset;
    preset.kind = IoUnitConnectionValues::Kind::SerialDirect;
    preset.comPort = 3;
    preset.baud = 57600;
    preset.serialAddress = 12;
    // The preset fills the serial direct controls, and LockType disables the type combo.
    dialog.PresetConnection(preset);
    dialog.LockType();
    EXPECT_FALSE(FindControl(&dialog, Dlg::kType)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(&dialog, Dlg::kSerialDirect)->isChecked());
    EXPECT_EQ(Control<QComboBox>(&dialog, Dlg::kSerialPort)->currentText(), "COM3");
    EXPECT_EQ(Control<QComboBox>(&dialog, Dlg::kBaud)->currentText(), "57600");
    EXPECT_EQ(Control<QLineEdit>(&dialog, Dlg::kSerialAddress)->text(), "12");

    auto* description = Control<QLineEdit>(&dialog, Dlg::kDescription);
    description->setFocus();
    // Typed tab and return characters are dropped. The pasted text holding a newline is not
    // inserted, which leaves "ab".
    QTest::keyClicks(description, "a\tb");
    QTest::keyClick(description, Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("x\ny"));
    description->paste();
    EXPECT_EQ(description->text(), "ab");
    // The field stops at 127 characters.
    QTest::keyClicks(description, QString(200, QLatin1Char('z')));
    EXPECT_EQ(description->text().size(), 127);
}

TEST_F(EditIOUnit, TheModelSeamOpensTheAddFormWithPresetsAndTheTypeLocked) {
    RegisterUnitDialogs(App());
    // The start unit's watchdog settings, shown below as enabled at 2.5 s, carry into the stored
    // unit.
    TlvDigitalAnalogIoUnit start(1, 8, 0, true, 2.5f, true, false, &App().ModelContext());
    start.SetTypeKey(kSerialMixed);
    start.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(kSerialMixed), 0, 0));
    IoUnitConnectionValues preset;
    preset.kind = IoUnitConnectionValues::Kind::PassThrough;
    preset.host = "10.0.0.2";
    preset.controllerSerialPort = 3;
    preset.baud = 57600;
    preset.serialAddress = 12;
    bool locked = false;
    // The handler records whether the type combo arrived disabled, names the unit and accepts.
    WhenModal([&locked](QWidget* editor) {
        locked = !FindControl(editor, Dlg::kType)->isEnabled();
        static_cast<QLineEdit*>(FindControl(editor, Dlg::kName))->setText("FromImage");
        static_cast<QDialog*>(editor)->accept();
    });
    std::unique_ptr<TlvIoUnit> created;
    // The call returns 1 on acceptance and fills created. The controller serial port preset
    // becomes the unit's controller port.
    ASSERT_EQ(App().ModelContext().dialogs->EditIoUnitWithPresets(start, preset, created), 1);
    EXPECT_TRUE(locked);
    ASSERT_TRUE(created);
    const auto stored = UnitNamed("FromImage");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetTypeKey(), kSerialMixed);
    EXPECT_TRUE(stored->GetWatchdogEnabled());
    EXPECT_FLOAT_EQ(stored->GetWatchdogSeconds(), 2.5f);
    EXPECT_EQ(stored->GetControllerPort(), 3);
    const auto* pass = dynamic_cast<const TlvPassThroughConnection*>(App().Store().FindDeviceConnection("FromImage"));
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->GetIPAddress(), "10.0.0.2");
    EXPECT_EQ(pass->GetBaudRate(), 57600);
    EXPECT_EQ(pass->GetSerialAddress(), 12);

    // A rejected form returns something other than 1 and leaves the out pointer empty.
    WhenModal([](QWidget* editor) { static_cast<QDialog*>(editor)->reject(); });
    std::unique_ptr<TlvIoUnit> none;
    EXPECT_NE(App().ModelContext().dialogs->EditIoUnitWithPresets(start, preset, none), 1);
    EXPECT_FALSE(none);
}

}  // namespace
