/*
 * Tests the DHCP/BootP packet functions without a network. They cover the option walk over
 * received bytes, parsing a request into the fields the server uses, building BootP, Offer and Ack
 * replies into a fixed buffer, parsing the vendor MAC prefix, and the state and protocol texts.
 * Packets come from the dhcptest helpers, and kPrefix is the prefix that the parser accepts. The
 * reply tests read the built buffer back through Quad and ReplyOptions.
 */
#include "tools/engine/DhcpPacketCodec.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/MemorySettings.h"
#include "tools/DhcpTestPackets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace dhcptest;

// Dereferenced without a check, so kTestPrefix must parse.
const TlvVendorMacPrefix kPrefix = *TlvVendorMacPrefix::Parse(kTestPrefix);

TEST(DhcpOptionWalk, FindsOptionsOnlyWithinTheReceivedBytes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> options;  // from byte 240
        std::size_t length;                 // received length
        std::uint8_t code;
        int expected;
    };
    // Results are offsets of the option's code byte, and -1 means not found. In "second option",
    // option 1 takes bytes 240 to 245, so 53 is found at 246. An option whose data ends on the
    // last received byte is not found, but one followed by a pad or end byte is.
    const Case cases[] = {
        {"end option on the last byte", {53, 1, 1, 255}, 244, 53, 240},
        {"option whose data ends on the last byte", {53, 1, 1}, 243, 53, -1},
        {"pads before an option", {0, 0, 53, 1, 3, 255}, 246, 53, 242},
        {"pad on the last byte after an option", {53, 1, 1, 0}, 244, 53, 240},
        {"pad alone on the last byte", {0}, 241, 53, -1},
        {"length running past the received bytes", {12, 40, 'a', 'b', 'c', 255}, 246, 12, -1},
        {"an option behind one that runs past", {12, 40, 'a', 53, 1, 1, 255}, 247, 53, -1},
        {"an option behind the end option", {255, 53, 1, 1, 255}, 245, 53, -1},
        {"nothing received past the cookie", {}, 240, 53, -1},
        {"second option", {1, 4, 255, 255, 255, 0, 53, 1, 3, 255}, 250, 53, 246},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built with no options, then the case's options are appended and zeros pad it to the
        // received length.
        auto packet = Request({}, kUnitMac, 1, 0);
        packet.insert(packet.end(), c.options.begin(), c.options.end());
        packet.resize(c.length, 0);
        EXPECT_EQ(FindDhcpOption(packet, c.code), c.expected);
    }
    // The walk itself never leaves the received bytes, also on a short datagram.
    std::vector<std::uint8_t> shortPacket(100, 53);
    // A 100-byte datagram ends before byte 240, so it has no first option, and -1 is not a valid
    // position.
    EXPECT_EQ(FirstDhcpOption(shortPacket), -1);
    EXPECT_FALSE(IsValidDhcpOptionPosition(shortPacket, -1));
}

TEST(DhcpRequestParse, ReadsTheFieldsTheServerActsOn) {
    // A DISCOVER (type 1) carrying a host name, a requested address (option 50) and a server
    // identifier (option 54), with transaction id 0xA1B2C3D4.
    auto discover = Dhcp(1, [] {
        auto o = HostNameOption("pump-7");
        for (auto b : Address(50, 192, 0, 2, 50)) o.push_back(b);
        for (auto b : Address(54, 192, 0, 2, 1)) o.push_back(b);
        return o;
    }(), kUnitMac, 0xA1B2C3D4);
    const auto r = ParseDhcpRequest(discover, kPrefix);
    ASSERT_TRUE(r);
    // The MAC prints as dash-separated upper-case pairs.
    EXPECT_EQ(r->mac.ToString(), "02-56-4E-00-00-01");
    EXPECT_EQ(r->transactionId, 0xA1B2C3D4u);
    EXPECT_EQ(r->messageType, 1);
    EXPECT_EQ(r->hostName, "pump-7");
    EXPECT_EQ(r->requestedAddress, CIpv4Address("192.0.2.50"));
    EXPECT_EQ(r->serverIdentifier, CIpv4Address("192.0.2.1"));
}

TEST(DhcpRequestParse, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> datagram;
        bool accepted;
        std::optional<std::uint8_t> messageType;  // none: a BootP request
        std::optional<std::string> hostName;
        std::optional<CIpv4Address> serverIdentifier;
    };
    // Copies the datagram with one byte replaced. Byte 0 set to 2 makes it a reply, and byte 1 set
    // to 6 gives a non-Ethernet hardware type.
    auto packet = [](std::vector<std::uint8_t> p, std::size_t at, std::uint8_t value) {
        p[at] = value;
        return p;
    };
    // Copies the datagram padded with zeros or cut to n bytes.
    auto sized = [](std::vector<std::uint8_t> p, std::size_t n) {
        p.resize(n, 0);
        return p;
    };
    // Datagrams are accepted up to 548 bytes and rejected from 549 on. A 30-byte datagram ends
    // inside chaddr (bytes 28 to 43). An option 53 that is not one byte long counts as BootP, and
    // option 54 is read only when it has 4 bytes.
    const Case cases[] = {
        {"option 53 of length 2 is BootP", Request({53, 2, 1, 0, 255}), true, {}, {}, {}},
        {"no option 53 is BootP", Request({255}), true, {}, {}, {}},
        {"option 53 of length 1 and value 0 is a DHCP type, not BootP", Dhcp(0), true, 0, {}, {}},
        {"option 12 of length 0 gives no host name", Dhcp(1, {12, 0}), true, 1, {}, {}},
        {"option 54 of length 3 is not read", Dhcp(3, {54, 3, 1, 2, 3}), true, 3, {}, {}},
        {"foreign prefix", Dhcp(1, {}, kForeignMac), false, 0, {}, {}},
        {"a reply, not a request", packet(Dhcp(1), 0, 2), false, 0, {}, {}},
        {"not Ethernet", packet(Dhcp(1), 1, 6), false, 0, {}, {}},
        {"548 bytes", sized(Dhcp(1), 548), true, 1, {}, {}},
        {"549 bytes", sized(Dhcp(1), 549), false, 0, {}, {}},
        {"600 bytes", sized(Dhcp(1), 600), false, 0, {}, {}},
        {"cut inside chaddr", sized(Dhcp(1), 30), false, 0, {}, {}},
        {"empty", {}, false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ParseDhcpRequest(c.datagram, kPrefix);
        ASSERT_EQ(r.has_value(), c.accepted);
        // Rejected cases stop here, so their expected fields are never compared.
        if (!r) continue;
        EXPECT_EQ(r->messageType, c.messageType);
        EXPECT_EQ(r->hostName, c.hostName);
        EXPECT_EQ(r->serverIdentifier, c.serverIdentifier);
    }
}

TlvDhcpUnitRecord SampleRecord() {
    TlvDhcpUnitRecord r(kUnitMac.data());
    r.transactionId = 0x01020304;
    r.ipAddress = CIpv4Address("192.0.2.50");
    r.subnetMask = CIpv4Address("255.255.255.0");
    r.gateway = CIpv4Address("192.0.2.254");
    r.dnsServer = CIpv4Address("192.0.2.53");
    r.serverIdentifier = CIpv4Address("192.0.2.1");
    r.hostName = "unit";
    return r;
}

std::vector<std::uint8_t> Reply(DhcpReplyKind kind, const TlvDhcpUnitRecord& record) {
    DhcpPacketBuffer out;
    // The 0xEE fill makes any byte the builder forgets to set show up in the zero checks.
    out.fill(0xEE);  // the builder must clear what it does not set
    BuildDhcpReply(kind, record, out);
    return {out.begin(), out.end()};
}

TEST(DhcpReplyBuild, FixedHeader) {
    for (auto kind : {DhcpReplyKind::Bootp, DhcpReplyKind::Offer, DhcpReplyKind::Ack}) {
        const auto p = Reply(kind, SampleRecord());
        // Every kind fills the whole 548-byte buffer.
        ASSERT_EQ(p.size(), 548u);
        // Expects op 2, htype 1, hlen 6, hops 0, then the record's xid 01 02 03 04, then zero secs
        // and flags.
        EXPECT_THAT(std::vector<std::uint8_t>(p.begin(), p.begin() + 12),
                    ElementsAre(2, 1, 6, 0, 1, 2, 3, 4, 0, 0, 0, 0));
        EXPECT_EQ(Quad(p, 12), 0u);                 // ciaddr
        EXPECT_EQ(Quad(p, 16), 0xC0000232u);        // yiaddr 192.0.2.50
        EXPECT_EQ(Quad(p, 20), 0u);                 // siaddr
        // Only BootP replies carry the gateway in giaddr.
        EXPECT_EQ(Quad(p, 24), kind == DhcpReplyKind::Bootp ? 0xC00002FEu : 0u);  // giaddr
        EXPECT_THAT(std::vector<std::uint8_t>(p.begin() + 28, p.begin() + 44),
                    ElementsAre(0x02, 0x56, 0x4E, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        // The sname and file fields must be cleared from the fill.
        EXPECT_TRUE(std::all_of(p.begin() + 44, p.begin() + 236, [](auto b) { return b == 0; }));
        EXPECT_THAT(std::vector<std::uint8_t>(p.begin() + 236, p.begin() + 240),
                    ElementsAre(0x63, 0x82, 0x53, 0x63));
        // Everything after the end option must have been cleared from the fill.
        const std::size_t end = 240 + ReplyOptions(p).size();
        EXPECT_TRUE(std::all_of(p.begin() + static_cast<long>(end), p.end(), [](auto b) { return b == 0; }));
    }
}

TEST(DhcpReplyBuild, Options) {
    // Subnet mask (1), router (3) and DNS server (6), each with a 4-byte address, appear in this
    // order for every kind.
    const std::vector<std::uint8_t> common = {1, 4, 255, 255, 255, 0, 3, 4, 192, 0, 2, 254, 6, 4, 192, 0, 2, 53};
    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The lease time 0xFFFFFFFF is the record's default leaseTime, followed by the server
    // identifier.
    const std::vector<std::uint8_t> leaseAndServer = {51, 4, 0xFF, 0xFF, 0xFF, 0xFF, 54, 4, 192, 0, 2, 1};

    // BootP gets no message type, lease or server identifier. Offer gets type 2 and the host name.
    // Ack gets type 5 and no host name.
    EXPECT_THAT(ReplyOptions(Reply(DhcpReplyKind::Bootp, SampleRecord())), ElementsAreArray(join({common, {255}})));
    EXPECT_THAT(ReplyOptions(Reply(DhcpReplyKind::Offer, SampleRecord())),
                ElementsAreArray(join({{53, 1, 2}, common, leaseAndServer, {12, 4, 'u', 'n', 'i', 't', 255}})));
    EXPECT_THAT(ReplyOptions(Reply(DhcpReplyKind::Ack, SampleRecord())),
                ElementsAreArray(join({{53, 1, 5}, common, leaseAndServer, {255}})));

    auto unnamed = SampleRecord();
    unnamed.hostName.clear();
    // 3600 seconds is 0x00000E10, sent as bytes 0 0 0x0E 0x10. The empty host name drops option
    // 12.
    unnamed.leaseTime = 3600;
    EXPECT_THAT(ReplyOptions(Reply(DhcpReplyKind::Offer, unnamed)),
                ElementsAreArray(join({{53, 1, 2}, common, {51, 4, 0, 0, 0x0E, 0x10, 54, 4, 192, 0, 2, 1}, {255}})));

    auto longName = SampleRecord();
    longName.hostName = std::string(300, 'h');
    const auto offer = Reply(DhcpReplyKind::Offer, longName);
    const auto options = ReplyOptions(offer);
    // Offset of option 12: 240 + 3 (message type) + 18 + 12 = 273.
    const std::size_t name = 240 + 3 + common.size() + leaseAndServer.size();
    EXPECT_EQ(offer[name], 12);
    EXPECT_EQ(offer[name + 1], 255);
    EXPECT_EQ(offer[name + 2 + 255], 255);  // the end option right after the cut name
    // The name is cut to 255 bytes, so the options are 3 + 18 + 12 + 2 + 255 + 1 = 291 bytes.
    EXPECT_EQ(options.size(), 3 + common.size() + leaseAndServer.size() + 2 + 255 + 1);
}

TEST(TlvVendorMacPrefix, ParsesOnlyThreeHexPairs) {
    // Surrounding spaces are trimmed and lower-case hex is accepted, but the prefix prints in
    // upper case.
    EXPECT_EQ(TlvVendorMacPrefix::Parse(" 02-56-4e ")->ToString(), "02-56-4E");
    // Rejects an empty string, too few or too many pairs, colons, non-hex digits and wrong
    // grouping.
    for (const char* bad : {"", "02-56", "02-56-4E-00", "02:56:4E", "0G-56-4E", "2-56-4E0"})
        EXPECT_FALSE(TlvVendorMacPrefix::Parse(bad)) << bad;

    testsupport::MemorySettings settings;
    EXPECT_EQ(TlvVendorMacPrefix::ReadSetting(settings), "");  // no default
    // The setting is read from section "Defaults", key "Vendor MAC Prefix".
    settings.values[{"Defaults", "Vendor MAC Prefix"}] = "02-56-4E";
    EXPECT_EQ(TlvVendorMacPrefix::ReadSetting(settings), "02-56-4E");
}

TEST(TlvDhcpUnitRecord, Texts) {
    EXPECT_EQ(DhcpStateText(-1), "Not yet determined");
    EXPECT_EQ(DhcpStateMessage(-1), "Listening for DHCP Discovers and BootP Requests");
    EXPECT_EQ(DhcpStateText(5), "Assigned");
    EXPECT_EQ(DhcpStateMessage(7), "The Store To Flash operation has Timed Out");
    EXPECT_EQ(DhcpStateText(8), "Error");
    // Valid states run from -1 to 8. Outside that range both texts give "(error)".
    for (int unknown : {-2, 9, 1000}) {
        EXPECT_EQ(DhcpStateText(unknown), "(error)");
        EXPECT_EQ(DhcpStateMessage(unknown), "(error)");
    }
    EXPECT_EQ(DhcpProtocolText(-1), "Not yet determined");
    EXPECT_EQ(DhcpProtocolText(0), "BootP");
    EXPECT_EQ(DhcpProtocolText(1), "DHCP");
    // Protocol texts cover only -1, 0 and 1.
    EXPECT_EQ(DhcpProtocolText(2), "(error)");
    // A default record has state -1 and lease time 0xFFFFFFFF.
    TlvDhcpUnitRecord fresh;
    EXPECT_EQ(fresh.StateText(), "Not yet determined");
    EXPECT_EQ(fresh.leaseTime, 0xFFFFFFFFu);
}

}  // namespace
