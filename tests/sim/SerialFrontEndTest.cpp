// The simulated device's serial face over a pseudo-terminal, driven with raw bytes: what a
// device on a multidrop line answers and what it ignores.

#include "sim/SerialFrontEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "memmap/client/BigEndian.h"
#include "memmap/client/SerialFrame.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

// The one quadlet address that every request frame built by ReadFrame reads; SetUp stores the
// value the successful reply must carry back.
constexpr std::uint32_t kBase = 0xF0D00000;

class SerialFace : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(front.StartPty(&error)) << error;
        // StartPty creates the pseudo-terminal and the test opens its other end; O_NOCTTY keeps it
        // from becoming the test process's controlling terminal.
        fd = ::open(front.TerminalPath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        // Raw mode stops the terminal layer from echoing, buffering by line or translating bytes,
        // any of which would alter the binary frames.
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
        device.SetQuadlet(kBase, 0x11223344);
    }
    void TearDown() override {
        if (fd >= 0) ::close(fd);
    }

    void Send(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What arrives until `expected` bytes are in or the line stays quiet for quietMs.
    std::vector<std::uint8_t> Receive(std::size_t expected = 25, int quietMs = 500) {
        std::vector<std::uint8_t> got;
        pollfd p{fd, POLLIN, 0};
        // The loop ends once `expected` bytes have arrived, when poll returns 0 after quietMs of
        // silence, or on a poll or read failure.
        while (got.size() < expected && ::poll(&p, 1, quietMs) == 1) {
            std::uint8_t chunk[256];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }
    static std::vector<std::uint8_t> ReadFrame(std::uint8_t address, std::uint8_t label) {
        std::uint8_t request[16];
        TlvFrellIoMemMap::BuildReadBlockRequest(request, label, kBase, 4);
        return BuildSerialRequestFrame(address, request, 16);
    }

    devsim::DeviceSimulator device;
    // The front end answers only address 5, so ReadFrame(6, ...) is another device's frame.
    devsim::SerialFrontEnd front{device, 5};
    int fd = -1;
};

TEST_F(SerialFace, AnswersItsOwnFramesWithACheckedReply) {
    // The reply must still come, so the front end has to skip stray bytes before a frame starts.
    auto bytes = std::vector<std::uint8_t>{0x00, 0xFF, 0x02};  // line noise before the frame
    const auto frame = ReadFrame(5, 9);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    Send(bytes);
    const auto reply = Receive();
    // The reply is a 5-byte serial header plus a 20-byte packet whose data quadlet sits at offset
    // 16.
    ASSERT_EQ(reply.size(), 5u + 20u);
    std::uint16_t length = 0;
    EXPECT_EQ(CheckSerialReply(reply.data(), reply.size(), length), 1);
    EXPECT_EQ(length, 20);
    const std::uint8_t* packet = reply.data() + 5;
    EXPECT_EQ(packet[3] >> 4, 7);
    // The request's label, 9, comes back in byte 2 above its two low bits.
    EXPECT_EQ(packet[2] >> 2, 9);
    EXPECT_EQ(LoadBigEndian32(packet + 16), 0x11223344u);
    EXPECT_EQ(front.FramesHandled(), 1u);
}

TEST_F(SerialFace, IgnoresOtherAddressesDamagedAndAbandonedFrames) {
    Send(ReadFrame(6, 1));  // another device's frame
    auto damaged = ReadFrame(5, 2);
    // A single flipped bit inside the frame is enough to fail its check, so no reply may follow.
    damaged[10] ^= 0x40;
    Send(damaged);
    const auto abandoned = ReadFrame(5, 3);
    // Only the first 9 bytes are sent; the complete frame sent later must still be recognised
    // after this cut-off one.
    Send(std::vector<std::uint8_t>(abandoned.begin(), abandoned.begin() + 9));
    EXPECT_TRUE(Receive(1, 150).empty());
    EXPECT_EQ(front.FramesHandled(), 0u);
    EXPECT_GT(front.FramesIgnored(), 0u);

    Send(ReadFrame(5, 4));
    const auto reply = Receive();
    ASSERT_EQ(reply.size(), 25u);
    EXPECT_EQ(reply[5 + 2] >> 2, 4);
    // None of the three ignored frames reached the device: only the final valid one counts.
    EXPECT_EQ(device.RequestCount(), 1u);
}

TEST_F(SerialFace, SerialFaultsSpoilTheNextReply) {
    std::uint16_t length = 0;
    // Each fault spoils one reply; the third exchange shows the line is back to normal.
    front.AddSerialFault(devsim::SerialFault::CorruptReply);
    Send(ReadFrame(5, 1));
    auto reply = Receive();
    ASSERT_EQ(reply.size(), 25u);
    EXPECT_EQ(CheckSerialReply(reply.data(), reply.size(), length), kMemMapSerialCrcMismatch);

    // With 3 here the header's length field reads 23 where a correct reply carries 20.
    front.AddSerialFault(devsim::SerialFault::OverclaimLength, 1, 3);
    Send(ReadFrame(5, 2));
    reply = Receive();
    ASSERT_EQ(reply.size(), 25u);
    EXPECT_EQ(LoadBigEndian16(reply.data() + 3), 23);

    Send(ReadFrame(5, 3));
    reply = Receive();
    EXPECT_EQ(CheckSerialReply(reply.data(), reply.size(), length), 1);
}

}  // namespace
