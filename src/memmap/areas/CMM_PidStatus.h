#pragma once
// The status record of PID loop N (80 bytes at 0xF2000000 + 80 * N): the controller's current
// error and terms, its scan counter and the status flags with their on and off masks.
//
// Read first runs the presence scan over the unit's loops and keeps which loops run one of the
// algorithms 1 .. 8 (configuredLoops) and whether every loop's word could be read
// (scanComplete); the panes mark configured loops only when the scan was complete.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_PidLoopArea.h"
#include "memmap/areas/PresenceScan.h"

class CMM_PidStatus : public CMM_PidLoopArea {
public:
    // Bit N % 32 of word N / 32: loop N is configured.
    std::array<std::uint32_t, 8> configuredLoops{};
    // Every algorithm word of the last scan was read (Clear leaves it).
    bool scanComplete = false;

    MMValue<float> error;
    MMValue<float> termP;
    MMValue<float> termI;
    MMValue<float> termD;
    MMValue<float> integral;
    MMValue<std::int32_t> scanCounter;
    MMValue<std::uint32_t> statusFlags;
    MMValue<std::uint32_t> statusFlagsOnMask;
    MMValue<std::uint32_t> statusFlagsOffMask;

    explicit CMM_PidStatus(int count) : CMM_PidLoopArea(count) { Clear(); }
    CMM_PidStatus(int index, int count) : CMM_PidLoopArea(index, count) { Clear(); }
    // Compare: the three flag words. Copy: the nine values (not the index, mask or scan flag).
    CMM_AREA_COPY_FROM(CMM_PidStatus, CMM_PidLoopArea)

    bool IsLoopConfigured(int loop) const { return PresenceBit(configuredLoops, loop); }

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
