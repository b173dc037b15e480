#include "storage/EventRecords.h"

// The area field of a feature object that a record field maps to.
#define AREA(member) [](auto& o) { return TagFieldSlot(o.GetArea().member); }

namespace {

// The priority of an SNMP trap: 0 is "High", any other value "Low".
constexpr TagWord kHigh[] = {{0, "High"}};
constexpr TagWords kPriorityWords{kHigh, "Low", 1, TagCase::Exact};

// The data format of a log point: the character codes of 'f' and 'x'; 'd' ("Integer") for
// every other code, and for every other word.
constexpr TagWord kFormats[] = {{CMM_DataLogging::kFormatFloat, "Float"}, {CMM_DataLogging::kFormatBitmask, "Bitmask"}};
constexpr TagWords kFormatWords{kFormats, "Integer", CMM_DataLogging::kFormatInteger, TagCase::Exact};

// --- ALARMEVENT: the deviation, high and low alarms, then the watched value.
using Alarm = TagField<TlvAlarmEvent>;
#define ALARM(which)                                                                                  \
    Alarm::Words(kTagEnabledWordsAnyCase, AREA(which.enabled)), Alarm::Fixed(AREA(which.level)),      \
        Alarm::Fixed(AREA(which.band)), Alarm::Mask64(AREA(which.bitsOn)), Alarm::Mask64(AREA(which.bitsOff))
constexpr Alarm kAlarmEventFields[] = {
    ALARM(deviation),
    ALARM(high),
    ALARM(low),
    Alarm::Hex8(AREA(watchedAddress)),
    Alarm::Words(kTagYesWordsAnyCase, AREA(valueIsFloat)),
};
#undef ALARM

// --- DIGITALEVENT: the event's four masks, then the reaction's.
using Digital = TagField<TlvDigitalEvent>;
constexpr Digital kDigitalEventFields[] = {
    Digital::Mask64(AREA(eventDigitalOn)),       Digital::Mask64(AREA(eventDigitalOff)),
    Digital::Mask64(AREA(eventScratchPadOn)),    Digital::Mask64(AREA(eventScratchPadOff)),
    Digital::Mask64(AREA(reactionDigitalOn)),    Digital::Mask64(AREA(reactionDigitalOff)),
    Digital::Mask64(AREA(reactionScratchPadOn)), Digital::Mask64(AREA(reactionScratchPadOff)),
};

// --- SERIALEVENT and WIEGANDEVENT share their layout.
template <class Event>
constexpr TagField<Event> kPortEventFields[] = {
    TagField<Event>::Hex8(AREA(portsMask)),
    TagField<Event>::Text("pattern string", AREA(patternString), TagTrim::Leading),
    TagField<Event>::Text("resulting string", AREA(resultingString), TagTrim::Leading),
    TagField<Event>::Int(AREA(trapPeriod)),
    TagField<Event>::Int(AREA(trapType)),
    TagField<Event>::Words(kPriorityWords, AREA(trapPriority)),
    TagField<Event>::Words(kTagYesWords, AREA(trapDisabled)),
    TagField<Event>::Mask64(AREA(bitsOn)),
    TagField<Event>::Mask64(AREA(bitsOff)),
    TagField<Event>::Words(kTagEnabledWords, AREA(emailEnabled)),
};

// --- TIMEREVENT: the masks and the delay; the module numbers, 64-bit integer indexes, the
// flags word and the enable setting may be absent (0: enabled). The enable setting is last, so
// that readers that stop at the fields they know still read the rest, and it is written only
// for a disabled event: a file without disabled events is written as before the field existed.
// Any state but the disabled one counts as enabled: a status read from a device never reaches
// the file.
constexpr TagWord kTimerDisabled[] = {{CMM_Timer::kEventStateDisabled, "Disabled"}};
constexpr TagWords kTimerEnableWords{kTimerDisabled, "Enabled", CMM_Timer::kEventStateEnabled, TagCase::Ignore};
using Timer = TagField<TlvTimerEvent>;
constexpr Timer kTimerEventFields[] = {
    Timer::Mask64(AREA(trigger1OnMask)),
    Timer::Mask64(AREA(trigger1OffMask)),
    Timer::Mask64(AREA(trigger2OnMask)),
    Timer::Mask64(AREA(trigger2OffMask)),
    Timer::Int(AREA(delay)),
    Timer::Mask64(AREA(reaction1OnMask)),
    Timer::Mask64(AREA(reaction1OffMask)),
    Timer::Mask64(AREA(reaction2OnMask)),
    Timer::Mask64(AREA(reaction2OffMask)),
    Timer::Int(AREA(trigger1Module)).Optional(0),
    Timer::Int(AREA(trigger2Integer64)).Optional(0),
    Timer::Int(AREA(reaction1Module)).Optional(0),
    Timer::Int(AREA(reaction2Integer64)).Optional(0),
    Timer::Hex8(AREA(configurationWord)).Optional(0),
    Timer::Int(AREA(trigger2Module)).Optional(0),
    Timer::Int(AREA(trigger1Integer64)).Optional(0),
    Timer::Int(AREA(reaction2Module)).Optional(0),
    Timer::Int(AREA(reaction1Integer64)).Optional(0),
    Timer::Words(kTimerEnableWords, AREA(eventState)).OptionalOmittedWhenDefault(CMM_Timer::kEventStateEnabled),
};

// The selections of the dialog follow from the flags word.
void DecodeTimerFlags(TlvTimerEvent& event) { event.GetArea().DecodeFlags(); }

// --- LOGPOINT: the log point, then the two values every log point of the unit carries.
using Log = TagField<TlvDataLogging>;
constexpr Log kLogPointFields[] = {
    Log::Mask64(AREA(triggerOn)),
    Log::Mask64(AREA(triggerOff)),
    Log::Hex8(AREA(loggedAddress)),
    Log::Words(kFormatWords, AREA(dataFormat)),
    Log::Int(AREA(interval)),
    Log::Words(kTagYesWords, AREA(emailEnabled)),
    Log::Int(AREA(entriesPerEmail)),
};

}  // namespace

constinit const TagRecordDescription<TlvAlarmEvent> kAlarmEventRecord{"ALARMEVENT", kAlarmEventFields};
constinit const TagRecordDescription<TlvDigitalEvent> kDigitalEventRecord{
    "DIGITALEVENT", kDigitalEventFields, {.count = CMM_DigitalEvent::kMaxCount, .needsUnitInStore = true}};
constinit const TagRecordDescription<TlvSerialEvent> kSerialEventRecord{"SERIALEVENT", kPortEventFields<TlvSerialEvent>};
constinit const TagRecordDescription<TlvWiegandEvent> kWiegandEventRecord{"WIEGANDEVENT",
                                                                          kPortEventFields<TlvWiegandEvent>};
constinit const TagRecordDescription<TlvTimerEvent> kTimerEventRecord{
    "TIMEREVENT", kTimerEventFields, {.count = CMM_Timer::kMaxCount, .afterRead = DecodeTimerFlags}};
constinit const TagRecordDescription<TlvDataLogging> kLogPointRecord{"LOGPOINT", kLogPointFields};
