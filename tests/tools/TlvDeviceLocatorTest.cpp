// The device locator against simulated units on loopback addresses (given as targets) and, in a
// pair of network namespaces, against a unit found by the broadcast and by the subnet sweep.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "memmap/client/DeviceErrorText.h"
#include "sim/DiscoveryPresets.h"
#include "support/DiscoveryFlood.h"
#include "support/SimulatorFarm.h"
#include "tools/NetworkNamespacePair.h"
#include "tools/engine/DescribeToolError.h"
#include "tools/engine/TlvDeviceLocator.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr int kTimeoutMs = 300;

TEST(TlvDeviceLocator, FindsEveryTargetWithItsStatusFields) {
    testsupport::SimulatorFarm farm;
    ASSERT_TRUE(farm.Start(8));
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) {
        devsim::PresetDiscoveredUnit(farm.Unit(i), devsim::DiscoveredUnitNumber(i));
        expected.push_back(farm.Address(i));
    }
    TlvDeviceLocator locator;
    locator.SetTargets(farm.Targets());
    ASSERT_EQ(8, locator.Search(kTimeoutMs, farm.Port()));
    EXPECT_EQ(8u, locator.RequestsSent());

    std::vector<std::string> found;
    for (int i = 0; i < locator.GetCount(); ++i) {
        const TlvLocatedDevice& device = *locator.Record(i);
        found.push_back(device.AddressText());
        const int n = static_cast<int>(device.address - farm.AddressValue(0));
        const devsim::DiscoveredUnit unit = devsim::DiscoveredUnitNumber(n);
        EXPECT_EQ(unit.mac, device.mac) << device.AddressText();
        EXPECT_EQ(unit.firmwareWord, device.firmwareWord);
        EXPECT_EQ(unit.unitType, device.unitType);
    }
    EXPECT_THAT(found, UnorderedElementsAreArray(expected));
    EXPECT_EQ(nullptr, locator.Record(8));
    EXPECT_EQ(nullptr, locator.Record(-1));
}

// A peer whose answer is not a well-formed 64-byte read response gives no record; one that
// answers well beside it still does.
TEST(TlvDeviceLocator, DropsMalformedAnswers) {
    struct Case {
        const char* what;
        std::function<void(devsim::DeviceSimulator&)> spoil;
    };
    const std::vector<Case> cases = {
        {"another label", [](devsim::DeviceSimulator& d) { d.AddFault({.kind = devsim::FaultKind::WrongLabel, .times = 0}); }},
        {"63 data bytes", [](devsim::DeviceSimulator& d) {
             d.AddFault({.kind = devsim::FaultKind::ShortResponse, .times = 0, .bytes = 1});
         }},
        {"65 data bytes", [](devsim::DeviceSimulator& d) {
             d.AddFault({.kind = devsim::FaultKind::LongResponse, .times = 0, .bytes = 1});
         }},
        {"length field off", [](devsim::DeviceSimulator& d) {
             d.AddFault({.kind = devsim::FaultKind::LengthMismatch, .times = 0, .lengthDelta = -4});
         }},
        {"a write response", [](devsim::DeviceSimulator& d) {
             d.AddFault({.kind = devsim::FaultKind::WrongTcode, .times = 0});
         }},
        {"an error code", [](devsim::DeviceSimulator& d) {
             d.SetErrorRepliesCarryData(true);
             d.SetReadRcode(0xF0300000, 0xF030003F, devsim::kRcodeUnsupportedArea);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SimulatorFarm farm;
        ASSERT_TRUE(farm.Start(2));
        devsim::PresetDiscoveredUnit(farm.Unit(0), devsim::DiscoveredUnitNumber(0));
        devsim::PresetDiscoveredUnit(farm.Unit(1), devsim::DiscoveredUnitNumber(1));
        // The second unit is asked with the last label sent, so its "next label" was never sent.
        c.spoil(farm.Unit(1));
        TlvDeviceLocator locator;
        locator.SetTargets(farm.Targets());
        ASSERT_EQ(1, locator.Search(kTimeoutMs, farm.Port()));
        EXPECT_EQ(farm.Address(0), locator.Record(0)->AddressText());
    }
}

TEST(TlvDeviceLocator, KeepsOneRecordPerMacAddress) {
    testsupport::SimulatorFarm farm;
    ASSERT_TRUE(farm.Start(3));
    for (int i = 0; i < 3; ++i) devsim::PresetDiscoveredUnit(farm.Unit(i), devsim::DiscoveredUnitNumber(i == 2 ? 0 : i));
    TlvDeviceLocator locator;
    locator.SetTargets(farm.Targets());
    EXPECT_EQ(2, locator.Search(kTimeoutMs, farm.Port()));
}

TEST(TlvDeviceLocator, CancelEndsTheSearchSoon) {
    testsupport::SimulatorFarm farm;
    ASSERT_TRUE(farm.Start(1));
    std::atomic<bool> cancel{false};
    TlvDeviceLocator locator;
    locator.SetTargets(farm.Targets());
    locator.SetCancelCheck([&cancel] { return cancel.load(); });
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cancelledAt = std::chrono::steady_clock::now();
        cancel = true;
    });
    const int result = locator.Search(60000, farm.Port());
    const auto returnedAt = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(tool_errors::kSearchCancelled, result);
    // The check runs every 50 ms; the bound leaves room for a loaded machine.
    EXPECT_LT(returnedAt - cancelledAt, std::chrono::seconds(2));
}

// A host that floods the search with well-formed answers, each from a MAC address of its own,
// for far longer than the search lasts: the search still ends at its time-out, and keeps no
// more records than its limit.
TEST(TlvDeviceLocator, AFloodOfAnswersEndsAtTheTimeOutWithTheRecordsBounded) {
    testsupport::DiscoveryFlood flood(std::chrono::seconds(30));
    ASSERT_TRUE(flood.Started());
    TlvDeviceLocator locator;
    locator.SetTargets({INADDR_LOOPBACK});
    locator.SetRecordLimit(500);
    const auto start = std::chrono::steady_clock::now();
    const int found = locator.Search(kTimeoutMs, flood.Port());
    const auto took = std::chrono::steady_clock::now() - start;
    flood.Stop();
    EXPECT_EQ(found, 500);
    EXPECT_GT(flood.Sent(), 500u);
    // The flood goes on for 30 s; the bound leaves room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(5));
}

Ipv4InterfaceInfo Interface(const char* name, const char* address, const char* mask, const char* broadcast,
                            bool up = true) {
    Ipv4InterfaceInfo info;
    info.name = name;
    info.address = CIpv4Address(address);
    info.mask = CIpv4Address(mask);
    info.broadcast = CIpv4Address(broadcast);
    info.up = up;
    return info;
}

TEST(TlvDeviceLocator, DestinationsAreBroadcastsThenTheSubnetsHosts) {
    // A /24: its broadcast, the limited broadcast, then its 254 hosts.
    auto d = TlvDeviceLocator::DestinationsFor({Interface("eth0", "10.0.0.7", "255.255.255.0", "10.0.0.255")});
    ASSERT_EQ(2u + 254u, d.size());
    EXPECT_EQ(CIpv4Address("10.0.0.255").GetValue(), d[0]);
    EXPECT_EQ(0xFFFFFFFFu, d[1]);
    EXPECT_EQ(CIpv4Address("10.0.0.1").GetValue(), d[2]);
    EXPECT_EQ(CIpv4Address("10.0.0.254").GetValue(), d.back());

    // A /16 is swept only in the /22 around the address; a missing broadcast is the subnet's.
    d = TlvDeviceLocator::DestinationsFor({Interface("eth1", "172.16.9.20", "255.255.0.0", "0.0.0.0")});
    ASSERT_EQ(2u + 1024u, d.size());
    EXPECT_EQ(CIpv4Address("172.16.255.255").GetValue(), d[0]);
    EXPECT_EQ(CIpv4Address("172.16.8.0").GetValue(), d[2]);
    EXPECT_EQ(CIpv4Address("172.16.11.255").GetValue(), d.back());

    // Loopback and interfaces that are down count for nothing; the limited broadcast goes once.
    d = TlvDeviceLocator::DestinationsFor({Interface("lo", "127.0.0.1", "255.0.0.0", "0.0.0.0"),
                                           Interface("eth2", "192.168.5.1", "255.255.255.0", "192.168.5.255", false)});
    EXPECT_TRUE(d.empty());
    d = TlvDeviceLocator::DestinationsFor({Interface("a", "10.1.0.1", "255.255.255.252", "10.1.0.3"),
                                           Interface("b", "10.2.0.1", "255.255.255.252", "10.2.0.3")});
    EXPECT_EQ(std::count(d.begin(), d.end(), 0xFFFFFFFFu), 1);
    EXPECT_EQ(2u + 1u + 4u, d.size());
}

TEST(DescribeToolError, OwnCodesFirstThenTheDeviceTexts) {
    EXPECT_EQ("No Network Interface", DescribeToolError(tool_errors::kNoInterface).name);
    EXPECT_EQ("The firmware transfer was aborted.", DescribeToolError(-13051).message);
    EXPECT_EQ("Transfer Failed", DescribeToolError(-8616).name);
    // -9 is the transfer's retry code here, not the client's communication error.
    EXPECT_EQ("Transfer Interrupted", DescribeToolError(-9).name);
    for (int code : {0xE005, -2, -12345}) {
        std::string device;
        FormatDeviceErrorText(code, &device);
        EXPECT_EQ(device, DescribeToolError(code).message) << code;
    }
}

// The broadcast and the sweep of the tool side's 192.0.2.0/24 both reach a unit listening on
// every address of its namespace; it is listed once, by the address it answered from.
TEST(TlvDeviceLocatorInNamespaces, FindsAUnitByBroadcastAndSweepOnce) {
    dhcptest::NetworkNamespacePair net;
    std::string missing = net.Create();
    // Both sides with their subnet's broadcast address, as a configured network has.
    if (missing.empty() &&
        (!net.IpInUnit({"addr", "add", "192.0.2.50/24", "brd", "+", "dev", net.UnitInterface()}) ||
         testsupport::ChildProcess::Run({"ip", "-n", net.ToolNamespace(), "addr", "change", "192.0.2.1/24", "brd",
                                         "+", "dev", net.ToolInterface()},
                                        std::chrono::seconds(10)) != 0))
        missing = "the addresses could not be set";
    if (!missing.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    devsim::DeviceSimulator unit;
    devsim::PresetDiscoveredUnit(unit, devsim::DiscoveredUnitNumber(4));
    bool started = false;
    ASSERT_TRUE(net.InUnit([&] {
        devsim::SimulatorOptions options;
        options.bindAddress = "0.0.0.0";
        options.tcp = false;
        started = unit.Start(options);
    }));
    ASSERT_TRUE(started) << unit.ErrorText();

    int result = 0;
    TlvDeviceLocator locator;
    ASSERT_TRUE(net.InTool([&] { result = locator.Search(500, unit.UdpPort()); }));
    ASSERT_EQ(1, result);
    EXPECT_EQ("192.0.2.50", locator.Record(0)->AddressText());
    EXPECT_EQ(devsim::DiscoveredUnitNumber(4).mac, locator.Record(0)->mac);
    // The directed broadcast and the unit's own address at least.
    EXPECT_GE(unit.RequestCount(), 2u);
    EXPECT_GT(locator.RequestsSent(), 254u);
    unit.Stop();
}

}  // namespace
