/*
 * Checks two event areas on a simulated device, each built for an index within a table size.
 * CMM_DigitalEvent keeps 64-byte records at 0xF0D00000. Its Read scans the table to build a
 * configured bitmask, then reads the scratch-pad word, the record's eight 8-byte masks and a
 * one-byte state, and its Write sends the masks. CMM_Timer keeps 128-byte records at 0xF0D40000
 * with quadlet fields after the masks. It packs four source and target selections and a once flag
 * into a configuration word, and reads time remaining, state and trigger values through
 * ReadStatus.
 */
#include "memmap/areas/CMM_DigitalEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresenceScanSupport.h"
#include "memmap/areas/CMM_Timer.h"

namespace {

using areatest::Concat;
using areatest::Log;
using areatest::R;
using areatest::ScanReads;
using areatest::W;

constexpr std::uint32_t kOld = 0xF0D00000;
constexpr std::uint32_t kExpanded = 0xF0D40000;

// Builds eight 8-byte requests of the given kind covering a record's first 64 bytes, where both
// event kinds keep their masks.
Log MaskRequests(char kind, std::uint32_t r) {
    Log log;
    for (std::uint32_t k = 0; k < 8; ++k) log.push_back(areatest::Req(kind, r + 8 * k, 8));
    return log;
}

// --- old digital events -------------------------------------------------------------------------

class DigitalEventTest : public areatest::SimDeviceTest {};

TEST_F(DigitalEventTest, ReadScansTheTableThenReadsTheMasksAndTheStateByte) {
    // Record 20 starts at 0xF0D00000 + 1280 = 0xF0D00500; 0xF0D10014 below is 0xF0D10000 plus the
    // index 20.
    const std::uint32_t r = kOld + 64 * 20;
    device.SetQuadlet(r + 0x04, 0x0F);        // Event: Digital ON
    device.SetQuadlet(r + 0x38, 0x80000000);  // Reaction: Scratch Pad Bits OFF, high word
    device.SetBytes(0xF0D10014, std::array<std::uint8_t, 1>{1});
    device.SetQuadlet(0xF0D80004, 3);

    CMM_DigitalEvent event(20, 128);
    ASSERT_EQ(1, event.Read(&client));
    // The order is the table scan, the scratch-pad word, the masks, then the state byte.
    EXPECT_EQ(Concat(Concat(ScanReads(kOld, 1024, 8), {R(0xF0D80000, 8)}),
                     Concat(MaskRequests('R', r), {R(0xF0D10014, 1)})),
              Requests());
    EXPECT_EQ(0x0Fu, event.eventDigitalOn.value);
    EXPECT_EQ(0x8000000000000000u, event.reactionScratchPadOff.value);
    EXPECT_EQ(1, event.eventOccurring.value);
    EXPECT_EQ(3u, event.scratchPadBits.value);
    EXPECT_TRUE(event.IsConfigured(20));
    EXPECT_TRUE(event.scanComplete);
}

TEST_F(DigitalEventTest, OnlyTheTriggerMasksMakeAnEventConfigured) {
    device.SetQuadlet(kOld + 64 * 1 + 0x10, 1);  // Reaction: Digital ON only
    device.SetQuadlet(kOld + 64 * 2 + 0x2C, 1);  // Event: Scratch Pad Bits OFF, low word
    device.SetQuadlet(kOld + 64 * 3 + 0x08, 1);  // Event: Digital OFF
    device.SetQuadlet(kOld + 64 * 4 + 0x30, 1);  // Reaction: Scratch Pad Bits ON only
    device.SetQuadlet(kOld + 64 * 127 + 0x20, 1);

    CMM_DigitalEvent event(0, 128);
    ASSERT_EQ(1, event.Read(&client));
    // Only records 2 and 3 set trigger masks, giving bits 2 and 3; records 1 and 4 hold reaction
    // masks only. Record 127 becomes bit 31 of word 3, since 127 = 3 * 32 + 31.
    EXPECT_EQ((1u << 2) | (1u << 3), event.configuredMask[0]);
    EXPECT_EQ(1u << 31, event.configuredMask[3]);
}

TEST_F(DigitalEventTest, AnUnsupportedAreaGivesNotSupportedDespiteTheScratchPad) {
    // The range covers the table and the state bytes but not the scratch-pad word at 0xF0D80000,
    // so that word alone stays valid.
    Unsupported(kOld, 0xF0D1FFFF, 5);
    CMM_DigitalEvent event(3, 128);
    EXPECT_EQ(0xE005, event.Read(&client));
    EXPECT_FALSE(event.scanComplete);
    EXPECT_TRUE(event.scratchPadBits.valid);
    EXPECT_FALSE(event.eventOccurring.valid);
}

TEST_F(DigitalEventTest, WriteSendsTheEightMasksAndCompareLooksAtNothingElse) {
    CMM_DigitalEvent event(7, 128);
    event.reactionDigitalOn.value = 0x0102030405060708u;
    ASSERT_EQ(1, event.Write(&client));
    EXPECT_EQ(MaskRequests('W', kOld + 64 * 7), Requests());
    // The third 8-byte write is offset 0x10, the Digital ON reaction, sent most significant byte
    // first.
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), WriteData(2));

    CMM_DigitalEvent copy(event);
    EXPECT_EQ(7, copy.GetIndex());
    copy.eventOccurring.value = 1;
    copy.scratchPadBits.value = 5;
    // Equality ignores the occurrence state and the scratch-pad bits but compares the masks.
    EXPECT_TRUE(copy == event);
    copy.eventScratchPadOff.value = 1;
    EXPECT_TRUE(copy != event);
}

// --- expanded digital events --------------------------------------------------------------------

// The record reads of an expanded event Read after the scan.
Log ExpandedRecordReads(std::uint32_t r) {
    Log log = MaskRequests('R', r);
    // Offset 0x48 is not read here, because Read leaves Time Remaining to ReadStatus; the other
    // offsets follow this order, not an ascending one.
    for (std::uint32_t off : {0x40u, 0x44u, 0x4Cu, 0x50u, 0x54u, 0x6Cu, 0x70u, 0x64u, 0x68u, 0x58u, 0x5Cu})
        log.push_back(R(r + off, 4));
    return log;
}

class TimerTest : public areatest::SimDeviceTest {};

TEST_F(TimerTest, ReadScansEveryBlockAndDecodesTheConfigurationWord) {
    // Record 300 of 512 sits at 0xF0D40000 + 38400. This table size sets extendedSelection, and
    // 300 = 9 * 32 + 12 gives bit 12 of mask word 9.
    const std::uint32_t r = kExpanded + 128 * 300;
    device.SetQuadlet(r + 0x1C, 1);  // Trigger #2 OFF mask
    device.SetQuadlet(r + 0x40, 2500);
    device.SetQuadlet(r + 0x44, 0x02370116);
    device.SetQuadlet(r + 0x48, 1234);  // Time Remaining: left to ReadStatus
    device.SetQuadlet(r + 0x4C, 4);
    device.SetQuadlet(r + 0x64, 9);

    CMM_Timer event(300, 512);
    ASSERT_EQ(1, event.Read(&client));
    EXPECT_EQ(Concat(ScanReads(kExpanded, 1024, 64), ExpandedRecordReads(r)), Requests());
    EXPECT_EQ(1, event.extendedSelection);
    EXPECT_EQ(1u << 12, event.configuredMask[9]);
    EXPECT_TRUE(event.IsConfigured(300));
    EXPECT_TRUE(event.scanComplete);
    EXPECT_EQ(2500, event.delay.value);
    EXPECT_EQ(4, event.eventState.value);
    EXPECT_STREQ("Disabled", CMM_Timer::EventStateText(event.eventState.value));
    EXPECT_EQ(9, event.trigger2Module.value);
    EXPECT_EQ(0, event.timeRemaining.value);
    EXPECT_FALSE(event.timeRemaining.valid);
    // These selections are what 0x02370116 decodes to; EncodeFlags(4, 1, 5, 0, true) builds the
    // same word.
    EXPECT_EQ(CMM_Timer::kHighDensityOnLatch, event.trigger1Source);
    EXPECT_EQ(CMM_Timer::kDigitalPointOnLatch, event.trigger2Source);
    EXPECT_EQ(CMM_Timer::kTargetScratchPadInteger64, event.reaction1Target);
    EXPECT_EQ(CMM_Timer::kTargetDigitalPointState, event.reaction2Target);
    EXPECT_TRUE(event.reactionOnce);
}

TEST(TimerFlags, EncodeAndDecodeAgreeOnEverySelection) {
    EXPECT_EQ(0x02370116u, CMM_Timer::EncodeFlags(4, 1, 5, 0, true));

    CMM_Timer event(512);
    // A zero word does not decode to all zeros: trigger #2 becomes 6 and reaction #2 becomes 4,
    // and re-encoding that set gives zero again.
    event.DecodeFlags();  // the zero word
    EXPECT_EQ(0, event.trigger1Source);
    EXPECT_EQ(6, event.trigger2Source);
    EXPECT_EQ(0, event.reaction1Target);
    EXPECT_EQ(4, event.reaction2Target);
    EXPECT_FALSE(event.reactionOnce);
    EXPECT_STREQ("Continuously", CMM_Timer::ReactionOnceText(event.reactionOnce));
    EXPECT_EQ(0u, event.EncodeFlags());

    // All 8 * 8 * 6 * 6 * 2 = 4608 selection sets must come through an encode and a decode
    // unchanged.
    for (int t1 = 0; t1 < 8; ++t1)
        for (int t2 = 0; t2 < 8; ++t2)
            for (int r1 = 0; r1 < 6; ++r1)
                for (int r2 = 0; r2 < 6; ++r2)
                    for (bool once : {false, true}) {
                        event.configurationWord.value = CMM_Timer::EncodeFlags(t1, t2, r1, r2, once);
                        event.DecodeFlags();
                        ASSERT_EQ(t1, event.trigger1Source) << t1 << t2 << r1 << r2;
                        ASSERT_EQ(t2, event.trigger2Source) << t1 << t2 << r1 << r2;
                        ASSERT_EQ(r1, event.reaction1Target) << t1 << t2 << r1 << r2;
                        ASSERT_EQ(r2, event.reaction2Target) << t1 << t2 << r1 << r2;
                        ASSERT_EQ(once, event.reactionOnce);
                    }

    // A selection outside its list adds no bits.
    EXPECT_EQ(0x00000100u, CMM_Timer::EncodeFlags(8, 6, 6, 4, true));
    EXPECT_EQ(0x00010000u, CMM_Timer::EncodeFlags(-1, 0, -1, 4, false));
}

TEST_F(TimerTest, WriteRebuildsTheWordAndSendsTimeRemainingBack) {
    CMM_Timer event(2, 512);
    // The selections below no longer match this word, so Write rebuilds it with EncodeFlags and
    // also keeps the result in configurationWord.
    event.configurationWord.value = 0xFFFFFFFF;  // replaced by the selections
    event.trigger1Source = 4;
    event.trigger2Source = 1;
    event.reaction1Target = 5;
    event.reaction2Target = 0;
    event.reactionOnce = true;
    event.timeRemaining.value = 777;
    event.eventState.value = CMM_Timer::kEventStateEnabled;
    ASSERT_EQ(1, event.Write(&client));

    const std::uint32_t r = kExpanded + 128 * 2;
    Log expected = MaskRequests('W', r);
    // Unlike Read, Write includes Time Remaining at 0x48, after the masks and before the state
    // word at 0x4C.
    for (std::uint32_t off : {0x40u, 0x44u, 0x48u, 0x4Cu, 0x50u, 0x54u, 0x6Cu, 0x70u, 0x64u, 0x68u, 0x58u, 0x5Cu})
        expected.push_back(W(r + off, 4));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(0x02370116u, device.GetQuadlet(r + 0x44));
    EXPECT_EQ(0x02370116u, event.configurationWord.value);
    EXPECT_EQ(777u, device.GetQuadlet(r + 0x48));
    // Writing kEventStateEnabled leaves 0 in the state word.
    EXPECT_EQ(0u, device.GetQuadlet(r + 0x4C));

    // A zero word read back is written as zero.
    CMM_Timer zero(3, 512);
    device.ClearLog();
    ASSERT_EQ(1, zero.Read(&client));
    // The device word changes after the Read, but the selections decoded from zero still re-encode
    // to zero, so 0x55 is overwritten.
    device.SetQuadlet(kExpanded + 128 * 3 + 0x44, 0x55);
    ASSERT_EQ(1, zero.Write(&client));
    EXPECT_EQ(0u, device.GetQuadlet(kExpanded + 128 * 3 + 0x44));
}

TEST_F(TimerTest, AWordReadGoesBackBitForBitAndTheStatusSwitchesLeaveTheirFieldsOut) {
    const std::uint32_t r = kExpanded + 128 * 5;
    device.SetQuadlet(r + 0x44, 0x80210000);  // bit 31 belongs to no selection
    device.SetQuadlet(r + 0x48, 900);
    device.SetQuadlet(r + 0x4C, 2);
    CMM_Timer event(5, 512);
    ASSERT_EQ(1, event.Read(&client));
    // The selections decoded from 0x80210000 still match it, so Write sends the word as read, bit
    // 31 included.
    EXPECT_TRUE(event.SelectionsMatchWord());
    event.timeRemaining.value = 1;
    event.eventState.value = 0;
    event.writesTimeRemaining = false;
    // With both switches off, Write leaves out 0x48 and 0x4C, so the device keeps 900 and 2.
    event.writesEventState = false;
    device.ClearLog();
    ASSERT_EQ(1, event.Write(&client));
    EXPECT_EQ(0x80210000u, device.GetQuadlet(r + 0x44));
    EXPECT_EQ(900u, device.GetQuadlet(r + 0x48));
    EXPECT_EQ(2u, device.GetQuadlet(r + 0x4C));
    for (const auto& request : Requests()) {
        EXPECT_NE(W(r + 0x48, 4), request);
        EXPECT_NE(W(r + 0x4C, 4), request);
    }
    // The switches hold back writes only: a Read still reads the state.
    ASSERT_EQ(1, event.Read(&client));
    EXPECT_TRUE(event.eventState.valid);
    EXPECT_EQ(2, event.eventState.value);

    // A choice made anew recomposes the word.
    event.reactionOnce = true;
    EXPECT_FALSE(event.SelectionsMatchWord());
    ASSERT_EQ(1, event.Write(&client));
    // Once the selections differ, EncodeFlags rebuilds the word: bit 31 is dropped and 0x100 for
    // the once flag is added.
    EXPECT_EQ(0x00210100u, device.GetQuadlet(r + 0x44));

    // A smaller table brings the index into it and the fixed layout.
    CMM_Timer far(300, 512);
    // Shrinking to 64 events clamps index 300 to 63 and clears extendedSelection.
    far.SetEventCount(64);
    EXPECT_EQ(63, far.GetIndex());
    EXPECT_EQ(63, far.GetMaxIndex());
    EXPECT_EQ(0, far.extendedSelection);
}

TEST_F(TimerTest, ReadStatusReadsTheStateAndTheValuesOfBothTriggerSources) {
    const std::uint32_t r = kExpanded + 128 * 4;
    device.SetQuadlet(r + 0x44, 0x01008000);  // trigger #1: scratch-pad integer 64
    device.SetQuadlet(r + 0x6C, 3);           // ... number 3
    device.SetQuadlet(r + 0x48, 1500);
    device.SetQuadlet(r + 0x4C, 2);
    device.SetQuadlet(0xF0DE001C, 42);

    CMM_Timer event(4, 512);
    ASSERT_EQ(1, event.Read(&client));
    ASSERT_EQ(CMM_Timer::kScratchPadInteger64, event.trigger1Source);
    device.ClearLog();
    ASSERT_EQ(1, event.ReadStatus(&client));
    // trigger #2 decodes to the scratch-pad bits for this word
    EXPECT_EQ((Log{R(r + 0x48, 4), R(r + 0x4C, 4), R(0xF0DE0018, 8), R(0xF0D80000, 8)}),
              Requests());
    EXPECT_EQ(1500, event.timeRemaining.value);
    EXPECT_EQ(2, event.eventState.value);
    // The 8-byte read at 0xF0DE0018 yields 42 from its low quadlet at 0xF0DE001C.
    EXPECT_EQ(42u, event.trigger1Value.value);
    EXPECT_EQ(0xF0DE0018u, event.trigger1ValueAddress);

    // Read leaves the status part as ReadStatus left it, and Write sends it back.
    ASSERT_EQ(1, event.Read(&client));
    EXPECT_EQ(1500, event.timeRemaining.value);
    EXPECT_TRUE(event.trigger1Value.valid);

    // High-density sources follow the module number.
    EXPECT_EQ(0xF1808000u + 64 * 5, CMM_Timer::TriggerValueAddress(3, 5, 0, 0));
    EXPECT_EQ(0xF1808010u + 64 * 2, CMM_Timer::TriggerValueAddress(5, 2, 0, 0));
    EXPECT_EQ(0x12345678u, CMM_Timer::TriggerValueAddress(8, 2, 0, 0x12345678));
}

TEST(TimerValues, CopiesKeepTheExtendedSelectionAndLeaveTheTriggerValuesOut) {
    CMM_Timer source(10, 512);
    source.configuredMask[0] = 1;
    source.scanComplete = true;
    source.timeRemaining.value = 300;
    source.trigger1Value.value = 9;
    source.trigger1ValueAddress = 0xF0DE0000;
    source.trigger2Source = 7;

    // A copy keeps the table flag, the index, the time remaining and the selections. It resets the
    // trigger value to 0 and its address to 0xF0400000, and it starts with an empty mask and no
    // finished scan.
    CMM_Timer copy(source);
    EXPECT_EQ(1, copy.extendedSelection);
    EXPECT_EQ(10, copy.GetIndex());
    EXPECT_EQ(300, copy.timeRemaining.value);
    EXPECT_EQ(7, copy.trigger2Source);
    EXPECT_EQ(0u, copy.trigger1Value.value);
    EXPECT_EQ(0xF0400000u, copy.trigger1ValueAddress);
    EXPECT_EQ(0u, copy.configuredMask[0]);
    EXPECT_FALSE(copy.scanComplete);

    // Time Remaining is not compared; the selections are.
    copy.timeRemaining.value = 1;
    EXPECT_TRUE(copy == source);
    copy.reactionOnce = true;
    EXPECT_TRUE(copy != source);

    CMM_Timer small(128);
    // 128 events give no extended selection and a highest index of 127.
    EXPECT_EQ(0, small.extendedSelection);
    small = source;  // assignment keeps the target's own flag and table
    EXPECT_EQ(0, small.extendedSelection);
    EXPECT_EQ(127, small.GetMaxIndex());
}

}  // namespace
