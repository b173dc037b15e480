/*
 * Builds and checks the bytes of the two serial roads. A table-driven CRC-16 serves both sides:
 * the request frame takes its CRC while its own two CRC bytes are still zero, and the reply check
 * recomputes it with those bytes read as zero. The pass-through helpers give a controller port's
 * command and data area addresses and lay out the command block and the data header as big-endian
 * words. None of the functions keeps state, so they may be called in any order.
 */
#include "memmap/client/SerialFrame.h"

#include <algorithm>

#include "memmap/client/BigEndian.h"
#include "memmap/client/DeviceErrorText.h"

namespace {

// Each entry is the reflected CRC of one byte value shifted through eight bits. Index 0 stays 0,
// and index 1 becomes 0xA001 on its first shift.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

// Built at compile time, so no call pays for the table and no order of first use matters.
constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

// Carries a running CRC over more bytes, so one CRC can span pieces that are not contiguous, as
// CheckSerialReply needs. The low byte of the CRC, mixed with the data byte, picks the table
// entry.
std::uint16_t Crc16Update(std::uint16_t crc, const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFF]);
    return crc;
}

}  // namespace

std::uint16_t ComputeCrc16(const std::uint8_t* data, std::size_t length) {
    return Crc16Update(0, data, length);
}

std::vector<std::uint8_t> BuildSerialRequestFrame(std::uint8_t address, const std::uint8_t* packet,
                                                  std::uint16_t length) {
    // Zero-filled, so bytes 2 and 3 are still 0 when the CRC is computed over the whole frame
    // below; storing the CRC first would spoil the check. A 20-byte packet gives a 26-byte frame.
    std::vector<std::uint8_t> frame(kSerialRequestHeaderBytes + length, 0);
    frame[0] = address;
    frame[1] = kSerialFrameMarker;
    StoreBigEndian16(&frame[4], length);
    std::copy(packet, packet + length, frame.begin() + kSerialRequestHeaderBytes);
    StoreBigEndian16(&frame[2], ComputeCrc16(frame.data(), frame.size()));
    return frame;
}

// Needs at least one byte past the 5-byte header before the length field counts. With a length
// field of 4, 9 received bytes complete the reply and 8 do not; a zero-length reply needs 6.
bool SerialReplyComplete(const std::uint8_t* reply, std::size_t received) {
    return received > kSerialReplyHeaderBytes &&
           LoadBigEndian16(reply + 3) <= received - kSerialReplyHeaderBytes;
}

int CheckSerialReply(const std::uint8_t* reply, std::size_t received, std::uint16_t& packetLength) {
    if (received < kSerialReplyHeaderBytes) return kMemMapWrongLength;
    // Set before the length check, so the caller sees the claimed length even when the result is
    // -17.
    packetLength = LoadBigEndian16(reply + 3);
    // The CRC runs over what the length field claims; a claim beyond the bytes present is a
    // reply of the wrong length, not a reason to read past them.
    if (packetLength > received - kSerialReplyHeaderBytes) return kMemMapWrongLength;
    // The frame is rebuilt for the CRC in three pieces without copying: the frame byte, two zeros
    // in place of the CRC, then the length field and the claimed packet. Bytes past the claimed
    // length stay out of the CRC.
    static constexpr std::uint8_t kZeros[2] = {0, 0};
    std::uint16_t crc = Crc16Update(0, reply, 1);
    crc = Crc16Update(crc, kZeros, 2);
    crc = Crc16Update(crc, reply + 3, 2u + packetLength);
    return crc == LoadBigEndian16(reply + 1) ? kMemMapSuccess : kMemMapSerialCrcMismatch;
}

// Slower lines take longer per byte, so the pause grows as the rate falls: 19200 gives 1 ms, 9600
// gives 10, 1200 gives 20, 300 gives 40.
std::uint32_t GetAddressByteDelay(int baud) {
    if (baud > 9600) return 1;
    if (baud > 1200) return 10;
    if (baud > 600) return 20;
    return 40;
}

std::uint32_t GetPassThroughCommandAddress(int controllerPort) {
    switch (controllerPort) {
    case 1: return 0xF032A000;
    case 2: return 0xF032B000;
    case 3: return 0xF032C000;
    case 4: return 0xF032D000;
    case 5: return 0xF032E000;
    default: return 0xF0329000;
    }
}

// The data area lies 0x100 past the command area, so port 1 gives 0xF032A100, and any port number
// outside 1 to 5 gives port 0's data area.
std::uint32_t GetPassThroughDataAddress(int controllerPort) {
    return GetPassThroughCommandAddress(controllerPort) + 0x100;
}

std::array<std::uint8_t, kPassThroughCommandBlockBytes> BuildPassThroughCommandBlock(
    bool active, std::uint32_t baud, bool twoWire, std::uint32_t timeoutMs) {
    // Seven four-byte words fill the 28-byte block exactly, at offsets 0 to 24. The character that
    // twoWire picks is stored as its code in a full word.
    const std::uint32_t words[7] = {
        active ? 1u : 0u, baud, 8, 0x4D44, 1, twoWire ? std::uint32_t{'H'} : std::uint32_t{'F'},
        timeoutMs};
    std::array<std::uint8_t, kPassThroughCommandBlockBytes> block{};
    for (int i = 0; i < 7; ++i) StoreBigEndian32(&block[4 * i], words[i]);
    return block;
}

void BuildPassThroughDataHeader(std::uint8_t* header, std::uint8_t address,
                                std::uint32_t packetLength) {
    // Each value takes a full big-endian word, the one-byte address included, so the header needs
    // 12 bytes of room.
    StoreBigEndian32(header, address);
    StoreBigEndian32(header + 4, kSerialFrameMarker);
    StoreBigEndian32(header + 8, packetLength);
}
