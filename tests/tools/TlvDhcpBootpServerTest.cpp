/*
 * Drives the DHCP/BootP server on the loopback interface through real UDP sockets and checks what
 * it sends and reports. LoopbackServer writes settings that send replies back to its client
 * socket, then builds, initialises and starts the server in SetUp. Each test sends datagrams,
 * waits on ReportCollector for a state report and then queues an answer. StoreSettings starts the
 * device simulator before the server so that the server can write a unit's settings to it. The
 * last tests check the reasons a start fails and that the loopback interface is listed.
 */
#include "tools/engine/TlvDhcpBootpServer.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/DeviceSimulator.h"
#include "tools/DhcpTestPackets.h"
#include "tools/ReportCollector.h"
#include "tools/UdpTestSocket.h"
#include "tools/engine/Ipv4Interfaces.h"

namespace {

using namespace dhcptest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using SteadyClock = std::chrono::steady_clock;

TlvDhcpServerSettings LoopbackSettings(std::uint16_t replyPort) {
    TlvDhcpServerSettings s;
    s.interfaceName = "lo";
    s.vendorMacPrefix = kTestPrefix;
    s.serverPort = 0;
    s.unicastReplyAddress = CIpv4Address("127.0.0.1");
    s.unicastReplyPort = replyPort;
    return s;
}

// Copies the heard record, so its MAC, transaction id and protocol carry over, and fills in the
// address given, with a mask, gateway and DNS server fixed for loopback.
TlvDhcpUnitRecord Answer(const TlvDhcpUnitRecord& heard, const char* address) {
    TlvDhcpUnitRecord r = heard;
    r.ipAddress = CIpv4Address(address);
    r.subnetMask = CIpv4Address("255.0.0.0");
    r.gateway = CIpv4Address("127.0.0.254");
    r.dnsServer = CIpv4Address("127.0.0.53");
    return r;
}

// A server on the loopback interface, on a port the system picks, replying to `client`.
class LoopbackServer : public ::testing::Test {
protected:
    // The client must already be open because its port was written into settings; Initialize must
    // succeed before Start, which otherwise fails with a fixed reason (see
    // DhcpServerStart.Reasons).
    void SetUp() override {
        ASSERT_TRUE(client.IsOpen());
        server = std::make_unique<TlvDhcpBootpServer>(reports.Callback(), settings);
        ASSERT_TRUE(server->Initialize());
        std::string reason;
        ASSERT_TRUE(server->Start(&reason)) << reason;
    }
    // Sends to the port the server actually bound, read from ListeningPort, because the settings
    // ask for port 0.
    void Send(const std::vector<std::uint8_t>& datagram) {
        ASSERT_TRUE(client.SendTo(datagram, INADDR_LOOPBACK, server->ListeningPort()));
    }

    UdpTestSocket client;
    ReportCollector reports;
    // This works only because client is declared above settings, so client.Port() is already bound
    // when this initialiser runs.
    TlvDhcpServerSettings settings = LoopbackSettings(client.Port());  // read by SetUp
    // A pointer, so that SetUp can build the server only after a derived fixture has changed
    // settings.
    std::unique_ptr<TlvDhcpBootpServer> server;
};

TEST_F(LoopbackServer, DiscoverOfferRequestAck) {
    EXPECT_EQ(server->ServerAddress(), CIpv4Address("127.0.0.1"));
    // Dropped unseen: too long for a request, and a foreign unit.
    auto oversized = Dhcp(1, HostNameOption("too-long"));
    // Padding a valid DISCOVER to 600 bytes makes it too long, so the server drops it without a
    // report.
    oversized.resize(600, 0);
    Send(oversized);
    Send(Dhcp(1, HostNameOption("foreign"), kForeignMac));
    Send(Dhcp(1, HostNameOption("pump-7"), kUnitMac, 0x0A0B0C0D));

    // Only the third datagram should produce a report; the count of one below shows that neither
    // earlier datagram did.
    const auto heard = reports.WaitFor(kDhcpStateDiscovered);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->hostName, "pump-7");
    EXPECT_EQ(heard->transactionId, 0x0A0B0C0Du);
    EXPECT_EQ(reports.All().size(), 1u);

    // Queueing the answer makes the server send an OFFER; byte 242 is the value of the first
    // option after the magic cookie, where the message type sits.
    server->QueueAnswer(Answer(*heard, "127.0.0.50"));
    const auto offer = client.Receive();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->bytes.size(), kDhcpPacketBytes);
    // The reply must come from the listening port itself, not from some other socket.
    EXPECT_EQ(offer->fromPort, server->ListeningPort());
    EXPECT_EQ(offer->bytes[242], kDhcpOffer);
    ASSERT_TRUE(reports.WaitFor(kDhcpStateOffered));

    std::vector<std::uint8_t> choice = Address(54, 127, 0, 0, 1);
    for (auto b : Address(50, 127, 0, 0, 50)) choice.push_back(b);
    Send(Dhcp(3, choice, kUnitMac, 0x0A0B0C0E));
    const auto ack = client.Receive();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->bytes[242], kDhcpAck);
    // The ACK echoes the REQUEST's transaction id at bytes 4 to 7, not the DISCOVER's.
    EXPECT_EQ(Quad(ack->bytes, 4), 0x0A0B0C0Eu);
    const auto assigned = reports.WaitFor(kDhcpStateAssigned);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->serverIdentifier, CIpv4Address("127.0.0.1"));
}

TEST_F(LoopbackServer, BootpReply) {
    // The options hold only the end option (255) and no message type, so the server takes this
    // request as BootP.
    Send(Request({255}, kUnitMac, 0x55));
    const auto heard = reports.WaitFor(kDhcpStateDiscovered);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->protocol, kDhcpProtocolBootp);
    server->QueueAnswer(Answer(*heard, "127.0.0.60"));
    const auto reply = client.Receive();
    ASSERT_TRUE(reply);
    // A BootP reply carries the gateway at offset 24 (giaddr), and the server reports IpAssigned
    // at once, with no offer step.
    EXPECT_EQ(Quad(reply->bytes, 24), CIpv4Address("127.0.0.254").GetValue());
    EXPECT_TRUE(reports.WaitFor(kDhcpStateIpAssigned));
}

// Storing a unit's settings against the simulator on loopback.
class StoreSettings : public LoopbackServer {
protected:
    // The simulator must be running, and its UDP port must be in settings, before the base SetUp
    // builds the server from those settings; tcp is off, so the simulator answers on UDP only.
    void SetUp() override {
        devsim::SimulatorOptions options;
        options.tcp = false;
        ASSERT_TRUE(device.Start(options)) << device.ErrorText();
        settings.devicePort = device.UdpPort();
        LoopbackServer::SetUp();
    }
    // A DHCP record for the fixed test MAC whose address is the simulator's, so the store is sent
    // to the simulator.
    TlvDhcpUnitRecord Unit() const {
        TlvDhcpUnitRecord r(kUnitMac.data());
        r.protocol = kDhcpProtocolDhcp;
        r.ipAddress = CIpv4Address("127.0.0.1");  // where the simulator listens
        r.subnetMask = CIpv4Address("255.255.255.0");
        r.gateway = CIpv4Address("192.0.2.254");
        r.dnsServer = CIpv4Address("192.0.2.53");
        return r;
    }

    devsim::DeviceSimulator device;
};

TEST_F(StoreSettings, WritesTheSettingsThenRestarts) {
    server->QueueStoreSettings(Unit(), 2000);
    const auto stored = reports.WaitFor(kDhcpStateIpAssigned);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->StateText(), "IP Address Assigned");

    std::vector<std::uint32_t> addresses;
    std::vector<std::vector<std::uint8_t>> data;
    for (const auto& r : device.Log()) {
        addresses.push_back(r.address);
        data.push_back(r.data);
    }
    // Six writes in this order: the first and last go to the same address, and each of the four
    // writes between them carries eight bytes whose first four are, in turn, the record's address,
    // mask, gateway and DNS server in network order.
    EXPECT_THAT(addresses, ElementsAre(0xF0380000, 0xFFFFF008, 0xFFFFF010, 0xFFFFF018, 0xFFFFF020, 0xF0380000));
    EXPECT_THAT(data, ElementsAre(ElementsAre(0, 0, 0, 1),
                                  ElementsAre(127, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xFE),
                                  ElementsAre(255, 255, 255, 0, 0, 0, 0, 0xFF),
                                  ElementsAre(192, 0, 2, 254, 0x3F, 0xFF, 0xFD, 0x01),
                                  ElementsAre(192, 0, 2, 53, 0x3F, 0xFF, 0xFD, 0xCA),
                                  ElementsAre(0, 0, 0, 5)));
}

TEST_F(StoreSettings, SilentOrRefusingUnit) {
    devsim::FaultRule silent;
    silent.kind = devsim::FaultKind::NoReply;
    silent.times = 0;
    device.AddFault(silent);
    // Because the simulator never replies, the store must end in TimedOut after sending only one
    // request.
    server->QueueStoreSettings(Unit(), 150);
    const auto timedOut = reports.WaitFor(kDhcpStateTimedOut);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(device.Log().size(), 1u);  // the first request's time-out ends the store

    device.ClearFaults();
    // The refused range covers the third write in the order checked above, the one that carries
    // the mask, so the unit refuses instead of staying silent and the store ends in Error instead
    // of TimedOut.
    device.SetWriteRcode(0xFFFFF010, 0xFFFFF017, devsim::kRcodeUnsupportedArea);
    server->QueueStoreSettings(Unit(), 2000);
    EXPECT_TRUE(reports.WaitFor(kDhcpStateError));
}

TEST_F(StoreSettings, StopEndsAStoreAtOnceAndTheServerStartsAgain) {
    devsim::FaultRule silent;
    silent.kind = devsim::FaultKind::NoReply;
    silent.times = 0;
    device.AddFault(silent);
    server->QueueStoreSettings(Unit(), 20000);
    // Waiting until the simulator has seen the first request makes sure Stop lands while the store
    // is under way, not before it begins.
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(5)));

    const auto start = SteadyClock::now();
    server->Stop();
    // Stop must return within two seconds even though the store is still waiting on a unit that
    // never answers.
    EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(server->IsRunning());
    // A zero wait finds only a report that is already collected, so the Error report must exist by
    // the time Stop returns.
    const auto ended = reports.WaitFor(kDhcpStateError, std::chrono::milliseconds(0));
    ASSERT_TRUE(ended);  // reported before the worker ended
    server->Stop();       // a second Stop does nothing

    std::string reason;
    // The same object must start again after Stop and go on serving DISCOVERs.
    ASSERT_TRUE(server->Start(&reason)) << reason;
    Send(Dhcp(1));
    EXPECT_TRUE(reports.WaitFor(kDhcpStateDiscovered));
}

TEST(DhcpServerStart, Reasons) {
    // A port held by another socket, the usual cause of a failed start.
    UdpTestSocket holder(INADDR_ANY);
    // Bound to INADDR_ANY on a port the system picks; the "port in use" case sets serverPort to
    // that port.
    ASSERT_TRUE(holder.IsOpen());
    // Builds loopback settings with one change applied; reply port 9 is never used, because none
    // of these servers starts.
    auto without = [](auto change) {
        TlvDhcpServerSettings s = LoopbackSettings(9);
        change(s);
        return s;
    };
    struct Case {
        const char* what;
        TlvDhcpServerSettings settings;
        const char* expected;
    };
    const Case cases[] = {
        {"no vendor prefix", without([](auto& s) { s.vendorMacPrefix.clear(); }), "\"Vendor MAC Prefix\""},
        {"a prefix that is not one", without([](auto& s) { s.vendorMacPrefix = "02-56"; }), "\"Vendor MAC Prefix\""},
        {"the settings file named", without([](auto& s) {
             s.vendorMacPrefix.clear();
             s.settingsLocation = "/home/u/.config/Talvane/Varnel.conf";
         }),
         "\"Defaults\" of the settings (/home/u/.config/Talvane/Varnel.conf) to the first three bytes"},
        {"no interface", without([](auto& s) { s.interfaceName.clear(); }), "Choose the network interface"},
        {"an unknown interface", without([](auto& s) { s.interfaceName = "nosuch0"; }),
         "The network interface \"nosuch0\" does not exist."},
        {"port in use", without([&](auto& s) { s.serverPort = holder.Port(); }),
         "For Korelix to assign IP Addresses, it must act as a DHCP/BootP server.\r\nAnother application is "
         "already acting as a DHCP/BootP server on this computer."},
    };
    // Each case gets a fresh server: Start before Initialize must replace "unchanged" with the
    // fixed reason, and after Initialize it must fail with the case's own text and leave the
    // server stopped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportCollector reports;
        TlvDhcpBootpServer server(reports.Callback(), c.settings);
        std::string reason = "unchanged";
        EXPECT_FALSE(server.Start(&reason));  // not initialised yet
        EXPECT_EQ(reason, "The DHCP/BootP server was not initialized.");
        ASSERT_TRUE(server.Initialize());
        EXPECT_FALSE(server.Start(&reason));
        EXPECT_THAT(reason, HasSubstr(c.expected));
        EXPECT_FALSE(server.IsRunning());
    }

    // PortFailureText explains a failure to bind port 67: a permission error names ways to get
    // access to the port, and EPERM must give exactly the same text as EACCES.
    const std::string denied = TlvDhcpBootpServer::PortFailureText(EACCES, 67);
    EXPECT_THAT(denied, HasSubstr("For Korelix to assign IP Addresses, it must act as a DHCP/BootP server.\r\n"));
    EXPECT_THAT(denied, HasSubstr("as root"));
    EXPECT_THAT(denied, HasSubstr("setcap cap_net_bind_service=+ep"));
    EXPECT_THAT(denied, HasSubstr("net.ipv4.ip_unprivileged_port_start to 67 or lower"));
    EXPECT_EQ(TlvDhcpBootpServer::PortFailureText(EPERM, 67), denied);
}

TEST(Ipv4Interfaces, ListsLoopback) {
    bool found = false;
    for (const auto& i : ListIpv4Interfaces()) {
        if (i.name != "lo" || i.address != CIpv4Address("127.0.0.1")) continue;
        found = true;
        EXPECT_TRUE(i.up);
        EXPECT_EQ(i.mask, CIpv4Address("255.0.0.0"));
        EXPECT_GT(i.index, 0u);
    }
    EXPECT_TRUE(found);
}

}  // namespace
