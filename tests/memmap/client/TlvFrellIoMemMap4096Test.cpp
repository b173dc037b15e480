/*
 * Tests the client that reaches a device's point tables in either of two layouts, 64 points or
 * 4096, against a simulator that logs every read and write request. A probe read picks the layout:
 * a failed probe means the 64-point layout and a successful one the 4096-point layout, and the
 * client keeps that answer for later point calls. Each test then compares the exact request log of
 * a point call, which pins the addresses of both layouts. In the 4096 layout a point number is
 * module × 64 + channel, and records are 192 bytes apart.
 */
#include "memmap/client/TlvFrellIoMemMap4096.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "sim/PointLayouts.h"
#include "support/SimulatorClient.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;
using devsim::PointLayout;
using testsupport::R;
using testsupport::W;

class PointLayoutClientTest : public testsupport::SimulatorClientTest<TlvFrellIoMemMap4096> {
protected:
    // Probes as the configuration senders and dialogs do and forgets the probe request.
    void Detect(PointLayout layout) {
        // The simulator's layout is set first, so the probe read succeeds or fails to match it.
        devsim::SetPointLayout(device, layout);
        bool is4096 = layout == PointLayout::Points64;  // the probe must overwrite it
        client.DetectPointLayout(TlvFrellIoMemMap4096::kConfigurationProbe, &is4096);
        ASSERT_EQ(layout == PointLayout::Points4096, is4096);
        // Clearing the log makes each test's Requests() list only the calls it makes after
        // detection.
        device.ClearLog();
    }
};

// On the 64-point layout the probe read fails with read code 5, which the client returns as
// 0xE005. The flag is set to false rather than left at its preset true.
TEST_F(PointLayoutClientTest, AnUnsupportedProbeMeansTheSixtyFourPointLayout) {
    devsim::SetPointLayout(device, PointLayout::Points64);
    bool is4096 = true;
    EXPECT_EQ(0xE005, client.DetectPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &is4096));
    EXPECT_FALSE(is4096);
    EXPECT_FALSE(client.Is4096());
    EXPECT_EQ(64, client.PointCount());

    // Point 3's gain in the 64-point layout lies at 0xF0C00000 + 3 × 64 + 0x10 = 0xF0C000D0, since
    // each point's record there is 64 bytes.
    device.SetFloat(0xF0C000D0, 1.5f);
    float gain = 0;
    ASSERT_EQ(1, client.ReadPointGain(3, &gain));
    EXPECT_EQ(1.5f, gain);
    // Only the probe and the single gain read reach the device.
    EXPECT_EQ((Log{R(TlvFrellIoMemMap4096::kAnalogProbe, 4), R(0xF0C000D0, 4)}), Requests());

    // The device gains the newer layout: the next probe finds it.
    devsim::SetPointLayout(device, PointLayout::Points4096);
    // The layout is re-probed on request, so a second probe switches the client to 4096 points and
    // returns 1.
    EXPECT_EQ(1, client.DetectPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &is4096));
    EXPECT_TRUE(is4096);
    EXPECT_EQ(4096, client.PointCount());
}

TEST_F(PointLayoutClientTest, PointsOfThe4096LayoutAreAddressedByModuleAndChannel) {
    Detect(PointLayout::Points4096);
    // 130 = 2 × 64 + 2, and 0xF0100000 + 130 × 192 = 0xF0106180.
    const std::uint32_t rec = 0xF0106180;  // point 130: module 2, channel 2
    device.SetQuadlet(rec, 0x41);
    device.SetFloat(rec + 0x24, -1.0f);
    // A name filling all 51 bytes of the field comes back whole, so the reader does not depend on
    // a terminating zero.
    device.SetText(rec + 0x30, std::string(51, 'q'), 51);

    TlvPointConfigRecord record;
    ASSERT_EQ(1, client.ReadPointConfig(130, &record));
    // The whole 192-byte record arrives in one read.
    EXPECT_EQ((Log{R(rec, 192)}), Requests());
    EXPECT_EQ(0x41u, record.moduleType);
    EXPECT_EQ(-1.0f, record.watchdogValue);
    EXPECT_EQ(std::string(51, 'q'), record.name);

    // The layout's other tables.
    TlvAnalogPointValues analog;
    float period = 0, offset = 0;
    std::array<std::uint32_t, 5> digital{};
    // The analog table has 64 bytes per point. 0xFFFE at offset 0x24 is expected to decode as raw
    // counts of -2, a signed 16-bit value.
    device.SetU16(0xF0260000 + 130 * 64 + 0x24, 0xFFFE);
    device.ClearLog();
    ASSERT_EQ(1, client.ReadAnalogPointArea(130, &analog));
    ASSERT_EQ(1, client.ReadTpoPeriod(130, &period));
    ASSERT_EQ(1, client.ReadDigitalPointArea(130, digital));
    ASSERT_EQ(1, client.CalculateOffset(130, &offset));
    ASSERT_EQ(1, client.CalculateGain(130, &offset));
    // Each table has its own stride: 64 bytes per point for the analog, period and digital tables,
    // and 8 bytes for the offset and gain pair, read one quadlet at a time.
    EXPECT_EQ((Log{R(0xF0260000 + 130 * 64, 64), R(0xF02A000C + 130 * 64, 4), R(0xF1808000 + 130 * 64, 20),
                   R(0xF01C0000 + 130 * 8, 4), R(0xF01C0004 + 130 * 8, 4)}),
              Requests());
    EXPECT_EQ(-2, analog.rawCounts);
}

// In the 64-point layout the same calls on point 5 go to separate per-kind tables. Most have 64
// bytes per point (5 × 64 = 0x140), and the analog area read is 16 bytes rather than 64. Offset
// and gain use 4 bytes per point, in two halves 0x100 apart.
TEST_F(PointLayoutClientTest, TheSixtyFourPointLayoutUsesTheOldTables) {
    Detect(PointLayout::Points64);
    TlvAnalogPointValues analog;
    float period = 0, offset = 0;
    std::array<std::uint32_t, 5> digital{};
    std::uint32_t type = 0;
    ASSERT_EQ(1, client.ReadModuleType(5, &type));
    ASSERT_EQ(1, client.ReadAnalogPointArea(5, &analog));
    ASSERT_EQ(1, client.ReadTpoPeriod(5, &period));
    ASSERT_EQ(1, client.ReadDigitalPointArea(5, digital));
    ASSERT_EQ(1, client.CalculateOffset(5, &offset));
    ASSERT_EQ(1, client.CalculateGain(5, &offset));
    EXPECT_EQ((Log{R(0xF0C00140, 4), R(0xF0A00140, 16), R(0xF0B0014C, 4), R(0xF0800140, 20),
                   R(0xF0E00014, 4), R(0xF0E00114, 4)}),
              Requests());

    // Points beyond the layout are refused without a request.
    device.ClearLog();
    // Valid points are 0 through 63. Both 64 and -1 return -1, and the device sees no request.
    EXPECT_EQ(-1, client.ReadModuleType(64, &type));
    EXPECT_EQ(-1, client.WritePointType(-1, 4));
    EXPECT_EQ(0u, device.RequestCount());
}

// The name field holds 51 bytes in the 4096 layout and 16 in the 64-point layout, and each write
// ends with a zero. A 60-character name is therefore cut to 50 or 15 characters.
TEST_F(PointLayoutClientTest, LongNamesAreCutToTheLayoutsField) {
    const std::string sixty(60, 'N');
    Detect(PointLayout::Points4096);
    ASSERT_EQ(1, client.WritePointName(1, sixty));
    Bytes expected(50, 'N');
    expected.push_back(0);
    // Point 1's record is one 192-byte stride past the table start, with the name at offset 0x30.
    EXPECT_EQ((Log{W(0xF0100000 + 192 + 0x30, 51)}), Requests());
    EXPECT_EQ(expected, WriteData(0));

    Detect(PointLayout::Points64);
    ASSERT_EQ(1, client.WritePointName(1, sixty));
    expected.assign(15, 'N');
    expected.push_back(0);
    EXPECT_EQ((Log{W(0xF0C00040 + 0x30, 16)}), Requests());
    EXPECT_EQ(expected, WriteData(0));

    device.ClearLog();
    // An empty name returns success without any write.
    EXPECT_EQ(1, client.WritePointName(1, ""));
    EXPECT_EQ(0u, device.RequestCount());
}

// The record goes out in three writes, 24 bytes from offset 4, 12 bytes from 0x20 and the name
// from 0x30, and the bytes between them are never sent. If the middle write fails, the call ends
// before the name is written.
TEST_F(PointLayoutClientTest, WritePointConfigSendsThreePiecesAndStopsAtTheFirstFailure) {
    TlvPointConfigRecord record;
    record.pointIndex = 2;
    record.pointType = 0x0C;
    record.upperScaledUnits = 100.0f;
    record.watchdogEnabled = 1;
    record.name = "Flow";

    Detect(PointLayout::Points4096);
    const std::uint32_t rec = 0xF0100000 + 2 * 192;
    ASSERT_EQ(1, client.WritePointConfig(record));
    EXPECT_EQ((Log{W(rec + 4, 24), W(rec + 0x20, 12), W(rec + 0x30, 50)}), Requests());
    EXPECT_EQ(0x0Cu, device.GetQuadlet(rec + 4));
    EXPECT_EQ(100.0f, device.GetFloat(rec + 0x14));
    EXPECT_EQ("Flow", device.GetText(rec + 0x30, 50));

    // Write code 5 on the 12-byte piece, 0x20 through 0x2B, surfaces as 0xE005, and no name write
    // follows.
    device.SetWriteRcode(rec + 0x20, rec + 0x2B, 5);
    device.ClearLog();
    EXPECT_EQ(0xE005, client.WritePointConfig(record));
    EXPECT_EQ((Log{W(rec + 4, 24), W(rec + 0x20, 12)}), Requests());

    Detect(PointLayout::Points64);
    ASSERT_EQ(1, client.WritePointConfig(record));
    // Point 2 in the 64-point layout starts at 0xF0C00000 + 2 × 64 = 0xF0C00080. The same three
    // offsets follow, with a 16-byte name.
    EXPECT_EQ((Log{W(0xF0C00084, 24), W(0xF0C000A0, 12), W(0xF0C000B0, 16)}), Requests());
}

// The 4096 layout writes the upper and lower scaled units as one 8-byte pair. The 64-point layout
// writes two 4-byte values and stops after the first if that write fails.
TEST_F(PointLayoutClientTest, ScaledUnitsAreOneWriteOrTwo) {
    Detect(PointLayout::Points4096);
    ASSERT_EQ(1, client.WritePointScaledUnits(0, 10.0f, -10.0f));
    // The watchdog value and its enable flag go out together as 8 bytes at record offset 0x24.
    ASSERT_EQ(1, client.WritePointWatchdog(0, 0.0f, true));
    EXPECT_EQ((Log{W(0xF0100014, 8), W(0xF0100024, 8)}), Requests());

    Detect(PointLayout::Points64);
    ASSERT_EQ(1, client.WritePointScaledUnits(0, 10.0f, -10.0f));
    EXPECT_EQ((Log{W(0xF0C00014, 4), W(0xF0C00018, 4)}), Requests());
    device.SetWriteRcode(0xF0C00014, 0xF0C00017, 7);
    device.ClearLog();
    EXPECT_EQ(0xE007, client.WritePointScaledUnits(0, 10.0f, -10.0f));
    EXPECT_EQ((Log{W(0xF0C00014, 4)}), Requests());
}

// Extended parameters are four floats at record offset 0x64 and exist only in the 4096 layout. The
// 64-point layout refuses them with -1 and sends no request.
TEST_F(PointLayoutClientTest, ExtendedParametersExistOnlyInThe4096Layout) {
    float a = 0, b = 0, c = 0, d = 0;
    Detect(PointLayout::Points4096);
    // A null output pointer is refused with -1 before any request.
    EXPECT_EQ(-1, client.ReadPointExtendedParameters(7, &a, &b, nullptr, &d));
    EXPECT_EQ(0u, device.RequestCount());

    const std::array<float, 4> curve{1.0e-3f, 2.0e-4f, 0.0f, 9.0e-8f};
    ASSERT_EQ(1, client.WritePointExtendedParameters(7, curve));
    ASSERT_EQ(1, client.ReadPointExtendedParameters(7, &a, &b, &c, &d));
    EXPECT_EQ((Log{W(0xF0100000 + 7 * 192 + 0x64, 16), R(0xF0100000 + 7 * 192 + 0x64, 16)}), Requests());
    EXPECT_EQ(curve, (std::array<float, 4>{a, b, c, d}));

    Detect(PointLayout::Points64);
    EXPECT_EQ(-1, client.WritePointExtendedParameters(7, curve));
    EXPECT_EQ(-1, client.ReadPointExtendedParameters(7, &a, &b, &c, &d));
    EXPECT_EQ(0u, device.RequestCount());
}

// First one module-type read is made per module, 16 in all, then one analog read per channel the
// lookup reports, giving 16 + 3 + 2 requests. Module 1's failed type read gives it 0 channels. A
// failing channel read makes the call return that code, but the other channels are still read.
TEST_F(PointLayoutClientTest, AllAnalogPointsAreGatheredModuleByModule) {
    Detect(PointLayout::Points4096);
    device.SetQuadlet(0xF0100000 + 0 * 64 * 192, 1);   // module 0: type 1, 3 channels
    device.SetQuadlet(0xF0100000 + 2 * 64 * 192, 2);   // module 2: type 2, 2 channels
    device.SetReadRcode(0xF0100000 + 1 * 64 * 192, 0xF0100000 + 1 * 64 * 192 + 3, 5);  // module 1 absent
    for (int m = 3; m < 16; ++m) device.SetQuadlet(0xF0100000 + m * 64 * 192, 0x99);  // no channels
    // Point 129 = module 2 × 64 + channel 1.
    device.SetFloat(0xF0260000 + 129 * 64, 42.0f);  // module 2 channel 1: value
    device.SetReadRcode(0xF0260000 + 1 * 64, 0xF0260000 + 1 * 64 + 63, 5);  // module 0 channel 1 fails

    // The lookup gets each module's type and returns its channel count. It also checks that the
    // client always passes 64 and false as the other two arguments.
    auto lookup = [](int type, int defaultCount, bool sixteen) {
        EXPECT_EQ(64, defaultCount);
        EXPECT_FALSE(sixteen);
        return type == 1 ? 3 : type == 2 ? 2 : 0;
    };
    auto snapshot = std::make_unique<TlvAnalogPointSnapshot>();
    // This preset entry shows that a failed channel's slot is not overwritten.
    snapshot->values[1] = -5.0f;
    EXPECT_EQ(0xE005, client.ReadAllAnalogPointAreas(snapshot.get(), lookup));
    EXPECT_EQ(16u + 3u + 2u, device.RequestCount());
    EXPECT_EQ(42.0f, snapshot->values[129]);
    EXPECT_EQ(-5.0f, snapshot->values[1]);  // the failed channel keeps its entry
    EXPECT_EQ((std::array<std::int32_t, 3>{3, 0, 2}),
              (std::array<std::int32_t, 3>{snapshot->channelCounts[0], snapshot->channelCounts[1],
                                           snapshot->channelCounts[2]}));
    EXPECT_EQ(2u, snapshot->moduleTypes[2]);
    EXPECT_EQ(0x99u, snapshot->moduleTypes[15]);

    // A catalogue count beyond a module's 64 channels is bounded.
    device.ClearRcodes();
    device.ClearLog();
    // A lookup answer of 500 is bounded to 64, so module 0 costs 64 channel reads and every other
    // module none.
    EXPECT_EQ(1, client.ReadAllAnalogPointAreas(snapshot.get(), [](int type, int, bool) {
        return type == 1 ? 500 : 0;
    }));
    EXPECT_EQ(16u + 64u, device.RequestCount());
    EXPECT_EQ(64, snapshot->channelCounts[0]);
}

}  // namespace
