#include "send/engine/FieldSenders.h"

#include <string>

#include "send/engine/SendFieldTable.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendSnapshot.h"

namespace {

using K = SendFieldKind;

// The first object of the unit when it is in use; null otherwise.
template <class T>
const T* UsedObject(const TlvSendContext& ctx) {
    const auto& objects = ctx.Unit().Objects<T>();
    if (objects.empty() || !objects.front() || objects.front()->used == 0) return nullptr;
    return objects.front().get();
}

// A single object's fields, then its success line when no field failed.
template <class T, std::size_t N>
void SendSingle(TlvSendContext& ctx, const std::array<SendField<T>, N>& rows, const char* success) {
    const T* object = UsedObject<T>(ctx);
    if (!object) return;
    if (SendFields(ctx, rows, *object) && !ctx.ShouldStop()) ctx.Note(success);
}

// --- SNMP agent ------------------------------------------------------------------------------

using Agent = TlvSNMPAgent;
const std::array<SendField<Agent>, 7> kSnmpRows{{
    {0xF03C0000, K::Text, 32, SendMember<&Agent::sysName>, "    Error writing SNMP Agent SysName"},
    {0xF03C0020, K::Text, 32, SendMember<&Agent::sysLocation>, "    Error writing SNMP Agent SysLocation"},
    {0xF03C0040, K::Text, 32, SendMember<&Agent::sysContact>, "    Error writing SNMP Agent SysContact"},
    {0xF03C030C, K::Word, 0, SendMember<&Agent::trapVersion>, "    Error writing SNMP Trap Version", nullptr, 0, false,
     "    Warning: SNMP Trap Version is not supported on this device"},
    {0xF03C0308, K::Word, 0, SendMember<&Agent::trapPort>, "    Error writing SNMP Trap Destination Port"},
    {0xF03C0060, K::Flag, 0, SendMember<&Agent::authenticationTrap>, "    Error writing SNMP Authentication Trap"},
    {0xF03C0064, K::Flag, 0, SendMember<&Agent::coldStartTrap>, "    Error writing SNMP Agent Cold Start Trap"},
}};

// Community slot j at 32 * j; the area holds 20-byte community texts.
const std::array<SendField<TlvCommunityGroup>, 4> kCommunityRows{{
    {0xF03C0068, K::Text, 20, SendMember<&TlvCommunityGroup::community>, "    Error writing SNMP Agent Community String"},
    {0xF03C007C, K::Flag, 0, SendMember<&TlvCommunityGroup::readAccess>, "    Error writing SNMP Agent Read flag"},
    {0xF03C0080, K::Flag, 0, SendMember<&TlvCommunityGroup::writeAccess>, "    Error writing SNMP Agent Write flag"},
    {0xF03C0084, K::Flag, 0, SendMember<&TlvCommunityGroup::trap>, "    Error writing SNMP Agent Trap flag"},
}};

// Host slot j at 24 * j.
const std::array<SendField<TlvManagementHost>, 2> kHostRows{{
    {0xF03C0168, K::Text, 20, SendMember<&TlvManagementHost::community>,
     "    Error writing SNMP Agent Host community string"},
    {0xF03C017C, K::Word, 0, SendMember<&TlvManagementHost::address>, "    Error writing SNMP Agent Host IP Address"},
}};

// --- event messages --------------------------------------------------------------------------

using Msg = TlvEventMessage;
constexpr int kMessageCount = 128;
constexpr std::uint32_t kMessageTable = 0xF1200000;
constexpr std::uint32_t kMessageStride = 192;
constexpr std::uint32_t kCopyTable = 0xF1208000;
constexpr std::uint32_t kCopyStride = 16;

bool MsgStream(const Msg& m) { return m.streamingEnabled != 0; }
bool MsgEmail(const Msg& m) { return m.emailEnabled != 0; }
bool MsgTrap(const Msg& m) { return m.snmpTrapEnabled != 0; }
bool MsgCopy(const Msg& m) { return m.memMapCopyEnabled != 0; }
bool MsgPorts(const Msg& m) { return m.serialModuleEnabled != 0 && !m.serialPortsMask.empty(); }

// The serial ports mask: without a leading "0x", padded on the left with "0" to 8 digits.
std::string PortsMaskDigits(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    std::string digits(text);
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return digits;
}
SendFieldValue MsgPortsMask(const Msg& m) { return {HexTextWord(PortsMaskDigits(m.serialPortsMask)), {}}; }
SendFieldValue MsgPriority(const Msg& m) { return {m.snmpTrapPriorityHigh != 0 ? 0u : 1u, {}}; }
SendFieldValue MsgCopyAddress(const Msg& m) {
    return {m.memMapCopyEnabled != 0 ? HexTextWord(m.memMapCopyAddress) : 0u, {}};
}

// Base 0: the message's record; base 1: its copy record.
const std::array<SendField<Msg>, 19> kMessageRows{{
    {0x40, K::Text, 128, SendMember<&Msg::messageText>, "    Error writing Event Message Text"},
    {0x04, K::Word, 0, SendMember<&Msg::scratchPadOnMaskHigh>, "    Error writing Event Message Scratch Pad Bits"},
    {0x08, K::Word, 0, SendMember<&Msg::scratchPadOnMaskLow>, "    Error writing Event Message Scratch Pad Bits", nullptr,
     0, true},
    {0x0C, K::Word, 0, SendMember<&Msg::scratchPadOffMaskHigh>, "    Error writing Event Message Scratch Pad Bits",
     nullptr, 0, true},
    {0x10, K::Word, 0, SendMember<&Msg::scratchPadOffMaskLow>, "    Error writing Event Message Scratch Pad Bits", nullptr,
     0, true},
    {0x14, K::Flag, 0, SendMember<&Msg::streamingEnabled>, "    Error writing Event Message Streaming flag"},
    {0x18, K::Word, 0, SendMember<&Msg::streamingPeriod>, "    Error writing Event Message Stream Period", MsgStream},
    {0x1C, K::Flag, 0, SendMember<&Msg::emailEnabled>, "    Error writing Event Message E-mail flag"},
    {0x20, K::Word, 0, SendMember<&Msg::emailPeriod>, "    Error writing Event Message E-mail Period", MsgEmail},
    {0x24, K::Flag, 0, SendMember<&Msg::snmpTrapEnabled>, "    Error writing Event Message SNMP Trap flag"},
    {0x28, K::Word, 0, SendMember<&Msg::snmpTrapPeriod>, "    Error writing Event Message SNMP Trap Period", MsgTrap},
    {0x2C, K::Word, 0, SendMember<&Msg::snmpTrapType>, "    Error writing Event Message SNMP Trap Type", MsgTrap},
    {0x30, K::Word, 0, MsgPriority, "    Error writing Event Message SNMP Trap Priority", MsgTrap},
    {0x38, K::Flag, 0, SendMember<&Msg::serialModuleEnabled>, "    Error writing Event Message Serial Module flag"},
    {0x3C, K::Word, 0, MsgPortsMask, "    Error writing Event Message Serial Ports Mask", MsgPorts},
    {0x0, K::Word, 0, MsgCopyAddress, "    Error writing Event Message MemMap Copy Address", nullptr, 1},
    {0x4, K::Word, 0, SendMember<&Msg::memMapCopyIpAddress>, "    Error writing Event Message MemMap Copy IP Address",
     MsgCopy, 1},
    {0x8, K::Word, 0, SendMember<&Msg::memMapCopyPort>, "    Error writing Event Message MemMap Copy Port", MsgCopy, 1},
    {0xC, K::Word, 0, SendMember<&Msg::memMapCopyPeriod>, "    Error writing Event Message MemMap Copy Period", MsgCopy,
     1},
}};

// --- serial module ports ---------------------------------------------------------------------

using Port = TlvSerialModule;
constexpr int kSerialModules = 16;

char ParityLetter(const std::string& parity) {
    if (parity == "Odd") return 'O';
    if (parity == "Even") return 'E';
    if (parity == "None") return 'N';
    if (parity == "Mark") return 'M';
    return 'S';
}
SendFieldValue PortFraming(const Port& p) {
    const std::uint32_t data = p.dataBits == 7 ? 7 : 8;
    const std::uint32_t stop = p.stopBits == 2 ? 2 : 1;
    return {std::uint32_t(std::uint8_t(ParityLetter(p.parity))) << 24 | data << 16 | stop << 8, {}};
}
SendFieldValue PortTestMessage(const Port& p) { return {p.sendTestMessage != 0 ? 1u << 24 : 0u, {}}; }

// Base 0: the port's settings; base 1: its end-of-message list.
const std::array<SendField<Port>, 5> kPortRows{{
    {0, K::Word, 0, SendMember<&Port::tcpPort>, "    Error writing Serial Module TCP Port"},
    {4, K::Word, 0, SendMember<&Port::baudRate>, "    Error writing Serial Module Baud Rate"},
    {8, K::Bytes, 3, PortFraming, "    Error writing Serial Module Parity, Data Bits, Stop Bits"},
    {12, K::Bytes, 1, PortTestMessage, "    Error writing Serial Module Send Test Message flag"},
    {0, K::HexWord, 0, SendMember<&Port::endOfMessage>, "    Error writing Serial Module EOM Char List", nullptr, 1},
}};

// --- streaming -------------------------------------------------------------------------------

using Stream = TlvStreamObject;
SendFieldValue StreamDataAddress(const Stream& s) {
    return {s.useDefaultDataArea != 0 ? 0u : HexTextWord(s.dataAddress), {}};
}
template <int Target>
SendFieldValue StreamTarget(const Stream& s) {
    return {s.targets[Target], {}};
}

const std::array<SendField<Stream>, 14> kStreamRows{{
    {0xF03FFFD0, K::Flag, 0, SendMember<&Stream::streamingEnabled>, "    Error writing Stream Configuration flag"},
    {0xF03FFFC4, K::Flag, 0, SendMember<&Stream::mirroringEnabled>, "    Error writing I/O Mirroring flag"},
    {0xF03FFFD4, K::Word, 0, SendMember<&Stream::intervalMs>, "    Error writing Streaming Interval"},
    {0xF03FFFC8, K::Word, 0, StreamDataAddress, "    Error writing Streaming Data Address"},
    {0xF03FFFCC, K::Word, 0, SendMember<&Stream::dataSize>, "    Error writing Streaming Data Size"},
    {0xF03FFFD8, K::Word, 0, SendMember<&Stream::port>, "    Error writing Streaming Port"},
    {0xF03FFFE0, K::Word, 0, StreamTarget<0>, "    Error writing Streaming Target #1"},
    {0xF03FFFE4, K::Word, 0, StreamTarget<1>, "    Error writing Streaming Target #2"},
    {0xF03FFFE8, K::Word, 0, StreamTarget<2>, "    Error writing Streaming Target #3"},
    {0xF03FFFEC, K::Word, 0, StreamTarget<3>, "    Error writing Streaming Target #4"},
    {0xF03FFFF0, K::Word, 0, StreamTarget<4>, "    Error writing Streaming Target #5"},
    {0xF03FFFF4, K::Word, 0, StreamTarget<5>, "    Error writing Streaming Target #6"},
    {0xF03FFFF8, K::Word, 0, StreamTarget<6>, "    Error writing Streaming Target #7"},
    {0xF03FFFFC, K::Word, 0, StreamTarget<7>, "    Error writing Streaming Target #8"},
}};

// --- e-mail ----------------------------------------------------------------------------------

using Mail = TlvEmailObject;
const std::array<SendField<Mail>, 6> kEmailRows{{
    {0xF1300000, K::Word, 0, SendMember<&Mail::smtpServer>, "    Error writing E-mail SMTP Server IP Address"},
    {0xF1300004, K::Word, 0, SendMember<&Mail::smtpPort>, "    Error writing E-mail SMTP Port Number"},
    {0xF13000A0, K::Word, 0, SendMember<&Mail::timeoutMs>, "    Error writing E-mail Timeout"},
    {0xF130003A, K::Text, 50, SendMember<&Mail::from>, "    Error writing E-mail FROM: Address"},
    {0xF1300008, K::Text, 50, SendMember<&Mail::to>, "    Error writing E-mail TO: Address"},
    {0xF130006C, K::Text, 50, SendMember<&Mail::subject>, "    Error writing E-mail Subject"},
}};

// --- PPP -------------------------------------------------------------------------------------

using Ppp = TlvPPPObject;
// The device's parity codes: 16 none, 4 odd, 0 even.
SendFieldValue PppParity(const Ppp& p) { return {p.parity == "Odd" ? 4u : p.parity == "Even" ? 0u : 16u, {}}; }
SendFieldValue PppFlowControl(const Ppp& p) { return {p.flowControl == "Hardware" ? 1u : 0u, {}}; }

const std::array<SendField<Ppp>, 36> kPppRows{{
    {0xF03E0000, K::Word, 0, SendMember<&Ppp::localAddress>, "    Error writing PPP Local IP Address"},
    {0xF03E0058, K::Word, 0, SendMember<&Ppp::subnetMask>, "    Error writing PPP Subnet Mask"},
    {0xF03E005C, K::Word, 0, SendMember<&Ppp::maxAuthenticationRetries>, "    Error writing PPP Max Authentication Retries"},
    {0xF03E00A8, K::Word, 0, SendMember<&Ppp::echoRequestPeriod>, "    Error writing PPP Echo Request Period"},
    {0xF03E00AC, K::Word, 0, SendMember<&Ppp::echoRequestRetries>, "    Error writing PPP Echo Request Retries"},
    {0xF03E00B0, K::Word, 0, SendMember<&Ppp::connectTimeout>, "    Error writing PPP Connection Establishment Timeout"},
    {0xF03EB084, K::Flag, 0, SendMember<&Ppp::alwaysConnected>, "    Error writing PPP Link Always Connected"},
    {0xF03E0018, K::Text, 64, SendMember<&Ppp::modemInitString>, "    Error writing PPP Modem Initialization String"},
    {0xF03E0064, K::Text, 64, SendMember<&Ppp::modemHangupString>, "    Error writing PPP Modem Hangup String"},
    {0xF03E0008, K::Word, 0, SendMember<&Ppp::baudRate>, "    Error writing PPP Baud Rate"},
    {0xF03E000C, K::Word, 0, PppParity, "    Error writing PPP Parity"},
    {0xF03E0014, K::Word, 0, SendMember<&Ppp::dataBits>, "    Error writing PPP Data Bits"},
    {0xF03E0010, K::Word, 0, SendMember<&Ppp::stopBits>, "    Error writing PPP Stop Bits"},
    {0xF03E0060, K::Word, 0, PppFlowControl, "    Error writing PPP Flow Control"},
    {0xF03E6000, K::Flag, 0, SendMember<&Ppp::incomingEnabled>, "    Error writing PPP Incoming Connections flag"},
    {0xF03E6004, K::Flag, 0, SendMember<&Ppp::incomingDefaultGateway>, "    Error writing PPP Incoming Default Gateway flag"},
    {0xF03E604C, K::Word, 0, SendMember<&Ppp::incomingInactivityTimeout>, "    Error writing PPP Incoming Inactivity Timeout"},
    {0xF03E0004, K::Word, 0, SendMember<&Ppp::remoteAddress>, "    Error writing PPP Remote IP Address"},
    {0xF03E6050, K::Text, 16, SendMember<&Ppp::incomingLogin>, "    Error writing Incoming PPP Login String"},
    {0xF03E6070, K::Text, 64, SendMember<&Ppp::incomingLogin>, nullptr},
    {0xF03E6060, K::Text, 16, SendMember<&Ppp::incomingPassword>, "    Error writing Incoming PPP Password String"},
    {0xF03E60B0, K::Text, 64, SendMember<&Ppp::incomingPassword>, nullptr},
    {0xF03E600C, K::Text, 64, SendMember<&Ppp::modemListenString>, "    Error writing PPP Modem Listen String"},
    {0xF03EB000, K::Flag, 0, SendMember<&Ppp::outgoingEnabled>, "    Error writing PPP Outgoing Connections flag"},
    {0xF03EB004, K::Flag, 0, SendMember<&Ppp::useLocalAddress>, "    Error writing PPP Use Local IP Address flag"},
    {0xF03EB008, K::Flag, 0, SendMember<&Ppp::outgoingDefaultGateway>, "    Error writing PPP Outgoing Default Gateway flag"},
    {0xF03EB030, K::Word, 0, SendMember<&Ppp::outgoingInactivityTimeout>, "    Error writing PPP Outgoing Inactivity Timeout"},
    {0xF03EB074, K::Word, 0, SendMember<&Ppp::maxConnectTime>, "    Error writing PPP Max Connection Time"},
    {0xF03EB078, K::Word, 0, SendMember<&Ppp::maxDialRetries>, "    Error writing PPP Max Dial Retries"},
    {0xF03EB07C, K::Word, 0, SendMember<&Ppp::retryInterval>, "    Error writing PPP Retry Interval"},
    {0xF03EB080, K::Word, 0, SendMember<&Ppp::disableTime>, "    Error writing PPP Disable Time"},
    {0xF03EB010, K::Text, 16, SendMember<&Ppp::outgoingLogin>, "    Error writing Outgoing PPP Login String"},
    {0xF03EB088, K::Text, 64, SendMember<&Ppp::outgoingLogin>, nullptr},
    {0xF03EB020, K::Text, 16, SendMember<&Ppp::outgoingPassword>, "    Error writing Outgoing PPP Password String"},
    {0xF03EB0C8, K::Text, 64, SendMember<&Ppp::outgoingPassword>, nullptr},
    {0xF03EB034, K::Text, 64, SendMember<&Ppp::phoneNumber>, "    Error writing PPP Phone Number String"},
}};

}  // namespace

void SendSnmpAgent(TlvSendContext& ctx) {
    const Agent* agent = UsedObject<Agent>(ctx);
    if (!agent) return;
    bool good = SendFields(ctx, kSnmpRows, *agent);
    if (ctx.ShouldStop()) return;
    for (std::size_t j = 0; j < agent->communities.size(); ++j) {
        const TlvCommunityGroup* group = agent->communities[j].get();
        if (!group || group->community.empty()) continue;
        good = SendFields(ctx, kCommunityRows, *group, {std::uint32_t(32 * j), 0}) && good;
        if (ctx.ShouldStop()) return;
    }
    for (std::size_t j = 0; j < agent->hosts.size(); ++j) {
        const TlvManagementHost* host = agent->hosts[j].get();
        if (!host || host->community.empty()) continue;
        good = SendFields(ctx, kHostRows, *host, {std::uint32_t(24 * j), 0}) && good;
        if (ctx.ShouldStop()) return;
    }
    if (good) ctx.Note("  SNMP Agent successfully configured.");
}

void SendEventMessages(TlvSendContext& ctx) {
    int good = 0, total = 0;
    for (const auto& message : ctx.Unit().Objects<Msg>()) {
        ++total;
        const int i = message->messageIndex;
        if (i < 0 || i >= kMessageCount) {
            ctx.Failure(IndexOutOfRangeText("Event Message", i));
            continue;
        }
        const auto n = static_cast<std::uint32_t>(i);
        if (SendFields(ctx, kMessageRows, *message, {kMessageTable + kMessageStride * n, kCopyTable + kCopyStride * n}))
            ++good;
        if (ctx.ShouldStop()) return;
    }
    // Every failed message wrote its own lines.
    if (ctx.Snapshot().StoreHas<Msg>())
        ctx.Note(SendText("  %d of %d Event Messages successfully configured.", good, total));
}

void SendSerialModules(TlvSendContext& ctx) {
    int good = 0, total = 0;
    for (const auto& port : ctx.Unit().Objects<Port>()) {
        if (port->used == 0) continue;
        ++total;
        const int module = port->moduleNumber;
        if (module < 0 || module >= kSerialModules) {
            ctx.Failure(IndexOutOfRangeText("Serial Module", module));
            continue;
        }
        const bool a = port->GetName().view() == "A";
        const auto offset = 32u * static_cast<std::uint32_t>(module);
        const std::array<std::uint32_t, 2> bases{(a ? 0xF03A8000u : 0xF03A8010u) + offset,
                                                 (a ? 0xF03A8200u : 0xF03A8210u) + offset};
        if (SendFields(ctx, kPortRows, *port, bases)) ++good;
        if (ctx.ShouldStop()) return;
    }
    if (ctx.Snapshot().StoreHas<Port>())
        ctx.Note(SendText("  %d of %d Serial Module Ports successfully configured.", good, total));
}

void SendStreaming(TlvSendContext& ctx) { SendSingle(ctx, kStreamRows, "  Streaming successfully configured."); }
void SendEmail(TlvSendContext& ctx) { SendSingle(ctx, kEmailRows, "  E-mail successfully configured."); }
void SendPpp(TlvSendContext& ctx) { SendSingle(ctx, kPppRows, "  PPP successfully configured."); }
