#include "tools/engine/TlvDhcpRequestHandler.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/RecordingClock.h"
#include "tools/DhcpTestPackets.h"

namespace {

using namespace dhcptest;

// One call of the send callback: the packet's bytes and the directed broadcast address passed with
// them.
struct SentReply {
    std::vector<std::uint8_t> packet;
    CIpv4Address directed;
};

class DhcpHandling : public ::testing::Test {
protected:
    // A record in Mapped state carrying a full address assignment; the protocol decides what
    // Answer does: DHCP gives an offer, BootP gives a reply, and any other value is dropped.
    TlvDhcpUnitRecord Mapped(int protocol) const {
        TlvDhcpUnitRecord r(kUnitMac.data());
        r.transactionId = 0x11223344;
        r.protocol = protocol;
        r.state = kDhcpStateMapped;
        r.ipAddress = CIpv4Address("192.0.2.50");
        r.subnetMask = CIpv4Address("255.255.255.0");
        r.gateway = CIpv4Address("192.0.2.254");
        r.dnsServer = CIpv4Address("192.0.2.53");
        r.hostName = "mapped-name";
        return r;
    }
    // Offers the mapped address to the unit and forgets what that sent and reported.
    void Offer() {
        handler.Answer(Mapped(kDhcpProtocolDhcp));
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].state, kDhcpStateOffered);
        sent.clear();
        reports.clear();
    }
    // A request that was not acknowledged shows up as one Discovered report with no address, and
    // nothing is sent.
    void ExpectDiscoveredOnly(const char* hostName) {
        EXPECT_TRUE(sent.empty());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].state, kDhcpStateDiscovered);
        EXPECT_EQ(reports[0].protocol, kDhcpProtocolDhcp);
        EXPECT_EQ(reports[0].hostName, hostName);
        EXPECT_EQ(reports[0].ipAddress, 0u);
    }

    testsupport::RecordingClock clock{0xFFFF0000};  // near the wrap, so ageing is tested across it
    std::vector<SentReply> sent;
    std::vector<TlvDhcpUnitRecord> reports;
    // The send callback returns this value; false makes the handler report Error.
    bool sendWorks = true;
    // Declared last, so clock, sent, reports and sendWorks already exist when the handler and its
    // callbacks are built.
    TlvDhcpRequestHandler handler{
        *TlvVendorMacPrefix::Parse(kTestPrefix), CIpv4Address("192.0.2.1"), clock,
        [this](std::span<const std::uint8_t> p, CIpv4Address directed) {
            sent.push_back({{p.begin(), p.end()}, directed});
            return sendWorks;
        },
        [this](const TlvDhcpUnitRecord& r) { reports.push_back(r); }};
};

TEST_F(DhcpHandling, RequestsAreReportedNotAnswered) {
    // A DISCOVER, a BootP request and a REQUEST with no offer held are each reported once, and
    // nothing is sent for any of them.
    handler.HandleDatagram(Dhcp(1, HostNameOption("pump-7"), kUnitMac, 0xCAFE0001));
    handler.HandleDatagram(Request({255}, kUnitMac, 0xCAFE0002));
    handler.HandleDatagram(Dhcp(3, HostNameOption("never-offered"), kUnitMac, 0xCAFE0003));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(sent.empty());

    // The MAC prints as hyphen-separated hexadecimal bytes.
    EXPECT_EQ(reports[0].mac.ToString(), "02-56-4E-00-00-01");
    EXPECT_EQ(reports[0].transactionId, 0xCAFE0001u);
    EXPECT_EQ(reports[0].protocol, kDhcpProtocolDhcp);
    EXPECT_EQ(reports[0].state, kDhcpStateDiscovered);
    EXPECT_EQ(reports[0].hostName, "pump-7");

    EXPECT_EQ(reports[1].protocol, kDhcpProtocolBootp);
    EXPECT_EQ(reports[1].transactionId, 0xCAFE0002u);
    EXPECT_EQ(reports[1].StateText(), "Discovered");

    EXPECT_EQ(reports[2].protocol, kDhcpProtocolDhcp);
    EXPECT_EQ(reports[2].hostName, "never-offered");
}

TEST_F(DhcpHandling, DroppedWithoutTrace) {
    // This DISCOVER is valid, but its MAC lacks the vendor prefix, so it is dropped.
    handler.HandleDatagram(Dhcp(1, {}, kForeignMac));  // a valid DISCOVER from a foreign unit
    auto oversized = Dhcp(1);
    oversized.resize(600, 0);
    handler.HandleDatagram(oversized);
    // DECLINE, RELEASE, INFORM, replies' types, and 0, which is no message type at all
    for (std::uint8_t type : {4, 7, 8, 2, 5, 0})
        handler.HandleDatagram(Dhcp(type));
    // Answer drops any record whose protocol is neither DHCP nor BootP, including the out-of-range
    // value 7, without a report.
    auto undetermined = Mapped(kDhcpProtocolNotDetermined);
    handler.Answer(undetermined);
    undetermined.protocol = 7;
    handler.Answer(undetermined);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(DhcpHandling, BootpAnswer) {
    handler.Answer(Mapped(kDhcpProtocolBootp));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Quad(sent[0].packet, 24), CIpv4Address("192.0.2.254").GetValue());  // giaddr = gateway
    EXPECT_EQ(sent[0].directed, CIpv4Address("192.0.2.255"));
    EXPECT_EQ(FindDhcpOption(sent[0].packet, kDhcpOptionMessageType), -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, kDhcpStateIpAssigned);
    // A BootP answer leaves no offer behind.
    EXPECT_FALSE(handler.HoldsOffer(reports[0].mac));
}

TEST_F(DhcpHandling, OfferThenRequestsAreAcknowledged) {
    handler.Answer(Mapped(kDhcpProtocolDhcp));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].packet[242], kDhcpOffer);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, kDhcpStateOffered);
    // The server identifier is the address given to the handler.
    EXPECT_EQ(reports[0].serverIdentifier, CIpv4Address("192.0.2.1"));

    // As real clients do: the REQUEST names this server and the offered address.
    std::vector<std::uint8_t> choice = Address(54, 192, 0, 2, 1);
    for (auto b : Address(50, 192, 0, 2, 50)) choice.push_back(b);
    for (std::uint32_t xid : {0xBEEF0001u, 0xBEEF0002u}) {
        // The clock starts at 4294901760. The first advance gives 4294960760 and the second passes
        // 2^32 to 52464. Both REQUESTs are still acknowledged: 118000 ms pass in total, but each
        // ACK restarts the 60000 ms lifetime.
        clock.Advance(59000);  // each ACK renews the offer
        handler.HandleDatagram(Dhcp(3, choice, kUnitMac, xid));
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1].state, kDhcpStateAssigned);
        EXPECT_EQ(reports[1].transactionId, xid);
        EXPECT_EQ(reports[1].hostName, "mapped-name");
        ASSERT_EQ(sent.size(), 2u);
        const auto& ack = sent[1].packet;
        EXPECT_EQ(Quad(ack, 4), xid);
        EXPECT_EQ(Quad(ack, 16), CIpv4Address("192.0.2.50").GetValue());
        // FindDhcpOption returns where the option starts; +2 skips its code and length bytes to
        // reach the value.
        EXPECT_EQ(ack[FindDhcpOption(ack, kDhcpOptionMessageType) + 2], kDhcpAck);
        EXPECT_EQ(Quad(ack, FindDhcpOption(ack, kDhcpOptionServerIdentifier) + 2), CIpv4Address("192.0.2.1").GetValue());
        // The ACK carries no host name option, although the record has one.
        EXPECT_EQ(FindDhcpOption(ack, kDhcpOptionHostName), -1);
        // Trims back to the offer's entries, so the next round's ACK lands at index 1 again.
        sent.resize(1);
        reports.resize(1);
    }
    // A bare REQUEST (no server or address named) is acknowledged too.
    handler.HandleDatagram(Dhcp(3));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].state, kDhcpStateAssigned);
}

TEST_F(DhcpHandling, RequestsThatAreNotAcknowledged) {
    struct Case {
        const char* what;
        std::uint32_t elapsedMs;
        std::vector<std::uint8_t> options;
    };
    // At exactly 60000 ms the offer counts as expired. A REQUEST that names another server or asks
    // for another address withdraws the offer as well.
    const Case cases[] = {
        {"61 s after the offer", 61000, {}},
        {"exactly the offer's lifetime", 60000, {}},
        {"naming another server", 0, Address(54, 192, 0, 2, 9)},
        {"asking for another address", 0, Address(50, 192, 0, 2, 51)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock keeps running across cases. After the first case it stands at 4294962760, so
        // the second case's 60000 ms advance crosses the wrap to 55464.
        Offer();
        clock.Advance(c.elapsedMs);
        auto options = c.options;
        // The host name shows that the report carries the asker's name, not the mapped record's.
        for (auto b : HostNameOption("asker")) options.push_back(b);
        handler.HandleDatagram(Dhcp(3, options));
        ExpectDiscoveredOnly("asker");
        // The offer is withdrawn: a later proper REQUEST is not acknowledged either.
        EXPECT_FALSE(handler.HoldsOffer(CMacAddress(kUnitMac.data())));
        reports.clear();
        handler.HandleDatagram(Dhcp(3));
        ExpectDiscoveredOnly("");
        reports.clear();
    }
}

TEST_F(DhcpHandling, FailedSendsAreReportedAsErrors) {
    sendWorks = false;
    // A failed OFFER send is reported as Error.
    handler.Answer(Mapped(kDhcpProtocolDhcp));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, kDhcpStateError);
    EXPECT_FALSE(handler.HoldsOffer(reports[0].mac));  // an offer that never left is not held

    sendWorks = true;
    reports.clear();
    Offer();
    sendWorks = false;
    // A failed ACK send is reported as Error too.
    handler.HandleDatagram(Dhcp(3));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, kDhcpStateError);
}

TEST_F(DhcpHandling, DirectedBroadcastOfAZeroMaskIsTheLimitedBroadcast) {
    auto record = Mapped(kDhcpProtocolBootp);
    record.subnetMask = CIpv4Address();
    // A zero mask sets every host bit, giving 255.255.255.255.
    handler.Answer(record);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].directed, CIpv4Address("255.255.255.255"));
}

}  // namespace
