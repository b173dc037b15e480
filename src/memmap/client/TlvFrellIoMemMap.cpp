#include "memmap/client/TlvFrellIoMemMap.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/Clock.h"
#include "platform/HostResolver.h"

namespace {

constexpr int kResolveAttempts = 7;
constexpr std::uint32_t kResolvePauseMs = 100;
constexpr long kConnectPollNanoseconds = 100000;  // 100 microseconds

// Room for the largest response plus whatever surplus arrives with it, so that an over-long
// response on a stream shows up instead of lingering for the next request.
constexpr std::size_t kStreamReceiveBytes = 2048;
// One datagram: the largest read response; longer ones are seen by their reported length.
constexpr std::size_t kDatagramReceiveBytes =
    TlvFrellIoMemMap::kMaxPieceBytes + TlvFrellIoMemMap::kReadResponseHeaderBytes;

// A system error number as a result; never 0 or negative.
int SystemError() { return errno > 0 ? errno : kMemMapReceiveFailed; }

void BuildHeader(std::uint8_t* packet, int label, std::uint8_t tcode, std::uint32_t address,
                 std::uint16_t length) {
    packet[0] = 0;
    packet[1] = 0;
    packet[2] = static_cast<std::uint8_t>((label & 0x3F) << 2);
    packet[3] = static_cast<std::uint8_t>(tcode << 4);
    packet[4] = 0;
    packet[5] = 0;
    packet[6] = 0xFF;
    packet[7] = 0xFF;
    StoreBigEndian32(packet + 8, address);
    StoreBigEndian16(packet + 12, length);
    packet[14] = 0;
    packet[15] = 0;
}

// A heap buffer that reports failure instead of throwing.
std::unique_ptr<std::uint8_t[]> TryAllocate(std::size_t bytes) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]);
}

}  // namespace

TlvFrellIoMemMap::TlvFrellIoMemMap() = default;

TlvFrellIoMemMap::~TlvFrellIoMemMap() { Close(); }

void TlvFrellIoMemMap::SetResolver(platform::HostResolver* resolver) { resolver_ = resolver; }

// ---------------------------------------------------------------------------------------------
// Life cycle

int TlvFrellIoMemMap::OpenEthernetTcp(const char* host, int port, int timeoutMs, bool clearPowerUp) {
    return OpenEthernet(host, port, timeoutMs, clearPowerUp, kSocketStream);
}

int TlvFrellIoMemMap::OpenEthernet(const char* host, int port, int timeoutMs, bool clearPowerUp,
                                   int socketType) {
    clearPowerUp_ = clearPowerUp;
    socketType_ = socketType;
    return OpenSocket(host, port, timeoutMs);
}

int TlvFrellIoMemMap::OpenSocket(const char* host, int port, int timeoutMs) {
    Close();
    transportKind_ = kTransportSocket;
    connectTimeoutMs_ = static_cast<std::uint32_t>(timeoutMs);

    platform::HostResolver& resolver = resolver_ ? *resolver_ : platform::SystemResolver();
    std::vector<platform::ResolvedAddress> entries;
    bool resolved = false;
    for (int attempt = 0; host && attempt < kResolveAttempts; ++attempt) {
        if (resolver.Lookup(host, entries)) {
            resolved = true;
            break;
        }
        resolver.Pause(kResolvePauseMs);
    }
    if (!resolved) return kMemMapCannotCreateSocket;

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
    if (socketType_ == kSocketStream) {
        type = SOCK_STREAM;
    } else if (socketType_ == kSocketDatagram) {
        type = SOCK_DGRAM;
    } else {
        return kMemMapCannotCreateSocket;
    }
    int fd = ::socket(address.ss_family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return kMemMapCannotCreateSocket;
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(fd);
        return kMemMapCannotCreateSocket;
    }
    if (type == SOCK_STREAM) {
        // One request travels at a time; don't let it wait for an acknowledgement.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    socket_ = fd;

    const auto networkPort = htons(static_cast<std::uint16_t>(port));
    if (address.ss_family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_port = networkPort;
        in6->sin6_flowinfo = 0;
    } else {
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = networkPort;
    }

    int result = kMemMapSuccess;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) != 0 &&
        errno != EINPROGRESS) {
        // Kept for PollConnect: connect() has already taken the error out of the socket.
        result = SystemError();
        pendingConnectError_ = result;
    }
    connectStartTick_ = platform::TickCount();
    // The connect goes on in the background and PollConnect waits for it with poll(). Requests
    // block in send and receive under the socket's own time-outs, set to what is left of their
    // deadline: one system call fewer per request than a readiness wait before each.
    ::fcntl(fd, F_SETFL, flags);
    return result;
}

int TlvFrellIoMemMap::PollConnect() {
    if (transportKind_ == kTransportSocket) {
        const std::uint32_t now = platform::TickCount();
        if (connectStartTick_ > now) connectStartTick_ = 0;  // the tick counter wrapped
        if (socket_ < 0 || now - connectStartTick_ > connectTimeoutMs_) {
            CloseSocket();
            return kMemMapTimeout;
        }
        if (pendingConnectError_ != 0) {
            const int error = pendingConnectError_;
            CloseSocket();
            return error;
        }
        pollfd entry{socket_, POLLOUT, 0};
        const timespec wait{0, kConnectPollNanoseconds};
        const int ready = ::ppoll(&entry, 1, &wait, nullptr);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return kMemMapNotConnected;
        if (ready < 0) return SystemError();
        if ((entry.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) return kMemMapUnexpectedWait;
        // A refused or unreachable connect also becomes writable: the socket's error tells.
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0) {
            error = SystemError();
        }
        if (error != 0) {
            CloseSocket();
            return error;
        }
        if ((entry.revents & POLLOUT) == 0) return kMemMapUnexpectedWait;
    }
    if (!clearPowerUp_) return kMemMapSuccess;

    SetTimeout(connectTimeoutMs_);
    std::uint32_t flag = 0;
    const int result = ReadQuadlet(kPowerUpFlagAddress, &flag);
    if (result != kMemMapSuccess) return result;
    if (flag == 0) return kMemMapSuccess;
    return WriteQuadlet(kCommandWordAddress, 1);
}

int TlvFrellIoMemMap::Close() {
    CloseSerialPort();
    if (transportKind_ != kTransportSerial || socket_ >= 0) CloseSocket();
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::CloseSocket() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    connectTimeoutMs_ = 0;
    connectStartTick_ = 0;
    pendingConnectError_ = 0;
    appliedReceiveWaitMs_ = 0;
    appliedSendWaitMs_ = 0;
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SetTimeout(std::uint32_t ms, int /*ignored*/) {
    requestTimeoutMs_ = ms;
    selectTimeoutSeconds_ = ms / 1000;
    selectTimeoutMicroseconds_ = (ms % 1000) * 1000;
    return kMemMapSuccess;
}

// ---------------------------------------------------------------------------------------------
// Blocks

int TlvFrellIoMemMap::ReadBlock(std::uint32_t address, std::uint16_t length, void* buffer) {
    switch (transportKind_) {
    case kTransportSocket: return SocketReadBlock(address, length, buffer);
    case kTransportSerial: return SerialReadBlock(address, length, buffer);
    case kTransportPassThrough: return PassThroughReadBlock(address, length, buffer);
    default: return kMemMapCommunicationError;
    }
}

int TlvFrellIoMemMap::WriteBlock(std::uint32_t address, std::uint16_t length, const void* data) {
    switch (transportKind_) {
    case kTransportSocket: return SocketWriteBlock(address, length, data);
    case kTransportSerial: return SerialWriteBlock(address, length, data);
    case kTransportPassThrough: return PassThroughWriteBlock(address, length, data);
    default: return kMemMapCommunicationError;
    }
}

int TlvFrellIoMemMap::ReadInPieces(std::uint32_t address, std::uint16_t length, void* buffer,
                                   PieceExchange exchange, int timeoutResult) {
    std::uint8_t small[kMaxPieceBytes];
    std::unique_ptr<std::uint8_t[]> large;
    std::uint8_t* data = small;
    if (length > sizeof small) {
        large = TryAllocate(length);
        if (!large) return kMemMapOutOfMemory;
        data = large.get();
    }

    const std::uint32_t start = platform::TickCount();
    for (std::uint32_t done = 0; done < length;) {
        std::uint32_t remaining;
        if (!RemainingMs(start, &remaining)) return timeoutResult;
        const auto piece = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(kMaxPieceBytes, length - done));
        const std::uint8_t label = NextTransactionLabel();
        std::uint8_t request[kRequestHeaderBytes];
        BuildReadBlockRequest(request, label, address + done, piece);
        const int result =
            (this->*exchange)(request, kRequestHeaderBytes, label, true, piece, data + done, start);
        if (result != kMemMapSuccess) return result;
        done += piece;
    }
    if (length > 0) std::memcpy(buffer, data, length);
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteInPieces(std::uint32_t address, std::uint16_t length, const void* data,
                                    PieceExchange exchange, int timeoutResult) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint8_t request[kRequestHeaderBytes + kMaxPieceBytes];

    const std::uint32_t start = platform::TickCount();
    for (std::uint32_t done = 0; done < length;) {
        std::uint32_t remaining;
        if (!RemainingMs(start, &remaining)) return timeoutResult;
        const auto piece = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(kMaxPieceBytes, length - done));
        const std::uint8_t label = NextTransactionLabel();
        BuildWriteBlockRequest(request, label, address + done, piece, bytes + done);
        const int result =
            (this->*exchange)(request, static_cast<std::uint16_t>(kRequestHeaderBytes + piece),
                              label, false, piece, nullptr, start);
        if (result != kMemMapSuccess) return result;
        done += piece;
    }
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SocketReadBlock(std::uint32_t address, std::uint16_t length, void* buffer) {
    if (socket_ < 0) return kMemMapCommunicationError;
    return ReadInPieces(address, length, buffer, &TlvFrellIoMemMap::SocketExchange,
                        kMemMapTimeout);
}

int TlvFrellIoMemMap::SocketWriteBlock(std::uint32_t address, std::uint16_t length,
                                       const void* data) {
    if (socket_ < 0) return kMemMapCommunicationError;
    return WriteInPieces(address, length, data, &TlvFrellIoMemMap::SocketExchange,
                         kMemMapTimeout);
}

int TlvFrellIoMemMap::SocketExchange(const std::uint8_t* request, std::uint16_t requestBytes,
                                     std::uint8_t label, bool isRead, std::uint16_t piece,
                                     std::uint8_t* data, std::uint32_t start) {
    const bool stream = socketType_ != kSocketDatagram;
    const int sent = SocketSendAll(request, requestBytes, start);
    if (sent != kMemMapSuccess) {
        // Some of the request may already be in the stream: nothing after it can be trusted.
        if (stream) CloseSocket();
        return sent;
    }
    return stream ? StreamReceive(label, isRead, piece, data, start)
                  : DatagramReceive(label, isRead, piece, data, start);
}

int TlvFrellIoMemMap::SocketSendAll(const std::uint8_t* bytes, int count, std::uint32_t start) {
    int sent = 0;
    while (sent < count) {
        std::uint32_t remaining;
        if (!RemainingMs(start, &remaining) || remaining == 0) return kMemMapSendIncomplete;
        const int applied = ApplySocketWait(SO_SNDTIMEO, remaining, &appliedSendWaitMs_);
        if (applied != kMemMapSuccess) return applied;
        const ssize_t n = ::send(socket_, bytes + sent, static_cast<std::size_t>(count - sent),
                                 MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            if (socketType_ == kSocketDatagram && sent < count) return kMemMapSendIncomplete;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return SystemError();
        return kMemMapSendIncomplete;  // nothing more went out before the deadline
    }
    return kMemMapSuccess;
}

bool TlvFrellIoMemMap::RemainingMs(std::uint32_t start, std::uint32_t* remaining) const {
    const std::uint32_t left = requestTimeoutMs_ - (platform::TickCount() - start);
    if (left > requestTimeoutMs_) return false;
    *remaining = left;
    return true;
}

int TlvFrellIoMemMap::ApplySocketWait(int option, std::uint32_t ms, std::uint32_t* applied) {
    // The tick counts whole milliseconds, so a wait one longer than asked is within its reading.
    if (*applied == ms || (*applied != 0 && *applied - 1 == ms)) return kMemMapSuccess;
    timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    if (::setsockopt(socket_, SOL_SOCKET, option, &wait, sizeof wait) != 0) return SystemError();
    *applied = ms;
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::SocketReceive(std::uint8_t* buffer, std::size_t capacity, int flags,
                                    std::uint32_t start, std::size_t* received) {
    for (;;) {
        std::uint32_t remaining;
        if (!RemainingMs(start, &remaining)) return kMemMapTimeout;
        selectTimeoutSeconds_ = remaining / 1000;
        selectTimeoutMicroseconds_ = (remaining % 1000) * 1000;
        if (remaining == 0) {
            flags |= MSG_DONTWAIT;  // a socket time-out of 0 would mean no limit at all
        } else {
            const int applied = ApplySocketWait(SO_RCVTIMEO, remaining, &appliedReceiveWaitMs_);
            if (applied != kMemMapSuccess) return applied;
        }
        const ssize_t n = ::recv(socket_, buffer, capacity, flags);
        if (n >= 0) {
            *received = static_cast<std::size_t>(n);
            return kMemMapSuccess;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return kMemMapTimeout;
        return SystemError();
    }
}

// TCP: the response is framed by its header, however the bytes are cut into segments. Any
// failure that leaves the stream in an unknown state (time-out, wrong kind, label or length)
// closes the socket, so that a late or surplus response can never be taken for the answer to a
// later request; those requests then fail at once with -9.
int TlvFrellIoMemMap::StreamReceive(std::uint8_t label, bool isRead, std::uint16_t piece,
                                    std::uint8_t* data, std::uint32_t start) {
    std::uint8_t buffer[kStreamReceiveBytes];
    std::size_t have = 0;
    auto fill = [&](std::size_t need) -> int {
        while (have < need) {
            std::size_t n = 0;
            const int result = SocketReceive(buffer + have, sizeof buffer - have, 0, start, &n);
            if (result != kMemMapSuccess) return result;
            if (n == 0) return kMemMapPeerClosed;
            have += n;
        }
        return kMemMapSuccess;
    };
    auto drop = [&](int result) {
        CloseSocket();
        return result;
    };

    // The transaction code and the label are known after four bytes.
    int result = fill(4);
    if (result != kMemMapSuccess) return drop(result);
    const std::uint8_t expectedTcode = isRead ? kTcodeReadBlockResponse : kTcodeWriteResponse;
    if (TcodeOf(buffer) != expectedTcode) {
        return drop(isRead ? kMemMapWrongReadResponse : kMemMapWrongWriteResponse);
    }
    if (LabelOf(buffer) != label) return drop(kMemMapLabelMismatch);

    if (!isRead) {
        result = fill(kWriteResponseBytes);
        if (result != kMemMapSuccess) return drop(result);
        if (have > kWriteResponseBytes) CloseSocket();  // surplus bytes: the stream is spoilt
        const std::uint8_t rcode = RcodeOf(buffer);
        return rcode ? MemMapDeviceError(rcode) : kMemMapSuccess;
    }

    result = fill(kReadResponseHeaderBytes);
    if (result != kMemMapSuccess) return drop(result);
    const std::uint8_t rcode = RcodeOf(buffer);
    const std::uint16_t dataLength = LoadBigEndian16(buffer + 12);
    if (rcode != 0) {
        // An error response carries no data; if its header says otherwise, what follows is
        // unknown.
        if (dataLength != 0 || have > kReadResponseHeaderBytes) CloseSocket();
        return MemMapDeviceError(rcode);
    }
    if (dataLength != piece) return drop(kMemMapWrongLength);
    const std::size_t whole = kReadResponseHeaderBytes + piece;
    result = fill(whole);
    if (result != kMemMapSuccess) return drop(result);
    if (have != whole) return drop(kMemMapWrongLength);
    std::uint8_t parsedLabel, parsedRcode;
    std::uint16_t parsedLength;
    ParseReadBlockResponse(buffer, &parsedLabel, &parsedRcode, &parsedLength, data);
    return kMemMapSuccess;
}

// UDP: one datagram per response. A datagram with another label is a late answer to an
// earlier request and is dropped; the wait goes on until the deadline.
int TlvFrellIoMemMap::DatagramReceive(std::uint8_t label, bool isRead, std::uint16_t piece,
                                      std::uint8_t* data, std::uint32_t start) {
    std::uint8_t buffer[kDatagramReceiveBytes];
    for (;;) {
        // MSG_TRUNC: the datagram's real length, even when it did not fit.
        std::size_t size = 0;
        const int result = SocketReceive(buffer, sizeof buffer, MSG_TRUNC, start, &size);
        if (result != kMemMapSuccess) return result;
        if (size == 0) return kMemMapPeerClosed;
        if (size < 4) return kMemMapWrongLength;
        if (LabelOf(buffer) != label) continue;

        if (!isRead) {
            if (size < kWriteResponseBytes) return kMemMapWrongLength;
            std::uint8_t parsedLabel, rcode;
            if (ParseWriteResponse(buffer, &parsedLabel, &rcode) != kMemMapSuccess) {
                return kMemMapWrongWriteResponse;
            }
            return rcode ? MemMapDeviceError(rcode) : kMemMapSuccess;
        }

        if (size < kReadResponseHeaderBytes) return kMemMapWrongLength;
        if (TcodeOf(buffer) != kTcodeReadBlockResponse) return kMemMapWrongReadResponse;
        const std::uint8_t rcode = RcodeOf(buffer);
        if (rcode != 0) return MemMapDeviceError(rcode);
        if (size != std::size_t{kReadResponseHeaderBytes} + piece) return kMemMapWrongLength;
        if (LoadBigEndian16(buffer + 12) != piece) return kMemMapWrongLength;
        std::uint8_t parsedLabel, parsedRcode;
        std::uint16_t parsedLength;
        ParseReadBlockResponse(buffer, &parsedLabel, &parsedRcode, &parsedLength, data);
        return kMemMapSuccess;
    }
}

// ---------------------------------------------------------------------------------------------
// Values

int TlvFrellIoMemMap::ReadQuadlet(std::uint32_t address, std::uint32_t* value) {
    std::uint8_t bytes[4];
    const int result = ReadBlock(address, 4, bytes);
    if (result == kMemMapSuccess) *value = LoadBigEndian32(bytes);
    return result;
}

int TlvFrellIoMemMap::WriteQuadlet(std::uint32_t address, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreBigEndian32(bytes, value);
    return WriteBlock(address, 4, bytes);
}

int TlvFrellIoMemMap::ReadFloat(std::uint32_t address, float* value) {
    std::uint32_t bits;
    const int result = ReadQuadlet(address, &bits);
    if (result == kMemMapSuccess) *value = std::bit_cast<float>(bits);
    return result;
}

int TlvFrellIoMemMap::WriteFloat(std::uint32_t address, float value) {
    return WriteQuadlet(address, std::bit_cast<std::uint32_t>(value));
}

int TlvFrellIoMemMap::ReadTwoQuadlets(std::uint32_t address, std::uint32_t* first,
                                      std::uint32_t* second) {
    std::uint8_t bytes[8];
    const int result = ReadBlock(address, 8, bytes);
    if (result == kMemMapSuccess) {
        *first = LoadBigEndian32(bytes);
        *second = LoadBigEndian32(bytes + 4);
    }
    return result;
}

int TlvFrellIoMemMap::WriteTwoQuadlets(std::uint32_t address, std::uint32_t first,
                                       std::uint32_t second) {
    std::uint8_t bytes[8];
    StoreBigEndian32(bytes, first);
    StoreBigEndian32(bytes + 4, second);
    return WriteBlock(address, 8, bytes);
}

namespace {

// The byte length of an array of count quadlets, or 0 when it cannot be one block.
std::uint16_t ArrayBytes(std::uint16_t count) {
    if (count == 0 || count > 0xFFFF / 4) return 0;
    return static_cast<std::uint16_t>(count * 4);
}

}  // namespace

int TlvFrellIoMemMap::ReadQuadletArray(std::uint32_t address, std::uint16_t count,
                                       std::int32_t* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    const int result = ReadBlock(address, bytes, block.get());
    if (result != kMemMapSuccess) return result;
    for (std::uint16_t i = 0; i < count; ++i) {
        values[i] = static_cast<std::int32_t>(LoadBigEndian32(block.get() + 4 * i));
    }
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteQuadletArray(std::uint32_t address, std::uint16_t count,
                                        const std::int32_t* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    for (std::uint16_t i = 0; i < count; ++i) {
        StoreBigEndian32(block.get() + 4 * i, static_cast<std::uint32_t>(values[i]));
    }
    return WriteBlock(address, bytes, block.get());
}

int TlvFrellIoMemMap::ReadFloatArray(std::uint32_t address, std::uint16_t count, float* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    const int result = ReadBlock(address, bytes, block.get());
    if (result != kMemMapSuccess) return result;
    for (std::uint16_t i = 0; i < count; ++i) values[i] = UnpackBigEndianFloat(block.get(), 4 * i);
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteFloatArray(std::uint32_t address, std::uint16_t count,
                                      const float* values) {
    const std::uint16_t bytes = ArrayBytes(count);
    if (bytes == 0) return kMemMapCountOutOfRange;
    auto block = TryAllocate(bytes);
    if (!block) return kMemMapOutOfMemory;
    for (std::uint16_t i = 0; i < count; ++i) PackBigEndianFloat(block.get(), 4 * i, values[i]);
    return WriteBlock(address, bytes, block.get());
}

int TlvFrellIoMemMap::ReadBankFloats(std::uint32_t address, std::span<float, 64> values) {
    std::uint8_t bytes[64 * 4];
    const int result = ReadBlock(address, sizeof bytes, bytes);
    if (result != kMemMapSuccess) return result;
    for (int i = 0; i < 64; ++i) values[i] = UnpackBigEndianFloat(bytes, 4 * i);
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::WriteBankFloats(std::uint32_t address, std::span<const float, 64> values) {
    std::uint8_t bytes[64 * 4];
    for (int i = 0; i < 64; ++i) PackBigEndianFloat(bytes, 4 * i, values[i]);
    return WriteBlock(address, sizeof bytes, bytes);
}

int TlvFrellIoMemMap::SendCommand(int code) {
    return WriteQuadlet(kCommandWordAddress, static_cast<std::uint32_t>(code));
}

int TlvFrellIoMemMap::ReadPowerUpClearFlag(std::uint32_t* flag) {
    return ReadQuadlet(kPowerUpFlagAddress, flag);
}

// ---------------------------------------------------------------------------------------------
// Packets

std::uint8_t TlvFrellIoMemMap::NextTransactionLabel() {
    ++transactionLabel_;
    if (transactionLabel_ >= 64) transactionLabel_ = 0;
    return transactionLabel_;
}

void TlvFrellIoMemMap::BuildReadBlockRequest(std::uint8_t* packet, int label,
                                             std::uint32_t address, std::uint16_t length) {
    BuildHeader(packet, label, kTcodeReadBlockRequest, address, length);
}

void TlvFrellIoMemMap::BuildWriteBlockRequest(std::uint8_t* packet, int label,
                                              std::uint32_t address, std::uint16_t length,
                                              const void* data) {
    BuildHeader(packet, label, kTcodeWriteBlockRequest, address, length);
    if (length > 0) std::memcpy(packet + kRequestHeaderBytes, data, length);
}

int TlvFrellIoMemMap::ParseReadBlockResponse(const std::uint8_t* packet, std::uint8_t* label,
                                             std::uint8_t* rcode, std::uint16_t* length,
                                             void* data) {
    if (TcodeOf(packet) != kTcodeReadBlockResponse) return kMemMapWrongReadResponse;
    if (label) *label = LabelOf(packet);
    if (rcode) *rcode = RcodeOf(packet);
    if (length) {
        *length = LoadBigEndian16(packet + 12);
        if (data && *length > 0) std::memcpy(data, packet + kReadResponseHeaderBytes, *length);
    }
    return kMemMapSuccess;
}

int TlvFrellIoMemMap::ParseWriteResponse(const std::uint8_t* packet, std::uint8_t* label,
                                         std::uint8_t* rcode) {
    if (TcodeOf(packet) != kTcodeWriteResponse) return kMemMapWrongWriteResponse;
    if (label) *label = LabelOf(packet);
    if (rcode) *rcode = RcodeOf(packet);
    return kMemMapSuccess;
}
