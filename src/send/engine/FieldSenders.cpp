/*
 * Sends the field-by-field features of a unit: the SNMP agent with its community and host records,
 * event messages, serial module ports, streaming, e-mail and PPP. Each feature is a constant table
 * of rows, each pairing a device area field with the object value that fills it, its error text
 * and, optionally, a predicate and a record base; SendFields writes one table for one object at
 * the offsets passed to it. Every sender checks ctx.ShouldStop() after each object and returns at
 * once, which skips its summary or success line. A single-object feature uses only the unit's
 * first object, and only when that object is marked used.
 */
#include "send/engine/FieldSenders.h"

#include <string>

#include "framework/util/ConversionUtils.h"
#include "memmap/areas/CMM_Email.h"
#include "memmap/areas/CMM_EventMsg.h"
#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "memmap/areas/CMM_SerialModule.h"
#include "memmap/areas/CMM_Stream.h"
#include "send/engine/SendFieldTable.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendSnapshot.h"

namespace {

// The areas whose fields the rows fill.
using SnmpArea = CMM_SNMPAgent;
using MsgArea = CMM_EventMsg;
using PortArea = CMM_SerialModule;
using StreamArea = CMM_Stream;
using MailArea = CMM_Email;
using PppArea = CMM_PPP;

// The first object of the unit when it is in use; null otherwise.
template <class T>
const T* UsedObject(const TlvSendContext& ctx) {
    const auto& objects = ctx.Unit().Objects<T>();
    // Only the front object counts: a unit with several objects of a single-object feature sends
    // just the first, and an empty list, a null first entry or used 0 sends nothing and prints no
    // line.
    if (objects.empty() || !objects.front() || objects.front()->used == 0) return nullptr;
    return objects.front().get();
}

// A single object's fields, then its success line when no field failed.
template <class T, std::size_t N>
void SendSingle(TlvSendContext& ctx, const std::array<SendField<T>, N>& rows, const char* success) {
    const T* object = UsedObject<T>(ctx);
    if (!object) return;
    // The success line needs every row written and no stop request; a stopped job ends without it.
    if (SendFields(ctx, rows, *object) && !ctx.ShouldStop()) ctx.Note(success);
}

// --- SNMP agent ------------------------------------------------------------------------------

using Agent = TlvSNMPAgent;
// Only the trap version row carries a warning text, for devices that lack that setting; it has no
// predicate and base 0.
const std::array<SendField<Agent>, 7> kSnmpRows{{
    {Put<&SnmpArea::sysName, &Agent::sysName>(), "    Error writing SNMP Agent SysName"},
    {Put<&SnmpArea::sysLocation, &Agent::sysLocation>(), "    Error writing SNMP Agent SysLocation"},
    {Put<&SnmpArea::sysContact, &Agent::sysContact>(), "    Error writing SNMP Agent SysContact"},
    {Put<&SnmpArea::trapVersion, &Agent::trapVersion>(), "    Error writing SNMP Trap Version", nullptr, 0, false,
     "    Warning: SNMP Trap Version is not supported on this device"},
    {Put<&SnmpArea::trapPort, &Agent::trapPort>(), "    Error writing SNMP Trap Destination Port"},
    {Put<&SnmpArea::authenticationTrap, &Agent::authenticationTrap>(), "    Error writing SNMP Authentication Trap"},
    {Put<&SnmpArea::coldStartTrap, &Agent::coldStartTrap>(), "    Error writing SNMP Agent Cold Start Trap"},
}};

// Community record 0 and host record 0; the runner adds the record's offset.
MMValue<std::string>& CommunityText(SnmpArea& a) { return a.communities[0].text; }
MMValue<bool>& CommunityRead(SnmpArea& a) { return a.communities[0].read; }
MMValue<bool>& CommunityWrite(SnmpArea& a) { return a.communities[0].write; }
MMValue<bool>& CommunityTrap(SnmpArea& a) { return a.communities[0].trap; }
MMValue<std::string>& HostCommunity(SnmpArea& a) { return a.hosts[0].community; }
MMValue<std::uint32_t>& HostIp(SnmpArea& a) { return a.hosts[0].address; }

using Community = TlvCommunityGroup;
// Each community record is written at kCommunityStride times its list position, so these rows,
// which name record 0, reach every record.
const std::array<SendField<Community>, 4> kCommunityRows{{
    {Put<&CommunityText, &Community::community>(), "    Error writing SNMP Agent Community String"},
    {Put<&CommunityRead, &Community::readAccess>(), "    Error writing SNMP Agent Read flag"},
    {Put<&CommunityWrite, &Community::writeAccess>(), "    Error writing SNMP Agent Write flag"},
    {Put<&CommunityTrap, &Community::trap>(), "    Error writing SNMP Agent Trap flag"},
}};

using Host = TlvManagementHost;
// Host rows use the same scheme with kHostStride; a host is sent only when its community text is
// non-empty.
const std::array<SendField<Host>, 2> kHostRows{{
    {Put<&HostCommunity, &Host::community>(), "    Error writing SNMP Agent Host community string"},
    {Put<&HostIp, &Host::address>(), "    Error writing SNMP Agent Host IP Address"},
}};

// --- event messages --------------------------------------------------------------------------

using Msg = TlvEventMessage;

// Predicates tying detail rows to their enable flags: the period, trap type, trap priority and
// copy rows name them, while the flag rows themselves have no predicate.
bool MsgStream(const Msg& m) { return m.streamingEnabled != 0; }
bool MsgEmail(const Msg& m) { return m.emailEnabled != 0; }
bool MsgTrap(const Msg& m) { return m.snmpTrapEnabled != 0; }
bool MsgCopy(const Msg& m) { return m.memMapCopyEnabled != 0; }
// The ports mask row needs both the serial module flag and some mask text.
bool MsgPorts(const Msg& m) { return m.serialModuleEnabled != 0 && !m.serialPortsMask.empty(); }

// Mask and address values are held as hex text and converted by HexTextNumber.
std::uint32_t MsgPortsMask(const Msg& m) { return HexTextNumber(m.serialPortsMask); }
// A high trap priority is sent as 0, anything else as 1.
std::uint32_t MsgPriority(const Msg& m) { return m.snmpTrapPriorityHigh != 0 ? 0u : 1u; }
std::uint32_t MsgCopyAddress(const Msg& m) {
    // A disabled copy sends 0; this row has no predicate, so the copy address goes out for every
    // message, while the copy IP, port and period rows need MsgCopy.
    return m.memMapCopyEnabled != 0 ? HexTextNumber(m.memMapCopyAddress) : 0u;
}

// Base 0: the offset of the message's record; base 1: of its copy record.
const std::array<SendField<Msg>, 19> kMessageRows{{
    {Put<&MsgArea::messageText, &Msg::messageText>(), "    Error writing Event Message Text"},
    {PutHalf<&MsgArea::triggerOn, 0, &Msg::scratchPadOnMaskHigh>(),
     "    Error writing Event Message Scratch Pad Bits"},
    {PutHalf<&MsgArea::triggerOn, 1, &Msg::scratchPadOnMaskLow>(),
     "    Error writing Event Message Scratch Pad Bits", nullptr, 0, true},
    {PutHalf<&MsgArea::triggerOff, 0, &Msg::scratchPadOffMaskHigh>(),
     "    Error writing Event Message Scratch Pad Bits", nullptr, 0, true},
    {PutHalf<&MsgArea::triggerOff, 1, &Msg::scratchPadOffMaskLow>(),
     "    Error writing Event Message Scratch Pad Bits", nullptr, 0, true},
    {Put<&MsgArea::streamEnabled, &Msg::streamingEnabled>(), "    Error writing Event Message Streaming flag"},
    {Put<&MsgArea::streamPeriod, &Msg::streamingPeriod>(), "    Error writing Event Message Stream Period",
     MsgStream},
    {Put<&MsgArea::emailEnabled, &Msg::emailEnabled>(), "    Error writing Event Message E-mail flag"},
    {Put<&MsgArea::emailPeriod, &Msg::emailPeriod>(), "    Error writing Event Message E-mail Period", MsgEmail},
    {Put<&MsgArea::trapEnabled, &Msg::snmpTrapEnabled>(), "    Error writing Event Message SNMP Trap flag"},
    {Put<&MsgArea::trapPeriod, &Msg::snmpTrapPeriod>(), "    Error writing Event Message SNMP Trap Period",
     MsgTrap},
    {Put<&MsgArea::trapType, &Msg::snmpTrapType>(), "    Error writing Event Message SNMP Trap Type", MsgTrap},
    {Put<&MsgArea::priority, MsgPriority>(), "    Error writing Event Message SNMP Trap Priority", MsgTrap},
    {Put<&MsgArea::serialEnabled, &Msg::serialModuleEnabled>(),
     "    Error writing Event Message Serial Module flag"},
    {Put<&MsgArea::serialPortsMask, MsgPortsMask>(), "    Error writing Event Message Serial Ports Mask",
     MsgPorts},
    {Put<&MsgArea::copyAddress, MsgCopyAddress>(), "    Error writing Event Message MemMap Copy Address", nullptr,
     1},
    {Put<&MsgArea::copyIpAddress, &Msg::memMapCopyIpAddress>(),
     "    Error writing Event Message MemMap Copy IP Address", MsgCopy, 1},
    {Put<&MsgArea::copyPort, &Msg::memMapCopyPort>(), "    Error writing Event Message MemMap Copy Port", MsgCopy,
     1},
    {Put<&MsgArea::copyPeriod, &Msg::memMapCopyPeriod>(), "    Error writing Event Message MemMap Copy Period",
     MsgCopy, 1},
}};

// --- serial module ports ---------------------------------------------------------------------

using Port = TlvSerialModule;
// Module positions 0 to 15; SendSerialModules reports any other moduleNumber as out of range and
// writes no field for it.
constexpr int kSerialModules = 16;

// Port A of module position 0; the runner adds the offset of the position and the port.
MMValue<std::int32_t>& PortNumber(PortArea& a) { return a.portA.portNumber; }
MMValue<std::int32_t>& PortBaudRate(PortArea& a) { return a.portA.baudRate; }
MMValue<std::uint8_t>& PortParity(PortArea& a) { return a.portA.parity; }
MMValue<std::uint8_t>& PortStopBits(PortArea& a) { return a.portA.stopBits; }
MMValue<std::uint8_t>& PortTestMessageFlag(PortArea& a) { return a.portA.powerUpTestMessage; }
MMValue<PortArea::Eom>& PortEom(PortArea& a) { return a.portA.eomCharacters; }

// The match is exact and case-sensitive; any unrecognised text, including a different letter case,
// becomes 'S'.
char ParityLetter(const std::string& parity) {
    if (parity == "Odd") return 'O';
    if (parity == "Even") return 'E';
    if (parity == "None") return 'N';
    if (parity == "Mark") return 'M';
    return 'S';
}
// Parity letter, data bits and stop bits, one byte each.
std::uint32_t PortFraming(const Port& p) {
    // Any data bit count other than 7 goes out as 8, and any stop bit count other than 2 as 1.
    const std::uint32_t data = p.dataBits == 7 ? 7 : 8;
    const std::uint32_t stop = p.stopBits == 2 ? 2 : 1;
    // Example: parity "Even", 7 data bits, 1 stop bit gives 'E' (0x45) << 16 | 7 << 8 | 1 =
    // 0x450701.
    return std::uint32_t(std::uint8_t(ParityLetter(p.parity))) << 16 | data << 8 | stop;
}

// Five rows per port; the offset SendSerialModules passes in selects the module position and port
// A or B.
const std::array<SendField<Port>, 5> kPortRows{{
    {Put<&PortNumber, &Port::tcpPort>(), "    Error writing Serial Module TCP Port"},
    {Put<&PortBaudRate, &Port::baudRate>(), "    Error writing Serial Module Baud Rate"},
    {PutSpan<&PortParity, &PortStopBits, PortFraming>(),
     "    Error writing Serial Module Parity, Data Bits, Stop Bits"},
    {Put<&PortTestMessageFlag, &Port::sendTestMessage>(), "    Error writing Serial Module Send Test Message flag"},
    {Put<&PortEom, &Port::endOfMessage>(), "    Error writing Serial Module EOM Char List"},
}};

// --- streaming -------------------------------------------------------------------------------

using Stream = TlvStreamObject;
// A unit using the default data area sends address 0; otherwise its hex text is converted.
std::uint32_t StreamDataAddress(const Stream& s) { return s.useDefaultDataArea != 0 ? 0u : HexTextNumber(s.dataAddress); }
// K selects the target slot, so one template pair yields the eight target rows below, none of
// which has a predicate.
template <int K>
std::uint32_t StreamTarget(const Stream& s) {
    return s.targets[K];
}
template <int K>
MMValue<std::uint32_t>& StreamTargetField(StreamArea& a) {
    return a.targets[K];
}

const std::array<SendField<Stream>, 14> kStreamRows{{
    {Put<&StreamArea::streaming, &Stream::streamingEnabled>(), "    Error writing Stream Configuration flag"},
    {Put<&StreamArea::ioMirror, &Stream::mirroringEnabled>(), "    Error writing I/O Mirroring flag"},
    {Put<&StreamArea::interval, &Stream::intervalMs>(), "    Error writing Streaming Interval"},
    {Put<&StreamArea::dataAddress, StreamDataAddress>(), "    Error writing Streaming Data Address"},
    {Put<&StreamArea::dataSize, &Stream::dataSize>(), "    Error writing Streaming Data Size"},
    {Put<&StreamArea::port, &Stream::port>(), "    Error writing Streaming Port"},
    {Put<&StreamTargetField<0>, StreamTarget<0>>(), "    Error writing Streaming Target #1"},
    {Put<&StreamTargetField<1>, StreamTarget<1>>(), "    Error writing Streaming Target #2"},
    {Put<&StreamTargetField<2>, StreamTarget<2>>(), "    Error writing Streaming Target #3"},
    {Put<&StreamTargetField<3>, StreamTarget<3>>(), "    Error writing Streaming Target #4"},
    {Put<&StreamTargetField<4>, StreamTarget<4>>(), "    Error writing Streaming Target #5"},
    {Put<&StreamTargetField<5>, StreamTarget<5>>(), "    Error writing Streaming Target #6"},
    {Put<&StreamTargetField<6>, StreamTarget<6>>(), "    Error writing Streaming Target #7"},
    {Put<&StreamTargetField<7>, StreamTarget<7>>(), "    Error writing Streaming Target #8"},
}};

// --- e-mail ----------------------------------------------------------------------------------

using Mail = TlvEmailObject;
const std::array<SendField<Mail>, 6> kEmailRows{{
    {Put<&MailArea::server, &Mail::smtpServer>(), "    Error writing E-mail SMTP Server IP Address"},
    {Put<&MailArea::port, &Mail::smtpPort>(), "    Error writing E-mail SMTP Port Number"},
    {Put<&MailArea::timeout, &Mail::timeoutMs>(), "    Error writing E-mail Timeout"},
    {Put<&MailArea::from, &Mail::from>(), "    Error writing E-mail FROM: Address"},
    {Put<&MailArea::to, &Mail::to>(), "    Error writing E-mail TO: Address"},
    {Put<&MailArea::subject, &Mail::subject>(), "    Error writing E-mail Subject"},
}};

// --- PPP -------------------------------------------------------------------------------------

using Ppp = TlvPPPObject;
constexpr int kShort = PppArea::kShortForm;
constexpr int kLong = PppArea::kLongForm;
// Only "Odd" and "Even" are recognised; any other text, empty included, sends kParityNone.
std::uint32_t PppParity(const Ppp& p) {
    return static_cast<std::uint32_t>(p.parity == "Odd"    ? PppArea::kParityOdd
                                      : p.parity == "Even" ? PppArea::kParityEven
                                                           : PppArea::kParityNone);
}
// Only the exact text "Hardware" sends 1 (flow control on); anything else sends 0.
std::uint32_t PppFlowControl(const Ppp& p) { return p.flowControl == "Hardware" ? 1u : 0u; }

// Each login and password string appears twice, in the area's short and long form; only the
// short-form row carries error text, and the long-form row has nullptr.
const std::array<SendField<Ppp>, 36> kPppRows{{
    {Put<&PppArea::localIp, &Ppp::localAddress>(), "    Error writing PPP Local IP Address"},
    {Put<&PppArea::subnetMask, &Ppp::subnetMask>(), "    Error writing PPP Subnet Mask"},
    {Put<&PppArea::maxAuthenticationRetries, &Ppp::maxAuthenticationRetries>(),
     "    Error writing PPP Max Authentication Retries"},
    {Put<&PppArea::echoRequestPeriod, &Ppp::echoRequestPeriod>(), "    Error writing PPP Echo Request Period"},
    {Put<&PppArea::echoRequestRetries, &Ppp::echoRequestRetries>(), "    Error writing PPP Echo Request Retries"},
    {Put<&PppArea::connectionTimeout, &Ppp::connectTimeout>(),
     "    Error writing PPP Connection Establishment Timeout"},
    {Put<&PppArea::linkAlwaysConnected, &Ppp::alwaysConnected>(), "    Error writing PPP Link Always Connected"},
    {Put<&PppArea::modemInitString, &Ppp::modemInitString>(), "    Error writing PPP Modem Initialization String"},
    {Put<&PppArea::modemHangupString, &Ppp::modemHangupString>(), "    Error writing PPP Modem Hangup String"},
    {Put<&PppArea::baudRate, &Ppp::baudRate>(), "    Error writing PPP Baud Rate"},
    {Put<&PppArea::parity, PppParity>(), "    Error writing PPP Parity"},
    {Put<&PppArea::dataBits, &Ppp::dataBits>(), "    Error writing PPP Data Bits"},
    {Put<&PppArea::stopBits, &Ppp::stopBits>(), "    Error writing PPP Stop Bits"},
    {Put<&PppArea::flowControl, PppFlowControl>(), "    Error writing PPP Flow Control"},
    {Put<&PppArea::incomingEnabled, &Ppp::incomingEnabled>(), "    Error writing PPP Incoming Connections flag"},
    {Put<&PppArea::incomingDefaultGateway, &Ppp::incomingDefaultGateway>(),
     "    Error writing PPP Incoming Default Gateway flag"},
    {Put<&PppArea::incomingInactivityTimeout, &Ppp::incomingInactivityTimeout>(),
     "    Error writing PPP Incoming Inactivity Timeout"},
    {Put<&PppArea::remoteIp, &Ppp::remoteAddress>(), "    Error writing PPP Remote IP Address"},
    {Put<&PppArea::incomingLogin, &Ppp::incomingLogin, kShort>(), "    Error writing Incoming PPP Login String"},
    {Put<&PppArea::incomingLogin, &Ppp::incomingLogin, kLong>(), nullptr},
    {Put<&PppArea::incomingPassword, &Ppp::incomingPassword, kShort>(),
     "    Error writing Incoming PPP Password String"},
    {Put<&PppArea::incomingPassword, &Ppp::incomingPassword, kLong>(), nullptr},
    {Put<&PppArea::modemListenString, &Ppp::modemListenString>(), "    Error writing PPP Modem Listen String"},
    {Put<&PppArea::outgoingEnabled, &Ppp::outgoingEnabled>(), "    Error writing PPP Outgoing Connections flag"},
    {Put<&PppArea::specifyLocalIp, &Ppp::useLocalAddress>(), "    Error writing PPP Use Local IP Address flag"},
    {Put<&PppArea::outgoingDefaultGateway, &Ppp::outgoingDefaultGateway>(),
     "    Error writing PPP Outgoing Default Gateway flag"},
    {Put<&PppArea::outgoingInactivityTimeout, &Ppp::outgoingInactivityTimeout>(),
     "    Error writing PPP Outgoing Inactivity Timeout"},
    {Put<&PppArea::maxConnectTime, &Ppp::maxConnectTime>(), "    Error writing PPP Max Connection Time"},
    {Put<&PppArea::maxDialRetries, &Ppp::maxDialRetries>(), "    Error writing PPP Max Dial Retries"},
    {Put<&PppArea::retryInterval, &Ppp::retryInterval>(), "    Error writing PPP Retry Interval"},
    {Put<&PppArea::disableTime, &Ppp::disableTime>(), "    Error writing PPP Disable Time"},
    {Put<&PppArea::outgoingLogin, &Ppp::outgoingLogin, kShort>(), "    Error writing Outgoing PPP Login String"},
    {Put<&PppArea::outgoingLogin, &Ppp::outgoingLogin, kLong>(), nullptr},
    {Put<&PppArea::outgoingPassword, &Ppp::outgoingPassword, kShort>(),
     "    Error writing Outgoing PPP Password String"},
    {Put<&PppArea::outgoingPassword, &Ppp::outgoingPassword, kLong>(), nullptr},
    {Put<&PppArea::phoneNumber, &Ppp::phoneNumber>(), "    Error writing PPP Phone Number String"},
}};

}  // namespace

void SendSnmpAgent(TlvSendContext& ctx) {
    const Agent* agent = UsedObject<Agent>(ctx);
    if (!agent) return;
    // The agent's own fields go first; a failure there does not stop the community and host
    // records.
    bool good = SendFields(ctx, kSnmpRows, *agent);
    if (ctx.ShouldStop()) return;
    // j is the position in the agent's list, not a count of sent groups, so a skipped null or
    // empty entry leaves the record at j * kCommunityStride unwritten.
    for (std::size_t j = 0; j < agent->communities.size(); ++j) {
        const TlvCommunityGroup* group = agent->communities[j].get();
        if (!group || group->community.empty()) continue;
        // SendFields comes before && good, so every group is still written after an earlier
        // failure; good ends true only when all rows of the agent, the groups and the hosts
        // succeeded.
        good = SendFields(ctx, kCommunityRows, *group, {SnmpArea::kCommunityStride * std::uint32_t(j), 0}) && good;
        if (ctx.ShouldStop()) return;
    }
    // Hosts follow the same rules as communities: skipped when null or with empty community text,
    // and placed by list position j.
    for (std::size_t j = 0; j < agent->hosts.size(); ++j) {
        const TlvManagementHost* host = agent->hosts[j].get();
        if (!host || host->community.empty()) continue;
        good = SendFields(ctx, kHostRows, *host, {SnmpArea::kHostStride * std::uint32_t(j), 0}) && good;
        if (ctx.ShouldStop()) return;
    }
    if (good) ctx.Note("  SNMP Agent successfully configured.");
}

void SendEventMessages(TlvSendContext& ctx) {
    // The summary depends on the snapshot's store holding event messages, not on this unit, so a
    // unit without any can report 0 of 0.
    int good = 0, total = 0;
    for (const auto& message : ctx.Unit().Objects<Msg>()) {
        ++total;
        const int i = message->messageIndex;
        // Indexes must lie in 0 to kCount - 1; any other index writes a failure line and no
        // fields, yet still counts toward total.
        if (i < 0 || i >= MsgArea::kCount) {
            ctx.Failure(IndexOutOfRangeText("Event Message", i));
            continue;
        }
        // The index is made unsigned only after the range test, so a negative index never becomes
        // a huge offset.
        const auto n = static_cast<std::uint32_t>(i);
        // Example: index 3 writes base-0 rows at 3 * kRecordBytes and copy rows at 3 * kCopyBytes.
        if (SendFields(ctx, kMessageRows, *message, {MsgArea::kRecordBytes * n, MsgArea::kCopyBytes * n}))
            ++good;
        // Stop is checked after each message that was written, so a stopped job prints no summary.
        if (ctx.ShouldStop()) return;
    }
    // Every failed message wrote its own lines.
    if (ctx.Snapshot().StoreHas<Msg>())
        ctx.Note(SendText("  %d of %d Event Messages successfully configured.", good, total));
}

void SendSerialModules(TlvSendContext& ctx) {
    int good = 0, total = 0;
    for (const auto& port : ctx.Unit().Objects<Port>()) {
        // Unused ports are skipped before counting, so they appear in neither good nor total.
        if (port->used == 0) continue;
        ++total;
        const int module = port->moduleNumber;
        // A port outside positions 0 to 15 counts toward total and gets a failure line.
        if (module < 0 || module >= kSerialModules) {
            ctx.Failure(IndexOutOfRangeText("Serial Module", module));
            continue;
        }
        // Only the exact name "A" is port A; any other name is written at port B's offset.
        const bool a = port->GetName().view() == "A";
        // The settings and the end-of-message lists lie in two tables of the same layout.
        const std::uint32_t offset = PortArea::kRecordStride * static_cast<std::uint32_t>(module) +
                                     (a ? 0 : PortArea::kPortBOffset);
        // Example: module 2, port B gives offset 2 * kRecordStride + kPortBOffset; the second base
        // stays 0.
        if (SendFields(ctx, kPortRows, *port, {offset, 0})) ++good;
        if (ctx.ShouldStop()) return;
    }
    // As for event messages, the line appears whenever the store holds serial module ports,
    // whether or not this unit does.
    if (ctx.Snapshot().StoreHas<Port>())
        ctx.Note(SendText("  %d of %d Serial Module Ports successfully configured.", good, total));
}

// Streaming, e-mail and PPP are single-object features: at most a success line, never a count
// line.
void SendStreaming(TlvSendContext& ctx) { SendSingle(ctx, kStreamRows, "  Streaming successfully configured."); }
void SendEmail(TlvSendContext& ctx) { SendSingle(ctx, kEmailRows, "  E-mail successfully configured."); }
void SendPpp(TlvSendContext& ctx) { SendSingle(ctx, kPppRows, "  PPP successfully configured."); }
