/*
 * Checks the security area: its defaults, and a chain of 32 requests that Read and Write send in
 * the same order. The chain runs through eight setting words, then the two 64-byte FTP login
 * fields in a separate area, then ten filters of address and mask, then two trailing words. If the
 * login area is unsupported, Read gives the partial result -13 and still finishes the chain.
 */
#include "memmap/areas/CMM_Security.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// The chain in its order, as requests of one kind.
Log Chain(std::string (*req)(std::uint32_t, unsigned)) {
    Log log;
    // 0xF03A0074 comes between 0xF03A0010 and 0xF03A0014, so these words are not in address order.
    // In the 20 filter words from 0xF03A0020 to 0xF03A006C, filter n's address is at 0x20 + 8n and
    // its mask 4 bytes later.
    for (std::uint32_t a : {0xF03A0000u, 0xF03A0004u, 0xF03A0008u, 0xF03A000Cu, 0xF03A0010u,
                            0xF03A0074u, 0xF03A0014u, 0xF03A007Cu}) {
        log.push_back(req(a, 4));
    }
    log.push_back(req(0xF03D0000, 64));
    log.push_back(req(0xF03D0040, 64));
    for (std::uint32_t a = 0xF03A0020; a <= 0xF03A006C; a += 4) log.push_back(req(a, 4));
    log.push_back(req(0xF03A0070, 4));
    log.push_back(req(0xF03A0078, 4));
    return log;
}

class SecurityAreaTest : public areatest::SimDeviceTest {};

TEST(SecurityValues, ClearedObjectHoldsTheDeviceDefaults) {
    CMM_Security s;
    EXPECT_EQ(80, s.firstPort.value);
    EXPECT_EQ(2001, s.memMapPort.value);
    EXPECT_EQ(502, s.modbusPort.value);
    EXPECT_EQ(161, s.snmpPort.value);
    EXPECT_EQ(21, s.ftpPort.value);
    EXPECT_EQ(0, s.webServerPort.value);
    EXPECT_EQ(22001, s.controlEnginePort.value);
    EXPECT_EQ(1, s.https.value);
    EXPECT_EQ(1, s.etherNetIp.value);
    EXPECT_FALSE(s.stopIncomingBroadcasts.value);
    EXPECT_EQ("", s.ftpUserName.value);
    EXPECT_EQ("", s.ftpPassword.value);
    for (const auto& f : s.filters) EXPECT_EQ(0u, f.address.value | f.mask.value);
}

TEST_F(SecurityAreaTest, ReadWithoutTheFtpLoginStillReadsEverythingElse) {
    Unsupported(0xF03D0000, 0xF03D007F);
    device.SetQuadlet(0xF03A0074, 22002);
    device.SetQuadlet(0xF03A0048, 0xC0A80100);  // filter 5 address
    device.SetQuadlet(0xF03A006C, 0xFFFFFF00);  // filter 9 mask, the last filter word
    device.SetQuadlet(0xF03A0070, 1);
    device.SetQuadlet(0xF03A0078, 0);

    CMM_Security s;
    EXPECT_EQ(-13, s.Read(&client));
    EXPECT_EQ(Chain(areatest::R), Requests());
    EXPECT_EQ(22002, s.controlEnginePort.value);
    EXPECT_EQ(0xC0A80100u, s.filters[5].address.value);
    EXPECT_EQ(0xFFFFFF00u, s.filters[9].mask.value);
    EXPECT_TRUE(s.stopIncomingBroadcasts.value);
    EXPECT_EQ(0, s.etherNetIp.value);
    EXPECT_TRUE(s.etherNetIp.valid && s.filters[9].mask.valid && s.firstPort.valid);
    EXPECT_FALSE(s.ftpUserName.valid || s.ftpPassword.valid);
}

TEST_F(SecurityAreaTest, WriteSendsTheSameChainInDeviceForm) {
    CMM_Security s;
    s.ftpUserName.value = "maint";
    // On the wire the seventy characters are cut to the 64-byte field. That write is WriteData(9),
    // after eight setting words and the user name, while the object itself keeps all seventy.
    s.ftpPassword.value = std::string(70, 'p');
    s.filters[0].address.value = 0x0A000000;
    s.stopIncomingBroadcasts.value = true;
    ASSERT_EQ(1, s.Write(&client));
    EXPECT_EQ(Chain(areatest::W), Requests());
    EXPECT_EQ(std::vector<std::uint8_t>(64, 'p'), WriteData(9));
    // Index 30 is the word at 0xF03A0070, sent as a big-endian 1 for the true flag.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(30));
    EXPECT_EQ("maint", device.GetText(0xF03D0000, 64));
    EXPECT_EQ(80u, device.GetQuadlet(0xF03A0000));
    EXPECT_EQ(0x0A000000u, device.GetQuadlet(0xF03A0020));

    CMM_Security copy(s);
    EXPECT_TRUE(copy == s);
    EXPECT_EQ(std::string(70, 'p'), copy.ftpPassword.value);
    copy.filters[9].mask.value = 1;
    EXPECT_TRUE(copy != s);
}

}  // namespace
