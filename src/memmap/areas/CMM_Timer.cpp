/*
 * Implements one timer event: Layout maps the 128-byte record of the current index (masks, delay,
 * configuration word, status words, module and Integer 64 index words) plus local selection
 * fields. The word and the four selections plus the once flag are kept in step by three paths:
 * EncodeFlags ORs one table entry per selection, DecodeFlags tests bit patterns from most to least
 * specific, and the OnWrite hook re-encodes only when SelectionsMatchWord fails. OnReadStart runs
 * a presence scan into configuredMask, and OnReadDone decodes the word just read. ReadStatus then
 * reads the status words and both trigger values at addresses TriggerValueAddress derives from the
 * current selections.
 */
#include "memmap/areas/CMM_Timer.h"

#include <algorithm>

#include "memmap/areas/PresenceScan.h"
#include "memmap/client/DeviceAddresses.h"

namespace {

// The bits each selection contributes to the configuration word, by selection value.
constexpr std::uint32_t kTrigger1Bits[] = {0, 0x00000006, 0x00000002, 0x00000010,
                                           0x00000016, 0x00000012, 0x00008000, 0x01008000};
// Trigger #2's table gives 0 for Scratch Pad Bits (index 6), and reaction #2's gives 0 for index
// 4, so those are what the zero word decodes to, matching the header defaults.
constexpr std::uint32_t kTrigger2Bits[] = {0x00010000, 0x00070000, 0x00030000, 0x00410000,
                                           0x00470000, 0x00430000, 0,          0x00000040};
constexpr std::uint32_t kReaction1Bits[] = {0, 0x00000008, 0x00000020, 0x00000028,
                                            0x00100000, 0x02100000};
constexpr std::uint32_t kReaction2Bits[] = {0x00200000, 0x00280000, 0x00A00000,
                                            0x00A80000, 0,          0x00000080};

// The array size comes from the template; a negative or too-large selection contributes no bits,
// e.g. BitsOf(kReaction1Bits, 6) returns 0 because that table has six entries.
template <std::size_t N>
std::uint32_t BitsOf(const std::uint32_t (&table)[N], std::int32_t selection) {
    return selection >= 0 && static_cast<std::size_t>(selection) < N ? table[selection] : 0;
}

// True only when every bit of the pattern is set; a single-bit test would also accept a less
// specific selection that shares a bit.
bool AllSet(std::uint32_t w, std::uint32_t bits) { return (w & bits) == bits; }

// Any of the four trigger masks (the first 32 bytes) non-zero.
bool TimerConfigured(const std::uint8_t* record) { return AnyByteSet(record, 32); }

// Used for unknown sources; they equal the value addresses of each trigger's default source,
// Digital Point State and Scratch Pad Bits.
constexpr std::uint32_t kTrigger1Fallback = mmaddr::kDigitalBank;
constexpr std::uint32_t kTrigger2Fallback = mmaddr::kScratchPadBits;

}  // namespace

// Order follows TriggerSource, so one selection value indexes both these names and the bit tables.
const char* const CMM_Timer::kTriggerSourceNames[kTriggerSourceCount] = {
    "Digital Point State",          "Digital Point On-Latch",
    "Digital Point Off-Latch",      "High Density Digital State",
    "High Density Digital On-Latch", "High Density Digital Off-Latch",
    "Scratch Pad Bits",             "Scratch Pad Integer 64"};

const char* const CMM_Timer::kReactionTargetNames[kReactionTargetCount] = {
    "Digital Point State",        "Clear Digital Point Latches",
    "High Density Digital State", "Clear High Density Digital Latches",
    "Scratch Pad Bits",           "Scratch Pad Integer 64"};

// Index 0 is Off and 4 is Disabled, matching kEventStateEnabled and kEventStateDisabled.
const char* CMM_Timer::EventStateText(std::int32_t state) {
    static const char* const kTexts[] = {"Off", "On", "Timing", "Reaction Complete", "Disabled"};
    return TableText(kTexts, state);
}

const char* CMM_Timer::ReactionOnceText(bool once) { return once ? "Once" : "Continuously"; }

// The max index is the clamped count minus one: count 0 gives 0, count 600 gives 511. The
// unclamped count decides extendedSelection, with the same result since clamping never crosses
// 128.
CMM_Timer::CMM_Timer(int count) : CMM_Base(std::clamp(count, 1, kMaxCount) - 1) {
    extendedSelection = count > 128 ? 1 : 0;
    Clear();
    ClearStatus();
}

// Count 256 gives max index 255 and extended selection 1; an index of 300 is then pulled down to
// 255 before the fields are cleared.
void CMM_Timer::SetEventCount(int count) {
    const int events = std::clamp(count, 1, kMaxCount);
    SetMaxIndex(events - 1);
    extendedSelection = events > 128 ? 1 : 0;
    if (GetIndex() > events - 1) SetIndex(static_cast<std::uint32_t>(events - 1));
    Clear();
    ClearStatus();
}

// The delegated constructor has already cleared once; the fields and status are cleared again
// after the index changes.
CMM_Timer::CMM_Timer(int index, int count) : CMM_Timer(count) {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
    ClearStatus();
}

// Both parts are cleared before Copy, so any field Copy does not take starts from its cleared
// value.
CMM_Timer::CMM_Timer(const CMM_Timer& other) : CMM_Base(other, kCopyLimits) {
    extendedSelection = other.extendedSelection;
    Clear();
    ClearStatus();
    Copy(other);
}

CMM_Timer& CMM_Timer::operator=(const CMM_Timer& other) {
    if (this != &other) Copy(other);
    return *this;
}

// The value addresses return to the fallbacks, which are the addresses of the default sources, so
// a cleared object points where the zero word's sources lie.
void CMM_Timer::ClearStatus() {
    timeRemaining = {};
    eventState = {};
    trigger1ValueAddress = kTrigger1Fallback;
    trigger1Value = {};
    trigger2ValueAddress = kTrigger2Fallback;
    trigger2Value = {};
}

// Example: trigger1 4 (0x16), trigger2 7 (0x40), reaction1 3 (0x28), reaction2 1 (0x280000) and
// once (0x100) give 0x28017E.
std::uint32_t CMM_Timer::EncodeFlags(std::int32_t trigger1, std::int32_t trigger2,
                                     std::int32_t reaction1, std::int32_t reaction2, bool once) {
    return BitsOf(kTrigger1Bits, trigger1) | BitsOf(kTrigger2Bits, trigger2) |
           BitsOf(kReaction1Bits, reaction1) | BitsOf(kReaction2Bits, reaction2) |
           (once ? kReactionOnceBit : 0u);
}

std::uint32_t CMM_Timer::EncodeFlags() const {
    return EncodeFlags(trigger1Source, trigger2Source, reaction1Target, reaction2Target,
                       reactionOnce);
}

void CMM_Timer::DecodeFlags() {
    // Tracing 0x28017E: trigger #1 fails the 0x01008000 and 0x8000 tests and passes AllSet 0x16,
    // so High Density On-Latch; trigger #2 has 0x40; reaction #1 passes AllSet 0x28; reaction #2
    // lacks 0x80 and 0x800000 but has 0x280000. These are the selections that built it.
    const std::uint32_t w = configurationWord.value;
    // Several selections share bits: the most specific pattern is tested first.
    if (AllSet(w, 0x01008000)) trigger1Source = kScratchPadInteger64;
    else if (w & 0x8000) trigger1Source = kScratchPadBits;
    else if (AllSet(w, 0x16)) trigger1Source = kHighDensityOnLatch;
    else if (AllSet(w, 0x12)) trigger1Source = kHighDensityOffLatch;
    else if (w & 0x10) trigger1Source = kHighDensityState;
    else if (AllSet(w, 0x6)) trigger1Source = kDigitalPointOnLatch;
    else if (w & 0x2) trigger1Source = kDigitalPointOffLatch;
    else trigger1Source = kDigitalPointState;

    // Trigger #2 has no bits for Scratch Pad Bits, so that is the fall-through case; 0x40 is
    // tested first since no other trigger #2 pattern contains it.
    if (w & 0x40) trigger2Source = kScratchPadInteger64;
    else if (AllSet(w, 0x470000)) trigger2Source = kHighDensityOnLatch;
    else if (AllSet(w, 0x430000)) trigger2Source = kHighDensityOffLatch;
    else if (AllSet(w, 0x410000)) trigger2Source = kHighDensityState;
    else if (AllSet(w, 0x70000)) trigger2Source = kDigitalPointOnLatch;
    else if (AllSet(w, 0x30000)) trigger2Source = kDigitalPointOffLatch;
    else if (w & 0x10000) trigger2Source = kDigitalPointState;
    else trigger2Source = kScratchPadBits;

    // 0x2100000 contains 0x100000 and 0x28 contains both 0x20 and 0x8, so each wider pattern is
    // tested before its single bits; no bits means Digital Point State.
    if (AllSet(w, 0x2100000)) reaction1Target = kTargetScratchPadInteger64;
    else if (w & 0x100000) reaction1Target = kTargetScratchPadBits;
    else if (AllSet(w, 0x28)) reaction1Target = kTargetClearHighDensityLatches;
    else if (w & 0x20) reaction1Target = kTargetHighDensityState;
    else if (w & 0x8) reaction1Target = kTargetClearDigitalLatches;
    else reaction1Target = kTargetDigitalPointState;

    // As for trigger #2: 0xA80000 contains 0xA00000 and 0x280000, which both contain 0x200000, and
    // the absence of every bit means Scratch Pad Bits.
    if (w & 0x80) reaction2Target = kTargetScratchPadInteger64;
    else if (AllSet(w, 0xA80000)) reaction2Target = kTargetClearHighDensityLatches;
    else if (AllSet(w, 0xA00000)) reaction2Target = kTargetHighDensityState;
    else if (AllSet(w, 0x280000)) reaction2Target = kTargetClearDigitalLatches;
    else if (w & 0x200000) reaction2Target = kTargetDigitalPointState;
    else reaction2Target = kTargetScratchPadBits;

    // The once bit shares no bits with the selection tables, so it decodes on its own.
    reactionOnce = (w & kReactionOnceBit) != 0;
}

// Decodes on a copy so this object's selections are compared, not overwritten. A word read as
// 0x28017E with untouched selections matches and goes out unchanged; choosing another trigger #1
// source makes it differ.
bool CMM_Timer::SelectionsMatchWord() const {
    CMM_Timer decoded(*this);
    decoded.DecodeFlags();
    return decoded.trigger1Source == trigger1Source && decoded.trigger2Source == trigger2Source &&
           decoded.reaction1Target == reaction1Target && decoded.reaction2Target == reaction2Target &&
           decoded.reactionOnce == reactionOnce;
}

// High density modules lie 64 bytes apart and Integer 64 entries 8 bytes apart: On-Latch of module
// 2 is kHddArea + 0x08 + 128, Integer 64 index 3 is kScratchPad64 + 24. Digital point and scratch
// pad bits sources ignore module and index.
std::uint32_t CMM_Timer::TriggerValueAddress(std::int32_t source, std::int32_t module,
                                             std::int32_t integer64Index, std::uint32_t fallback) {
    const auto m = static_cast<std::uint32_t>(module);
    switch (source) {
        case kDigitalPointState:
            return mmaddr::kDigitalBank;
        case kDigitalPointOnLatch:
            return mmaddr::kDigitalBank + 0x08;
        case kDigitalPointOffLatch:
            return mmaddr::kDigitalBank + 0x10;
        case kHighDensityState:
            return mmaddr::kHddArea + 64 * m;
        case kHighDensityOnLatch:
            return mmaddr::kHddArea + 0x08 + 64 * m;
        case kHighDensityOffLatch:
            return mmaddr::kHddArea + 0x10 + 64 * m;
        case kScratchPadBits:
            return mmaddr::kScratchPadBits;
        case kScratchPadInteger64:
            return mmaddr::kScratchPad64 + 8 * static_cast<std::uint32_t>(integer64Index);
        default:
            return fallback;
    }
}

// Blocks of eight events, truncated: 512 events give 64 blocks, 100 give 12. configuredMask holds
// 16 × 32 = 512 bits, matching kMaxCount.
bool CMM_Timer::ScanPresence(TlvFrellIoMemMap* client) {
    const auto blocks = static_cast<std::uint32_t>(GetMaxIndex() + 1) / 8;
    const PresenceTable table{kTableAddress, kRecordBytes, 8, blocks};
    return RunPresenceScan(*this, client, table, &TimerConfigured, configuredMask, scanComplete);
}

bool CMM_Timer::IsConfigured(int event) const { return PresenceBit(configuredMask, event); }

// The presence scan runs whenever a Read starts, so configuredMask is refreshed with the record.
bool CMM_Timer::OnReadStart(TlvFrellIoMemMap* client) { return ScanPresence(client); }

// Decoding here makes the selections follow the word the device just returned; the status part is
// left to ReadStatus.
bool CMM_Timer::OnReadDone(TlvFrellIoMemMap*) {
    DecodeFlags();
    return false;
}

int CMM_Timer::ReadStatus(TlvFrellIoMemMap* client) {
    // The record address comes from the index: never one outside the table.
    if (IndexAboveMax()) return kMemMapIndexOutOfRange;
    // Old values and the status result are reset first, so a failed read leaves nothing from an
    // earlier call.
    ClearStatus();
    ResetStatus();
    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    // The || stops at the first failing read: Event State is not read when Time Remaining fails,
    // and that status is returned at once.
    if (ReadField(client, r + 0x48, &timeRemaining.value, &timeRemaining.valid) ||
        ReadField(client, r + 0x4C, &eventState.value, &eventState.valid)) {
        return GetStatus();
    }
    // The addresses follow the selections and module and index words held now, so these must be
    // current (read and decoded, or chosen) before this call.
    trigger1ValueAddress = TriggerValueAddress(trigger1Source, trigger1Module.value,
                                               trigger1Integer64.value, kTrigger1Fallback);
    if (ReadField(client, trigger1ValueAddress, &trigger1Value.value, &trigger1Value.valid))
        return GetStatus();
    trigger2ValueAddress = TriggerValueAddress(trigger2Source, trigger2Module.value,
                                               trigger2Integer64.value, kTrigger2Fallback);
    if (ReadField(client, trigger2ValueAddress, &trigger2Value.value, &trigger2Value.valid))
        return GetStatus();
    return GetFinalResult();
}

void CMM_Timer::Layout(MMFields& f) {
    // These three live only in the object, with no address in the record.
    f.Local("Extended Selection", extendedSelection, mm::Keep);
    f.Local("Configured Digital Events", configuredMask);
    f.Local("Presence Scan Complete", scanComplete);

    // r is the record of the current index, 128 bytes per index from kTableAddress, so index 3
    // starts 384 bytes in.
    const std::uint32_t r = RecordAddress(kTableAddress, kRecordBytes);
    constexpr unsigned kMask = mm::Rw | mm::Hex;
    // Eight 8-byte masks fill 0x00 to 0x3F; the delay at 0x40 runs up to the configuration word at
    // 0x44.
    f.Int64(r + 0x00, "Trigger #1 ON Mask", trigger1OnMask, kMask);
    f.Int64(r + 0x08, "Trigger #1 OFF Mask", trigger1OffMask, kMask);
    f.Int64(r + 0x10, "Trigger #2 ON Mask", trigger2OnMask, kMask);
    f.Int64(r + 0x18, "Trigger #2 OFF Mask", trigger2OffMask, kMask);
    f.Int64(r + 0x20, "Reaction #1 ON Mask", reaction1OnMask, kMask);
    f.Int64(r + 0x28, "Reaction #1 OFF Mask", reaction1OffMask, kMask);
    f.Int64(r + 0x30, "Reaction #2 ON Mask", reaction2OnMask, kMask);
    f.Int64(r + 0x38, "Reaction #2 OFF Mask", reaction2OffMask, kMask);
    f.Long(r + 0x40, "Length of Delay Before Reaction (msec.)", delay);
    // The word that goes out is the one the selections give; bits a word carries outside the
    // selection table survive while the selections are those it decodes to.
    f.OnWrite([this] {
        if (!SelectionsMatchWord()) configurationWord.value = EncodeFlags();
    });
    f.Dword(r + 0x44, "Configuration Word", configurationWord, mm::Rw | mm::Hex);
    // Status part: ReadStatus reads Time Remaining; Write sends back whatever it holds.
    // The write switches leave Read alone: the state is read whatever a last Apply sent.
    f.When(writesTimeRemaining).Long(r + 0x48, "Time Remaining (msec.)", timeRemaining, mm::Wr | mm::Cpy | mm::Keep);
    // When not writing the state is always laid out, so a Read fetches it; a Write sends it only
    // while writesEventState is on.
    f.When(!f.Writing() || writesEventState)
        .Long(r + 0x4C, "Event State", eventState, mm::Rw | mm::Keep);
    // TriggerValueAddress takes each trigger's module and Integer 64 index from these words, so
    // their offsets decide which status values ReadStatus reads.
    f.Long(r + 0x50, "Trigger #1: High Density Digital Module #", trigger1Module);
    f.Long(r + 0x54, "Reaction #1: High Density Digital Output Module #", reaction1Module);
    f.Long(r + 0x6C, "Trigger #1: Index of Scratch Pad Integer 64 To Use", trigger1Integer64);
    f.Long(r + 0x70, "Reaction #1: Index of Scratch Pad Integer 64 To Use", reaction1Integer64);
    f.Long(r + 0x64, "Trigger #2: High Density Digital Module #", trigger2Module);
    f.Long(r + 0x68, "Reaction #2: High Density Digital Output Module #", reaction2Module);
    f.Long(r + 0x58, "Trigger #2: Index of Scratch Pad Integer 64 To Use", trigger2Integer64);
    f.Long(r + 0x5C, "Reaction #2: Index of Scratch Pad Integer 64 To Use", reaction2Integer64);

    // The selections of the zero word.
    constexpr unsigned kSelection = mm::Cmp | mm::Cpy;
    // These defaults are what DecodeFlags gives for a zero word, so a cleared object passes
    // SelectionsMatchWord and the OnWrite hook leaves a zero word alone.
    f.Local("Trigger #1 Source", trigger1Source, kSelection, kDigitalPointState);
    f.Local("Trigger #2 Source", trigger2Source, kSelection, kScratchPadBits);
    f.Local("Reaction #1 Target", reaction1Target, kSelection, kTargetDigitalPointState);
    f.Local("Reaction #2 Target", reaction2Target, kSelection, kTargetScratchPadBits);
    f.Local("Reaction Occurs", reactionOnce, kSelection);
}
