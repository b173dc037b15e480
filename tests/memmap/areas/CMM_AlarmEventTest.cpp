/*
 * Checks the alarm event area against the simulated device. A Read first scans a table of 64
 * records of 128 bytes in eight 1024-byte reads and notes which events have an enable flag set.
 * Then it reads an 8-byte scratch pad, the three alarms of the chosen record, the watched address,
 * the value at that address, and a flag that says whether the value is a float. Write sends only
 * the writable words. Compare and copy skip the status values and the scan results.
 */
#include "memmap/areas/CMM_AlarmEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresenceScanSupport.h"

namespace {

using areatest::Concat;
using areatest::Log;
using areatest::R;
using areatest::ScanReads;
using areatest::W;

constexpr std::uint32_t kTable = 0xF1100000;
// Each event record is 128 bytes from the table start, so Rec(5) is 0xF1100280.
constexpr std::uint32_t Rec(int n) { return kTable + 128 * n; }

// The record reads of a Read up to the watched address (offset 0x60).
Log RecordReads(std::uint32_t r) {
    Log log;
    // Three alarms of 0x20 bytes each, in the order deviation, high, low. Each is four quadlets
    // followed by two 8-byte words, and the watched address at 0x60 follows them.
    for (std::uint32_t alarm = 0; alarm < 3; ++alarm) {
        const std::uint32_t a = r + 0x20 * alarm;
        for (const auto& req : {R(a, 4), R(a + 4, 4), R(a + 8, 4), R(a + 0x0C, 4), R(a + 0x10, 8),
                                R(a + 0x18, 8)})
            log.push_back(req);
    }
    log.push_back(R(r + 0x60, 4));
    return log;
}

class AlarmEventTest : public areatest::SimDeviceTest {};

TEST_F(AlarmEventTest, ReadScansTheTableThenReadsTheRecordAndTheWatchedValue) {
    const std::uint32_t r = Rec(5);
    device.SetQuadlet(r + 0x00, 1);  // in alarm
    device.SetQuadlet(r + 0x04, 1);
    device.SetFloat(r + 0x08, 50.0f);
    device.SetQuadlet(r + 0x30, 0x00000001);
    device.SetQuadlet(r + 0x34, 0x00000002);
    device.SetFloat(r + 0x48, -3.5f);
    // The watched address points at point 5's analog input, so the value is read there and its
    // description is derived from it.
    device.SetQuadlet(r + 0x60, 0xF0600014);  // point 5's analog input
    device.SetQuadlet(r + 0x64, 0);
    // The value at the watched address is kept as a raw quadlet. It is not converted, because the
    // flag word at r + 0x64 is 0, which makes valueIsFloat false.
    device.SetQuadlet(0xF0600014, 0x42C80000);
    // The scratch pad is read as one 8-byte value with the high quadlet first.
    device.SetQuadlet(0xF0D80000, 0xAABBCCDD);
    device.SetQuadlet(0xF0D80004, 0x11223344);

    CMM_AlarmEvent alarm(5);
    ASSERT_EQ(1, alarm.Read(&client));
    const Log expected = Concat(Concat(ScanReads(kTable, 1024, 8), {R(0xF0D80000, 8)}),
                                Concat(RecordReads(r), {R(0xF0600014, 4), R(r + 0x64, 4)}));
    EXPECT_EQ(expected, Requests());
    // The total is 8 scan reads, 1 scratch pad read, 19 record reads, the watched value and the
    // float flag.
    EXPECT_EQ(30u, expected.size());

    EXPECT_TRUE(alarm.deviation.inAlarm.value);
    EXPECT_TRUE(alarm.deviation.enabled.value);
    EXPECT_EQ(50.0f, alarm.deviation.level.value);
    EXPECT_EQ(0x0000000100000002u, alarm.high.bitsOn.value);
    EXPECT_EQ(-3.5f, alarm.low.level.value);
    EXPECT_EQ(0xAABBCCDD11223344u, alarm.scratchPadBits.value);
    EXPECT_EQ("Point # 5 Analog Input", alarm.addressDescription.value);
    EXPECT_TRUE(alarm.addressDescription.valid);
    EXPECT_EQ(0x42C80000, alarm.currentValue.value);
    EXPECT_TRUE(alarm.currentValue.valid);
    EXPECT_FALSE(alarm.valueIsFloat.value);
    EXPECT_TRUE(alarm.valueIsFloat.valid);
    EXPECT_TRUE(alarm.scanComplete);
    EXPECT_TRUE(alarm.IsConfigured(5));
}

// The enable flags sit at offsets 0x04, 0x24 and 0x44 of a record, one per alarm. Limits and the
// in-alarm word do not make an event configured.
TEST_F(AlarmEventTest, AnEventIsConfiguredWhenAnyOfItsThreeEnableFlagsIsSet) {
    device.SetQuadlet(Rec(1) + 0x44, 1);           // only the low alarm enabled
    // A single nonzero first byte is enough, because the flag reads as a bool that is true when
    // any byte is nonzero.
    device.SetBytes(Rec(2) + 0x24, std::array<std::uint8_t, 1>{0x80});  // high, first byte
    device.SetFloat(Rec(3) + 0x08, 12.0f);         // limits but nothing enabled
    device.SetFloat(Rec(3) + 0x28, 12.0f);
    device.SetQuadlet(Rec(3) + 0x00, 1);           // in alarm is not an enable flag
    device.SetQuadlet(Rec(40) + 0x04, 1);
    device.SetQuadlet(Rec(63) + 0x04, 1);

    CMM_AlarmEvent alarm(0);
    ASSERT_EQ(1, alarm.Read(&client));
    // The mask holds one bit per event in two 32-bit words. Events 1 and 2 are set here, and event
    // 3 is not.
    EXPECT_EQ((1u << 1) | (1u << 2), alarm.configuredMask[0]);
    // Event 40 is bit 8 of the second word (40 - 32), and event 63 is its bit 31.
    EXPECT_EQ((1u << 8) | (1u << 31), alarm.configuredMask[1]);  // events 40 and 63
    EXPECT_TRUE(alarm.scanComplete);
}

TEST_F(AlarmEventTest, DefaultsFollowTheInstanceIndex) {
    CMM_AlarmEvent alarm(5);
    // The default watched address is 0xF0A00000 + 0x40 * index, so index 5 gives 0xF0A00140.
    EXPECT_EQ(static_cast<std::int32_t>(0xF0A00140), alarm.watchedAddress.value);
    EXPECT_EQ("Point # 5 Analog Input", alarm.addressDescription.value);
    EXPECT_TRUE(alarm.valueIsFloat.value);
    EXPECT_FALSE(alarm.valueIsFloat.valid);

    CMM_AlarmEvent unindexed;
    EXPECT_EQ(static_cast<std::int32_t>(0xF0A00000), unindexed.watchedAddress.value);
    EXPECT_EQ("Point # 0 Analog Input", unindexed.addressDescription.value);
}

// Worked examples: 0xF08000D0 is 0xF0800000 + 3 * 0x40 + 0x10, which names point 3. 0xF040010C is
// 0xF0400100 + 3 * 4, which names point 3. 0xF06000FC is 63 * 4, which names point 63. Unaligned
// addresses, addresses past these points and other areas give "Value".
TEST(AlarmEventDescribe, NamesPointValuesAndNothingElse) {
    const struct {
        std::uint32_t address;
        const char* text;
    } cases[] = {
        {0xF08000D0, "Point # 3 Digital Counter"}, {0xF040010C, "Point # 3 Digital Counter"},
        {0xF0400100, "Point # 0 Digital Counter"}, {0xF04001C0, "Point # 48 Digital Counter"},
        {0xF06000FC, "Point # 63 Analog Input"},   {0xF0A00FC0, "Point # 63 Analog Input"},
        {0xF0600100, "Value"},                     {0xF0800000, "Value"},
        {0xF0A00FC4, "Value"},                     {0xF04001C4, "Value"},
        {0xF0400102, "Value"},                     {0xF0A00020, "Value"},
        {0xF0610000, "Value"},
    };
    for (const auto& c : cases) {
        // The text starts as "stale", which shows that every case overwrites it.
        std::string text = "stale";
        CMM_AlarmEvent::DescribeAddress(c.address, text);
        EXPECT_EQ(c.text, text) << std::hex << c.address;
    }
}

TEST_F(AlarmEventTest, AnAreaThatAnswersNotSupportedGivesNotSupportedDespiteTheScratchPad) {
    // The whole table of 0x2000 bytes answers not supported.
    Unsupported(kTable, kTable + 0x1FFF, 5);
    device.SetQuadlet(0xF0D80004, 7);

    CMM_AlarmEvent alarm(5);
    // The scratch pad answered, but it does not make the area partly supported, so the result is
    // still 0xE005.
    EXPECT_EQ(0xE005, alarm.Read(&client));
    // No watched address was read, so its value is not asked for.
    const Log expected = Concat(Concat(ScanReads(kTable, 1024, 8), {R(0xF0D80000, 8)}),
                                Concat(RecordReads(Rec(5)), {R(Rec(5) + 0x64, 4)}));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(7u, alarm.scratchPadBits.value);
    // A failed scan leaves no configured events, and the watched address keeps its index-derived
    // default.
    EXPECT_FALSE(alarm.scanComplete);
    EXPECT_EQ(0u, alarm.configuredMask[0]);
    EXPECT_EQ(static_cast<std::int32_t>(0xF0A00140), alarm.watchedAddress.value);
    EXPECT_FALSE(alarm.addressDescription.valid);
    EXPECT_FALSE(alarm.currentValue.valid);
}

TEST_F(AlarmEventTest, AnUnsupportedWatchedAddressGivesPartlySupported) {
    device.SetQuadlet(Rec(2) + 0x60, 0xF0800050);
    // Code 7 counts as not supported just as code 5 does, so only the watched value fails and the
    // result is partly supported.
    device.SetReadRcode(0xF0800050, 0xF0800053, 7);

    CMM_AlarmEvent alarm(2);
    EXPECT_EQ(-13, alarm.Read(&client));
    // The description comes from the address alone, so it is valid even though the value there
    // could not be read.
    EXPECT_EQ("Point # 1 Digital Counter", alarm.addressDescription.value);
    EXPECT_TRUE(alarm.addressDescription.valid);
    EXPECT_FALSE(alarm.currentValue.valid);
    EXPECT_TRUE(alarm.valueIsFloat.valid);  // the chain went on
}

// Each alarm writes 5 values and skips its in-alarm status word, giving 15. The watched address
// and the float flag bring the total to 17. The current value is never sent.
TEST_F(AlarmEventTest, WriteSendsTheSeventeenWrittenValuesOnly) {
    CMM_AlarmEvent alarm(5);
    alarm.high.enabled.value = true;
    alarm.high.level.value = 80.0f;
    alarm.high.inAlarm.value = true;
    alarm.currentValue.value = 99;
    ASSERT_EQ(1, alarm.Write(&client));

    const std::uint32_t r = Rec(5);
    Log expected;
    for (std::uint32_t a : {r, r + 0x20, r + 0x40}) {
        for (const auto& req : {W(a + 4, 4), W(a + 8, 4), W(a + 0x0C, 4), W(a + 0x10, 8),
                                W(a + 0x18, 8)})
            expected.push_back(req);
    }
    expected.push_back(W(r + 0x60, 4));
    expected.push_back(W(r + 0x64, 4));
    EXPECT_EQ(expected, Requests());
    // The seventeenth write is the float flag, sent as true because the default was kept.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(16));
    EXPECT_EQ(0xF0A00140u, device.GetQuadlet(r + 0x60));
    // The high alarm's level sits at 0x20 + 0x08 in the record.
    EXPECT_EQ(80.0f, device.GetFloat(r + 0x28));
}

TEST(AlarmEventValues, CompareSkipsStatusAndCopyKeepsThePresenceScanOut) {
    CMM_AlarmEvent a(3);
    a.configuredMask = {0x8, 0};
    a.scanComplete = true;
    a.low.level.value = 4.0f;
    a.low.level.valid = true;
    a.addressDescription.value = "Value";

    // The copy takes the index and the values but starts with invalid flags, an empty mask and an
    // unfinished scan.
    CMM_AlarmEvent b(a);
    EXPECT_EQ(3, b.GetIndex());
    EXPECT_EQ(4.0f, b.low.level.value);
    EXPECT_FALSE(b.low.level.valid);
    EXPECT_EQ("Value", b.addressDescription.value);
    EXPECT_EQ(0u, b.configuredMask[0]);
    EXPECT_FALSE(b.scanComplete);
    EXPECT_TRUE(a == b);

    // The in-alarm status, the current value and the scratch pad are not compared, but the float
    // flag is.
    b.low.inAlarm.value = true;
    b.currentValue.value = 12;
    b.scratchPadBits.value = 1;
    EXPECT_TRUE(a == b);
    b.valueIsFloat.value = false;
    EXPECT_TRUE(a != b);
}

}  // namespace
