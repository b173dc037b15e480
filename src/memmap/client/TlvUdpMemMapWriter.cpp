/*
 * Implements the UDP writer: each public write builds one write-block request in the shared
 * request buffer with a fresh 6-bit transaction label, sends it as one datagram on the connected
 * socket, then polls in 100 ms slices until a 12-byte reply with the same label arrives, the reply
 * time-out passes or the stop event is set. Settings go as the value followed by its one's
 * complement, commands as one big-endian quadlet to the command word. Open must succeed first;
 * otherwise each request ends with kSocketFailure. The request and reply buffers are reused, so
 * one request is outstanding at a time.
 */
#include "memmap/client/TlvUdpMemMapWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "memmap/client/BigEndian.h"
#include "memmap/client/MemMapPacket.h"
#include "platform/Clock.h"
#include "platform/StopEvent.h"

TlvUdpMemMapWriter::TlvUdpMemMapWriter(const platform::StopEvent* stopEvent)
    : m_stopEvent(stopEvent) {}

TlvUdpMemMapWriter::~TlvUdpMemMapWriter() { Close(); }

int TlvUdpMemMapWriter::Open(CIpv4Address address, std::uint16_t port) {
    // An open writer keeps its existing peer even when a different address or port is passed.
    if (m_socket >= 0) return 0;
    // CLOEXEC keeps the descriptor out of programs started with exec.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 1;
    sockaddr_in peer{};
    FillSockAddr(address.GetValue(), port, &peer);
    // A connected datagram socket receives only from that peer, so replies from anyone else
    // never reach the label test.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(s);
        return 1;
    }
    m_socket = s;
    return 0;
}

void TlvUdpMemMapWriter::Close() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
}

void TlvUdpMemMapWriter::SetReplyTimeout(int ms) {
    // A time-out of 0 still allows one wait slice, because the elapsed time is tested only after
    // the first wait.
    m_replyTimeoutMs = ms < 0 ? 0u : static_cast<std::uint32_t>(ms);
}

int TlvUdpMemMapWriter::WriteIpSetting(std::uint32_t address, CIpv4Address value) {
    std::uint8_t data[8];
    StoreBigEndian32(data, value.GetValue());
    StoreBigEndian32(data + 4, ~value.GetValue());
    return SendAndWaitReply(BuildWriteRequest(address, data, sizeof data));
}

int TlvUdpMemMapWriter::SendCommand(DeviceCommand command) {
    std::uint8_t data[4];
    StoreBigEndian32(data, DeviceCommandCode(command));
    return SendAndWaitReply(BuildWriteRequest(kCommandWord, data, sizeof data));
}

int TlvUdpMemMapWriter::BuildWriteRequest(std::uint32_t address, const std::uint8_t* data,
                                          std::uint16_t length) {
    std::memset(m_request, 0, sizeof m_request);
    MemMapPacket::BuildWriteBlockRequest(m_request, NextTransactionLabel(), address, length,
                                             data);
    // A setting gives the header plus 8 bytes, a command the header plus 4.
    return MemMapPacket::kRequestHeaderBytes + length;
}

std::uint8_t TlvUdpMemMapWriter::NextTransactionLabel() {
    // Labels run 1, 2, … 63, then 0 and on again; the first request gets 1.
    m_transactionLabel = static_cast<std::uint8_t>((m_transactionLabel + 1) & 0x3F);
    return m_transactionLabel;
}

int TlvUdpMemMapWriter::SendAndWaitReply(int length) {
    if (m_socket < 0) return kSocketFailure;
    // The label is read back from the built request, so the reply is matched against exactly what
    // went out.
    const std::uint8_t label = MemMapPacket::LabelOf(m_request);
    ssize_t sent;
    // An interrupted send is repeated; MSG_NOSIGNAL keeps a failed send from raising SIGPIPE.
    do {
        sent = ::send(m_socket, m_request, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != length) return kSocketFailure;

    // The time-out counts from when the request was sent.
    const std::uint32_t start = platform::TickCount();
    while (!IsStopSet()) {
        switch (WaitReadable()) {
        case WaitOutcome::Failed:
            return kSocketFailure;
        case WaitOutcome::Stopped:
            return kStopped;
        case WaitOutcome::Readable: {
            // MSG_DONTWAIT keeps a wake-up without a datagram from blocking; a refused datagram
            // surfaces here as an error and ends the request.
            const ssize_t got = ::recv(m_socket, m_reply, sizeof m_reply, MSG_DONTWAIT);
            // EAGAIN, EWOULDBLOCK and EINTR fall through and count as no reply yet.
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return kSocketFailure;
            // Only a write response to this request ends the wait; anything else (other
            // lengths, a late reply to an earlier request) is dropped.
            if (got == kReplyBytes && MemMapPacket::LabelOf(m_reply) == label)
                return MemMapPacket::RcodeOf(m_reply) == 0 ? kOk : kDeviceError;
            break;
        }
        case WaitOutcome::Idle:
            break;
        }
        // Tested after every slice, dropped datagrams included, so unrelated traffic cannot
        // stretch the wait.
        if (GetElapsedTicks(start) > m_replyTimeoutMs) return kNoReply;
    }
    return kStopped;
}

TlvUdpMemMapWriter::WaitOutcome TlvUdpMemMapWriter::WaitReadable() {
    pollfd fds[2] = {{m_socket, POLLIN, 0}, {-1, POLLIN, 0}};
    nfds_t count = 1;
    // Without a wait handle the stop is noticed only by IsStopSet after a slice, up to 100 ms
    // late.
    if (m_stopEvent && m_stopEvent->WaitHandle() >= 0) {
        fds[1].fd = m_stopEvent->WaitHandle();
        count = 2;
    }
    const int ready = ::poll(fds, count, kWaitSliceMs);
    if (ready < 0) return errno == EINTR ? WaitOutcome::Idle : WaitOutcome::Failed;
    // A set stop wins even when a reply is already waiting.
    if (IsStopSet()) return WaitOutcome::Stopped;
    // An error pending on the socket (a refused datagram) is collected by the receive.
    if (fds[0].revents & (POLLIN | POLLERR)) return WaitOutcome::Readable;
    if (fds[0].revents & POLLNVAL) return WaitOutcome::Failed;
    return WaitOutcome::Idle;
}

bool TlvUdpMemMapWriter::IsStopSet() const { return m_stopEvent && m_stopEvent->IsSet(); }

void TlvUdpMemMapWriter::FillSockAddr(std::uint32_t ip, std::uint16_t port, sockaddr_in* address) {
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(ip);
    address->sin_port = htons(port);
}

// Start 0xFFFFFF00 and now 0x00000100 give 0x200 ticks.
std::uint32_t TlvUdpMemMapWriter::GetElapsedTicks(std::uint32_t start) {
    return platform::TickCount() - start;  // unsigned: right across the counter's wrap
}
