/*
 * Tests the PPP configuration area and the PPP status area against a simulated device, checking
 * both the values stored in the objects and the exact order of requests the client sends. PppReads
 * builds the expected read chain, and PppWrites derives the write chain from it by turning each
 * read into a write and putting the 16-byte short form of each of the four login and password
 * texts just before its 64-byte long form. Each test compares Requests() with such a chain after
 * one Read or Write, with ClearLog between steps so a check covers a single call. The CMM_PPP
 * tests cover defaults, the fall-back from long to short text forms and a time-out during it; the
 * status tests cover the unit-type reads around the page, the state texts, and what compare and
 * copy take.
 */
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_PPPStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// The read chain with the long forms of the four texts.
Log PppReads() {
    Log log;
    // Quadlets go as 4-byte reads and each text as a single 64-byte read; 0xF03E6070, 0xF03E60B0,
    // 0xF03EB088 and 0xF03EB0C8 are the long-form login and password addresses a cleared object
    // remembers.
    for (std::uint32_t a : {0xF03E0000u, 0xF03E0004u, 0xF03E0008u, 0xF03E000Cu, 0xF03E0010u,
                            0xF03E0014u})
        log.push_back(R(a, 4));
    log.push_back(R(0xF03E0018, 64));
    for (std::uint32_t a : {0xF03E0058u, 0xF03E005Cu, 0xF03E0060u}) log.push_back(R(a, 4));
    log.push_back(R(0xF03E0064, 64));
    for (std::uint32_t a : {0xF03E00A8u, 0xF03E00ACu, 0xF03E00B0u, 0xF03E6000u, 0xF03E6004u})
        log.push_back(R(a, 4));
    log.push_back(R(0xF03E600C, 64));
    log.push_back(R(0xF03E604C, 4));
    log.push_back(R(0xF03E6070, 64));
    log.push_back(R(0xF03E60B0, 64));
    for (std::uint32_t a : {0xF03EB000u, 0xF03EB004u, 0xF03EB008u}) log.push_back(R(a, 4));
    log.push_back(R(0xF03EB088, 64));
    log.push_back(R(0xF03EB0C8, 64));
    // 0xF03EB030 is read after both outgoing texts rather than in address order, and the expected
    // log must keep that order.
    log.push_back(R(0xF03EB030, 4));
    log.push_back(R(0xF03EB034, 64));
    for (std::uint32_t a : {0xF03EB074u, 0xF03EB078u, 0xF03EB07Cu, 0xF03EB080u, 0xF03EB084u})
        log.push_back(R(a, 4));
    return log;
}

// The same chain as Write sends it: each text twice, short form first.
Log PppWrites() {
    Log log;
    // Changing only the first character relies on R and W producing strings that differ only
    // there.
    for (const auto& r : PppReads()) {
        std::string w = r;
        w[0] = 'W';
        // Each short form is pushed before the long form it pairs with, e.g. W(0xF03E6050, 16)
        // goes just ahead of W(0xF03E6070, 64).
        if (w == W(0xF03E6070, 64)) log.push_back(W(0xF03E6050, 16));
        if (w == W(0xF03E60B0, 64)) log.push_back(W(0xF03E6060, 16));
        if (w == W(0xF03EB088, 64)) log.push_back(W(0xF03EB010, 16));
        if (w == W(0xF03EB0C8, 64)) log.push_back(W(0xF03EB020, 16));
        log.push_back(w);
    }
    return log;
}

// Tests on this fixture use the device, client, Requests, Unsupported and WriteData members of
// areatest::SimDeviceTest.
class PppAreaTest : public areatest::SimDeviceTest {};

TEST(PppValues, ClearedObjectHoldsTheDeviceDefaultsAndTheLongFormAddresses) {
    CMM_PPP p;
    EXPECT_EQ(19200, p.baudRate.value);
    EXPECT_EQ(16, p.parity.value);
    EXPECT_EQ(1, p.stopBits.value);
    EXPECT_EQ(8, p.dataBits.value);
    EXPECT_EQ("AT&D0^M~~~~", p.modemInitString.value);
    EXPECT_EQ("~~+++~~~ATH0^M~~~", p.modemHangupString.value);
    EXPECT_EQ("ATS0=1^M~", p.modemListenString.value);
    EXPECT_EQ(5, p.maxAuthenticationRetries.value);
    EXPECT_EQ(10, p.echoRequestPeriod.value);
    EXPECT_EQ(3, p.echoRequestRetries.value);
    EXPECT_EQ(60, p.connectionTimeout.value);
    EXPECT_EQ(30, p.incomingInactivityTimeout.value);
    EXPECT_EQ(30, p.outgoingInactivityTimeout.value);
    EXPECT_EQ(0, p.flowControl.value);
    EXPECT_FALSE(p.incomingEnabled.value || p.linkAlwaysConnected.value);
    // Before any read has chosen between the two forms, all four remembered addresses point at the
    // long forms.
    EXPECT_EQ(0xF03E6070u, p.incomingLoginAddress);
    EXPECT_EQ(0xF03E60B0u, p.incomingPasswordAddress);
    EXPECT_EQ(0xF03EB088u, p.outgoingLoginAddress);
    EXPECT_EQ(0xF03EB0C8u, p.outgoingPasswordAddress);
}

TEST(PppValues, CompareAndCopyTakeTheValuesNotTheRememberedAddresses) {
    CMM_PPP a, b;
    // Only the remembered address differs, and the objects still compare equal, so compare looks
    // at values alone.
    b.incomingLoginAddress = CMM_PPP::kIncomingLoginShort;
    EXPECT_TRUE(a == b);
    b.outgoingPassword.value = "secret";
    EXPECT_TRUE(a != b);
    CMM_PPP c(b);
    EXPECT_TRUE(c == b);
    EXPECT_EQ("secret", c.outgoingPassword.value);
    // The copy takes the password value but neither b's short address nor any valid flag.
    EXPECT_EQ(CMM_PPP::kIncomingLoginLong, c.incomingLoginAddress);
    EXPECT_FALSE(c.outgoingPassword.valid);
}

TEST_F(PppAreaTest, ReadsTheLongFormsAndWritesBothFormsShortFirst) {
    device.SetQuadlet(0xF03E0008, 57600);
    device.SetText(0xF03E6070, "dial-in-user", 64);
    device.SetText(0xF03EB0C8, "outgoing-secret", 64);
    device.SetQuadlet(0xF03EB084, 1);

    CMM_PPP p;
    // Every request in the chain is answered, so Read returns 1, and the remembered login address
    // stays at the long form.
    ASSERT_EQ(1, p.Read(&client));
    EXPECT_EQ(PppReads(), Requests());
    EXPECT_EQ(57600, p.baudRate.value);
    EXPECT_EQ("dial-in-user", p.incomingLogin.value);
    EXPECT_EQ("outgoing-secret", p.outgoingPassword.value);
    EXPECT_TRUE(p.linkAlwaysConnected.value);
    EXPECT_EQ(CMM_PPP::kIncomingLoginLong, p.incomingLoginAddress);

    // Twenty characters fit the 64-byte long field but not the 16-byte short one.
    p.outgoingLogin.value = "abcdefghijklmnopqrst";  // 20 characters
    device.ClearLog();
    ASSERT_EQ(1, p.Write(&client));
    const Log expected = PppWrites();
    ASSERT_EQ(expected, Requests());
    std::size_t shortAt = 0;
    while (expected[shortAt] != W(0xF03EB010, 16)) ++shortAt;
    // Subtracting 1 from std::end drops the literal's terminating zero, so the short form carries
    // exactly the first 16 characters with no terminator.
    EXPECT_EQ(Bytes(std::begin("abcdefghijklmnop"), std::end("abcdefghijklmnop") - 1),
              WriteData(shortAt));
    // The long form carries all 20 characters followed by zeros up to 64 bytes.
    Bytes longForm(64, 0);
    std::copy_n("abcdefghijklmnopqrst", 20, longForm.begin());
    EXPECT_EQ(longForm, WriteData(shortAt + 1));
    EXPECT_TRUE(p.outgoingLogin.valid);
}

TEST_F(PppAreaTest, ADeviceWithOnlyTheShortFormsIsReadThereAndGivesMinus13) {
    for (std::uint32_t a : {0xF03E6070u, 0xF03E60B0u, 0xF03EB088u, 0xF03EB0C8u}) {
        // a + 63 covers the whole 64-byte long field, so each long-form read is refused.
        Unsupported(a, a + 63);
    }
    device.SetText(0xF03E6050, "short-login", 16);
    // A short form that fills all 16 bytes still reads back as the full 16-character string.
    device.SetText(0xF03EB020, std::string(16, 'p'), 16);  // fills the field, no zero

    CMM_PPP p;
    // Read completes the chain but returns -13 rather than 1, because four of its requests were
    // refused.
    EXPECT_EQ(-13, p.Read(&client));
    Log expected;
    for (const auto& r : PppReads()) {
        expected.push_back(r);
        // Each short read comes right after the refused long read of the same text.
        if (r == R(0xF03E6070, 64)) expected.push_back(R(0xF03E6050, 16));
        if (r == R(0xF03E60B0, 64)) expected.push_back(R(0xF03E6060, 16));
        if (r == R(0xF03EB088, 64)) expected.push_back(R(0xF03EB010, 16));
        if (r == R(0xF03EB0C8, 64)) expected.push_back(R(0xF03EB020, 16));
    }
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ("short-login", p.incomingLogin.value);
    EXPECT_TRUE(p.incomingLogin.valid);
    EXPECT_EQ(std::string(16, 'p'), p.outgoingPassword.value);
    // After the fall-back each remembered address is the short one.
    EXPECT_EQ(CMM_PPP::kIncomingLoginShort, p.incomingLoginAddress);
    EXPECT_EQ(CMM_PPP::kIncomingPasswordShort, p.incomingPasswordAddress);
    EXPECT_EQ(CMM_PPP::kOutgoingLoginShort, p.outgoingLoginAddress);
    EXPECT_EQ(CMM_PPP::kOutgoingPasswordShort, p.outgoingPasswordAddress);

    // The panes list each text at the address it was read from.
    int logins = 0;
    // DescribeFields reports the addresses the object holds, so both Login entries show the short
    // addresses.
    for (const auto& info : p.DescribeFields()) {
        if (info.label != "Login") continue;
        ++logins;
        EXPECT_TRUE(info.address == 0xF03E6050 || info.address == 0xF03EB010) << info.address;
    }
    EXPECT_EQ(2, logins);

    device.ClearLog();
    EXPECT_EQ(-13, p.Write(&client));  // the long forms answer 0xE005
    // Write still sends both forms of every text, whichever form the values were read from.
    EXPECT_EQ(PppWrites(), Requests());
    EXPECT_FALSE(p.incomingLogin.valid);  // the last write of the text was refused
    // The device still holds the short login, the same value the short write sent.
    EXPECT_EQ("short-login", device.GetText(0xF03E6050, 16));
}

TEST_F(PppAreaTest, ATimeOutInTheFallBackStopsTheRead) {
    Unsupported(0xF03E6070, 0xF03E60AF);
    devsim::FaultRule rule;
    // With the long login refused, this fault rule on the short login address is the request that
    // leaves the read with -2.
    rule.first = rule.last = 0xF03E6050;
    device.AddFault(rule);
    CMM_PPP p;
    // The usual time-out: a shorter one could run out on an answered request of a busy machine.
    EXPECT_EQ(-2, p.Read(&client));
    // The chain up to the long form of the login, then its short form, and nothing after it.
    const Log chain = PppReads();
    // std::find stops just before the long incoming-password read, so the long login read at
    // 0xF03E6070 is the last one kept from the chain.
    Log expected(chain.begin(), std::find(chain.begin(), chain.end(), R(0xF03E60B0, 64)));
    expected.push_back(R(0xF03E6050, 16));
    ASSERT_TRUE(device.WaitForRequests(expected.size(), std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ(expected, Requests());
    // The remembered address has already moved to the short form, even though that read never got
    // an answer.
    EXPECT_EQ(0xF03E6050u, p.incomingLoginAddress);
}

// --- PPP status -----------------------------------------------------------------------------

class PppStatusTest : public areatest::SimDeviceTest {};

TEST(PppStatusTexts, StateTextsFollowTheUnitsList) {
    // The boolean argument changes the text: state 3 is Connected with true and Outgoing
    // Disconnecting with false.
    EXPECT_EQ("Connected", CMM_PPPStatus::StateText(3, true));
    EXPECT_EQ("Outgoing Disconnecting", CMM_PPPStatus::StateText(3, false));
    EXPECT_EQ("Disconnected", CMM_PPPStatus::StateText(5, true));
    // A code with no text is shown as its number in angle brackets.
    EXPECT_EQ("<6>", CMM_PPPStatus::StateText(6, true));
    EXPECT_EQ("Disabled", CMM_PPPStatus::StateText(9, false));
    EXPECT_EQ("<12>", CMM_PPPStatus::StateText(12, false));
    // 0xFFFFFFFF prints as -1, so the number in the brackets is shown as signed.
    EXPECT_EQ("<-1>", CMM_PPPStatus::StateText(0xFFFFFFFF, false));
    EXPECT_EQ("Outgoing", CMM_PPPStatus::ConnectionTypeText(0));
    EXPECT_EQ("None", CMM_PPPStatus::ConnectionTypeText(2));
    EXPECT_EQ("<7>", CMM_PPPStatus::ConnectionTypeText(7));
}

TEST_F(PppStatusTest, ReadAsksTheUnitTypeBeforeAndAfterThePage) {
    struct Case {
        std::uint32_t unitType;
        std::uint32_t state;
        const char* text;
        bool unitFlag;
    };
    // With unitFlag true in both, state 3 gives Connected for unit type 155 but Outgoing
    // Disconnecting for 120, matching StateText(3, true) and StateText(3, false).
    const Case cases[] = {
        {155, 3, "Connected", true},
        {120, 3, "Outgoing Disconnecting", true},
        {120, 12, "<12>", true},
        {200, 0, "Idle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        device.SetQuadlet(kUnitTypeAddress, c.unitType);
        device.SetQuadlet(0xF03EB800, c.state);
        device.SetQuadlet(0xF03EB804, 1);
        device.SetQuadlet(0xF03EB808, 4);
        device.SetQuadlet(0xF03EB824, 0xC0A80005);
        device.ClearLog();

        CMM_PPPStatus s;
        ASSERT_EQ(1, s.Read(&client));
        // The unit type is read once before the ten page quadlets, 0xF03EB800 to 0xF03EB824, and
        // once again after them.
        Log expected{R(kUnitTypeAddress, 4)};
        for (std::uint32_t a = 0xF03EB800; a <= 0xF03EB824; a += 4) expected.push_back(R(a, 4));
        expected.push_back(R(kUnitTypeAddress, 4));
        EXPECT_EQ(expected, Requests());
        EXPECT_EQ(c.text, s.stateText.value);
        // The word at 0xF03EB804 set to 1 gives Incoming.
        EXPECT_EQ("Incoming", s.connectionTypeText.value);
        EXPECT_TRUE(s.stateText.valid && s.connectionTypeText.valid);
        EXPECT_EQ(4u, s.retries.value);
        // The address word is held as a signed 32-bit value, so the cast compares the same bits.
        EXPECT_EQ(static_cast<std::int32_t>(0xC0A80005), s.currentLocalIp.value);
        EXPECT_EQ(c.unitFlag, s.unitFlag);
    }
}

TEST_F(PppStatusTest, WithoutTheUnitTypeTheReadEndsAtOnce) {
    Unsupported(kUnitTypeAddress, kUnitTypeAddress + 3);
    CMM_PPPStatus s;
    // A refused unit type ends Read after that one request with the device answer 0xE005, and both
    // texts stay Unknown.
    EXPECT_EQ(0xE005, s.Read(&client));
    EXPECT_EQ(Log{R(kUnitTypeAddress, 4)}, Requests());
    EXPECT_EQ("Unknown", s.stateText.value);
    EXPECT_EQ("Unknown", s.connectionTypeText.value);
}

TEST_F(PppStatusTest, AnUnsupportedWordLeavesItsTextUnknown) {
    device.SetQuadlet(kUnitTypeAddress, 155);
    Unsupported(0xF03EB800, 0xF03EB803);
    Unsupported(0xF03EB824, 0xF03EB827);
    CMM_PPPStatus s;
    // Two refused words give -13, yet the other words still load: the unset connection-type word
    // reads as 0 and gives Outgoing.
    EXPECT_EQ(-13, s.Read(&client));
    EXPECT_EQ("Unknown", s.stateText.value);
    EXPECT_FALSE(s.stateText.valid);
    EXPECT_EQ("Outgoing", s.connectionTypeText.value);
    EXPECT_FALSE(s.currentLocalIp.valid);  // the panes then hide it
    EXPECT_TRUE(s.unitFlag);
}

TEST(PppStatusValues, AnyTwoCompareEqualAndCopyTakesTheNumbersAndTheUnitFlag) {
    CMM_PPPStatus a, b;
    b.retries.value = 9;
    b.currentLocalIp.value = 5;
    b.unitFlag = true;
    b.stateText.value = "Connected";
    // None of these fields takes part in the comparison.
    EXPECT_TRUE(a == b);
    // Assignment copies retries, currentLocalIp and unitFlag but leaves stateText at Unknown.
    a = b;
    EXPECT_EQ(9u, a.retries.value);
    EXPECT_EQ(5, a.currentLocalIp.value);
    EXPECT_TRUE(a.unitFlag);
    EXPECT_EQ("Unknown", a.stateText.value);
}

}  // namespace
