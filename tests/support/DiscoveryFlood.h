#pragma once
// A host on loopback that answers the device search's first request with a flood of well-formed
// answers, each as from a unit of its own (a MAC address of its own), as fast as it can, until
// it is stopped or its longest time has passed: what a hostile host on the search's network can
// do.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "memmap/client/MemMapPacket.h"

namespace testsupport {

class DiscoveryFlood {
public:
    explicit DiscoveryFlood(std::chrono::milliseconds longest) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, longest] { Run(longest); });
    }
    ~DiscoveryFlood() {
        Stop();
        if (fd_ >= 0) ::close(fd_);
    }
    DiscoveryFlood(const DiscoveryFlood&) = delete;
    DiscoveryFlood& operator=(const DiscoveryFlood&) = delete;

    bool Started() const { return port_ != 0; }
    std::uint16_t Port() const { return port_; }
    // The answers sent so far.
    std::size_t Sent() const { return sent_; }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run(std::chrono::milliseconds longest) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + longest;
        std::uint8_t request[64];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        for (;;) {
            if (stop_ || Clock::now() >= end) return;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recvfrom(fd_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength) >=
                MemMapPacket::kRequestHeaderBytes)
                break;
        }
        constexpr std::size_t kData = 64;
        std::uint8_t reply[MemMapPacket::kReadResponseHeaderBytes + kData] = {};
        reply[2] = request[2];  // the request's label
        reply[3] = MemMapPacket::kTcodeReadBlockResponse << 4;
        reply[13] = kData;
        std::uint8_t* mac = reply + MemMapPacket::kReadResponseHeaderBytes + 0x2E;
        mac[0] = 0x02;
        for (std::uint32_t unit = 1; !stop_; ++unit) {
            for (int i = 0; i < 4; ++i) mac[2 + i] = static_cast<std::uint8_t>(unit >> (24 - 8 * i));
            ::sendto(fd_, reply, sizeof reply, 0, reinterpret_cast<const sockaddr*>(&from), fromLength);
            ++sent_;
            if (unit % 256 == 0 && Clock::now() >= end) return;
        }
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

}  // namespace testsupport
