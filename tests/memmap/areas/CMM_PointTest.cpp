/*
 * Tests the point area, where every Read first probes 0xF0100000 to choose the record layout:
 * layout A has 4096 points with 192-byte records from kA, and layout B has 64 points with 64-byte
 * records from kB and clamps in a table at 0xF0C01000. LayoutARecordReads lists the layout A
 * record reads up to the clamps; the load-cell words and the extended parameters follow them,
 * depending on the module type and the layout. Write uses the layout from the last Read, so the
 * tests also check refusal before any Read, index bounds against the probed count, a probe that
 * gets no reply, and compare and copy.
 */
#include "memmap/areas/CMM_Point.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "sim/PointLayouts.h"

namespace {

using areatest::R;
using areatest::W;
using devsim::PointLayout;
using Log = std::vector<std::string>;

constexpr std::uint32_t kA = 0xF0100000;  // layout A records, 192 bytes
constexpr std::uint32_t kB = 0xF0C00000;  // layout B records, 64 bytes

class PointAreaTest : public areatest::SimDeviceTest {};

// The requests of a point Read after the probe, up to the clamps, in layout A.
Log LayoutARecordReads(std::uint32_t rec) {
    // Offsets 0x1C and 0x2C are skipped, and the 51-byte name at 0x30 goes as one request; the two
    // clamps at 0xB8 and 0xBC come last.
    return {R(rec, 4),        R(rec + 4, 4),    R(rec + 8, 4),    R(rec + 0x0C, 4),
            R(rec + 0x10, 4), R(rec + 0x14, 4), R(rec + 0x18, 4), R(rec + 0x20, 4),
            R(rec + 0x24, 4), R(rec + 0x28, 4), R(rec + 0x30, 51), R(rec + 0xB8, 4),
            R(rec + 0xBC, 4)};
}

TEST_F(PointAreaTest, LayoutAReadsTheWholeRecordAndTheExtendedParameters) {
    const std::uint32_t rec = kA + 5 * 192;
    device.SetQuadlet(rec + 4, 0x0C);
    device.SetText(rec + 0x30, std::string(51, 'n'), 51);
    device.SetFloat(rec + 0xB8, -10.0f);
    device.SetFloat(rec + 0x64, 1.25e-3f);

    CMM_Point point(5);
    ASSERT_EQ(1, point.Read(&client));
    // The probe at kA comes first, even for point 5.
    Log expected{R(kA, 4)};
    for (const auto& r : LayoutARecordReads(rec)) expected.push_back(r);
    // Layout A ends with the four extended parameters at 0x64 to 0x70.
    for (int k = 0; k < 4; ++k) expected.push_back(R(rec + 0x64 + 4 * k, 4));
    EXPECT_EQ(expected, Requests());

    EXPECT_EQ(CMM_Point::kLayoutA, point.layoutCode);
    EXPECT_EQ(4096, point.pointCount);
    EXPECT_EQ(4095, point.GetMaxIndex());
    EXPECT_EQ(0x0C, point.pointType.value);
    EXPECT_EQ(std::string(51, 'n'), point.pointName.value);
    EXPECT_EQ(-10.0f, point.lowerClamp.value);
    EXPECT_EQ(1.25e-3f, point.extendedParameters[0].value);
    EXPECT_TRUE(point.extendedParameters[3].valid);
    // The unset module-type word reads as 0, which adds no load-cell reads, so that field stays
    // invalid.
    EXPECT_FALSE(point.loadCellFastSettleLevel.valid);
}

TEST_F(PointAreaTest, LayoutBUsesTheSixtyFourPointTables) {
    devsim::SetPointLayout(device, PointLayout::Points64);
    const std::uint32_t rec = kB + 5 * 64;
    device.SetText(rec + 0x30, "FIFTEEN-CHARS..", 16);
    // The layout B clamp table uses 8 bytes per point, so point 5's lower clamp is at 0xF0C01000 +
    // 40.
    device.SetFloat(0xF0C01000 + 5 * 8, 2.0f);

    CMM_Point point(5);
    ASSERT_EQ(1, point.Read(&client));
    EXPECT_EQ((Log{R(kA, 4), R(rec, 4), R(rec + 4, 4), R(rec + 8, 4), R(rec + 0x0C, 4),
                        R(rec + 0x10, 4), R(rec + 0x14, 4), R(rec + 0x18, 4), R(rec + 0x20, 4),
                        R(rec + 0x24, 4), R(rec + 0x28, 4), R(rec + 0x30, 16),
                        R(0xF0C01000 + 40, 4), R(0xF0C01004 + 40, 4)}),
              Requests());
    EXPECT_EQ(CMM_Point::kLayoutB, point.layoutCode);
    EXPECT_EQ(64, point.pointCount);
    EXPECT_EQ(63, point.GetMaxIndex());
    EXPECT_EQ("FIFTEEN-CHARS..", point.pointName.value);
    EXPECT_EQ(2.0f, point.lowerClamp.value);
    // Layout B reads no extended parameters, so all of them stay invalid.
    for (const auto& p : point.extendedParameters) EXPECT_FALSE(p.valid);

    // The index is checked against the probed layout: point 64 does not exist here.
    CMM_Point beyond(64);
    device.ClearLog();
    // Point 64 is beyond the probed 64-point table: Read stops after the probe with -1.
    EXPECT_EQ(-1, beyond.Read(&client));
    EXPECT_EQ((Log{R(kA, 4)}), Requests());
    EXPECT_EQ(-1, beyond.Write(&client));
    // Write also returns -1 and adds nothing to the single logged probe.
    EXPECT_EQ(1u, device.RequestCount());
}

TEST_F(PointAreaTest, OnlyLoadCellModulesReadAndWriteTheLoadCellWords) {
    const std::uint32_t rec = kA + 5 * 192;
    // Module types 11 and 12 add two load-cell reads at 0xF02A0014 + 64n and 0xF02A0018 + 64n
    // before the extended parameters; type 4 does not.
    for (int moduleType : {11, 12, 4}) {
        SCOPED_TRACE(moduleType);
        device.SetQuadlet(rec, static_cast<std::uint32_t>(moduleType));
        device.SetQuadlet(0xF02A0014 + 5 * 64, 300);
        device.ClearLog();
        CMM_Point point(5);
        ASSERT_EQ(1, point.Read(&client));

        const bool loadCell = moduleType != 4;
        Log expected{R(kA, 4)};
        for (const auto& r : LayoutARecordReads(rec)) expected.push_back(r);
        if (loadCell) {
            expected.push_back(R(0xF02A0014 + 5 * 64, 4));
            expected.push_back(R(0xF02A0018 + 5 * 64, 4));
        }
        for (int k = 0; k < 4; ++k) expected.push_back(R(rec + 0x64 + 4 * k, 4));
        EXPECT_EQ(expected, Requests());
        EXPECT_EQ(loadCell, point.loadCellFastSettleLevel.valid);
        EXPECT_EQ(loadCell ? 300 : 0, point.loadCellFastSettleLevel.value);

        device.ClearLog();
        ASSERT_EQ(1, point.Write(&client));
        // Point type, feature, six floats, the flag, the name, two clamps, [two load-cell
        // words], four extended parameters; the module type is never written.
        EXPECT_EQ(loadCell ? 18u : 16u, device.RequestCount());
        // The first write is the point type at rec + 4, never the module type at rec.
        EXPECT_EQ(W(rec + 4, 4), Requests().front());
    }
}

TEST_F(PointAreaTest, WriteUsesTheLayoutOfTheLastReadAndRefusesBeforeOne) {
    CMM_Point point(3);
    point.pointName.value = std::string(60, 'x');
    EXPECT_EQ(-1, point.Write(&client));  // no layout determined yet
    EXPECT_EQ(0u, device.RequestCount());

    devsim::SetPointLayout(device, PointLayout::Points64);
    ASSERT_EQ(1, point.Read(&client));
    point.pointType.value = 0x0B;
    point.pointName.value = std::string(60, 'x');
    point.watchdogEnabled.value = true;
    device.ClearLog();
    ASSERT_EQ(1, point.Write(&client));
    // Point 3 in layout B: the record is at kB + 192, and its clamps go to 0xF0C01000 + 24 and +
    // 28.
    const std::uint32_t rec = kB + 3 * 64;
    EXPECT_EQ((Log{W(rec + 4, 4), W(rec + 8, 4), W(rec + 0x0C, 4), W(rec + 0x10, 4),
                        W(rec + 0x14, 4), W(rec + 0x18, 4), W(rec + 0x20, 4), W(rec + 0x24, 4),
                        W(rec + 0x28, 4), W(rec + 0x30, 16), W(0xF0C01000 + 24, 4),
                        W(0xF0C01004 + 24, 4)}),
              Requests());
    // The 60-character name is cut to its 16-byte field and sent as a single request.
    EXPECT_EQ(std::vector<std::uint8_t>(16, 'x'), WriteData(9));  // cut to the field
    // watchdogEnabled true is sent as the quadlet 0, 0, 0, 1 at rec + 0x28.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(8));
    EXPECT_EQ(0x0Bu, device.GetQuadlet(rec + 4));
}

// A probe without an answer tells no layout: the read fails with it and reads no record of
// either layout (one would be another point's).
TEST_F(PointAreaTest, ATimedOutProbeFailsTheReadWithoutALayout) {
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    noReply.first = noReply.last = kA;
    device.AddFault(noReply);
    // With no reply to the probe and a shorter client time-out, Read returns kMemMapTimeout after
    // that one request.
    client.SetTimeout(100);
    CMM_Point point(0);
    EXPECT_EQ(kMemMapTimeout, point.Read(&client));
    const auto log = device.Log();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(kA, log[0].address);
}

TEST(PointValues, CompareIgnoresTheModuleTypeAndCopyTakesIt) {
    CMM_Point a(1), b(2);
    b.moduleType.value = 11;
    // Compare skips moduleType but does include loadCellFilterWeight.
    EXPECT_TRUE(a == b);
    b.loadCellFilterWeight.value = 3;
    EXPECT_TRUE(a != b);

    CMM_Point c;
    // Assignment copies moduleType, the values and the index, yet c has no determined layout, and
    // its module-type address entry holds 0xF0100000.
    c = b;
    EXPECT_EQ(11, c.moduleType.value);
    EXPECT_EQ(3, c.loadCellFilterWeight.value);
    EXPECT_EQ(2, c.GetIndex());
    EXPECT_FALSE(c.LayoutDetermined());
    EXPECT_EQ(0xF0100000u, c.addressTable[CMM_Point::kModuleTypeAddress]);
}

}  // namespace
