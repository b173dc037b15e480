/*
 * Tests CMM_Modbus: the two static conversions between a Modbus unit and register and a memory-map
 * address, and its single float-format quadlet at 0xF0390000. Failed conversions return -1 and
 * leave the output arguments as they were.
 */
#include "memmap/areas/CMM_Modbus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

TEST(ModbusAddress, UnitAndRegisterToMemMapAddress) {
    struct Case {
        std::uint32_t unit, reg;
        int result;
        std::uint32_t address;
    };
    // The address is 0xF0000000 + (unit − 2) × 0x20000 + register × 2, for units 2 to 247 and
    // registers up to 65535. For unit 247 and register 65535 that is 245 × 0x20000 + 0x1FFFE =
    // 0x1EBFFFE above the base. The unit 0xFFFFFFFF case shows the range test is unsigned.
    const Case cases[] = {
        {2, 0, 1, 0xF0000000},       {3, 0, 1, 0xF0020000},         {247, 65535, 1, 0xF1EBFFFE},
        {2, 1, 1, 0xF0000002},       {1, 0, -1, 0xDEADBEEF},        {248, 0, -1, 0xDEADBEEF},
        {2, 65536, -1, 0xDEADBEEF},  {0xFFFFFFFF, 0, -1, 0xDEADBEEF},  // unsigned comparisons
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << "/" << c.reg);
        std::uint32_t address = 0xDEADBEEF;  // untouched on failure
        EXPECT_EQ(c.result, CMM_Modbus::ModbusToMemMapAddress(c.unit, c.reg, &address));
        EXPECT_EQ(c.address, address);
    }
}

TEST(ModbusAddress, MemMapAddressToUnitAndRegister) {
    struct Case {
        std::uint32_t address;
        int result;
        std::uint32_t unit, reg;
    };
    // Bits 1 to 16 give the register, and bits 17 to 24 give unit − 2. For 0xF1EC0000, bits 17 to
    // 24 hold 246, which means unit 248, so the conversion fails.
    const Case cases[] = {
        {0xF0020004, 1, 3, 2},
        {0xF0020005, 1, 3, 2},            // bit 0 is not examined
        {0xF1EBFFFE, 1, 247, 65535},
        {0xF1EC0000, -1, 99, 99},         // unit 248 would follow
        {0xF2000000, 1, 2, 0},            // bits 25 to 31 are not examined
        {0x00000000, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        std::uint32_t unit = 99, reg = 99;
        EXPECT_EQ(c.result, CMM_Modbus::MemMapToModbusAddress(c.address, &unit, &reg));
        EXPECT_EQ(c.unit, unit);
        EXPECT_EQ(c.reg, reg);
    }
    // Every valid Modbus address survives the round trip.
    for (std::uint32_t unit : {2u, 100u, 247u}) {
        for (std::uint32_t reg : {0u, 0x1234u, 0xFFFFu}) {
            std::uint32_t address = 0, u = 0, r = 0;
            ASSERT_EQ(1, CMM_Modbus::ModbusToMemMapAddress(unit, reg, &address));
            ASSERT_EQ(1, CMM_Modbus::MemMapToModbusAddress(address, &u, &r));
            EXPECT_EQ(unit, u);
            EXPECT_EQ(reg, r);
        }
    }
}

class ModbusAreaTest : public areatest::SimDeviceTest {};

TEST_F(ModbusAreaTest, TheFloatFormatIsOneQuadlet) {
    CMM_Modbus m;
    // FloatFormatText gives "Big Endian" only for 0. Every other value, 1 and 7 included, reads as
    // "Word Swapped".
    EXPECT_EQ(0, m.floatFormat.value);
    EXPECT_STREQ("Big Endian", CMM_Modbus::FloatFormatText(m.floatFormat.value));
    EXPECT_STREQ("Word Swapped", CMM_Modbus::FloatFormatText(1));
    EXPECT_STREQ("Word Swapped", CMM_Modbus::FloatFormatText(7));

    device.SetQuadlet(0xF0390000, 1);
    ASSERT_EQ(1, m.Read(&client));
    EXPECT_EQ(1, m.floatFormat.value);
    m.floatFormat.value = 0;
    ASSERT_EQ(1, m.Write(&client));
    EXPECT_EQ((Log{R(0xF0390000, 4), W(0xF0390000, 4)}), Requests());
    EXPECT_EQ(0u, device.GetQuadlet(0xF0390000));

    // With its only quadlet refused, Read returns the device's answer 0xE005 and marks floatFormat
    // invalid.
    Unsupported(0xF0390000, 0xF0390003);
    EXPECT_EQ(0xE005, m.Read(&client));
    EXPECT_FALSE(m.floatFormat.valid);
}

}  // namespace
