// The field-by-field senders against the simulator: the requests of each field table in order,
// a failing field's line, and the edge cases of the texts, masks and codes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "memmap/areas/CMM_EventMsg.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "send/engine/FieldSenders.h"
#include "send/engine/SendFieldTable.h"
#include "send/engine/SenderTestSupport.h"

namespace {

using namespace sendtest;
using testsupport::W;
using Strings = std::vector<std::string>;

class FieldSendersTest : public SenderTest {
protected:
    // Builds an agent that is in use and returns the stored reference, so the test can later set
    // used to 0 on the same object. The communities fill slots 0 and 2, and slot 1 has no name.
    // The only host is in slot 1.
    TlvSNMPAgent& AddAgent() {
        auto agent = std::make_unique<TlvSNMPAgent>(unitId);
        agent->used = 1;
        agent->sysName = "N";
        agent->sysContact = "C";
        agent->trapVersion = 2;
        agent->authenticationTrap = 5;
        agent->communities[0] = std::make_unique<TlvCommunityGroup>();
        agent->communities[0]->community = "public";
        agent->communities[1] = std::make_unique<TlvCommunityGroup>();  // no name: slot untouched
        agent->communities[2] = std::make_unique<TlvCommunityGroup>();
        agent->communities[2]->community = "pw";
        agent->hosts[1] = std::make_unique<TlvManagementHost>();
        agent->hosts[1]->community = "h";
        agent->hosts[1]->address = 0x0A000001;
        return Add(std::move(agent));
    }
};

TEST_F(FieldSendersTest, SnmpAgentWritesItsFieldsThenTheNamedCommunityAndHostSlots) {
    TlvSNMPAgent& agent = AddAgent();
    // When every field succeeds, the report is a single success line with no per-field lines.
    EXPECT_EQ(Run(&SendSnmpAgent), "  SNMP Agent successfully configured.\r\n");
    // Each text gets a full-width write and then a write of its own length: "N" gives 32 then 1,
    // "public" gives 20 then 6, "pw" gives 20 then 2. The field at 0xF03C0020 gets only its
    // full-width write. Community slots are 0x20 apart from 0xF03C0068, so slot 2 starts at
    // 0xF03C00A8 and the unnamed slot 1 (0xF03C0088) is never written. Host slot 1 is at
    // 0xF03C0180, with its address word at 0xF03C0194.
    EXPECT_EQ(Writes(), (Strings{W(0xF03C0000, 32), W(0xF03C0000, 1), W(0xF03C0020, 32), W(0xF03C0040, 32),
                                 W(0xF03C0040, 1), W(0xF03C030C, 4), W(0xF03C0308, 4), W(0xF03C0060, 4),
                                 W(0xF03C0064, 4),
                                 W(0xF03C0068, 20), W(0xF03C0068, 6), W(0xF03C007C, 4), W(0xF03C0080, 4), W(0xF03C0084, 4),
                                 W(0xF03C00A8, 20), W(0xF03C00A8, 2), W(0xF03C00BC, 4), W(0xF03C00C0, 4), W(0xF03C00C4, 4),
                                 W(0xF03C0180, 20), W(0xF03C0180, 1), W(0xF03C0194, 4)}));
    // The agent's trapVersion of 2 lands as the plain number.
    EXPECT_EQ(Word(0xF03C030C), 2u);
    EXPECT_EQ(Word(0xF03C0308), 162u);
    // authenticationTrap was set to 5 but the device word holds 1.
    EXPECT_EQ(Word(0xF03C0060), 1u);  // a flag
    EXPECT_EQ(Word(0xF03C0194), 0x0A000001u);

    // A device without the trap version warns and still succeeds; a failing field gives its line.
    device.sim.SetWriteRcode(0xF03C030C, 0xF03C030C, devsim::kRcodeUnsupportedArea);
    device.sim.SetWriteRcode(0xF03C00BC, 0xF03C00BC, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendSnmpAgent), Text({"    Warning: SNMP Trap Version is not supported on this device",
                                         "    Error writing SNMP Agent Read flag"}));
    EXPECT_EQ(failures, 1);
    // ClearRcodes removes both codes, so the unsupported one is set again alone. This checks that
    // a warning leaves failures at 0 and keeps the success line.
    device.sim.ClearRcodes();
    device.sim.SetWriteRcode(0xF03C030C, 0xF03C030C, devsim::kRcodeUnsupportedArea);
    EXPECT_EQ(Run(&SendSnmpAgent), Text({"    Warning: SNMP Trap Version is not supported on this device",
                                         "  SNMP Agent successfully configured."}));
    EXPECT_EQ(failures, 0);

    // The log is empty even after the earlier runs, so each Run starts from a fresh request log.
    agent.used = 0;  // not in use: nothing at all
    EXPECT_EQ(Run(&SendSnmpAgent), "");
    EXPECT_TRUE(device.sim.Log().empty());
}

// Messages go in at indexes 0, 2 and 128. Index 128 is out of range, so it adds a line and a
// failure but still counts in the total of 3.
TEST_F(FieldSendersTest, EventMessagesWriteTheirConditionalFieldsAtTheirIndexAndCountTheGoodOnes) {
    TlvEventMessage& plain = Add(std::make_unique<TlvEventMessage>(unitId, 0));
    plain.messageText = "Hi";
    plain.serialModuleEnabled = 1;
    plain.serialPortsMask = "3";
    TlvEventMessage& full = Add(std::make_unique<TlvEventMessage>(unitId, 2));
    full.scratchPadOnMaskHigh = 0x11;
    full.scratchPadOffMaskLow = 0x44;
    full.streamingEnabled = 1;
    full.streamingPeriod = 7;
    full.emailEnabled = 1;
    full.snmpTrapEnabled = 1;
    full.snmpTrapPriorityHigh = 0;
    full.serialModuleEnabled = 1;
    full.serialPortsMask = "0x3";
    full.memMapCopyEnabled = 1;
    full.memMapCopyAddress = "F0D81000";
    full.memMapCopyIpAddress = 0x7F000001;
    Add(std::make_unique<TlvEventMessage>(unitId, 128));

    EXPECT_EQ(Run(&SendEventMessages), Text({"    Event Message 128 not sent: index out of range.",
                                             "  2 of 3 Event Messages successfully configured."}));
    EXPECT_EQ(failures, 1);
    // Message records are 192 bytes apart, so message 2 starts 384 bytes into the area.
    constexpr std::uint32_t b = 0xF1200000 + 2 * 192;
    // Message 0 skips the words message 2 writes at +0x18, +0x20, +0x28, +0x2C and +0x30, and
    // writes only the first word of its copy block. The copy blocks lie 16 bytes a message from
    // 0xF1208000, so message 2's four words start at 0xF1208020. Message 2's text is empty, so it
    // gets only the 128-byte write.
    EXPECT_EQ(Writes(), (Strings{// message 0: the text, the masks, the flags, the ports mask, copy address 0
                                 W(0xF1200040, 128), W(0xF1200040, 2), W(0xF1200004, 4), W(0xF1200008, 4),
                                 W(0xF120000C, 4), W(0xF1200010, 4), W(0xF1200014, 4), W(0xF120001C, 4),
                                 W(0xF1200024, 4), W(0xF1200038, 4), W(0xF120003C, 4), W(0xF1208000, 4),
                                 // message 2: every field
                                 W(b + 0x40, 128), W(b + 0x04, 4), W(b + 0x08, 4), W(b + 0x0C, 4), W(b + 0x10, 4),
                                 W(b + 0x14, 4), W(b + 0x18, 4), W(b + 0x1C, 4), W(b + 0x20, 4), W(b + 0x24, 4),
                                 W(b + 0x28, 4), W(b + 0x2C, 4), W(b + 0x30, 4), W(b + 0x38, 4), W(b + 0x3C, 4),
                                 W(0xF1208020, 4), W(0xF1208024, 4), W(0xF1208028, 4), W(0xF120802C, 4)}));
    // The ports mask "3" and the mask "0x3" both reach the device as 3.
    EXPECT_EQ(Word(0xF120003C), 3u);
    EXPECT_EQ(Word(b + 0x3C), 3u);
    // Message 0 has copying off and no copy address, so its copy word is written as 0.
    EXPECT_EQ(Word(0xF1208000), 0u);
    EXPECT_EQ(Word(0xF1208020), 0xF0D81000u);
    // scratchPadOnMaskHigh goes to +0x04 and scratchPadOffMaskLow to +0x10, so each 64-bit mask is
    // split into two words.
    EXPECT_EQ(Word(b + 0x04), 0x11u);
    EXPECT_EQ(Word(b + 0x10), 0x44u);
    // snmpTrapPriorityHigh was 0, yet the word holds 1.
    EXPECT_EQ(Word(b + 0x30), 1u);  // low priority
    // Message 0 set no masks, so its word at +0x14 is still written, as 0.
    EXPECT_EQ(Word(0xF1200014), 0u);

    // A failing mask word ends the masks with one line; the message is not counted.
    device.sim.SetWriteRcode(b + 0x08, b + 0x08, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendEventMessages), Text({"    Error writing Event Message Scratch Pad Bits",
                                             "    Event Message 128 not sent: index out of range.",
                                             "  1 of 3 Event Messages successfully configured."}));
    EXPECT_TRUE(WriteData(b + 0x0C).empty());
    EXPECT_FALSE(WriteData(b + 0x14).empty());
    EXPECT_EQ(failures, 2);
}

TEST_F(FieldSendersTest, SerialModulePortsWriteAtTheirPortAndModuleBases) {
    // Modules are added as index 2, then 0, 1 and 16. Index 1 is not enabled and 16 is out of
    // range.
    TlvSerialModule& b = Add(std::make_unique<TlvSerialModule>(unitId, 2, TlvTalvaneString("B"), 1));
    b.tcpPort = 2101;
    b.parity = "Odd";
    b.dataBits = 7;
    b.stopBits = 2;
    b.sendTestMessage = 0;
    b.endOfMessage = "0D0A";
    TlvSerialModule& a = Add(std::make_unique<TlvSerialModule>(unitId, 0, TlvTalvaneString("A"), 1));
    a.parity = "Space";
    Add(std::make_unique<TlvSerialModule>(unitId, 1, TlvTalvaneString("A"), 0));  // not enabled
    Add(std::make_unique<TlvSerialModule>(unitId, 16, TlvTalvaneString("A"), 1));

    EXPECT_EQ(Run(&SendSerialModules), Text({"    Serial Module 16 not sent: index out of range.",
                                             "  2 of 3 Serial Module Ports successfully configured."}));
    // The writes follow the order the modules were added, not their indexes. Port words are 0x28
    // bytes apart from 0xF03A8000, so index 2 is at 0xF03A8050. The end-of-message words are 0x28
    // apart from 0xF03A8200, so index 2's is at 0xF03A8250.
    EXPECT_EQ(Writes(), (Strings{W(0xF03A8050, 4), W(0xF03A8054, 4), W(0xF03A8058, 3), W(0xF03A805C, 1), W(0xF03A8250, 4),
                                 W(0xF03A8000, 4), W(0xF03A8004, 4), W(0xF03A8008, 3), W(0xF03A800C, 1), W(0xF03A8200, 4)}));
    EXPECT_EQ(Word(0xF03A8050), 2101u);
    // Parity "Odd" becomes 'O', and the data and stop bits follow in the same 3-byte write.
    EXPECT_EQ(WriteData(0xF03A8058), (std::vector<std::uint8_t>{'O', 7, 2}));
    EXPECT_EQ(WriteData(0xF03A805C), (std::vector<std::uint8_t>{0}));
    // The text "0D0A" is read as hex and sits in the word's high bytes.
    EXPECT_EQ(Word(0xF03A8250), 0x0D0A0000u);
    // Module A set only its parity: "Space" becomes 'S', and the data bits, stop bits and
    // test-message byte default to 8, 1 and 1.
    EXPECT_EQ(WriteData(0xF03A8008), (std::vector<std::uint8_t>{'S', 8, 1}));
    EXPECT_EQ(WriteData(0xF03A800C), (std::vector<std::uint8_t>{1}));
}

TEST_F(FieldSendersTest, StreamingAndEmailWriteTheirTablesAndTextsKeepOneByteForTheZero) {
    auto stream = std::make_unique<TlvStreamObject>(unitId);
    stream->used = 1;
    stream->mirroringEnabled = 3;
    stream->useDefaultDataArea = 0;
    stream->dataAddress = "F0D81000";
    stream->targets[7] = 0x7F000001;
    db.storage.Objects<TlvStreamObject>().Add(std::move(stream));
    EXPECT_EQ(Run(&SendStreaming), "  Streaming successfully configured.\r\n");
    // The six setting words are followed by eight target words from 0xF03FFFE0, 4 bytes apart.
    // targets[7] therefore lands at 0xF03FFFE0 + 28 = 0xF03FFFFC.
    Strings expected{W(0xF03FFFD0, 4), W(0xF03FFFC4, 4), W(0xF03FFFD4, 4), W(0xF03FFFC8, 4), W(0xF03FFFCC, 4), W(0xF03FFFD8, 4)};
    for (std::uint32_t k = 0; k < 8; ++k) expected.push_back(W(0xF03FFFE0 + 4 * k, 4));
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(Word(0xF03FFFC4), 1u);
    EXPECT_EQ(Word(0xF03FFFC8), 0xF0D81000u);
    EXPECT_EQ(Word(0xF03FFFFC), 0x7F000001u);

    auto mail = std::make_unique<TlvEmailObject>(unitId);
    mail->used = 1;
    // The 60-character sender goes into a 50-byte field. It is written as a zeroed 50-byte write
    // and then 49 characters, which leaves one byte for the terminating zero.
    mail->from = std::string(60, 'f');
    mail->to = "t@x";
    TlvEmailObject& stored = Add(std::move(mail));
    // The failing TO: Address write produces only its error line. The field after it, at
    // 0xF130006C, is still written.
    device.sim.SetWriteRcode(0xF1300008, 0xF1300008, devsim::kRcodeUndefinedError);
    EXPECT_EQ(Run(&SendEmail), "    Error writing E-mail TO: Address\r\n");
    EXPECT_EQ(Writes(), (Strings{W(0xF1300000, 4), W(0xF1300004, 4), W(0xF13000A0, 4), W(0xF130003A, 50),
                                 W(0xF130003A, 49), W(0xF1300008, 50), W(0xF1300008, 3), W(0xF130006C, 50)}));
    EXPECT_EQ(WriteData(0xF130003A), std::vector<std::uint8_t>(50, 0));
    // The second argument selects the second write at that address: the 49 characters that follow
    // the zeros.
    EXPECT_EQ(WriteData(0xF130003A, 1), std::vector<std::uint8_t>(49, 'f'));

    // With used set to 0, the stored e-mail object sends nothing and adds no line.
    stored.used = 0;
    EXPECT_EQ(Run(&SendEmail), "");
    EXPECT_TRUE(device.sim.Log().empty());
}

TEST_F(FieldSendersTest, PppWritesTheDeviceParityCodesAndLoginsAsEnteredButNeverIntoTheReport) {
    auto ppp = std::make_unique<TlvPPPObject>(unitId);
    ppp->used = 1;
    ppp->parity = "Odd";
    ppp->flowControl = "Hardware";
    ppp->incomingInactivityTimeout = 45;
    ppp->incomingLogin = std::string(20, 'L');
    ppp->outgoingPassword = "secret";
    TlvPPPObject& stored = Add(std::move(ppp));
    // The logins and the password never appear in the report.
    EXPECT_EQ(Run(&SendPpp), "  PPP successfully configured.\r\n");
    const Strings writes = Writes();
    // Each text gets its full-width write and then its length: the 20-character login goes into a
    // 16-byte field as 15 bytes.
    const Strings head{W(0xF03E0000, 4), W(0xF03E0058, 4), W(0xF03E005C, 4), W(0xF03E00A8, 4), W(0xF03E00AC, 4),
                       W(0xF03E00B0, 4), W(0xF03EB084, 4), W(0xF03E0018, 64), W(0xF03E0018, 11), W(0xF03E0064, 64),
                       W(0xF03E0064, 18), W(0xF03E0008, 4), W(0xF03E000C, 4), W(0xF03E0014, 4), W(0xF03E0010, 4),
                       W(0xF03E0060, 4), W(0xF03E6000, 4), W(0xF03E6004, 4), W(0xF03E604C, 4), W(0xF03E0004, 4),
                       W(0xF03E6050, 16), W(0xF03E6050, 15), W(0xF03E6070, 64), W(0xF03E6070, 20), W(0xF03E6060, 16),
                       W(0xF03E60B0, 64), W(0xF03E600C, 64), W(0xF03E600C, 9)};
    // Only the leading writes and the last one are compared.
    ASSERT_GE(writes.size(), head.size());
    EXPECT_EQ(Strings(writes.begin(), writes.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(writes.back(), W(0xF03EB034, 64));
    // Parity "Odd" is sent as code 4, and flowControl "Hardware" as 1 at 0xF03E0060.
    EXPECT_EQ(Word(0xF03E000C), 4u);
    EXPECT_EQ(Word(0xF03E0060), 1u);
    EXPECT_EQ(Word(0xF03E604C), 45u);
    // The password goes to the device exactly as entered.
    EXPECT_EQ(WriteData(0xF03EB0C8, 1), (std::vector<std::uint8_t>{'s', 'e', 'c', 'r', 'e', 't'}));

    // The parity text is matched exactly: lowercase "odd" does not give Odd's 4 but 16, the same
    // as "None".
    const std::vector<std::pair<const char*, std::uint32_t>> parities{{"Even", 0}, {"None", 16}, {"odd", 16}};
    for (const auto& [text, code] : parities) {
        stored.parity = text;
        Run(&SendPpp);
        EXPECT_EQ(Word(0xF03E000C), code) << text;
    }

    // A failing login field names the field, never the login.
    device.sim.SetWriteRcode(0xF03E6050, 0xF03E6050, devsim::kRcodeUndefinedError);
    device.sim.SetWriteRcode(0xF03E6070, 0xF03E6070, devsim::kRcodeUndefinedError);  // not reported
    EXPECT_EQ(Run(&SendPpp), "    Error writing Incoming PPP Login String\r\n");
}

// A row whose value does not fit the area field it names does not compile.
template <auto Field, auto Value>
concept CanPut = requires { Put<Field, Value>(); };
// PutHalf takes a half index. The compile-time test accepts half 1 and refuses half 2 of the same
// 64-bit field.
template <auto Field, int Half, auto Value>
concept CanPutHalf = requires { PutHalf<Field, Half, Value>(); };

// A unit read from a file holds an e-mail, PPP, SNMP or streaming object only when the file
// gave it one: without one it sends exactly what it sends with one of the defaults (nothing).
TEST_F(FieldSendersTest, AUnitWithoutACommunicationObjectSendsAsOneWithTheDefaults) {
    // Each case pairs a sender with a step that adds the communication object at its defaults.
    struct Case {
        const char* name;
        Sender sender;
        std::function<void()> addDefault;
    };
    const Case cases[] = {
        {"e-mail", &SendEmail, [this] { Add(std::make_unique<TlvEmailObject>(unitId)); }},
        {"PPP", &SendPpp, [this] { Add(std::make_unique<TlvPPPObject>(unitId)); }},
        {"SNMP agent", &SendSnmpAgent, [this] { Add(std::make_unique<TlvSNMPAgent>(unitId)); }},
        {"streaming", &SendStreaming, [this] { Add(std::make_unique<TlvStreamObject>(unitId)); }},
    };
    // The object-less run and its writes are captured before addDefault runs, so the two runs can
    // be compared. The last two checks require both runs to send nothing at all.
    for (const Case& c : cases) {
        const std::string without = Run(c.sender);
        const std::vector<std::string> writesWithout = Writes();
        c.addDefault();
        EXPECT_EQ(Run(c.sender), without) << c.name;
        EXPECT_EQ(Writes(), writesWithout) << c.name;
        EXPECT_EQ(without, "") << c.name;
        EXPECT_TRUE(writesWithout.empty()) << c.name;
    }
}

TEST(SendFieldRows, AValueThatDoesNotFitTheAreaFieldIsRefusedAtCompileTime) {
    // These three rows pair a text, a number and a flag field with values of their own kind, so
    // they compile.
    static_assert(CanPut<&CMM_SNMPAgent::sysName, &TlvSNMPAgent::sysName>);
    static_assert(CanPut<&CMM_SNMPAgent::trapPort, &TlvSNMPAgent::trapPort>);
    static_assert(CanPut<&CMM_SNMPAgent::coldStartTrap, &TlvSNMPAgent::coldStartTrap>);
    // Each refused row swaps the kinds.
    static_assert(!CanPut<&CMM_SNMPAgent::sysName, &TlvSNMPAgent::trapPort>);          // number into text
    static_assert(!CanPut<&CMM_SNMPAgent::trapPort, &TlvSNMPAgent::sysName>);          // text into number
    static_assert(!CanPut<&CMM_SNMPAgent::coldStartTrap, &TlvSNMPAgent::sysContact>);  // text into flag
    // A whole 64-bit mask cannot go into triggerOn with Put.
    static_assert(!CanPut<&CMM_EventMsg::triggerOn, &TlvEventMessage::scratchPadOnMaskHigh>);  // 64 bits
    static_assert(CanPutHalf<&CMM_EventMsg::triggerOn, 1, &TlvEventMessage::scratchPadOnMaskLow>);
    // PutHalf is refused for a field that is not 64 bits wide, and for a half index of 2.
    static_assert(!CanPutHalf<&CMM_PPP::baudRate, 0, &TlvPPPObject::baudRate>);  // not a 64-bit field
    static_assert(!CanPutHalf<&CMM_EventMsg::triggerOn, 2, &TlvEventMessage::scratchPadOnMaskLow>);
}

}  // namespace
