#include "memmap/client/MemMapSerialTransport.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/MemMapPacket.h"
#include "memmap/client/SerialFrame.h"
#include "platform/Clock.h"

namespace {

// Room for the largest reply frame: a 1024-byte read plus its 5-byte frame header and 16-byte
// response header.
constexpr std::size_t kSerialReplyBufferBytes = 1048;
static_assert(kSerialReplyBufferBytes >= kSerialReplyHeaderBytes +
                                             MemMapPacket::kReadResponseHeaderBytes +
                                             MemMapPacket::kMaxPieceBytes);
// How long the port may take to accept a frame's bytes.
constexpr std::uint32_t kPortWriteTimeoutMs = 1000;
// The result of a request on a line that hung up: the system's error for any further use of
// such a port.
constexpr int kSerialLineHungUp = EIO;

}  // namespace

MemMapSerialTransport::~MemMapSerialTransport() = default;

int MemMapSerialTransport::Kind() const { return MemMapPacket::kTransportSerial; }
std::uint16_t MemMapSerialTransport::PieceBytes() const { return MemMapPacket::kMaxPieceBytes; }
int MemMapSerialTransport::TimeoutResult() const { return kMemMapSerialTimeout; }

void MemMapSerialTransport::Close() { m_port.reset(); }

void MemMapSerialTransport::SetPortProblem(int error, const std::string& problem) {
    m_portError = error;
    m_portProblem = problem;
}

int MemMapSerialTransport::Open(std::unique_ptr<platform::TermiosDevice> device, int address,
                                int baud) {
    Close();
    m_address = static_cast<std::uint8_t>(address);
    m_baud = static_cast<std::uint32_t>(baud);
    m_portError = 0;
    m_portProblem.clear();
    if (!device) return kMemMapCommunicationError;
    auto port = std::make_unique<platform::SerialPort>(std::move(device));
    if (const int e = port->Configure(m_baud, m_portProblem); e != 0) {
        m_portError = e;
        return kMemMapCommunicationError;
    }
    m_port = std::move(port);
    return kMemMapSuccess;
}

int MemMapSerialTransport::SendFrame(const std::uint8_t* packet, std::uint16_t length) {
    const std::vector<std::uint8_t> frame = BuildSerialRequestFrame(m_address, packet, length);

    // The address byte alone with the ninth bit set ...
    if (const int e = m_port->SetParity(platform::SerialParity::Mark); e != 0) return e;
    const long first = m_port->Write(frame.data(), 1, kPortWriteTimeoutMs);
    if (first < 0) return static_cast<int>(-first);
    if (first == 0) return kMemMapSendIncomplete;
    // ... on the line before the parity changes for the rest of the frame.
    platform::SleepMs(GetAddressByteDelay(static_cast<int>(m_baud)));
    // Output held past the write time-out (flow control) ends the frame as a write that took
    // nothing.
    if (const int e = m_port->WaitTransmitted(kPortWriteTimeoutMs); e != 0)
        return e == ETIMEDOUT ? kMemMapSendIncomplete : e;
    if (const int e = m_port->SetParity(platform::SerialParity::Space); e != 0) return e;
    const std::size_t rest = frame.size() - 1;
    const long written = m_port->Write(frame.data() + 1, rest, kPortWriteTimeoutMs);
    if (written < 0) return static_cast<int>(-written);
    if (static_cast<std::size_t>(written) != rest) return kMemMapSendIncomplete;
    return kMemMapSuccess;
}

int MemMapSerialTransport::Exchange(const MemMapPiece& piece, const MemMapDeadline& deadline) {
    const MemMapResponseCheck& check = piece.check;
    m_port->DiscardInput();
    if (const int sent = SendFrame(piece.request, piece.requestBytes); sent != kMemMapSuccess)
        return sent;

    const std::size_t expected =
        kSerialReplyHeaderBytes + (check.IsRead() ? check.ReadResponseBytes() : check.HeaderBytes());
    std::uint8_t reply[kSerialReplyBufferBytes];
    std::size_t received = 0;
    while (received < expected && !SerialReplyComplete(reply, received)) {
        // Zero once the deadline passed: a last look, so that a reply that came in time is taken
        // even when this thread was held up past the deadline (the send counts against it).
        const int ready = m_port->WaitReadable(deadline.RemainingMs());
        if (ready < 0) return -ready;
        if (ready == 0) {
            if (deadline.Passed()) return kMemMapSerialTimeout;
            continue;
        }
        const long n = m_port->Read(reply + received, expected - received);
        if (n < 0) return static_cast<int>(-n);
        received += static_cast<std::size_t>(n);
        if (n > 0) continue;
        // Nothing to read though the port said there was. A line that hung up (an adapter
        // pulled, the far end of a virtual port closed) gives nothing ever again: the
        // connection is over. Otherwise the deadline holds whatever the port reports.
        if (ready == platform::TermiosDevice::kPollHungUp) {
            Close();
            return kSerialLineHungUp;
        }
        if (deadline.Passed()) return kMemMapSerialTimeout;
        platform::SleepMs(1);
    }

    std::uint16_t lengthField = 0;
    if (const int checked = CheckSerialReply(reply, received, lengthField);
        checked != kMemMapSuccess)
        return checked;
    const std::uint8_t* packet = reply + kSerialReplyHeaderBytes;
    const std::size_t packetBytes = received - kSerialReplyHeaderBytes;
    if (check.IsRead() && packetBytes != lengthField) {
        // More arrived than the frame claims: at best an error response worth reporting.
        if (packetBytes <= check.HeaderBytes()) return kMemMapWrongLength;
        const int header = check.CheckHeader(packet);
        return header == kMemMapSuccess ? kMemMapWrongLength : header;
    }
    return check.Check(packet, lengthField, piece.data);
}
