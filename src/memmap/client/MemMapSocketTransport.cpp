#include "memmap/client/MemMapSocketTransport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/MemMapPacket.h"
#include "platform/HostResolver.h"

namespace {

constexpr int kResolveAttempts = 7;
constexpr std::uint32_t kResolvePauseMs = 100;

// Room for the largest response plus whatever surplus arrives with it, so that an over-long
// response on a stream shows up instead of lingering for the next request.
constexpr std::size_t kStreamReceiveBytes = 2048;
// One datagram: the largest read response; longer ones are seen by their reported length.
constexpr std::size_t kDatagramReceiveBytes =
    MemMapPacket::kMaxPieceBytes + MemMapPacket::kReadResponseHeaderBytes;

// What the coarse socket time-out keeps clear of the deadline besides its eighth: a few ticks
// of the clock it runs on.
constexpr std::uint32_t kCoarseMarginMs = 10;

// A system error number as a result; never 0 or negative.
int SystemError() { return errno > 0 ? errno : kMemMapReceiveFailed; }

// Waits until the socket shows one of the events, no longer than the deadline: 1 ready, 0 the
// deadline passed (a remaining time of 0 included), or the system error. The socket is looked
// at once more after the deadline: a thread that was held up past it must not call an answer
// that came in time a time-out.
int WaitFor(int fd, short events, const MemMapDeadline& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const timespec wait = deadline.RemainingTimespec();  // zero once passed: a mere look
        const int ready = ::ppoll(&entry, 1, &wait, nullptr);
        if (ready > 0) return 1;
        if (ready < 0 && errno != EINTR) return SystemError();
        if (deadline.Passed()) return 0;
    }
}

}  // namespace

MemMapSocketTransport::~MemMapSocketTransport() { Close(); }

int MemMapSocketTransport::Kind() const { return MemMapPacket::kTransportSocket; }
std::uint16_t MemMapSocketTransport::PieceBytes() const { return MemMapPacket::kMaxPieceBytes; }
int MemMapSocketTransport::TimeoutResult() const { return kMemMapTimeout; }
bool MemMapSocketTransport::IsStream() const {
    return m_socketType != MemMapPacket::kSocketDatagram;
}

void MemMapSocketTransport::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_pendingConnectError = 0;
    m_appliedReceiveWaitMs = 0;
    m_owed.fill({});
}

int MemMapSocketTransport::Open(const char* host, int port, int socketType,
                                platform::HostResolver& resolver) {
    Close();
    m_socketType = socketType;

    if (!host || !*host) return kMemMapCannotCreateSocket;
    std::vector<platform::ResolvedAddress> entries;
    int failure = 0;
    int systemError = 0;
    for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
        failure = resolver.Resolve(host, entries);
        if (failure == 0) break;
        systemError = failure == EAI_SYSTEM ? errno : 0;
        resolver.Pause(kResolvePauseMs);
    }
    // The resolver's reason, or the system's where the resolver passes one on.
    if (failure != 0) return systemError > 0 ? systemError : MemMapLookupError(failure);

    // The first IPv6 or IPv4 entry; without one, the IPv4 any-address (the connect then fails).
    sockaddr_storage address{};
    socklen_t addressLength = sizeof(sockaddr_in);
    address.ss_family = AF_INET;
    for (const platform::ResolvedAddress& entry : entries) {
        if (entry.family == AF_INET && entry.length >= sizeof(sockaddr_in)) {
            std::memcpy(&address, &entry.address, sizeof(sockaddr_in));
            addressLength = sizeof(sockaddr_in);
            break;
        }
        if (entry.family == AF_INET6 && entry.length >= sizeof(sockaddr_in6)) {
            std::memcpy(&address, &entry.address, sizeof(sockaddr_in6));
            addressLength = sizeof(sockaddr_in6);
            break;
        }
    }

    int type;
    if (socketType == MemMapPacket::kSocketStream) {
        type = SOCK_STREAM;
    } else if (socketType == MemMapPacket::kSocketDatagram) {
        type = SOCK_DGRAM;
    } else {
        return kMemMapCannotCreateSocket;
    }
    // The connect goes on in the background (PollConnect waits for it with poll()); after it
    // the socket blocks, bounded by the deadlines of the requests (Receive).
    const int fd = ::socket(address.ss_family, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return kMemMapCannotCreateSocket;
    if (type == SOCK_STREAM) {
        // One request travels at a time; don't let it wait for an acknowledgement.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    m_fd = fd;

    const auto networkPort = htons(static_cast<std::uint16_t>(port));
    if (address.ss_family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_port = networkPort;
        in6->sin6_flowinfo = 0;
    } else {
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = networkPort;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) != 0 &&
        errno != EINPROGRESS) {
        // Kept for PollConnect: connect() has already taken the error out of the socket.
        m_pendingConnectError = SystemError();
        return m_pendingConnectError;
    }
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return kMemMapSuccess;
}

int MemMapSocketTransport::PollConnect(std::chrono::nanoseconds wait) {
    if (m_fd < 0) return kMemMapCommunicationError;
    if (m_pendingConnectError != 0) {
        const int error = m_pendingConnectError;
        Close();
        return error;
    }
    pollfd entry{m_fd, POLLOUT, 0};
    const timespec time{static_cast<time_t>(wait.count() / 1000000000),
                        static_cast<long>(wait.count() % 1000000000)};
    const int ready = ::ppoll(&entry, 1, &time, nullptr);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return kMemMapNotConnected;
    if (ready < 0) return SystemError();
    if ((entry.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) return kMemMapUnexpectedWait;
    // A refused or unreachable connect also becomes writable: the socket's error tells.
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0) error = SystemError();
    if (error != 0) {
        Close();
        return error;
    }
    if ((entry.revents & POLLOUT) == 0) return kMemMapUnexpectedWait;
    return kMemMapSuccess;
}

int MemMapSocketTransport::Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) {
    const int sent = SendAll(piece.request, piece.requestBytes, deadline);
    if (sent != kMemMapSuccess) {
        // Some of the request may already be in the stream: nothing after it can be trusted.
        if (IsStream() && sent != kMemMapTimeout) Close();
        return sent;
    }
    return IsStream() ? StreamReceive(piece, deadline) : DatagramReceive(piece, deadline);
}

int MemMapSocketTransport::SendAll(const std::uint8_t* bytes, std::size_t count,
                                   const MemMapDeadline& deadline) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::send(m_fd, bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            if (!IsStream() && sent < count) return kMemMapSendIncomplete;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return SystemError();
        const int ready = WaitFor(m_fd, POLLOUT, deadline);
        if (ready == 0) return sent == 0 ? kMemMapTimeout : kMemMapSendIncomplete;
        if (ready != 1) return ready;
    }
    return kMemMapSuccess;
}

int MemMapSocketTransport::Receive(std::uint8_t* buffer, std::size_t capacity, int flags,
                                   const MemMapDeadline& deadline, std::size_t* received) {
    for (;;) {
        // Most answers come long before the deadline: a receive that blocks under the socket's
        // own time-out takes them with one system call. That time-out runs on a coarse clock
        // that may end up to an eighth late, so it is set to end well before the deadline;
        // the last stretch is waited for with poll() to the deadline itself.
        const std::uint32_t remainingMs = deadline.RemainingMs();
        const std::uint32_t coarseMs = remainingMs / 8 * 7 > kCoarseMarginMs
                                           ? remainingMs / 8 * 7 - kCoarseMarginMs
                                           : 0;
        ssize_t n;
        if (coarseMs > 0) {
            // Any time-out that ends no later than the coarse one will do: the common request
            // then costs no extra system call.
            if (m_appliedReceiveWaitMs == 0 || m_appliedReceiveWaitMs > coarseMs ||
                m_appliedReceiveWaitMs < coarseMs / 2) {
                timeval wait{static_cast<time_t>(coarseMs / 1000),
                             static_cast<suseconds_t>((coarseMs % 1000) * 1000)};
                if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0)
                    return SystemError();
                m_appliedReceiveWaitMs = coarseMs;
            }
            n = ::recv(m_fd, buffer, capacity, flags);
        } else {
            const int ready = WaitFor(m_fd, POLLIN, deadline);
            if (ready == 0) return kMemMapTimeout;
            if (ready != 1) return ready;
            n = ::recv(m_fd, buffer, capacity, flags | MSG_DONTWAIT);
        }
        if (n >= 0) {
            *received = static_cast<std::size_t>(n);
            return kMemMapSuccess;
        }
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return SystemError();
    }
}

// TCP: every answer is framed by its header, however the bytes are cut into segments: a write
// response is 12 bytes, a read response its 16-byte header and the data its length field
// names. A request that times out before any of its answer arrived leaves the stream framed:
// its answer is owed, and the next request reads past it whole when it comes. Whatever cannot
// be framed leaves the stream in an unknown state and closes the socket, so that nothing in it
// is ever taken for the answer to a later request (those then fail at once with -9): a header
// that answers neither this request nor an owed one, an answer the deadline cut off, bytes
// beyond this request's answer.
int MemMapSocketTransport::StreamReceive(const MemMapPiece& piece,
                                         const MemMapDeadline& deadline) {
    const MemMapResponseCheck& check = piece.check;
    m_owed[check.Label()] = {};  // the label is this request's now
    std::uint8_t buffer[kStreamReceiveBytes];
    std::size_t have = 0;
    auto fill = [&](std::size_t need) -> int {
        while (have < need) {
            std::size_t n = 0;
            const int result = Receive(buffer + have, sizeof buffer - have, 0, deadline, &n);
            if (result != kMemMapSuccess) return result;
            if (n == 0) return kMemMapPeerClosed;
            have += n;
        }
        return kMemMapSuccess;
    };
    auto drop = [&](int result) {
        Close();
        return result;
    };
    // The deadline passed inside this request's own answer: it came shorter than it says.
    auto cut = [&](int result) {
        return drop(result == kMemMapTimeout ? kMemMapWrongLength : result);
    };

    for (;;) {
        const int start = fill(MemMapResponseCheck::kStartBytes);
        if (start == kMemMapTimeout && have == 0) {
            m_owed[check.Label()] = {true, check.IsRead(), check.Piece()};
            return start;
        }
        if (start != kMemMapSuccess) return cut(start);
        const std::uint8_t label = MemMapPacket::LabelOf(buffer);
        if (label == check.Label()) break;

        // A late answer: of the kind its request was, and a read's as long as an answer to it
        // can be (its piece, or nothing with an error).
        const OwedAnswer owed = m_owed[label];
        const std::uint8_t kind = owed.isRead ? MemMapPacket::kTcodeReadBlockResponse
                                              : MemMapPacket::kTcodeWriteResponse;
        if (!owed.owed || MemMapPacket::TcodeOf(buffer) != kind)
            return drop(check.CheckStart(buffer));
        std::size_t bytes = MemMapPacket::kWriteResponseBytes;
        if (owed.isRead) {
            if (const int header = fill(MemMapPacket::kReadResponseHeaderBytes);
                header != kMemMapSuccess)
                return drop(header);
            const std::uint16_t length = LoadBigEndian16(buffer + 12);
            if (length != 0 && length != owed.piece) return drop(check.CheckStart(buffer));
            bytes = std::size_t{MemMapPacket::kReadResponseHeaderBytes} + length;
        }
        // Cut off by the deadline, the late answer keeps this request's from coming: a time-out.
        if (const int whole = fill(bytes); whole != kMemMapSuccess) return drop(whole);
        std::memmove(buffer, buffer + bytes, have - bytes);
        have -= bytes;
        m_owed[label] = {};
    }
    // This request's own answer: none owed before it is still on its way.
    m_owed.fill({});

    if (const int start = check.CheckStart(buffer); start != kMemMapSuccess) return drop(start);
    if (const int header = fill(check.HeaderBytes()); header != kMemMapSuccess) return cut(header);
    const int verdict = check.CheckHeader(buffer);

    if (!check.IsRead()) {
        if (have > check.HeaderBytes()) Close();  // surplus bytes: the stream is spoilt
        return verdict;
    }
    // How long the response is: a read that succeeded carries the piece, an error response
    // carries nothing, or the whole piece when the device sends its data area with the error.
    const std::size_t whole = check.ReadResponseBytes();
    if (verdict != kMemMapSuccess) {
        if (check.LengthIsPiece(buffer) && check.Piece() > 0) {
            if (const int rest = fill(whole); rest != kMemMapSuccess) return cut(rest);
            if (have > whole) Close();
        } else if (LoadBigEndian16(buffer + 12) != 0 || have > check.HeaderBytes()) {
            // What follows an error response of any other length is unknown.
            Close();
        }
        return verdict;
    }
    if (!check.LengthIsPiece(buffer)) return drop(kMemMapWrongLength);
    if (const int rest = fill(whole); rest != kMemMapSuccess) return cut(rest);
    if (have != whole) return drop(kMemMapWrongLength);
    return check.Check(buffer, have, piece.data);
}

// UDP: one datagram per response. A datagram with another label is a late answer to an
// earlier request and is dropped; the wait goes on until the deadline.
int MemMapSocketTransport::DatagramReceive(const MemMapPiece& piece,
                                           const MemMapDeadline& deadline) {
    std::uint8_t buffer[kDatagramReceiveBytes];
    for (;;) {
        // MSG_TRUNC: the datagram's real length, even when it did not fit.
        std::size_t size = 0;
        const int result = Receive(buffer, sizeof buffer, MSG_TRUNC, deadline, &size);
        if (result != kMemMapSuccess) return result;
        if (size == 0) return kMemMapPeerClosed;
        if (size < MemMapResponseCheck::kStartBytes) return kMemMapWrongLength;
        if (MemMapPacket::LabelOf(buffer) == piece.check.Label())
            return piece.check.Check(buffer, size, piece.data);
        // A stale answer: wait on for ours, but a peer that keeps sending stale ones past the
        // deadline does not hold the request up.
        if (deadline.Passed()) return kMemMapTimeout;
    }
}
