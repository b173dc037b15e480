/*
 * Tests CMM_HighDensityDigital for module positions 0 to 15. Read fetches the module type first,
 * and KindOfModule then decides what else is read. Input modules read five 8-byte state values and
 * one 4-byte counter per point. Output modules read one state value, and other types stop after
 * the type. Write sends nothing. Comparison and copying each leave out part of the state.
 */
#include "memmap/areas/CMM_HighDensityDigital.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using Log = std::vector<std::string>;

// Per position, the type table has 256 bytes, the state table 64 and the counter table 256, which
// holds 64 counters of 4 bytes.
constexpr std::uint32_t kType = 0xF0C00000;
constexpr std::uint32_t kState = 0xF1808000;
constexpr std::uint32_t kCounters = 0xF1809000;

class HighDensityDigitalTest : public areatest::SimDeviceTest {};

// Types outside the input and output lists, such as 4, 236 and -1, are neither kind and report 32
// points.
TEST(HighDensityDigitalKinds, ModuleTypeDecidesKindAndPointCount) {
    struct Case {
        int type;
        bool input, output;
        int points;
    };
    const Case cases[] = {{227, true, false, 16}, {228, true, false, 16}, {229, true, false, 16},
                          {231, true, false, 16}, {232, true, false, 16}, {233, true, false, 8},
                          {222, true, false, 4},  {224, true, false, 32}, {230, true, false, 32},
                          {234, true, false, 32}, {235, true, false, 32}, {223, false, true, 4},
                          {225, false, true, 32}, {226, false, true, 32}, {4, false, false, 32},
                          {236, false, false, 32}, {-1, false, false, 32}};
    for (const auto& c : cases) {
        const auto kind = CMM_HighDensityDigital::KindOfModule(c.type);
        EXPECT_EQ(c.input, kind.input) << c.type;
        EXPECT_EQ(c.output, kind.output) << c.type;
        EXPECT_EQ(c.points, kind.pointCount) << c.type;
    }
}

TEST_F(HighDensityDigitalTest, InputModuleReadsMasksWordsAndOneCounterPerPoint) {
    // Position 3 has its state block at kState + 192 and its counters at kCounters + 768.
    const std::uint32_t s = kState + 3 * 64;
    const std::uint32_t c = kCounters + 3 * 256;
    device.SetQuadlet(kType + 3 * 256, 233);
    // Each 8-byte value takes its first quadlet as the high half. So 0x00000001 and 0x00000081
    // make pointStates 0x0000000100000081, and s + 0x0C and s + 0x24 become the low halves of
    // onLatches and word5.
    device.SetQuadlet(s, 0x00000001);
    device.SetQuadlet(s + 4, 0x00000081);
    device.SetQuadlet(s + 0x0C, 0x02);
    device.SetQuadlet(s + 0x24, 0x55);
    for (int i = 0; i < 9; ++i) device.SetQuadlet(c + 4 * i, 1000 + i);  // the 9th is not read

    CMM_HighDensityDigital area(3);
    // Type 233 has 8 points, so the counters come in one read of 8 × 4 = 32 bytes. counters[8]
    // stays at its default and is not valid.
    ASSERT_EQ(1, area.Read(&client));
    EXPECT_EQ((Log{R(kType + 3 * 256, 4), R(s, 8), R(s + 8, 8), R(s + 0x10, 8), R(s + 0x18, 8),
                   R(s + 0x20, 8), R(c, 32)}),
              Requests());
    EXPECT_TRUE(area.isInputModule);
    EXPECT_FALSE(area.isOutputModule);
    EXPECT_EQ(8, area.pointCount);
    EXPECT_EQ(0x0000000100000081u, area.pointStates.value);
    EXPECT_EQ(0x2u, area.onLatches.value);
    EXPECT_EQ(0x55u, area.word5.value);
    EXPECT_TRUE(area.CountersValid());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(1000 + i, area.counters[i].value) << i;
    EXPECT_EQ(0, area.counters[8].value);
    EXPECT_FALSE(area.counters[8].valid);
}

TEST_F(HighDensityDigitalTest, OutputAndStandardModulesReadLess) {
    device.SetQuadlet(kType + 256, 225);
    // For position 1, kState + 64 + 4 is the second quadlet of its state, which becomes the low
    // half of pointStates.
    device.SetQuadlet(kState + 64 + 4, 0xF0);
    device.SetQuadlet(kType + 2 * 256, 4);

    // Type 225 is an output module, so only the 8-byte state follows the type, and onLatches and
    // the counters are never read.
    CMM_HighDensityDigital output(1);
    ASSERT_EQ(1, output.Read(&client));
    EXPECT_EQ((Log{R(kType + 256, 4), R(kState + 64, 8)}), Requests());
    EXPECT_TRUE(output.isOutputModule);
    EXPECT_EQ(0xF0u, output.pointStates.value);
    EXPECT_FALSE(output.onLatches.valid);
    EXPECT_FALSE(output.CountersValid());

    device.ClearLog();
    CMM_HighDensityDigital standard(2);
    ASSERT_EQ(1, standard.Read(&client));
    EXPECT_EQ((Log{R(kType + 2 * 256, 4)}), Requests());
    EXPECT_FALSE(standard.isInputModule);
    EXPECT_FALSE(standard.isOutputModule);
    EXPECT_EQ(32, standard.pointCount);
    EXPECT_TRUE(standard.moduleType.valid);
}

TEST_F(HighDensityDigitalTest, UnsupportedPositionGivesTheDeviceAnswer) {
    // The refused type quadlet is the only request. Read then returns the device's own answer,
    // 0xE005, rather than the partial -13.
    Unsupported(kType + 5 * 256, kType + 5 * 256 + 3);
    CMM_HighDensityDigital area(5);
    EXPECT_EQ(0xE005, area.Read(&client));
    EXPECT_EQ((Log{R(kType + 5 * 256, 4)}), Requests());
    EXPECT_FALSE(area.moduleType.valid);
}

TEST_F(HighDensityDigitalTest, UnsupportedCountersKeepDefaultsAndMakeThePartialResult) {
    device.SetQuadlet(kType, 222);
    // Type 222 has 4 points, so the counter read is 16 bytes. Refusing it alone gives -13, and the
    // state words stay valid.
    Unsupported(kCounters, kCounters + 0xFF, 7);
    CMM_HighDensityDigital area(0);
    EXPECT_EQ(-13, area.Read(&client));
    EXPECT_EQ(R(kCounters, 16), Requests().back());
    EXPECT_FALSE(area.CountersValid());
    EXPECT_TRUE(area.word5.valid);
}

TEST_F(HighDensityDigitalTest, WriteSendsNothingAndIndexIsBoundedAlsoInCopies) {
    // Position 15 is the highest accepted. A copy keeps the same bound, so SetIndex(16) fails, and
    // a default object with index -1 refuses Read and Write without sending anything.
    CMM_HighDensityDigital area(15);
    EXPECT_EQ(1, area.Write(&client));

    CMM_HighDensityDigital copy(area);
    EXPECT_EQ(-1, copy.SetIndex(16));
    CMM_HighDensityDigital unset;  // index -1
    EXPECT_EQ(-1, unset.Read(&client));
    EXPECT_EQ(-1, unset.Write(&client));
    EXPECT_TRUE(Requests().empty());
}

TEST(HighDensityDigitalValues, CompareLeavesOutTheModuleTypeAndCopyTakesIt) {
    // == ignores moduleType and the kind flags but compares pointCount and all counters, down to
    // counters[63]. Assignment takes the index, moduleType and pointCount but leaves the kind
    // flags at their defaults.
    CMM_HighDensityDigital a(2), b(7);
    a.moduleType.value = 233;
    a.isInputModule = true;
    a.pointCount = 8;
    a.counters[63].value = 9;
    EXPECT_NE(a, b);
    b.pointCount = 8;
    b.counters[63].value = 9;
    EXPECT_EQ(a, b);  // module type and flags are not compared

    CMM_HighDensityDigital c;
    c = a;
    EXPECT_EQ(2, c.GetIndex());
    EXPECT_EQ(233, c.moduleType.value);
    EXPECT_FALSE(c.isInputModule);  // the kind flags are not copied
    EXPECT_EQ(8, c.pointCount);
}

}  // namespace
