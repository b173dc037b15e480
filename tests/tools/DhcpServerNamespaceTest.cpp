// The DHCP/BootP server against a real DHCP client (busybox udhcpc) and a hand-built BootP
// client, each in a network namespace of its own joined to the server's by a veth pair. The
// server broadcasts, so it never runs in the host's namespace.

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/DeviceSimulator.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "tools/DhcpTestPackets.h"
#include "tools/NetworkNamespacePair.h"
#include "tools/ReportCollector.h"
#include "tools/UdpTestSocket.h"
#include "tools/engine/TlvDhcpBootpServer.h"

namespace {

using namespace dhcptest;
using ::testing::ElementsAre;
using testsupport::ChildProcess;

// The server hands this address out, and the simulator later binds to it.
constexpr const char* kUnitAddress = "192.0.2.50";

// Busybox counts as present when "busybox true" exits with 0 within five seconds.
bool HaveBusybox() { return ChildProcess::Run({"busybox", "true"}, std::chrono::seconds(5)) == 0; }

// Reads "key=value" words of the line the client's script wrote for the event.
std::map<std::string, std::string> LeaseFields(const std::string& path, const std::string& event) {
    std::ifstream in(path);
    std::string line;
    std::map<std::string, std::string> fields;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, word;
        if (!(words >> first) || first != event) continue;
        while (words >> word) {
            const auto eq = word.find('=');
            if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return fields;
}

class DhcpServerInNamespaces : public ::testing::Test {
protected:
    void SetUp() override {
        // Create returns an empty string on success and the reason otherwise.
        std::string missing = net.Create();
        if (missing.empty() && !HaveBusybox()) missing = "these tests need busybox (its udhcpc is the DHCP client)";
        if (!missing.empty()) {
            // CI runs as root with the packages installed: there a missing piece is a failure.
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true") FAIL() << missing;
            GTEST_SKIP() << missing;
        }
        // The server listens on the tool side's interface and answers only MACs with the test
        // prefix.
        settings.interfaceName = net.ToolInterface();
        settings.vendorMacPrefix = kTestPrefix;
        server = std::make_unique<TlvDhcpBootpServer>(reports.Callback(), settings);
        ASSERT_TRUE(server->Initialize());
        bool started = false;
        std::string reason;
        // Starts the server inside the tool namespace so its sockets belong there. InTool's result
        // says whether the namespace was entered, and started says whether the server came up.
        ASSERT_TRUE(net.InTool([&] { started = server->Start(&reason); }));
        ASSERT_TRUE(started) << reason;
        ASSERT_EQ(server->ServerAddress(), CIpv4Address(NetworkNamespacePair::kToolAddress));
    }
    void TearDown() override {
        // server is null when SetUp skipped or stopped before creating it.
        if (server) server->Stop();
    }

    TlvDhcpUnitRecord Answer(const TlvDhcpUnitRecord& heard) const {
        // Keeps what was heard, such as the MAC and transaction id, and adds the address, mask,
        // gateway and DNS server to hand out.
        TlvDhcpUnitRecord r = heard;
        r.ipAddress = CIpv4Address(kUnitAddress);
        r.subnetMask = CIpv4Address("255.255.255.0");
        r.gateway = CIpv4Address("192.0.2.254");
        r.dnsServer = CIpv4Address("192.0.2.53");
        return r;
    }

    NetworkNamespacePair net;
    ReportCollector reports;
    TlvDhcpServerSettings settings;
    std::unique_ptr<TlvDhcpBootpServer> server;  // declared after the namespaces: stopped first
};

TEST_F(DhcpServerInNamespaces, RealClientGetsALeaseAndTheSettingsAreStored) {
    // A DISCOVER over the tool side's loopback comes by another interface: dropped unseen.
    net.InTool([&] {
        // Sent from inside the tool namespace. The end of the test checks that its host name never
        // shows up in a report.
        UdpTestSocket other;
        other.SendTo(Dhcp(1, HostNameOption("via-loopback")), INADDR_LOOPBACK, 67);
    });

    // A listener on the client port of the unit side sees the replies as they arrive there.
    std::unique_ptr<UdpTestSocket> listener;
    // Created inside the unit namespace on port 68 of the unit interface, so it receives the
    // replies the client gets.
    ASSERT_TRUE(net.InUnit([&] { listener = std::make_unique<UdpTestSocket>(INADDR_ANY, 68, net.UnitInterface()); }));
    ASSERT_TRUE(listener->IsOpen());

    testsupport::ScratchFolder folder;
    const std::string leasePath = folder.Str() + "/lease";
    const std::string scriptPath = folder.Str() + "/record-lease";
    {
        std::ofstream script(scriptPath);
        // The script appends one line per client event, with $1 as the first word that LeaseFields
        // filters on.
        script << "#!/bin/sh\necho \"$1 ip=$ip subnet=$subnet router=$router dns=$dns serverid=$serverid\" >> '"
               << leasePath << "'\n";
    }
    // The client runs the script itself, so it must be executable.
    ASSERT_EQ(::chmod(scriptPath.c_str(), 0700), 0);
    ChildProcess client;
    // Runs udhcpc in the unit namespace in the foreground. It quits once it has a lease (-q) or
    // after 3 failed tries of one second (-n), and sends the host name unit-one.
    ASSERT_TRUE(client.Start({"ip", "netns", "exec", net.UnitNamespace(), "busybox", "udhcpc", "-f", "-q", "-n",
                              "-t", "3", "-T", "1", "-i", net.UnitInterface(), "-x", "hostname:unit-one", "-s",
                              scriptPath},
                             folder.Str() + "/client.log"));

    // The server reports the DISCOVER, and the offer follows only after the test queues an answer.
    const auto heard = reports.WaitFor(kDhcpStateDiscovered);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->hostName, "unit-one");
    EXPECT_EQ(heard->protocol, kDhcpProtocolDhcp);
    EXPECT_EQ(heard->mac.ToString(), "02-56-4E-00-00-01");
    server->QueueAnswer(Answer(*heard));

    ASSERT_TRUE(reports.WaitFor(kDhcpStateOffered));
    const auto assigned = reports.WaitFor(kDhcpStateAssigned);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->serverIdentifier, CIpv4Address(NetworkNamespacePair::kToolAddress));
    // Exit code 0 means the client got its lease. Otherwise the client's log is printed.
    EXPECT_EQ(client.Wait(std::chrono::seconds(10)), 0) << std::ifstream(folder.Str() + "/client.log").rdbuf();

    const auto lease = LeaseFields(leasePath, "bound");
    EXPECT_EQ(lease.count("ip") ? lease.at("ip") : "", kUnitAddress);
    EXPECT_EQ(lease.count("subnet") ? lease.at("subnet") : "", "255.255.255.0");
    EXPECT_EQ(lease.count("router") ? lease.at("router") : "", "192.0.2.254");
    EXPECT_EQ(lease.count("dns") ? lease.at("dns") : "", "192.0.2.53");
    EXPECT_EQ(lease.count("serverid") ? lease.at("serverid") : "", NetworkNamespacePair::kToolAddress);

    // The replies came from the server's address and port 67. The unit side has no address yet,
    // so of the two sends of each reply only the limited broadcast reaches its sockets.
    std::vector<int> types;
    // Waits up to 2 seconds for each of the first two replies, then 100 ms for any more, so an
    // extra reply would show up in types.
    while (auto d = listener->Receive(types.size() < 2 ? 2000 : 100)) {
        EXPECT_EQ(d->fromPort, 67);
        EXPECT_EQ(d->fromAddress, CIpv4Address(NetworkNamespacePair::kToolAddress).GetValue());
        EXPECT_EQ(d->bytes.size(), kDhcpPacketBytes);
        const int type = FindDhcpOption(d->bytes, kDhcpOptionMessageType);
        // The message type value is two bytes after the option code, and -1 marks a reply without
        // one.
        types.push_back(type < 0 ? -1 : d->bytes[type + 2]);
    }
    EXPECT_THAT(types, ElementsAre(kDhcpOffer, kDhcpAck));

    // Storing the settings: the unit now has its address and answers on UDP 2001 there.
    ASSERT_TRUE(net.IpInUnit({"addr", "add", std::string(kUnitAddress) + "/24", "dev", net.UnitInterface()}));
    devsim::DeviceSimulator device;
    bool deviceStarted = false;
    devsim::SimulatorOptions options;
    // UDP only, on port 2001, bound to the assigned address.
    options.tcp = false;
    options.udpPort = 2001;
    options.bindAddress = kUnitAddress;
    ASSERT_TRUE(net.InUnit([&] { deviceStarted = device.Start(options); }));
    ASSERT_TRUE(deviceStarted) << device.ErrorText();

    // The server writes the settings to the simulated unit and reports kDhcpStateIpAssigned when
    // done.
    server->QueueStoreSettings(*assigned, 2000);
    const auto stored = reports.WaitFor(kDhcpStateIpAssigned);
    ASSERT_TRUE(stored);
    std::vector<std::uint32_t> addresses;
    for (const auto& r : device.Log()) addresses.push_back(r.address);
    // The command word is written first and last, with four settings quadlets in between.
    EXPECT_THAT(addresses, ElementsAre(0xF0380000, 0xFFFFF008, 0xFFFFF010, 0xFFFFF018, 0xFFFFF020, 0xF0380000));
    EXPECT_EQ(device.GetQuadlet(0xFFFFF008), CIpv4Address(kUnitAddress).GetValue());
    EXPECT_EQ(device.GetQuadlet(0xFFFFF018), CIpv4Address("192.0.2.254").GetValue());

    // The loopback DISCOVER was never reported.
    for (const auto& r : reports.All()) EXPECT_NE(r.hostName, "via-loopback");
}

TEST_F(DhcpServerInNamespaces, BootpClientGetsABootpReply) {
    std::unique_ptr<UdpTestSocket> unit;
    ASSERT_TRUE(net.InUnit([&] { unit = std::make_unique<UdpTestSocket>(INADDR_ANY, 68, net.UnitInterface()); }));
    ASSERT_TRUE(unit->IsOpen());
    const std::array<std::uint8_t, 6> mac = {0x02, 0x56, 0x4E, 0x00, 0x00, 0x01};
    // Carries no option 53, so it is a BootP request, broadcast to port 67 from port 68.
    ASSERT_TRUE(unit->SendTo(Request({255}, mac, 0x00B0070F), INADDR_BROADCAST, 67));

    const auto heard = reports.WaitFor(kDhcpStateDiscovered);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->protocol, kDhcpProtocolBootp);
    EXPECT_EQ(heard->transactionId, 0x00B0070Fu);
    server->QueueAnswer(Answer(*heard));

    const auto reply = unit->Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->fromPort, 67);
    // Expects a reply (op 2) with the request's transaction id at byte 4.
    EXPECT_EQ(reply->bytes[0], 2);
    EXPECT_EQ(Quad(reply->bytes, 4), 0x00B0070Fu);
    EXPECT_EQ(Quad(reply->bytes, 16), CIpv4Address(kUnitAddress).GetValue());
    EXPECT_EQ(Quad(reply->bytes, 24), CIpv4Address("192.0.2.254").GetValue());  // giaddr = gateway
    // A BootP reply carries no message type option.
    EXPECT_EQ(FindDhcpOption(reply->bytes, kDhcpOptionMessageType), -1);
    // In this test kDhcpStateIpAssigned follows the reply without QueueStoreSettings being called.
    EXPECT_TRUE(reports.WaitFor(kDhcpStateIpAssigned));
}

}  // namespace

TEST_F(DhcpServerInNamespaces, StartRefusesAnInterfaceThatIsDownOrHasNoAddress) {
    struct Case {
        const char* what;
        std::string interfaceName;
        std::string expected;
    };
    // Brings the unit namespace's loopback down for the "down" case.
    ASSERT_TRUE(net.IpInUnit({"link", "set", "dev", "lo", "down"}));
    // Per the first case's expectation, the unit interface has no IPv4 address here.
    const Case cases[] = {
        {"no IPv4 address", net.UnitInterface(),
         "The network interface \"" + net.UnitInterface() + "\" has no IPv4 address."},
        {"down", "lo", "The network interface \"lo\" is down."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TlvDhcpServerSettings s = settings;
        s.interfaceName = c.interfaceName;
        // Each case builds its own server with the fixture's callback and the case's interface.
        TlvDhcpBootpServer other(reports.Callback(), s);
        ASSERT_TRUE(other.Initialize());
        // Starts as true, so a false can only come from Start.
        bool started = true;
        std::string reason;
        // Runs Start in the unit namespace, so it looks up the unit side's interfaces.
        ASSERT_TRUE(net.InUnit([&] { started = other.Start(&reason); }));
        EXPECT_FALSE(started);
        EXPECT_EQ(reason, c.expected);
    }
}
