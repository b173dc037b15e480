/*
 * Checks serial and Wiegand port events against a simulated device. A serial event first reads the
 * unit type, which picks a 112- or 116-byte record. Only the 116-byte record carries the e-mail
 * flag and the two per-event words, so the shorter one reads with the partial result -13 and
 * leaves those fields invalid. Read then scans the event table for configured records, reads an
 * 8-byte word at 0xF0D80000, and finally reads the record of its own index. Write sends only the
 * record and, for the full layout, the tail; serial events do the unit type read first. Wiegand
 * events always use the 116-byte record and skip the unit type read.
 */
#include "memmap/areas/CMM_SerialEvent.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "PresenceScanSupport.h"
#include "memmap/areas/CMM_WiegandEvent.h"

namespace {

using areatest::Concat;
using areatest::Log;
using areatest::R;
using areatest::Req;
using areatest::ScanReads;
using areatest::W;

constexpr std::uint32_t kSerial = 0xF1540000;
constexpr std::uint32_t kWiegand = 0xF1560000;
constexpr std::uint32_t kUnitType = 0xF0300020;

// The seven record fields every port event reads and writes.
Log RecordRequests(char kind, std::uint32_t r) {
    // The offsets as the tests use them are: the ports word at +0, the trap type at +0x08, the
    // pattern text at +0x10 and the resulting text at +0x38 (40 bytes each), and two 8-byte
    // fields.
    return {Req(kind, r, 4),         Req(kind, r + 0x08, 4), Req(kind, r + 0x0C, 4),
            Req(kind, r + 0x10, 40), Req(kind, r + 0x38, 40), Req(kind, r + 0x60, 8),
            Req(kind, r + 0x68, 8)};
}
// The e-mail flag and the two per-event words of event n.
Log TailRequests(char kind, std::uint32_t table, std::uint32_t r, int n) {
    // The per-event words live in two arrays, at table + 0xE80 and table + 0xF00, four bytes per
    // event. For event 3 they sit at +0xE8C and +0xF0C and are read as the trap priority and the
    // trap-disabled flag.
    return {Req(kind, r + 0x70, 4), Req(kind, table + 0xE80 + 4 * n, 4),
            Req(kind, table + 0xF00 + 4 * n, 4)};
}

class PortEventTest : public areatest::SimDeviceTest {};

TEST_F(PortEventTest, SerialEventsFollowTheRecordSizeOfTheUnitType) {
    struct Case {
        std::uint32_t unitType;
        std::uint32_t stride;
        int result;
    };
    // Unit type 156 gives the 112-byte record and ends with -13. Unit type 155 gives the full
    // 116-byte record and succeeds.
    for (const Case c : {Case{156, 112, -13}, Case{155, 116, 1}}) {
        SCOPED_TRACE(c.unitType);
        device.ClearMemory();
        device.SetQuadlet(kUnitType, c.unitType);
        // Event 3's record starts at 3 * stride, which is 0x150 for 112 bytes and 0x15C for 116.
        const std::uint32_t r = kSerial + 3 * c.stride;
        device.SetQuadlet(r, 0x5);
        device.SetText(r + 0x10, "AB*", 40);
        device.SetQuadlet(r + 0x70, 1);  // the e-mail flag of the long record
        device.SetQuadlet(kSerial + 0xE8C, 1);
        device.SetQuadlet(kSerial + 0xF0C, 1);
        device.ClearLog();

        CMM_SerialEvent event(3);
        event.emailEnabled.value = true;  // cleared by Read
        EXPECT_EQ(c.result, event.Read(&client));
        // The expected reads in chain order are: unit type, table scan, the word at 0xF0D80000,
        // the record, and the tail only for the 116-byte layout.
        Log expected = Concat({R(kUnitType, 4)}, ScanReads(kSerial, 8 * c.stride, 4));
        expected = Concat(Concat(expected, {R(0xF0D80000, 8)}), RecordRequests('R', r));
        if (c.stride == 116) expected = Concat(expected, TailRequests('R', kSerial, r, 3));
        EXPECT_EQ(expected, Requests());
        EXPECT_EQ(static_cast<std::int32_t>(c.stride), event.recordSize);
        EXPECT_EQ(5u, event.portsMask.value);
        EXPECT_EQ("AB*", event.patternString.value);
        EXPECT_TRUE(event.IsConfigured(3));
        const bool full = c.stride == 116;
        // With the short record, Read clears the e-mail flag that was set beforehand and marks it
        // invalid.
        EXPECT_EQ(full, event.emailEnabled.value);
        EXPECT_EQ(full, event.emailEnabled.valid);
        EXPECT_EQ(full ? 1 : 0, event.trapPriority.value);
        EXPECT_EQ(full, event.trapPriority.valid);
        EXPECT_EQ(full, event.trapDisabled.valid);

        device.ClearLog();
        event.trapType.value = 6;
        EXPECT_EQ(c.result, event.Write(&client));
        // Write repeats the unit type read but sends neither the scan nor the 0xF0D80000 word.
        expected = Concat({R(kUnitType, 4)}, RecordRequests('W', r));
        if (full) expected = Concat(expected, TailRequests('W', kSerial, r, 3));
        EXPECT_EQ(expected, Requests());
        EXPECT_EQ(6u, device.GetQuadlet(r + 0x08));
    }
}

TEST_F(PortEventTest, AUnitTypeReadThatFailsEndsSerialReadAndWrite) {
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    noReply.first = noReply.last = kUnitType;
    noReply.times = 0;
    device.AddFault(noReply);
    client.SetTimeout(50);

    CMM_SerialEvent event(1);
    // A lost reply gives -2, and nothing after the unit type read is sent.
    EXPECT_EQ(-2, event.Read(&client));
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((Log{R(kUnitType, 4)}), Requests());

    // The client drops its connection after a time-out: write over a new one.
    ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device, TlvFrellIoMemMap::kSocketStream, 50));
    device.ClearLog();
    EXPECT_EQ(-2, event.Write(&client));
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((Log{R(kUnitType, 4)}), Requests());
}

TEST_F(PortEventTest, WiegandEventsUseTheLongRecordWithoutAUnitTypeRead) {
    const std::uint32_t r = kWiegand + 116 * 9;
    // Event 2 has a pattern but a zero ports word, so the scan leaves its bit clear. Events 9 and
    // 31 have port bits set, which sets bits 9 and 31 of configuredMask[0].
    device.SetQuadlet(kWiegand + 116 * 2, 0);  // pattern but no ports: not configured
    device.SetText(kWiegand + 116 * 2 + 0x10, "1234", 40);
    device.SetQuadlet(kWiegand + 116 * 31, 0x00000001);
    device.SetQuadlet(r, 0x00000100);
    device.SetText(r + 0x38, "card $!_card_", 40);
    device.SetQuadlet(kWiegand + 0xF00 + 4 * 9, 1);

    CMM_WiegandEvent event(9);
    ASSERT_EQ(1, event.Read(&client));
    // 928 is eight 116-byte records, the same 8 * stride as in the serial scan, and no unit type
    // read comes first.
    EXPECT_EQ(Concat(Concat(ScanReads(kWiegand, 928, 4), {R(0xF0D80000, 8)}),
                     Concat(RecordRequests('R', r), TailRequests('R', kWiegand, r, 9))),
              Requests());
    EXPECT_EQ((1u << 9) | (1u << 31), event.configuredMask[0]);
    EXPECT_TRUE(event.scanComplete);
    EXPECT_EQ("card $!_card_", event.resultingString.value);
    EXPECT_TRUE(event.trapDisabled.value);

    device.ClearLog();
    ASSERT_EQ(1, event.Write(&client));
    EXPECT_EQ(Concat(RecordRequests('W', r), TailRequests('W', kWiegand, r, 9)), Requests());
}

TEST_F(PortEventTest, AnUnsupportedAreaGivesNotSupportedDespiteTheScratchPad) {
    // The whole Wiegand table is unsupported while the word at 0xF0D80000 outside it still
    // answers. So Read gives 0xE005 with only the scratch-pad word valid and the scan left
    // incomplete.
    Unsupported(kWiegand, kWiegand + 0xFFF, 7);
    CMM_WiegandEvent event(0);
    EXPECT_EQ(0xE005, event.Read(&client));
    EXPECT_TRUE(event.scratchPadBits.valid);
    EXPECT_FALSE(event.scanComplete);
}

TEST_F(PortEventTest, PatternsFillTheFortyByteFieldWithoutATerminator) {
    device.SetQuadlet(kUnitType, 1);
    const std::string forty(40, 'p');
    CMM_SerialEvent event(0);
    event.patternString.value = forty;
    event.resultingString.value = forty + "X";
    ASSERT_EQ(1, event.Write(&client));
    // Indices count every logged request: 0 is the unit type read, 1 to 3 are the word fields, 4
    // is the pattern and 5 is the resulting string, which loses its 41st character.
    EXPECT_EQ(std::vector<std::uint8_t>(forty.begin(), forty.end()), WriteData(4));
    EXPECT_EQ(std::vector<std::uint8_t>(forty.begin(), forty.end()), WriteData(5));

    CMM_SerialEvent back(0);
    ASSERT_EQ(1, back.Read(&client));
    EXPECT_EQ(forty, back.patternString.value);
    EXPECT_EQ(forty, back.resultingString.value);
}

TEST(PortEventValues, CompareIsCaseSensitiveAndCopyLeavesScanAndRecordSizeOut) {
    CMM_SerialEvent a(4);
    a.resultingString.value = "Alarm";
    // The copy below keeps the index and scratchPadBits. It resets recordSize to the full size and
    // drops configuredMask and scanComplete.
    a.recordSize = CMM_PortEvent::kShortRecordBytes;
    a.configuredMask[0] = 0x10;
    a.scanComplete = true;
    a.scratchPadBits.value = 8;

    CMM_SerialEvent b(a);
    EXPECT_EQ(4, b.GetIndex());
    EXPECT_EQ(CMM_PortEvent::kFullRecordBytes, b.recordSize);
    EXPECT_EQ(0u, b.configuredMask[0]);
    EXPECT_FALSE(b.scanComplete);
    EXPECT_EQ(8u, b.scratchPadBits.value);
    EXPECT_TRUE(a == b);
    b.resultingString.value = "alarm";
    EXPECT_TRUE(a != b);
    b.resultingString.value = "Alarm";
    b.trapDisabled.value = true;
    EXPECT_TRUE(a != b);

    EXPECT_STREQ("High", CMM_PortEvent::PriorityText(0));
    EXPECT_STREQ("Low", CMM_PortEvent::PriorityText(3));
}

}  // namespace
