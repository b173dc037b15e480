/*
 * Tests the serial framing helpers against hand-built bytes. Frames are an address byte (requests
 * only), a 0x02 start byte, a two-byte CRC, a big-endian packet length and the packet. A local
 * bit-at-a-time CRC and reply builder give checks that do not share the code under test. Further
 * cases cover the address-byte delay chosen by baud rate and the pass-through port areas and
 * blocks.
 */
#include "memmap/client/SerialFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "memmap/client/DeviceErrorText.h"

namespace {

// Bit-at-a-time CRC-16/ARC, independent of the table the code uses.
std::uint16_t ReferenceCrc(const std::vector<std::uint8_t>& bytes) {
    // Starts from 0 with no final XOR; each byte goes into the low bits, then eight right shifts,
    // XORing 0xA001 whenever the bit shifted out was set.
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// A reply frame around a packet, with a correct CRC.
std::vector<std::uint8_t> ReplyFrame(const std::vector<std::uint8_t>& packet) {
    // The CRC bytes stay zero while the CRC is computed; a 20-byte packet puts 0x00, 0x14 in the
    // length field.
    std::vector<std::uint8_t> reply = {0x02, 0, 0, static_cast<std::uint8_t>(packet.size() >> 8),
                                       static_cast<std::uint8_t>(packet.size())};
    reply.insert(reply.end(), packet.begin(), packet.end());
    const std::uint16_t crc = ReferenceCrc(reply);
    // The CRC covers header and packet and is stored high byte first.
    reply[1] = static_cast<std::uint8_t>(crc >> 8);
    reply[2] = static_cast<std::uint8_t>(crc);
    return reply;
}

TEST(SerialFrame, CrcIsCrc16Arc) {
    const char* check = "123456789";
    // The standard check input for CRC-16/ARC must give 0xBB3D; empty input returns the initial
    // value 0.
    EXPECT_EQ(ComputeCrc16(reinterpret_cast<const std::uint8_t*>(check), 9), 0xBB3D);
    EXPECT_EQ(ComputeCrc16(nullptr, 0), 0);
    std::vector<std::uint8_t> all(300);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(ComputeCrc16(all.data(), all.size()), ReferenceCrc(all));
}

TEST(SerialFrame, RequestFrameOfAFourByteRead) {
    // Read-block request, label 1, 4 bytes at 0xF0300020.
    const std::vector<std::uint8_t> packet = {0,    0,    0x04, 0x50, 0,    0,    0xFF, 0xFF,
                                              0xF0, 0x30, 0x00, 0x20, 0x00, 0x04, 0,    0};
    // Address byte 5, then the 5-byte reply layout, then 16 packet bytes: 1 + 5 + 16 = 22.
    const auto frame = BuildSerialRequestFrame(5, packet.data(), 16);
    ASSERT_EQ(frame.size(), 22u);
    EXPECT_EQ(frame[0], 0x05);
    EXPECT_EQ(frame[1], 0x02);
    EXPECT_EQ(frame[4], 0x00);
    EXPECT_EQ(frame[5], 0x10);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), frame.begin() + 6));
    auto zeroed = frame;
    // The request CRC is likewise computed over the frame with its own field zeroed, address byte
    // included.
    zeroed[2] = zeroed[3] = 0;
    const std::uint16_t crc = ReferenceCrc(zeroed);
    EXPECT_EQ(frame[2], crc >> 8);
    EXPECT_EQ(frame[3], crc & 0xFF);
}

TEST(SerialFrame, ReplyCompletionAndChecks) {
    const std::vector<std::uint8_t> packet(20, 0xAB);
    const auto reply = ReplyFrame(packet);
    std::uint16_t length = 0;

    // Complete only once the whole claimed packet is in.
    EXPECT_FALSE(SerialReplyComplete(reply.data(), 5));
    EXPECT_FALSE(SerialReplyComplete(reply.data(), reply.size() - 1));
    EXPECT_TRUE(SerialReplyComplete(reply.data(), reply.size()));

    EXPECT_EQ(CheckSerialReply(reply.data(), reply.size(), length), kMemMapSuccess);
    EXPECT_EQ(length, 20);

    // Any one corrupted byte, header or packet, fails the CRC.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{5}, reply.size() - 1}) {
        auto bad = reply;
        bad[i] ^= 0x10;
        EXPECT_EQ(CheckSerialReply(bad.data(), bad.size(), length), kMemMapSerialCrcMismatch) << i;
    }

    // A length field claiming more than arrived is a wrong length, and the check stays inside
    // the bytes given (the sanitizer build would see a read past them).
    auto overclaim = reply;
    // The length becomes 0xFF14, far beyond the 25 bytes present.
    overclaim[4] = 0xFF;
    std::vector<std::uint8_t> exact(overclaim.begin(), overclaim.end());
    EXPECT_EQ(CheckSerialReply(exact.data(), exact.size(), length), kMemMapWrongLength);
    // Three bytes cannot hold the five-byte header.
    EXPECT_EQ(CheckSerialReply(reply.data(), 3, length), kMemMapWrongLength);
}

TEST(SerialFrame, AddressByteDelayByBaudRate) {
    const struct {
        int baud;
        std::uint32_t ms;
    } cases[] = {{230400, 1}, {19200, 1}, {9601, 1}, {9600, 10}, {1201, 10},
                 {1200, 20},  {601, 20},  {600, 40}, {300, 40}};
    for (const auto& c : cases) EXPECT_EQ(GetAddressByteDelay(c.baud), c.ms) << c.baud;
}

TEST(SerialFrame, PassThroughPortAreas) {
    const struct {
        int port;
        std::uint32_t command;
    } cases[] = {{0, 0xF0329000}, {1, 0xF032A000}, {2, 0xF032B000},
                 {3, 0xF032C000}, {4, 0xF032D000}, {5, 0xF032E000},
                 {6, 0xF0329000}, {7, 0xF0329000}, {-1, 0xF0329000}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPassThroughCommandAddress(c.port), c.command) << c.port;
        EXPECT_EQ(GetPassThroughDataAddress(c.port), c.command + 0x100) << c.port;
    }
}

TEST(SerialFrame, PassThroughBlocks) {
    const auto open = BuildPassThroughCommandBlock(true, 115200, true, 1500);
    const std::uint8_t expected[28] = {0, 0, 0, 1,   0,    0x01, 0xC2, 0x00, 0, 0,
                                       0, 8, 0, 0,   0x4D, 0x44, 0,    0,    0, 1,
                                       0, 0, 0, 'H', 0,    0,    0x05, 0xDC};
    EXPECT_EQ(std::memcmp(open.data(), expected, 28), 0);
    const auto close = BuildPassThroughCommandBlock(false, 115200, false, 1500);
    // Clearing both flags changes byte 3 to 0 and byte 23 to 'F'.
    EXPECT_EQ(close[3], 0);
    EXPECT_EQ(close[23], 'F');

    std::uint8_t header[12];
    // Byte 3 holds the label 0xFE and the last two bytes hold 1012 big-endian.
    BuildPassThroughDataHeader(header, 0xFE, 1012);
    const std::uint8_t expectedHeader[12] = {0, 0, 0, 0xFE, 0, 0, 0, 2, 0, 0, 0x03, 0xF4};
    EXPECT_EQ(std::memcmp(header, expectedHeader, 12), 0);
}

}  // namespace
