// The Assign IP Address window as the program makes it (real ports, the interface list, the real
// address probe), on the tool side of a network namespace pair, with a real DHCP client (busybox
// udhcpc) and the device simulator on the unit side. The window's thread enters the tool
// namespace before the window is made, so its server, probe jobs and interface list are there.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "controls/TlvListViewControl.h"
#include "sim/DeviceSimulator.h"
#include "support/ChildProcess.h"
#include "support/EventLoopWait.h"
#include "tools/DhcpTestPackets.h"
#include "tools/NetworkNamespacePair.h"
#include "tools/TlvDlgAssignIP.h"
#include "tools/engine/DhcpPacketCodec.h"

namespace {

using dhcptest::NetworkNamespacePair;
using testsupport::ChildProcess;
using ::testing::ElementsAre;

constexpr const char* kUnitAddress = "192.0.2.50";

// Moves the calling thread into a named network namespace and back when it goes.
class ThreadInNamespace {
public:
    bool Enter(const std::string& name) {
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0) ::close(target);
        return entered;
    }
    ~ThreadInNamespace() {
        if (m_home < 0) return;
        ::setns(m_home, CLONE_NEWNET);
        ::close(m_home);
    }

private:
    int m_home = -1;
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return testsupport::WaitFor(condition, limit);
}

class AssignIPInNamespaces : public apptest::AppFixture {
protected:
    void SetUp() override {
        std::string missing = net.Create();
        if (missing.empty() && ChildProcess::Run({"busybox", "true"}, std::chrono::seconds(5)) != 0)
            missing = "these tests need busybox (its udhcpc is the DHCP client)";
        if (!missing.empty()) {
            // CI runs as root with the packages installed: there a missing piece is a failure.
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true") FAIL() << missing;
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(inTool.Enter(net.ToolNamespace()));
        settings.WriteText("Defaults", "Vendor MAC Prefix", dhcptest::kTestPrefix);
        folder.Write("MacToIP.map", "mac=02-56-4E-00-00-01, addr=192.0.2.50, subnet=255.255.255.0, "
                                    "gateway=192.0.2.254, dns=192.0.2.53, hostname=\"\"\r\n");
        settings.WriteText("Defaults", "Map Filename", folder.Str() + "/MacToIP.map");
    }
    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    NetworkNamespacePair net;
    ThreadInNamespace inTool;  // after the pair: left before the namespaces are removed
    std::unique_ptr<TlvDlgAssignIP> dialog;
};

TEST_F(AssignIPInNamespaces, RealClientLeasesThroughAssignAndSetStaticIpStoresIt) {
    dialog = std::make_unique<TlvDlgAssignIP>(App(), TlvDlgAssignIP::ProgramEngine(App()));
    dialog->show();
    QApplication::processEvents();
    // Loopback is no choice: the veth end is the only interface, and serves at once.
    ASSERT_TRUE(dialog->IsServing()) << (ui.shown.empty() ? "" : ui.shown[0].text);

    const std::string leasePath = folder.Str() + "/lease";
    const std::string scriptPath = folder.Str() + "/record-lease";
    std::ofstream(scriptPath) << "#!/bin/sh\necho \"$1 ip=$ip\" >> '" << leasePath << "'\n";
    ASSERT_EQ(::chmod(scriptPath.c_str(), 0700), 0);
    ChildProcess client;
    ASSERT_TRUE(client.Start({"ip", "netns", "exec", net.UnitNamespace(), "busybox", "udhcpc", "-f", "-q", "-n", "-t",
                              "8", "-T", "2", "-i", net.UnitInterface(), "-s", scriptPath},
                             folder.Str() + "/client.log"));

    ASSERT_TRUE(WaitFor([&] { return dialog->Units().Size() == 1; }));
    EXPECT_EQ(dialog->Units()[0].record.state, kDhcpStateMapped);
    dialog->UnitsList()->selectRow(0);
    // The probe asks the unit's network, finds the address free, and the offer goes out.
    dialog->OnAssign();
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[0].record.state == kDhcpStateAssigned; }));
    EXPECT_EQ(client.Wait(std::chrono::seconds(20)), 0) << std::ifstream(folder.Str() + "/client.log").rdbuf();
    std::ifstream leases(leasePath);
    std::string line, bound;
    while (std::getline(leases, line))
        if (line.rfind("bound ", 0) == 0) bound = line;
    EXPECT_EQ(bound, "bound ip=192.0.2.50");
    EXPECT_TRUE(ui.shown.empty());

    // The unit holds its address and answers the memory-map protocol: Set Static IP stores it.
    ASSERT_TRUE(net.IpInUnit({"addr", "add", std::string(kUnitAddress) + "/24", "dev", net.UnitInterface()}));
    devsim::DeviceSimulator device;
    devsim::SimulatorOptions options;
    options.tcp = false;
    options.udpPort = 2001;
    options.bindAddress = kUnitAddress;
    bool started = false;
    ASSERT_TRUE(net.InUnit([&] { started = device.Start(options); }));
    ASSERT_TRUE(started) << device.ErrorText();
    dialog->UnitsList()->selectRow(0);
    dialog->OnSetStaticIp();
    ASSERT_TRUE(WaitFor([&] { return dialog->Units()[0].record.state == kDhcpStateIpAssigned; }));
    std::vector<std::uint32_t> addresses;
    for (const auto& r : device.Log()) addresses.push_back(r.address);
    EXPECT_THAT(addresses, ElementsAre(0xF0380000, 0xFFFFF008, 0xFFFFF010, 0xFFFFF018, 0xFFFFF020, 0xF0380000));
    EXPECT_EQ(device.GetQuadlet(0xFFFFF008), CIpv4Address(kUnitAddress).GetValue());
    EXPECT_EQ(device.GetQuadlet(0xFFFFF010), CIpv4Address("255.255.255.0").GetValue());

    dialog->done(QDialog::Rejected);
    EXPECT_FALSE(dialog->IsServing());
}

}  // namespace
