/*
 * Tests CMM_EventMsg, one indexed message spread over a 192-byte record, a 16-byte block, a
 * 144-byte block and a most recent message. Read first runs a presence scan of the record table.
 * The scan fills configuredMask and scanComplete, and then Read fetches the chosen message's
 * chain. Write sends the same chain without the most recent message. Comparing, copying and Clear
 * each treat that message, the mask and the scan flag differently.
 */
#include "memmap/areas/CMM_EventMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresenceScanSupport.h"

namespace {

using areatest::Concat;
using areatest::Log;
using areatest::Req;
using areatest::ScanReads;

// Start of the message records, 192 bytes apiece.
constexpr std::uint32_t kRecords = 0xF1200000;

// The chain of message n (without the most recent message).
Log MessageRequests(char kind, int n) {
    const std::uint32_t m = kRecords + 192 * n;
    const std::uint32_t c = 0xF1208000 + 16 * n;
    const std::uint32_t g = 0xF1300200 + 144 * n;
    return {Req(kind, m, 4),          Req(kind, m + 0x04, 8),  Req(kind, m + 0x0C, 8),
            Req(kind, m + 0x14, 4),   Req(kind, m + 0x18, 4),  Req(kind, m + 0x1C, 4),
            Req(kind, m + 0x20, 4),   Req(kind, m + 0x24, 4),  Req(kind, m + 0x28, 4),
            Req(kind, m + 0x2C, 4),   Req(kind, m + 0x30, 4),  Req(kind, m + 0x38, 4),
            Req(kind, m + 0x3C, 4),   Req(kind, m + 0x40, 128), Req(kind, c, 4),
            Req(kind, c + 4, 4),      Req(kind, c + 8, 4),     Req(kind, c + 12, 4),
            Req(kind, g, 128),        Req(kind, g + 0x80, 4),  Req(kind, g + 0x84, 4),
            Req(kind, g + 0x88, 4),   Req(kind, g + 0x8C, 4)};
}

class EventMsgTest : public areatest::SimDeviceTest {};

TEST_F(EventMsgTest, ReadScansTheMessagesThenReadsTheFourTables) {
    // 10 × 192 = 1920 = 0x780.
    const std::uint32_t m = kRecords + 192 * 10;
    ASSERT_EQ(0xF1200780u, m);
    device.SetQuadlet(m, 1);
    device.SetText(m + 0x40, "Tank $!_level_ high");
    // 0xF1208000 + 16 × 10 + 4 is the second quadlet of message 10's 16-byte block, c + 4.
    device.SetQuadlet(0xF12080A4, 0xC0A80A05);
    // 0xF1300200 + 144 × 10 = 0xF13007A0, the start of message 10's 144-byte block. The quadlet
    // 0x80 past it is read as gsmCopyDirection.
    device.SetText(0xF13007A0, "remote-1");
    device.SetQuadlet(0xF13007A0 + 0x80, 1);
    // Only 128 bytes are requested here, so the 200 characters come back cut to 128.
    device.SetText(0xF1209A28, std::string(200, 'r'), 260);

    CMM_EventMsg msg(10);
    ASSERT_EQ(1, msg.Read(&client));
    // The 23 chain requests plus the most recent message make 24, and all of them follow the
    // scan's reads.
    const Log chain = Concat(MessageRequests('R', 10), {areatest::R(0xF1209A28, 128)});
    EXPECT_EQ(24u, chain.size());
    EXPECT_EQ(Concat(ScanReads(kRecords, 768, 32), chain), Requests());

    EXPECT_STREQ("Active", CMM_EventMsg::StateText(msg.state.value));
    EXPECT_EQ("Tank $!_level_ high", msg.messageText.value);
    EXPECT_EQ(0xC0A80A05u, msg.copyIpAddress.value);
    EXPECT_EQ("remote-1", msg.remoteLocation.value);
    EXPECT_STREQ("Copy From", CMM_EventMsg::CopyDirectionText(msg.gsmCopyDirection.value));
    EXPECT_EQ(std::string(128, 'r'), msg.mostRecentMessage.value);
    EXPECT_TRUE(msg.IsConfigured(10));
    EXPECT_TRUE(msg.scanComplete);
}

TEST_F(EventMsgTest, OnlyAMessageWithTextIsConfigured) {
    const auto rec = [](int n) { return kRecords + 192 * n; };
    // Message n sets bit n % 32 of configuredMask[n / 32]. Message 2 sets bit 2 of word 0, and
    // message 127 sets bit 31 of word 3. Messages 1 and 3 set no bit, because the byte at record
    // offset 0x40 is zero.
    device.SetQuadlet(rec(1) + 0x14, 1);  // everything but a text
    device.SetQuadlet(rec(1) + 0x04, 0xFFFFFFFF);
    device.SetText(rec(2) + 0x40, "A");
    device.SetText(rec(3) + 0x41, "B");  // the first byte is still zero
    device.SetText(rec(127) + 0x40, "last");

    CMM_EventMsg msg(0);
    ASSERT_EQ(1, msg.Read(&client));
    EXPECT_EQ(1u << 2, msg.configuredMask[0]);
    EXPECT_EQ(0u, msg.configuredMask[1] | msg.configuredMask[2]);
    EXPECT_EQ(1u << 31, msg.configuredMask[3]);
}

TEST_F(EventMsgTest, TheScanCountsTowardsSuccess) {
    // Only the scan's table is supported: the area is partly supported, not unsupported.
    Unsupported(kRecords + 192 * 10, kRecords + 192 * 10 + 191, 5);
    Unsupported(0xF1208000, 0xF1209FFF, 5);
    Unsupported(0xF1300000, 0xF130FFFF, 5);
    CMM_EventMsg msg(10);
    EXPECT_EQ(-13, msg.Read(&client));
    EXPECT_FALSE(msg.scanComplete);  // the block holding message 10 was refused too
}

TEST_F(EventMsgTest, WriteSendsEverythingButTheMostRecentMessage) {
    CMM_EventMsg msg(10);
    // The 130 characters go into a 128-byte field. WriteData(13) is request 14, the text at m +
    // 0x40, and WriteData(18) is the 128-byte location at g.
    msg.messageText.value = std::string(130, 'x');
    msg.remoteLocation.value = std::string(128, 'y');
    msg.mostRecentMessage.value = "never written";
    ASSERT_EQ(1, msg.Write(&client));
    EXPECT_EQ(MessageRequests('W', 10), Requests());
    EXPECT_EQ(std::vector<std::uint8_t>(128, 'x'), WriteData(13));
    EXPECT_EQ(std::vector<std::uint8_t>(128, 'y'), WriteData(18));

    // The copy keeps mostRecentMessage, but == ignores it. copyPort is compared.
    CMM_EventMsg copy(msg);
    EXPECT_EQ("never written", copy.mostRecentMessage.value);
    copy.mostRecentMessage.value = "other";
    EXPECT_TRUE(copy == msg);
    copy.copyPort.value = 2001;
    EXPECT_TRUE(copy != msg);
}

// Clear resets scanComplete but keeps configuredMask. The copy constructor starts from a zero mask
// instead of taking the source's.
TEST(EventMsgValues, ClearKeepsTheMaskAndCopiesStartWithoutIt) {
    CMM_EventMsg msg(5);
    msg.configuredMask[0] = 0x20;
    msg.scanComplete = true;
    msg.Clear();
    EXPECT_EQ(0x20u, msg.configuredMask[0]);
    EXPECT_FALSE(msg.scanComplete);

    CMM_EventMsg copy(msg);
    EXPECT_EQ(0u, copy.configuredMask[0]);
    EXPECT_STREQ("High", CMM_EventMsg::PriorityText(0));
    EXPECT_STREQ("Low", CMM_EventMsg::PriorityText(2));
}

}  // namespace
