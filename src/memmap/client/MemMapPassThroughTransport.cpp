#include "memmap/client/MemMapPassThroughTransport.h"

#include <cstring>

#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/MemMapPacket.h"
#include "memmap/client/MemMapSocketTransport.h"
#include "memmap/client/SerialFrame.h"
#include "memmap/client/TlvFrellIoMemMap.h"

int MemMapPassThroughTransport::Kind() const { return MemMapPacket::kTransportPassThrough; }
std::uint16_t MemMapPassThroughTransport::PieceBytes() const { return kPassThroughMaxPieceBytes; }
int MemMapPassThroughTransport::TimeoutResult() const { return kMemMapTimeout; }
bool MemMapPassThroughTransport::IsOpen() const { return m_controller.IsOpen(); }
void MemMapPassThroughTransport::Close() { m_controller.Close(); }

void MemMapPassThroughTransport::SetPort(int controllerPort, int address, int baud, bool twoWire) {
    m_controllerPort = controllerPort;
    m_address = static_cast<std::uint8_t>(address);
    m_baud = static_cast<std::uint32_t>(baud);
    m_twoWire = twoWire;
}

// The call's deadline is not used: each request to the controller carries the request
// time-out of its own, as the controller's serial exchange for one piece may take most of it.
int MemMapPassThroughTransport::Exchange(const MemMapPiece& piece, const MemMapDeadline&) {
    const MemMapResponseCheck& check = piece.check;
    const std::uint32_t commandAddress = GetPassThroughCommandAddress(m_controllerPort);
    const std::uint32_t dataAddress = GetPassThroughDataAddress(m_controllerPort);
    const std::uint32_t timeoutMs = m_client.GetRequestTimeout();

    // The serial request (its label taken before the controller's requests advance the
    // client's label) behind its data header.
    std::uint8_t block[kPassThroughDataHeaderBytes + MemMapPacket::kRequestHeaderBytes +
                       kPassThroughMaxPieceBytes];
    BuildPassThroughDataHeader(block, m_address, piece.requestBytes);
    std::memcpy(block + kPassThroughDataHeaderBytes, piece.request, piece.requestBytes);

    const auto setUp = BuildPassThroughCommandBlock(true, m_baud, m_twoWire, timeoutMs);
    int result = m_client.WriteBlockOn(m_controller, commandAddress, kPassThroughCommandBlockBytes,
                                      setUp.data(), m_client.RequestDeadline(timeoutMs));
    if (result == kMemMapSuccess) {
        result = m_client.WriteBlockOn(
            m_controller, dataAddress,
            static_cast<std::uint16_t>(kPassThroughDataHeaderBytes + piece.requestBytes), block,
            m_client.RequestDeadline(timeoutMs));
    }
    if (result == kMemMapSuccess) {
        // What the controller left in the data area: 4 bytes, then the serial device's
        // response. A write's answer is read as long as the data it carried, as the controller
        // expects; only its first 12 bytes are looked at.
        std::uint8_t answer[kPassThroughReplySkipBytes +
                            MemMapPacket::kReadResponseHeaderBytes + kPassThroughMaxPieceBytes];
        const std::size_t responseBytes = check.HeaderBytes() + check.Piece();
        result = m_client.ReadBlockOn(
            m_controller, dataAddress,
            static_cast<std::uint16_t>(kPassThroughReplySkipBytes + responseBytes), answer,
            m_client.RequestDeadline(timeoutMs));
        if (result == kMemMapSuccess)
            result = check.Check(answer + kPassThroughReplySkipBytes, responseBytes, piece.data);
    }
    // Always close the exchange on the controller's port, whatever happened, a stop request
    // included: the controller's port must not be left open for the next user.
    const auto closing = BuildPassThroughCommandBlock(false, m_baud, m_twoWire, timeoutMs);
    m_client.WriteBlockOn(m_controller, commandAddress, kPassThroughCommandBlockBytes,
                         closing.data(), MemMapDeadline::After(timeoutMs));
    return result;
}
