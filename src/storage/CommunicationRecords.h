#pragma once
// The communication feature records of the tag database file: "EMAIL", "EVENTMESSAGE",
// "SERIALMODULE", "SNMPAGENT" with its "SNMPCOMMUNITY" and "SNMPHOST" lines, and "STREAMING".
//
// The e-mail, SNMP agent and stream objects of a unit are created by its unit record; their
// records fill them and mark them used, and the writer writes them only when they are used.
// Event messages and serial modules are created by their records, one per line.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadEmailRecord(TagReadContext& context);
TagOutcome ReadEventMessageRecord(TagReadContext& context);
TagOutcome ReadSerialModuleRecord(TagReadContext& context);
TagOutcome ReadSnmpAgentRecord(TagReadContext& context);
TagOutcome ReadSnmpCommunityRecord(TagReadContext& context);
TagOutcome ReadSnmpHostRecord(TagReadContext& context);
TagOutcome ReadStreamingRecord(TagReadContext& context);

void WriteEmailRecord(TagWriteContext& context, const TlvIoUnit& unit);
void WriteEventMessageRecords(TagWriteContext& context, const TlvIoUnit& unit);
void WriteSerialModuleRecords(TagWriteContext& context, const TlvIoUnit& unit);
// "SNMPAGENT", then one "SNMPCOMMUNITY" per community and one "SNMPHOST" per management host.
void WriteSnmpRecords(TagWriteContext& context, const TlvIoUnit& unit);
void WriteStreamingRecord(TagWriteContext& context, const TlvIoUnit& unit);
