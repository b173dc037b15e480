/*
 * Tests the PID module area, where module n has a type word at kType + 256n and a record at
 * kRecord + 256n. Read asks for the type and then the 28 record quadlets from 0x00 to 0x6C, and
 * does so both for type 208, which sets isPidModule, and for type 12, which clears it. Write sends
 * the control word and eighteen settings. Further tests check the device answer for a refused
 * position, the bound on the index, and what compare and copy take.
 */
#include "memmap/areas/CMM_PidModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

constexpr std::uint32_t kType = 0xF0C00000;
constexpr std::uint32_t kRecord = 0xF4000000;

class PidModuleTest : public areatest::SimDeviceTest {};

Log ModuleReads(int n) {
    // 1 + 28 = 29 requests: the type word, then offsets 0x00 to 0x6C in 4-byte steps.
    Log log{R(kType + 256 * n, 4)};
    for (std::uint32_t off = 0; off <= 0x6C; off += 4) log.push_back(R(kRecord + 256 * n + off, 4));
    return log;
}

TEST_F(PidModuleTest, ReadsTheModuleTypeAndTheWholeRecordWhateverTheType) {
    const std::uint32_t r = kRecord + 2 * 256;
    device.SetQuadlet(kType + 2 * 256, 208);
    device.SetQuadlet(r + 0x04, 0x40);
    device.SetQuadlet(r + 0x34, 20000);
    device.SetQuadlet(r + 0x6C, 17);

    CMM_PidModule module(2);
    ASSERT_EQ(1, module.Read(&client));
    EXPECT_EQ(ModuleReads(2), Requests());
    EXPECT_EQ(29u, Requests().size());
    EXPECT_TRUE(module.isPidModule);
    EXPECT_TRUE(module.moduleTypeValid);
    EXPECT_EQ(0x40, module.statusFlags.value);
    EXPECT_EQ(20000u, module.setpointHighLimit.value);
    EXPECT_EQ(17u, module.scantimeCountdown.value);

    device.ClearLog();
    // Type 12 still gets the full record read; it clears isPidModule while moduleTypeValid stays
    // true.
    device.SetQuadlet(kType + 2 * 256, 12);
    ASSERT_EQ(1, module.Read(&client));
    EXPECT_EQ(ModuleReads(2), Requests());
    EXPECT_FALSE(module.isPidModule);
    EXPECT_TRUE(module.moduleTypeValid);
}

TEST_F(PidModuleTest, WriteSendsControlWordAndTheEighteenSettings) {
    CMM_PidModule module(2);
    module.controlWord.value = 3;
    module.outputDeadband.value = 12;
    module.statusFlags.value = 99;
    ASSERT_EQ(1, module.Write(&client));
    const std::uint32_t r = kRecord + 2 * 256;
    Log expected{W(r, 4)};
    // After offset 0x00, Write skips the status word at 0x04 and sends 0x08 to 0x4C, giving 1 + 18
    // = 19 writes.
    for (std::uint32_t off = 0x08; off <= 0x4C; off += 4) expected.push_back(W(r + off, 4));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(19u, expected.size());
    EXPECT_EQ(3u, device.GetQuadlet(r));
    EXPECT_EQ(9u, device.GetQuadlet(r + 0x08));
    EXPECT_EQ(12u, device.GetQuadlet(r + 0x4C));
}

TEST_F(PidModuleTest, PositionWithoutSupportGivesTheDeviceAnswer) {
    Unsupported(kType + 4 * 256, kType + 4 * 256 + 3);
    Unsupported(kRecord + 4 * 256, kRecord + 4 * 256 + 0xFF);
    CMM_PidModule module(4);
    // With both the type and the record refused, Read still sends all 29 requests and returns the
    // device answer 0xE005.
    EXPECT_EQ(0xE005, module.Read(&client));
    EXPECT_EQ(ModuleReads(4), Requests());
    EXPECT_FALSE(module.moduleTypeValid);
    // The refused field keeps its default of 9 but is marked invalid.
    EXPECT_EQ(9u, module.scantimeBase.value);
    EXPECT_FALSE(module.scantimeBase.valid);
}

TEST_F(PidModuleTest, IndexIsBoundedAlsoInCopies) {
    // Index 16 is out of range: Read, Write and the copy's SetIndex all refuse it without sending
    // a request.
    CMM_PidModule module(16);
    EXPECT_EQ(-1, module.Read(&client));
    EXPECT_EQ(-1, module.Write(&client));
    CMM_PidModule copy(module);
    EXPECT_EQ(-1, copy.SetIndex(16));
    EXPECT_TRUE(Requests().empty());
}

TEST(PidModuleValues, DefaultsCompareAndCopy) {
    CMM_PidModule fresh;
    EXPECT_EQ(9u, fresh.scantimeBase.value);
    EXPECT_EQ(99u, fresh.scantimeMultiplier.value);
    EXPECT_EQ(3u, fresh.tpoPeriodMultiplier.value);
    EXPECT_EQ(256u, fresh.tuneProportional.value);
    EXPECT_EQ(1024u, fresh.tuneIntegralRatio.value);
    EXPECT_EQ(27500u, fresh.setpointHighLimit.value);
    EXPECT_EQ(27500u, fresh.processHighLimit.value);
    EXPECT_EQ(4095u, fresh.outputHighLimit.value);
    EXPECT_EQ(4095u, fresh.outputSlewRate.value);
    EXPECT_EQ(0u, fresh.output.value);

    CMM_PidModule a(1), b(1);
    a.statusFlags.value = 1;
    a.outputValue.value = 2;
    a.isPidModule = true;
    EXPECT_EQ(a, b);  // read-only words and flags are not compared
    a.outputDeadband.value = 3;
    EXPECT_NE(a, b);

    CMM_PidModule c;
    // Unlike compare, assignment takes the index, isPidModule and the read-only words.
    c = a;
    EXPECT_EQ(1, c.GetIndex());
    EXPECT_TRUE(c.isPidModule);
    EXPECT_EQ(2u, c.outputValue.value);
    EXPECT_EQ(1, c.statusFlags.value);
}

}  // namespace
