// Tools > Serial Ports...: the COM port numbers of tag databases and tools open the devices the
// user chooses, stored in the per-user settings; a row left at its standard device stores
// nothing, a path that cannot be a device is refused naming the port, Cancel changes nothing.

#include <QComboBox>

#include "app/AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "platform/SerialPortNames.h"
#include "tools/TlvDlgSerialPorts.h"
#include "tools/ToolDialogsRegistration.h"

namespace {

// Stored reads the choices back from the per-user settings, so the tests see what was persisted
// and not only the in-memory map.
class SerialPortsDialog : public apptest::AppFixture {
protected:
    std::map<int, std::string> Stored() const { return platform::LoadSerialDeviceChoices(settings); }
};

TEST_F(SerialPortsDialog, OffersThePortsPresentAndStoresTheChoices) {
    // COM2 and COM40 start out chosen; the present list adds extra devices to offer.
    App().DeviceAccess().serialDevices = {{2, "/dev/ttyUSB0"}, {40, "/dev/ttyACM3"}};
    const std::vector<std::string> present{"/dev/serial/by-id/usb-FTDI_RS485-if00-port0", "/dev/ttyUSB0"};
    TlvDlgSerialPorts dialog(App(), present);

    // Rows run from COM1 to COM16, plus any chosen port beyond them, which is why COM40 has a row
    // and COM17 has none.
    ASSERT_NE(dialog.DeviceBox(16), nullptr);
    ASSERT_NE(dialog.DeviceBox(40), nullptr) << "a chosen port beyond the first rows keeps its row";
    EXPECT_EQ(dialog.DeviceBox(17), nullptr);
    // Each port's standard device is /dev/ttyS followed by one less than its number, so COM1 is
    // ttyS0 and COM3 is ttyS2. That device is listed first, followed by the present devices.
    EXPECT_EQ(dialog.DeviceBox(1)->currentText(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(dialog.DeviceBox(2)->currentText(), QStringLiteral("/dev/ttyUSB0"));
    QComboBox* com3 = dialog.DeviceBox(3);
    ASSERT_EQ(com3->count(), 3);
    EXPECT_EQ(com3->itemText(0), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(com3->itemText(1), QStringLiteral("/dev/serial/by-id/usb-FTDI_RS485-if00-port0"));

    com3->setCurrentIndex(1);
    // A row set back to its standard device is dropped from the stored map, as is COM2 here; the
    // surrounding spaces on COM5 are trimmed.
    dialog.DeviceBox(2)->setCurrentText(QStringLiteral("/dev/ttyS1"));  // back to the standard device
    dialog.DeviceBox(5)->setCurrentText(QStringLiteral("  /dev/rs485  "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::map<int, std::string> expected{
        {3, "/dev/serial/by-id/usb-FTDI_RS485-if00-port0"}, {5, "/dev/rs485"}, {40, "/dev/ttyACM3"}};
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(App().DeviceAccess().serialDevices, expected);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SerialPortsDialog, RefusesWhatCannotNameADeviceAndCancelKeepsEverything) {
    App().DeviceAccess().serialDevices = {{2, "/dev/ttyUSB0"}};
    // The choices are persisted first, so Cancel can be checked against the settings as well as
    // the map.
    platform::StoreSerialDeviceChoices(settings, App().DeviceAccess().serialDevices);
    // The bad values are a relative path, a path without its leading slash, and one holding a tab.
    // Each is refused with a single message starting "COM4: ", and the dialog stays open.
    for (const char* bad : {"ttyUSB1", "dev/ttyUSB1", "/dev/tty\tUSB1"}) {
        TlvDlgSerialPorts dialog(App(), {});
        dialog.show();
        dialog.DeviceBox(4)->setCurrentText(QString::fromLatin1(bad));
        ui.shown.clear();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << bad;
        ASSERT_EQ(ui.shown.size(), 1u) << bad;
        EXPECT_EQ(ui.shown[0].text.rfind("COM4: ", 0), 0u) << ui.shown[0].text;
        dialog.reject();
    }
    // Changing a row and then cancelling must leave both the settings and the in-memory map as
    // they were.
    TlvDlgSerialPorts dialog(App(), {});
    dialog.DeviceBox(2)->setCurrentText(QStringLiteral("/dev/ttyUSB7"));
    dialog.reject();
    EXPECT_EQ(Stored(), (std::map<int, std::string>{{2, "/dev/ttyUSB0"}}));
    EXPECT_EQ(App().DeviceAccess().serialDevices, (std::map<int, std::string>{{2, "/dev/ttyUSB0"}}));
}

}  // namespace
