// The device side of the ETHERNET 1 settings change against the simulator: the read of the
// current settings, and the check before a change (a redundant unit, the ETHERNET 2 network).

#include "tools/engine/IpSettingsChange.h"

#include <gtest/gtest.h>

#include "framework/util/CIpv4Address.h"
#include "memmap/client/DeviceAddresses.h"
#include "sim/DeviceSimulator.h"

namespace {

// The simulator answers the redundancy state at this address. In the tests, state 2 together with
// mode 3 makes the pre-check report a redundant unit, while state 1 does not.
constexpr std::uint32_t kRedundancyState = 0xF8001000;

class IpSettingsChangeTest : public ::testing::Test {
protected:
    // An assert in SetUp ends the test before its body runs when the simulator cannot start, and
    // reports the simulator's own error text.
    void SetUp() override { ASSERT_TRUE(device.Start()) << device.ErrorText(); }
    ipchange::IpDevice Device() const { return {{}, nullptr, 0x7F000001, device.TcpPort(), 1000}; }
    // Scans the simulator's request log for a read at exactly this address. The tests clear the
    // log first, so only the requests of the call under test count.
    bool Read(std::uint32_t address) const {
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Read && r.address == address) return true;
        return false;
    }
    // A stop check that never asks to stop, so each call runs all of its reads.
    static bool Never() { return false; }

    devsim::DeviceSimulator device;
};

// First the mask, gateway and DNS quadlets are read back as set. Then a refused gateway read must
// still report an opened connection and carry the device's code turned into a memory-map error.
TEST_F(IpSettingsChangeTest, ReadsTheCurrentSettingsOrSaysWhyNot) {
    device.SetQuadlet(mmaddr::kEthernet1Mask, 0xFFFFFF00);
    device.SetQuadlet(mmaddr::kEthernet1Gateway, 0x0A000001);
    device.SetQuadlet(mmaddr::kEthernet1Dns, 0x0A000002);
    const ipchange::CurrentSettings read = ipchange::ReadCurrentSettings(Device(), Never);
    EXPECT_EQ(kMemMapSuccess, read.code);
    EXPECT_EQ(0xFFFFFF00u, read.mask);
    EXPECT_EQ(0x0A000001u, read.gateway);
    EXPECT_EQ(0x0A000002u, read.dns);

    // The refusal covers the gateway quadlet's four bytes, from its address to address + 3.
    device.SetReadRcode(mmaddr::kEthernet1Gateway, mmaddr::kEthernet1Gateway + 3, devsim::kRcodeUnsupportedArea);
    device.ClearLog();
    const ipchange::CurrentSettings refused = ipchange::ReadCurrentSettings(Device(), Never);
    EXPECT_TRUE(refused.opened);
    EXPECT_EQ(MemMapDeviceError(devsim::kRcodeUnsupportedArea), refused.code);
    EXPECT_FALSE(Read(mmaddr::kEthernet1Dns));  // the first failure ends the trip
}

TEST_F(IpSettingsChangeTest, ThePreCheckReportsARedundantUnitAndReadsNoFurther) {
    // Mode 3 and state 2 together mark the unit as redundant, and the check then stops before the
    // ETHERNET 2 reads.
    device.SetQuadlet(mmaddr::kRedundancyMode, 3);
    device.SetQuadlet(kRedundancyState, 2);
    device.ClearLog();
    const ipchange::PreCheck check = ipchange::CheckBeforeChange(Device(), Never);
    EXPECT_TRUE(check.redundant);
    EXPECT_TRUE(Read(mmaddr::kRedundancyMode));
    EXPECT_FALSE(Read(mmaddr::kEthernet2Ip));

    // Redundancy mode without the redundant state is not redundant: ETHERNET 2 is read.
    device.SetQuadlet(kRedundancyState, 1);
    device.ClearLog();
    EXPECT_FALSE(ipchange::CheckBeforeChange(Device(), Never).redundant);
    EXPECT_TRUE(Read(mmaddr::kEthernet2Ip));
}

TEST_F(IpSettingsChangeTest, ThePreCheckReportsAnOverlappingEthernet2Network) {
    struct Case {
        const char* ethernet2;
        const char* ethernet2Mask;
        const char* newIp;
        const char* newMask;
        bool overlaps;
    };
    const Case cases[] = {
        {"10.0.0.200", "255.255.255.0", "10.0.0.5", "255.255.255.0", true},
        {"10.0.1.200", "255.255.255.0", "10.0.0.5", "255.255.255.0", false},
        {"10.0.1.200", "255.255.0.0", "10.0.0.5", "255.255.255.0", true},  // the new address in ETHERNET 2's range
        {"10.0.1.200", "255.255.255.0", "10.0.0.5", "255.255.0.0", true},  // ETHERNET 2 in the new range
        {"0.0.0.0", "255.255.255.0", "10.0.0.5", "255.255.255.0", false},  // no address: not compared
        {"10.0.0.200", "0.0.0.0", "10.0.0.5", "255.255.255.0", false},     // no mask: not compared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ethernet2 + std::string(" ") + c.newIp);
        device.SetQuadlet(mmaddr::kEthernet2Ip, ParseIpv4Address(c.ethernet2));
        device.SetQuadlet(mmaddr::kEthernet2Mask, ParseIpv4Address(c.ethernet2Mask));
        const ipchange::PreCheck check = ipchange::CheckBeforeChange(Device(), Never);
        EXPECT_FALSE(check.redundant);
        EXPECT_TRUE(check.ethernet2Read);
        EXPECT_EQ(c.overlaps, check.Ethernet2Overlaps(ParseIpv4Address(c.newIp), ParseIpv4Address(c.newMask)));
    }

    // ETHERNET 2 that cannot be read holds nothing back.
    device.SetQuadlet(mmaddr::kEthernet2Ip, ParseIpv4Address("10.0.0.200"));
    // Only the mask read is refused, yet ethernet2Read is false, so one unread field is enough to
    // leave the comparison out.
    device.SetReadRcode(mmaddr::kEthernet2Mask, mmaddr::kEthernet2Mask + 3, devsim::kRcodeUnsupportedArea);
    const ipchange::PreCheck unread = ipchange::CheckBeforeChange(Device(), Never);
    EXPECT_FALSE(unread.ethernet2Read);
    EXPECT_FALSE(unread.Ethernet2Overlaps(ParseIpv4Address("10.0.0.5"), ParseIpv4Address("255.255.255.0")));
}

TEST_F(IpSettingsChangeTest, AStopAfterTheProbeReadsNothingMoreAndAnUnreachableUnitIsNotHeldBack) {
    device.ClearLog();
    // A stop check that says stop at once still lets the probe read of the redundancy mode
    // through, but no ETHERNET 2 read follows it.
    ipchange::CheckBeforeChange(Device(), [] { return true; });
    EXPECT_TRUE(Read(mmaddr::kRedundancyMode));
    EXPECT_FALSE(Read(mmaddr::kEthernet2Ip));

    // With the simulator stopped, the connection fails. The check then reports not opened, not
    // redundant and no overlap, so nothing is held back.
    device.Stop();
    const ipchange::PreCheck unreachable = ipchange::CheckBeforeChange(Device(), Never);
    EXPECT_FALSE(unreachable.redundant);
    EXPECT_FALSE(unreachable.opened);
    EXPECT_FALSE(unreachable.Ethernet2Overlaps(ParseIpv4Address("10.0.0.5"), ParseIpv4Address("255.255.255.0")));
}

}  // namespace
