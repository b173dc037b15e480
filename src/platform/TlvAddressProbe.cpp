/*
 * Decides whether an IPv4 address is taken by trying up to three methods in a fixed order: an ARP
 * request on the local subnet, an ICMP echo, then a TCP connection. The ARP and echo probes loop
 * until a deadline, resending every kResendMs and polling their socket in between. Any matching
 * answer means InUse, and reaching the deadline without one means Free. ARP and ICMP return
 * nothing when they cannot be used here, so Probe moves on to the next allowed method. A failure
 * once a method is under way ends the probe as an Error.
 */
#include "platform/TlvAddressProbe.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <system_error>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using Result = TlvAddressProbe::Result;

// Requests are sent again after this long without an answer (a lost request or reply).
constexpr int kResendMs = 250;

// Owns one descriptor and closes it when the scope ends, so every early return in the probes
// releases its socket; a negative descriptor from a failed open is kept but never closed, and Get
// lets the caller test it.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string Dotted(std::uint32_t address) {
    in_addr a{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

Result Decided(TlvAddressProbe::Outcome outcome, TlvAddressProbe::Method method, std::string reason = {}) {
    Result r;
    r.outcome = outcome;
    r.method = method;
    r.reason = std::move(reason);
    return r;
}

// Milliseconds left until the deadline (0 when past), at most the resend period.
int WaitSlice(Clock::time_point deadline, Clock::time_point resendAt) {
    const auto now = Clock::now();
    const auto until = std::min(deadline, resendAt);
    if (until <= now) return 0;
    // Truncating to milliseconds rounds down, so one is added: a target 250.4 ms away gives 251,
    // and poll does not wake just short of it and spin through zero-length waits.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1;
}

// Retries when a signal interrupts poll; false on time-out or on a poll error, which the probe
// loops treat alike by checking the deadline again.
bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// The broadcast interface whose subnet holds the address, with this computer's address there.
struct LocalSubnet {
    std::string name;
    std::uint32_t ownAddress = 0;
};

std::optional<LocalSubnet> FindLocalSubnet(std::uint32_t address, bool& isOwnAddress) {
    isOwnAddress = false;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::optional<LocalSubnet> found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
        const std::uint32_t own = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        const std::uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        if (own == address) isOwnAddress = true;
        if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & (IFF_LOOPBACK | IFF_NOARP)) != 0 || mask == 0) continue;
        if ((own & mask) == (address & mask) && !found) found = LocalSubnet{i->ifa_name, own};
    }
    ::freeifaddrs(list);
    return found;
}

// ARP. Nothing when the method cannot be used here.
std::optional<Result> ProbeArp(std::uint32_t address, int timeoutMs) {
    bool own = false;
    const auto subnet = FindLocalSubnet(address, own);
    // The computer's own address, no suitable subnet, or a name too long for ifr_name passes the
    // decision on; the length check leaves ifr_name's zeroed last byte as its terminator.
    if (!subnet || own || subnet->name.size() >= IFNAMSIZ) return std::nullopt;
    Socket s(::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_ARP)));
    if (s.Get() < 0) return std::nullopt;  // no CAP_NET_RAW
    ifreq request{};
    std::memcpy(request.ifr_name, subnet->name.c_str(), subnet->name.size());
    if (::ioctl(s.Get(), SIOCGIFHWADDR, &request) != 0 || request.ifr_hwaddr.sa_family != ARPHRD_ETHER)
        return std::nullopt;
    std::uint8_t ownMac[6];
    std::memcpy(ownMac, request.ifr_hwaddr.sa_data, 6);
    const unsigned index = ::if_nametoindex(subnet->name.c_str());
    if (index == 0) return std::nullopt;

    sockaddr_ll local{};
    local.sll_family = AF_PACKET;
    local.sll_protocol = htons(ETH_P_ARP);
    local.sll_ifindex = static_cast<int>(index);
    // From here on a failure is an Error, not a fallback: the method could be used but broke.
    if (::bind(s.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return Decided(TlvAddressProbe::Outcome::Error, TlvAddressProbe::kArp,
                       "the ARP socket could not be bound to " + subnet->name + ": " + ErrorText(errno));

    // Ethernet/IPv4 ARP request: who has address, tell ownAddress.
    std::uint8_t packet[28] = {0, 1, 8, 0, 6, 4, 0, 1};
    // The code puts the sender's hardware address at offset 8, its protocol address at 14 and the
    // target's at 24, in network order; the bytes in between stay zero.
    std::memcpy(packet + 8, ownMac, 6);
    const std::uint32_t sender = htonl(subnet->ownAddress);
    const std::uint32_t target = htonl(address);
    std::memcpy(packet + 14, &sender, 4);
    std::memcpy(packet + 24, &target, 4);
    sockaddr_ll to = local;
    to.sll_halen = 6;
    std::memset(to.sll_addr, 0xFF, 6);

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // resendAt starts at now, so the first pass sends at once; with the default 1000 ms time-out
    // the request goes out about four times.
    auto resendAt = Clock::now();
    while (Clock::now() < deadline) {
        if (Clock::now() >= resendAt) {
            if (::sendto(s.Get(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
                return Decided(TlvAddressProbe::Outcome::Error, TlvAddressProbe::kArp,
                               "the ARP request could not be sent: " + ErrorText(errno));
            resendAt = Clock::now() + std::chrono::milliseconds(kResendMs);
        }
        if (!WaitReadable(s.Get(), WaitSlice(deadline, resendAt))) continue;
        std::uint8_t in[64];
        const ssize_t n = ::recv(s.Get(), in, sizeof in, MSG_DONTWAIT);
        // A datagram packet socket delivers the payload without the link header, so the offsets
        // match the request's; anything shorter than 28 bytes is skipped.
        if (n < 28) continue;
        // Any ARP message whose sender is the address: a reply, or its own request.
        std::uint32_t from;
        std::memcpy(&from, in + 14, 4);
        if (in[2] == 8 && in[3] == 0 && in[4] == 6 && in[5] == 4 && from == target)
            return Decided(TlvAddressProbe::Outcome::InUse, TlvAddressProbe::kArp);
    }
    return Decided(TlvAddressProbe::Outcome::Free, TlvAddressProbe::kArp);
}

// A one's-complement sum of big-endian 16-bit words; an odd last byte is padded with zero, and
// carries are folded back before the result is inverted. For example, a sum of 0x1FFFE folds to
// 0xFFFF and gives 0.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2) sum += std::uint32_t{data[i]} << 8 | data[i + 1];
    if (length % 2) sum += std::uint32_t{data[length - 1]} << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// ICMP echo. Nothing when neither kind of ICMP socket may be opened.
std::optional<Result> ProbeIcmp(std::uint32_t address, int timeoutMs) {
    bool raw = false;
    // The unprivileged datagram socket is tried first; raw records whether the fallback was used,
    // because the raw socket's datagrams begin with the IP header.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0) return std::nullopt;
    Socket s(fd);
    // The kernel puts its own identifier into an unprivileged socket's requests; a raw socket's
    // carry one of the process's own, so that replies to other programs' pings are told apart.
    static std::atomic<std::uint16_t> nextId{static_cast<std::uint16_t>(::getpid() * 7919u)};
    const std::uint16_t id = nextId.fetch_add(1);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto resendAt = Clock::now();
    std::uint16_t sequence = 0;
    while (Clock::now() < deadline) {
        if (Clock::now() >= resendAt) {
            // Identifier and sequence are stored high byte first; the sequence is incremented
            // before use, so the first request carries 1 and each resend carries the next number.
            std::uint8_t echo[16] = {ICMP_ECHO, 0, 0, 0, static_cast<std::uint8_t>(id >> 8),
                                     static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(++sequence >> 8),
                                     static_cast<std::uint8_t>(sequence), 'p', 'r', 'o', 'b', 'e', 0, 0, 0};
            // The sum is taken with the checksum bytes still zero, then stored in bytes 2 and 3.
            const std::uint16_t sum = Checksum(echo, sizeof echo);
            echo[2] = static_cast<std::uint8_t>(sum >> 8);
            echo[3] = static_cast<std::uint8_t>(sum);
            if (::sendto(s.Get(), echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
                const int error = errno;
                // A neighbour that never answered ARP: as silent as an unanswered echo.
                if (error != EHOSTUNREACH && error != EHOSTDOWN && error != EAGAIN)
                    return Decided(TlvAddressProbe::Outcome::Error, TlvAddressProbe::kIcmpEcho,
                                   "the echo request could not be sent: " + ErrorText(error));
            }
            // The timer moves on after a tolerated send failure too, so the request is tried again
            // each period until the deadline.
            resendAt = Clock::now() + std::chrono::milliseconds(kResendMs);
        }
        if (!WaitReadable(s.Get(), WaitSlice(deadline, resendAt))) continue;
        std::uint8_t in[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(s.Get(), in, sizeof in, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
        if (n <= 0 || from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
        std::size_t at = 0;
        if (raw) {
            if (n < 20) continue;
            // The IP header length is the low nibble of the first byte in four-byte words: 0x45
            // gives 20.
            at = static_cast<std::size_t>(in[0] & 0x0F) * 4;
        }
        if (static_cast<std::size_t>(n) < at + 8 || in[at] != ICMP_ECHOREPLY) continue;
        const std::uint16_t replyId = static_cast<std::uint16_t>(in[at + 4] << 8 | in[at + 5]);
        const std::uint16_t replySequence = static_cast<std::uint16_t>(in[at + 6] << 8 | in[at + 7]);
        // Sequences 1 through the last one sent belong to this probe. The identifier is compared
        // only on a raw socket, since an unprivileged socket's requests carry the kernel's
        // identifier rather than id.
        if ((raw && replyId != id) || replySequence == 0 || replySequence > sequence) continue;
        return Decided(TlvAddressProbe::Outcome::InUse, TlvAddressProbe::kIcmpEcho);
    }
    return Decided(TlvAddressProbe::Outcome::Free, TlvAddressProbe::kIcmpEcho);
}

// Always decides: with no socket or an unexpected error it reports Error, so no method follows it.
Result ProbeTcp(std::uint32_t address, std::uint16_t port, int timeoutMs) {
    using Outcome = TlvAddressProbe::Outcome;
    const auto method = TlvAddressProbe::kTcpConnect;
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.Get() < 0) return Decided(Outcome::Error, method, "no TCP socket: " + ErrorText(errno));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    int error = 0;
    if (::connect(s.Get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd p{s.Get(), POLLOUT, 0};
            const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            int ready = 0;
            while (ready == 0 && Clock::now() < deadline) {
                ready = ::poll(&p, 1, WaitSlice(deadline, deadline));
                if (ready < 0 && errno == EINTR) ready = 0;
            }
            // Neither connected nor refused before the deadline, or poll failed: reported as
            // nobody at the address.
            if (ready <= 0) return Decided(Outcome::Free, method);
            socklen_t length = sizeof error;
            if (::getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        }
    }
    switch (error) {
        case 0:
        case ECONNREFUSED:
        case ECONNRESET: return Decided(Outcome::InUse, method);
        // No neighbour answered, or a router said so: nobody at the address.
        case EHOSTUNREACH:
        case EHOSTDOWN:
        case ETIMEDOUT: return Decided(Outcome::Free, method);
        default: return Decided(Outcome::Error, method, "the connection could not be tried: " + ErrorText(error));
    }
}

}  // namespace

// Each allowed method runs in turn with the whole time-out, and a time-out below 1 ms becomes 1.
// ARP and ICMP return nothing when they cannot be used, which passes the decision on, while TCP
// always decides. With methods = kArp alone and no packet socket, the result is an Error with
// kNoMethod.
TlvAddressProbe::Result TlvAddressProbe::Probe(std::uint32_t address, std::uint16_t port, int timeoutMs,
                                               unsigned methods) {
    if (timeoutMs < 1) timeoutMs = 1;
    if (methods & kArp)
        if (auto r = ProbeArp(address, timeoutMs)) return *r;
    if (methods & kIcmpEcho)
        if (auto r = ProbeIcmp(address, timeoutMs)) return *r;
    if (methods & kTcpConnect) return ProbeTcp(address, port, timeoutMs);
    return Decided(Outcome::Error, kNoMethod, "none of the allowed ways to reach " + Dotted(address) +
                                                  " may be used by this program");
}

const char* TlvAddressProbe::MethodText(Method method) {
    switch (method) {
        case kArp: return "ARP";
        case kIcmpEcho: return "ICMP echo";
        case kTcpConnect: return "TCP connection";
        default: return "";
    }
}

}  // namespace platform
