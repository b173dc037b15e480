/*
 * Tests CMM_Ip and CMM_EnetPhy against the simulated device. CMM_Ip reads its four address
 * quadlets from 0xFFFFF028 upward. It writes them per interface as 8-byte pairs, each at that
 * interface's own addresses. CMM_EnetPhy reads the link negotiation setting and the current link
 * type, but writes back only the setting.
 */
#include "memmap/areas/CMM_EnetPhy.h"
#include "memmap/areas/CMM_Ip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

class IpAreaTest : public areatest::SimDeviceTest {};

TEST_F(IpAreaTest, EachInterfaceTakesTheProtectedFormAtItsOwnAddresses) {
    CMM_Ip ip;
    ip.ipAddress.value = 0xC0A8010A;  // 192.168.1.10
    ip.subnetMask.value = 0xFFFFFF00;
    ip.gateway.value = 0xC0A80101;
    ip.dnsServer.value = 0x08080808;

    // The Ethernet 1 pairs lie 8 apart, from 0xFFFFF008 to 0xFFFFF020. In each pair the first four
    // bytes hold the value in big-endian order.
    ASSERT_EQ(1, ip.WriteEthernet1(&client));
    EXPECT_EQ((Log{W(0xFFFFF008, 8), W(0xFFFFF010, 8), W(0xFFFFF018, 8), W(0xFFFFF020, 8)}),
              Requests());
    EXPECT_EQ((Bytes{0xC0, 0xA8, 0x01, 0x0A, 0x3F, 0x57, 0xFE, 0xF5}), WriteData(0));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF}), WriteData(1));
    EXPECT_TRUE(ip.dnsServer.valid);

    device.ClearLog();
    ASSERT_EQ(1, ip.WriteEthernet2(&client));
    // The gateway's pair lies at 0xF068, not right after the mask's.
    EXPECT_EQ((Log{W(0xFFFFF050, 8), W(0xFFFFF058, 8), W(0xFFFFF068, 8), W(0xFFFFF070, 8)}),
              Requests());
    // WriteData(2) is the gateway's pair, written at 0xFFFFF068.
    EXPECT_EQ((Bytes{0xC0, 0xA8, 0x01, 0x01, 0x3F, 0x57, 0xFE, 0xFE}), WriteData(2));

    // A later ETHERNET 1 write is not left on the second interface.
    device.ClearLog();
    // Each Write call chooses its own addresses, so an earlier Ethernet 2 write leaves no trace on
    // this one.
    ASSERT_EQ(1, ip.WriteEthernet1(&client));
    EXPECT_EQ(W(0xFFFFF008, 8), Requests().front());
}

TEST_F(IpAreaTest, ReadTakesTheFourQuadlets) {
    device.SetQuadlet(0xFFFFF028, 0x0A000005);
    device.SetQuadlet(0xFFFFF034, 0x01010101);
    // Only the gateway's quadlet is refused. All four reads are still sent, and the result is -13.
    Unsupported(0xFFFFF030, 0xFFFFF033);
    CMM_Ip ip;
    EXPECT_EQ(-13, ip.Read(&client));
    EXPECT_EQ((Log{R(0xFFFFF028, 4), R(0xFFFFF02C, 4), R(0xFFFFF030, 4), R(0xFFFFF034, 4)}),
              Requests());
    EXPECT_EQ(0x0A000005u, ip.ipAddress.value);
    EXPECT_EQ(0x01010101u, ip.dnsServer.value);
    EXPECT_FALSE(ip.gateway.valid);

    // A copy compares equal, and changing only the gateway makes it differ.
    CMM_Ip copy(ip);
    EXPECT_TRUE(copy == ip);
    copy.gateway.value = 1;
    EXPECT_TRUE(copy != ip);
}

TEST_F(IpAreaTest, EthernetLinkWritesOnlyTheNegotiationSetting) {
    device.SetQuadlet(0xF0310000, 3);
    device.SetQuadlet(0xF0310004, 4);
    CMM_EnetPhy phy;
    ASSERT_EQ(1, phy.Read(&client));
    EXPECT_EQ((Log{R(0xF0310000, 4), R(0xF0310004, 4)}), Requests());
    // The current link type 4 is shown as "100 Mbps Full Duplex" by LinkText.
    EXPECT_EQ(3, phy.GetLinkNegotiation());
    EXPECT_EQ(4, phy.GetCurrentLinkType());
    EXPECT_EQ("100 Mbps Full Duplex", CMM_EnetPhy::LinkText(phy.GetCurrentLinkType()));

    phy.SetLinkNegotiation(0);
    device.ClearLog();
    ASSERT_EQ(1, phy.Write(&client));
    EXPECT_EQ((Log{W(0xF0310000, 4)}), Requests());
    EXPECT_EQ(0u, device.GetQuadlet(0xF0310000));
}

// The setter keeps its old value for anything above 4. (uint32_t)-1 is 0xFFFFFFFF and is refused
// like 5. == ignores currentLinkType, but assignment copies it. LinkText prints an unknown value
// in angle brackets.
TEST(EnetPhyValues, SettingAboveFourIsIgnoredAndTheLinkTypeIsNotCompared) {
    CMM_EnetPhy phy;
    phy.SetLinkNegotiation(4);
    EXPECT_EQ(4, phy.GetLinkNegotiation());
    phy.SetLinkNegotiation(5);
    EXPECT_EQ(4, phy.GetLinkNegotiation());
    phy.SetLinkNegotiation(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(4, phy.GetLinkNegotiation());

    CMM_EnetPhy other;
    other.SetLinkNegotiation(4);
    other.currentLinkType.value = 2;
    EXPECT_TRUE(phy == other);
    phy = other;
    EXPECT_EQ(2, phy.GetCurrentLinkType());
    EXPECT_EQ("Auto Negotiate", CMM_EnetPhy::LinkText(0));
    EXPECT_EQ("<7>", CMM_EnetPhy::LinkText(7));
}

}  // namespace
