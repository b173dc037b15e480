// The serial transport on a port in memory: the line settings each byte went out with, the
// frames, and every way a reply can go wrong. The simulated device's serial face answers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "memmap/client/BigEndian.h"
#include "memmap/client/SerialFrame.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "sim/SerialFrontEnd.h"
#include "support/RecordingTermiosDevice.h"

namespace {

using devsim::FaultKind;
using devsim::FaultRule;
using Record = testsupport::RecordingTermiosDevice::Record;
using Op = testsupport::RecordingTermiosDevice::Op;

constexpr std::uint8_t kAddress = 5;
constexpr std::uint32_t kBase = 0xF0D00000;

std::vector<std::uint8_t> Pattern(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    return bytes;
}

// A serial line in memory with the simulated device at its far end: every whole frame the
// client writes is answered at once (or not at all).
class SerialLine : public ::testing::Test {
protected:
    SerialLine() {
        record->onWrite = [this](Record& r, std::span<const std::uint8_t> bytes) {
            pending.insert(pending.end(), bytes.begin(), bytes.end());
            while (pending.size() >= 6) {
                const std::size_t whole = 6 + LoadBigEndian16(&pending[4]);
                if (pending.size() < whole) break;
                const std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + whole);
                pending.erase(pending.begin(), pending.begin() + whole);
                const devsim::Reply reply = front.HandleFrame(frame);
                if (!reply.noReply)
                    r.input.insert(r.input.end(), reply.bytes.begin(), reply.bytes.end());
            }
        };
    }

    int Open(int baud = 230400, std::uint8_t address = kAddress) {
        const int result =
            client.OpenSerial(std::make_unique<testsupport::RecordingTermiosDevice>(record),
                              address, baud, 100, false);
        client.SetTimeout(100);
        return result;
    }

    devsim::DeviceSimulator device;
    devsim::SerialFrontEnd front{device, kAddress};
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::vector<std::uint8_t> pending;
    TlvFrellIoMemMap client;
};

TEST_F(SerialLine, AddressByteGoesOutAloneWithMarkParityTheRestWithSpace) {
    device.SetQuadlet(0xF0300020, 0x00000102);
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(client.GetTransportKind(), TlvFrellIoMemMap::kTransportSerial);
    record->events.clear();

    std::uint32_t value = 0;
    ASSERT_EQ(client.ReadQuadlet(0xF0300020, &value), 1);
    EXPECT_EQ(value, 0x102u);

    std::vector<std::size_t> writes;
    std::size_t drain = 0, flush = 0;
    for (std::size_t i = 0; i < record->events.size(); ++i) {
        if (record->events[i].op == Op::Write) writes.push_back(i);
        if (record->events[i].op == Op::OutputPending && drain == 0) drain = i;
        if (record->events[i].op == Op::FlushInput && flush == 0) flush = i + 1;
    }
    ASSERT_EQ(writes.size(), 2u);
    const auto& address = record->events[writes[0]];
    const auto& rest = record->events[writes[1]];
    EXPECT_EQ(address.bytes, std::vector<std::uint8_t>{kAddress});
    EXPECT_EQ(address.cflag & (PARENB | CMSPAR | PARODD),
              static_cast<tcflag_t>(PARENB | CMSPAR | PARODD));
    EXPECT_EQ(rest.bytes.size(), 21u);
    EXPECT_EQ(rest.cflag & (PARENB | CMSPAR | PARODD), static_cast<tcflag_t>(PARENB | CMSPAR));
    // Stale input is discarded first; the address byte has left the port before the switch.
    EXPECT_GT(flush, 0u);
    EXPECT_LT(flush - 1, writes[0]);
    EXPECT_GT(drain, writes[0]);
    EXPECT_LT(drain, writes[1]);

    // The whole frame: a 4-byte read request carrying label 1.
    std::uint8_t request[16];
    TlvFrellIoMemMap::BuildReadBlockRequest(request, 1, 0xF0300020, 4);
    EXPECT_EQ(record->Written(), BuildSerialRequestFrame(kAddress, request, 16));
}

TEST_F(SerialLine, LargeBlocksTravelInPiecesOfAtMost1024Bytes) {
    ASSERT_EQ(Open(), 1);
    client.SetTimeout(2000);
    const auto data = Pattern(2500);
    ASSERT_EQ(client.WriteBlock(kBase, 2500, data.data()), 1);
    EXPECT_EQ(device.GetBytes(kBase, 2500), data);
    std::vector<std::uint8_t> back(2500 + 8, 0xEE);
    ASSERT_EQ(client.ReadBlock(kBase, 2500, back.data()), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.begin() + 2500), data);
    EXPECT_EQ(back[2500], 0xEE);

    const auto log = device.Log();
    ASSERT_EQ(log.size(), 6u);
    const std::uint16_t pieces[3] = {1024, 1024, 452};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].address, kBase + 1024 * (i % 3)) << i;
        EXPECT_EQ(log[i].length, pieces[i % 3]) << i;
        EXPECT_EQ(log[i].label, i + 1) << i;
    }
}

TEST_F(SerialLine, BadRepliesGiveTheirOwnCodes) {
    struct Case {
        const char* what;
        std::function<void(devsim::DeviceSimulator&, devsim::SerialFrontEnd&)> arrange;
        bool write;
        int expected;
    };
    auto fault = [](FaultKind kind) {
        return [kind](devsim::DeviceSimulator& d, devsim::SerialFrontEnd&) {
            FaultRule rule;
            rule.kind = kind;
            d.AddFault(rule);
        };
    };
    auto serialFault = [](devsim::SerialFault f) {
        return [f](devsim::DeviceSimulator&, devsim::SerialFrontEnd& s) { s.AddSerialFault(f); };
    };
    const Case cases[] = {
        {"one corrupted byte", serialFault(devsim::SerialFault::CorruptReply), false, -24},
        {"no reply", fault(FaultKind::NoReply), false, -25},
        {"length field beyond the bytes received",
         serialFault(devsim::SerialFault::OverclaimLength), false, -17},
        {"data cut short", fault(FaultKind::ShortResponse), false, -17},
        {"data length field off", fault(FaultKind::LengthMismatch), false, -17},
        {"another label", fault(FaultKind::WrongLabel), false, -20},
        {"a write response to a read", fault(FaultKind::WrongTcode), false, -19},
        {"a read response to a write", fault(FaultKind::WrongTcode), true, -1},
        {"device error on read",
         [](devsim::DeviceSimulator& d, devsim::SerialFrontEnd&) {
             d.SetReadRcode(kBase, kBase + 3, 5);
         },
         false, 0xE005},
        {"device error on write",
         [](devsim::DeviceSimulator& d, devsim::SerialFrontEnd&) {
             d.SetWriteRcode(kBase, kBase + 3, 5);
         },
         true, 0xE005},
    };
    ASSERT_EQ(Open(), 1);
    for (const auto& c : cases) {
        c.arrange(device, front);
        std::uint32_t value = 0xAAAAAAAA;
        const int result =
            c.write ? client.WriteQuadlet(kBase, 7) : client.ReadQuadlet(kBase, &value);
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(value, 0xAAAAAAAAu) << c.what << ": nothing stored on failure";
        device.ClearFaults();
        device.ClearRcodes();
        front.ClearSerialFaults();
        // The line works again for the next request.
        EXPECT_EQ(client.ReadQuadlet(kBase, &value), 1) << c.what;
    }
}

TEST_F(SerialLine, AReplyThatCameInTimeIsTakenThoughTheCallerWasHeldUpPastTheDeadline) {
    device.SetQuadlet(kBase, 0x1234);
    ASSERT_EQ(Open(), 1);
    // The reply is queued the moment the frame is complete; the sending thread then loses the
    // processor for longer than the whole time-out, as on a busy machine.
    const auto answer = record->onWrite;
    record->onWrite = [answer](Record& r, std::span<const std::uint8_t> bytes) {
        answer(r, bytes);
        if (!r.input.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    client.SetTimeout(20);
    std::uint32_t value = 0;
    EXPECT_EQ(client.ReadQuadlet(kBase, &value), 1);
    EXPECT_EQ(value, 0x1234u);
}

// A check that must come back: run in a child that an alarm ends after a few seconds, so a
// request that never returns fails the test instead of holding it up.
void ExpectZeroInTime(const std::function<int()>& check) {
    EXPECT_EXIT(
        {
            ::alarm(10);
            ::_exit(check());
        },
        ::testing::ExitedWithCode(0), "");
}

// A port that says input is there and never gives any: the request still ends at its time-out.
TEST_F(SerialLine, APortThatNeverGivesItsInputTimesOutOnTime) {
    auto check = [this] {
        if (Open() != 1) return 2;
        record->onWrite = nullptr;
        record->readableButEmpty = true;
        const auto start = std::chrono::steady_clock::now();
        std::uint32_t value;
        if (client.ReadQuadlet(kBase, &value) != -25) return 3;
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1000) ? 0 : 4;
    };
    ExpectZeroInTime(check);
}

// The line goes away during the exchange (a USB adapter pulled, a virtual port closed by its
// other end): the request ends at once, well within its time-out, and the connection is closed.
// 0, or what went wrong.
int ReadWhileTheOtherEndCloses() {
    int master = -1;
    int terminal = -1;
    if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) return 2;
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    TlvFrellIoMemMap client;
    if (client.OpenSerial(std::make_unique<platform::FdTermiosDevice>(terminal), kAddress, 115200,
                          2000, false) != 1)
        return 3;
    client.SetTimeout(2000);
    // The other end takes the whole request frame, then closes.
    std::thread otherEnd([master] {
        std::vector<std::uint8_t> frame;
        while (frame.size() < 6 || frame.size() < 6u + LoadBigEndian16(&frame[4])) {
            pollfd wanted{master, POLLIN, 0};
            std::uint8_t bytes[256];
            if (::poll(&wanted, 1, 3000) <= 0) break;
            const ssize_t n = ::read(master, bytes, sizeof bytes);
            if (n <= 0) break;
            frame.insert(frame.end(), bytes, bytes + n);
        }
        ::close(master);
    });
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t value = 0;
    const int result = client.ReadQuadlet(kBase, &value);
    const auto took = std::chrono::steady_clock::now() - start;
    otherEnd.join();
    if (result != EIO) return 4;
    if (took >= std::chrono::milliseconds(1000)) return 5;
    return client.ReadQuadlet(kBase, &value) == -9 ? 0 : 6;
}

TEST(SerialLineGone, ARequestEndsAtOnceAndClosesTheConnection) {
    ExpectZeroInTime(ReadWhileTheOtherEndCloses);
}

// Flow control (CTS low, XOFF) holds the address byte in the port: output that leaves in time
// lets the frame go on; output still held at the port's write time-out ends the request as a
// send that did not complete, with nothing more sent, and the line works again once it flows.
TEST_F(SerialLine, OutputHeldByFlowControlEndsTheRequestAtTheWriteTimeOut) {
    auto check = [this] {
        device.SetQuadlet(kBase, 0x55);
        if (Open() != 1) return 2;
        std::uint32_t value = 0;
        record->outputHeldFor = 20;
        if (client.ReadQuadlet(kBase, &value) != 1 || value != 0x55) return 3;

        record->events.clear();
        record->outputHeldFor = -1;
        const auto start = std::chrono::steady_clock::now();
        if (client.ReadQuadlet(kBase, &value) != -14) return 4;
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(999)) return 5;
        if (record->Written() != std::vector<std::uint8_t>{kAddress}) return 6;

        record->outputHeldFor = 0;
        pending.clear();  // the device drops the lone address byte when the next one comes
        return client.ReadQuadlet(kBase, &value) == 1 ? 0 : 7;
    };
    ExpectZeroInTime(check);
}

TEST_F(SerialLine, PortErrorsAreReportedAsThemselves) {
    ASSERT_EQ(Open(), 1);
    std::uint32_t value;
    record->writeError = EIO;
    EXPECT_EQ(client.ReadQuadlet(kBase, &value), EIO);
    EXPECT_EQ(client.WriteQuadlet(kBase, 1), EIO);
    record->writeError = 0;
    record->readError = ENXIO;
    EXPECT_EQ(client.ReadQuadlet(kBase, &value), ENXIO);
}

TEST_F(SerialLine, AdapterWithoutMarkSpaceParityIsRefusedBeforeAnythingIsSent) {
    record->dropMarkSpace = true;
    EXPECT_EQ(Open(), -9);
    EXPECT_EQ(client.GetSerialPortError(), platform::kSerialErrorNoMarkSpaceParity);
    EXPECT_NE(client.GetSerialPortProblem().find("mark and space parity"), std::string::npos);
    std::uint32_t value;
    EXPECT_EQ(client.ReadQuadlet(kBase, &value), -9);
    EXPECT_TRUE(record->Written().empty());
}

TEST(SerialTransportOpen, PortNumberOutsideTheRangeOrMissingPort) {
    TlvFrellIoMemMap client;
    EXPECT_EQ(client.OpenSerial(256, 1, 9600, 100, false), -22);
    EXPECT_EQ(client.OpenSerial(-1, 1, 9600, 100, false), -22);
    EXPECT_EQ(client.OpenSerial(3, 1, 9600, 100, false, "/dev/ttyNoSuchPort"), -9);
    EXPECT_EQ(client.GetSerialPortError(), ENOENT);
    EXPECT_EQ(client.GetTransportKind(), TlvFrellIoMemMap::kTransportSerial);
    std::uint32_t value;
    EXPECT_EQ(client.ReadQuadlet(kBase, &value), -9);
}

// Opens a fresh pseudo-terminal's port on one client twice, without the privilege that lets root
// reopen an exclusive terminal: 0 when both opens succeed, 1 when the second fails.
int ReopenPortWithoutPrivilege() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    if (::syscall(SYS_capget, &header, caps) != 0) return 3;
    caps[CAP_SYS_ADMIN / 32].effective &= ~(1u << (CAP_SYS_ADMIN % 32));
    if (::syscall(SYS_capset, &header, caps) != 0) return 3;

    int master = -1;
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 3;
    ::close(slave);
    const std::string path = name;  // "/dev/pts/N" is COM port N + 1
    const std::size_t digits = path.find_last_not_of("0123456789") + 1;
    const int comPort = std::stoi(path.substr(digits)) + 1;
    const std::string prefix = path.substr(0, digits);

    TlvFrellIoMemMap client;
    if (client.OpenSerial(comPort, 1, 9600, 100, false, prefix) != 1) return 2;
    return client.OpenSerial(comPort, 1, 9600, 100, false, prefix) == 1 ? 0 : 1;
}

// Exclusive use of a port only keeps out others: reopening the port a client already holds
// gives up the old handle first.
TEST(SerialTransportOpen, ReopeningThePortItHoldsClosesItFirst) {
    EXPECT_EXIT(::_exit(ReopenPortWithoutPrivilege()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
