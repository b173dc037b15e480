/*
 * Tests TlvAddressProbe::Probe, which takes an IPv4 address in host byte order, a port, a time-out
 * in milliseconds and a mask of allowed methods (ARP, ICMP echo, TCP connection). It decides
 * whether the address is in use and reports the outcome, the deciding method and, on error, a
 * reason. The loopback tests need only a local listener. The namespace test places a unit in its
 * own network namespace and runs every probe on the tool side. It skips when namespaces cannot be
 * made, except when CI is "true", where that is a failure.
 */
#include "platform/TlvAddressProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using platform::TlvAddressProbe;

// A TCP listener on 127.0.0.1, on a port the system picks.
class Listener {
public:
    // Binding with port 0 lets the system choose a free port, which getsockname reads back. If any
    // step fails, m_port stays 0, and the test asserts against that.
    Listener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 4) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        m_port = ntohs(a.sin_port);
    }
    ~Listener() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Closes the socket; the port then refuses connections.
    void Close() {
        ::close(m_fd);
        // Set to -1 so the destructor does not close the same descriptor a second time.
        m_fd = -1;
    }
    std::uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

TEST(AddressProbe, ConnectionOrRefusalMeansInUse) {
    Listener listener;
    ASSERT_NE(listener.Port(), 0);
    const std::uint32_t loopback = INADDR_LOOPBACK;
    auto result = TlvAddressProbe::Probe(loopback, listener.Port(), 1000, TlvAddressProbe::kTcpConnect);
    EXPECT_TRUE(result.InUse());
    EXPECT_EQ(result.method, TlvAddressProbe::kTcpConnect);

    listener.Close();
    // After Close the port refuses the connection, and a refusal still means a host answered at
    // that address, so it counts as in use.
    result = TlvAddressProbe::Probe(loopback, listener.Port(), 1000, TlvAddressProbe::kTcpConnect);
    EXPECT_TRUE(result.InUse()) << "a refusal is an answer";
}

TEST(AddressProbe, LoopbackIsNeverAskedByArp) {
    // ARP is not used for the loopback interface; the echo answers where this process may ping,
    // else the connection (refused) does.
    const auto result = TlvAddressProbe::Probe(INADDR_LOOPBACK, 9, 1000);
    EXPECT_TRUE(result.InUse()) << result.reason;
    EXPECT_NE(result.method, TlvAddressProbe::kArp);
    EXPECT_STREQ(TlvAddressProbe::MethodText(result.method),
                 result.method == TlvAddressProbe::kIcmpEcho ? "ICMP echo" : "TCP connection");
}

TEST(AddressProbe, NoAllowedMethodIsAnErrorWithItsReason) {
    // kNoMethod allows nothing to be asked, so the outcome is Error rather than Free, and the
    // reason names the address in dotted form.
    const auto result = TlvAddressProbe::Probe(INADDR_LOOPBACK, 9, 100, TlvAddressProbe::kNoMethod);
    EXPECT_EQ(result.outcome, TlvAddressProbe::Outcome::Error);
    EXPECT_FALSE(result.InUse());
    EXPECT_NE(result.reason.find("127.0.0.1"), std::string::npos) << result.reason;
}

}  // namespace

// Against a unit in a network namespace of its own (see tools/NetworkNamespacePair.h).
#include <chrono>
#include <cstdlib>

#include "tools/NetworkNamespacePair.h"

namespace {

TEST(AddressProbeInNamespaces, EachMethodFindsTheUnitAndSilenceIsFree) {
    dhcptest::NetworkNamespacePair net;
    std::string missing = net.Create();
    if (!missing.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    ASSERT_TRUE(net.IpInUnit({"addr", "add", "192.0.2.50/24", "dev", net.UnitInterface()}));
    struct Case {
        const char* address;
        unsigned methods;
        TlvAddressProbe::Outcome outcome;
        TlvAddressProbe::Method method;
    };
    using O = TlvAddressProbe::Outcome;
    const Case cases[] = {
        {"192.0.2.50", TlvAddressProbe::kArp, O::InUse, TlvAddressProbe::kArp},
        {"192.0.2.50", TlvAddressProbe::kIcmpEcho, O::InUse, TlvAddressProbe::kIcmpEcho},
        {"192.0.2.50", TlvAddressProbe::kTcpConnect, O::InUse, TlvAddressProbe::kTcpConnect},
        {"192.0.2.50", TlvAddressProbe::kAllMethods, O::InUse, TlvAddressProbe::kArp},
        {"192.0.2.77", TlvAddressProbe::kArp, O::Free, TlvAddressProbe::kArp},
        {"192.0.2.77", TlvAddressProbe::kIcmpEcho, O::Free, TlvAddressProbe::kIcmpEcho},
        {"192.0.2.77", TlvAddressProbe::kTcpConnect, O::Free, TlvAddressProbe::kTcpConnect},
        // No route from the tool side: a local failure, not an answer.
        {"198.51.100.9", TlvAddressProbe::kTcpConnect, O::Error, TlvAddressProbe::kTcpConnect},
    };
    constexpr int kTimeoutMs = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " by " + std::to_string(c.methods));
        TlvAddressProbe::Result result;
        std::chrono::milliseconds took{};
        // InTool runs the lambda on the tool's side and returns false if that fails; the result
        // and elapsed time come back through the captured references.
        ASSERT_TRUE(net.InTool([&] {
            const auto start = std::chrono::steady_clock::now();
            in_addr a{};
            ::inet_pton(AF_INET, c.address, &a);
            // inet_pton gives network byte order, and ntohl turns it into the host order Probe
            // takes, matching INADDR_LOOPBACK above.
            result = TlvAddressProbe::Probe(ntohl(a.s_addr), 2001, kTimeoutMs, c.methods);
            took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        }));
        EXPECT_EQ(result.outcome, c.outcome) << result.reason;
        EXPECT_EQ(result.method, c.method);
        // Only an Error carries a reason; InUse and Free leave it empty.
        EXPECT_EQ(result.reason.empty(), c.outcome != O::Error);
        // Bounded by the time-out (with room for a loaded machine), not by the system's own waits.
        EXPECT_LT(took.count(), kTimeoutMs + 2000);
    }
}

}  // namespace
