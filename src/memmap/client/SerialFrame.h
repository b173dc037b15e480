#pragma once
// The byte layouts of the two serial roads to a device, as pure functions.
//
// Serial line: each request packet travels in a frame that starts with the device's address
// byte (sent with the ninth bit set), protected by CRC-16/ARC:
//   request  [address][2][CRC hi][CRC lo][length hi][length lo][packet ...]
//   reply           [frame byte][CRC hi][CRC lo][length hi][length lo][packet ...]
// The CRC covers the whole frame with its own two bytes taken as 0.
//
// Pass-through: a controller forwards the exchange on one of its serial ports. The client
// writes a command block to the port's command area, the serial request (behind a 12-byte
// header) to its data area, and reads the reply back from the data area.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// CRC-16/ARC: polynomial 0x8005 reflected (0xA001), initial value 0, no final exclusive-or.
std::uint16_t ComputeCrc16(const std::uint8_t* data, std::size_t length);

inline constexpr std::uint8_t kSerialFrameMarker = 2;
inline constexpr std::size_t kSerialRequestHeaderBytes = 6;
inline constexpr std::size_t kSerialReplyHeaderBytes = 5;

// The request frame around a packet (packet length + 6 bytes).
std::vector<std::uint8_t> BuildSerialRequestFrame(std::uint8_t address, const std::uint8_t* packet,
                                                  std::uint16_t length);

// True once more than the reply header has arrived and the length field claims no more packet
// bytes than arrived.
bool SerialReplyComplete(const std::uint8_t* reply, std::size_t received);

// Checks a reply of `received` bytes: 1 with packetLength = its length field; -17 when the
// length field claims more bytes than arrived (or not even a header arrived); -24 when the CRC
// over header and claimed packet does not match.
int CheckSerialReply(const std::uint8_t* reply, std::size_t received, std::uint16_t& packetLength);

// The pause after the address byte, in ms: the line must carry it before the parity changes.
std::uint32_t GetAddressByteDelay(int baud);

// --- pass-through ---------------------------------------------------------------------------

inline constexpr std::size_t kPassThroughCommandBlockBytes = 28;
inline constexpr std::size_t kPassThroughDataHeaderBytes = 12;
// 996 data bytes plus the data header and a request header make one 1024-byte socket request.
inline constexpr std::uint16_t kPassThroughMaxPieceBytes = 996;
// What the controller puts in front of the serial device's response in its data area.
inline constexpr std::size_t kPassThroughReplySkipBytes = 4;

// Command area of a controller serial port: ports 1 to 5, else port 0's.
std::uint32_t GetPassThroughCommandAddress(int controllerPort);
std::uint32_t GetPassThroughDataAddress(int controllerPort);

// The command block: seven big-endian words (active, baud, 8, 'MD', 1, 'H' or 'F', time-out).
std::array<std::uint8_t, kPassThroughCommandBlockBytes> BuildPassThroughCommandBlock(
    bool active, std::uint32_t baud, bool twoWire, std::uint32_t timeoutMs);

// The data header: three big-endian words (address, 2, packet length).
void BuildPassThroughDataHeader(std::uint8_t* header, std::uint8_t address,
                                std::uint32_t packetLength);
