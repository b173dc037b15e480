/*
 * Tests the general accessor client against the device simulator. One table pins the exact read
 * and write requests, by address and byte count, of every member. Further tests check how the
 * bytes of those requests are decoded into records and encoded from arguments. They also cover
 * range checks that refuse a call before any request and failures that leave outputs unchanged.
 * Finally they cover the scratch-pad regions and where they split, string slots, and data-log
 * reads made in pieces.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "support/SimulatorClient.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;
using testsupport::R;
using testsupport::W;

using AccessorTest = testsupport::SimulatorClientTest<>;

// ---------------------------------------------------------------------------------------------
// Where each member goes: one row per member, the requests it must issue and nothing more.

struct Shape {
    // Label printed by SCOPED_TRACE when the row fails.
    const char* name;
    // Calls one member on the client and returns its result, which must be 1.
    std::function<int(TlvFrellIoMemMap&)> call;
    // The requests the call must log, in order, as built by R and W. An empty list means the call
    // must send nothing.
    Log requests;
};

// Each row must return 1 and log exactly its requests, so a wrong address, a wrong length or an
// extra request all fail the row.
TEST_F(AccessorTest, EachMemberIssuesExactlyItsRequests) {
    std::uint32_t u = 0;
    std::uint64_t u64 = 0;
    float f = 0, g = 0;
    std::string text;
    TlvUnitInfo unit;
    TlvVersionInfo version;
    TlvEthernetSettings ethernet;
    TlvNetworkStatus network;
    TlvSerialModulePort port;
    TlvPointConfigRecord record;
    // Point 3 is the target of the record writers in the 64-point rows.
    record.pointIndex = 3;
    TlvAnalogPointValues analog;
    TlvDigitalOutputFeature feature;
    std::array<std::int32_t, 20> words20{};
    std::array<std::uint32_t, 5> five{};
    std::array<std::uint32_t, 8> eight{};
    std::array<float, 256> bank256{};
    std::array<float, 64> bank64{};
    std::array<std::uint32_t, 16> w16{};
    std::array<std::uint32_t, 26> w26{};
    std::array<std::uint32_t, 17> w17{};
    std::array<std::uint32_t, 2> w2{};
    std::array<std::uint32_t, 19> w19{};
    std::array<std::uint8_t, 52> head{};
    std::array<std::uint8_t, 134> tail{};
    std::array<std::uint32_t, 137> block137{};
    TlvSerialEventRecord serialEvent;
    // Index 2 places the serial event at 0xF1540000 + 2 × 116 = 0xF15400E8, one 116-byte record
    // per index.
    serialEvent.index = 2;
    const int n = 3;  // instance
    // p = 2 × 64 + 5 = 133 is the flat point number of module 2, channel 5. The At rows address
    // 192-byte records, 64-byte table entries and 8-byte offset/gain pairs by it.
    const int m = 2, c = 5, p = 2 * 64 + 5;

    // With instance n = 3, most 64-point rows land 3 × 64 = 0xC0 past their table's base, for
    // example ReadModuleType64 at 0xF0C000C0. The calibration floats use 8 bytes per point (0x18),
    // offset and gain 4 bytes (0x0C), and the serial port 16 bytes (0x30).
    const Shape shapes[] = {
        {"ReadStatusWord0C", [&](auto& k) { return k.ReadStatusWord0C(&u); }, {R(0xF030000C, 4)}},
        {"ReadBootpAlwaysFlag", [&](auto& k) { return k.ReadBootpAlwaysFlag(&u); }, {R(0xF0300048, 4)}},
        {"ReadTemperatureUnits", [&](auto& k) { return k.ReadTemperatureUnits(&u); }, {R(0xF030004C, 4)}},
        {"ReadWatchdogTime", [&](auto& k) { return k.ReadWatchdogTime(&u); }, {R(0xF0300054, 4)}},
        {"ReadVersionInfo", [&](auto& k) { return k.ReadVersionInfo(&version); }, {R(0xF0300000, 32)}},
        {"ReadUnitInfo", [&](auto& k) { return k.ReadUnitInfo(&unit); }, {R(0xF0300000, 44)}},
        {"ReadUnitInfoAndDescription", [&](auto& k) { return k.ReadUnitInfoAndDescription(&unit, &text); },
         {R(0xF0300000, 44), R(0xF0300080, 32)}},
        {"ReadEthernet1Settings", [&](auto& k) { return k.ReadEthernet1Settings(&ethernet); }, {R(0xF0300000, 64)}},
        {"ReadNetworkStatus", [&](auto& k) { return k.ReadNetworkStatus(&network); }, {R(0xF0300000, 124)}},
        {"ReadStatusWriteWords", [&](auto& k) { return k.ReadStatusWriteWords(words20); }, {R(0xF0380004, 80)}},
        {"WriteStatusWriteWords", [&](auto& k) { return k.WriteStatusWriteWords(words20); }, {W(0xF0380004, 80)}},
        {"WriteBootpAlwaysFlag", [&](auto& k) { return k.WriteBootpAlwaysFlag(1); }, {W(0xF0380004, 4)}},
        {"WriteTemperatureUnits", [&](auto& k) { return k.WriteTemperatureUnits(1); }, {W(0xF0380008, 4)}},
        {"WriteWatchdogTime", [&](auto& k) { return k.WriteWatchdogTime(5000); }, {W(0xF0380010, 4)}},
        {"ReadDateTimeText", [&](auto& k) { return k.ReadDateTimeText(&text); }, {R(0xF0350000, 23)}},
        {"WriteDateTimeText", [&](auto& k) { return k.WriteDateTimeText("2024-02-29 23:59:59.00"); },
         {W(0xF0350000, 23)}},
        {"ReadSerialModulePort", [&](auto& k) { return k.ReadSerialModulePort(n, &port); },
         {R(0xF03A8030, 16), R(0xF03A8230, 4)}},
        {"WriteSerialModulePort", [&](auto& k) { return k.WriteSerialModulePort(n, 9600, {'N', 8, 1, 1}, 0x0D0A0000); },
         {W(0xF03A8034, 9), W(0xF03A8230, 4)}},
        {"ReadModuleType64", [&](auto& k) { return k.ReadModuleType64(n, &u); }, {R(0xF0C000C0, 4)}},
        {"WritePointType64", [&](auto& k) { return k.WritePointType64(n, 4); }, {W(0xF0C000C4, 4)}},
        {"ReadPointConfig64", [&](auto& k) { return k.ReadPointConfig64(n, &record); }, {R(0xF0C000C0, 64)}},
        {"ReadPointConfigShort64", [&](auto& k) { return k.ReadPointConfigShort64(n, &record); }, {R(0xF0C000C0, 44)}},
        {"ReadPointConfigAndCalibration64", [&](auto& k) { return k.ReadPointConfigAndCalibration64(n, &record, &f, &g); },
         {R(0xF0C000C0, 64), R(0xF0C01018, 8)}},
        {"WritePointConfig64", [&](auto& k) { return k.WritePointConfig64(record); },
         {W(0xF0C000C4, 24), W(0xF0C000E0, 12), W(0xF0C000F0, 16)}},
        {"WritePointConfigAndCalibration64", [&](auto& k) { return k.WritePointConfigAndCalibration64(record, f, g); },
         {W(0xF0C000C4, 24), W(0xF0C000E0, 12), W(0xF0C000F0, 16), W(0xF0C01018, 8)}},
        {"WritePointSettings64", [&](auto& k) { return k.WritePointSettings64(n, 1, 0, 0, 1, 10, 0, 0, true); },
         {W(0xF0C000C4, 24), W(0xF0C000E4, 8)}},
        {"WritePointTypeAndFeature64", [&](auto& k) { return k.WritePointTypeAndFeature64(n, 1, 2); }, {W(0xF0C000C4, 8)}},
        {"WritePointTypeAndScaling64", [&](auto& k) { return k.WritePointTypeAndScaling64(n, 1, 0, 1, 10, 0); },
         {W(0xF0C000C4, 24)}},
        {"WritePointWatchdog64", [&](auto& k) { return k.WritePointWatchdog64(n, 1.0f, true); }, {W(0xF0C000E4, 8)}},
        {"ReadPointFloats64", [&](auto& k) { return k.ReadPointFloats64(n, &f, &g); }, {R(0xF0C01018, 8)}},
        {"WritePointFloats64", [&](auto& k) { return k.WritePointFloats64(n, f, g); }, {W(0xF0C01018, 8)}},
        {"ReadDigitalPointArea", [&](auto& k) { return k.ReadDigitalPointArea(n, five); }, {R(0xF08000C0, 20)}},
        {"ReadDigitalPointState", [&](auto& k) { return k.ReadDigitalPointState(n, &u); }, {R(0xF08000C0, 4)}},
        {"ReadDigitalOnLatch", [&](auto& k) { return k.ReadDigitalOnLatch(n, &u); }, {R(0xF08000C4, 4)}},
        {"ReadDigitalOffLatch", [&](auto& k) { return k.ReadDigitalOffLatch(n, &u); }, {R(0xF08000C8, 4)}},
        {"ReadDigitalCounterActive", [&](auto& k) { return k.ReadDigitalCounterActive(n, &u); }, {R(0xF08000CC, 4)}},
        {"ReadDigitalCounterData", [&](auto& k) { return k.ReadDigitalCounterData(n, &u); }, {R(0xF08000D0, 4)}},
        {"WriteDigitalPointState64 on", [&](auto& k) { return k.WriteDigitalPointState64(n, true); }, {W(0xF09000C0, 4)}},
        {"WriteDigitalPointState64 off", [&](auto& k) { return k.WriteDigitalPointState64(n, false); }, {W(0xF09000C4, 4)}},
        {"WriteDigitalCounterControl64 on", [&](auto& k) { return k.WriteDigitalCounterControl64(n, true); }, {W(0xF09000C8, 4)}},
        {"WriteDigitalCounterControl64 off", [&](auto& k) { return k.WriteDigitalCounterControl64(n, false); }, {W(0xF09000CC, 4)}},
        {"ReadAnalogPointArea64", [&](auto& k) { return k.ReadAnalogPointArea64(n, &analog); }, {R(0xF0A000C0, 16)}},
        {"ReadAnalogValue64", [&](auto& k) { return k.ReadAnalogValue64(n, &f); }, {R(0xF0A000C0, 4)}},
        {"ReadAnalogCounts64", [&](auto& k) { return k.ReadAnalogCounts64(n, &f); }, {R(0xF0A000C4, 4)}},
        {"ReadAnalogMinimum64", [&](auto& k) { return k.ReadAnalogMinimum64(n, &f); }, {R(0xF0A000C8, 4)}},
        {"ReadAnalogMaximum64", [&](auto& k) { return k.ReadAnalogMaximum64(n, &f); }, {R(0xF0A000CC, 4)}},
        {"ReadTpoPeriod64", [&](auto& k) { return k.ReadTpoPeriod64(n, &f); }, {R(0xF0B000CC, 4)}},
        {"WriteAnalogWriteFloat00", [&](auto& k) { return k.WriteAnalogWriteFloat00(n, f); }, {W(0xF0B000C0, 4)}},
        {"WriteAnalogWriteFloat04", [&](auto& k) { return k.WriteAnalogWriteFloat04(n, f); }, {W(0xF0B000C4, 4)}},
        {"WriteTpoPeriod64", [&](auto& k) { return k.WriteTpoPeriod64(n, f); }, {W(0xF0B000CC, 4)}},
        {"CalculateOffset64", [&](auto& k) { return k.CalculateOffset64(n, &f); }, {R(0xF0E0000C, 4)}},
        {"CalculateGain64", [&](auto& k) { return k.CalculateGain64(n, &f); }, {R(0xF0E0010C, 4)}},
        {"ReadClearAreaWord00", [&](auto& k) { return k.ReadClearAreaWord00(n, &u); }, {R(0xF0F0000C, 4)}},
        {"ReadClearAreaWord100", [&](auto& k) { return k.ReadClearAreaWord100(n, &u); }, {R(0xF0F0010C, 4)}},
        {"ReadClearAreaWord200", [&](auto& k) { return k.ReadClearAreaWord200(n, &u); }, {R(0xF0F0020C, 4)}},
        {"ReadClearAreaFloat00", [&](auto& k) { return k.ReadClearAreaFloat00(n, &f); }, {R(0xF0F8000C, 4)}},
        {"ReadClearAreaFloat100", [&](auto& k) { return k.ReadClearAreaFloat100(n, &f); }, {R(0xF0F8010C, 4)}},
        {"ReadDigitalBankArea", [&](auto& k) { return k.ReadDigitalBankArea(eight); }, {R(0xF0400000, 32)}},
        {"ReadDigitalBankStates", [&](auto& k) { return k.ReadDigitalBankStates(&u64); }, {R(0xF0400000, 8)}},
        {"ReadDigitalBankOnLatches", [&](auto& k) { return k.ReadDigitalBankOnLatches(&u64); }, {R(0xF0400008, 8)}},
        {"ReadDigitalBankOffLatches", [&](auto& k) { return k.ReadDigitalBankOffLatches(&u64); }, {R(0xF0400010, 8)}},
        {"ReadDigitalBankActiveCounters", [&](auto& k) { return k.ReadDigitalBankActiveCounters(&u64); }, {R(0xF0400018, 8)}},
        {"WriteDigitalBankMask00", [&](auto& k) { return k.WriteDigitalBankMask00(1); }, {W(0xF0500000, 8)}},
        {"WriteDigitalBankMask08", [&](auto& k) { return k.WriteDigitalBankMask08(1); }, {W(0xF0500008, 8)}},
        {"WriteDigitalBankMask10", [&](auto& k) { return k.WriteDigitalBankMask10(1); }, {W(0xF0500010, 8)}},
        {"WriteDigitalBankMask18", [&](auto& k) { return k.WriteDigitalBankMask18(1); }, {W(0xF0500018, 8)}},
        {"WriteDigitalBankMasked", [&](auto& k) { return k.WriteDigitalBankMasked(0, 5, 0, 7); }, {W(0xF0500000, 16)}},
        {"ReadAnalogBankArea", [&](auto& k) { return k.ReadAnalogBankArea(bank256); }, {R(0xF0600000, 1024)}},
        {"ReadAnalogBankValues", [&](auto& k) { return k.ReadAnalogBankValues(bank64); }, {R(0xF0600000, 256)}},
        {"ReadAnalogBankCounts", [&](auto& k) { return k.ReadAnalogBankCounts(bank64); }, {R(0xF0600100, 256)}},
        {"ReadAnalogBankMinima", [&](auto& k) { return k.ReadAnalogBankMinima(bank64); }, {R(0xF0600200, 256)}},
        {"ReadAnalogBankMaxima", [&](auto& k) { return k.ReadAnalogBankMaxima(bank64); }, {R(0xF0600300, 256)}},
        {"WriteAnalogBankArea0", [&](auto& k) { return k.WriteAnalogBankArea0(bank64); }, {W(0xF0700000, 256)}},
        {"WriteAnalogBankArea1", [&](auto& k) { return k.WriteAnalogBankArea1(bank64); }, {W(0xF0700100, 256)}},
        {"ReadHddPointState high", [&](auto& k) { return k.ReadHddPointState(2, 40, &u); }, {R(0xF1808080, 4)}},
        {"ReadHddPointState low", [&](auto& k) { return k.ReadHddPointState(2, 5, &u); }, {R(0xF1808084, 4)}},
        {"ReadHddOnLatch", [&](auto& k) { return k.ReadHddOnLatch(2, 5, &u); }, {R(0xF180808C, 4)}},
        {"ReadHddOffLatch", [&](auto& k) { return k.ReadHddOffLatch(2, 40, &u); }, {R(0xF1808090, 4)}},
        {"ReadHddCounter", [&](auto& k) { return k.ReadHddCounter(2, 5, &u); }, {R(0xF1809214, 4)}},
        {"ReadHddCounterAlt", [&](auto& k) { return k.ReadHddCounterAlt(2, 5, &u); }, {R(0xF180B214, 4)}},
        {"WriteHddPoint on", [&](auto& k) { return k.WriteHddPoint(2, 5, true); }, {W(0xF180C084, 4)}},
        {"WriteHddPoint off", [&](auto& k) { return k.WriteHddPoint(2, 40, false); }, {W(0xF180C088, 4)}},
        {"ReadAndClearHddOnLatch", [&](auto& k) { return k.ReadAndClearHddOnLatch(2, 5, &u); },
         {R(0xF180808C, 4), W(0xF180A044, 4)}},
        {"ReadAndClearHddOffLatch", [&](auto& k) { return k.ReadAndClearHddOffLatch(2, 40, &u); },
         {R(0xF1808090, 4), W(0xF180A048, 4)}},
        {"ReadModuleTypeAt", [&](auto& k) { return k.ReadModuleTypeAt(m, c, &u); }, {R(0xF0100000 + 192 * p, 4)}},
        {"WritePointTypeAt", [&](auto& k) { return k.WritePointTypeAt(m, c, 1); }, {W(0xF0100004 + 192 * p, 4)}},
        {"ReadPointConfigAt", [&](auto& k) { return k.ReadPointConfigAt(m, c, &record); }, {R(0xF0100000 + 192 * p, 192)}},
        {"WritePointConfigAt", [&](auto& k) { return k.WritePointConfigAt(m, c, record); },
         {W(0xF0100004 + 192 * p, 24), W(0xF0100020 + 192 * p, 12), W(0xF0100030 + 192 * p, 50)}},
        {"ReadPointOffsetAt", [&](auto& k) { return k.ReadPointOffsetAt(m, c, &f); }, {R(0xF010000C + 192 * p, 4)}},
        {"ReadPointGainAt", [&](auto& k) { return k.ReadPointGainAt(m, c, &f); }, {R(0xF0100010 + 192 * p, 4)}},
        {"WritePointOffsetAt", [&](auto& k) { return k.WritePointOffsetAt(m, c, f); }, {W(0xF010000C + 192 * p, 4)}},
        {"WritePointGainAt", [&](auto& k) { return k.WritePointGainAt(m, c, f); }, {W(0xF0100010 + 192 * p, 4)}},
        {"WritePointFilterWeightAt", [&](auto& k) { return k.WritePointFilterWeightAt(m, c, f); }, {W(0xF0100020 + 192 * p, 4)}},
        {"WritePointScaledUnitsAt", [&](auto& k) { return k.WritePointScaledUnitsAt(m, c, 1, 0); }, {W(0xF0100014 + 192 * p, 8)}},
        {"WritePointWatchdogAt", [&](auto& k) { return k.WritePointWatchdogAt(m, c, 1, true); }, {W(0xF0100024 + 192 * p, 8)}},
        {"WritePointNameAt", [&](auto& k) { return k.WritePointNameAt(m, c, "Pump"); }, {W(0xF0100030 + 192 * p, 5)}},
        {"WritePointNameAt empty", [&](auto& k) { return k.WritePointNameAt(m, c, ""); }, {}},
        {"ReadPointFloatsB8At", [&](auto& k) { return k.ReadPointFloatsB8At(m, c, &f, &g); }, {R(0xF01000B8 + 192 * p, 8)}},
        {"WritePointFloatsB8At", [&](auto& k) { return k.WritePointFloatsB8At(m, c, f, g); }, {W(0xF01000B8 + 192 * p, 8)}},
        {"ReadDigitalPointAreaAt", [&](auto& k) { return k.ReadDigitalPointAreaAt(m, c, five); }, {R(0xF1808000 + 64 * p, 20)}},
        {"ReadAnalogPointAreaAt", [&](auto& k) { return k.ReadAnalogPointAreaAt(m, c, &analog); }, {R(0xF0260000 + 64 * p, 16)}},
        {"ReadTpoPeriodAt", [&](auto& k) { return k.ReadTpoPeriodAt(m, c, &f); }, {R(0xF02A000C + 64 * p, 4)}},
        {"CalculateOffsetAt", [&](auto& k) { return k.CalculateOffsetAt(m, c, &f); }, {R(0xF01C0000 + 8 * p, 4)}},
        {"CalculateGainAt", [&](auto& k) { return k.CalculateGainAt(m, c, &f); }, {R(0xF01C0004 + 8 * p, 4)}},
        {"WriteDigitalEvent", [&](auto& k) { return k.WriteDigitalEvent(n, w16); }, {W(0xF0D000C0, 64)}},
        {"WriteAlarmEvent", [&](auto& k) { return k.WriteAlarmEvent(n, w26); }, {W(0xF1100180, 104)}},
        {"WriteSerialEvent", [&](auto& k) { return k.WriteSerialEvent(serialEvent); }, {W(0xF15400E8, 116)}},
        {"WriteTimerEvent", [&](auto& k) { return k.WriteTimerEvent(n, w17, w2); },
         {W(0xF0D40180, 68), W(0xF0D401C8, 8)}},
        {"WriteEventMessage", [&](auto& k) { return k.WriteEventMessage(n, head, tail); },
         {W(0xF1200240, 52), W(0xF1200278, 134)}},
        {"WritePidConfigBlock", [&](auto& k) { return k.WritePidConfigBlock(n, w19); }, {W(0xF21000D0, 76)}},
        {"ReadQuadletBlockF1000000", [&](auto& k) { return k.ReadQuadletBlockF1000000(block137); }, {R(0xF1000000, 544)}},
        {"WriteDigitalOutputFeatureArea", [&](auto& k) { return k.WriteDigitalOutputFeatureArea(n, eight); },
         {W(0xF08C4090, 20), W(0xF08C40AC, 12)}},
        {"ReadDigitalOutputFeatureArea", [&](auto& k) { return k.ReadDigitalOutputFeatureArea(n, &feature); },
         {R(0xF08C4090, 48)}},
        {"ReadStreamTarget", [&](auto& k) { return k.ReadStreamTarget(n, &u); }, {R(0xF03FFFE8, 4)}},
        {"WriteStreamTarget", [&](auto& k) { return k.WriteStreamTarget(n, "10.0.0.5"); }, {W(0xF03FFFE8, 4)}},
        {"ReadScratchPadBits", [&](auto& k) { return k.ReadScratchPadBits(&u64); }, {R(0xF0D80000, 8)}},
        {"WriteScratchPadBits", [&](auto& k) { return k.WriteScratchPadBits(u64); }, {W(0xF0D80000, 8)}},
        {"WriteScratchPadBitMasks", [&](auto& k) { return k.WriteScratchPadBitMasks(1, 2, 3, 4); }, {W(0xF0D80400, 16)}},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        // Each row starts from an empty log, so Requests() lists only that row's call.
        device.ClearLog();
        EXPECT_EQ(1, s.call(client));
        EXPECT_EQ(s.requests, Requests());
    }
}

// ---------------------------------------------------------------------------------------------
// Decoding and encoding

TEST_F(AccessorTest, StatusRecordsAreDecodedFromTheirOffsets) {
    device.SetQuadlet(0xF0300000, 7);
    device.SetQuadlet(0xF0300018, 0x01020304);
    device.SetQuadlet(0xF030001C, 0x05060708);
    device.SetQuadlet(0xF0300020, 155);
    // Month 11 and day 30 are single bytes, followed by the year as a big-endian 16-bit value
    // 0x07E8 = 2024.
    device.SetBytes(0xF0300024, Bytes{11, 30, 0x07, 0xE8});
    device.SetQuadlet(0xF0300028, 0x100000);
    // Six bytes from 0xF030002E become the MAC's three big-endian 16-bit words 0x0200, 0x0001 and
    // 0x0203.
    device.SetBytes(0xF030002E, Bytes{0x02, 0x00, 0x00, 0x01, 0x02, 0x03});
    device.SetQuadlet(0xF0300034, 0xC0A80102);
    device.SetQuadlet(0xF030003C, 0xC0A80101);
    device.SetQuadlet(0xF0300078, 9);
    // The 32-byte text at 0xF0300080 is what the second read of ReadUnitInfoAndDescription returns
    // as the description.
    device.SetText(0xF0300080, "Tank farm", 32);

    TlvVersionInfo version;
    ASSERT_EQ(1, client.ReadVersionInfo(&version));
    EXPECT_EQ(7u, version.memoryMapVersion);
    EXPECT_EQ(0x01020304u, version.loaderVersion);
    EXPECT_EQ(0x05060708u, version.firmwareVersion);

    TlvUnitInfo unit;
    std::string description;
    ASSERT_EQ(1, client.ReadUnitInfoAndDescription(&unit, &description));
    EXPECT_EQ(155u, unit.unitType);
    EXPECT_EQ(11, unit.revisionMonth);
    EXPECT_EQ(30, unit.revisionDay);
    EXPECT_EQ(2024, unit.revisionYear);
    EXPECT_EQ(0x100000u, unit.installedRam);
    EXPECT_EQ("Tank farm", description);

    TlvNetworkStatus network;
    ASSERT_EQ(1, client.ReadNetworkStatus(&network));
    EXPECT_EQ((std::array<std::uint16_t, 3>{0x0200, 0x0001, 0x0203}), network.ethernet.macWords);
    EXPECT_EQ(0xC0A80102u, network.ethernet.ipAddress);
    EXPECT_EQ(0xC0A80101u, network.ethernet.gateway);
    EXPECT_EQ(9u, network.otherErrors);

    // Outputs stay untouched when a later request of the member fails.
    device.SetReadRcode(0xF0300080, 0xF030009F, 5);
    TlvUnitInfo untouched;
    description = "old";
    // The unit-info read succeeds first, yet neither output changes, so results are handed over
    // only after every request of the member has succeeded.
    EXPECT_EQ(0xE005, client.ReadUnitInfoAndDescription(&untouched, &description));
    EXPECT_EQ(0u, untouched.unitType);
    EXPECT_EQ("old", description);
}

// Point 3's 64-byte record starts at 0xF0C000C0. It holds the module type at 0, point type at 4,
// gain at 0x10, filter weight at 0x20, the watchdog enable at 0x28 and a 16-byte name at 0x30.
TEST_F(AccessorTest, PointRecordsOfTheSixtyFourPointLayout) {
    const std::uint32_t rec = 0xF0C00000 + 3 * 64;
    device.SetQuadlet(rec, 12);
    device.SetQuadlet(rec + 4, 0x0B);
    device.SetFloat(rec + 0x10, 2.5f);
    device.SetFloat(rec + 0x20, 0.5f);
    device.SetQuadlet(rec + 0x28, 1);
    // Sixteen letters fill the name field with no zero, and all 16 come back.
    device.SetText(rec + 0x30, "ABCDEFGHIJKLMNOP", 16);

    TlvPointConfigRecord record;
    ASSERT_EQ(1, client.ReadPointConfig64(3, &record));
    EXPECT_EQ(12u, record.moduleType);
    EXPECT_EQ(0x0Bu, record.pointType);
    EXPECT_EQ(2.5f, record.gain);
    EXPECT_EQ(0.5f, record.filterWeight);
    EXPECT_EQ(1u, record.watchdogEnabled);
    EXPECT_EQ("ABCDEFGHIJKLMNOP", record.name);

    TlvPointConfigRecord shortRecord;
    // The short form reads 44 bytes and decodes the gain, but leaves the name empty.
    ASSERT_EQ(1, client.ReadPointConfigShort64(3, &shortRecord));
    EXPECT_EQ(2.5f, shortRecord.gain);
    EXPECT_EQ(0.0f, shortRecord.filterWeight);  // not part of the short form
    EXPECT_EQ("", shortRecord.name);

    record.pointIndex = 3;
    record.name = std::string(20, 'z');
    device.ClearLog();
    // WriteData numbers the three writes 0, 1 and 2. Piece 1 is the 12 bytes from 0x20: filter
    // weight 0.5 as the big-endian IEEE float 0x3F000000, a zero watchdog value, then enabled = 1.
    ASSERT_EQ(1, client.WritePointConfig64(record));
    Bytes name(15, 'z');
    name.push_back(0);
    EXPECT_EQ(name, WriteData(2));  // cut to 15 characters and a zero
    EXPECT_EQ((Bytes{0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), WriteData(1));  // filter, watchdog value, enabled
}

TEST_F(AccessorTest, MaskedBankWriteSplitsIntoPointsToTurnOnAndOff) {
    // The points to turn on are value & mask = 0x80000000/00000005, and the points to turn off are
    // mask & ~value = 0x00000001/0000000A. Each is sent high quadlet first, both in one 16-byte
    // write.
    ASSERT_EQ(1, client.WriteDigitalBankMasked(0x80000000, 0x00000005, 0x80000001, 0x0000000F));
    EXPECT_EQ((Bytes{0x80, 0, 0, 0, 0, 0, 0, 0x05,  // value AND mask: turn on
                     0, 0, 0, 0x01, 0, 0, 0, 0x0A}),   // mask AND NOT value: turn off
              WriteData(0));
}

// Module 2's pair starts at 0xF1808000 + 2 × 64 = 0xF1808080. Points 32 to 63 use the first
// quadlet and 0 to 31 the second, at bit (point mod 32). The reader returns the masked bit itself,
// so point 40 gives 0x100 and point 5 gives 0x20.
TEST_F(AccessorTest, HighDensityBitsUseTheRightQuadletOfThePair) {
    device.SetQuadlet(0xF1808080, 0x00000100);  // points 32..63 of module 2: point 40 on
    device.SetQuadlet(0xF1808084, 0x00000020);  // points 0..31: point 5 on
    std::uint32_t bit = 0;
    ASSERT_EQ(1, client.ReadHddPointState(2, 40, &bit));
    EXPECT_EQ(0x100u, bit);
    ASSERT_EQ(1, client.ReadHddPointState(2, 5, &bit));
    EXPECT_EQ(0x20u, bit);
    ASSERT_EQ(1, client.ReadHddPointState(2, 6, &bit));
    EXPECT_EQ(0u, bit);

    device.ClearLog();
    // Turning point 40 on sets bit 8 of one quadlet, sent big-endian as 00 00 01 00.
    ASSERT_EQ(1, client.WriteHddPoint(2, 40, true));
    EXPECT_EQ((Bytes{0, 0, 0x01, 0}), WriteData(0));

    // Clearing a latch needs the latch's state first; no write when the read fails, none for a
    // point outside the module.
    device.SetReadRcode(0xF180808C, 0xF180808F, 5);
    device.ClearLog();
    EXPECT_EQ(0xE005, client.ReadAndClearHddOnLatch(2, 5, &bit));
    EXPECT_EQ(-1, client.ReadHddPointState(2, 64, &bit));
    EXPECT_EQ(-1, client.WriteHddPoint(2, -1, true));
    // Only the failed latch read reached the device. The calls with point 64 and point -1 sent
    // nothing.
    EXPECT_EQ((Log{R(0xF180808C, 4)}), Requests());
}

TEST_F(AccessorTest, StreamSettingsAndTargets) {
    // Six quadlets at 0xF0300000-area offset 0xF03FFFC4 hold 10 to 15. The reader's first three
    // outputs (streaming, interval, port) come from the last three quadlets, and mirror, address
    // and size from the first three.
    for (int k = 0; k < 6; ++k) device.SetQuadlet(0xF03FFFC4 + 4 * k, 10 + k);
    std::uint32_t streaming, interval, port, mirror, address, size;
    ASSERT_EQ(1, client.ReadStreamSettings(&streaming, &interval, &port, &mirror, &address, &size));
    EXPECT_EQ((std::array<std::uint32_t, 6>{13, 14, 15, 10, 11, 12}),
              (std::array<std::uint32_t, 6>{streaming, interval, port, mirror, address, size}));
    device.ClearLog();
    // The writer takes arguments in the reader's order and puts them back in storage order with
    // one 24-byte write.
    ASSERT_EQ(1, client.WriteStreamSettings(13, 14, 15, 10, 11, 12));
    EXPECT_EQ((Log{W(0xF03FFFC4, 24)}), Requests());
    for (int k = 0; k < 6; ++k) EXPECT_EQ(10u + k, device.GetQuadlet(0xF03FFFC4 + 4 * k));

    // Target 2 sits at 0xF03FFFE4, 4 bytes before target 3 from the table, and holds the dotted
    // address as one big-endian quadlet.
    ASSERT_EQ(1, client.WriteStreamTarget(2, "192.168.1.2"));
    EXPECT_EQ(0xC0A80102u, device.GetQuadlet(0xF03FFFE4));
    // Each malformed address is refused with -1 before any request: too few or too many parts, a
    // part over 255, letters, or an empty text.
    device.ClearLog();
    for (const char* bad : {"192.168.1", "192.168.1.256", "a.b.c.d", "1.2.3.4.5", ""})
        EXPECT_EQ(-1, client.WriteStreamTarget(0, bad)) << bad;
    EXPECT_EQ(0u, device.RequestCount());
}

TEST_F(AccessorTest, DateTimeTextIsExactlyTwentyThreeBytes) {
    // The field is always written as 23 bytes, so a 10-character text is padded with zeros to that
    // length.
    ASSERT_EQ(1, client.WriteDateTimeText("2024-02-29"));
    EXPECT_EQ(23u, WriteData(0).size());
    EXPECT_EQ(0, WriteData(0)[10]);  // a short text is padded, not followed by stray bytes
    device.SetText(0xF0350000, "2024-02-29 23:59:59.00", 23);
    std::string text;
    ASSERT_EQ(1, client.ReadDateTimeText(&text));
    EXPECT_EQ("2024-02-29 23:59:59.00", text);
}

// ---------------------------------------------------------------------------------------------
// Scratch pad and data log

TEST_F(AccessorTest, ScratchPadIntegersSplitAtElement1024) {
    // Elements 0 to 1023 live from 0xF0D81000 and 1024 onward in a region at 0xF0DA0000. Elements
    // 1000 to 1049 therefore need two reads: 24 × 4 = 96 bytes from 0xF0D81000 + 4000 =
    // 0xF0D81FA0, and 26 × 4 = 104 bytes from 0xF0DA0000.
    for (int i = 1000; i < 1024; ++i) device.SetQuadlet(0xF0D81000 + 4 * i, i);
    for (int i = 1024; i < 1050; ++i) device.SetQuadlet(0xF0DA0000 + 4 * (i - 1024), i);

    std::vector<std::int32_t> values(50);
    ASSERT_EQ(1, client.ReadScratchPadIntegers(1000, 50, values));
    EXPECT_EQ((Log{R(0xF0D81FA0, 96), R(0xF0DA0000, 104)}), Requests());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(1000 + i, values[i]);

    // The writer takes element i from values[i].
    std::vector<std::int32_t> byElement(1050);
    // byElement needs 1050 entries to reach element 1049. That element lands at 0xF0DA0000 + 4 ×
    // 25 and holds -1049.
    for (int i = 0; i < 1050; ++i) byElement[i] = -i;
    device.ClearLog();
    ASSERT_EQ(1, client.WriteScratchPadIntegers(1000, 50, byElement));
    EXPECT_EQ((Log{W(0xF0D81FA0, 96), W(0xF0DA0000, 104)}), Requests());
    EXPECT_EQ(static_cast<std::uint32_t>(-1049), device.GetQuadlet(0xF0DA0000 + 4 * 25));

    std::vector<float> floats(3);
    device.ClearLog();
    // Float element 2000 is read 4 × 976 bytes past 0xF0DC0000, as a single 12-byte read.
    ASSERT_EQ(1, client.ReadScratchPadFloats(2000, 3, floats));
    EXPECT_EQ((Log{R(0xF0DC0000 + 4 * 976, 12)}), Requests());
}

// -12 means the first element lies outside 0 to 10239. -11 means the count is zero, exceeds the
// vector's size, or runs past element 10239, as with 10239 + 2.
TEST_F(AccessorTest, ScratchPadRangesAreChecked) {
    std::vector<std::int32_t> values(16);
    std::vector<std::int64_t> wide(16);
    const struct {
        int first, count, result;
    } cases[] = {{10239, 2, -11}, {-1, 1, -12}, {10240, 1, -12}, {0, 0, -11}, {0, 17, -11}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, client.ReadScratchPadIntegers(c.first, c.count, values)) << c.first << "," << c.count;
    }
    // The 64-bit table ends at element 1023, so 1020 + 5 overruns and 1024 is out of range.
    EXPECT_EQ(-11, client.ReadScratchPad64BitIntegers(1020, 5, wide));
    EXPECT_EQ(-12, client.ReadScratchPad64BitIntegers(1024, 1, wide));
    // The writer indexes values by element number: the array must reach first + count.
    EXPECT_EQ(-11, client.WriteScratchPadIntegers(10, 8, values));
    // The writer needs first + count = 18 entries but has 16. None of the refused calls sent a
    // request.
    EXPECT_EQ(0u, device.RequestCount());

    // A failure in the second region leaves the caller's values as they were.
    device.SetReadRcode(0xF0DA0000, 0xF0DA0003, 5);
    values.assign(16, 7);
    // Elements 1020 to 1027 cross the split at 1024. The first region's read succeeds, yet
    // values[0] keeps 7.
    EXPECT_EQ(0xE005, client.ReadScratchPadIntegers(1020, 8, values));
    EXPECT_EQ(7, values[0]);
}

TEST_F(AccessorTest, ScratchPad64BitIntegersAreHighWordFirst) {
    // Element 5 sits 5 × 8 = 0x28 past 0xF0DE0000. Each value is its high quadlet then its low
    // one, both big-endian, so 00000001 00000002 gives 2^32 + 2, and all FF bytes ending in FE
    // give -2.
    device.SetBytes(0xF0DE0028, Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE});
    std::vector<std::int64_t> values(2);
    ASSERT_EQ(1, client.ReadScratchPad64BitIntegers(5, 2, values));
    EXPECT_EQ((Log{R(0xF0DE0028, 16)}), Requests());
    EXPECT_EQ((std::int64_t{1} << 32) + 2, values[0]);
    EXPECT_EQ(-2, values[1]);

    device.ClearLog();
    ASSERT_EQ(1, client.WriteScratchPad64BitIntegers(5, 2, values));
    // Writing the same values back gives the same 16 bytes in the same order.
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}), WriteData(0));
}

// Each slot is 130 bytes from 0xF0D83000 and starts with its length as a 16-bit value. Asking for
// 12 slots from slot 2 still sends only 8 × 130 = 1040 bytes.
TEST_F(AccessorTest, ScratchPadStringSlotsGoInOneRequestOfAtMostEight) {
    std::vector<TlvScratchPadStringSlot> slots(12);
    slots[1].length = 3;
    slots[1].text[0] = 'a';
    // One block call of 1040 bytes, which the transport carries in pieces of at most 1024.
    const std::uint32_t at = 0xF0D83000 + 130 * 2;
    ASSERT_EQ(1, client.WriteScratchPadStrings(2, 12, slots));
    EXPECT_EQ((Log{W(at, 1024), W(at + 1024, 16)}), Requests());
    // slots[1] went to slot 3, so the string writer indexes its vector from the first slot, unlike
    // the integer writer.
    EXPECT_EQ(3, device.GetU16(0xF0D83000 + 130 * 3));

    std::vector<TlvScratchPadStringSlot> back(8);
    device.ClearLog();
    ASSERT_EQ(1, client.ReadScratchPadStrings(2, 8, back));
    EXPECT_EQ((Log{R(at, 1024), R(at + 1024, 16)}), Requests());
    EXPECT_EQ(3, back[1].length);
    // Text() returns length characters, including the zeros after 'a'.
    EXPECT_EQ(std::string("a\0\0", 3), back[1].Text());
}

TEST_F(AccessorTest, DataLogSamplesAreReadInPiecesOfFiftyAndConvertedOnlyWhole) {
    // Samples are 20 bytes each, so sample 4 starts at 0xF3020000 + 80. 120 samples are 2400
    // bytes, read in pieces of 50 samples (1000 bytes): 1000, 1000 and 400.
    const std::uint32_t base = 0xF3020000 + 20 * 4;
    // Sample 119's bytes hold the year 0x07E8 = 2024, month 2, day 29, hundredths 99 at byte 7,
    // source address 0xF0A00040, and then the type code and the data as big-endian quadlets, 0x66
    // and 0x0102.
    device.SetBytes(base + 20 * 119, Bytes{0x07, 0xE8, 2, 29, 23, 59, 58, 99, 0xF0, 0xA0, 0, 0x40, 0, 0, 0, 0x66, 0, 0, 0x01, 0x02});
    std::vector<TlvDataLogSample> samples(120);
    ASSERT_EQ(1, client.ReadDataLogSamples(4, 120, samples));
    EXPECT_EQ((Log{R(base, 1000), R(base + 1000, 1000), R(base + 2000, 400)}), Requests());
    const auto& s = samples[119];
    EXPECT_EQ(2024, s.year);
    EXPECT_EQ(2, s.month);
    EXPECT_EQ(29, s.day);
    EXPECT_EQ(99, s.hundredths);
    EXPECT_EQ(0xF0A00040u, s.sourceAddress);
    EXPECT_EQ(0x66u, s.typeCode);
    EXPECT_EQ(0x0102u, s.data);

    // A failing piece ends the read and nothing is converted.
    device.SetReadRcode(base + 1000, base + 1000, 5);
    // Read code 5 on the second piece stops the call after 2 requests. Sample 119 keeps year 0, so
    // nothing from the first piece was converted either.
    std::vector<TlvDataLogSample> none(120);
    device.ClearLog();
    EXPECT_EQ(0xE005, client.ReadDataLogSamples(4, 120, none));
    EXPECT_EQ(2u, device.RequestCount());
    EXPECT_EQ(0, none[119].year);
}

}  // namespace
