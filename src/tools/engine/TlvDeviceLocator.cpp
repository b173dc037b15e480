/*
 * Finds devices that answer memory-map reads over UDP. Search builds its destinations (the targets
 * as given, or DestinationsFor over the system's interfaces) and sends each a status-area read on
 * one non-blocking socket, reading answers in the pauses and whenever the send buffer is full. It
 * then listens until the deadline. Receive reads datagrams, DecodeReply accepts only answers to
 * labels that were sent, and Add keeps one record per MAC address. Each Search first clears the
 * records, the MAC set and both counters.
 */
#include "tools/engine/TlvDeviceLocator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <unordered_set>

#include "memmap/client/BigEndian.h"
#include "memmap/client/MemMapResponseCheck.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "tools/engine/DescribeToolError.h"

namespace {

using Clock = std::chrono::steady_clock;

// Owns the descriptor and closes it on every return path of Search; a negative descriptor means
// creation failed.
class Socket {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool IsLoopback(const Ipv4InterfaceInfo& info) {
    return info.name == "lo" || (info.address.GetValue() >> 24) == 127;
}

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::string TlvLocatedDevice::AddressText() const { return FormatIpv4Address(address); }

const TlvLocatedDevice* TlvDeviceLocator::Record(int i) const {
    if (i < 0 || i >= GetCount()) return nullptr;
    return &m_records[static_cast<std::size_t>(i)];
}

std::vector<std::uint32_t> TlvDeviceLocator::DestinationsFor(const std::vector<Ipv4InterfaceInfo>& interfaces) {
    std::vector<std::uint32_t> broadcasts, hosts;
    std::unordered_set<std::uint32_t> seen;
    // Zero is never added, and one set shared by both lists keeps each address once overall, so a
    // host equal to a broadcast already taken is not swept again.
    auto add = [&seen](std::vector<std::uint32_t>& to, std::uint32_t address) {
        if (address != 0 && seen.insert(address).second) to.push_back(address);
    };
    for (const Ipv4InterfaceInfo& info : interfaces) {
        if (!info.up || IsLoopback(info)) continue;
        const std::uint32_t address = info.address.GetValue();
        const std::uint32_t mask = info.mask.GetValue();
        if (address == 0) continue;
        const std::uint32_t network = address & mask;
        const std::uint32_t last = network | ~mask;
        // A /31 or /32 has no broadcast of its own. An interface without a broadcast address
        // reports none or its own address: the subnet's last address stands in.
        std::uint32_t broadcast = info.broadcast.GetValue();
        // Masks shorter than /31 use the subnet's last address; a /31 or /32 with no reported
        // broadcast gets 0, which add skips.
        if (broadcast == 0 || broadcast == address) broadcast = mask < 0xFFFFFFFE ? last : 0;
        add(broadcasts, broadcast);
        add(broadcasts, kLimitedBroadcast);
        // The subnet's hosts, cut to the /22 around the address for larger subnets.
        std::uint64_t first = network, end = std::uint64_t{last} + 1;
        if (mask < 0xFFFFFFFE) {
            ++first;  // not the subnet's own address
            --end;    // nor its broadcast
        }
        if (end - first > kMaxSweepHosts) {
            const std::uint64_t block = address & 0xFFFFFC00u;
            first = std::max<std::uint64_t>(first, block);
            end = std::min<std::uint64_t>(end, block + kMaxSweepHosts);
        }
        for (std::uint64_t host = first; host < end; ++host) add(hosts, static_cast<std::uint32_t>(host));
    }
    broadcasts.insert(broadcasts.end(), hosts.begin(), hosts.end());
    return broadcasts;
}

bool TlvDeviceLocator::DecodeReply(const std::uint8_t* packet, std::size_t bytes, std::uint64_t labelsSent,
                                   std::uint32_t source, TlvLocatedDevice* device) {
    if (packet == nullptr || bytes < MemMapResponseCheck::kStartBytes) return false;
    const std::uint8_t label = TlvFrellIoMemMap::LabelOf(packet);
    // Search sets bit n of labelsSent when a request with label n went out.
    if ((labelsSent >> label & 1u) == 0) return false;
    std::uint8_t data[kReplyDataBytes];
    // The check fills data with the 64 payload bytes; the fields below are read big-endian at
    // their status-area offsets.
    if (MemMapResponseCheck(label, true, kReplyDataBytes).Check(packet, bytes, data) != kMemMapSuccess) return false;
    if (device) {
        device->address = source;
        device->firmwareWord = LoadBigEndian32(data + 0x1C);
        device->unitType = LoadBigEndian32(data + 0x20);
        std::copy(data + 0x2E, data + 0x34, device->mac.begin());
    }
    return true;
}

void TlvDeviceLocator::Add(const TlvLocatedDevice& device) {
    if (m_records.size() >= m_recordLimit) return;
    std::uint64_t key = 0;
    // The six MAC bytes packed into the low 48 bits, first byte highest, form the duplicate key.
    for (const std::uint8_t b : device.mac) key = key << 8 | b;
    if (m_macs.insert(key).second) m_records.push_back(device);
}

bool TlvDeviceLocator::Receive(int socket, int waitMs, std::uint64_t labelsSent, Clock::time_point deadline) {
    pollfd p{socket, POLLIN, 0};
    // Nothing ready within waitMs, or a failed poll, is not treated as an error.
    if (::poll(&p, 1, waitMs) <= 0) return true;
    // Room for more than a reply, so that a longer datagram is seen as such and dropped.
    std::uint8_t packet[TlvFrellIoMemMap::kReadResponseHeaderBytes + kReplyDataBytes + 64];
    // A host that answers faster than the answers are read would hold the loop for as long as
    // it sends: the clock is looked at every few datagrams, and the loop gives way at the
    // deadline and after a poll slice (for the cancel check).
    const Clock::time_point stop = std::min(deadline, Clock::now() + std::chrono::milliseconds(kPollSliceMs));
    constexpr unsigned kClockEvery = 64;
    for (unsigned n = 1;; ++n) {
        // The clock is read only on every 64th datagram, so a steady stream costs few clock calls
        // yet still ends within a slice.
        if (n % kClockEvery == 0 && Clock::now() >= stop) return true;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC makes recvfrom return the datagram's full length, which is how an oversized
        // one is recognised below.
        const ssize_t got = ::recvfrom(socket, packet, sizeof packet, MSG_TRUNC,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
            // A port-unreachable answer to an earlier send is no reason to stop listening.
            if (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH || errno == EINTR) continue;
            return false;
        }
        ++m_replies;
        if (static_cast<std::size_t>(got) > sizeof packet) continue;  // longer than any reply
        TlvLocatedDevice device;
        if (DecodeReply(packet, static_cast<std::size_t>(got), labelsSent, ntohl(from.sin_addr.s_addr), &device)) Add(device);
    }
}

int TlvDeviceLocator::Search(int timeoutMs, int port) {
    m_records.clear();
    m_macs.clear();
    m_sent = 0;
    m_replies = 0;
    const Clock::time_point start = Clock::now();
    // A negative time-out counts as 0.
    const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const std::vector<std::uint32_t> destinations =
        m_targets.empty() ? DestinationsFor(ListIpv4Interfaces()) : m_targets;
    if (destinations.empty()) return tool_errors::kNoInterface;

    Socket socket;
    if (socket.Fd() < 0) return tool_errors::kSocketFailed;
    const int on = 1;
    ::setsockopt(socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const int buffer = 1 << 20;  // many answers may arrive at once
    ::setsockopt(socket.Fd(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Bound to port 0 on every address, so the system picks the local port that answers come back
    // to.
    if (::bind(socket.Fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return tool_errors::kSocketFailed;

    auto cancelled = [this] { return m_cancelled && m_cancelled(); };
    std::uint64_t labelsSent = 0;
    std::uint8_t label = 0;
    std::uint8_t request[TlvFrellIoMemMap::kRequestHeaderBytes];
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        // Labels run 1, 2, ..., 63, 0, 1, ..., so after 64 requests every label is marked sent and
        // the label check accepts any label.
        label = static_cast<std::uint8_t>((label + 1) & 0x3F);
        TlvFrellIoMemMap::BuildReadBlockRequest(request, label, kStatusArea, kReplyDataBytes);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(destinations[i]);
        // A destination the system cannot reach (255.255.255.255 without a route) is skipped.
        for (;;) {
            const ssize_t sent = ::sendto(socket.Fd(), request, sizeof request, 0,
                                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
            if (sent == static_cast<ssize_t>(sizeof request)) {
                ++m_sent;
                labelsSent |= std::uint64_t{1} << label;
                break;
            }
            // With the send buffer full, replies are read for up to 1 ms to make room and the same
            // request is tried again; any other failure leaves the destination unsent and
            // uncounted.
            if (sent < 0 && (errno == EAGAIN || errno == ENOBUFS)) {
                if (!Receive(socket.Fd(), 1, labelsSent, deadline)) return tool_errors::kReceiveFailed;
                if (cancelled()) return tool_errors::kSearchCancelled;
                continue;
            }
            break;
        }
        // Paced: a short pause after each burst, in which the answers so far are read.
        if ((i + 1) % kBurst == 0) {
            if (cancelled()) return tool_errors::kSearchCancelled;
            if (!Receive(socket.Fd(), 1, labelsSent, deadline)) return tool_errors::kReceiveFailed;
        }
    }
    if (m_sent == 0) return tool_errors::kSendFailed;

    // A do-while, so a search whose deadline passed while sending still reads once, with a zero
    // wait, what has already arrived.
    do {
        if (cancelled()) return tool_errors::kSearchCancelled;
        if (!Receive(socket.Fd(), std::min(RemainingMs(deadline), kPollSliceMs), labelsSent, deadline))
            return tool_errors::kReceiveFailed;
    } while (RemainingMs(deadline) > 0);
    return GetCount();
}
