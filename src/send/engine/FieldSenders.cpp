#include "send/engine/FieldSenders.h"

#include <string>

#include "memmap/areas/CMM_Email.h"
#include "memmap/areas/CMM_EventMsg.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "memmap/areas/CMM_SerialPortModuleBase.h"
#include "memmap/areas/CMM_Stream.h"
#include "send/engine/SendFieldTable.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendSnapshot.h"

namespace {

using K = SendFieldKind;
// The areas whose addresses and text widths the rows take.
using SnmpArea = CMM_SNMPAgent;
using PppArea = CMM_PPP;
using MailArea = CMM_Email;
using StreamArea = CMM_Stream;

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
    {SnmpArea::kSysNameAddress, K::Text, SnmpArea::kSystemTextBytes, SendMember<&Agent::sysName>,
     "    Error writing SNMP Agent SysName"},
    {SnmpArea::kSysLocationAddress, K::Text, SnmpArea::kSystemTextBytes, SendMember<&Agent::sysLocation>,
     "    Error writing SNMP Agent SysLocation"},
    {SnmpArea::kSysContactAddress, K::Text, SnmpArea::kSystemTextBytes, SendMember<&Agent::sysContact>,
     "    Error writing SNMP Agent SysContact"},
    {SnmpArea::kTrapVersionAddress, K::Word, 0, SendMember<&Agent::trapVersion>,
     "    Error writing SNMP Trap Version", nullptr, 0, false,
     "    Warning: SNMP Trap Version is not supported on this device"},
    {SnmpArea::kTrapPortAddress, K::Word, 0, SendMember<&Agent::trapPort>,
     "    Error writing SNMP Trap Destination Port"},
    {SnmpArea::kAuthTrapAddress, K::Flag, 0, SendMember<&Agent::authenticationTrap>,
     "    Error writing SNMP Authentication Trap"},
    {SnmpArea::kColdStartTrapAddress, K::Flag, 0, SendMember<&Agent::coldStartTrap>,
     "    Error writing SNMP Agent Cold Start Trap"},
}};

// Community slot j at 32 * j; the area holds 20-byte community texts.
const std::array<SendField<TlvCommunityGroup>, 4> kCommunityRows{{
    {SnmpArea::kCommunityAddress, K::Text, SnmpArea::kCommunityTextBytes, SendMember<&TlvCommunityGroup::community>,
     "    Error writing SNMP Agent Community String"},
    {SnmpArea::kCommunityAddress + SnmpArea::kCommunityReadOffset, K::Flag, 0, SendMember<&TlvCommunityGroup::readAccess>,
     "    Error writing SNMP Agent Read flag"},
    {SnmpArea::kCommunityAddress + SnmpArea::kCommunityWriteOffset, K::Flag, 0, SendMember<&TlvCommunityGroup::writeAccess>,
     "    Error writing SNMP Agent Write flag"},
    {SnmpArea::kCommunityAddress + SnmpArea::kCommunityTrapOffset, K::Flag, 0, SendMember<&TlvCommunityGroup::trap>,
     "    Error writing SNMP Agent Trap flag"},
}};

// Host slot j at 24 * j.
const std::array<SendField<TlvManagementHost>, 2> kHostRows{{
    {SnmpArea::kHostAddress, K::Text, SnmpArea::kCommunityTextBytes, SendMember<&TlvManagementHost::community>,
     "    Error writing SNMP Agent Host community string"},
    {SnmpArea::kHostAddress + SnmpArea::kHostIpOffset, K::Word, 0, SendMember<&TlvManagementHost::address>,
     "    Error writing SNMP Agent Host IP Address"},
}};

// --- event messages --------------------------------------------------------------------------

using Msg = TlvEventMessage;
constexpr int kMessageCount = 128;
constexpr std::uint32_t kMessageTable = CMM_EventMsg::kRecordTable;
constexpr std::uint32_t kMessageStride = CMM_EventMsg::kRecordBytes;
constexpr std::uint32_t kCopyTable = CMM_EventMsg::kCopyTable;
constexpr std::uint32_t kCopyStride = CMM_EventMsg::kCopyBytes;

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
    {0x40, K::Text, CMM_EventMsg::kTextBytes, SendMember<&Msg::messageText>, "    Error writing Event Message Text"},
    {0x04, K::Word, 0, SendMember<&Msg::scratchPadOnMaskHigh>, "    Error writing Event Message Scratch Pad Bits"},
    {0x08, K::Word, 0, SendMember<&Msg::scratchPadOnMaskLow>,
     "    Error writing Event Message Scratch Pad Bits", nullptr,
     0, true},
    {0x0C, K::Word, 0, SendMember<&Msg::scratchPadOffMaskHigh>, "    Error writing Event Message Scratch Pad Bits",
     nullptr, 0, true},
    {0x10, K::Word, 0, SendMember<&Msg::scratchPadOffMaskLow>,
     "    Error writing Event Message Scratch Pad Bits", nullptr,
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
    {StreamArea::kStreamingAddress, K::Flag, 0, SendMember<&Stream::streamingEnabled>,
     "    Error writing Stream Configuration flag"},
    {StreamArea::kMirrorAddress, K::Flag, 0, SendMember<&Stream::mirroringEnabled>,
     "    Error writing I/O Mirroring flag"},
    {StreamArea::kIntervalAddress, K::Word, 0, SendMember<&Stream::intervalMs>, "    Error writing Streaming Interval"},
    {StreamArea::kDataAddressAddress, K::Word, 0, StreamDataAddress, "    Error writing Streaming Data Address"},
    {StreamArea::kSizeAddress, K::Word, 0, SendMember<&Stream::dataSize>, "    Error writing Streaming Data Size"},
    {StreamArea::kPortAddress, K::Word, 0, SendMember<&Stream::port>, "    Error writing Streaming Port"},
    {StreamArea::kTargetAddress, K::Word, 0, StreamTarget<0>, "    Error writing Streaming Target #1"},
    {StreamArea::kTargetAddress + 4, K::Word, 0, StreamTarget<1>, "    Error writing Streaming Target #2"},
    {StreamArea::kTargetAddress + 8, K::Word, 0, StreamTarget<2>, "    Error writing Streaming Target #3"},
    {StreamArea::kTargetAddress + 12, K::Word, 0, StreamTarget<3>, "    Error writing Streaming Target #4"},
    {StreamArea::kTargetAddress + 16, K::Word, 0, StreamTarget<4>, "    Error writing Streaming Target #5"},
    {StreamArea::kTargetAddress + 20, K::Word, 0, StreamTarget<5>, "    Error writing Streaming Target #6"},
    {StreamArea::kTargetAddress + 24, K::Word, 0, StreamTarget<6>, "    Error writing Streaming Target #7"},
    {StreamArea::kTargetAddress + 28, K::Word, 0, StreamTarget<7>, "    Error writing Streaming Target #8"},
}};

// --- e-mail ----------------------------------------------------------------------------------

using Mail = TlvEmailObject;
const std::array<SendField<Mail>, 6> kEmailRows{{
    {MailArea::kServerAddress, K::Word, 0, SendMember<&Mail::smtpServer>,
     "    Error writing E-mail SMTP Server IP Address"},
    {MailArea::kPortAddress, K::Word, 0, SendMember<&Mail::smtpPort>, "    Error writing E-mail SMTP Port Number"},
    {MailArea::kTimeoutAddress, K::Word, 0, SendMember<&Mail::timeoutMs>, "    Error writing E-mail Timeout"},
    {MailArea::kFromAddress, K::Text, MailArea::kTextBytes, SendMember<&Mail::from>,
     "    Error writing E-mail FROM: Address"},
    {MailArea::kToAddress, K::Text, MailArea::kTextBytes, SendMember<&Mail::to>,
     "    Error writing E-mail TO: Address"},
    {MailArea::kSubjectAddress, K::Text, MailArea::kTextBytes, SendMember<&Mail::subject>,
     "    Error writing E-mail Subject"},
}};

// --- PPP -------------------------------------------------------------------------------------

using Ppp = TlvPPPObject;
// The device's parity codes: 16 none, 4 odd, 0 even.
SendFieldValue PppParity(const Ppp& p) { return {p.parity == "Odd" ? 4u : p.parity == "Even" ? 0u : 16u, {}}; }
SendFieldValue PppFlowControl(const Ppp& p) { return {p.flowControl == "Hardware" ? 1u : 0u, {}}; }

const std::array<SendField<Ppp>, 36> kPppRows{{
    {PppArea::kLocalIpAddress, K::Word, 0, SendMember<&Ppp::localAddress>, "    Error writing PPP Local IP Address"},
    {PppArea::kSubnetMaskAddress, K::Word, 0, SendMember<&Ppp::subnetMask>, "    Error writing PPP Subnet Mask"},
    {PppArea::kMaxAuthenticationRetriesAddress, K::Word, 0, SendMember<&Ppp::maxAuthenticationRetries>,
     "    Error writing PPP Max Authentication Retries"},
    {PppArea::kEchoRequestPeriodAddress, K::Word, 0, SendMember<&Ppp::echoRequestPeriod>,
     "    Error writing PPP Echo Request Period"},
    {PppArea::kEchoRequestRetriesAddress, K::Word, 0, SendMember<&Ppp::echoRequestRetries>,
     "    Error writing PPP Echo Request Retries"},
    {PppArea::kConnectionTimeoutAddress, K::Word, 0, SendMember<&Ppp::connectTimeout>,
     "    Error writing PPP Connection Establishment Timeout"},
    {PppArea::kLinkAlwaysConnectedAddress, K::Flag, 0, SendMember<&Ppp::alwaysConnected>,
     "    Error writing PPP Link Always Connected"},
    {PppArea::kModemInitStringAddress, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::modemInitString>,
     "    Error writing PPP Modem Initialization String"},
    {PppArea::kModemHangupStringAddress, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::modemHangupString>,
     "    Error writing PPP Modem Hangup String"},
    {PppArea::kBaudRateAddress, K::Word, 0, SendMember<&Ppp::baudRate>, "    Error writing PPP Baud Rate"},
    {PppArea::kParityAddress, K::Word, 0, PppParity, "    Error writing PPP Parity"},
    {PppArea::kDataBitsAddress, K::Word, 0, SendMember<&Ppp::dataBits>, "    Error writing PPP Data Bits"},
    {PppArea::kStopBitsAddress, K::Word, 0, SendMember<&Ppp::stopBits>, "    Error writing PPP Stop Bits"},
    {PppArea::kFlowControlAddress, K::Word, 0, PppFlowControl, "    Error writing PPP Flow Control"},
    {PppArea::kIncomingEnabledAddress, K::Flag, 0, SendMember<&Ppp::incomingEnabled>,
     "    Error writing PPP Incoming Connections flag"},
    {PppArea::kIncomingDefaultGatewayAddress, K::Flag, 0, SendMember<&Ppp::incomingDefaultGateway>,
     "    Error writing PPP Incoming Default Gateway flag"},
    {PppArea::kIncomingInactivityTimeoutAddress, K::Word, 0, SendMember<&Ppp::incomingInactivityTimeout>,
     "    Error writing PPP Incoming Inactivity Timeout"},
    {PppArea::kRemoteIpAddress, K::Word, 0, SendMember<&Ppp::remoteAddress>, "    Error writing PPP Remote IP Address"},
    {PppArea::kIncomingLoginShort, K::Text, PppArea::kShortTextBytes, SendMember<&Ppp::incomingLogin>,
     "    Error writing Incoming PPP Login String"},
    {PppArea::kIncomingLoginLong, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::incomingLogin>, nullptr},
    {PppArea::kIncomingPasswordShort, K::Text, PppArea::kShortTextBytes, SendMember<&Ppp::incomingPassword>,
     "    Error writing Incoming PPP Password String"},
    {PppArea::kIncomingPasswordLong, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::incomingPassword>, nullptr},
    {PppArea::kModemListenStringAddress, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::modemListenString>,
     "    Error writing PPP Modem Listen String"},
    {PppArea::kOutgoingEnabledAddress, K::Flag, 0, SendMember<&Ppp::outgoingEnabled>,
     "    Error writing PPP Outgoing Connections flag"},
    {PppArea::kSpecifyLocalIpAddress, K::Flag, 0, SendMember<&Ppp::useLocalAddress>,
     "    Error writing PPP Use Local IP Address flag"},
    {PppArea::kOutgoingDefaultGatewayAddress, K::Flag, 0, SendMember<&Ppp::outgoingDefaultGateway>,
     "    Error writing PPP Outgoing Default Gateway flag"},
    {PppArea::kOutgoingInactivityTimeoutAddress, K::Word, 0, SendMember<&Ppp::outgoingInactivityTimeout>,
     "    Error writing PPP Outgoing Inactivity Timeout"},
    {PppArea::kMaxConnectTimeAddress, K::Word, 0, SendMember<&Ppp::maxConnectTime>,
     "    Error writing PPP Max Connection Time"},
    {PppArea::kMaxDialRetriesAddress, K::Word, 0, SendMember<&Ppp::maxDialRetries>,
     "    Error writing PPP Max Dial Retries"},
    {PppArea::kRetryIntervalAddress, K::Word, 0, SendMember<&Ppp::retryInterval>,
     "    Error writing PPP Retry Interval"},
    {PppArea::kDisableTimeAddress, K::Word, 0, SendMember<&Ppp::disableTime>, "    Error writing PPP Disable Time"},
    {PppArea::kOutgoingLoginShort, K::Text, PppArea::kShortTextBytes, SendMember<&Ppp::outgoingLogin>,
     "    Error writing Outgoing PPP Login String"},
    {PppArea::kOutgoingLoginLong, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::outgoingLogin>, nullptr},
    {PppArea::kOutgoingPasswordShort, K::Text, PppArea::kShortTextBytes, SendMember<&Ppp::outgoingPassword>,
     "    Error writing Outgoing PPP Password String"},
    {PppArea::kOutgoingPasswordLong, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::outgoingPassword>, nullptr},
    {PppArea::kPhoneNumberAddress, K::Text, PppArea::kLongTextBytes, SendMember<&Ppp::phoneNumber>,
     "    Error writing PPP Phone Number String"},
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
        good = SendFields(ctx, kCommunityRows, *group, {SnmpArea::kCommunityStride * std::uint32_t(j), 0}) && good;
        if (ctx.ShouldStop()) return;
    }
    for (std::size_t j = 0; j < agent->hosts.size(); ++j) {
        const TlvManagementHost* host = agent->hosts[j].get();
        if (!host || host->community.empty()) continue;
        good = SendFields(ctx, kHostRows, *host, {SnmpArea::kHostStride * std::uint32_t(j), 0}) && good;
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
        const auto offset = CMM_SerialPortModuleBase::kRecordStride * static_cast<std::uint32_t>(module);
        const std::uint32_t portB = a ? 0 : CMM_SerialPortModuleBase::kPortBOffset;
        const std::array<std::uint32_t, 2> bases{CMM_SerialPortModuleBase::kPortRecordBase + portB + offset,
                                                 CMM_SerialPortModuleBase::kEomBase + portB + offset};
        if (SendFields(ctx, kPortRows, *port, bases)) ++good;
        if (ctx.ShouldStop()) return;
    }
    if (ctx.Snapshot().StoreHas<Port>())
        ctx.Note(SendText("  %d of %d Serial Module Ports successfully configured.", good, total));
}

void SendStreaming(TlvSendContext& ctx) { SendSingle(ctx, kStreamRows, "  Streaming successfully configured."); }
void SendEmail(TlvSendContext& ctx) { SendSingle(ctx, kEmailRows, "  E-mail successfully configured."); }
void SendPpp(TlvSendContext& ctx) { SendSingle(ctx, kPppRows, "  PPP successfully configured."); }
