/*
 * Tests DeviceSimulator's memory presets, request handling (replies, per-range rcodes, hooks,
 * faults, stopping) and its TCP and UDP servers on loopback. The helpers build 16-byte request
 * headers with the label in the top six bits of byte 2, the transaction code in byte 3, a
 * big-endian address in bytes 8 to 11 and a length in bytes 12 and 13. They read replies back
 * through the rcode nibble in byte 6 and the data after byte 16. Requests go through HandleRequest
 * or a socket, and effects are checked through memory getters, Log/TakeLog and RequestCount.
 */
#include "sim/DeviceSimulator.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using devsim::DeviceSimulator;
using devsim::FaultKind;
using devsim::FaultRule;
using devsim::HookCall;
using devsim::Reply;
using devsim::RequestKind;
using devsim::Transport;
using Bytes = std::vector<std::uint8_t>;

// The label is shifted left by two and truncated to a byte, so only labels 0 to 63 survive intact;
// label 9 becomes byte value 36. The address and length are stored most significant byte first.
Bytes ReadRequest(std::uint8_t label, std::uint32_t address, std::uint16_t length) {
    Bytes packet = {0, 0, static_cast<std::uint8_t>(label << 2), 0x50, 0, 0, 0xFF, 0xFF,
                    static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                    static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
                    static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0, 0};
    return packet;
}

// The write header is the read header with byte 3 changed to 0x10, its length field set to the
// payload size cut to 16 bits, and the payload appended. A 300-byte payload gives a 316-byte
// packet.
Bytes WriteRequest(std::uint8_t label, std::uint32_t address, const Bytes& data) {
    Bytes packet = ReadRequest(label, address, static_cast<std::uint16_t>(data.size()));
    packet[3] = 0x10;
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

// The rcode is the high nibble of byte 6; at() throws std::out_of_range if the reply is shorter
// than 7 bytes.
std::uint8_t Rcode(const Reply& reply) { return reply.bytes.at(6) >> 4; }

// Returns everything after the 16-byte header, so it must only be given replies of at least 16
// bytes, such as read replies.
Bytes Data(const Reply& reply) { return Bytes(reply.bytes.begin() + 16, reply.bytes.end()); }

// ---------------------------------------------------------------------------------------------
// Memory map

TEST(SimulatorMemory, PresetsAreBigEndianAndCrossPagesAndTheTopOfTheSpace) {
    DeviceSimulator device;
    // Memory that was never written reads as zero.
    EXPECT_EQ(0u, device.GetQuadlet(0xF0300020));  // never written

    // Written at an odd address straddling 0xF0300FFF/0xF0301000, and the bytes come back most
    // significant first.
    device.SetQuadlet(0xF0300FFE, 0x11223344);  // across a 4 KiB page boundary, unaligned
    EXPECT_EQ((Bytes{0x11, 0x22, 0x33, 0x44}), device.GetBytes(0xF0300FFE, 4));
    EXPECT_EQ(0x11223344u, device.GetQuadlet(0xF0300FFE));

    // -2.5f has the bit pattern 0xC0200000. The four bytes end exactly at 0xFFFFFFFF, so the write
    // must not wrap or fail at the top of the space.
    device.SetFloat(0xFFFFFFFC, -2.5f);  // the last quadlet of the address space
    EXPECT_EQ((Bytes{0xC0, 0x20, 0x00, 0x00}), device.GetBytes(0xFFFFFFFC, 4));
    EXPECT_EQ(-2.5f, device.GetFloat(0xFFFFFFFC));

    // A 16-bit value at an odd address must also round-trip.
    device.SetU16(0x1001, 0xABCD);
    EXPECT_EQ(0xABCD, device.GetU16(0x1001));

    // The 0xEE fill shows exactly how many bytes each SetText call touches.
    device.Fill(0x2000, 8, 0xEE);
    // With no size given, the text and one terminating zero are written, so byte 4 keeps 0xEE.
    device.SetText(0x2000, "abc");
    EXPECT_EQ((Bytes{'a', 'b', 'c', 0, 0xEE}), device.GetBytes(0x2000, 5));
    // A size of 4 truncates "toolong" to four bytes with no terminator.
    device.SetText(0x2000, "toolong", 4);
    EXPECT_EQ((Bytes{'t', 'o', 'o', 'l', 0xEE}), device.GetBytes(0x2000, 5));
    // A size of 6 pads "x" with zeros through byte 5, and GetText stops at the first zero.
    device.SetText(0x2000, "x", 6);
    EXPECT_EQ("x", device.GetText(0x2000, 8));
    EXPECT_EQ((Bytes{'x', 0, 0, 0, 0, 0, 0xEE}), device.GetBytes(0x2000, 7));

    // ClearMemory drops every preset, so the cross-page value reads zero again.
    device.ClearMemory();
    EXPECT_EQ(0u, device.GetQuadlet(0xF0300FFE));
}

// ---------------------------------------------------------------------------------------------
// Request handling

TEST(SimulatorRequests, ReadsAndWritesAnswerInTheDevicesLayout) {
    DeviceSimulator device;
    device.SetQuadlet(0xF0000010, 0xCAFEF00D);

    // A read reply echoes the label in byte 2, uses 0x70 in byte 3, zeroes bytes 6 and 7 (rcode
    // 0), repeats the length 4 in bytes 12 and 13, and appends the four data bytes, for 20 bytes
    // in all.
    const Reply read = device.HandleRequest(ReadRequest(9, 0xF0000010, 4), Transport::Direct);
    const Bytes expected = {0, 0, 9 << 2, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0xCA, 0xFE, 0xF0, 0x0D};
    EXPECT_EQ(expected, read.bytes);
    EXPECT_FALSE(read.noReply);

    // A write reply is a 12-byte header with no data. The two bytes land at 0xF0000012 and
    // 0xF0000013, replacing the low half of 0xCAFEF00D to give 0xCAFE0102.
    const Reply write = device.HandleRequest(WriteRequest(10, 0xF0000012, {1, 2}), Transport::Direct);
    EXPECT_EQ((Bytes{0, 0, 10 << 2, 0x20, 0, 0, 0, 0, 0, 0, 0, 0}), write.bytes);
    EXPECT_EQ(0xCAFE0102u, device.GetQuadlet(0xF0000010));

    // Log entries come in arrival order and record kind, label, address, length, payload and time.
    const auto log = device.Log();
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(RequestKind::Read, log[0].kind);
    EXPECT_EQ(9, log[0].label);
    EXPECT_EQ(0xF0000010u, log[0].address);
    EXPECT_EQ(4, log[0].length);
    EXPECT_EQ(RequestKind::Write, log[1].kind);
    EXPECT_EQ((Bytes{1, 2}), log[1].data);
    EXPECT_LE(log[0].time, log[1].time);

    // Taking the log empties it; the count goes on, and the next take holds only what came since.
    EXPECT_EQ(2u, device.TakeLog().size());
    EXPECT_TRUE(device.Log().empty());
    device.HandleRequest(ReadRequest(11, 0xF0000010, 4), Transport::Direct);
    const auto taken = device.TakeLog();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(11, taken[0].label);
    // Three requests have been handled in total, so TakeLog does not reset the count, while
    // ClearLog does.
    EXPECT_EQ(3u, device.RequestCount());
    device.ClearLog();
    EXPECT_EQ(0u, device.RequestCount());
}

TEST(SimulatorRequests, MalformedRequestsGetAnErrorOrNothing) {
    DeviceSimulator device;
    // The header declares four payload bytes but only three follow, so the write is refused with
    // rcode 6 and memory stays zero.
    Bytes truncatedWrite = WriteRequest(1, 0x100, {1, 2, 3, 4});
    truncatedWrite.pop_back();
    EXPECT_EQ(6, Rcode(device.HandleRequest(truncatedWrite, Transport::Direct)));
    EXPECT_EQ(0u, device.GetQuadlet(0x100));

    Bytes quadletRead = ReadRequest(2, 0x100, 4);
    quadletRead[3] = 0x40;  // a transaction the device does not serve
    EXPECT_EQ(devsim::kRcodeUndefinedCommand, Rcode(device.HandleRequest(quadletRead, Transport::Direct)));

    // Three bytes are less than a header, so nothing is sent back. The request still counts,
    // giving three.
    EXPECT_TRUE(device.HandleRequest(Bytes{0, 0, 4}, Transport::Direct).noReply);
    EXPECT_EQ(3u, device.RequestCount());
}

TEST(SimulatorRequests, PacketLengthFramesAStream) {
    const Bytes write = WriteRequest(1, 0, Bytes(300));
    // With fewer than 16 bytes there is no complete header, so 0 means the packet length is not
    // known yet.
    EXPECT_EQ(0u, DeviceSimulator::RequestPacketLength(std::span(write).first(15)));
    // For a write, the length is the header plus the declared payload: 16 + 300 = 316.
    EXPECT_EQ(316u, DeviceSimulator::RequestPacketLength(std::span(write).first(16)));
    // For a read, the length field is a requested size, not a payload, so the packet is just the
    // header.
    EXPECT_EQ(16u, DeviceSimulator::RequestPacketLength(ReadRequest(1, 0, 1024)));
}

TEST(SimulatorRequests, RangesAnswerReadsAndWritesSeparately) {
    DeviceSimulator device;
    // Ranges are inclusive, and read and write rcodes are kept apart. The cases below show reads
    // in the first range answering 5 and writes in the second answering 7.
    device.SetReadRcode(0xF1000000, 0xF10000FF, devsim::kRcodeUnsupportedArea);
    device.SetWriteRcode(0xF1000080, 0xF10000FF, devsim::kRcodeUndefinedError);
    device.SetReadRcode(0xF1000040, 0xF1000043, 0);  // a later rule carves a readable quadlet out

    struct Case {
        bool write;
        std::uint32_t address;
        std::uint16_t length;
        std::uint8_t rcode;
    };
    // A request matches a range when any of its bytes falls inside it. 0xF0FFFFFE with length 4
    // reaches 0xF1000001, and 0xF100007E with length 4 reaches 0xF1000081.
    const Case cases[] = {
        {false, 0xF0FFFFFC, 4, 0},  // just below
        {false, 0xF0FFFFFE, 4, 5},  // overlaps the start
        {false, 0xF1000040, 4, 0},  // the carved-out quadlet
        {false, 0xF10000FC, 8, 5},  // overlaps the end
        {false, 0xF1000100, 4, 0},  // just above
        {true, 0xF1000000, 4, 0},   // writes are only refused higher up
        {true, 0xF100007E, 4, 7},
    };
    for (const Case& c : cases) {
        const Bytes request = c.write ? WriteRequest(1, c.address, Bytes(c.length, 0x55)) : ReadRequest(1, c.address, c.length);
        const Reply reply = device.HandleRequest(request, Transport::Direct);
        EXPECT_EQ(c.rcode, Rcode(reply)) << std::hex << c.address;
        if (!c.write && c.rcode != 0) {
            EXPECT_EQ(16u, reply.bytes.size());  // an error carries no data
        }
        if (c.write && c.rcode != 0) {
            // A refused write stores none of its 0x55 bytes.
            EXPECT_EQ(0u, device.GetQuadlet(c.address));
        }
    }
    // ClearRcodes removes every range, including the carve-out.
    device.ClearRcodes();
    EXPECT_EQ(0, Rcode(device.HandleRequest(ReadRequest(1, 0xF1000000, 4), Transport::Direct)));
}

TEST(SimulatorRequests, HooksSeeTheRequestAndMayAnswerWithAnError) {
    DeviceSimulator device;
    constexpr std::uint32_t kCommand = 0xF0380000, kFlag = 0xF0300004, kCounter = 0xF0400000;
    device.SetQuadlet(kFlag, 1);
    device.SetQuadlet(kCounter, 5);
    struct Seen {
        RequestKind kind;
        std::uint32_t address;
        Bytes data;
    };
    std::vector<Seen> writes;
    // The hook reads kCommand and sees the value just written, so write hooks run after the data
    // is stored. Their nonzero return becomes the reply's rcode.
    device.OnWrite(kCommand, kCommand + 3, [&](DeviceSimulator& d, const HookCall& call) -> std::uint8_t {
        writes.push_back({call.kind, call.address, Bytes(call.data.begin(), call.data.end())});
        const std::uint32_t code = d.GetQuadlet(kCommand);
        if (code == 1) d.SetQuadlet(kFlag, 0);
        return code == 9 ? devsim::kRcodeUndefinedCommand : 0;
    });
    // A value that counts up before each read and clears once read.
    device.BeforeRead(kCounter, kCounter + 3, [](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
        d.SetQuadlet(kCounter, d.GetQuadlet(kCounter) + 1);
        return 0;
    });
    device.OnRead(kCounter, kCounter + 3, [](DeviceSimulator& d, const HookCall&) -> std::uint8_t {
        d.SetQuadlet(kCounter, 0);
        return 0;
    });

    EXPECT_EQ(0, Rcode(device.HandleRequest(WriteRequest(1, kCommand, {0, 0, 0, 1}), Transport::Direct)));
    EXPECT_EQ(0u, device.GetQuadlet(kFlag));
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(RequestKind::Write, writes[0].kind);
    EXPECT_EQ(kCommand, writes[0].address);
    EXPECT_EQ((Bytes{0, 0, 0, 1}), writes[0].data);
    EXPECT_EQ(1, Rcode(device.HandleRequest(WriteRequest(2, kCommand, {0, 0, 0, 9}), Transport::Direct)));

    EXPECT_EQ((Bytes{0, 0, 0, 6}), Data(device.HandleRequest(ReadRequest(3, kCounter, 4), Transport::Direct)));
    EXPECT_EQ((Bytes{0, 0, 0, 1}), Data(device.HandleRequest(ReadRequest(4, kCounter, 4), Transport::Direct)));

    // Hooks only fire for requests touching their range.
    device.HandleRequest(WriteRequest(5, kCommand + 4, {1}), Transport::Direct);
    EXPECT_EQ(2u, writes.size());
    // After ClearHooks, a write to the command quadlet no longer reaches the lambda.
    device.ClearHooks();
    device.HandleRequest(WriteRequest(6, kCommand, {0, 0, 0, 1}), Transport::Direct);
    EXPECT_EQ(2u, writes.size());
}

TEST(SimulatorRequests, FaultsChangeTheReplyForMatchingRequestsOnly) {
    struct Case {
        const char* name;
        FaultRule rule;
        void (*check)(const Reply& reply);
    };
    // Starts from a default FaultRule so that each case only sets the fields its kind uses.
    auto rule = [](FaultKind kind) {
        FaultRule r;
        r.kind = kind;
        return r;
    };
    FaultRule delay = rule(FaultKind::Delay);
    delay.delayMs = 25;
    FaultRule tcode = rule(FaultKind::WrongTcode);
    FaultRule length = rule(FaultKind::LengthMismatch);
    length.lengthDelta = 2;
    FaultRule split = rule(FaultKind::SplitSegments);
    split.segmentBytes = 3;
    split.segmentGapMs = 2;
    const Case cases[] = {
        {"no reply", rule(FaultKind::NoReply), [](const Reply& r) { EXPECT_TRUE(r.noReply); }},
        {"close", rule(FaultKind::CloseConnection), [](const Reply& r) { EXPECT_TRUE(r.closeConnection); }},
        {"delay", delay, [](const Reply& r) { EXPECT_EQ(25u, r.delayMs); }},
        {"label", rule(FaultKind::WrongLabel), [](const Reply& r) { EXPECT_EQ(8 << 2, r.bytes[2]); }},
        {"tcode", tcode, [](const Reply& r) { EXPECT_EQ(0x20, r.bytes[3]); }},
        {"short", rule(FaultKind::ShortResponse), [](const Reply& r) { EXPECT_EQ(16u, r.bytes.size()); }},
        {"long", rule(FaultKind::LongResponse), [](const Reply& r) { EXPECT_EQ(24u, r.bytes.size()); }},
        {"length", length, [](const Reply& r) {
             // With a delta of 2, the length field says 6 while the reply still carries four data
             // bytes, 20 in all.
             EXPECT_EQ(6, r.bytes[13]);
             EXPECT_EQ(20u, r.bytes.size());
         }},
        {"split", split, [](const Reply& r) {
             // The split settings are only carried on the Reply; the network test below shows them
             // being applied on TCP.
             EXPECT_EQ(3u, r.segmentBytes);
             EXPECT_EQ(2u, r.segmentGapMs);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh device, so one fault's once-only use cannot carry over into the
        // next case.
        DeviceSimulator device;
        FaultRule r = c.rule;
        r.first = 0x1000;
        r.last = 0x1FFF;
        // Restricting the rule to reads is why the write at 0x1000 below gets a normal 12-byte
        // reply.
        r.onlyKind = RequestKind::Read;
        device.AddFault(r);
        // Outside the range, and a write inside it: untouched.
        const Reply outside = device.HandleRequest(ReadRequest(7, 0x2000, 4), Transport::Direct);
        EXPECT_EQ(20u, outside.bytes.size());
        EXPECT_EQ(0u, outside.delayMs);
        EXPECT_EQ(12u, device.HandleRequest(WriteRequest(7, 0x1000, {1}), Transport::Direct).bytes.size());
        c.check(device.HandleRequest(ReadRequest(7, 0x1000, 4), Transport::Direct));
        // Applied once by default.
        const Reply again = device.HandleRequest(ReadRequest(7, 0x1000, 4), Transport::Direct);
        EXPECT_EQ(20u, again.bytes.size());
        EXPECT_FALSE(again.noReply);
    }
}

TEST(SimulatorRequests, FaultsCanWaitAndRepeatAndAnsweringCanStop) {
    DeviceSimulator device;
    FaultRule rule;
    rule.kind = FaultKind::NoReply;
    // Two matching requests pass before the fault applies, and it then applies twice, giving
    // answered, answered, dropped, dropped, answered, answered.
    rule.skip = 2;
    rule.times = 2;
    device.AddFault(rule);
    std::vector<bool> answered;
    for (int i = 0; i < 6; ++i) answered.push_back(!device.HandleRequest(ReadRequest(1, 0, 4), Transport::Direct).noReply);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, true, true}), answered);

    device.ClearFaults();
    // Exactly one more request is answered; after that every read or write is dropped, and the
    // dropped write never reaches memory.
    device.StopAnsweringAfter(1);
    EXPECT_FALSE(device.HandleRequest(ReadRequest(1, 0, 4), Transport::Direct).noReply);
    EXPECT_TRUE(device.HandleRequest(ReadRequest(1, 0, 4), Transport::Direct).noReply);
    EXPECT_TRUE(device.HandleRequest(WriteRequest(1, 0, {1}), Transport::Direct).noReply);
    EXPECT_EQ(0u, device.GetQuadlet(0));  // an unanswered request does nothing
    // Six plus three: unanswered requests are still counted.
    EXPECT_EQ(9u, device.RequestCount());
    // ClearFaults also lifts the stop set by StopAnsweringAfter.
    device.ClearFaults();
    EXPECT_FALSE(device.HandleRequest(ReadRequest(1, 0, 4), Transport::Direct).noReply);
}

// ---------------------------------------------------------------------------------------------
// Network

int Connect(int type, std::uint16_t port) {
    // For UDP, connect fixes the peer, so plain send and recv work without addresses. Returns -1
    // if the connection cannot be made.
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
        ::close(fd);
        return -1;
    }
    // A two-second receive timeout makes a missing reply end the read instead of hanging the test.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

// Reads exactly n bytes from a stream; fewer when it closes or times out.
Bytes ReceiveExactly(int fd, std::size_t n) {
    Bytes bytes(n);
    std::size_t have = 0;
    while (have < n) {
        const ssize_t got = ::recv(fd, bytes.data() + have, n - have, 0);
        // Zero means the peer closed, and -1 means the timeout passed or an error occurred; either
        // way a short result is returned.
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

class SimulatorNetwork : public ::testing::Test {
protected:
    // Start binds both servers; if it fails, the assertion aborts the test and ErrorText explains
    // why.
    void SetUp() override { ASSERT_TRUE(device.Start()) << device.ErrorText(); }
    DeviceSimulator device;
};

TEST_F(SimulatorNetwork, PortsArePickedAndASecondStartIsRefused) {
    EXPECT_TRUE(device.IsRunning());
    EXPECT_NE(0, device.TcpPort());
    EXPECT_NE(0, device.UdpPort());
    // Starting a running simulator returns false and leaves an error text.
    EXPECT_FALSE(device.Start());
    EXPECT_FALSE(device.ErrorText().empty());
}

TEST_F(SimulatorNetwork, PipelinedTcpRequestsAreAnsweredInOrderEvenWhenDelayed) {
    device.SetQuadlet(0x100, 1);
    device.SetQuadlet(0x104, 2);
    FaultRule slow;
    slow.kind = FaultKind::Delay;
    slow.delayMs = 40;
    // Only the first request's quadlet is delayed, so the second reply must still wait behind it
    // for the order to hold.
    slow.first = 0x100;
    slow.last = 0x103;
    device.AddFault(slow);

    const int fd = Connect(SOCK_STREAM, device.TcpPort());
    ASSERT_GE(fd, 0);
    Bytes both = ReadRequest(1, 0x100, 4);
    const Bytes second = ReadRequest(2, 0x104, 4);
    both.insert(both.end(), second.begin(), second.end());
    // Sent byte by byte-ish: the simulator frames requests however they arrive.
    ASSERT_EQ(10, ::send(fd, both.data(), 10, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(static_cast<ssize_t>(both.size() - 10), ::send(fd, both.data() + 10, both.size() - 10, 0));

    const Bytes replies = ReceiveExactly(fd, 40);
    ASSERT_EQ(40u, replies.size());
    // Each reply is 20 bytes: bytes 2 and 22 hold labels 1 and 2 shifted by two, and bytes 19 and
    // 39 are the low bytes of the values 1 and 2.
    EXPECT_EQ(1 << 2, replies[2]);
    EXPECT_EQ(1, replies[19]);
    EXPECT_EQ(2 << 2, replies[22]);
    EXPECT_EQ(2, replies[39]);
    const auto log = device.Log();
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(Transport::Tcp, log[0].transport);
    ::close(fd);
}

TEST_F(SimulatorNetwork, SplitRepliesArriveInPieces) {
    FaultRule split;
    split.kind = FaultKind::SplitSegments;
    // The 32-byte reply (16 header plus 16 data) goes out in 8-byte pieces with 30 ms between
    // them. This rule's default range and count match this single read at address 0.
    split.segmentBytes = 8;
    split.segmentGapMs = 30;
    device.AddFault(split);
    const int fd = Connect(SOCK_STREAM, device.TcpPort());
    ASSERT_GE(fd, 0);
    const Bytes request = ReadRequest(3, 0, 16);
    ::send(fd, request.data(), request.size(), 0);
    std::uint8_t first[64];
    const ssize_t got = ::recv(fd, first, sizeof first, 0);
    EXPECT_GE(got, 8);
    // The first recv gets at least one piece but not the whole reply, and the rest is then read to
    // the end.
    EXPECT_LT(got, 32);  // not all of it at once
    EXPECT_EQ(32u - static_cast<std::size_t>(got), ReceiveExactly(fd, 32 - static_cast<std::size_t>(got)).size());
    ::close(fd);
}

TEST_F(SimulatorNetwork, UdpRepliesGoToTheSender) {
    device.SetQuadlet(0x10, 0x01020304);
    const int fd = Connect(SOCK_DGRAM, device.UdpPort());
    ASSERT_GE(fd, 0);
    const Bytes request = ReadRequest(5, 0x10, 4);
    ::send(fd, request.data(), request.size(), 0);
    std::uint8_t reply[64];
    // The datagram carries one whole 20-byte reply, and byte 19 is the low byte of 0x01020304.
    ASSERT_EQ(20, ::recv(fd, reply, sizeof reply, 0));
    EXPECT_EQ(5 << 2, reply[2]);
    EXPECT_EQ(4, reply[19]);
    EXPECT_EQ(Transport::Udp, device.Log().at(0).transport);
    ::close(fd);
}

TEST_F(SimulatorNetwork, ConnectionsCanBeClosedLikeARestartingDevice) {
    const int fd = Connect(SOCK_STREAM, device.TcpPort());
    ASSERT_GE(fd, 0);
    const Bytes request = ReadRequest(1, 0, 4);
    ::send(fd, request.data(), request.size(), 0);
    ASSERT_EQ(20u, ReceiveExactly(fd, 20).size());
    EXPECT_EQ(1u, device.AcceptedConnections());
    EXPECT_EQ(1u, device.OpenConnections());

    // The server closes its side, so the client's recv sees an orderly end of stream and returns
    // 0.
    device.CloseAllConnections();
    EXPECT_EQ(0u, device.OpenConnections());
    std::uint8_t byte;
    EXPECT_EQ(0, ::recv(fd, &byte, 1, 0));
    ::close(fd);
}

TEST_F(SimulatorNetwork, WaitForRequestsSeesRequestsFromTheServerThread) {
    const int fd = Connect(SOCK_DGRAM, device.UdpPort());
    ASSERT_GE(fd, 0);
    // With no request yet, the wait times out and returns false.
    EXPECT_FALSE(device.WaitForRequests(1, std::chrono::milliseconds(10)));
    const Bytes request = WriteRequest(1, 0x40, {9});
    ::send(fd, request.data(), request.size(), 0);
    // The UDP request is handled on the server thread, and WaitForRequests returns once the count
    // reaches 1, by which time the byte is in memory.
    EXPECT_TRUE(device.WaitForRequests(1, std::chrono::milliseconds(2000)));
    EXPECT_EQ(9, device.GetBytes(0x40, 1)[0]);
    ::close(fd);
}

TEST_F(SimulatorNetwork, StoppingWithPendingRepliesAndOpenConnectionsIsClean) {
    FaultRule slow;
    slow.kind = FaultKind::Delay;
    // A 10-second delay keeps the replies pending when Stop is called.
    slow.delayMs = 10000;
    slow.times = 0;
    device.AddFault(slow);
    const int tcp = Connect(SOCK_STREAM, device.TcpPort());
    const int udp = Connect(SOCK_DGRAM, device.UdpPort());
    const Bytes request = ReadRequest(1, 0, 4);
    ::send(tcp, request.data(), request.size(), 0);
    ::send(udp, request.data(), request.size(), 0);
    ASSERT_TRUE(device.WaitForRequests(2, std::chrono::milliseconds(2000)));

    const auto start = std::chrono::steady_clock::now();
    device.Stop();
    // Stop must not wait for the pending delayed replies.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(device.IsRunning());
    std::uint8_t byte;
    EXPECT_EQ(0, ::recv(tcp, &byte, 1, 0));  // closed, the delayed reply never sent
    ::close(tcp);
    ::close(udp);

    // The memory map and the log outlive a stop, and the simulator starts again.
    EXPECT_EQ(2u, device.RequestCount());
    // After a stop, a new Start binds again and gets a nonzero port.
    ASSERT_TRUE(device.Start());
    EXPECT_NE(0, device.TcpPort());
}

}  // namespace
