#pragma once
// One expanded digital event (128-byte records at 0xF0D40000): the eight trigger and reaction
// masks, a delay before the reaction, a configuration word that selects what each trigger tests
// and what each reaction changes, the event's state and the remaining delay time.
//
// The configuration word is held both as the device word and as four selections plus the
// once/continuous flag: DecodeFlags derives the selections from the word (after a Read, and for
// the dialog and the tag database reader); Write rebuilds the word from the selections when they
// no longer match it, so a word read or stored goes back bit for bit while nobody chose anew.
//
// The status part (Time Remaining, Event State and the current values of the two trigger
// sources) is refreshed by ReadStatus; Clear leaves it alone, ClearStatus resets it.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Timer : public CMM_Base {
public:
    static constexpr std::int32_t kMaxCount = 512;
    static constexpr std::uint32_t kTableAddress = mmaddr::kTimers;
    static constexpr std::uint32_t kRecordBytes = 128;

    // Trigger sources (selections of the two triggers).
    enum TriggerSource {
        kDigitalPointState,
        kDigitalPointOnLatch,
        kDigitalPointOffLatch,
        kHighDensityState,
        kHighDensityOnLatch,
        kHighDensityOffLatch,
        kScratchPadBits,
        kScratchPadInteger64,
        kTriggerSourceCount
    };
    // Reaction targets (selections of the two reactions).
    enum ReactionTarget {
        kTargetDigitalPointState,
        kTargetClearDigitalLatches,
        kTargetHighDensityState,
        kTargetClearHighDensityLatches,
        kTargetScratchPadBits,
        kTargetScratchPadInteger64,
        kReactionTargetCount
    };
    static constexpr std::uint32_t kReactionOnceBit = 0x100;
    static constexpr std::int32_t kEventStateDisabled = 4;  // also the "disabled" setting
    static constexpr std::int32_t kEventStateEnabled = 0;

    static const char* const kTriggerSourceNames[kTriggerSourceCount];
    static const char* const kReactionTargetNames[kReactionTargetCount];
    // "Off", "On", "Timing", "Reaction Complete", "Disabled"; "" for other values.
    static const char* EventStateText(std::int32_t state);
    // "Once" or "Continuously".
    static const char* ReactionOnceText(bool once);

    // 1 when the unit has more than 128 events: the dialog then offers the selections, the
    // enable setting and the once/continuous choice.
    std::int32_t extendedSelection = 0;

    std::array<std::uint32_t, 16> configuredMask{};
    bool scanComplete = false;

    MMValue<std::uint64_t> trigger1OnMask;
    MMValue<std::uint64_t> trigger1OffMask;
    MMValue<std::uint64_t> trigger2OnMask;
    MMValue<std::uint64_t> trigger2OffMask;
    MMValue<std::uint64_t> reaction1OnMask;
    MMValue<std::uint64_t> reaction1OffMask;
    MMValue<std::uint64_t> reaction2OnMask;
    MMValue<std::uint64_t> reaction2OffMask;
    MMValue<std::int32_t> delay;
    MMValue<std::uint32_t> configurationWord;
    MMValue<std::int32_t> timeRemaining;  // status part
    MMValue<std::int32_t> eventState;     // status part; written as the enable setting

    MMValue<std::int32_t> trigger1Module;       // 0x50
    MMValue<std::int32_t> reaction1Module;      // 0x54
    MMValue<std::int32_t> trigger1Integer64;    // 0x6C
    MMValue<std::int32_t> reaction1Integer64;   // 0x70
    MMValue<std::int32_t> trigger2Module;       // 0x64
    MMValue<std::int32_t> reaction2Module;      // 0x68
    MMValue<std::int32_t> trigger2Integer64;    // 0x58
    MMValue<std::int32_t> reaction2Integer64;   // 0x5C

    std::int32_t trigger1Source = kDigitalPointState;
    std::int32_t trigger2Source = kScratchPadBits;
    std::int32_t reaction1Target = kTargetDigitalPointState;
    std::int32_t reaction2Target = kTargetScratchPadBits;
    bool reactionOnce = false;

    // Status part: the 8-byte value of each trigger's source.
    std::uint32_t trigger1ValueAddress = mmaddr::kDigitalBank;
    MMValue<std::uint64_t> trigger1Value;
    std::uint32_t trigger2ValueAddress = mmaddr::kScratchPadBits;
    MMValue<std::uint64_t> trigger2Value;

    // Write switches of the status part (not copied, not compared): a pane's Apply never sends
    // Time Remaining back, and sends the state only when the enable setting was edited, so a
    // running delay is not restarted. The send road keeps both on.
    bool writesTimeRemaining = true;
    bool writesEventState = true;

    // count: the events of the unit, 1 .. 512 (values outside are brought into that range).
    explicit CMM_Timer(int count);
    CMM_Timer(int index, int count);
    // Takes the other object's extended-selection flag too.
    CMM_Timer(const CMM_Timer& other);
    CMM_Timer& operator=(const CMM_Timer& other);

    bool Compare(const CMM_Timer& other) const { return CompareFields(other); }
    void Copy(const CMM_Timer& other) { CopyFields(other); }
    bool operator==(const CMM_Timer& other) const { return Compare(other); }
    bool operator!=(const CMM_Timer& other) const { return !Compare(other); }

    // Makes this a cleared event of a unit with count events (a pane learns the count from the
    // device); the index is brought into the new table.
    void SetEventCount(int count);

    // Time Remaining, Event State and the two trigger values; -1 when the index lies outside
    // the table.
    int ReadStatus(TlvFrellIoMemMap* client);
    void ClearStatus();

    // Selections and the once flag from the configuration word.
    void DecodeFlags();
    // Whether the selections and the once flag are those the configuration word decodes to.
    bool SelectionsMatchWord() const;
    // The configuration word of the current selections and once flag.
    std::uint32_t EncodeFlags() const;
    static std::uint32_t EncodeFlags(std::int32_t trigger1, std::int32_t trigger2,
                                     std::int32_t reaction1, std::int32_t reaction2, bool once);

    // Where the 8-byte current value of a trigger source lies; fallback for unknown sources.
    static std::uint32_t TriggerValueAddress(std::int32_t source, std::int32_t module,
                                             std::int32_t integer64Index, std::uint32_t fallback);

    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int event) const;

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
    bool OnReadDone(TlvFrellIoMemMap* client) override;
};
