/*
 * Bounds a PID loop table to 0 .. 256 entries and refuses indexes outside it. It also scans each
 * loop's algorithm word to mark the loops that run an algorithm.
 */
#include "memmap/areas/CMM_PidLoopArea.h"

#include <algorithm>

namespace {
// Example: 300 becomes 256 and -5 becomes 0.
int BoundedCount(int count) { return std::clamp(count, 0, CMM_PidLoopArea::kMaxLoops); }
}  // namespace

CMM_PidLoopArea::CMM_PidLoopArea(int count)
    // A table of no loops still needs a maximum index that refuses: -1 would accept any index.
    : CMM_Base(std::max(BoundedCount(count) - 1, 0), false), m_loopCount(BoundedCount(count)) {}

int CMM_PidLoopArea::MayAccess(Access) const {
    return IndexInTable() ? kMemMapSuccess : kMemMapIndexOutOfRange;
}

bool CMM_PidLoopArea::ScanLoops(TlvFrellIoMemMap* client, std::array<std::uint32_t, 8>& mask,
                                bool& complete) {
    mask.fill(0);
    bool all = true;
    for (int i = 0; i < m_loopCount; ++i) {
        std::int32_t algorithm = 0;
        bool valid = false;
        const std::uint32_t address =
            kConfigBase + kConfigStride * static_cast<std::uint32_t>(i) + kAlgorithmOffset;
        // A stopped read returns at once and leaves complete as it was.
        if (ReadField(client, address, &algorithm, &valid)) return true;
        all = all && valid;
        // Loop 40 with algorithm 6 sets bit 8 of mask[1]; code 0 and codes above 8 leave the bit
        // clear.
        if (valid && algorithm >= 1 && algorithm <= kLastAlgorithm) mask[i / 32] |= 1u << (i % 32);
    }
    complete = all;
    return false;
}
