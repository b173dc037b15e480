/*
 * Tests the memory-map client with no device, then against an in-process simulator over TCP and
 * UDP sockets, then how it opens and closes. The packet tests call the static builders and
 * parsers, label helpers and big-endian float helpers directly. The socket tests share one
 * pattern: start a devsim::DeviceSimulator, open a client to it, add FaultRule entries that shape
 * the simulator's next answers, make a call, then check both the returned code and device.Log(),
 * which records each request that reached the device. Opening tests swap in a FakeResolver through
 * SetResolver, so look-ups and the pauses between retries can be counted without touching the
 * network.
 */
#include "memmap/client/TlvFrellIoMemMap.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostResolver.h"
#include "sim/DeviceSimulator.h"
#include "support/SimulatorClient.h"
#include "support/UnusedLoopbackPort.h"

// Writes the client's m_transportKind directly. This lets a test put the client in a transport
// kind that no open call would choose, and then check that it refuses block requests.
class TlvFrellIoMemMapTestAccess {
public:
    static void SetTransportKind(TlvFrellIoMemMap& client, int kind) { client.m_transportKind = kind; }
};

namespace {

using devsim::FaultKind;
using devsim::FaultRule;
using devsim::RequestKind;
using testsupport::OpenSimulatorClient;

// Socket types used as test parameters; their readable names come from Name below.
constexpr int kTcp = TlvFrellIoMemMap::kSocketStream;
constexpr int kUdp = TlvFrellIoMemMap::kSocketDatagram;
// Start of the data area the tests read and write on the simulated device.
constexpr std::uint32_t kBase = 0xF0D00000;

// Byte i is (i * 7 + i / 256) truncated to 8 bits, so each run of 256 bytes is shifted by one from
// the last. For example, byte 0 is 0, byte 256 is 1 and byte 512 is 2. A piece stored at the wrong
// offset therefore shows up as a mismatch.
std::vector<std::uint8_t> Pattern(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Used as the parameter suffix in test names, for example "TcpShortRead".
std::string Name(int socketType) { return socketType == kTcp ? "Tcp" : "Udp"; }

// ---------------------------------------------------------------------------------------------
// Packets

TEST(MemMapPackets, RequestsHaveTheBlockTransactionLayout) {
    // Expected layout: byte 2 holds the label shifted left by two (63 becomes 0xFC, 1 becomes
    // 0x04). The high nibble of byte 3 is the transaction code (5 for a block read, 1 for a block
    // write). Bytes 6 and 7 are 0xFF 0xFF, followed by the big-endian 32-bit address, the 16-bit
    // length and two zero bytes. A write request then carries its data from byte 16.
    std::uint8_t read[16];
    TlvFrellIoMemMap::BuildReadBlockRequest(read, 63, 0xF0300020, 0x0404);
    const std::uint8_t expectedRead[16] = {0, 0, 0xFC, 0x50, 0, 0, 0xFF, 0xFF,
                                           0xF0, 0x30, 0x00, 0x20, 0x04, 0x04, 0, 0};
    EXPECT_EQ(0, std::memcmp(read, expectedRead, 16));

    std::uint8_t write[20];
    const std::uint8_t data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    TlvFrellIoMemMap::BuildWriteBlockRequest(write, 1, 0xF0380000, 4, data);
    const std::uint8_t expectedWrite[20] = {0, 0, 0x04, 0x10, 0, 0, 0xFF, 0xFF, 0xF0, 0x38,
                                            0x00, 0x00, 0x00, 0x04, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    EXPECT_EQ(0, std::memcmp(write, expectedWrite, 20));
}

TEST(MemMapPackets, ParsersCheckTheTransactionCode) {
    // Byte 2 0x0C gives label 3, byte 3 0x70 gives transaction code 7, and byte 6 0x50 gives rcode
    // 5. The length 4 sits at bytes 12 and 13, with data from byte 16. Each parser rejects the
    // other's code with its own result: -1 from the write parser, -19 from the read parser.
    std::uint8_t response[20] = {0, 0, 0x0C, 0x70, 0, 0, 0x50, 0, 0, 0, 0, 0, 0x00, 0x04, 0, 0, 1, 2, 3, 4};
    std::uint8_t label = 0, rcode = 0;
    std::uint16_t length = 0;
    std::uint8_t data[4] = {};
    EXPECT_EQ(1, TlvFrellIoMemMap::ParseReadBlockResponse(response, &label, &rcode, &length, data));
    EXPECT_EQ(3, label);
    EXPECT_EQ(5, rcode);
    EXPECT_EQ(4, length);
    EXPECT_EQ(4, data[3]);
    EXPECT_EQ(-1, TlvFrellIoMemMap::ParseWriteResponse(response, &label, &rcode));

    response[3] = 0x20;  // a write response
    EXPECT_EQ(-19, TlvFrellIoMemMap::ParseReadBlockResponse(response, &label, &rcode, &length, data));
    EXPECT_EQ(1, TlvFrellIoMemMap::ParseWriteResponse(response, &label, &rcode));
}

// A fresh client reports label 0. Each NextTransactionLabel call advances by one modulo 64, so the
// first request carries 1 and the 64th wraps to 0.
TEST(MemMapPackets, LabelsRunFromOneToSixtyThreeThenWrapToZero) {
    TlvFrellIoMemMap client;
    EXPECT_EQ(0, client.GetTransactionLabel());
    for (int expected = 1; expected <= 63; ++expected) EXPECT_EQ(expected, client.NextTransactionLabel());
    EXPECT_EQ(0, client.NextTransactionLabel());
    EXPECT_EQ(1, client.NextTransactionLabel());
}

// The floats start at offsets 1 and 5, so unpacking needs no alignment. Packing at offset 2 must
// write exactly the four bytes 0x3F 0xC0 0x00 0x00 that encode 1.5f.
TEST(MemMapPackets, BigEndianFloatsAtAnyOffset) {
    const std::uint8_t bytes[] = {0xAA, 0x3F, 0xC0, 0x00, 0x00, 0xC1, 0x20, 0x00, 0x00};
    EXPECT_FLOAT_EQ(1.5f, UnpackBigEndianFloat(bytes, 1));
    EXPECT_FLOAT_EQ(-10.0f, UnpackBigEndianFloat(bytes, 5));
    std::uint8_t packed[6] = {};
    PackBigEndianFloat(packed, 2, 1.5f);
    EXPECT_EQ(0, std::memcmp(packed + 2, bytes + 1, 4));
}

// An unopened client has no socket or serial handle and transport kind 0. Its request time-out is
// 1000 ms and its connect time-out is 0.
TEST(MemMapClient, FreshClientDefaults) {
    TlvFrellIoMemMap client;
    EXPECT_EQ(-1, client.GetSocket());
    EXPECT_EQ(-1, client.GetSerialHandle());
    EXPECT_EQ(0, client.GetTransportKind());
    EXPECT_EQ(1000u, client.GetRequestTimeout());
    EXPECT_EQ(0u, client.GetConnectTimeout());
}

// ---------------------------------------------------------------------------------------------
// Against the simulator, over TCP and UDP

class MemMapTransport : public ::testing::TestWithParam<int> {
protected:
    // An ASSERT in SetUp ends the test before the body runs, so no test body sees a client that
    // failed to open.
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        ASSERT_EQ(1, OpenSimulatorClient(client, device, GetParam(), 1000));
    }
    bool Tcp() const { return GetParam() == kTcp; }

    devsim::DeviceSimulator device;
    TlvFrellIoMemMap client;
};

// Runs every TEST_P of MemMapTransport once over TCP and once over UDP.
INSTANTIATE_TEST_SUITE_P(Sockets, MemMapTransport, ::testing::Values(kTcp, kUdp),
                         [](const auto& info) { return Name(info.param); });

// 65 requests cover the wrap: the first carries label 1, the 63rd carries 63, the 64th carries 0
// and the 65th carries 1 again.
TEST_P(MemMapTransport, EveryRequestCarriesTheNextLabel) {
    std::uint32_t value;
    for (int i = 0; i < 65; ++i) ASSERT_EQ(1, client.ReadQuadlet(kBase, &value));
    const auto log = device.Log();
    ASSERT_EQ(65u, log.size());
    EXPECT_EQ(1, log[0].label);
    EXPECT_EQ(63, log[62].label);
    EXPECT_EQ(0, log[63].label);
    EXPECT_EQ(1, log[64].label);
}

// 2500 bytes at an unaligned start split into 1024 + 1024 + 452 bytes at offsets 0, 1024 and 2048.
// The log is cleared after the write so that only the three read pieces are counted. Each piece
// takes the next label modulo 64.
TEST_P(MemMapTransport, LargeBlocksTravelIn1024BytePiecesUnderOneCall) {
    const auto pattern = Pattern(2500);
    ASSERT_EQ(1, client.WriteBlock(kBase + 3, 2500, pattern.data()));
    EXPECT_EQ(pattern, device.GetBytes(kBase + 3, 2500));

    device.ClearLog();
    std::vector<std::uint8_t> read(2500);
    ASSERT_EQ(1, client.ReadBlock(kBase + 3, 2500, read.data()));
    EXPECT_EQ(pattern, read);

    const auto log = device.Log();
    ASSERT_EQ(3u, log.size());
    const std::uint32_t addresses[] = {kBase + 3, kBase + 3 + 1024, kBase + 3 + 2048};
    const std::uint16_t lengths[] = {1024, 1024, 452};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RequestKind::Read, log[i].kind);
        EXPECT_EQ(addresses[i], log[i].address);
        EXPECT_EQ(lengths[i], log[i].length);
        EXPECT_EQ((log[0].label + i) % 64, log[i].label);
    }
}

// The device stores every value big-endian: 1.5f arrives as 3F C0 00 00. Sending the StoreToFlash
// command leaves 3 in the command word.
TEST_P(MemMapTransport, ValuesAreBigEndianOnTheDevice) {
    ASSERT_EQ(1, client.WriteQuadlet(kBase, 0x11223344));
    ASSERT_EQ(1, client.WriteFloat(kBase + 4, 1.5f));
    ASSERT_EQ(1, client.WriteTwoQuadlets(kBase + 8, 0xAABBCCDD, 0x01020304));
    const std::vector<std::uint8_t> expected = {0x11, 0x22, 0x33, 0x44, 0x3F, 0xC0, 0x00, 0x00,
                                                0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(expected, device.GetBytes(kBase, 16));

    std::uint32_t quadlet = 0, first = 0, second = 0;
    float value = 0;
    ASSERT_EQ(1, client.ReadQuadlet(kBase, &quadlet));
    ASSERT_EQ(1, client.ReadFloat(kBase + 4, &value));
    ASSERT_EQ(1, client.ReadTwoQuadlets(kBase + 8, &first, &second));
    EXPECT_EQ(0x11223344u, quadlet);
    EXPECT_EQ(1.5f, value);
    EXPECT_EQ(0xAABBCCDDu, first);
    EXPECT_EQ(0x01020304u, second);

    device.SetQuadlet(TlvFrellIoMemMap::kPowerUpFlagAddress, 1);
    std::uint32_t flag = 0;
    ASSERT_EQ(1, client.ReadPowerUpClearFlag(&flag));
    EXPECT_EQ(1u, flag);
    ASSERT_EQ(1, client.SendCommand(DeviceCommand::StoreToFlash));
    EXPECT_EQ(3u, device.GetQuadlet(TlvFrellIoMemMap::kCommandWordAddress));
}

// The int32 value -1 lands on the device as 0xFFFFFFFF. A bank of 64 floats is 256 bytes, which
// the log must show as exactly one write request and one read request.
TEST_P(MemMapTransport, ArraysAndBanksAreOneBlock) {
    const std::int32_t quadlets[3] = {-1, 2, 0x7FFFFFFF};
    ASSERT_EQ(1, client.WriteQuadletArray(kBase, 3, quadlets));
    std::int32_t readQuadlets[3] = {};
    ASSERT_EQ(1, client.ReadQuadletArray(kBase, 3, readQuadlets));
    EXPECT_EQ(std::vector<std::int32_t>(quadlets, quadlets + 3), std::vector<std::int32_t>(readQuadlets, readQuadlets + 3));
    EXPECT_EQ(0xFFFFFFFFu, device.GetQuadlet(kBase));

    const float floats[2] = {-2.25f, 1e10f};
    ASSERT_EQ(1, client.WriteFloatArray(kBase + 0x100, 2, floats));
    float readFloats[2] = {};
    ASSERT_EQ(1, client.ReadFloatArray(kBase + 0x100, 2, readFloats));
    EXPECT_EQ(floats[0], readFloats[0]);
    EXPECT_EQ(floats[1], readFloats[1]);

    std::array<float, 64> bank;
    for (int i = 0; i < 64; ++i) bank[i] = static_cast<float>(i) * 0.5f;
    device.ClearLog();
    ASSERT_EQ(1, client.WriteBankFloats(kBase + 0x1000, bank));
    std::array<float, 64> readBank{};
    ASSERT_EQ(1, client.ReadBankFloats(kBase + 0x1000, readBank));
    EXPECT_EQ(bank, readBank);
    EXPECT_EQ(31.5f, device.GetFloat(kBase + 0x1000 + 63 * 4));
    const auto log = device.Log();
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(256, log[0].length);
    EXPECT_EQ(256, log[1].length);
}

// A count of 0 is refused, and so is 16384: 16384 elements of 4 bytes are 65536 bytes, one more
// than a 16-bit length can hold. Neither case may send a request or use up a label.
TEST_P(MemMapTransport, ArrayCountsOutsideOneBlockSendNothing) {
    std::vector<std::int32_t> quadlets(16384, 0);
    std::vector<float> floats(16384, 0.0f);
    for (std::uint16_t count : {std::uint16_t{0}, std::uint16_t{16384}}) {
        EXPECT_EQ(-11, client.ReadQuadletArray(kBase, count, quadlets.data()));
        EXPECT_EQ(-11, client.WriteQuadletArray(kBase, count, quadlets.data()));
        EXPECT_EQ(-11, client.ReadFloatArray(kBase, count, floats.data()));
        EXPECT_EQ(-11, client.WriteFloatArray(kBase, count, floats.data()));
    }
    EXPECT_EQ(0u, device.RequestCount());
    EXPECT_EQ(0, client.GetTransactionLabel());
}

// A device rcode comes back as 0xE000 plus the rcode, so 5 becomes 0xE005. The 8-byte read from
// 0xFC covers 0xFC to 0x103 and so reaches the refused range from 0x100. The buffer stays 0xAA and
// the refused write leaves the device word at 0.
TEST_P(MemMapTransport, DeviceErrorCodesAndTheConnectionStaysUsable) {
    device.SetReadRcode(kBase + 0x100, kBase + 0x1FF, 5);
    device.SetWriteRcode(kBase + 0x100, kBase + 0x1FF, 7);
    std::uint8_t buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(0xE005, client.ReadBlock(kBase + 0xFC, 8, buffer));  // touches the range
    EXPECT_EQ(std::vector<std::uint8_t>(8, 0xAA), std::vector<std::uint8_t>(buffer, buffer + 8));
    EXPECT_EQ(0xE007, client.WriteQuadlet(kBase + 0x100, 1));
    EXPECT_EQ(0u, device.GetQuadlet(kBase + 0x100));

    std::uint32_t value;
    device.SetQuadlet(kBase, 42);
    ASSERT_EQ(1, client.ReadQuadlet(kBase, &value));
    EXPECT_EQ(42u, value);
}

// A response the client must refuse, and what each transport makes of it.
struct BadResponse {
    // Case name, printed by PrintTo and used in the test name.
    const char* name;
    FaultRule fault;
    // Result expected over TCP.
    int tcp;
    // Result expected over UDP.
    int udp;
    bool tcpStaysFramed = false;  // nothing of an answer came: the stream serves the next request
};

// Makes gtest print only the case name in failure messages, rather than the bytes of the struct.
void PrintTo(const BadResponse& bad, std::ostream* out) { *out << bad.name; }

// Limits a fault to requests of one kind, so that the write cases exercise write answers and the
// read cases exercise read answers.
FaultRule Fault(FaultKind kind, RequestKind onlyKind) {
    FaultRule rule;
    rule.kind = kind;
    rule.onlyKind = onlyKind;
    return rule;
}

// Sends a read answer whose length field is off by delta from the data actually carried.
FaultRule LengthField(int delta) {
    FaultRule rule = Fault(FaultKind::LengthMismatch, RequestKind::Read);
    rule.lengthDelta = delta;
    return rule;
}

class MemMapBadResponse : public ::testing::TestWithParam<std::tuple<int, BadResponse>> {};

// The buffer is 16 bytes longer than the 64 requested. Those spare bytes are also checked for
// 0xAA, so a parser writing past the requested length would be caught.
TEST_P(MemMapBadResponse, IsRefusedAndLeavesTheBufferAlone) {
    const auto& [socketType, bad] = GetParam();
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    TlvFrellIoMemMap client;
    ASSERT_EQ(1, OpenSimulatorClient(client, device, socketType));
    client.SetTimeout(300);
    device.SetBytes(kBase, Pattern(64));
    device.AddFault(bad.fault);

    std::uint8_t buffer[64 + 16];
    std::memset(buffer, 0xAA, sizeof buffer);
    // A write fault is driven by WriteBlock and every other fault by ReadBlock, so each rule meets
    // the request kind it is limited to.
    const int result = bad.fault.onlyKind == RequestKind::Write ? client.WriteBlock(kBase, 64, buffer)
                                                                : client.ReadBlock(kBase, 64, buffer);
    EXPECT_EQ(socketType == kTcp ? bad.tcp : bad.udp, result);
    EXPECT_EQ(std::vector<std::uint8_t>(sizeof buffer, 0xAA), std::vector<std::uint8_t>(buffer, buffer + sizeof buffer));

    // Nothing of the bad response may answer a later request: a TCP stream in an unknown state
    // is closed, one still framed and a UDP client read the right answer.
    std::uint32_t value = 0;
    const int next = client.ReadQuadlet(kBase, &value);
    if (socketType == kTcp && !bad.tcpStaysFramed) {
        EXPECT_EQ(-9, next);
        EXPECT_EQ(-1, client.GetSocket());
    } else {
        EXPECT_EQ(1, next);
        EXPECT_EQ(device.GetQuadlet(kBase), value);
    }
}

// Codes as exercised here: -19 is a read answered with a write code, -1 is a write answered with a
// read code, -20 is the wrong label, -17 is any length that disagrees with the bytes, and -2 is a
// time-out.
const BadResponse kBadResponses[] = {
    {"ReadWithWriteTcode", Fault(FaultKind::WrongTcode, RequestKind::Read), -19, -19},
    {"WriteWithReadTcode", Fault(FaultKind::WrongTcode, RequestKind::Write), -1, -1},
    // UDP drops it as a late answer to another request and waits out the deadline.
    {"WrongLabel", Fault(FaultKind::WrongLabel, RequestKind::Read), -20, -2},
    // On a stream the missing bytes may still come until the deadline; then the answer is short.
    {"ShortRead", Fault(FaultKind::ShortResponse, RequestKind::Read), -17, -17},
    {"ShortWrite", Fault(FaultKind::ShortResponse, RequestKind::Write), -17, -17},
    {"LongRead", Fault(FaultKind::LongResponse, RequestKind::Read), -17, -17},
    {"LengthFieldShort", LengthField(-4), -17, -17},
    {"LengthFieldLong", LengthField(+4), -17, -17},
    {"LengthFieldHuge", LengthField(0x7000), -17, -17},
    {"NoReply", Fault(FaultKind::NoReply, RequestKind::Read), -2, -2, true},
};

// Every bad response runs over both sockets, giving 20 cases named, for example, "UdpWrongLabel".
INSTANTIATE_TEST_SUITE_P(Sockets, MemMapBadResponse,
                         ::testing::Combine(::testing::Values(kTcp, kUdp), ::testing::ValuesIn(kBadResponses)),
                         [](const auto& info) {
                             return Name(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// The rule stays in force for every read piece, so a 3000-byte read becomes three pieces of 150 ms
// each, 450 ms against a 400 ms deadline. The result must be -2 after at least two pieces reached
// the device. A per-piece time-out would have let all three through.
TEST_P(MemMapTransport, OneDeadlineCoversEveryPiece) {
    // Generous figures: a loaded CI machine must still answer the first piece in time.
    client.SetTimeout(400);
    FaultRule slow = Fault(FaultKind::Delay, RequestKind::Read);
    slow.delayMs = 150;
    slow.times = 0;
    device.AddFault(slow);
    // Each piece alone is answered well within the time-out; all three together are not.
    std::vector<std::uint8_t> buffer(3000);
    EXPECT_EQ(-2, client.ReadBlock(kBase, 3000, buffer.data()));
    EXPECT_GE(device.RequestCount(), 2u);
}

// A deadline that runs out between two pieces, or while a piece is on its way, is a time-out,
// never a request that could not be sent whole; a remaining time of 0 counts as passed. Each
// try moves the first answer a millisecond across the deadline.
TEST_P(MemMapTransport, ADeadlineOnAPieceBoundaryIsATimeOut) {
    constexpr std::uint32_t kTimeoutMs = 40;
    // The delay steps through 36 to 43 ms, each value tried twice, so the first answer lands just
    // before, on, or just after the 40 ms deadline. Each try gets a fresh simulator and client, so
    // no earlier late answer can interfere.
    for (std::uint32_t attempt = 0; attempt < 16; ++attempt) {
        devsim::DeviceSimulator slow;
        ASSERT_TRUE(slow.Start());
        FaultRule delay = Fault(FaultKind::Delay, RequestKind::Read);
        delay.times = 0;
        delay.delayMs = kTimeoutMs - 4 + attempt % 8;
        slow.AddFault(delay);
        TlvFrellIoMemMap tried;
        ASSERT_EQ(1, OpenSimulatorClient(tried, slow, GetParam(), kTimeoutMs));
        std::vector<std::uint8_t> buffer(3 * 1024, 0xAA);
        EXPECT_EQ(-2, tried.ReadBlock(kBase, 3 * 1024, buffer.data())) << "delay " << delay.delayMs;
        EXPECT_EQ(std::vector<std::uint8_t>(3 * 1024, 0xAA), buffer);
    }
}

// Waits end on the deadline itself, not on a socket time-out's coarser clock. A busy machine
// can only make a wait later, so the best of a few tries stands for the client.
TEST_P(MemMapTransport, ATimeOutReturnsAtItsDeadline) {
    // A 4-byte read is one piece and a 3000-byte read is three. Either way a silent device must
    // cost at least the 300 ms time-out. The best of three tries must also end within 20 ms of
    // that deadline.
    client.SetTimeout(300);
    FaultRule silent = Fault(FaultKind::NoReply, RequestKind::Read);
    silent.times = 0;
    device.AddFault(silent);
    for (const std::uint16_t length : {std::uint16_t{4}, std::uint16_t{3000}}) {
        std::vector<std::uint8_t> buffer(length);
        auto best = std::chrono::steady_clock::duration::max();
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(-2, client.ReadBlock(kBase, length, buffer.data()));
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_GE(took, std::chrono::milliseconds(300)) << length;
            best = std::min(best, took);
        }
        EXPECT_LT(best, std::chrono::milliseconds(320)) << length;
    }
}

// Some devices answer a refused read with the data area it asked for. The error is reported,
// the whole answer taken off the stream, and the connection serves the next request.
TEST_P(MemMapTransport, AnErrorReplyCarryingItsDataKeepsTheConnection) {
    // Each read starts at kBase + 0x1000 + 4 - length, so only its last 4 bytes fall in the
    // refused range. For example, with 2048 bytes the second piece starts at kBase + 0xC04 and
    // ends at kBase + 0x1003.
    device.SetErrorRepliesCarryData(true);
    device.SetReadRcode(kBase + 0x1000, kBase + 0x1FFF, 5);
    device.SetBytes(kBase, Pattern(64));
    for (const std::uint16_t length : {std::uint16_t{4}, std::uint16_t{1024}, std::uint16_t{2048}}) {
        std::vector<std::uint8_t> buffer(length, 0xAA);
        // The last piece touches the refused range.
        EXPECT_EQ(0xE005, client.ReadBlock(kBase + 0x1000 + 4 - length, length, buffer.data())) << length;
        EXPECT_EQ(std::vector<std::uint8_t>(length, 0xAA), buffer) << length;
        EXPECT_NE(-1, client.GetSocket()) << length;
        std::uint8_t next[8] = {};
        ASSERT_EQ(1, client.ReadBlock(kBase, sizeof next, next)) << length;
        EXPECT_EQ(0, std::memcmp(next, Pattern(8).data(), sizeof next)) << length;
    }
    // Over TCP, a single accepted connection shows that the error never forced a reconnect.
    if (Tcp()) {
        EXPECT_EQ(1u, device.AcceptedConnections());
    }
}

// The simulator answers the first two requests only. The third is unanswered and must time out.
TEST_P(MemMapTransport, StopAnsweringAfterNRequests) {
    device.StopAnsweringAfter(2);
    std::uint32_t value;
    EXPECT_EQ(1, client.ReadQuadlet(kBase, &value));
    EXPECT_EQ(1, client.WriteQuadlet(kBase, 5));
    // Only the request that goes unanswered waits for a short time-out: the answered ones keep
    // the usual one, however busy the machine.
    client.SetTimeout(100);
    EXPECT_EQ(-2, client.ReadQuadlet(kBase, &value));
    ASSERT_TRUE(device.WaitForRequests(3, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ(3u, device.RequestCount());
}

// One client on the simulator, over TCP or UDP.
using MemMapTcp = testsupport::SimulatorClientTest<TlvFrellIoMemMap, kTcp>;
using MemMapUdp = testsupport::SimulatorClientTest<TlvFrellIoMemMap, kUdp>;

// Requests that time out end only themselves: their answers, when they come, are read past
// whole, and every later request on the connection gets its own answer.
TEST_F(MemMapTcp, LateAnswersAreReadPastAndLaterRequestsGetTheirOwn) {
    // Reads and writes inside kBase to kBase + 0x3F are answered 250 ms late, and only twice,
    // against a 100 ms time-out. The client is therefore two answers behind when the quick
    // requests start, and must skip both before it reads its own.
    client.SetTimeout(100);
    FaultRule late;
    late.kind = FaultKind::Delay;
    late.first = kBase;
    late.last = kBase + 0x3F;
    late.times = 2;
    late.delayMs = 250;
    device.AddFault(late);
    device.SetBytes(kBase, Pattern(64));
    device.SetQuadlet(kBase + 0x40, 2);

    // A late read and a late write: two answers owed, of either kind.
    std::uint8_t block[64];
    EXPECT_EQ(-2, client.ReadBlock(kBase, sizeof block, block));
    EXPECT_EQ(-2, client.WriteQuadlet(kBase + 0x3C, 7));
    EXPECT_NE(-1, client.GetSocket());

    // With the time-out back at 1000 ms, the address kBase + 0x40 lies outside the delayed range,
    // so this read is answered at once.
    client.SetTimeout(1000);
    std::uint32_t value = 0;
    ASSERT_EQ(1, client.ReadQuadlet(kBase + 0x40, &value));
    EXPECT_EQ(2u, value);
    ASSERT_EQ(1, client.WriteQuadlet(kBase + 0x44, 9));
    EXPECT_EQ(9u, device.GetQuadlet(kBase + 0x44));
    ASSERT_EQ(1, client.ReadBlock(kBase, sizeof block, block));
    auto expected = Pattern(64);
    StoreBigEndian32(expected.data() + 0x3C, 7);  // the late write was carried out
    EXPECT_EQ(expected, std::vector<std::uint8_t>(block, block + sizeof block));
    // Everything ran over the one connection, so the late answers were skipped rather than the
    // socket reopened.
    EXPECT_EQ(1u, device.AcceptedConnections());
}

TEST_F(MemMapUdp, ALateReplyIsDroppedAndTheRightOneTaken) {
    // The read answer comes 100 ms after a 60 ms time-out. The 150 ms sleep that follows lets the
    // late datagram queue on the socket, so the next read must discard it, by its label, before
    // taking its own answer.
    client.SetTimeout(60);
    FaultRule late = Fault(FaultKind::Delay, RequestKind::Read);
    late.delayMs = 100;
    device.AddFault(late);
    device.SetQuadlet(kBase, 1);
    device.SetQuadlet(kBase + 4, 2);

    std::uint32_t value = 0;
    EXPECT_EQ(-2, client.ReadQuadlet(kBase, &value));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the late reply is waiting
    client.SetTimeout(1000);
    ASSERT_EQ(1, client.ReadQuadlet(kBase + 4, &value));
    EXPECT_EQ(2u, value);
}

// The first rule has no request kind, so it splits every answer. The 1024-byte read answer arrives
// in pieces of 300 bytes. Faults are cleared before the 5-byte rule is added, so that only the
// finer split applies to the write answer.
TEST_F(MemMapTcp, ResponsesSplitOverSegmentsAreReassembled) {
    FaultRule split;
    split.kind = FaultKind::SplitSegments;
    split.times = 0;
    split.segmentBytes = 300;
    device.AddFault(split);
    FaultRule tiny = split;
    tiny.onlyKind = RequestKind::Write;
    tiny.segmentBytes = 5;

    const auto pattern = Pattern(1024);
    device.SetBytes(kBase, pattern);
    std::vector<std::uint8_t> read(1024);
    ASSERT_EQ(1, client.ReadBlock(kBase, 1024, read.data()));
    EXPECT_EQ(pattern, read);
    device.ClearFaults();
    device.AddFault(tiny);
    EXPECT_EQ(1, client.WriteQuadlet(kBase, 7));
    EXPECT_EQ(7u, device.GetQuadlet(kBase));
}

// The device closes the connection instead of answering, giving -16. The client is then closed, so
// the next request gets -9 without sending anything.
TEST_F(MemMapTcp, PeerClosingDuringARequestIsReported) {
    device.AddFault(Fault(FaultKind::CloseConnection, RequestKind::Read));
    std::uint32_t value;
    EXPECT_EQ(-16, client.ReadQuadlet(kBase, &value));
    EXPECT_EQ(-9, client.ReadQuadlet(kBase, &value));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

// A resolver that knows one name and counts its pauses; a failure gives its code (with
// EAI_SYSTEM, errno set to systemError).
class FakeResolver : public platform::HostResolver {
public:
    // Entries returned on every successful look-up.
    std::vector<platform::ResolvedAddress> answer;
    bool succeed = true;
    // Code returned when succeed is false.
    int failure = EAI_NONAME;
    // Stored in errno on failure, standing as the system error behind an EAI_SYSTEM code.
    int systemError = 0;
    int lookups = 0;
    // The ms argument of each pause, in call order.
    std::vector<std::uint32_t> pauses;

    // Goes through Resolve, so look-ups made either way are counted alike.
    bool Lookup(const std::string& host, std::vector<platform::ResolvedAddress>& entries) override {
        return Resolve(host, entries) == 0;
    }
    // Clears entries first, so a failure never leaves a previous answer in the caller's vector.
    int Resolve(const std::string&, std::vector<platform::ResolvedAddress>& entries) override {
        ++lookups;
        entries.clear();
        if (!succeed) {
            errno = systemError;
            return failure;
        }
        entries = answer;
        return 0;
    }
    // Records the pause instead of sleeping, so the retry schedule can be checked without waiting
    // for it.
    void Pause(std::uint32_t ms) override { pauses.push_back(ms); }

    // Builds an IPv4 entry and then overwrites the family in both the entry and its stored
    // address. This is how a non-IP entry such as AF_UNIX is made.
    void Add(int family, std::uint32_t ipv4) {
        platform::ResolvedAddress entry = platform::ResolvedAddress::FromIpv4(ipv4);
        entry.family = family;
        entry.address.ss_family = static_cast<sa_family_t>(family);
        answer.push_back(entry);
    }
};

// The host is looked up 7 times, with a 100 ms pause recorded after each failed look-up. The open
// then returns the look-up error, PollConnect reports -2, and requests get -9.
TEST(MemMapOpen, AnUnresolvableHostIsTriedSevenTimesThenTimesOutOnPoll) {
    FakeResolver resolver;
    resolver.succeed = false;
    TlvFrellIoMemMap client;
    client.SetResolver(&resolver);
    EXPECT_EQ(MemMapLookupError(EAI_NONAME), client.OpenEthernetTcp("no-such-device.invalid", 2001, 500, false));
    EXPECT_EQ(7, resolver.lookups);
    EXPECT_EQ(std::vector<std::uint32_t>(7, 100), resolver.pauses);
    EXPECT_EQ(-2, client.PollConnect());
    std::uint32_t value;
    EXPECT_EQ(-9, client.ReadQuadlet(kBase, &value));
}

// The user reads why a name did not resolve in the resolver's own words, or the system's where
// the resolver passes a system error on; a host that is not given at all is no look-up.
TEST(MemMapOpen, AFailedLookUpReadsAsTheResolversOwnText) {
    // For EAI_SYSTEM the text and the code are the errno's own: EMFILE is 24, shown as 0x18. The
    // look-up failures show codes in the 0x10000 range.
    struct Case {
        int failure;
        int systemError;
        const char* text;
    } const cases[] = {
        {EAI_NONAME, 0, "Name or service not known (0x10002)"},
        {EAI_AGAIN, 0, "Temporary failure in name resolution (0x10003)"},
        {EAI_SYSTEM, EMFILE, "Too many open files (0x18)"},
    };
    for (const Case& c : cases) {
        FakeResolver resolver;
        resolver.succeed = false;
        resolver.failure = c.failure;
        resolver.systemError = c.systemError;
        TlvFrellIoMemMap client;
        client.SetResolver(&resolver);
        std::string text;
        FormatDeviceErrorText(client.OpenEthernetTcp("no-such-device.invalid", 2001, 500, false), &text);
        EXPECT_EQ(c.text, text);
    }
    FakeResolver resolver;
    TlvFrellIoMemMap client;
    client.SetResolver(&resolver);
    // An empty host returns -4 before any look-up is made.
    EXPECT_EQ(-4, client.OpenEthernetTcp("", 2001, 500, false));
    EXPECT_EQ(0, resolver.lookups);
}

// The simulator listens on loopback only, so a working read proves that the AF_UNIX entry was
// skipped and the second entry used, not the third.
TEST(MemMapOpen, TheFirstIpEntryIsUsedAndOtherFamiliesSkipped) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    FakeResolver resolver;
    resolver.Add(AF_UNIX, 0);
    resolver.Add(AF_INET, INADDR_LOOPBACK);
    resolver.Add(AF_INET, 0x0A000001);  // never used
    TlvFrellIoMemMap client;
    client.SetResolver(&resolver);
    EXPECT_EQ(1, client.OpenEthernetTcp("device.test", device.TcpPort(), 1000, false));
    EXPECT_EQ(1, client.PollUntilConnected());
    std::uint32_t value;
    EXPECT_EQ(1, client.ReadQuadlet(kBase, &value));
}

// The connect is refused because nothing listens on the port. PollUntilConnected hands back
// ECONNREFUSED as it stands and closes the socket.
TEST(MemMapOpen, ARefusedConnectIsItsSystemError) {
    const int port = testsupport::UnusedLoopbackPort(SOCK_STREAM);
    ASSERT_NE(0, port);
    TlvFrellIoMemMap client;
    client.OpenEthernetTcp("127.0.0.1", port, 1000, false);
    EXPECT_EQ(ECONNREFUSED, client.PollUntilConnected());
    EXPECT_EQ(-1, client.GetSocket());
}

// A connect time-out of 0 has already passed 3 ms later, so PollConnect gives -2 and closes the
// socket.
TEST(MemMapOpen, AConnectTimeOutClosesTheSocket) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    TlvFrellIoMemMap client;
    client.OpenEthernetTcp("127.0.0.1", device.TcpPort(), 0, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(-2, client.PollConnect());
    EXPECT_EQ(-1, client.GetSocket());
    EXPECT_EQ(0u, client.GetConnectTimeout());
}

// On a connected UDP socket, Linux reports the port-unreachable reply as ECONNREFUSED on the next
// receive. The read passes that errno through unchanged.
TEST(MemMapOpen, SystemErrorsPassThrough) {
    // UDP to a port where nothing listens: the refusal comes back as the receive's error.
    const int port = testsupport::UnusedLoopbackPort(SOCK_DGRAM);
    ASSERT_NE(0, port);
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", port, 500, false, kUdp);
    ASSERT_EQ(1, client.PollUntilConnected());
    client.SetTimeout(500);
    std::uint32_t value;
    EXPECT_EQ(ECONNREFUSED, client.ReadQuadlet(kBase, &value));
}

class MemMapPowerUp : public ::testing::TestWithParam<std::uint32_t> {};

// The hook plays the device's part: writing 1 to the command word clears the power-up flag. With
// the flag at 0, the log holds only the flag read. With it at 1, the log holds the flag read
// followed by a write of 1 to the command word.
TEST_P(MemMapPowerUp, CompletingTheOpenClearsASetFlag) {
    const std::uint32_t flag = GetParam();
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    device.SetQuadlet(TlvFrellIoMemMap::kPowerUpFlagAddress, flag);
    device.OnWrite(TlvFrellIoMemMap::kCommandWordAddress, TlvFrellIoMemMap::kCommandWordAddress + 3,
                   [](devsim::DeviceSimulator& d, const devsim::HookCall&) -> std::uint8_t {
                       if (d.GetQuadlet(TlvFrellIoMemMap::kCommandWordAddress) == 1) {
                           d.SetQuadlet(TlvFrellIoMemMap::kPowerUpFlagAddress, 0);
                       }
                       return 0;
                   });
    TlvFrellIoMemMap client;
    client.OpenEthernetTcp("127.0.0.1", device.TcpPort(), 700, true);
    EXPECT_EQ(1, client.PollUntilConnected());
    EXPECT_EQ(700u, client.GetRequestTimeout());  // the clear runs under the connect time-out

    const auto log = device.Log();
    ASSERT_EQ(flag ? 2u : 1u, log.size());
    EXPECT_EQ(RequestKind::Read, log[0].kind);
    EXPECT_EQ(TlvFrellIoMemMap::kPowerUpFlagAddress, log[0].address);
    if (flag) {
        EXPECT_EQ(RequestKind::Write, log[1].kind);
        EXPECT_EQ(TlvFrellIoMemMap::kCommandWordAddress, log[1].address);
        EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), log[1].data);
        EXPECT_EQ(0u, device.GetQuadlet(TlvFrellIoMemMap::kPowerUpFlagAddress));
    }
}

// Runs once with the flag clear and once with it set.
INSTANTIATE_TEST_SUITE_P(Flag, MemMapPowerUp, ::testing::Values(0u, 1u));

// The write to the command word is refused with rcode 4, so the open reports 0xE004 rather than 1.
TEST(MemMapOpen, TheClearsResultIsTheOpensResult) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    device.SetQuadlet(TlvFrellIoMemMap::kPowerUpFlagAddress, 1);
    device.SetWriteRcode(TlvFrellIoMemMap::kCommandWordAddress, TlvFrellIoMemMap::kCommandWordAddress, 4);
    TlvFrellIoMemMap client;
    EXPECT_EQ(0xE004, OpenSimulatorClient(client, device, kTcp, 1000, true));
}

// Close succeeds again on a closed client. Transport kind 3 is refused like a closed transport,
// and kind 0 is put back before the client is destroyed. RequestCount of 0 shows that none of
// these calls reached the device.
TEST(MemMapClose, ClosedAndUnknownTransportsRefuseEveryBlock) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    TlvFrellIoMemMap client;
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(-9, client.ReadBlock(kBase, 4, buffer));  // never opened

    ASSERT_EQ(1, OpenSimulatorClient(client, device, kTcp));
    EXPECT_EQ(1, client.Close());
    EXPECT_EQ(1, client.Close());
    EXPECT_EQ(-1, client.GetSocket());
    EXPECT_EQ(-9, client.ReadBlock(kBase, 4, buffer));
    EXPECT_EQ(-9, client.WriteBlock(kBase, 4, buffer));

    ASSERT_EQ(1, OpenSimulatorClient(client, device, kTcp));
    TlvFrellIoMemMapTestAccess::SetTransportKind(client, 3);
    EXPECT_EQ(-9, client.ReadBlock(kBase, 4, buffer));
    EXPECT_EQ(-9, client.WriteBlock(kBase, 4, buffer));
    TlvFrellIoMemMapTestAccess::SetTransportKind(client, 0);
    EXPECT_EQ(0u, device.RequestCount());
}

// Opening twice must close the first connection, so the device counts 2 accepted connections and
// the read uses the second.
TEST(MemMapClose, ReopeningClosesThePreviousConnection) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start());
    {
        TlvFrellIoMemMap client;
        ASSERT_EQ(1, OpenSimulatorClient(client, device, kTcp));
        ASSERT_EQ(1, OpenSimulatorClient(client, device, kTcp));
        std::uint32_t value;
        ASSERT_EQ(1, client.ReadQuadlet(kBase, &value));
        EXPECT_EQ(2u, device.AcceptedConnections());
    }
    // The destructor closed the last one.
    for (int i = 0; i < 100 && device.OpenConnections() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(0u, device.OpenConnections());
}

// SetTimeout returns 1 and changes the deadline of the next request. The unanswered read must take
// at least about 80 ms, with a 5 ms allowance for clock coarseness, but nowhere near the old 1000
// ms.
TEST_F(MemMapUdp, SetTimeoutSetsTheRequestDeadline) {
    EXPECT_EQ(1, client.SetTimeout(80));
    EXPECT_EQ(80u, client.GetRequestTimeout());
    device.AddFault(Fault(FaultKind::NoReply, RequestKind::Read));
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t value;
    EXPECT_EQ(-2, client.ReadQuadlet(kBase, &value));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(75));
    EXPECT_LT(took, std::chrono::milliseconds(900));
}

}  // namespace
