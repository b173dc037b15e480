#pragma once
// What the two PID loop areas share: the loop table of the unit (its size is a constructor
// argument, at most 256 loops) and the presence scan that runs before a loop is read.
//
// The table size bounds every access: an index outside it is refused (-1) before any request,
// also in copies, and a count from outside (a unit's loop count, a file) never makes a read
// address past the 256 loops the device has.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_PidLoopArea : public CMM_Base {
public:
    static constexpr int kMaxLoops = 256;
    static constexpr std::uint32_t kConfigBase = mmaddr::kPidConfigs;  // + 128 * N
    static constexpr std::uint32_t kConfigStride = 128;
    static constexpr std::uint32_t kOutputOffset = 0x0C;  // the current value of the output
    static constexpr std::uint32_t kAlgorithmOffset = 0x50;
    static constexpr std::uint32_t kModeOffset = 0x54;
    static constexpr std::uint32_t kStatusBase = 0xF2000000;  // + 80 * N
    static constexpr std::uint32_t kStatusStride = 80;
    // Algorithm codes 1 .. 8 run a loop (the obsolete 1 .. 4 and the current 5 .. 8); 0 is none.
    static constexpr std::int32_t kLastAlgorithm = 8;

    // The loops of the unit that this object knows (0 .. 256).
    int GetLoopCount() const { return m_loopCount; }

protected:
    // Maximum index count - 1 (the count is bounded to 0 .. 256); the index stays -1.
    explicit CMM_PidLoopArea(int count);
    // The same with the index, taken when it lies inside the table.
    CMM_PidLoopArea(int index, int count) : CMM_PidLoopArea(count) {
        SetIndex(static_cast<std::uint32_t>(index));
    }
    // The copy's part: the other object's loop table, no index.
    CMM_PidLoopArea(const CMM_PidLoopArea& other, CMM_Base::CopyLimitsTag tag)
        : CMM_Base(other, tag), m_loopCount(other.m_loopCount) {}

    // The presence scan: the algorithm word of every loop of the table, one quadlet each, folded
    // like any field. Bit i of mask is set when loop i runs one of the algorithms 1 .. 8; complete tells
    // whether every word was read. Returns true when a read stopped the scan.
    bool ScanLoops(TlvFrellIoMemMap* client, std::array<std::uint32_t, 8>& mask, bool& complete);

    // Read and Write refuse an index outside the loop table (-1) before any request; the first
    // step of a Read is the presence scan.
    int MayAccess(Access access) const override;

    bool IndexInTable() const {
        return GetIndex() >= 0 && GetIndex() < m_loopCount;
    }

private:
    int m_loopCount = 0;
};
