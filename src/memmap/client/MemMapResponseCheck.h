#pragma once
// The one test of a response against the request it answers, used by every road (stream,
// datagram, serial line and pass-through): the transaction code, the label, the device's
// response code and, for a read, the length. A stream that receives a response in parts asks
// the early questions as soon as their bytes are in.

#include <cstddef>
#include <cstdint>

class MemMapResponseCheck {
public:
    // The request: its label, whether it reads, and the data bytes it reads or writes.
    MemMapResponseCheck(std::uint8_t label, bool isRead, std::uint16_t piece)
        : m_label(label), m_isRead(isRead), m_piece(piece) {}

    std::uint8_t Label() const { return m_label; }
    bool IsRead() const { return m_isRead; }
    std::uint16_t Piece() const { return m_piece; }

    // Bytes that decide the transaction code and the label.
    static constexpr std::size_t kStartBytes = 4;
    // The response header: 16 bytes for a read-block response, the 12 of a write response.
    std::size_t HeaderBytes() const;
    // A read-block response carrying the piece: header and piece.
    std::size_t ReadResponseBytes() const;

    // The transaction code (-19 for a read, -1 for a write), then the label (-20); 1 when both
    // fit. Needs kStartBytes bytes.
    int CheckStart(const std::uint8_t* packet) const;
    // CheckStart, then the device's response code (0xE000 + rcode). Needs HeaderBytes bytes.
    int CheckHeader(const std::uint8_t* packet) const;
    // Whether a read response's length field names exactly the piece.
    bool LengthIsPiece(const std::uint8_t* header) const;
    // A whole response of `bytes` bytes: shorter than its header -17; CheckHeader; a read must
    // then carry exactly the piece (length field and bytes alike, else -17), which goes to data.
    int Check(const std::uint8_t* packet, std::size_t bytes, std::uint8_t* data) const;

private:
    std::uint8_t m_label;
    bool m_isRead;
    std::uint16_t m_piece;
};
