#pragma once
// The device side of the high-density digital pane's writes, without any window: a mask
// command (clear latches, turn points on or off) written as one quadlet and read back after a
// wait, and the clearing of point counters in one trip. The area gives the addresses by
// module and point; the pane names none.

#include <cstdint>
#include <string>
#include <vector>

#include "memmap/client/DeviceOperation.h"
#include "memmap/areas/CMM_HighDensityDigital.h"
#include "platform/Clock.h"

namespace hdd {

inline constexpr std::uint32_t kSettleMs = 250;  // between a mask write and its read-back

// The trip's record: code and opened as for any trip (code: the open's, the write's or the
// read-back's); written: the mask write succeeded; readBack: the read-back's code.
struct MaskWriteResult : DeviceOperationResult {
    bool written = false;
    int readBack = 0;
    bool ReadBackAccepted() const { return written && DeviceAnswered(readBack); }
};

// Writes mask to the command's address of area's module, waits on clock and reads the module
// back into area. A stop request during the wait ends the trip before the read-back.
MaskWriteResult WriteMask(const DeviceOpener& open, CMM_HighDensityDigital& area,
                          CMM_HighDensityDigital::MaskCommand command, std::uint32_t mask, platform::Clock& clock,
                          const StopCheck& stop);

// The record of the counter clears: code is the first failure (1 when every clear succeeded).
struct CounterClearResult : DeviceOperationResult {
    std::vector<int> cleared;     // the points whose clear succeeded, in the order sent
    std::vector<int> notCleared;  // the points whose clear failed or was not tried
    bool lost = false;            // the device stopped answering (or could not be reached)
};

// Clears the counters of points (ascending) of module in one trip: each clear reads the point's
// counter-clear quadlet. A refused clear does not end the loop; a clear left unanswered and a
// stop request do, the points left counting as not cleared.
CounterClearResult ClearCounters(const DeviceOpener& open, int module, const std::vector<int>& points,
                                 const StopCheck& stop);
// " - counters not cleared on points 1, 3" (empty when every clear succeeded).
std::string NotClearedText(const CounterClearResult& result);

}  // namespace hdd
