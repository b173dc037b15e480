/*
 * Wraps one IPv4 datagram socket, which the object owns and closes. The constructor binds it and
 * records the bound port, IsOpen tells whether setup worked, and SendTo and Receive each move one
 * whole datagram, with Receive giving up when its poll times out.
 */
#pragma once
// A plain UDP socket for the DHCP/BootP server's tests: sends requests and receives replies with
// the sender's address, every wait bounded.

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dhcptest {

// One received datagram, with the sender's address and port taken from recvfrom.
struct Datagram {
    std::vector<std::uint8_t> bytes;
    std::uint32_t fromAddress = 0;  // host order
    std::uint16_t fromPort = 0;
};

class UdpTestSocket {
public:
    // Bound to address:port (host order; port 0: the system picks), optionally to a device, with
    // broadcasts allowed.
    explicit UdpTestSocket(std::uint32_t address = INADDR_LOOPBACK, std::uint16_t port = 0,
                           const std::string& device = {}) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // When a device name is given, SO_BINDTODEVICE ties the socket to that interface; an empty
        // name leaves it on any interface.
        if (!device.empty())
            ::setsockopt(fd_, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(), static_cast<socklen_t>(device.size()));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        a.sin_port = htons(port);
        // getsockname after bind reads back the real port, which the system chose if port was 0.
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // port_ stays 0 if any step before this one failed.
        port_ = ntohs(a.sin_port);
    }
    ~UdpTestSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is deleted because two copies would close the same descriptor twice.
    UdpTestSocket(const UdpTestSocket&) = delete;
    UdpTestSocket& operator=(const UdpTestSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    std::uint16_t Port() const { return port_; }

    // Succeeds only if the whole datagram was sent in one call.
    bool SendTo(const std::vector<std::uint8_t>& bytes, std::uint32_t address, std::uint16_t port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address);
        to.sin_port = htons(port);
        return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
               static_cast<ssize_t>(bytes.size());
    }

    std::optional<Datagram> Receive(int timeoutMs = 3000) {
        pollfd p{fd_, POLLIN, 0};
        // A return other than 1 covers both a timeout (0) and an error (-1).
        if (::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
        Datagram d;
        // The 2048-byte buffer is shrunk to the received length; recvfrom on a datagram socket
        // discards any bytes past the buffer.
        d.bytes.resize(2048);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const auto got = ::recvfrom(fd_, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) return std::nullopt;
        d.bytes.resize(static_cast<std::size_t>(got));
        d.fromAddress = ntohl(from.sin_addr.s_addr);
        d.fromPort = ntohs(from.sin_port);
        return d;
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace dhcptest
