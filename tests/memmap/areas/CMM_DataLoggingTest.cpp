/*
 * Checks the data-logging area built for one record index of a table of 28-byte records. Read
 * first scans the table in eight blocks to build a bitmask of configured records. It then reads
 * the selected record piece by piece, the value at the record's logged address, two shared words
 * and an 8-byte word at 0xF0D80000. Write sends only the record and the shared words. The other
 * tests cover which records count as configured, how a failed address read cuts Read short, and
 * which fields copies and comparisons carry.
 */
#include "memmap/areas/CMM_DataLogging.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "PresenceScanSupport.h"

namespace {

using areatest::Concat;
using areatest::Log;
using areatest::R;
using areatest::ScanReads;
using areatest::W;

constexpr std::uint32_t kTable = 0xF3000000;
// Record n starts 28 bytes after record n - 1; for n = 9 that is 0xF3000000 + 252 = 0xF30000FC.
constexpr std::uint32_t Rec(int n) { return kTable + 28 * n; }

class DataLoggingTest : public areatest::SimDeviceTest {};

TEST_F(DataLoggingTest, ReadScansThenReadsTheRecordTheValueAndTheSharedWords) {
    const std::uint32_t r = Rec(9);
    ASSERT_EQ(0xF30000FCu, r);
    device.SetQuadlet(r + 0x04, 0x10);
    device.SetQuadlet(r + 0x10, 0xF0600024);
    device.SetQuadlet(r + 0x14, 0x64);
    device.SetQuadlet(r + 0x18, 250);
    device.SetQuadlet(0xF0600024, 0x41200000);
    device.SetQuadlet(0xF3000700, 1);
    device.SetQuadlet(0xF3000704, 20);

    CMM_DataLogging log(9);
    ASSERT_EQ(1, log.Read(&client));
    EXPECT_EQ(Concat(ScanReads(kTable, 224, 8),
                     {R(r, 8), R(r + 8, 8), R(r + 0x10, 4), R(0xF0600024, 4), R(r + 0x14, 4),
                      R(r + 0x18, 4), R(0xF3000700, 4), R(0xF3000704, 4), R(0xF0D80000, 8)}),
              Requests());
    EXPECT_EQ(0x10u, log.triggerOn.value);
    EXPECT_EQ(0x41200000, log.currentValue.value);
    EXPECT_TRUE(log.currentValue.valid);
    EXPECT_STREQ("Integer (0x64)", CMM_DataLogging::FormatText(log.dataFormat.value));
    EXPECT_EQ(250, log.interval.value);
    EXPECT_TRUE(log.emailEnabled.value);
    EXPECT_EQ(20, log.entriesPerEmail.value);
    EXPECT_TRUE(log.IsConfigured(9));
    EXPECT_TRUE(log.scanComplete);
}

TEST_F(DataLoggingTest, ALogPointNeedsAnAddressAndATrigger) {
    device.SetQuadlet(Rec(1) + 0x10, 0xF0A00000);  // no trigger
    device.SetQuadlet(Rec(2) + 0x10, 0x00000010);  // top byte zero
    device.SetQuadlet(Rec(2), 1);
    device.SetQuadlet(Rec(3) + 0x10, 0xF0A00000);
    device.SetQuadlet(Rec(3) + 0x0C, 1);           // Trigger OFF, low word
    device.SetQuadlet(Rec(33) + 0x10, 0x01000000);
    device.SetQuadlet(Rec(33), 0x80000000);

    CMM_DataLogging log(0);
    ASSERT_EQ(1, log.Read(&client));
    // Record 3 has both a trigger and a nonzero top address byte, so it sets bit 3 of the first
    // word. Record 33 lands in the second word as bit 33 - 32 = 1. Record 1 lacks the trigger and
    // record 2 has a zero top byte, so neither is set.
    EXPECT_EQ(1u << 3, log.configuredMask[0]);
    EXPECT_EQ(1u << 1, log.configuredMask[1]);
}

TEST_F(DataLoggingTest, AnUnreadAddressSkipsTheCurrentValue) {
    const std::uint32_t r = Rec(4);
    device.SetReadRcode(r + 0x10, r + 0x13, 7);
    CMM_DataLogging log(4);
    log.currentValue = {55, true};  // from an earlier read
    // The address read is refused, so Read returns -13 and skips the value read. That leaves 16
    // requests, eight scan blocks and eight record reads, with +0x14 directly after +0x10.
    EXPECT_EQ(-13, log.Read(&client));
    const Log requests = Requests();
    ASSERT_EQ(8u + 8u, requests.size());
    EXPECT_EQ(R(r + 0x10, 4), requests[10]);
    EXPECT_EQ(R(r + 0x14, 4), requests[11]);
    EXPECT_EQ(55, log.currentValue.value);  // kept, but no longer valid
    EXPECT_FALSE(log.currentValue.valid);
    EXPECT_TRUE(log.scratchPadBits.valid);

    // A time-out of the address read ends the Read there (the scan's block goes through).
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    noReply.onlyKind = devsim::RequestKind::Read;
    noReply.first = noReply.last = r + 0x10;
    noReply.skip = 1;
    device.ClearRcodes();
    device.AddFault(noReply);
    // The usual time-out: a shorter one could run out on an answered request of a busy machine.
    device.ClearLog();
    // Read returns -2 after the unanswered address read, and nothing past +0x10 is requested.
    EXPECT_EQ(-2, log.Read(&client));
    const auto expected = Concat(ScanReads(kTable, 224, 8), {R(r, 8), R(r + 8, 8), R(r + 0x10, 4)});
    ASSERT_TRUE(device.WaitForRequests(expected.size(), std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ(expected, Requests());
}

TEST_F(DataLoggingTest, WriteSendsTheRecordAndTheSharedWords) {
    CMM_DataLogging log(9);
    // The default logged address steps 64 bytes per index: 0xF0A00000 + 64 * 9 = 0xF0A00240,
    // against 0xF0A00000 for the unindexed object below.
    EXPECT_EQ(0xF0A00240u, log.loggedAddress.value);
    EXPECT_EQ(CMM_DataLogging::kFormatFloat, log.dataFormat.value);
    EXPECT_EQ(5000, log.interval.value);
    log.emailEnabled.value = true;
    // Write sends the five record pieces and both shared words, with no scan and no current-value
    // read.
    ASSERT_EQ(1, log.Write(&client));
    const std::uint32_t r = Rec(9);
    EXPECT_EQ((Log{W(r, 8), W(r + 8, 8), W(r + 0x10, 4), W(r + 0x14, 4), W(r + 0x18, 4),
                   W(0xF3000700, 4), W(0xF3000704, 4)}),
              Requests());
    EXPECT_EQ(0xF0A00240u, device.GetQuadlet(r + 0x10));
    EXPECT_EQ(5000u, device.GetQuadlet(r + 0x18));
    EXPECT_EQ(1u, device.GetQuadlet(0xF3000700));
}

TEST(DataLoggingValues, CurrentValueIsCopiedButNotCompared) {
    CMM_DataLogging a(2);
    a.currentValue.value = 7;
    a.configuredMask[0] = 4;
    a.scanComplete = true;
    // Clear leaves the current value, the configured mask and the scan flag as they were.
    a.Clear();
    EXPECT_EQ(7, a.currentValue.value);
    EXPECT_EQ(4u, a.configuredMask[0]);
    EXPECT_TRUE(a.scanComplete);

    // A copy carries the current value but starts with an empty mask and no finished scan.
    CMM_DataLogging b(a);
    EXPECT_EQ(7, b.currentValue.value);
    EXPECT_EQ(0u, b.configuredMask[0]);
    EXPECT_FALSE(b.scanComplete);
    b.currentValue.value = 8;
    b.scratchPadBits.value = 1;
    // Equality ignores the current value and the scratch-pad bits but compares entriesPerEmail.
    EXPECT_TRUE(a == b);
    b.entriesPerEmail.value = 3;
    EXPECT_TRUE(a != b);

    CMM_DataLogging unindexed;
    EXPECT_EQ(0xF0A00000u, unindexed.loggedAddress.value);
}

}  // namespace
