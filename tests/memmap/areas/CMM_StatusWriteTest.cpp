/*
 * Checks the status write area: the settings it reads and writes in one fixed order, the protected
 * address words, field cutting, defaults, copy and comparison, and the command word helpers. Write
 * sends the same list as Read except the words at 0xF0300034 and 0xF0300038. Each of the four
 * 0xFFFFF0xx words goes out as eight bytes: the value followed by its bitwise complement. Commands
 * go to the word at 0xF0380000 one at a time.
 */
#include "memmap/areas/CMM_StatusWrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

class StatusWriteTest : public areatest::SimDeviceTest {};

TEST_F(StatusWriteTest, ReadTakesTheSettingsInOrderAndMarksUnavailableTcpValues) {
    device.SetQuadlet(0xF0380004, 0x01000000);
    // All ones at this word reads as not available, so tcpMinRto becomes invalid, yet the raw
    // value is kept for Write.
    device.SetQuadlet(0xF0380014, 0xFFFFFFFF);
    device.SetQuadlet(0xF038001C, 7);
    device.SetText(0xF0380154, "unit-7");
    device.SetQuadlet(0xFFFFF050, 0xC0A80102);
    device.SetQuadlet(0xF7002000 + 4 * 5, 55);
    device.SetFloat(0xF03802B0, -1.0f);

    CMM_StatusWrite area;
    ASSERT_EQ(1, area.Read(&client));
    // The expected list is twenty single reads, then six turnaround delays and three more words:
    // 29 in all.
    Log expected{R(0xF0380004, 4), R(0xF0380008, 4), R(0xF0380010, 4), R(0xF0380014, 4),
                 R(0xF0380018, 4), R(0xF038001C, 4), R(0xF0380020, 4), R(0xF038004C, 4),
                 R(0xF0380294, 4), R(0xF0380050, 4), R(0xF0380054, 4), R(0xF0380154, 64),
                 R(0xF0380194, 256), R(0xFFFFF050, 4), R(0xFFFFF058, 4), R(0xFFFFF068, 4),
                 R(0xFFFFF070, 4), R(0xF0300034, 4), R(0xF0300038, 4), R(0xF4080004, 4)};
    for (int p = 0; p < 6; ++p) expected.push_back(R(0xF7002000 + 4 * p, 4));
    for (auto a : {0xF7002100u, 0xF0380298u, 0xF03802B0u}) expected.push_back(R(a, 4));
    EXPECT_EQ(expected, Requests());

    EXPECT_TRUE(area.alwaysBootp.value);
    EXPECT_FALSE(area.tcpMinRto.valid);  // -1: not available
    EXPECT_TRUE(area.tcpRetransmits.valid);
    EXPECT_EQ(7, area.tcpRetransmits.value);
    EXPECT_EQ("unit-7", area.hostName.value);
    EXPECT_EQ(0xC0A80102u, area.ethernet2Ip.value);
    EXPECT_EQ(55, area.turnAroundDelays[5].value);
    EXPECT_EQ(-1.0f, area.outOfRange32.value);

    // The value read as "not available" is still sent back by a Write.
    device.ClearLog();
    ASSERT_EQ(1, area.Write(&client));
    EXPECT_EQ(0xFFFFFFFFu, device.GetQuadlet(0xF0380014));
}

TEST_F(StatusWriteTest, WriteSendsEveryWritableSettingAndTheProtectedPairs) {
    CMM_StatusWrite area;
    area.alwaysBootp.value = true;
    area.hostName.value = std::string(64, 'h');
    area.domainName.value = std::string(300, 'd');
    area.ethernet2Ip.value = 0;
    area.ethernet2Mask.value = 0xC0A80102;
    area.ethernet1Ip.value = 0x01020304;
    ASSERT_EQ(1, area.Write(&client));

    // The order is the same as Read, but the four 0xFFFFF0xx words go out as 8-byte writes and the
    // 0xF030003x pair is left out.
    Log expected{W(0xF0380004, 4), W(0xF0380008, 4), W(0xF0380010, 4), W(0xF0380014, 4),
                 W(0xF0380018, 4), W(0xF038001C, 4), W(0xF0380020, 4), W(0xF038004C, 4),
                 W(0xF0380294, 4), W(0xF0380050, 4), W(0xF0380054, 4), W(0xF0380154, 64),
                 W(0xF0380194, 256), W(0xFFFFF050, 8), W(0xFFFFF058, 8), W(0xFFFFF068, 8),
                 W(0xFFFFF070, 8), W(0xF4080004, 4)};
    for (int p = 0; p < 6; ++p) expected.push_back(W(0xF7002000 + 4 * p, 4));
    for (auto a : {0xF7002100u, 0xF0380298u, 0xF03802B0u}) expected.push_back(W(a, 4));
    EXPECT_EQ(expected, Requests());

    EXPECT_EQ((Bytes{0, 0, 0, 1}), WriteData(0));
    EXPECT_EQ(Bytes(64, 'h'), WriteData(11));  // no terminating zero
    EXPECT_EQ(Bytes(256, 'd'), WriteData(12));  // cut to the field
    // An ethernet2Ip of 0 goes out with its complement 0xFFFFFFFF. The next write sends 0xC0A80102
    // followed by 0x3F57FEFD, each byte inverted.
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), WriteData(13));
    EXPECT_EQ((Bytes{0xC0, 0xA8, 0x01, 0x02, 0x3F, 0x57, 0xFE, 0xFD}), WriteData(14));
    // Untouched fields send their defaults: delay 5 stays 40, and the 16-bit out-of-range float is
    // -32768.
    EXPECT_EQ(40u, device.GetQuadlet(0xF7002014));
    EXPECT_EQ(-32768.0f, device.GetFloat(0xF0380298));
}

TEST_F(StatusWriteTest, AreaTheDeviceLacksEntirelyGivesNotSupported) {
    // With all four ranges unsupported, Read still tries all 29 reads and returns 0xE005. It keeps
    // the defaults and leaves the fields invalid.
    for (auto [first, last] : {std::pair{0xF0300000u, 0xF03FFFFFu}, {0xF4080000u, 0xF4080FFFu},
                               {0xF7002000u, 0xF70021FFu}, {0xFFFFF000u, 0xFFFFF0FFu}})
        Unsupported(first, last);
    CMM_StatusWrite area;
    EXPECT_EQ(0xE005, area.Read(&client));
    EXPECT_EQ(29u, Requests().size());
    EXPECT_EQ(40, area.turnAroundDelays[0].value);
    EXPECT_FALSE(area.hostName.valid);
    EXPECT_EQ(0xE005, area.Write(&client));
}

TEST(StatusWriteValues, DefaultsCompareAndCopy) {
    CMM_StatusWrite a;
    EXPECT_EQ(250, a.tcpMinRto.value);
    EXPECT_EQ(3000, a.tcpInitialRto.value);
    EXPECT_EQ(5, a.tcpRetransmits.value);
    EXPECT_EQ(240000, a.tcpIdleTimeout.value);
    EXPECT_EQ(1000, a.max4ChannelScanInterval.value);
    EXPECT_EQ(100, a.digitalFeatureScanInterval.value);
    EXPECT_EQ(1000, a.maxAnalogScanInterval.value);
    for (const auto& d : a.turnAroundDelays) EXPECT_EQ(40, d.value);
    EXPECT_EQ(-32768.0f, a.outOfRange16.value);
    EXPECT_EQ(-2147483648.0f, a.outOfRange32.value);

    CMM_StatusWrite b;
    b.ethernet1Ip.value = 1;
    b.ethernet1Mask.value = 2;
    EXPECT_EQ(a, b);  // the first interface is not part of the settings
    b.turnAroundDelays[3].value = 41;
    EXPECT_NE(a, b);
    a = b;
    EXPECT_EQ(41, a.turnAroundDelays[3].value);
    // Assignment does not copy ethernet1Ip, so the target keeps its own 0.
    EXPECT_EQ(0, a.ethernet1Ip.value);
}

TEST_F(StatusWriteTest, CommandsGoToTheCommandWordAndLoaderModeNeedsItsGuard) {
    // Commands are numbered 1 to 16. Numbers 0 and 17 are refused with -1 before any request, and
    // loader mode without a guard value is refused the same way, so only command 3 reaches the
    // device.
    ASSERT_EQ(16u, CMM_StatusWrite::Commands().size());
    EXPECT_STREQ("Store configuration to flash", CMM_StatusWrite::CommandText(3));
    EXPECT_STREQ("Erase strategy from microSD", CMM_StatusWrite::CommandText(16));

    EXPECT_EQ(1, CMM_StatusWrite::SendCommand(&client, 3));
    EXPECT_EQ(-1, CMM_StatusWrite::SendCommand(&client, 17));
    EXPECT_EQ(-1, CMM_StatusWrite::SendCommand(&client, 0));
    EXPECT_EQ(-1, CMM_StatusWrite::SendLoaderModeCommand(&client, std::nullopt));
    EXPECT_EQ((Log{W(0xF0380000, 4)}), Requests());
    EXPECT_EQ((Bytes{0, 0, 0, 3}), WriteData(0));

    device.ClearLog();
    // The guard value itself is the word written, in big-endian order.
    EXPECT_EQ(1, CMM_StatusWrite::SendLoaderModeCommand(&client, 0x12345678u));
    EXPECT_EQ((Log{W(0xF0380000, 4)}), Requests());
    EXPECT_EQ((Bytes{0x12, 0x34, 0x56, 0x78}), WriteData(0));

    // The device's -110 at the result word comes back as kResultNoMicroSdCard.
    device.SetQuadlet(CMM_StatusWrite::kCommandResultAddress, static_cast<std::uint32_t>(-110));
    std::int32_t result = 0;
    EXPECT_EQ(1, CMM_StatusWrite::ReadCommandResult(&client, &result));
    EXPECT_EQ(CMM_StatusWrite::kResultNoMicroSdCard, result);
}

}  // namespace
