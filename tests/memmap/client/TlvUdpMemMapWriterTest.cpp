/*
 * Drives TlvUdpMemMapWriter against two kinds of UDP peer: a bare loopback socket that checks
 * exact request bytes and sends chosen replies, and a device simulator that logs each write and
 * can be told to fail. The tests run the writer's setting writes, power-up clear and restart, and
 * check the addresses, the labels, the stored values, the reply checks, the stop event and the
 * open/close states. Each blocking writer call returns one result code, so the tests compare that
 * code and then inspect what reached the peer.
 */
#include "memmap/client/TlvUdpMemMapWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/StopEvent.h"
#include "sim/DeviceSimulator.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Clock = std::chrono::steady_clock;

const CIpv4Address kLoopback("127.0.0.1");

// A bare UDP peer on loopback, for tests that must see or shape the exact datagrams.
class RawPeer {
public:
    RawPeer() {
        // The socket is bound with a zeroed port, so the system picks a free loopback port, and
        // getsockname reads it back for Port().
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~RawPeer() { ::close(fd_); }
    std::uint16_t Port() const { return port_; }

    // Waits up to 2 s and returns an empty vector on time-out or read failure, so a missing
    // request fails the byte comparison instead of hanging. The sender's address is kept in from_
    // for Reply.
    std::vector<std::uint8_t> Receive() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) return {};
        std::vector<std::uint8_t> bytes(512);
        socklen_t len = sizeof from_;
        const auto got = ::recvfrom(fd_, bytes.data(), bytes.size(), 0,
                                    reinterpret_cast<sockaddr*>(&from_), &len);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }
    // Answers whoever sent the datagram last read by Receive, so it is only meaningful after a
    // Receive.
    void Reply(const std::vector<std::uint8_t>& bytes) {
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from_),
                 sizeof from_);
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    sockaddr_in from_{};
};

// Builds a simulator fault that fires for the given number of requests (one by default).
devsim::FaultRule Fault(devsim::FaultKind kind, std::size_t times = 1) {
    devsim::FaultRule rule;
    rule.kind = kind;
    rule.times = times;
    return rule;
}

// A write response: label in byte 2, transaction code 2, response code in byte 6.
std::vector<std::uint8_t> WriteResponse(std::uint8_t label, std::uint8_t rcode) {
    return {0, 0, static_cast<std::uint8_t>(label << 2), 0x20, 0, 0,
            static_cast<std::uint8_t>(rcode << 4), 0, 0, 0, 0, 0};
}

// The writer blocks until a reply arrives, so each request runs on an async task while this thread
// plays the device with the raw peer.
TEST(TlvUdpMemMapWriter, SendsExactRequestsAndWaitsForTheMatchingReply) {
    RawPeer peer;
    TlvUdpMemMapWriter writer;
    ASSERT_EQ(writer.Open(kLoopback, peer.Port()), 0);
    writer.SetReplyTimeout(2000);

    auto ip = std::async(std::launch::async,
                         [&] { return writer.WriteIpAddress(CIpv4Address("192.168.1.20")); });
    EXPECT_THAT(peer.Receive(),
                ElementsAre(0x00, 0x00, 0x04, 0x10, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0,
                            0x08, 0x00, 0x08, 0x00, 0x00, 0xC0, 0xA8, 0x01, 0x14, 0x3F, 0x57,
                            0xFE, 0xEB));
    // Ignored: a reply of the wrong length, and a reply to another label.
    auto longReply = WriteResponse(1, 0);
    longReply.resize(16);
    peer.Reply(longReply);
    peer.Reply(WriteResponse(2, 0));
    peer.Reply(WriteResponse(1, 0));
    EXPECT_EQ(ip.get(), TlvUdpMemMapWriter::kOk);

    // The second request on this writer carries label 2, and the matching reply is built with it.
    auto restart = std::async(std::launch::async, [&] { return writer.SendRestart(); });
    EXPECT_THAT(peer.Receive(), ElementsAre(0x00, 0x00, 0x08, 0x10, 0x00, 0x00, 0xFF, 0xFF, 0xF0,
                                            0x38, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0x05));
    peer.Reply(WriteResponse(2, 0));
    EXPECT_EQ(restart.get(), TlvUdpMemMapWriter::kOk);
}

// The simulator starts with TCP off and the writer targets its UDP port. The writer gets the
// fixture's stop event so tests can cut its waits.
class UdpWriterWithDevice : public ::testing::Test {
protected:
    void SetUp() override {
        devsim::SimulatorOptions options;
        options.tcp = false;
        ASSERT_TRUE(device.Start(options)) << device.ErrorText();
        ASSERT_EQ(writer.Open(kLoopback, device.UdpPort()), 0);
    }

    devsim::DeviceSimulator device;
    platform::StopEvent stop;
    TlvUdpMemMapWriter writer{&stop};
};

TEST_F(UdpWriterWithDevice, StoresSettingsInTheServersOrder) {
    const CIpv4Address ip("10.20.30.40"), mask("255.255.0.0"), gateway("10.20.0.1"),
        dns("10.20.0.2");
    EXPECT_EQ(writer.SendPowerUpClear(), 0);
    EXPECT_EQ(writer.WriteIpAddress(ip), 0);
    EXPECT_EQ(writer.WriteSubnetMask(mask), 0);
    EXPECT_EQ(writer.WriteGateway(gateway), 0);
    EXPECT_EQ(writer.WriteDnsServer(dns), 0);
    EXPECT_EQ(writer.SendRestart(), 0);

    std::vector<std::uint32_t> addresses;
    std::vector<int> labels;
    // The simulator logs every request, so this loop also proves that nothing but UDP writes were
    // sent.
    for (const auto& r : device.Log()) {
        EXPECT_EQ(r.kind, devsim::RequestKind::Write);
        EXPECT_EQ(r.transport, devsim::Transport::Udp);
        addresses.push_back(r.address);
        labels.push_back(r.label);
    }
    // Power-up clear and restart both write the same address. The four settings go to consecutive
    // 8-byte slots.
    EXPECT_THAT(addresses, ElementsAre(0xF0380000, 0xFFFFF008, 0xFFFFF010, 0xFFFFF018, 0xFFFFF020,
                                       0xF0380000));
    EXPECT_THAT(labels, ElementsAre(1, 2, 3, 4, 5, 6));
    // Each setting is stored as its value followed by the bitwise complement in the next quadlet.
    const std::pair<std::uint32_t, CIpv4Address> settings[] = {
        {0xFFFFF008, ip}, {0xFFFFF010, mask}, {0xFFFFF018, gateway}, {0xFFFFF020, dns}};
    for (const auto& [address, value] : settings) {
        EXPECT_EQ(device.GetQuadlet(address), value.GetValue());
        EXPECT_EQ(device.GetQuadlet(address + 4), ~value.GetValue());
    }
    // The restart was the last write to 0xF0380000, so its value is what remains.
    EXPECT_EQ(device.GetQuadlet(0xF0380000), 5u);
}

// The first request has label 1. After 63 the label goes to 0, so request 64 has label 0 and
// request 65 has label 1.
TEST_F(UdpWriterWithDevice, LabelsWrapAfter63) {
    for (int i = 0; i < 65; ++i) ASSERT_EQ(writer.SendPowerUpClear(), 0);
    const auto log = device.Log();
    ASSERT_EQ(log.size(), 65u);
    EXPECT_EQ(log[62].label, 63);
    EXPECT_EQ(log[63].label, 0);
    EXPECT_EQ(log[64].label, 1);
}

// Each case resets the simulator's faults and response codes first, so no case inherits the
// previous one's arrangement.
TEST_F(UdpWriterWithDevice, ReplyOutcomes) {
    struct Case {
        const char* what;
        std::function<void(devsim::DeviceSimulator&)> arrange;
        int expected;
    };
    const Case cases[] = {
        {"error response code 5 (byte 6 = 0x50)",
         [](auto& d) { d.SetWriteRcode(0xFFFFF008, 0xFFFFF00F, 5); }, 3},
        {"16-byte reply is ignored",
         [](auto& d) {
             auto rule = Fault(devsim::FaultKind::LongResponse);
             rule.bytes = 4;
             d.AddFault(rule);
         },
         4},
        {"short reply is ignored",
         [](auto& d) {
             auto rule = Fault(devsim::FaultKind::ShortResponse);
             rule.bytes = 1;
             d.AddFault(rule);
         },
         4},
        {"reply to another label is ignored",
         [](auto& d) { d.AddFault(Fault(devsim::FaultKind::WrongLabel)); }, 4},
        {"no reply", [](auto& d) { d.AddFault(Fault(devsim::FaultKind::NoReply)); }, 4},
        {"slow reply within the time-out",
         [](auto& d) {
             auto rule = Fault(devsim::FaultKind::Delay);
             rule.delayMs = 40;
             d.AddFault(rule);
         },
         0},
    };
    // Every ignored reply leaves the writer waiting until this 150 ms time-out, which gives the
    // same result, 4, as no reply at all. The 40 ms delay fits inside it and succeeds.
    writer.SetReplyTimeout(150);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.ClearFaults();
        device.ClearRcodes();
        c.arrange(device);
        EXPECT_EQ(writer.WriteIpAddress(CIpv4Address("192.168.1.20")), c.expected);
    }
}

TEST_F(UdpWriterWithDevice, StopEventEndsTheWait) {
    // The device never answers, so only the stop event can end the wait before the default reply
    // time-out.
    device.AddFault(Fault(devsim::FaultKind::NoReply, 0));
    // Set while waiting: the default 20 s reply time-out is cut short.
    const auto start = Clock::now();
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop.Set();
    });
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kStopped);
    setter.join();
    // The bound proves that the wait ended on the stop event and not on the 20 s time-out.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    // Already set: the request goes out and the call ends without waiting for a reply.
    EXPECT_EQ(writer.WriteGateway(CIpv4Address("1.2.3.4")), TlvUdpMemMapWriter::kStopped);
    // This confirms that the second request reached the device even though the stop was already
    // set.
    EXPECT_TRUE(device.WaitForRequests(2, std::chrono::seconds(2)));

    // Both the stop and the no-reply fault must be cleared before a normal exchange can succeed.
    stop.Reset();
    device.ClearFaults();
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kOk);
}

TEST(TlvUdpMemMapWriter, SocketStates) {
    TlvUdpMemMapWriter writer;
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kSocketFailure);  // never opened

    // A port nobody listens on: the refusal is a socket failure, not a 20 s wait.
    std::uint16_t closedPort;
    {
        // Closing the peer at the end of this scope frees its port, leaving a loopback port with
        // no listener.
        RawPeer gone;
        closedPort = gone.Port();
    }
    ASSERT_EQ(writer.Open(kLoopback, closedPort), 0);
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kSocketFailure);

    // A second open keeps the first socket; after Close the writer opens anew.
    RawPeer peer;
    EXPECT_EQ(writer.Open(kLoopback, peer.Port()), 0);
    // The short time-out keeps the later no-reply case quick. The restart still fails as a socket
    // failure because the writer remains tied to the closed port.
    writer.SetReplyTimeout(50);
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kSocketFailure);
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    ASSERT_EQ(writer.Open(kLoopback, peer.Port()), 0);
    // The peer never replies, so after a fresh open the request arrives but the call ends as
    // kNoReply.
    EXPECT_EQ(writer.SendRestart(), TlvUdpMemMapWriter::kNoReply);
    EXPECT_FALSE(peer.Receive().empty());
}

}  // namespace
