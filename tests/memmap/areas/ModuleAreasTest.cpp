// The areas of intelligent modules with records of their own (CAN, HART, SSI, Wiegand) and what
// every module area shares: the module position check and the information block texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_CANModule.h"
#include "memmap/areas/CMM_HARTModule.h"
#include "memmap/areas/CMM_MotionModule.h"
#include "memmap/areas/CMM_ProfibusModule.h"
#include "memmap/areas/CMM_SSIModule.h"
#include "memmap/areas/CMM_SerialModule.h"
#include "memmap/areas/CMM_WiegandModule.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

class ModuleAreaTest : public areatest::SimDeviceTest {};

// The module type and the seven reads of an information block.
Log TypeAndInfoReads(std::uint32_t typeAddress, std::uint32_t info) {
    // The information block is read as four single bytes, one two-byte field and two four-byte
    // fields, 14 bytes in all. The subtype is at +1, month and day at +2 and +3, and the year at
    // +4.
    return {R(typeAddress, 4), R(info, 1),     R(info + 1, 1), R(info + 2, 1),
            R(info + 3, 1),    R(info + 4, 2), R(info + 6, 4), R(info + 0x0A, 4)};
}

Log Quadlets(char kind, std::uint32_t first, int count) {
    Log out;
    for (int k = 0; k < count; ++k) {
        out.push_back(areatest::Req(kind, first + 4 * static_cast<std::uint32_t>(k), 4));
    }
    return out;
}

// Joins expected logs so each test can write its request sequence in parts.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the four bytes a write request carries for v, most significant first.
std::vector<std::uint8_t> BigEndian(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

TEST_F(ModuleAreaTest, CanPositionThreeReadsItsFieldsAndWritesOnlyTheRecord) {
    const std::uint32_t rec = 0xF03A9084;
    device.SetQuadlet(0xF0C00300, 252);
    device.SetBytes(0xF03A7F30, std::vector<std::uint8_t>{0x5A, 3, 7, 4, 0x07, 0xE3, 0x01, 0x02,
                                                           0x02, 0x02, 0x09, 0x02, 0x02, 0x00});
    device.SetQuadlet(rec + 4, 125000);
    device.SetQuadlet(rec + 0x24, 0x7FF);  // filter 5
    device.SetQuadlet(0xF03A92FC, 1);

    CMM_CANModule can(3);
    // These are the defaults before any read; the read below replaces them with the device's 0 and
    // 125000.
    EXPECT_EQ(22506, can.portNumber.value);
    EXPECT_EQ(250000, can.baudRate.value);
    ASSERT_EQ(1, can.Read(&client));
    EXPECT_EQ(TypeAndInfoReads(0xF0C00300, 0xF03A7F30) + Quadlets('R', rec, 10) +
                  Log{R(0xF03A92FC, 4)},
              Requests());
    EXPECT_EQ(252, can.moduleType.value);
    EXPECT_TRUE(CMM_CANModule::IsModuleType(can.moduleType.value));
    EXPECT_EQ(0x5A, can.info.firstByte.value);
    EXPECT_EQ("3 (Revision C)", can.info.GetSubtypeText());
    EXPECT_EQ("2019-07-04", can.info.GetHardwareDateText());
    EXPECT_EQ("R1.2c", can.info.GetLoaderVersionText());
    EXPECT_EQ("R9.2a", can.info.GetFirmwareVersionText());
    EXPECT_EQ(0, can.portNumber.value);  // what the device holds
    EXPECT_EQ(125000, can.baudRate.value);
    EXPECT_EQ(0x7FF, can.filters[5].value);
    EXPECT_TRUE(can.enableTransmit.value);
    EXPECT_TRUE(can.enableTransmit.valid);

    can.portNumber.value = 22506;
    device.ClearLog();
    ASSERT_EQ(1, can.Write(&client));
    // Write leaves out the type word and the information block and sends only the ten record words
    // and the enable word.
    EXPECT_EQ(Quadlets('W', rec, 10) + Log{W(0xF03A92FC, 4)}, Requests());
    EXPECT_EQ(BigEndian(22506), WriteData(0));
    // Request 10 is the enable word, so the true flag read earlier goes out as 1.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(10));
}

TEST_F(ModuleAreaTest, HartReadsBothPortsWithTheirDefaultsAndWritesTwelveWords) {
    // Each position has a 96-byte HART record from 0xF03A9400, and the second port's six words
    // start 0x30 in.
    const std::uint32_t rec = 0xF03A9400 + 2 * 96;
    CMM_HARTModule hart(2);
    EXPECT_EQ(22504, hart.ports[0].portNumber.value);
    EXPECT_EQ(22505, hart.ports[1].portNumber.value);
    // The default port numbers fit 22500 + 2 × position + port index, so position 2 gets 22504 and
    // 22505.
    EXPECT_EQ(2, hart.ports[1].retryLimit.value);
    EXPECT_EQ(5, hart.ports[1].preamblesCount.value);

    device.SetQuadlet(0xF03A94F0, 30001);
    ASSERT_EQ(1, hart.Read(&client));
    EXPECT_EQ(TypeAndInfoReads(0xF0C00200, 0xF03A7F20) + Quadlets('R', rec, 6) +
                  Quadlets('R', rec + 0x30, 6),
              Requests());
    EXPECT_EQ(30001, hart.ports[1].portNumber.value);
    EXPECT_EQ(0xF03A94F0u, rec + 0x30);

    device.ClearLog();
    ASSERT_EQ(1, hart.Write(&client));
    EXPECT_EQ(Quadlets('W', rec, 6) + Quadlets('W', rec + 0x30, 6), Requests());
}

TEST_F(ModuleAreaTest, SsiReadsNoInformationBlock) {
    // SSI records are 256 bytes per position from 0xF03A1000, with nine words for each port and
    // port 1 at +0x40.
    const std::uint32_t rec = 0xF03A1000 + 4 * 256;
    // The error bit offset is read as a full 32-bit word, so 0xFFFFFFF0 comes back unchanged.
    device.SetQuadlet(rec + 0x40 + 0x14, 0xFFFFFFF0);  // port 1's error bit offset, a DWORD
    CMM_SSIModule ssi(4);
    ASSERT_EQ(1, ssi.Read(&client));
    // Only the type word comes before the record; no information block is read.
    EXPECT_EQ(Log{R(0xF0C00400, 4)} + Quadlets('R', rec, 9) + Quadlets('R', rec + 0x40, 9),
              Requests());
    EXPECT_EQ(0xFFFFFFF0u, ssi.ports[1].errorBitOffset.value);

    device.ClearLog();
    ASSERT_EQ(1, ssi.Write(&client));
    EXPECT_EQ(Quadlets('W', rec, 9) + Quadlets('W', rec + 0x40, 9), Requests());

    EXPECT_EQ("Low Bit Indicates Error", CMM_SSIModule::GetErrorBitLevelText(1));
    EXPECT_EQ("Gray", CMM_SSIModule::GetDataEncodingText(1));
    EXPECT_EQ("Disabled", CMM_SSIModule::GetEnableScanningText(2));
}

TEST_F(ModuleAreaTest, WiegandReadsItsOwnBlockAndJudgesTheModuleKind) {
    // Wiegand records are 128 bytes per position from 0xF03A8600, with ten words for each port and
    // port B at +0x40.
    const std::uint32_t rec = 0xF03A8600 + 128;
    struct Case {
        std::uint32_t type;
        std::uint8_t subtype;
        std::int32_t kind;
    } cases[] = {{249, 1, 2}, {249, 0, 1}, {250, 1, 0}};
    for (const auto& c : cases) {
        // The trace label packs type and subtype, for example 249001.
        SCOPED_TRACE(c.type * 1000 + c.subtype);
        device.SetQuadlet(0xF0C00100, c.type);
        device.SetBytes(0xF03A8511, std::vector<std::uint8_t>{c.subtype});
        // rec+0x1C is port A's parity check word, and 89 reads as "Yes".
        device.SetQuadlet(rec + 0x1C, 89);  // parity check on port A
        device.ClearLog();

        CMM_WiegandModule wiegand(1);
        ASSERT_EQ(1, wiegand.Read(&client));
        EXPECT_EQ(TypeAndInfoReads(0xF0C00100, 0xF03A8510) + Quadlets('R', rec, 10) +
                      Quadlets('R', rec + 0x40, 10),
                  Requests());
        EXPECT_EQ(c.kind, wiegand.moduleKind);
        EXPECT_EQ(89, wiegand.ports[0].parityCheck.value);
        EXPECT_EQ("Yes", CMM_WiegandModule::GetParityCheckText(89));
    }
}

TEST_F(ModuleAreaTest, WiegandWritesFourteenWordsAndNeverTheParityWords) {
    const std::uint32_t rec = 0xF03A8600 + 7 * 128;
    CMM_WiegandModule a(7);
    // Position 7 gives 22514 and 22515, which fits 22500 + 2 × position + port index.
    EXPECT_EQ(22514, a.ports[0].portNumber.value);
    EXPECT_EQ(22515, a.ports[1].portNumber.value);
    EXPECT_EQ("O", CMM_WiegandModule::GetFormatText(a.ports[0].format.value));
    EXPECT_EQ("No", CMM_WiegandModule::GetParityCheckText(a.ports[0].parityCheck.value));

    ASSERT_EQ(1, a.Write(&client));
    // Each port writes only its first seven words, so the parity check at +0x1C and the even
    // parity position at +0x20 are never sent.
    EXPECT_EQ(Quadlets('W', rec, 7) + Quadlets('W', rec + 0x40, 7), Requests());

    CMM_WiegandModule b(7);
    b.ports[1].parityCheck.value = 89;
    b.ports[0].evenParityPosition.value = 3;
    // Equality covers only the written words, so differing parity words still compare equal.
    EXPECT_TRUE(a == b);
    b.ports[1].badgeLength.value = 20;
    EXPECT_TRUE(a != b);
}

TEST(WiegandSetFormat, FillsTheFormatsSettingsIntoTheChosenPorts) {
    CMM_WiegandModule w(0);
    w.ports[0].parityCheck.value = 89;
    EXPECT_TRUE(w.SetFormat(CMM_WiegandModule::kBothPorts, 26));
    for (const auto& p : w.ports) {
        EXPECT_EQ((std::vector<std::int32_t>{26, 26, 2, 8, 10, 16, 1, 26}),
                  (std::vector<std::int32_t>{p.format.value, p.dataLength.value,
                                             p.sitePosition.value, p.siteLength.value,
                                             p.badgePosition.value, p.badgeLength.value,
                                             p.evenParityPosition.value,
                                             p.oddParityPosition.value}));
    }
    // SetFormat fills the eight format settings and leaves the parity check word as it was.
    EXPECT_EQ(89, w.ports[0].parityCheck.value);  // left alone

    struct Case {
        int port;
        unsigned format;
        bool result;
        std::int32_t formatA, formatB, oddParityA, oddParityB, siteA, badgeLengthB;
    } cases[] = {
        {0, 67, false, 26, 26, 26, 26, 2, 16},  // a letter code without settings
        {3, 35, true, 26, 26, 26, 26, 2, 16},   // no such port
        {1, 35, true, 26, 35, 26, 2, 2, 20},
        {0, 78, true, 78, 35, 0, 2, 9, 20},
        {2, 40, true, 40, 40, 0, 0, 1, 20},
        {2, 41, false, 40, 40, 0, 0, 1, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port * 1000 + static_cast<int>(c.format));
        EXPECT_EQ(c.result, w.SetFormat(c.port, c.format));
        EXPECT_EQ(c.formatA, w.ports[0].format.value);
        EXPECT_EQ(c.formatB, w.ports[1].format.value);
        EXPECT_EQ(c.oddParityA, w.ports[0].oddParityPosition.value);
        EXPECT_EQ(c.oddParityB, w.ports[1].oddParityPosition.value);
        EXPECT_EQ(c.siteA, w.ports[0].sitePosition.value);
        EXPECT_EQ(c.badgeLengthB, w.ports[1].badgeLength.value);
    }
}

TEST_F(ModuleAreaTest, CompareTakesTheWrittenValuesAndCopyTakesEverything) {
    device.SetQuadlet(0xF0C00600, 249);
    device.SetBytes(0xF03A8561, std::vector<std::uint8_t>{2});
    device.SetQuadlet(0xF03A8600 + 6 * 128 + 0x20, 5);
    CMM_WiegandModule read(6);
    ASSERT_EQ(1, read.Read(&client));

    CMM_WiegandModule fresh(6);
    // Position 6 defaults to port numbers the device does not hold, since its memory gives zeros
    // there, so the written words differ.
    EXPECT_FALSE(read == fresh);  // the device's words differ from the defaults
    CMM_WiegandModule copy(fresh);
    copy = read;
    // Assignment over a fresh object takes the index, module kind, type word and information block
    // as well as the compared words.
    EXPECT_TRUE(copy == read);
    EXPECT_EQ(6, copy.GetIndex());
    EXPECT_EQ(2, copy.moduleKind);
    EXPECT_EQ(249, copy.moduleType.value);
    EXPECT_EQ(2, copy.info.subtype.value);
    EXPECT_EQ(5, copy.ports[0].evenParityPosition.value);
    EXPECT_FALSE(copy.ports[0].evenParityPosition.valid);

    // Module type and information block are not compared.
    CMM_CANModule x(1), y(1);
    y.moduleType.value = 252;
    y.info.firmwareVersion.value = 5;
    // Neither the module type nor the information block takes part in ==.
    EXPECT_TRUE(x == y);
    y.enableTransmit.value = true;
    // A changed transmit enable word makes the objects differ.
    EXPECT_TRUE(x != y);
}

TEST(ModuleInfoTexts, ShowNotAvailableForMissingDatesAndVersions) {
    MMModuleInfo info;
    // With year, month and day all zero, the date text is "N/A", as are both versions.
    EXPECT_EQ("N/A", info.GetHardwareDateText());
    EXPECT_EQ("N/A", info.GetLoaderVersionText());
    EXPECT_EQ("N/A", info.GetFirmwareVersionText());
    // Subtype 0 shows as a bare "0", with no revision letter.
    EXPECT_EQ("0", info.GetSubtypeText());
    info.hardwareMonth.value = 12;
    info.hardwareDay.value = 31;
    EXPECT_EQ("N/A", info.GetHardwareDateText());  // the year decides
    info.hardwareYear.value = 2005;
    EXPECT_EQ("2005-12-31", info.GetHardwareDateText());
}

template <class Area>
void ExpectPositionRefused(TlvFrellIoMemMap& client) {
    // Every module area type passes through this helper, and the trace names the type that failed.
    SCOPED_TRACE(typeid(Area).name());
    // Only positions 0 to 15 exist, so position 16 must be refused by both Read and Write.
    Area area(16);
    EXPECT_EQ(-1, area.Read(&client));
    EXPECT_EQ(-1, area.Write(&client));
}

TEST_F(ModuleAreaTest, EveryModuleAreaRefusesPositionSixteenWithoutDeviceAccess) {
    ExpectPositionRefused<CMM_CANModule>(client);
    ExpectPositionRefused<CMM_HARTModule>(client);
    ExpectPositionRefused<CMM_SSIModule>(client);
    ExpectPositionRefused<CMM_WiegandModule>(client);
    ExpectPositionRefused<CMM_SerialModule>(client);
    ExpectPositionRefused<CMM_MotionModule>(client);
    ExpectPositionRefused<CMM_ProfibusModule>(client);
    // Not one of the fourteen refused calls sent a request.
    EXPECT_EQ(0u, device.RequestCount());

    // Without a position the defaults are those of position 0, and a copy of a module area
    // cannot be moved past the sixteen positions either.
    CMM_HARTModule none;
    EXPECT_EQ(22500, none.ports[0].portNumber.value);
    EXPECT_EQ(22501, none.ports[1].portNumber.value);
    CMM_HARTModule copy(none);
    EXPECT_EQ(-1, copy.SetIndex(16));
    // The copy is refused by Read before any request reaches the device.
    EXPECT_EQ(-1, copy.Read(&client));
    EXPECT_EQ(0u, device.RequestCount());
}

}  // namespace
