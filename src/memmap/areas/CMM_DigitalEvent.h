#pragma once
// One old-style digital event (64-byte records at 0xF0D00000): eight 64-bit masks, the trigger
// on digital points and scratch-pad bits and the reaction that switches them, and the byte at
// 0xF0D10000 + N in which the device reports whether the event is occurring.
//
// The number of events is a constructor argument (at most 128, the size of the presence mask).
// Read runs the presence scan over the table first (an event is configured when any of its four
// trigger masks is non-zero) and reads the device's scratch-pad bits; neither counts towards the
// area's success.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_DigitalEvent : public CMM_Base {
public:
    static constexpr std::int32_t kMaxCount = 128;
    static constexpr std::uint32_t kTableAddress = mmaddr::kDigitalEvents;
    static constexpr std::uint32_t kRecordBytes = 64;
    static constexpr std::uint32_t kStateAddress = 0xF0D10000;
    static constexpr std::uint32_t kScratchPadAddress = mmaddr::kScratchPadBits;

    std::array<std::uint32_t, 4> configuredMask{};
    bool scanComplete = false;

    MMValue<std::uint64_t> scratchPadBits;  // read only
    MMValue<std::uint64_t> eventDigitalOn;
    MMValue<std::uint64_t> eventDigitalOff;
    MMValue<std::uint64_t> reactionDigitalOn;
    MMValue<std::uint64_t> reactionDigitalOff;
    MMValue<std::uint64_t> eventScratchPadOn;
    MMValue<std::uint64_t> eventScratchPadOff;
    MMValue<std::uint64_t> reactionScratchPadOn;
    MMValue<std::uint64_t> reactionScratchPadOff;
    MMValue<std::uint8_t> eventOccurring;  // read only

    // count: the events of the unit, 1 .. 128 (values outside are brought into that range).
    explicit CMM_DigitalEvent(int count);
    CMM_DigitalEvent(int index, int count);
    CMM_AREA_COPY(CMM_DigitalEvent)

    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int event) const;

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
