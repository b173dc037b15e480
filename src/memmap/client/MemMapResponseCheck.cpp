/*
 * Tests a response against the label, direction and piece size of the request it answers, in
 * stages that a receiver can run as bytes arrive: CheckStart on the first four bytes, CheckHeader
 * once the header is in, and Check on the whole response. Each stage runs the earlier one first
 * and returns the first failing code.
 */
#include "memmap/client/MemMapResponseCheck.h"

#include <cstring>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/MemMapPacket.h"

std::size_t MemMapResponseCheck::HeaderBytes() const {
    return m_isRead ? std::size_t{MemMapPacket::kReadResponseHeaderBytes}
                   : std::size_t{MemMapPacket::kWriteResponseBytes};
}

std::size_t MemMapResponseCheck::ReadResponseBytes() const {
    return std::size_t{MemMapPacket::kReadResponseHeaderBytes} + m_piece;
}

int MemMapResponseCheck::CheckStart(const std::uint8_t* packet) const {
    if (m_isRead) {
        if (MemMapPacket::TcodeOf(packet) != MemMapPacket::kTcodeReadBlockResponse)
            return kMemMapWrongReadResponse;
    } else if (MemMapPacket::TcodeOf(packet) != MemMapPacket::kTcodeWriteResponse) {
        return kMemMapWrongWriteResponse;
    }
    if (MemMapPacket::LabelOf(packet) != m_label) return kMemMapLabelMismatch;
    return kMemMapSuccess;
}

int MemMapResponseCheck::CheckHeader(const std::uint8_t* packet) const {
    if (const int start = CheckStart(packet); start != kMemMapSuccess) return start;
    const std::uint8_t rcode = MemMapPacket::RcodeOf(packet);
    // Any nonzero response code fails the response, even when the transaction code and label fit.
    return rcode != 0 ? MemMapDeviceError(rcode) : kMemMapSuccess;
}

bool MemMapResponseCheck::LengthIsPiece(const std::uint8_t* header) const {
    return LoadBigEndian16(header + 12) == m_piece;
}

int MemMapResponseCheck::Check(const std::uint8_t* packet, std::size_t bytes,
                               std::uint8_t* data) const {
    // The size test comes first, so the header checks never read past what arrived: a 10-byte read
    // response fails here with -17.
    if (bytes < HeaderBytes()) return kMemMapWrongLength;
    if (const int header = CheckHeader(packet); header != kMemMapSuccess) return header;
    // A write response carries no data, so a header that passes ends the check.
    if (!m_isRead) return kMemMapSuccess;
    // Never more data than the piece the caller has room for, and never less reported as done.
    if (bytes != ReadResponseBytes() || !LengthIsPiece(packet)) return kMemMapWrongLength;
    // With a piece of 512, only a 528-byte response whose length field says 512 gets here, and the
    // 512 bytes after its header go to data.
    if (m_piece > 0) std::memcpy(data, packet + MemMapPacket::kReadResponseHeaderBytes, m_piece);
    return kMemMapSuccess;
}
