#include "storage/TagRecordTable.h"

#include "storage/AssemblyRecords.h"
#include "storage/CommunicationRecords.h"
#include "storage/DeviceConnectionRecords.h"
#include "storage/EventReactionRecords.h"
#include "storage/EventRecords.h"
#include "storage/IoUnitRecords.h"
#include "storage/MemMapTagRecords.h"
#include "storage/PidLoopRecords.h"
#include "storage/PointRecords.h"
#include "storage/PppRecords.h"
#include "storage/ScratchPadRecords.h"
#include "storage/SettingRecords.h"
#include "storage/SpecialModuleRecords.h"
#include "storage/StatusRecords.h"
#include "storage/TagRecordDescription.h"
#include "storage/WiFiConfigRecords.h"

namespace {

// In the order the writer writes a unit's records. A record written by another row's writer
// has none of its own.
const TagRecordRow kRows[] = {
    {"IOUNIT", ReadIoUnitRecord, WriteIoUnitRecord},
    {"IOUNIT2", ReadIoUnitRecord},
    {"DUPIOUNIT", ReadDupIoUnitRecord, WriteDupIoUnitRecords},
    {"MODULE", ReadModuleRecord, WritePointRecords, nullptr, 0, true},
    {"AIN", ReadAnalogPointRecord, nullptr, nullptr, 0, true},
    {"AOUT", ReadAnalogPointRecord, nullptr, nullptr, 0, true},
    {"DOUT", ReadDigitalPointRecord, nullptr, nullptr, 0, true},
    {"DIN", ReadDigitalPointRecord, nullptr, nullptr, 0, true},
    // A loop adds a reference to its unit.
    {.keyword = "PIDLOOP", .read = ReadPidLoopRecord, .writeUnit = WritePidLoopRecords, .changesUnitInPlace = true,
     .afterLastLine = ResolvePidLoopReferences},
    {"PIDPAVEX", ReadPidLoopRecord, nullptr, nullptr, 0, true},
    {"EMAIL", ReadEmailRecord, WriteEmailRecord},
    {"EVENTMESSAGE", ReadEventMessageRecord, WriteEventMessageRecords},
    // The passwords are secrets; the fields count as the record picks them. The older line has
    // unquoted texts from its modem strings on, so it is masked from there.
    {"PPP2", ReadPpp2Record, WritePppRecord, nullptr, TagSecretField(20) | TagSecretField(26), false,
     TagFieldSplit::Quoted, kPpp2ShownFields.End(), &kPpp2ShownFields},
    {"PPP", ReadLegacyPppRecord, nullptr, nullptr, TagSecretField(18) | TagSecretField(24), false,
     TagFieldSplit::Commas, kLegacyPppShownFields.End(), &kLegacyPppShownFields},
    {"SERIALMODULE", ReadSerialModuleRecord, WriteSerialModuleRecords},
    // The agent's writer writes its community and host lines too; community strings are secrets.
    {"SNMPAGENT", ReadSnmpAgentRecord, WriteSnmpRecords},
    {"SNMPCOMMUNITY", ReadSnmpCommunityRecord, nullptr, nullptr, TagSecretField(2)},
    {"SNMPHOST", ReadSnmpHostRecord, nullptr, nullptr, TagSecretField(2)},
    {"STREAMING", ReadStreamingRecord, WriteStreamingRecord},
    DescribedRow(kAlarmEventRecord),
    DescribedRow(kDigitalEventRecord),
    DescribedRow(kSerialEventRecord),
    DescribedRow(kTimerEventRecord),
    DescribedRow(kLogPointRecord),
    DescribedRow(kPidModuleRecord),
    DescribedRow(kIpSecurityRecord),
    DescribedRow(kClockRecord),
    DescribedRow(kWiegandModuleRecord),
    DescribedRow(kWiegandEventRecord),
    DescribedRow(kScratchPadStringRecord),
    DescribedRow(kScratchPadIntegerRecord),
    DescribedRow(kScratchPad64BitIntegerRecord),
    DescribedRow(kScratchPadFloatRecord),
    DescribedRow(kScratchPadBitsRecord),
    DescribedRow(kModbusRecord),
    DescribedRow(kWirelessConfigRecord),
    DescribedRow(kStatusWriteRecord),
    DescribedRow(kBrevantRecord),
    DescribedRow(kCommPortControlRecord),
    DescribedRow(kTerminalCommRecord),
    DescribedRow(kTerminalConnectionRecord),
    DescribedRow(kProfibusModuleRecord),
    DescribedRow(kMotionModuleRecord),
    DescribedRow(kSsiModuleRecord),
    DescribedRow(kCanModuleRecord),
    DescribedRow(kHartModuleRecord),
    // Each instance with its members after it.
    {"ASSEMBLYINSTANCE", ReadAssemblyInstanceRecord, WriteAssemblyRecords},
    {"ASSEMBLYMEMBER", ReadAssemblyMemberRecord},
    {"WIFICFG", ReadWiFiConfigRecord, WriteWiFiConfigRecords, nullptr, TagSecretField(kWiFiKeyField), false,
     TagFieldSplit::Tokens, kWiFiShownFields.End(), &kWiFiShownFields},
    // The memory-map tags come out in the store's order, the four keywords mixed.
    {"MEMMAP4BYTE", ReadMemMapTagRecord, WriteMemMapTagRecords},
    {"MEMMAPFLOAT", ReadMemMapTagRecord},
    {"MEMMAP8BYTE", ReadMemMapTagRecord},
    {"MEMMAPSTRING", ReadMemMapTagRecord},
    // The unit's groups, then its event/reactions; both are stored at the end.
    {"EVENTREACTIONGROUP", ReadEventReactionGroupRecord, WriteEventReactionRecords},
    {.keyword = "EVENTREACTION", .read = ReadEventReactionRecord, .afterLastLine = StoreEventReactions},
    // Belongs to no unit: read wherever it stands, written once after all units.
    {"DEVICECONNECTION", ReadDeviceConnectionRecord, nullptr, WriteDeviceConnectionRecords},
};

}  // namespace

std::span<const TagRecordRow> TagRecordRows() { return kRows; }

TagOutcome TagRecordRow::Read(TagReadContext& context) const {
    return described ? described->Read(context) : read(context);
}

void TagRecordRow::WriteUnit(TagWriteContext& context, const TlvIoUnit& unit) const {
    if (described)
        described->WriteUnit(context, unit);
    else
        writeUnit(context, unit);
}

TagRecordRow DescribedRow(const TagRecordKind& kind) {
    TagRecordRow row;
    row.keyword = kind.Keyword();
    const TagSecretLayout secrets = kind.Secrets();
    row.secretFields = secrets.fields;
    row.split = secrets.split;
    row.firstText = secrets.firstText;
    row.kinds = secrets.kinds;
    row.described = &kind;
    return row;
}
