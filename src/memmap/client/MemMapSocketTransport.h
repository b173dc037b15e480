#pragma once
// The socket road: a TCP or UDP socket to the device. Every send and receive ends by the
// call's one deadline: a receive blocks under a socket time-out that ends well before it and
// waits out the rest with poll(), so a time-out returns at its deadline.
//
// A request that times out ends only itself: its answer may still come. UDP drops a datagram
// of another label; TCP reads past the whole late answer (its header gives its length) before
// the next request's own, and closes only when the stream can no longer be framed.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "memmap/client/MemMapTransport.h"

namespace platform {
class HostResolver;
}

class MemMapSocketTransport : public MemMapTransport {
public:
    MemMapSocketTransport() = default;
    ~MemMapSocketTransport() override;
    MemMapSocketTransport(const MemMapSocketTransport&) = delete;
    MemMapSocketTransport& operator=(const MemMapSocketTransport&) = delete;

    // Resolves the host (up to 7 attempts, 100 ms apart), creates the socket of the type
    // (1 stream, 2 datagram) and starts a non-blocking connect: 1; -4 when the host does not
    // resolve or the socket cannot be made; the system error of a connect refused at once
    // (kept for PollConnect as well).
    int Open(const char* host, int port, int socketType, platform::HostResolver& resolver);
    // Waits up to `wait` for the pending connect: 1 connected, -7 not yet, -15 for an odd
    // wake-up, a poll failure's system error; a failed connect closes the socket and gives its
    // error.
    int PollConnect(std::chrono::nanoseconds wait);

    int Descriptor() const { return m_fd; }
    int SocketType() const { return m_socketType; }
    void SetSocketType(int socketType) { m_socketType = socketType; }

    int Kind() const override;
    std::uint16_t PieceBytes() const override;
    int TimeoutResult() const override;
    bool IsOpen() const override { return m_fd >= 0; }
    int Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) override;
    void Close() override;

private:
    bool IsStream() const;
    // The request out whole: -2 when the deadline passed before any of it left, -14 when only
    // part of it did, or the system error.
    int SendAll(const std::uint8_t* bytes, std::size_t count, const MemMapDeadline& deadline);
    // One receive by the deadline: 1 with the byte count (0 when the peer closed), -2 once the
    // deadline passed, or the system error.
    int Receive(std::uint8_t* buffer, std::size_t capacity, int flags,
                const MemMapDeadline& deadline, std::size_t* received);
    int StreamReceive(const MemMapPiece& piece, const MemMapDeadline& deadline);
    int DatagramReceive(const MemMapPiece& piece, const MemMapDeadline& deadline);

    int m_fd = -1;
    int m_socketType = 1;
    int m_pendingConnectError = 0;  // a connect that failed at once, for PollConnect
    std::uint32_t m_appliedReceiveWaitMs = 0;  // the socket's receive time-out (0: none set)

    // TCP: the requests that timed out since the last answer came, by label; their answers are
    // read past when they arrive. Answers keep the order of the requests, so once a later
    // request's own answer is in, none of these is still on its way.
    struct OwedAnswer {
        bool owed = false;
        bool isRead = false;
        std::uint16_t piece = 0;
    };
    std::array<OwedAnswer, 64> m_owed{};
};
