/*
 * Tests the PID loop configuration and status areas, which both scan the algorithm word at offset
 * 0x50 of each 128-byte configuration record starting at kConfig before they touch a loop's own
 * record. ScanReads builds the expected scan for a given loop count. Configuration records sit at
 * kConfig + 128 times the index, and status records at kStatus + 80 times the index. The tests
 * check request order, the values loaded, which loops the scan marks as configured, how a failed
 * scan word ends or marks the read, index and count bounds, and what compare and copy take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_PidConfig.h"
#include "memmap/areas/CMM_PidStatus.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

constexpr std::uint32_t kConfig = 0xF2100000;
constexpr std::uint32_t kStatus = 0xF2000000;

Log ScanReads(int count) {
    Log log;
    // One 4-byte read per loop, e.g. loop 3 reads 0xF2100000 + 384 + 0x50 = 0xF21001D0.
    for (int i = 0; i < count; ++i) log.push_back(R(kConfig + 128 * i + 0x50, 4));
    return log;
}

class PidLoopTest : public areatest::SimDeviceTest {};

TEST_F(PidLoopTest, ConfigReadScansTheLoopsThenReadsTheRecordAsOneBlock) {
    const std::uint32_t r = kConfig + 3 * 128;
    device.SetFloat(r + 0x00, 12.5f);
    device.SetFloat(r + 0x10, 1.75f);
    device.SetFloat(r + 0x40, -3.0f);
    device.SetQuadlet(r + 0x44, 0xF0D81000);
    device.SetQuadlet(r + 0x50, 6);
    device.SetQuadlet(r + 0x54, 1);
    device.SetQuadlet(r + 0x60, 0x80000001);
    device.SetFloat(r + 0x68, 99.0f);
    device.SetFloat(r + 0x6C, 7.0f);  // past the record the device serves

    // Index 3 in a table of four loops; its record starts at kConfig + 384.
    CMM_PidConfig config(3, 4);
    ASSERT_EQ(1, config.Read(&client));
    Log expected = ScanReads(4);
    // After the four scan reads, the record comes as a single 108-byte read covering offsets 0x00
    // to 0x6B, so the float at 0x68 loads and the one at 0x6C does not.
    expected.push_back(R(r, 108));
    EXPECT_EQ(expected, Requests());

    EXPECT_EQ(12.5f, config.inputLastScanned.value);
    EXPECT_EQ(1.75f, config.gain.value);
    EXPECT_EQ(-3.0f, config.outputWhenInputHigh.value);
    EXPECT_EQ(static_cast<std::int32_t>(0xF0D81000), config.inputAddress.value);
    EXPECT_EQ(6, config.algorithm.value);
    // Algorithm code 6 maps to ISA, and mode 1, set at offset 0x54, maps to Manual.
    EXPECT_STREQ("ISA", CMM_PidConfig::AlgorithmText(config.algorithm.value));
    EXPECT_STREQ("Manual", CMM_PidConfig::ModeText(config.mode.value));
    EXPECT_EQ(0x80000001u, config.configFlagsOffMask.value);
    EXPECT_EQ(99.0f, config.setpointCurrent.value);
    EXPECT_TRUE(config.setpointCurrent.valid);
    EXPECT_TRUE(config.tuneIntegral.valid);
}

TEST_F(PidLoopTest, ConfigRecordTheDeviceLacksKeepsDefaults) {
    // Loop 1's whole 108-byte record is refused, so gain keeps its 0 with valid false.
    Unsupported(kConfig + 128, kConfig + 128 + 107);
    CMM_PidConfig config(1, 2);
    EXPECT_EQ(-13, config.Read(&client));  // the scan words of loop 0 were read
    EXPECT_FALSE(config.gain.valid);
    EXPECT_EQ(0.0f, config.gain.value);
}

TEST_F(PidLoopTest, ConfigWriteSendsTheTwentyFiveWritableWords) {
    CMM_PidConfig config(2, 256);
    config.gain.value = 2.5f;
    config.outputAddress.value = static_cast<std::int32_t>(0xF0D82000);
    config.configFlagsOffMask.value = 0x11;
    config.inputCurrent.value = 5.0f;
    ASSERT_EQ(1, config.Write(&client));
    const std::uint32_t r = kConfig + 2 * 128;
    Log expected;
    // Write sends the 25 quadlets at offsets 0x00 to 0x60 one by one, sends no scan first, and
    // writes nothing at 0x64 or above.
    for (std::uint32_t off = 0; off <= 0x60; off += 4) expected.push_back(W(r + off, 4));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(2.5f, device.GetFloat(r + 0x10));
    EXPECT_EQ(0xF0D82000u, device.GetQuadlet(r + 0x4C));
    EXPECT_EQ(0x11u, device.GetQuadlet(r + 0x60));
}

TEST_F(PidLoopTest, StatusScanMarksLoopsWithAlgorithmsOneToEight) {
    // Algorithm 9 at loop 42 lies outside 1 to 8 and is not marked.
    device.SetQuadlet(kConfig + 40 * 128 + 0x50, 5);
    device.SetQuadlet(kConfig + 41 * 128 + 0x50, 8);
    device.SetQuadlet(kConfig + 42 * 128 + 0x50, 9);
    device.SetQuadlet(kConfig + 0 * 128 + 0x50, 1);
    device.SetQuadlet(kConfig + 255 * 128 + 0x50, 3);
    // Status record 7 starts at kStatus + 560.
    const std::uint32_t s = kStatus + 7 * 80;
    device.SetFloat(s, -0.5f);
    device.SetQuadlet(s + 0x28, 1234);
    device.SetQuadlet(s + 0x34, 0x8);

    CMM_PidStatus status(7, 256);
    ASSERT_EQ(1, status.Read(&client));
    Log expected = ScanReads(256);
    // After the full scan the status reads nine quadlets, 0x00 to 0x10 and 0x28 to 0x34, skipping
    // 0x14 to 0x24.
    for (std::uint32_t off : {0x00u, 0x04u, 0x08u, 0x0Cu, 0x10u, 0x28u, 0x2Cu, 0x30u, 0x34u})
        expected.push_back(R(s + off, 4));
    EXPECT_EQ(expected, Requests());

    // Loop i sets bit i mod 32 of word i / 32: loop 0 is bit 0 of word 0, and loop 255 is bit 31
    // of word 7.
    EXPECT_EQ(0x1u, status.configuredLoops[0]);
    EXPECT_EQ(3u << 8, status.configuredLoops[1]);  // loops 40 and 41; loop 42 (algorithm 9) is not marked
    EXPECT_EQ(0x80000000u, status.configuredLoops[7]);
    EXPECT_TRUE(status.IsLoopConfigured(41));
    EXPECT_FALSE(status.IsLoopConfigured(42));
    EXPECT_TRUE(status.scanComplete);
    EXPECT_EQ(-0.5f, status.error.value);
    EXPECT_EQ(1234, status.scanCounter.value);
    EXPECT_EQ(0x8u, status.statusFlagsOffMask.value);
}

TEST_F(PidLoopTest, StatusScanWithUnsupportedWordsIsIncompleteAndPartial) {
    device.SetQuadlet(kConfig + 1 * 128 + 0x50, 2);
    // A refused scan word gives -13 and leaves scanComplete false, but loops already scanned keep
    // their bits and the status words are still read.
    Unsupported(kConfig + 2 * 128 + 0x50, kConfig + 2 * 128 + 0x53);
    CMM_PidStatus status(0, 4);
    EXPECT_EQ(-13, status.Read(&client));
    EXPECT_FALSE(status.scanComplete);
    EXPECT_EQ(0x2u, status.configuredLoops[0]);
    EXPECT_TRUE(status.statusFlags.valid);
}

TEST_F(PidLoopTest, AStopInTheScanEndsTheRead) {
    // An rcode of 1 on loop 2's scan word ends both reads with 0xE001 after three scan requests,
    // with no record read.
    device.SetReadRcode(kConfig + 2 * 128 + 0x50, kConfig + 2 * 128 + 0x53, 1);
    CMM_PidStatus status(0, 8);
    EXPECT_EQ(0xE001, status.Read(&client));
    EXPECT_EQ(ScanReads(3), Requests());
    CMM_PidConfig config(0, 8);
    device.ClearLog();
    EXPECT_EQ(0xE001, config.Read(&client));
    EXPECT_EQ(ScanReads(3), Requests());
}

TEST_F(PidLoopTest, StatusWriteSendsOnlyTheFlagWords) {
    CMM_PidStatus status(3, 16);
    status.statusFlags.value = 0x10;
    status.scanCounter.value = 77;
    ASSERT_EQ(1, status.Write(&client));
    const std::uint32_t s = kStatus + 3 * 80;
    // Only the three words at 0x2C, 0x30 and 0x34 are written; scanCounter at 0x28 is not.
    EXPECT_EQ((Log{W(s + 0x2C, 4), W(s + 0x30, 4), W(s + 0x34, 4)}), Requests());
    EXPECT_EQ(0x10u, device.GetQuadlet(s + 0x2C));
}

TEST_F(PidLoopTest, IndexOutsideTheLoopTableIsRefusedWithoutARequest) {
    // An index equal to the count is out of range, so the object keeps no index and both calls
    // return -1.
    CMM_PidConfig atCount(4, 4);  // index refused: stays unset
    EXPECT_EQ(-1, atCount.Read(&client));
    EXPECT_EQ(-1, atCount.Write(&client));

    CMM_PidStatus status(3, 4);
    EXPECT_EQ(-1, status.SetIndex(4));
    CMM_PidStatus copy(status);  // keeps the table of four loops, not the index
    EXPECT_EQ(-1, copy.GetIndex());
    EXPECT_EQ(-1, copy.SetIndex(4));
    EXPECT_EQ(-1, copy.Read(&client));

    // A count from outside never reaches past the device's 256 loops; no loops refuses all.
    CMM_PidConfig huge(300);
    EXPECT_EQ(256, huge.GetLoopCount());
    EXPECT_EQ(-1, huge.SetIndex(256));
    CMM_PidStatus none(0, 0);
    EXPECT_EQ(0, none.GetLoopCount());
    EXPECT_EQ(-1, none.Read(&client));
    EXPECT_EQ(-1, none.Write(&client));
    CMM_PidStatus negative(0, -5);
    EXPECT_EQ(-1, negative.Read(&client));

    // None of the refused calls in this test sent a request.
    EXPECT_TRUE(Requests().empty());
}

TEST(PidLoopValues, CompareAndCopyCoverTheirOwnFields) {
    CMM_PidStatus a(1, 8), b(2, 8);
    a.statusFlags.value = b.statusFlags.value = 5;
    a.error.value = 1.0f;
    b.error.value = 2.0f;
    // Status compare ignores error and the index but includes the flag words and their masks.
    EXPECT_EQ(a, b);
    b.statusFlagsOnMask.value = 1;
    EXPECT_NE(a, b);

    a.configuredLoops[0] = 0xFF;
    // Assignment copies the values but keeps b's own index and does not take configuredLoops.
    b = a;
    EXPECT_EQ(2, b.GetIndex());       // the index is not copied
    EXPECT_EQ(1.0f, b.error.value);    // the values are
    EXPECT_EQ(0u, b.configuredLoops[0]);  // the scan is not

    CMM_PidConfig c(1, 8), d(2, 8);
    c.inputCurrent.value = 3.0f;
    c.setpointCurrent.value = 4.0f;
    EXPECT_EQ(c, d);  // the read-only values are not compared
    c.mode.value = 1;
    EXPECT_NE(c, d);
    d = c;
    // Configuration assignment, too, keeps the target's index while copying the values.
    EXPECT_EQ(2, d.GetIndex());
    EXPECT_EQ(3.0f, d.inputCurrent.value);
    EXPECT_EQ(1, d.mode.value);
}

TEST(PidLoopValues, AlgorithmTexts) {
    const char* const expected[] = {"None",
                                    "Velocity (Type B - Obsolete)",
                                    "ISA (Obsolete)",
                                    "Parallel (Obsolete)",
                                    "Interacting (Obsolete)",
                                    "Velocity (Type C)",
                                    "ISA",
                                    "Parallel",
                                    "Interacting"};
    for (int code = 0; code < 9; ++code) EXPECT_STREQ(expected[code], CMM_PidConfig::AlgorithmText(code));
    // Codes outside 0 to 8, such as 9 or -1, fall back to None.
    EXPECT_STREQ("None", CMM_PidConfig::AlgorithmText(9));
    EXPECT_STREQ("None", CMM_PidConfig::AlgorithmText(-1));
    EXPECT_STREQ("Automatic", CMM_PidConfig::ModeText(0));
}

}  // namespace
