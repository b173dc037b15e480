/*
 * Checks how serial device choices, keyed by COM number, are stored in and loaded from a settings
 * group, and how the devices present under a device folder are listed. The first test fills an
 * in-memory settings store with good and malformed entries, loads them, then stores a new set and
 * checks which keys remain. The second builds a fake device tree and a fake sys tree in a scratch
 * folder, so the listing and its order can be checked without real hardware.
 */
#include "platform/SerialPortNames.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/MemorySettings.h"
#include "support/ScratchFolder.h"

namespace {

TEST(SerialPortNames, ChoicesGoThroughTheSettingsAndBadEntriesAreLeftOut) {
    testsupport::MemorySettings settings;
    const char* group = platform::kSerialPortsGroup;
    settings.WriteText(group, "COM2", "/dev/ttyUSB0");
    settings.WriteText(group, "COM255", "/dev/serial/by-id/usb-FTDI_RS485-if00-port0");
    // None of these keys loads as a choice: 0 and 256 lie outside 1..255, 02 has a leading zero, x
    // is not a number, and com3 and Port4 lack the exact prefix. Port4 is checked again after
    // storing, to show that a key outside the COM form survives a store.
    for (const char* key : {"COM0", "COM256", "COM02", "COMx", "com3", "Port4"}) settings.WriteText(group, key, "/dev/ttyUSB1");
    settings.WriteText(group, "COM5", "ttyUSB1");           // not a full path
    settings.WriteText(group, "COM6", "/dev/tty\nUSB1");    // a control character
    settings.WriteText(group, "COM7", "");

    const std::map<int, std::string> expected{{2, "/dev/ttyUSB0"}, {255, "/dev/serial/by-id/usb-FTDI_RS485-if00-port0"}};
    EXPECT_EQ(platform::LoadSerialDeviceChoices(settings), expected);

    // Storing replaces the choices: numbers dropped from them are removed, others kept as they are.
    ASSERT_TRUE(platform::StoreSerialDeviceChoices(settings, {{1, "/dev/ttyACM0"}}));
    EXPECT_EQ(platform::LoadSerialDeviceChoices(settings), (std::map<int, std::string>{{1, "/dev/ttyACM0"}}));
    EXPECT_FALSE(settings.ReadText(group, "COM2").has_value());
    EXPECT_TRUE(settings.ReadText(group, "Port4").has_value());
}

TEST(SerialPortNames, ThePortsPresentAreOfferedStableNamesFirstThenInNumberOrder) {
    testsupport::ScratchFolder folder;
    const auto dev = folder.Path() / "dev";
    const auto sys = folder.Path() / "sys";
    std::filesystem::create_directories(dev / "serial" / "by-id");
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "ttyS12", "ttyprintk", "ttyUSB", "tty5"})
        std::ofstream(dev / name).put('\0');
    std::ofstream(dev / "serial" / "by-id" / "usb-FTDI_RS485-if00-port0").put('\0');
    // ttyS0 and ttyS12 have a UART; ttyS1 is a slot the kernel made without one.
    for (const auto& [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS12", "4"}}) {
        std::filesystem::create_directories(sys / name);
        std::ofstream(sys / name / "type") << type << '\n';
    }
    // The expected order is the by-id link first, then USB ports by number (2 before 10, not in
    // text order), then ACM, then serial ports with a UART. ttyprintk, ttyUSB without a number and
    // tty5 never appear.
    const std::vector<std::string> expected{
        (dev / "serial" / "by-id" / "usb-FTDI_RS485-if00-port0").string(),
        (dev / "ttyUSB2").string(),
        (dev / "ttyUSB10").string(),
        (dev / "ttyACM0").string(),
        (dev / "ttyS0").string(),
        (dev / "ttyS12").string(),
    };
    EXPECT_EQ(platform::PresentSerialDevices(dev.string(), sys.string()), expected);
    // A device folder that does not exist gives an empty list.
    EXPECT_TRUE(platform::PresentSerialDevices((folder.Path() / "none").string(), sys.string()).empty());
}

}  // namespace
