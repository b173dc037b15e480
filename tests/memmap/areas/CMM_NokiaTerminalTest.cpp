/*
 * Tests the GSM terminal areas against a simulated device. GsmTerminalBehaviour is attached to it,
 * logs the command words written at kCommand and holds the terminal's bearer records. A connection
 * Read first writes command 2, which copies that connection's record into the map, and then reads
 * its nine fields. A connection Write sends the fields and then commands 3 and 1. The SIM area
 * writes codes into mailboxes without keeping them, and the status area reads nine values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/areas/CMM_NokiaTerminalConnectionConfig.h"
#include "memmap/areas/CMM_NokiaTerminalSimConfig.h"
#include "memmap/areas/CMM_NokiaTerminalStatus.h"
#include "sim/GsmTerminalBehaviour.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
using Connection = CMM_NokiaTerminalConnectionConfig;

// Every command word goes to this 4-byte address.
constexpr std::uint32_t kCommand = 0xF033423C;

// One connection record is 144 bytes. It holds four quadlets, texts of 40, 40, 28 and 16 bytes,
// and a final quadlet at 140, so 16 + 40 + 40 + 28 + 16 + 4 = 144.
Log ConnectionFields(char kind, std::uint32_t r) {
    const auto req = [kind](std::uint32_t a, unsigned n) { return areatest::Req(kind, a, n); };
    return {req(r, 4),       req(r + 4, 4),   req(r + 8, 4),    req(r + 12, 4),  req(r + 16, 40),
            req(r + 56, 40), req(r + 96, 28), req(r + 124, 16), req(r + 140, 4)};
}

class GsmTerminalTest : public areatest::SimDeviceTest {
protected:
    devsim::GsmTerminalBehaviour terminal{device};
};

TEST_F(GsmTerminalTest, ReadingAConnectionFetchesItFromTheTerminalFirst) {
    // Connection 4 as the terminal holds it: GPRS, access point, CSD bit rate word.
    Bytes record(devsim::GsmTerminalBehaviour::kBearerBytes, 0);
    // Terminal records are 144 bytes each. Byte 3 is the low byte of the bearer quadlet, 16 starts
    // the destination text, and 143 is the low byte of the CSD bit rate quadlet at 140.
    const std::size_t at = 4 * 144;
    record[at + 3] = 2;
    const std::string apn = "internet.example";
    std::copy(apn.begin(), apn.end(), record.begin() + at + 16);
    record[at + 143] = 7;
    terminal.SetTerminalBearers(record);

    Connection c(4);
    // In the map, connection n starts at 0xF0334390 + (n − 1) × 144. Connection 4 starts at
    // 0xF0334390 + 432 = 0xF0334540, and its field at 140 is 0xF03345CC.
    ASSERT_EQ(1, c.Read(&client));
    Log expected{W(kCommand, 4)};
    const Log fields = ConnectionFields('R', 0xF0334540);
    expected.insert(expected.end(), fields.begin(), fields.end());
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ("R F03345CC 4", Requests().back());  // the CSD bit rate of connection 4
    EXPECT_EQ((std::vector<std::uint32_t>{2}), terminal.Commands());
    EXPECT_EQ(Connection::kGprs, c.bearerType.value);
    EXPECT_EQ(apn, c.destination.value);
    EXPECT_EQ(7, c.csdBitRate.value);
    EXPECT_TRUE(c.commandValid);
    EXPECT_STREQ("ISDN 57600", Connection::CsdBitRateText(c.csdBitRate.value));
}

TEST_F(GsmTerminalTest, ACommandWordThatTimesOutEndsTheReadBeforeAnyField) {
    devsim::FaultRule rule;
    // Once the command word times out, Read gives -2, requests no field and leaves commandValid
    // false.
    rule.first = rule.last = kCommand;
    device.AddFault(rule);
    client.SetTimeout(100);
    Connection c(2);
    EXPECT_EQ(-2, c.Read(&client));
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((Log{W(kCommand, 4)}), Requests());
    EXPECT_FALSE(c.commandValid);
}

TEST_F(GsmTerminalTest, WritesEndWithTheirCommandWords) {
    Connection c(1);
    c.bearerType.value = Connection::kCsd;
    c.chapUsername.value = "gsm-user";
    c.chapPassword.value = "gsm-secret";
    ASSERT_EQ(1, c.Write(&client));
    // Connection 1's fields go to 0xF0334390 and are followed by two command writes. In the stored
    // record, byte 144 + 7 is the low byte of the ET port quadlet at offset 4, and the password
    // starts at 144 + 124.
    Log expected = ConnectionFields('W', 0xF0334390);
    expected.push_back(W(kCommand, 4));
    expected.push_back(W(kCommand, 4));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ((std::vector<std::uint32_t>{3, 1}), terminal.Commands());
    EXPECT_EQ(1u, terminal.Restarts());
    // The terminal now holds the record.
    const Bytes stored = terminal.TerminalBearers();
    EXPECT_EQ(0xFF, stored[144 + 7]);  // ET port 65535
    EXPECT_EQ(Bytes(std::begin("gsm-secret"), std::end("gsm-secret") - 1),
              Bytes(stored.begin() + 144 + 124, stored.begin() + 144 + 134));

    // The comm fields run from 0xF0334200 up to just before kCommand. Write adds one command word,
    // 1, and Read sends none.
    CMM_NokiaTerminalCommConfig comm;
    comm.incomingChapUsername.value = "chap";
    device.ClearLog();
    ASSERT_EQ(1, comm.Write(&client));
    EXPECT_EQ((Log{W(0xF0334200, 4), W(0xF0334204, 4), W(0xF0334208, 28), W(0xF0334224, 16),
                   W(0xF0334234, 4), W(0xF0334238, 4), W(kCommand, 4)}),
              Requests());
    EXPECT_EQ((std::vector<std::uint32_t>{3, 1, 1}), terminal.Commands());
    EXPECT_TRUE(comm.commandValid);

    device.ClearLog();
    ASSERT_EQ(1, comm.Read(&client));
    EXPECT_EQ((Log{R(0xF0334200, 4), R(0xF0334204, 4), R(0xF0334208, 28), R(0xF0334224, 16),
                   R(0xF0334234, 4), R(0xF0334238, 4)}),
              Requests());
    EXPECT_EQ("chap", comm.incomingChapUsername.value);
}

TEST_F(GsmTerminalTest, ConnectionIndexAboveFourIsRefusedWithoutARequest) {
    // Indices above 4 become -1, which refuses Read and Write before any request. A copy keeps the
    // maximum of 4.
    Connection c(5);
    EXPECT_EQ(-1, c.GetIndex());
    EXPECT_EQ(-1, c.Read(&client));
    EXPECT_EQ(-1, c.Write(&client));
    EXPECT_EQ(0u, device.RequestCount());

    Connection four(4);
    Connection copy(four);
    EXPECT_EQ(4, copy.GetIndex());
    EXPECT_EQ(4, copy.GetMaxIndex());
    EXPECT_EQ(-1, copy.SetIndex(5));
}

TEST(GsmTerminalValues, ClearedConnectionAndItsBearerDependentLabels) {
    // The labels at offsets 12, 16 and 56 depend on the bearer type. For USSD, the address type
    // also changes the label at 56.
    Connection c;
    EXPECT_EQ(65535, c.etPort.value);
    EXPECT_EQ(65535, c.gatewayPort.value);
    EXPECT_EQ(0, c.bearerType.value);
    EXPECT_STREQ("CSD", Connection::BearerTypeText(c.bearerType.value));

    struct Case {
        std::int32_t bearer;
        std::int32_t addressType;
        const char* offset12;
        const char* offset16;
        const char* offset56;
    };
    const Case cases[] = {
        {Connection::kCsd, 0, "Timeout", "Gateway Number", "Gateway IP Address"},
        {Connection::kSms, 0, "Timeout", "Destination Number", "Gateway IP Address"},
        {Connection::kGprs, 1, "Timeout", "Access Point Name", "Gateway IP Address"},
        {Connection::kUssd, 0, "Connection Address Type", "Service Code", "Gateway IP Address"},
        {Connection::kUssd, 1, "Connection Address Type", "Service Code", "Service Number"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.bearer);
        c.bearerType.value = k.bearer;
        c.addressTypeOrTimeout.value = k.addressType;
        const auto fields = c.DescribeFields();
        ASSERT_EQ(9u, fields.size());
        EXPECT_EQ(k.offset12, fields[3].label);
        EXPECT_EQ(k.offset16, fields[4].label);
        EXPECT_EQ(k.offset56, fields[5].label);
    }

    Connection a(3), b(3);
    b.chapPassword.value = "x";
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
}

TEST_F(GsmTerminalTest, SimCommandsGoThroughTheirMailboxes) {
    CMM_NokiaTerminalSimConfig sim;
    // A change of PIN of 32 characters fills its field without a terminating zero.
    const std::string change =
        CMM_NokiaTerminalSimConfig::ChangePinText(std::string(15, '1'), std::string(16, '2'));
    ASSERT_EQ(32u, change.size());
    ASSERT_EQ(1, sim.WriteChangePinCode(&client, change));
    EXPECT_EQ((Log{W(0xF0334160, 32)}), Requests());
    EXPECT_EQ(Bytes(change.begin(), change.end()), WriteData(0));
    EXPECT_EQ("", sim.codes[CMM_NokiaTerminalSimConfig::kChangePinCode].value);  // not kept

    // The SIM codes are sent but not kept in codes. The PUK answer is read back as a 16-byte text
    // from 0xF0334110.
    ASSERT_EQ(1, sim.WriteSendPukCode(&client, "12345678"));
    device.SetText(0xF0334110, "ok", 16);  // the terminal's answer
    std::string answer;
    ASSERT_EQ(1, sim.ReadSendPukCode(&client, &answer));
    EXPECT_EQ("ok", answer);
    EXPECT_EQ("", sim.codes[CMM_NokiaTerminalSimConfig::kSendPukCode].value);

    // A refused 0xF0334120 mailbox gives the device's answer and leaves answer as it was.
    // kCommandCount is one past the last command and returns -1.
    Unsupported(0xF0334120, 0xF033412F);
    answer = "unchanged";
    EXPECT_EQ(0xE005, sim.ReadEnableAutoPin(&client, &answer));
    EXPECT_EQ("unchanged", answer);
    EXPECT_EQ(-1, sim.ReadCommand(&client, CMM_NokiaTerminalSimConfig::kCommandCount, &answer));

    device.ClearLog();
    sim.codes[CMM_NokiaTerminalSimConfig::kSendPinCode].value = "1234";
    // Write sends all six 16-byte mailboxes from 0xF0334100 and then the 32-byte one. The still
    // refused 0xF0334120 makes the result -13.
    EXPECT_EQ(-13, sim.Write(&client));
    Log expected;
    for (std::uint32_t a = 0xF0334100; a < 0xF0334160; a += 16) expected.push_back(W(a, 16));
    expected.push_back(W(0xF0334160, 32));
    EXPECT_EQ(expected, Requests());
}

TEST_F(GsmTerminalTest, StatusReadsNineValues) {
    device.SetQuadlet(0xF0334000, 1);
    device.SetText(0xF0334004, "356938035643809", 24);
    device.SetQuadlet(0xF033401C, static_cast<std::uint32_t>(-71));
    device.SetQuadlet(0xF0334024, 5);
    device.SetQuadlet(0xF0334028, 5);
    device.SetBytes(0xF033402C, Bytes{0x12, 0x34, 0xAB, 0xCD});
    device.SetQuadlet(0xF0334030, 3);

    CMM_NokiaTerminalStatus s;
    ASSERT_EQ(1, s.Read(&client));
    // The quadlet at 0xF033402C is read as two 2-byte halves. With the bytes 12 34 AB CD, areaCode
    // is 0x1234 and cellId is 0xABCD.
    EXPECT_EQ((Log{R(0xF0334000, 4), R(0xF0334004, 24), R(0xF033401C, 4), R(0xF0334020, 4),
                   R(0xF0334024, 4), R(0xF0334028, 4), R(0xF033402C, 2), R(0xF033402E, 2),
                   R(0xF0334030, 4)}),
              Requests());
    EXPECT_EQ("356938035643809", s.imei.value);
    EXPECT_EQ(-71, s.signalStrength.value);
    EXPECT_EQ(0x1234, s.areaCode.value);
    EXPECT_EQ(0xABCD, s.cellId.value);
    EXPECT_STREQ("Up", CMM_NokiaTerminalStatus::LinkText(s.link.value));
    EXPECT_STREQ("No Code Required", CMM_NokiaTerminalStatus::LockStatusText(s.lockStatus.value));
    EXPECT_STREQ("Roaming", CMM_NokiaTerminalStatus::RegistrationText(s.registrationStatus.value));
    EXPECT_STREQ("Can't read, SIM locked", CMM_NokiaTerminalStatus::SimPinLockText(3));

    // A default status compares equal to one filled by Read, so == does not weigh these values,
    // while assignment still copies them.
    CMM_NokiaTerminalStatus other;
    EXPECT_TRUE(other == s);
    other = s;
    EXPECT_EQ(0xABCD, other.cellId.value);
    EXPECT_EQ("356938035643809", other.imei.value);
}

}  // namespace
