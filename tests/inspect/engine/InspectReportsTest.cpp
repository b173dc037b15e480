/*
 * Checks the report builders byte for byte against golden text files, and the Read*Report
 * functions against a simulated device. The builders take filled areas, arrays or snapshots and
 * return the report text. The ReportReads fixture presets device memory and injects rcodes, faults
 * or a stop callback on address ranges. It then checks the return code, that a failed read leaves
 * the output text empty, and selected report lines. Golden, Set and FillStatus prepare expected
 * text and input fields.
 */
#include "inspect/engine/InspectReports.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "memmap/areas/CMM_BrevantStatus.h"
#include "memmap/areas/CMM_NokiaTerminalStatus.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "sim/ReportImages.h"
#include "support/SimulatorClient.h"

namespace {

using namespace inspect_reports;

std::string Golden(const char* name) {
    // Reading in binary keeps the goldens' \r\n line ends unchanged. An absent or empty file gives
    // an empty string and a failed expectation naming it.
    const char* folder = std::getenv("VARNEL_TEST_DATA");
    std::ifstream in(std::string(folder ? folder : "tests/data") + "/inspect/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

template <typename T>
void Set(MMValue<T>& field, T value) {
    field.value = value;
    field.valid = true;
}

// The status page of the full golden; partial leaves out ETHERNET 2, the wireless interface,
// the counters that read 0xFFFFFFFF and one discovery counter.
void FillStatus(CMM_StatusRead& a, bool partial) {
    Set(a.memoryMapVersion, 3);
    Set(a.powerUpClearNeeded, false);
    Set(a.busy, false);
    Set(a.loaderVersion, 0x09010200);
    Set(a.firmwareVersion, 0x0A000201);
    Set(a.unitType, 0x98);
    // The template argument is explicit because the literal is an int while the field holds a
    // narrower type, and deducing T from both would conflict.
    Set<std::uint8_t>(a.hardwareRevisionMonth, 3);
    Set<std::uint8_t>(a.hardwareRevisionDay, 15);
    Set<std::uint16_t>(a.hardwareRevisionYear, 2024);
    Set(a.installedRam, 16777216);
    // A braced list is a non-deduced context, so T comes from the field alone.
    Set(a.ethernet1Mac, {0x03, 0x02, 0x01, 0x00, 0x00, 0x02});
    // The literal exceeds INT_MAX and so has unsigned type, hence the cast to the field's int32_t;
    // 0x0A000005 further down fits in int and needs none.
    Set(a.ethernet1Ip, static_cast<std::int32_t>(0xC0A8010A));
    Set(a.ethernet1Mask, static_cast<std::int32_t>(0xFFFFFF00));
    Set(a.ethernet1Gateway, static_cast<std::int32_t>(0xC0A80101));
    Set(a.ethernet1Dns, static_cast<std::int32_t>(0xC0A80102));
    Set(a.alwaysBootp, false);
    Set(a.degreesF, true);
    Set(a.commWatchdogTime, 0);
    Set<std::uint32_t>(a.smartModulesPresent, 3);
    Set<std::string>(a.unitDescription, "UNIT-R2");
    Set<std::string>(a.firmwareDate, "03/15/2024");
    Set<std::string>(a.firmwareTime, "12:34:56");
    // Discovery counters 0, 3, 6 and so on up to 45; the partial page later invalidates index 9.
    for (int n = 0; n < 16; ++n) Set(a.timesDiscovered[static_cast<std::size_t>(n)], 3 * n);
    Set(a.digitalInterruptFailures, 0);
    Set(a.pidLoopsSupported, 96);
    Set(a.arcnetTransmitAttempts, 9);
    Set(a.arcnetOther, 10);
    Set(a.arcnetAcks, 11);
    Set(a.arcnetTimeoutValue, 12);
    Set(a.arcnetTimeouts, 13);
    Set(a.arcnetReceiveInterrupts, 14);
    Set<std::uint32_t>(a.scannerFlags, 1);
    Set<std::string>(a.hostName, "plant-io");
    Set<std::string>(a.domainName, "example.local");
    Set(a.analogScanTime, 1.5f);
    Set(a.digital4ChannelScanTime, 0.25f);
    Set(a.digitalModulesSupported, 16);
    Set(a.serialNumber, 123456);
    Set(a.serialAddress, 1);
    Set(a.serialBaudRate, 115200);
    Set(a.framingErrors, 0);
    Set(a.fifoOverrunErrors, 0);
    Set(a.commDebugFlag, 0);
    Set(a.bootDevice, 2);
    Set(a.outOfRange16, -32768.0f);
    Set(a.outOfRange32, -99999.0f);
    Set(a.coprocessorFirmware, 0x01020200);
    if (partial) {
        // 3661 seconds is under a day, so the partial page prints the HH:MM:SS form while the full
        // page's 90061 prints DD:HH:MM.
        Set(a.elapsedSincePowerup, 3661);
        a.timesDiscovered[9].valid = false;
        // Returning here leaves every field set below invalid.
        return;
    }
    Set(a.elapsedSincePowerup, 90061);
    Set(a.tcpMinRto, 50);
    Set(a.digital4ChannelScans, 1000);
    Set(a.analogScans, 2000);
    Set(a.tcpInitialRto, 3000);
    Set(a.tcpRetransmits, 5);
    Set(a.tcpIdleTimeout, 60000);
    Set(a.lateCollisions, 0);
    Set(a.excessiveCollisions, 1);
    Set(a.otherEthernetErrors, 2);
    Set(a.arcnetReconfigsDetected, 7);
    Set(a.arcnetReconfigsInitiated, 8);
    Set(a.msSincePowerup, 123456);
    Set(a.macResets, 0);
    Set(a.digitalOutputResets, 0);
    Set(a.tcpIdleTimeoutCount, 4);
    Set(a.ethernet2Mac, {0x06, 0x05, 0x04, 0x00, 0x00, 0x02});
    Set(a.ethernet2Ip, 0x0A000005);
    Set(a.ethernet2Mask, static_cast<std::int32_t>(0xFF000000));
    Set(a.ethernet2Gateway, 0x0A000001);
    Set(a.ethernet2Dns, 0x0A000002);
    Set(a.wlanMac, {0x09, 0x08, 0x07, 0x00, 0x00, 0x02});
    Set(a.wlanIp, static_cast<std::int32_t>(0xC0A80214));
    Set(a.wlanMask, static_cast<std::int32_t>(0xFFFFFF00));
    Set(a.wlanPrimaryGateway, static_cast<std::int32_t>(0xC0A80201));
    Set(a.wlanSecondaryGateway, static_cast<std::int32_t>(0xC0A80202));
    Set(a.wlanPrimaryDns, static_cast<std::int32_t>(0xC0A80203));
    Set(a.wlanSecondaryDns, static_cast<std::int32_t>(0xC0A80204));
}

TEST(StatusReadReport, FullAndPartialPagesMatchTheirGoldens) {
    CMM_StatusRead full(std::string{});
    FillStatus(full, false);
    EXPECT_EQ(Golden("status_read_full.txt"), StatusReadReport(full));
    CMM_StatusRead partial(std::string{});
    FillStatus(partial, true);
    EXPECT_EQ(Golden("status_read_partial.txt"), StatusReadReport(partial));
}

TEST(StatusReadReport, ElapsedTimeLine) {
    struct Case {
        std::int32_t seconds;
        const char* line;
    };
    // Below a day the line is HH:MM:SS, and from 86400 on it is DD:HH:MM. 90061 = 86400 + 3600 +
    // 60 + 1 gives 01:01:01 as days, hours and minutes, dropping the second; 3661 = 3600 + 60 + 1
    // gives 01:01:01 as hours, minutes and seconds.
    for (const Case c : {Case{90061, "(DD:HH:MM)  01:01:01\r\n"}, Case{3661, "(HH:MM:SS)  01:01:01\r\n"},
                         Case{59, "(HH:MM:SS)  00:00:59\r\n"}, Case{86400, "(DD:HH:MM)  01:00:00\r\n"}}) {
        CMM_StatusRead a(std::string{});
        Set(a.elapsedSincePowerup, c.seconds);
        EXPECT_NE(std::string::npos,
                  StatusReadReport(a).find(std::string("0xFFFF F030 0160   Elapsed Time Since Powerup ") + c.line))
            << c.seconds;
    }
}

TEST(StatusReadReport, DeviceTextsAreBoundedAndPrintable) {
    // Text ends at the first NUL, and control bytes and 0x7F become '?'. Bytes above 0x7F pass
    // unchanged, and output is capped at 128 characters.
    EXPECT_EQ("AB?C", ReportText(std::string_view("AB\x07" "C\0tail", 9)));
    EXPECT_EQ("A?", ReportText("A\x7F"));
    EXPECT_EQ("\xE9t\xE9", ReportText("\xE9t\xE9"));  // Latin-1 letters stay, one byte each
    EXPECT_EQ(std::string(128, 'x'), ReportText(std::string(500, 'x')));

    CMM_StatusRead a(std::string{});
    Set<std::string>(a.unitDescription, std::string("Bad\r\nName\0junk", 14));
    EXPECT_NE(std::string::npos, StatusReadReport(a).find("Unit Description                       Bad??Name\r\n"));
}

TEST(StatusAlert, LevelAndLines) {
    CMM_StatusRead a(std::string{});
    FillStatus(a, false);
    // With neither warning flag set the level is None and there are no lines.
    EXPECT_EQ(AlertLevel::None, StatusAlertLevel(a));
    EXPECT_TRUE(StatusAlertLines(a).empty());

    a.fixedWarnings = true;
    a.fixedWarningLines = {"0xF030 0048\tBootP on power-up"};
    EXPECT_EQ(AlertLevel::Warnings, StatusAlertLevel(a));
    a.ruleWarnings = true;
    a.ruleWarningLines = {"0xF030 0020\tUnexpected unit"};
    // Rule warnings outrank fixed warnings when both are set.
    EXPECT_EQ(AlertLevel::Rules, StatusAlertLevel(a));
    // The lines start with a header of device type, address and firmware taken from the page, then
    // the rule lines, then the fixed lines.
    const std::vector<std::string> expected = {
        "Device Type:\tUNIT-R2\r\nTCP/IP Address:\t192.168.1.10\r\nFirmware Version:\tR10.0b\r\n\r\n",
        "0xF030 0020\tUnexpected unit", "0xF030 0048\tBootP on power-up"};
    EXPECT_EQ(expected, StatusAlertLines(a));
}

TEST(DigitalBankReport, BothLayoutsAndCounterSigns) {
    DigitalBankData d;
    d.bank = {0x00000001, 0x80000002, 0, 3, 0, 4, 0, 0x20};
    for (int p = 0; p < 64; ++p) {
        d.counters[static_cast<std::size_t>(p)] = p;
        d.features[static_cast<std::size_t>(p)] = 0x01;
    }
    d.counters[5] = -1;  // 0xFFFFFFFF on a quadrature counter
    d.features[5] = 0x04;
    d.counters[6] = -2;
    d.features[6] = 0x141;  // only the low byte names the feature
    d.counters[7] = -1;     // 0xFFFFFFFF on a plain counter
    EXPECT_EQ(Golden("digital_bank.txt"), DigitalBankReport(d));
    d.unitType88 = true;
    // The same data in the unit-type 88 layout has its own golden.
    EXPECT_EQ(Golden("digital_bank_88.txt"), DigitalBankReport(d));
}

TEST(AnalogBankReport, SixtyFourPointLayout) {
    // Four blocks of 64 floats, each with its own pattern, so a misplaced block shows up against
    // the golden.
    std::array<float, 256> bank{};
    for (int p = 0; p < 64; ++p) {
        const auto i = static_cast<std::size_t>(p);
        bank[i] = 1.5f * static_cast<float>(p);
        bank[64 + i] = 10.0f * static_cast<float>(p);
        bank[128 + i] = -static_cast<float>(p);
        bank[192 + i] = static_cast<float>(p) + 0.25f;
    }
    bank[3] = std::numeric_limits<float>::quiet_NaN();  // its count stays a number
    bank[192 + 9] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Golden("analog_bank_64.txt"), AnalogBank64Report(bank));
}

TEST(AnalogBankReport, FourThousandPointLayoutWithSkippedModuleAndFailedChannel) {
    auto s = std::make_unique<TlvAnalogPointSnapshot>();
    s->moduleTypes[0] = 0x04;
    s->channelCounts[0] = 2;
    s->moduleTypes[1] = 0x42;  // its type read failed: no channels
    // Channels are listed only up to each module's channel count, so module 1, with count 0, has
    // no lines.
    s->moduleTypes[2] = 0x12345;
    s->channelCounts[2] = 3;
    for (int m : {0, 2})
        for (int c = 0; c < s->channelCounts[static_cast<std::size_t>(m)]; ++c) {
            const auto i = static_cast<std::size_t>(64 * m + c);
            s->values[i] = static_cast<float>(10 * m + c) + 0.5f;
            s->counts[i] = static_cast<float>(100 * m + c);
            s->minima[i] = -1.25f;
            s->maxima[i] = 1000.125f;
            // Module 2 channel 1 is marked unread, which exercises the failed-channel line.
            s->channelRead[i] = !(m == 2 && c == 1);
        }
    // An all-ones exponent with a nonzero fraction is a NaN bit pattern, so the first value is not
    // a number.
    s->values[0] = std::bit_cast<float>(0x7F800001u);
    EXPECT_EQ(Golden("analog_bank_4096.txt"), AnalogBank4096Report(*s));
}

TEST(DataLogReport, EveryTypeCodeAndAnEmptyLineAfterEveryTenth) {
    std::vector<TlvDataLogSample> samples(kDataLogSampleCount);
    for (int i = 0; i < kDataLogSampleCount; ++i) {
        TlvDataLogSample& s = samples[static_cast<std::size_t>(i)];
        s.year = 2024;
        s.month = static_cast<std::uint8_t>(1 + i % 12);
        s.day = static_cast<std::uint8_t>(1 + i % 28);
        s.hour = static_cast<std::uint8_t>(i % 24);
        s.minute = s.second = static_cast<std::uint8_t>(i % 60);
        s.hundredths = static_cast<std::uint8_t>(i % 100);
        s.sourceAddress = 0xF0A00000u + 4u * static_cast<unsigned>(i);
        const std::uint32_t types[] = {102, 100, 120, 7};
        s.typeCode = types[i % 4];
        // The data suits each type code in turn: float bits for 102, a negated index for 100, the
        // plain index for 120 and a marked word for 7.
        s.data = i % 4 == 0   ? std::bit_cast<std::uint32_t>(0.5f * static_cast<float>(i))
                 : i % 4 == 1 ? static_cast<std::uint32_t>(-i)
                 : i % 4 == 2 ? static_cast<std::uint32_t>(i)
                              : 0xDEAD0000u + static_cast<std::uint32_t>(i);
    }
    EXPECT_EQ(Golden("data_log.txt"), DataLogReport(samples));
}

// ---------------------------------------------------------------------------------------------
// Reads against the simulator

class ReportReads : public testsupport::SimulatorClientTest<TlvFrellIoMemMap4096> {};

TEST_F(ReportReads, BrevantAndNokiaStatusAcceptOnlyAWholeArea) {
    devsim::PresetBrevantStatus(device);
    devsim::PresetGsmTerminalStatus(device);
    std::string text;
    EXPECT_EQ(1, ReadBrevantStatusReport(client, &text));
    EXPECT_EQ(Golden("brevant_status.txt"), text);
    text.clear();
    EXPECT_EQ(1, ReadNokiaTerminalStatusReport(client, &text));
    EXPECT_EQ(Golden("nokia_status.txt"), text);

    // Part of the area missing (-13) is an error for these two modes.
    device.SetReadRcode(0xF1571048, 0xF157104F, devsim::kRcodeUnsupportedArea);
    device.SetReadRcode(0xF0334030, 0xF0334033, devsim::kRcodeUnsupportedArea);
    text.clear();
    EXPECT_EQ(-13, ReadBrevantStatusReport(client, &text));
    EXPECT_EQ(-13, ReadNokiaTerminalStatusReport(client, &text));
    EXPECT_TRUE(text.empty());
}

TEST_F(ReportReads, StatusReadAcceptsAPartlySupportedPage) {
    devsim::StatusPageOptions options;
    options.ethernet2 = false;
    options.wireless = false;
    devsim::PresetStatusPage(device, options);
    CMM_StatusRead area(std::string{});
    std::string text;
    // Unlike the Brevant and Nokia reads, a partly supported status page still returns -13 but
    // yields text for the parts that answered.
    EXPECT_EQ(-13, ReadStatusReport(client, area, &text));
    EXPECT_NE(std::string::npos, text.find("ETHERNET 1 Interface"));
    EXPECT_EQ(std::string::npos, text.find("ETHERNET 2 Interface"));
    EXPECT_EQ(std::string::npos, text.find("Wireless LAN Interface"));
    // With both sections absent, the ETHERNET 1 DNS line is followed directly by a blank line and
    // the next answered row.
    EXPECT_NE(std::string::npos, text.find("0xFFFF F030 0040     DNS" + std::string(34, ' ') + "192.168.1.2\r\n\r\n0xFFFF F038 0154"));
}

TEST_F(ReportReads, DigitalBankCountersAndAFailedFeatureRead) {
    devsim::PresetDigitalBank(device, /*unitType=*/0x98);
    // Point 5's feature becomes 4, a quadrature counter, so its all-ones counter at 0xF0400100 + 4
    // * 5 = 0xF0400114 prints as -1.
    device.SetQuadlet(0xF0C00008 + 64 * 5, 0x04);
    device.SetQuadlet(0xF0400100 + 4 * 5, 0xFFFFFFFF);
    std::string text;
    bool is88 = true;
    ASSERT_EQ(1, ReadDigitalBankReport(client, {}, &text, &is88));
    EXPECT_FALSE(is88);
    EXPECT_NE(std::string::npos, text.find("0xFFFF F040 0114     1        5        -1\r\n"));
    // One bank read makes exactly 67 requests.
    EXPECT_EQ(67u, device.RequestCount());

    device.SetQuadlet(0xF0C00008 + 64 * 5, 0x01);
    text.clear();
    ASSERT_EQ(1, ReadDigitalBankReport(client, {}, &text, &is88));
    // With feature 1 the same word prints unsigned.
    EXPECT_NE(std::string::npos, text.find("0xFFFF F040 0114     1        5        4294967295\r\n"));

    // A failed counter or feature read fails the refresh.
    device.SetReadRcode(0xF0C00008 + 64 * 30, 0xF0C00008 + 64 * 30 + 3, devsim::kRcodeUnsupportedArea);
    text.clear();
    EXPECT_EQ(0xE005, ReadDigitalBankReport(client, {}, &text, &is88));
    EXPECT_TRUE(text.empty());

    devsim::PresetDigitalBank(device, 88);
    ASSERT_EQ(1, ReadDigitalBankReport(client, {}, &text, &is88));
    // is88 reports which layout the unit type selected.
    EXPECT_TRUE(is88);

    // A stop asked for between requests ends the read.
    devsim::PresetDigitalBank(device, 0x98);
    // Clears the injected rcode so that only the stop can end the read.
    device.ClearRcodes();
    int asked = 0;
    text.clear();
    // The callback is asked between requests and asks to stop on its eleventh call; the read
    // returns kStopped with no text.
    EXPECT_EQ(kStopped, ReadDigitalBankReport(client, [&asked] { return ++asked > 10; }, &text, &is88));
    EXPECT_TRUE(text.empty());
}

TEST_F(ReportReads, AnalogBankFourThousandPointsShowsFailedChannelsAndFailsOnLostConnection) {
    devsim::PresetAnalogUnit4096(device, 2);  // two modules of two channels
    // 64 * 65 = 0x1040 is module 1 channel 1 at 64 bytes a channel. Its line shows n/a while
    // channel 0 at 0x1000 still shows a value, and the two-module unit has no 0x2000 line for
    // module 2.
    device.SetReadRcode(0xF0260000 + 64 * 65, 0xF0260000 + 64 * 65 + 63, devsim::kRcodeUndefinedError);
    std::string text;
    ASSERT_EQ(1, ReadAnalogBankReport(client, {}, &text));
    EXPECT_NE(std::string::npos, text.find("0xFFFF F026 1040     1        1         n/a    QM-029\r\n"));
    EXPECT_NE(std::string::npos, text.find("0xFFFF F026 1000     1        0     100.000    QM-029\r\n"));
    EXPECT_EQ(std::string::npos, text.find("0xFFFF F026 2000"));

    // The connection breaks in the middle of module 1.
    devsim::FaultRule broken;
    broken.kind = devsim::FaultKind::CloseConnection;
    // Closing the connection on module 1 channel 0's range makes the read return a negative code
    // and leave no text.
    broken.first = 0xF0260000 + 64 * 64;
    broken.last = broken.first + 63;
    device.AddFault(broken);
    text.clear();
    EXPECT_GT(0, ReadAnalogBankReport(client, {}, &text));
    EXPECT_TRUE(text.empty());
}

TEST_F(ReportReads, DataLogSamplesAreOneReportOfThreeHundredLines) {
    devsim::PresetDataLog(device);
    std::string text;
    ASSERT_EQ(1, ReadDataLogReport(client, &text));
    // Sample 299 is present, so the samples make one report of 300 lines.
    EXPECT_NE(std::string::npos, text.find("299  F302175C  "));
}

}  // namespace
