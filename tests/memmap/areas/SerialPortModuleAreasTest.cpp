// The module areas reached through serial-port settings: serial, motion and Profibus modules.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_MotionModule.h"
#include "memmap/areas/CMM_ProfibusModule.h"
#include "memmap/areas/CMM_SerialModule.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

class SerialPortModuleTest : public areatest::SimDeviceTest {};

// Concatenates the request logs in the order given, to build one expected sequence.
Log Join(std::initializer_list<Log> parts) {
    Log out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The reads every module Read begins with: the type quadlet at 0xF0C00000 + 256n, then the 16-byte
// info record at 0xF03A7F00 + 16n, read as four single bytes, a 2-byte word and two quadlets. The
// byte at info + 1 is what the tests set to pick the module kind.
Log TypeAndInfoReads(std::uint32_t n) {
    const std::uint32_t info = 0xF03A7F00 + 16 * n;
    return {R(0xF0C00000 + 256 * n, 4), R(info, 1),     R(info + 1, 1), R(info + 2, 1),
            R(info + 3, 1),             R(info + 4, 2), R(info + 6, 4), R(info + 0x0A, 4)};
}

// The seven settings of a port record, as requests of the given kind.
Log PortRecord(char kind, std::uint32_t a) {
    // A port record spans 13 bytes: two quadlets (port number, baud rate), then single bytes for
    // parity, data bits, stop bits, hardware flow control and the power-up test message, in the
    // order the tests below read them.
    return {areatest::Req(kind, a, 4),        areatest::Req(kind, a + 4, 4),
            areatest::Req(kind, a + 8, 1),    areatest::Req(kind, a + 9, 1),
            areatest::Req(kind, a + 0x0A, 1), areatest::Req(kind, a + 0x0B, 1),
            areatest::Req(kind, a + 0x0C, 1)};
}

// Position 5 puts port A's record at 0xF03A80A0 (0xF03A8000 + 32 × 5) and port B's 16 bytes after
// it, the EOM quadlets 0x200 higher, and the mode byte at 0xF03A8400 + 5.
TEST_F(SerialPortModuleTest, SerialModulePositionFiveReadsAndWritesBothPorts) {
    device.SetQuadlet(0xF0C00500, 241);
    device.SetBytes(0xF03A7F51, Bytes{2});
    // Port B reads back as 0x5802 = 22530, baud 0x4B00 = 19200, parity 'M', 7 data bits, 2 stop
    // bits, flow control 1 and test message 0.
    device.SetBytes(0xF03A80B0, Bytes{0, 0, 0x58, 0x02, 0, 0, 0x4B, 0, 'M', 7, 2, 1, 0});
    device.SetBytes(0xF03A82B0, Bytes{0x03, 0x0D, 0x0A, 0x04});
    device.SetBytes(0xF03A8405, Bytes{1});

    CMM_SerialModule serial(5);
    // Before any Read the port numbers are position defaults: 22510 and 22511 at position 5, while
    // position 15 gives 22530.
    EXPECT_EQ(22510, serial.portA.portNumber.value);
    EXPECT_EQ(22511, serial.portB.portNumber.value);
    EXPECT_EQ(9600, serial.portB.baudRate.value);
    EXPECT_EQ("0x 0D0A0000", CMM_SerialModule::GetEomText(serial.portB.eomCharacters.value));

    // A successful Read returns 1; the log shows the type and info reads, then both port records,
    // then both EOM quadlets and finally the mode byte.
    ASSERT_EQ(1, serial.Read(&client));
    EXPECT_EQ(Join({TypeAndInfoReads(5), PortRecord('R', 0xF03A80A0), PortRecord('R', 0xF03A80B0),
                    {R(0xF03A82A0, 4), R(0xF03A82B0, 4), R(0xF03A8405, 1)}}),
              Requests());
    // Type 241 with info byte 2 gives kind 4, matching KindOf(241, 2) below.
    EXPECT_EQ(4, serial.moduleKind);
    EXPECT_EQ(22530, serial.portB.portNumber.value);
    EXPECT_EQ(19200, serial.portB.baudRate.value);
    EXPECT_EQ("Mark", CMM_SerialModule::GetParityText(serial.portB.parity.value));
    EXPECT_EQ(7, serial.portB.dataBits.value);
    EXPECT_EQ(1, serial.portB.hardwareFlowControl.value);
    EXPECT_EQ("0x 030D0A04", CMM_SerialModule::GetEomText(serial.portB.eomCharacters.value));
    EXPECT_EQ("4-Wire", CMM_SerialModule::GetModeOfOperationText(serial.modeOfOperation.value));

    device.ClearLog();
    // Write sends no type or info requests, only the port records, the EOM quadlets and the mode
    // byte.
    ASSERT_EQ(1, serial.Write(&client));
    EXPECT_EQ(Join({PortRecord('W', 0xF03A80A0), PortRecord('W', 0xF03A80B0),
                    {W(0xF03A82A0, 4), W(0xF03A82B0, 4), W(0xF03A8405, 1)}}),
              Requests());
    // Write requests 0–6 are port A's record, so request 8 is port B's second quadlet, its baud
    // rate 19200 (0x4B00); request 15 is port B's EOM quadlet, after port A's at 14.
    EXPECT_EQ((Bytes{0, 0, 0x4B, 0}), WriteData(8));     // port B's baud rate
    EXPECT_EQ((Bytes{0x03, 0x0D, 0x0A, 0x04}), WriteData(15));  // as it stands
}

// For the serial module, types 240 and 243 give kind 1 with subtype 0 and kind 3 otherwise, type
// 241 gives 2 or 4, and 242 gives 0 whatever its subtype. The motion and profibus kinds need their
// own type and subtype.
TEST(SerialModuleKind, FollowsTheModuleTypeAndSubtype) {
    struct Case {
        std::int32_t type;
        std::uint8_t subtype;
        std::int32_t kind;
    } cases[] = {{240, 0, 1}, {243, 0, 1}, {240, 1, 3}, {243, 9, 3},
                 {241, 0, 2}, {241, 2, 4}, {242, 0, 0}, {242, 1, 0}};
    for (const auto& c : cases) {
        // The unary plus prints the subtype as a number instead of a character.
        EXPECT_EQ(c.kind, CMM_SerialModule::KindOf(c.type, c.subtype))
            << c.type << "/" << +c.subtype;
    }
    EXPECT_EQ(1, CMM_MotionModule::KindOf(248, 1));
    EXPECT_EQ(0, CMM_MotionModule::KindOf(248, 0));
    EXPECT_EQ(0, CMM_MotionModule::KindOf(246, 1));
    EXPECT_EQ(1, CMM_ProfibusModule::KindOf(246, 3));
    EXPECT_EQ(0, CMM_ProfibusModule::KindOf(246, 0));
}

// A motion module has one port, so its Read makes one port-record read and one EOM read after the
// type and info reads; the info byte is left at zero, so the kind is 0.
TEST_F(SerialPortModuleTest, MotionModuleReadsEveryPortSettingAndWritesItBack) {
    device.SetQuadlet(0xF0C00200, 248);
    device.SetBytes(0xF03A8040, Bytes{0, 0, 0x57, 0xE4, 0, 0, 0x25, 0x80, 'N', 7, 1, 1, 0});
    CMM_MotionModule motion(2);
    // Before the Read the port holds the new-module defaults, 115200 baud and 2 stop bits.
    EXPECT_EQ(115200, motion.portA.baudRate.value);  // a new module's
    EXPECT_EQ(2, motion.portA.stopBits.value);
    ASSERT_EQ(1, motion.Read(&client));
    EXPECT_EQ(Join({TypeAndInfoReads(2), PortRecord('R', 0xF03A8040), {R(0xF03A8240, 4)}}), Requests());
    EXPECT_EQ(0, motion.moduleKind);  // subtype 0
    const auto& p = motion.portA;
    EXPECT_EQ(22500, p.portNumber.value);
    EXPECT_EQ(9600, p.baudRate.value);
    EXPECT_EQ('N', p.parity.value);
    EXPECT_EQ(7, p.dataBits.value);
    EXPECT_EQ(1, p.stopBits.value);
    EXPECT_EQ(1, p.hardwareFlowControl.value);
    EXPECT_EQ(0, p.powerUpTestMessage.value);
    EXPECT_EQ((CMM_MotionModule::Eom{0, 0, 0, 0}), p.eomCharacters.value);
    EXPECT_TRUE(p.baudRate.valid && p.parity.valid && p.dataBits.valid && p.stopBits.valid &&
                p.hardwareFlowControl.valid);

    device.ClearLog();
    ASSERT_EQ(1, motion.Write(&client));
    EXPECT_EQ(Join({PortRecord('W', 0xF03A8040), {W(0xF03A8240, 4)}}), Requests());
    // Write request 1 is the baud-rate quadlet, written back big-endian as read: 0x2580 = 9600.
    EXPECT_EQ((Bytes{0, 0, 0x25, 0x80}), WriteData(1));  // 9600 as read
    EXPECT_EQ((Bytes{'N'}), WriteData(2));
}

// Profibus position 15: the type sits at 0xF0C00F00, the info byte at 0xF03A7FF1 and the port
// record at 0xF03A81E0.
TEST_F(SerialPortModuleTest, ProfibusModuleMarksValidOnlyTheSettingsTheDeviceAnswered) {
    device.SetQuadlet(0xF0C00F00, 246);
    device.SetBytes(0xF03A7FF1, Bytes{1});
    device.SetBytes(0xF03A81E0, Bytes{0, 0, 0x57, 0xE4, 0, 0, 0x4B, 0, 'N', 7, 2, 1, 1});
    // 0xF03A81EA is the record's offset 0x0A, the stop-bits byte.
    device.SetReadRcode(0xF03A81EA, 0xF03A81EA, 5);  // stop bits: not supported
    CMM_ProfibusModule profibus(15);
    EXPECT_EQ(22530, profibus.portA.portNumber.value);
    // The unsupported byte does not end the Read: all requests are made, and the return is -13
    // rather than 1.
    ASSERT_EQ(-13, profibus.Read(&client));
    EXPECT_EQ(Join({TypeAndInfoReads(15), PortRecord('R', 0xF03A81E0), {R(0xF03A83E0, 4)}}), Requests());
    EXPECT_EQ(1, profibus.moduleKind);
    const auto& p = profibus.portA;
    EXPECT_EQ(22500, p.portNumber.value);
    EXPECT_EQ(19200, p.baudRate.value);
    EXPECT_EQ('N', p.parity.value);
    EXPECT_TRUE(p.parity.valid && p.dataBits.valid && p.hardwareFlowControl.valid);
    // Only the unanswered setting stays invalid; its default value of 1 is left untouched.
    EXPECT_FALSE(p.stopBits.valid);
    EXPECT_EQ(1, p.stopBits.value);  // the default, not marked read

    device.ClearLog();
    ASSERT_EQ(1, profibus.Write(&client));
    // Write still sends all seven settings of the record, the unanswered stop bits included.
    EXPECT_EQ(Join({PortRecord('W', 0xF03A81E0), {W(0xF03A83E0, 4)}}), Requests());
}

TEST_F(SerialPortModuleTest, AStopInThePortRecordLeavesItsSettingsInvalid) {
    // Rcode 1 on the first quadlet of position 0's port record ends the Read with 0xE001.
    device.SetReadRcode(0xF03A8000, 0xF03A8003, 1);  // an error that ends the Read
    CMM_MotionModule motion(0);
    EXPECT_EQ(0xE001, motion.Read(&client));
    EXPECT_FALSE(motion.portA.baudRate.valid);
    EXPECT_FALSE(motion.portA.stopBits.valid);
    // The eight type and info reads plus the failing one: nothing after it is asked for, and every
    // port setting stays invalid.
    EXPECT_EQ(9u, device.RequestCount());
}

TEST(SerialModuleCompare, IgnoresTheModeByteButCopyTakesIt) {
    CMM_SerialModule a(3), b(3);
    b.modeOfOperation.value = 1;
    b.moduleType.value = 241;
    // == skips both the mode byte and the module type, yet compares the EOM bytes.
    EXPECT_TRUE(a == b);
    b.portB.eomCharacters.value[3] = 0x21;
    EXPECT_TRUE(a != b);
    b.moduleKind = 4;
    // Assignment takes every value, including those == ignores and moduleKind.
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(1, a.modeOfOperation.value);
    EXPECT_EQ(4, a.moduleKind);
    EXPECT_EQ(241, a.moduleType.value);

    CMM_ProfibusModule p, q;
    // Flow control differs from the default, and the two compare unequal.
    q.portA.hardwareFlowControl.value = 1;  // written, so compared
    EXPECT_TRUE(p != q);
}

}  // namespace
