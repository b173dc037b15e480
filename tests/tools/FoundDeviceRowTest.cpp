// The device finder's row texts and its module search against the simulator.

#include <gtest/gtest.h>

#include "sim/DiscoveryPresets.h"
#include "support/RecordingUiHooks.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/engine/FoundDeviceRow.h"

namespace {

// The MAC is expected as six dash-joined, two-digit uppercase hex bytes, so the byte 0x1 must
// render as "01". The address text drops any ":port" suffix.
TEST(FoundDeviceRow, TextsOfARecord) {
    struct Case {
        const char* address;
        std::uint32_t firmware;
        std::uint32_t unitType;
        const char* addressText;
        const char* firmwareText;
        const char* unitTypeText;
    };
    const Case cases[] = {
        {"10.0.0.5:2001", 0x0A000201, 0x7A, "10.0.0.5", "R10.0b", "0x7A QM-147"},
        {"192.168.1.5", 0x09050300, 0x1234, "192.168.1.5", "S9.5a", "0x1234"},
        {"10.0.0.6", 0x01020701, 401, "10.0.0.6", "?1.2b", "0x191 SoftKorel"},
        {"10.0.0.7", 0x0102001A, 94, "10.0.0.7", "A1.2?", "0x5E PC EMULATION OF QXR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The firmware text is compared whole, so each case fixes the complete rendering,
        // including the '?' characters the last two cases expect.
        const FoundDeviceRow row = MakeFoundDeviceRow(c.address, c.firmware, c.unitType, {0x02, 0x00, 0x00, 0x1, 0x2, 0xFE});
        EXPECT_EQ("02-00-00-01-02-FE", row.mac);
        EXPECT_EQ(c.addressText, row.address);
        EXPECT_EQ(c.firmwareText, row.firmware);
        // The unit type is always given in hex: 401 reads 0x191 and 94 reads 0x5E. The 0x1234 case
        // expects no name after the number.
        EXPECT_EQ(c.unitTypeText, row.unitType);
    }
}

TEST(FoundDeviceRow, ModulePositionsOfTheChosenType) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start()) << device.ErrorText();
    // Four positions are preset. Type 240 sits at 3 and 7, 241 at 5, and the wide value 0x0C00001E
    // at 15.
    devsim::PresetModuleTypes(device, {{3, 240}, {5, 241}, {7, 240}, {15, 0x0C00001E}});
    testsupport::RecordingUiHooks ui;
    DeviceAccessSettings access;
    // Matching positions come back in ascending order after "Modules:", separated by single
    // spaces. value_or("-") turns a missing result into a visible mismatch.
    EXPECT_EQ("Modules: 3 7", FindModulePositions(access, ui, "127.0.0.1", device.TcpPort(), 1000, 240).value_or("-"));
    EXPECT_EQ("Modules: 15", FindModulePositions(access, ui, "127.0.0.1", device.TcpPort(), 1000, 0x0C00001E).value_or("-"));
    // No matching module still gives text, a bare "Modules:". That is distinct from an unreachable
    // device, which gives no value at all.
    EXPECT_EQ("Modules:", FindModulePositions(access, ui, "127.0.0.1", device.TcpPort(), 1000, 99).value_or("-"));
    // A device that cannot be reached gets no text.
    EXPECT_FALSE(FindModulePositions(access, ui, "127.0.0.1", testsupport::UnusedLoopbackPort(), 300, 240));
}

}  // namespace
