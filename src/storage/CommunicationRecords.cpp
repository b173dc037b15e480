/*
 * Reads and writes a unit's communication lines: e-mail, event messages, serial modules, the SNMP
 * agent with its communities and hosts, and streaming. Every reader ignores a line when no unit
 * record is current. The e-mail and streaming readers parse into a copy of the unit's current
 * object, or into a new one for the unit, and assign it back only once all fields have parsed. The
 * SNMP reader parses into locals first, so a bad line leaves the existing object untouched. Event
 * messages and serial modules become new store objects, one per line. Writers skip unused single
 * objects, and the multi-line writers stop once the context has failed.
 */
#include "storage/CommunicationRecords.h"

#include <memory>
#include <string>

#include "model/CVNXStorage.h"
#include "model/TlvIoUnit.h"
#include "storage/TagFieldReader.h"
#include "storage/TagFileModel.h"
#include "storage/TagUnitObjects.h"

namespace {

constexpr TagMessage kCommunityLimit{
    kTagLead, "Warning, an I/O unit holds at most 8 SNMP communities; this line is ignored", true};
constexpr TagMessage kHostLimit{
    kTagLead, "Warning, an I/O unit holds at most 16 SNMP management hosts; this line is ignored", true};

// The device's tables: event messages 0..127, serial modules on slots 0..15.
constexpr std::int32_t kEventMessages = 128;
// The writers fail the save for an event message or serial module number outside these bounds, the
// same bounds the readers pass to Index.
constexpr std::int32_t kSerialModuleSlots = 16;
constexpr const char* kUnitKind = "I/O unit";

// The unit's object of the kind; null when there is none.
template <class T>
const T* FirstOfUnit(TagWriteContext& context, const TlvIoUnit& unit) {
    return FirstObjectOfUnit<T>(context, unit.GetId());
}

}  // namespace

// --- reading

TagOutcome ReadEmailRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    // Parsing goes into this copy, so a line that fails partway leaves the current e-mail
    // unchanged.
    TlvEmailObject email = state.currentEmail ? *state.currentEmail : TlvEmailObject(state.currentUnitId);
    TagFieldReader fields(context);
    fields.Ipv4(email.smtpServer, "SMTP server address").Int(email.smtpPort).Int(email.timeoutMs);
    fields.Text(email.from).Text(email.to).Text(email.subject);
    if (!fields.Ok()) return fields.Outcome();
    // Marking it used is what makes WriteEmailRecord write it back.
    email.used = 1;
    context.CurrentEmail() = email;
    return TagOutcome::Stored;
}

TagOutcome ReadEventMessageRecord(TagReadContext& context) {
    const int unitId = context.State().currentUnitId;
    if (unitId == -1) return TagOutcome::Ignored;
    TagFieldReader fields(context);
    std::int32_t index = 0;
    std::string name;
    // The index and name are read first because the message is built with its index; if they fail,
    // nothing has been created.
    if (!fields.Index(index, kEventMessages).Text(name).Ok()) return fields.Outcome();
    auto message = std::make_unique<TlvEventMessage>(unitId, index);
    TlvEventMessage& m = *message;
    // Each flag is compared against the word named here, "Enabled" for these and "High" for the
    // trap priority.
    fields.Text(m.messageText).Flag(m.streamingEnabled, "Enabled").Int(m.streamingPeriod);
    fields.Flag(m.emailEnabled, "Enabled").Int(m.emailPeriod);
    fields.Flag(m.serialModuleEnabled, "Enabled").Text(m.serialPortsMask);
    fields.Flag(m.snmpTrapEnabled, "Enabled").Int(m.snmpTrapPeriod).Int(m.snmpTrapType).Flag(m.snmpTrapPriorityHigh, "High");
    fields.Flag(m.memMapCopyEnabled, "Enabled").Text(m.memMapCopyAddress).Int(m.memMapCopyPeriod);
    fields.Ipv4(m.memMapCopyIpAddress, "memory-map copy IP address").Int(m.memMapCopyPort);
    // Older lines end here: no scratch-pad triggers (the masks stay 0).
    fields.Optional().Hex(m.scratchPadOnMaskHigh).Hex(m.scratchPadOnMaskLow);
    fields.Hex(m.scratchPadOffMaskHigh).Hex(m.scratchPadOffMaskLow);
    if (!fields.Ok()) return fields.Outcome();
    // The name is set only after every field has parsed; on an early return the unique_ptr frees
    // the message and the store gains nothing.
    m.SetName(TlvTalvaneString(name));
    context.Model().storage->Objects<TlvEventMessage>().Add(std::move(message));
    return TagOutcome::Stored;
}

TagOutcome ReadSerialModuleRecord(TagReadContext& context) {
    const int unitId = context.State().currentUnitId;
    if (unitId == -1) return TagOutcome::Ignored;
    TagFieldReader fields(context);
    std::int32_t number = 0;
    std::string port;
    if (!fields.Index(number, kSerialModuleSlots).Text(port).Ok()) return fields.Outcome();
    auto module = std::make_unique<TlvSerialModule>(unitId, number, TlvTalvaneString(port), 1);
    TlvSerialModule& s = *module;
    fields.Int(s.tcpPort).Int(s.baudRate).Text(s.parity).Int(s.dataBits).Int(s.stopBits);
    fields.TrimmedText(s.endOfMessage).Flag(s.sendTestMessage, "Yes");
    // Older lines have no used flag: such a module is in use.
    fields.Optional().FlagNoCase(s.used, "Enabled");
    if (!fields.Ok()) return fields.Outcome();
    context.Model().storage->Objects<TlvSerialModule>().Add(std::move(module));
    return TagOutcome::Stored;
}

TagOutcome ReadSnmpAgentRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    std::string name, location, contact;
    std::int32_t authenticationTrap = 0, coldStartTrap = 0;
    std::int32_t trapPort = 162, trapVersion = 0;  // what older lines without them mean
    TagFieldReader fields(context);
    fields.Text(name).Text(location).Text(contact).Flag(authenticationTrap, "Yes").Flag(coldStartTrap, "Yes");
    fields.Optional().Int(trapPort).Int(trapVersion);
    if (!fields.Ok()) return fields.Outcome();
    // The agent is filled only after the whole line has parsed, so a bad line keeps the values of
    // an earlier agent line.
    TlvSNMPAgent& agent = context.CurrentSnmpAgent();
    agent.sysName = std::move(name);
    agent.sysLocation = std::move(location);
    agent.sysContact = std::move(contact);
    agent.authenticationTrap = authenticationTrap;
    agent.coldStartTrap = coldStartTrap;
    agent.trapPort = trapPort;
    agent.trapVersion = trapVersion;
    agent.used = 1;
    return TagOutcome::Stored;
}

TagOutcome ReadSnmpCommunityRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    // The read-state count indexes the agent's fixed slot array. Once the array is full, further
    // lines are warned about and Ignored, not Refused, and are not parsed; the message gives the
    // limit as 8.
    if (state.snmpCommunityCount >= TlvSNMPAgent::kCommunitySlots) {
        context.Warning(kCommunityLimit, std::string_view());
        return TagOutcome::Ignored;
    }
    auto community = std::make_unique<TlvCommunityGroup>();
    TagFieldReader fields(context);
    fields.Text(community->community).Flag(community->readAccess, "Yes").Flag(community->writeAccess, "Yes");
    fields.Flag(community->trap, "Yes");
    if (!fields.Ok()) return fields.Outcome();
    // The count advances only for a line that parsed, so a bad line does not use up a slot.
    context.CurrentSnmpAgent().communities[static_cast<std::size_t>(state.snmpCommunityCount++)] = std::move(community);
    return TagOutcome::Stored;
}

TagOutcome ReadSnmpHostRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    if (state.snmpHostCount >= TlvSNMPAgent::kHostSlots) {
        context.Warning(kHostLimit, std::string_view());
        return TagOutcome::Ignored;
    }
    auto host = std::make_unique<TlvManagementHost>();
    TagFieldReader fields(context);
    fields.Text(host->community).Ipv4(host->address, "SNMP management host address");
    if (!fields.Ok()) return fields.Outcome();
    // Hosts follow the same slot rule as communities, with their own count.
    context.CurrentSnmpAgent().hosts[static_cast<std::size_t>(state.snmpHostCount++)] = std::move(host);
    return TagOutcome::Stored;
}

TagOutcome ReadStreamingRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    if (state.currentUnitId == -1) return TagOutcome::Ignored;
    // Parsed into a copy, as with the e-mail, and assigned back only on success.
    TlvStreamObject stream = state.currentStream ? *state.currentStream : TlvStreamObject(state.currentUnitId);
    std::string_view area;
    TagFieldReader fields(context);
    fields.Flag(stream.streamingEnabled, "Enabled").Flag(stream.mirroringEnabled, "Enabled").Int(stream.intervalMs);
    fields.Token(area).Text(stream.dataAddress).Int(stream.dataSize).Int(stream.port);
    // One address per element of the fixed target array, in order, each with its own numbered
    // description, such as "streaming target address #1".
    for (std::size_t i = 0; i < stream.targets.size(); ++i)
        fields.Ipv4(stream.targets[i], "streaming target address #" + std::to_string(i + 1));
    if (!fields.Ok()) return fields.Outcome();
    // Any area word other than "SpecifiedArea" selects the default area; the writer writes either
    // "DefaultArea" or "SpecifiedArea".
    stream.useDefaultDataArea = area == "SpecifiedArea" ? 0 : 1;
    stream.used = 1;
    context.CurrentStream() = stream;
    return TagOutcome::Stored;
}

// --- writing

void WriteEmailRecord(TagWriteContext& context, const TlvIoUnit& unit) {
    const TlvEmailObject* email = FirstOfUnit<TlvEmailObject>(context, unit);
    // Nothing is written for a unit with no e-mail object or one never marked used.
    if (!email || !email->used) return;
    TagLine line(context, "EMAIL", kUnitKind, unit.GetName().view());
    line.Ipv4(email->smtpServer).Int(email->smtpPort).Int(email->timeoutMs);
    line.Text(email->from, "e-mail sender").Text(email->to, "e-mail recipient").Text(email->subject, "e-mail subject");
}

void WriteEventMessageRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    for (const TlvEventMessage* m : ObjectsOfUnit<TlvEventMessage>(context, unit.GetId())) {
        if (context.Failed()) return;
        // A number the reader could not read back fails the whole save, and nothing more is
        // written for this unit.
        if (m->messageIndex < 0 || m->messageIndex >= kEventMessages) {
            context.Fail(kUnitKind, unit.GetName().view(), "an event message number is outside 0 to 127");
            return;
        }
        TagLine line(context, "EVENTMESSAGE", kUnitKind, unit.GetName().view());
        line.Int(m->messageIndex).Text(m->GetName().view(), "event message name").Text(m->messageText, "event message text");
        line.Word(EnabledWord(m->streamingEnabled)).Int(m->streamingPeriod).Word(EnabledWord(m->emailEnabled)).Int(m->emailPeriod);
        line.Word(EnabledWord(m->serialModuleEnabled)).Text(m->serialPortsMask, "event message serial ports");
        line.Word(EnabledWord(m->snmpTrapEnabled)).Int(m->snmpTrapPeriod).Int(m->snmpTrapType);
        // On reading, only the word "High" sets the priority flag, so "Low" reads back as not
        // high.
        line.Word(m->snmpTrapPriorityHigh ? "High" : "Low");
        line.Word(EnabledWord(m->memMapCopyEnabled)).Text(m->memMapCopyAddress, "event message copy address");
        line.Int(m->memMapCopyPeriod).Ipv4(m->memMapCopyIpAddress).Int(m->memMapCopyPort);
        // All four scratch-pad masks are always written, so a saved line always carries the fields
        // that older lines lack.
        line.Hex8(m->scratchPadOnMaskHigh).Hex8(m->scratchPadOnMaskLow);
        line.Hex8(m->scratchPadOffMaskHigh).Hex8(m->scratchPadOffMaskLow);
    }
}

void WriteSerialModuleRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    for (const TlvSerialModule* s : ObjectsOfUnit<TlvSerialModule>(context, unit.GetId())) {
        if (context.Failed()) return;
        if (s->moduleNumber < 0 || s->moduleNumber >= kSerialModuleSlots) {
            context.Fail(kUnitKind, unit.GetName().view(), "a serial module number is outside 0 to 15");
            return;
        }
        TagLine line(context, "SERIALMODULE", kUnitKind, unit.GetName().view());
        line.Int(s->moduleNumber).Text(s->GetName().view(), "serial module port name").Int(s->tcpPort).Int(s->baudRate);
        line.Text(s->parity, "serial module parity").Int(s->dataBits).Int(s->stopBits);
        // The field order mirrors ReadSerialModuleRecord, ending with the in-use word that the
        // reader takes as optional.
        line.Text(s->endOfMessage, "serial module end of message").Word(YesWord(s->sendTestMessage)).Word(EnabledWord(s->used));
    }
}

void WriteSnmpRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const TlvSNMPAgent* agent = FirstOfUnit<TlvSNMPAgent>(context, unit);
    if (!agent || !agent->used) return;
    const std::string_view name = unit.GetName().view();
    {
        TagLine line(context, "SNMPAGENT", kUnitKind, name);
        line.Text(agent->sysName, "SNMP SysName").Text(agent->sysLocation, "SNMP SysLocation");
        line.Text(agent->sysContact, "SNMP SysContact").Word(YesWord(agent->authenticationTrap)).Word(YesWord(agent->coldStartTrap));
        line.Int(agent->trapPort).Int(agent->trapVersion);
    }
    // Empty slots are skipped; on reading, the slots fill from 0 again, so gaps close up.
    for (const auto& community : agent->communities) {
        if (!community) continue;
        TagLine line(context, "SNMPCOMMUNITY", kUnitKind, name);
        line.Text(community->community, "SNMP community string").Word(YesWord(community->readAccess));
        line.Word(YesWord(community->writeAccess)).Word(YesWord(community->trap));
    }
    for (const auto& host : agent->hosts) {
        if (!host) continue;
        TagLine(context, "SNMPHOST", kUnitKind, name).Text(host->community, "SNMP host community string").Ipv4(host->address);
    }
}

void WriteStreamingRecord(TagWriteContext& context, const TlvIoUnit& unit) {
    const TlvStreamObject* stream = FirstOfUnit<TlvStreamObject>(context, unit);
    if (!stream || !stream->used) return;
    TagLine line(context, "STREAMING", kUnitKind, unit.GetName().view());
    line.Word(EnabledWord(stream->streamingEnabled)).Word(EnabledWord(stream->mirroringEnabled)).Int(stream->intervalMs);
    line.Word(stream->useDefaultDataArea ? "DefaultArea" : "SpecifiedArea").Text(stream->dataAddress, "streaming data address");
    line.Int(stream->dataSize).Int(stream->port);
    // Every target is written, also unset ones, since the reader expects one address per slot.
    for (const std::uint32_t target : stream->targets) line.Ipv4(target);
}
