// The "Update Firmware" host with its serial page (over a pseudo-terminal reached as COM1 through
// a scratch folder's "tty0" link) and its pass-through page (a simulated controller whose serial
// line carries units 1 and 2), and the two install choice dialogs.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "app/AppTestSupport.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/WarningBeep.h"
#include "platform/IniFile.h"
#include "sim/DeviceSimulator.h"
#include "sim/FirmwareTransferBehaviour.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "support/EventLoopWait.h"
#include "tools/CDlgEthernetPassthrough.h"
#include "tools/CDlgSerialDirect.h"
#include "tools/TlvDlgInstallChoice.h"
#include "tools/TlvDlgInstallMaster.h"
#include "memmap/client/FirmwareTransferBlock.h"

namespace {

using testsupport::WaitFor;
using Serial = CDlgSerialDirect;
using Pass = CDlgEthernetPassthrough;

// A firmware image for the first serial model (image code 99 at offset 1010).
std::string Image(std::size_t bytes = 3000) {
    // Each byte is i*7+3 wrapped to 8 bits: byte 0 is 3, byte 1 is 10, byte 37 is 262-256=6; bytes
    // must be at least 1012 so that positions 1010 and 1011 lie inside.
    std::string image(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) image[i] = static_cast<char>(i * 7 + 3);
    image[1010] = 0;
    image[1011] = 99;
    return image;
}

// Tests that run an update start their units through StartPty or StartController before Open, and
// each Open builds a new host.
class FirmwarePages : public apptest::AppFixture {
protected:
    // The host is built on App(), so it is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        host.reset();
        apptest::AppFixture::TearDown();
    }

    // Unit 1 on the pty; the settings file and the image in the scratch folder.
    void StartPty(devsim::FirmwareTransferOptions options = {}) {
        // The behaviour is made here, not with the fixture, so that it carries the options this
        // test passes.
        block1 = std::make_unique<devsim::FirmwareTransferBehaviour>(unit1, options);
        block1->Install();
        std::string error;
        ASSERT_TRUE(front1.StartPty(&error)) << error;
        std::filesystem::create_symlink(front1.TerminalPath(), folder.Path() / "tty0");
        // With this prefix the tty0 link is the path the first port reaches, as the serial
        // update's report of PC serial port 1 shows.
        App().DeviceAccess().serialDevicePrefix = (folder.Path() / "tty").string();
    }
    // Units 1 and 2 behind the controller.
    void StartController(devsim::FirmwareTransferOptions options = {}) {
        // Unit 1 is the controller's own front end, given when the controller was constructed;
        // unit 2's front end is added to its serial line before Start.
        block1 = std::make_unique<devsim::FirmwareTransferBehaviour>(unit1, options);
        block1->Install();
        block2.Install();
        controller.AddSerialDevice(front2);
        ASSERT_TRUE(controller.Start());
    }

    // An empty settingsText writes no settings file, so the page falls back to its defaults;
    // image.bin is written on every call.
    TlvFirmwarePage& Open(int mode, const std::string& settingsText = {}, std::size_t imageBytes = 3000) {
        folder.Write("image.bin", Image(imageBytes));
        if (!settingsText.empty()) folder.Write("FirmwareInstallSettings.ini", settingsText);
        host = std::make_unique<TlvDlgInstallMaster>(App(), mode);
        // The settings path, periods and install polling are set on the page before show().
        Page().SetSettingsPath(SettingsPath());
        Page().SetPeriods(5, 5);
        Page().SetInstallPolling(1, 2000);
        host->show();
        QApplication::processEvents();
        return Page();
    }
    // Valid only after Open and before the host is reset.
    TlvFirmwarePage& Page() { return *host->Page(); }
    std::string SettingsPath() const { return (folder.Path() / "FirmwareInstallSettings.ini").string(); }
    std::string ImagePath() const { return (folder.Path() / "image.bin").string(); }

    // The casts are unchecked: each id must name a control of that type.
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(FindControl(host.get(), id)); }
    QComboBox* Combo(int id) { return static_cast<QComboBox*>(FindControl(host.get(), id)); }
    QPushButton* Button(int id) { return static_cast<QPushButton*>(FindControl(host.get(), id)); }

    // Fills the serial page for unit 1 on COM1.
    void FillSerial(const char* address = "1", const char* timeout = "300") {
        // Index n of the port combo is COM n+1: index 0 is COM1 here, and index 3 is written back
        // as COM4.
        Combo(Serial::kComPortId)->setCurrentIndex(0);
        Edit(Serial::kAddressId)->setText(QString::fromLatin1(address));
        Edit(Serial::kTimeoutId)->setText(QString::fromLatin1(timeout));
        Edit(Serial::kFileId)->setText(QString::fromStdString(ImagePath()));
    }
    // Serial port index 1 is reported as serial port 1; the host is loopback and the port is the
    // controller's TCP port, so StartController must have run.
    void FillPassThrough(const char* addresses, const char* timeout = "300") {
        Edit(Pass::kHostId)->setText(QStringLiteral("127.0.0.1"));
        Edit(Pass::kPortId)->setText(QString::number(controller.TcpPort()));
        Edit(Pass::kTimeoutId)->setText(QString::fromLatin1(timeout));
        Combo(Pass::kSerialPortId)->setCurrentIndex(1);
        Edit(Pass::kAddressesId)->setText(QString::fromLatin1(addresses));
        Edit(Pass::kFileId)->setText(QString::fromStdString(ImagePath()));
    }
    // Starts the update and waits until the page is idle again.
    bool RunUpdate() {
        Page().OnStartUpdate();
        return WaitFor([this] { return !Page().InProgress(); });
    }

    // Members are built in declaration order, so the units exist before block2, the front ends and
    // the controller that are built on them, and are destroyed after them.
    devsim::DeviceSimulator unit1, unit2;
    std::unique_ptr<devsim::FirmwareTransferBehaviour> block1;
    devsim::FirmwareTransferBehaviour block2{unit2};
    devsim::SerialFrontEnd front1{unit1, 1}, front2{unit2, 2};
    devsim::PassThroughController controller{front1};
    std::unique_ptr<TlvDlgInstallMaster> host;
};

TEST_F(FirmwarePages, SerialSettingsReadWithDefaultsAndWrittenBack) {
    struct Case {
        const char* file;
        int comIndex;
        const char* baud;
        const char* timeout;
        const char* address;
        const char* type;
        const char* firmware;
    } const cases[] = {
        // No [SERIAL] section: the defaults.
        {"[PASSTHROUGH]\r\nComPort=COM9\r\n", 0, "115200", "3000", "0", "QM-157", ""},
        {"[serial]\r\ncomport = com2\r\nBaudRate=96\r\nSerialTimeout=250\r\nSerialAddress=7\r\nDevice=qm-158\r\n"
         "FirmwareFile=/x/y.bin\r\n",
         1, "9600", "250", "7", "QM-158", "/x/y.bin"},
        // A text that matches nothing leaves no selection.
        {"[SERIAL]\r\nComPort=COM256\r\nBaudRate=999\r\n", -1, "", "3000", "0", "QM-157", ""},
    };
    // Each case opens a fresh host on its own file. The second shows that section, keys and values
    // match regardless of case and that a stored BaudRate of 96 shows as 9600; the third that
    // COM256, past the 255 ports, and 999 select nothing while the other fields keep their
    // defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Open(TlvDlgInstallMaster::kModeSerial, c.file);
        EXPECT_EQ(Combo(Serial::kComPortId)->count(), 255);
        EXPECT_EQ(Combo(Serial::kComPortId)->currentIndex(), c.comIndex);
        EXPECT_EQ(Combo(Serial::kBaudId)->currentText(), QString::fromLatin1(c.baud));
        EXPECT_EQ(Edit(Serial::kTimeoutId)->text(), QString::fromLatin1(c.timeout));
        EXPECT_EQ(Edit(Serial::kAddressId)->text(), QString::fromLatin1(c.address));
        EXPECT_EQ(Combo(Serial::kTypeId)->currentText(), QString::fromLatin1(c.type));
        EXPECT_EQ(Edit(Serial::kFileId)->text(), QString::fromLatin1(c.firmware));
        // Resetting the host makes the next Open read its file again.
        host.reset();
    }

    // With no port chosen Start Update beeps and puts the focus on the port list.
    Open(TlvDlgInstallMaster::kModeSerial, "[SERIAL]\r\nComPort=LPT1\r\n");
    // LPT1 matches no entry of the port list, so no port is chosen.
    Edit(Serial::kFileId)->setText(QString::fromStdString(ImagePath()));
    const int beeps = WarningBeepCount();
    Page().OnStartUpdate();
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    EXPECT_TRUE(Combo(Serial::kComPortId)->hasFocus());
    EXPECT_FALSE(Page().InProgress());

    // Done writes the page's values and the connection type, keeping other lines.
    Combo(Serial::kComPortId)->setCurrentIndex(3);
    // Index 3 is written as COM4; the type, left alone, keeps its default QM-157, and Done also
    // hides the host.
    Button(TlvFirmwarePage::kDoneId)->click();
    platform::IniFile file;
    std::string reason;
    ASSERT_TRUE(file.Load(SettingsPath(), reason)) << reason;
    EXPECT_EQ(file.Get("INSTALL", "ConnectionType", ""), "Serial");
    EXPECT_EQ(file.Get("SERIAL", "ComPort", ""), "COM4");
    EXPECT_EQ(file.Get("SERIAL", "Device", ""), "QM-157");
    EXPECT_EQ(file.Get("SERIAL", "FirmwareFile", ""), ImagePath());
    EXPECT_TRUE(WaitFor([this] { return !host->isVisible(); }));
}

TEST_F(FirmwarePages, StartUpdateChecksTheFileAndTheType) {
    Open(TlvDlgInstallMaster::kModeSerial);
    FillSerial();
    // An empty file name only beeps, with no message.
    Edit(Serial::kFileId)->clear();
    const int beeps = WarningBeepCount();
    Page().OnStartUpdate();
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    EXPECT_TRUE(ui.shown.empty());

    const std::string missing = (folder.Path() / "missing.bin").string();
    Edit(Serial::kFileId)->setText(QString::fromStdString(missing));
    // A name that does not exist is reported with that name.
    Page().OnStartUpdate();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "The Firmware File " + missing + " does not exist.");

    // An image for another model: the question, and No stops before anything is written.
    Edit(Serial::kFileId)->setText(QString::fromStdString(ImagePath()));
    // Type index 1 is not the model whose code the image carries, so the page asks; the No queued
    // in answers is what the recording hooks hand back to that question.
    Combo(Serial::kTypeId)->setCurrentIndex(1);
    ui.answers.push_back(platform::Answer::No);
    Page().OnStartUpdate();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text,
              "The Firmware File selected may not be compatible with the Device Type selected. Are you sure you "
              "want to continue?");
    EXPECT_FALSE(Page().InProgress());
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    // The link opens the firmware downloads page; "..." puts the chosen file into the edit.
    static_cast<QPushButton*>(FindControl(host.get(), Serial::kLinkId))->click();
    // The link hands exactly one address to the recording opener.
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], "https://www.talvane.example/downloads/firmware/");
    // The browse button takes the next queued file dialog answer and puts it in the edit; the
    // filter it offered is checked too.
    fileDialogs.answers.push_back(QStringLiteral("/chosen/image.bin"));
    Button(Serial::kBrowseId)->click();
    EXPECT_EQ(Edit(Serial::kFileId)->text(), QStringLiteral("/chosen/image.bin"));
    EXPECT_EQ(fileDialogs.asked.back().filter,
              QStringLiteral("All Compatible File Types (*.bin);;Frell Korel Firmware (*.bin);;All Files (*.*)"));
}

TEST_F(FirmwarePages, SerialUpdateOverThePty) {
    StartPty();
    Open(TlvDlgInstallMaster::kModeSerial);
    FillSerial();
    ASSERT_TRUE(RunUpdate());
    // The report names the port and address, then one line per outcome, each ended by CR LF.
    EXPECT_EQ(Page().Report(), "Updating QM-157 on PC serial port 1 at address 1\r\n\tFirmware update successful.\r\n");
    ASSERT_EQ(block1->Installs(), 1);
    // The whole 3000-byte image reaches the unit.
    EXPECT_EQ(block1->LastInstalledImage().size(), 3000u);
    EXPECT_TRUE(Button(TlvFirmwarePage::kStartId)->isEnabled());
    EXPECT_TRUE(Button(TlvFirmwarePage::kDoneId)->isEnabled());
    EXPECT_FALSE(Button(Serial::kAbortId)->isEnabled());

    // A device that the pre-check cannot reach ends the update at once.
    Edit(Serial::kAddressId)->setText(QStringLiteral("5"));
    Edit(Serial::kTimeoutId)->setText(QStringLiteral("100"));
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(Page().Report(),
              "Updating QM-157 on PC serial port 1 at address 5\r\n\tCannot communicate with device at address 5.\r\n"
              "\tFirmware update failed!\r\n");

    // A port that cannot be opened is no silent device: the report says which and why.
    const std::string gone = (folder.Path() / "ttyUSB9").string();
    // Port 1 now maps to a path that does not exist, so the system's open error text follows the
    // failed check in the report.
    App().DeviceAccess().serialDevices[1] = gone;
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(Page().Report(),
              "Updating QM-157 on PC serial port 1 at address 5\r\n\tCannot communicate with device at address 5.\r\n"
              "\tThe serial port " + gone + " cannot be opened: No such file or directory\r\n"
              "\tFirmware update failed!\r\n");
}

TEST_F(FirmwarePages, ADeviceThatFallsSilentIsRetriedTwiceThenGivenUp) {
    devsim::FirmwareTransferOptions options;
    // The unit stops answering after one piece, so every attempt fails the same way, with error
    // -9.
    options.silentAfterPieces = 1;
    StartPty(options);
    Open(TlvDlgInstallMaster::kModeSerial);
    FillSerial("1", "100");
    // One first attempt and two retries, each with the same failure text, then the hint; the page
    // is idle again afterwards.
    ASSERT_TRUE(RunUpdate());
    const std::string failed = "\tFirmware update failed.\r\n\tError #: -9 - The transfer was interrupted. It may "
                               "succeed when it is tried again.\r\n";
    EXPECT_EQ(Page().Report(), "Updating QM-157 on PC serial port 1 at address 1\r\n" + failed +
                                   "\tRetry attempt #1..." + failed + "\tRetry attempt #2..." + failed +
                                   "\tMake sure the device is ON.\r\n");
    EXPECT_TRUE(Button(TlvFirmwarePage::kStartId)->isEnabled());
}

TEST_F(FirmwarePages, PassThroughUpdatesEveryAddressOfTheList) {
    StartController();
    Open(TlvDlgInstallMaster::kModePassThrough);
    // The two-wire box starts checked.
    EXPECT_TRUE(static_cast<QCheckBox*>(FindControl(host.get(), Pass::kTwoWireId))->isChecked());
    // The empty entry between the commas is skipped, so addresses 1 and 2 are updated in list
    // order, their reports separated by a blank line.
    FillPassThrough("1,,2");
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(Page().Report(),
              "Updating QM-157 on serial port 1 at address 1\r\n\tFirmware update successful.\r\n\r\n"
              "Updating QM-157 on serial port 1 at address 2\r\n\tFirmware update successful.\r\n");
    EXPECT_EQ(block1->Installs(), 1);
    EXPECT_EQ(block2.Installs(), 1);

    // An address nobody answers is reported on the next tick, then the next one runs.
    FillPassThrough("7, 2", "100");
    // Spaces after commas are accepted; address 7 fails and the list still goes on to 2.
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(Page().Report(),
              "Updating QM-157 on serial port 1 at address 7\r\n\tCannot communicate with device at address 7.\r\n"
              "\tFirmware update failed!\r\n\r\n"
              "Updating QM-157 on serial port 1 at address 2\r\n\tFirmware update successful.\r\n");

    // Out of range or too many: refused with a message, nothing starts.
    std::string many;
    // 257 copies of "1," make a list of 257 addresses, one above the limit; repeated addresses
    // count.
    for (int i = 0; i < 257; ++i) many += "1,";
    struct Case {
        std::string list;
        std::string message;
    } const refused[] = {
        {"1,300", "An invalid serial address of 300 has been entered."},
        {many, "At most 256 serial addresses can be entered."},
    };
    // Each refused list gives exactly one message and starts no update.
    for (const Case& c : refused) {
        ui.shown.clear();
        FillPassThrough(c.list.c_str());
        Page().OnStartUpdate();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, c.message);
        EXPECT_FALSE(Page().InProgress());
    }
    // Blanks only count as an empty list: a beep.
    const int beeps = WarningBeepCount();
    FillPassThrough(" , ");
    Page().OnStartUpdate();
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    EXPECT_FALSE(Page().InProgress());
}

// Slows every image piece so that an update is still running when the test acts.
void SlowPieces(devsim::DeviceSimulator& unit) {
    // Every write into the transfer window sleeps 30 ms before returning 0, so with a 100000-byte
    // image the update is still running when the test acts.
    unit.OnWrite(fwxfer::kWindowAddress, fwxfer::kWindowAddress + 0xFFFFF, [](devsim::DeviceSimulator&, const devsim::HookCall&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::uint8_t{0};
    });
}

TEST_F(FirmwarePages, AnAbortDoesNotGoOnToTheNextAddress) {
    StartController();
    SlowPieces(unit1);
    Open(TlvDlgInstallMaster::kModePassThrough, {}, 100000);
    FillPassThrough("1,2", "2000");
    Page().OnStartUpdate();
    // More than four entries in unit 1's log show the transfer has begun before abort is clicked.
    ASSERT_TRUE(WaitFor([this] { return unit1.Log().size() > 4; }));
    // Yes confirms the question the abort button asks.
    ui.answers.push_back(platform::Answer::Yes);
    Button(Pass::kAbortId)->click();
    ASSERT_TRUE(WaitFor([this] { return !Page().InProgress(); }));
    // The report stops at address 1 with no line end: address 2 never starts and neither unit
    // installs.
    EXPECT_EQ(Page().Report(), "Updating QM-157 on serial port 1 at address 1\r\n\tFirmware update ABORTED!");
    EXPECT_EQ(block1->Installs(), 0);
    EXPECT_EQ(block2.Installs(), 0);
}

TEST_F(FirmwarePages, ClosingTheHostDuringAnUpdateAsksAndClosesOnceItHasEnded) {
    StartController();
    SlowPieces(unit1);
    Open(TlvDlgInstallMaster::kModePassThrough, {}, 100000);
    FillPassThrough("1", "2000");
    Page().OnStartUpdate();
    ASSERT_TRUE(WaitFor([this] { return unit1.Log().size() > 4; }));

    // A No to the question keeps the host open and the update running.
    ui.answers.push_back(platform::Answer::No);
    host->close();
    ASSERT_EQ(ui.shown.back().text, "Are you sure you want to abort the firmware update?");
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(Page().InProgress());

    ui.answers.push_back(platform::Answer::Yes);
    // Yes on reject marks the close pending; the host hides only after the update has ended, and
    // the report shows it aborted.
    host->reject();
    EXPECT_TRUE(host->ClosePending());
    ASSERT_TRUE(WaitFor([this] { return !host->isVisible(); }));
    EXPECT_FALSE(Page().InProgress());
    EXPECT_EQ(Page().Report(), "Updating QM-157 on serial port 1 at address 1\r\n\tFirmware update ABORTED!");
}

TEST_F(FirmwarePages, ChoiceDialogsHandBackTheChosenButton) {
    struct Case {
        const TlvDlgInstallChoice::Declaration* declaration;
        int check;  // control to check, 0: none
        int expected;
    } const cases[] = {
        {&TlvDlgInstallChoice::kSerial, 0, tool_dialogs::kSerialChoiceRs485},
        {&TlvDlgInstallChoice::kSerial, 1007, tool_dialogs::kSerialChoiceRs232},
        {&TlvDlgInstallChoice::kEthernet, 1005, tool_dialogs::kEthernetChoiceDirect},
        {&TlvDlgInstallChoice::kEthernet, 1006, tool_dialogs::kEthernetChoicePassThrough},
    };
    // Button 1 accepts the dialog and writes the checked choice into choice; with nothing checked
    // the serial dialog gives kSerialChoiceRs485.
    for (const Case& c : cases) {
        int choice = -1;
        TlvDlgInstallChoice dialog(App(), *c.declaration, &choice);
        dialog.show();
        if (c.check) static_cast<QRadioButton*>(FindControl(&dialog, c.check))->setChecked(true);
        static_cast<QPushButton*>(FindControl(&dialog, 1))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(choice, c.expected);
    }
    int untouched = -1;
    TlvDlgInstallChoice dialog(App(), TlvDlgInstallChoice::kSerial, &untouched);
    dialog.show();
    // Button 2 closes without writing, leaving untouched at -1.
    static_cast<QPushButton*>(FindControl(&dialog, 2))->click();
    EXPECT_EQ(untouched, -1);
}

}  // namespace
