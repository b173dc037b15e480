/*
 * Checks the SNMP agent area against a simulated device: the defaults of a fresh object, copy and
 * comparison, and the request chain that Read and Write both send. The chain has a fixed order of
 * 71 requests, so one helper builds the expected log for either direction. An unsupported word
 * inside one group of records clears only that group's valid flag, and the chain runs on to the
 * end. A stopping rcode ends the chain at the request that failed.
 */
#include "memmap/areas/CMM_SNMPAgent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// The expected log is built from five header requests and eight 32-byte community records, each a
// 20-byte text plus three flag words. Then come sixteen 24-byte host records, each a 20-byte field
// plus the address, and finally the two trap words: 5 + 32 + 32 + 2 = 71 entries.
Log Chain(std::string (*req)(std::uint32_t, unsigned)) {
    Log log{req(0xF03C0000, 32), req(0xF03C0020, 32), req(0xF03C0040, 32), req(0xF03C0060, 4),
            req(0xF03C0064, 4)};
    for (std::uint32_t k = 0; k < 8; ++k) {
        const std::uint32_t at = 0xF03C0068 + 32 * k;
        for (auto r : {req(at, 20), req(at + 20, 4), req(at + 24, 4), req(at + 28, 4)}) {
            log.push_back(r);
        }
    }
    for (std::uint32_t k = 0; k < 16; ++k) {
        const std::uint32_t at = 0xF03C0168 + 24 * k;
        log.push_back(req(at, 20));
        log.push_back(req(at + 20, 4));
    }
    log.push_back(req(0xF03C0308, 4));
    log.push_back(req(0xF03C030C, 4));
    return log;
}

class SnmpAreaTest : public areatest::SimDeviceTest {};

TEST(SnmpValues, ClearedObjectHoldsTheDeviceDefaults) {
    CMM_SNMPAgent a;
    EXPECT_EQ(162, a.trapPort.value);
    EXPECT_EQ(0, a.trapVersion.value);
    EXPECT_STREQ("SNMPv1 Trap", CMM_SNMPAgent::TrapVersionText(a.trapVersion.value));
    EXPECT_STREQ("SNMPv2 Trap", CMM_SNMPAgent::TrapVersionText(1));
    EXPECT_FALSE(a.communitiesValid || a.hostsValid);
    EXPECT_EQ("", a.communities[7].text.value);

    CMM_SNMPAgent b(a);
    b.hosts[15].address.value = 1;
    EXPECT_TRUE(a != b);
    b.hosts[15].address.value = 0;
    b.communities[2].trap.value = true;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
}

TEST_F(SnmpAreaTest, ReadAndWriteFollowTheRecordLayout) {
    device.SetText(0xF03C0000, "press-7", 32);
    device.SetQuadlet(0xF03C00E0, 1);                  // community 3 write flag
    device.SetText(0xF03C0068 + 3 * 32, std::string(20, 'c'), 20);
    device.SetQuadlet(0xF03C02E4, 0xC0A80063);         // host 15 address
    device.SetQuadlet(0xF03C0308, 1162);               // trap port right after host 15
    device.SetQuadlet(0xF03C030C, 1);

    CMM_SNMPAgent a;
    ASSERT_EQ(1, a.Read(&client));
    EXPECT_EQ(Chain(areatest::R), Requests());
    EXPECT_EQ("press-7", a.sysName.value);
    EXPECT_TRUE(a.communities[3].write.value);
    EXPECT_FALSE(a.communities[3].read.value);
    EXPECT_EQ(std::string(20, 'c'), a.communities[3].text.value);
    EXPECT_EQ(0xC0A80063u, a.hosts[15].address.value);
    EXPECT_EQ(1162, a.trapPort.value);
    EXPECT_EQ(1, a.trapVersion.value);
    EXPECT_TRUE(a.communitiesValid && a.hostsValid);

    // WriteData(5) is the sixth request, which is community 0's text right after the five header
    // writes. Its 25 characters go out as 20.
    a.communities[0].text.value = std::string(25, 'z');
    device.ClearLog();
    ASSERT_EQ(1, a.Write(&client));
    EXPECT_EQ(Chain(areatest::W), Requests());
    EXPECT_EQ(std::vector<std::uint8_t>(20, 'z'), WriteData(5));  // cut to 20 bytes
    EXPECT_EQ(0u, device.GetQuadlet(0xF03C0068 + 20));         // the read flag stays apart
}

TEST_F(SnmpAreaTest, OneUnsupportedHostAddressClearsOnlyTheHostGroup) {
    // Only host 6's address word, at 0xF03C0168 + 144 + 20, answers as unsupported. The chain
    // still sends every request and returns the partial result -13, and all other fields stay
    // valid.
    Unsupported(0xF03C0168 + 24 * 6 + 20, 0xF03C0168 + 24 * 6 + 23);
    CMM_SNMPAgent a;
    EXPECT_EQ(-13, a.Read(&client));
    EXPECT_EQ(Chain(areatest::R).size(), device.RequestCount());
    EXPECT_TRUE(a.communitiesValid);
    EXPECT_FALSE(a.hostsValid);
    EXPECT_TRUE(a.hosts[7].address.valid && a.trapVersion.valid);

    device.ClearLog();
    EXPECT_EQ(-13, a.Write(&client));
    EXPECT_EQ(Chain(areatest::W), Requests());
    EXPECT_TRUE(a.communitiesValid);
    EXPECT_FALSE(a.hostsValid);
}

TEST_F(SnmpAreaTest, AChainThatStopsInsideTheCommunitiesLeavesThatGroupInvalid) {
    CMM_SNMPAgent a;
    ASSERT_EQ(1, a.Read(&client));
    ASSERT_TRUE(a.communitiesValid && a.hostsValid);

    // Community 4's text write answers rcode 1, which gives 0xE001 and stops the chain. That makes
    // 5 header writes, then 4 full communities of 4 requests, then the failing text: 22 requests.
    device.SetWriteRcode(0xF03C0068 + 32 * 4, 0xF03C0068 + 32 * 4, 1);  // community 4 text
    device.ClearLog();
    EXPECT_EQ(0xE001, a.Write(&client));
    EXPECT_EQ(5u + 4 * 4 + 1, device.RequestCount());
    EXPECT_FALSE(a.communitiesValid);
}

}  // namespace
