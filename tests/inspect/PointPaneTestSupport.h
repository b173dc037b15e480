#pragma once
// For tests of the point panes' device operations: the shared fake clock, with the number of
// requests the simulator had seen at each sleep (so a test sees that a wait falls between a
// write and its read-back).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/RecordingClock.h"
#include "sim/DeviceSimulator.h"

namespace pointtest {

class RecordingClock : public testsupport::RecordingClock {
public:
    explicit RecordingClock(const devsim::DeviceSimulator& device) {
        OnSleep([this, &device](std::uint32_t ms) { sleeps.push_back({ms, device.Log().size()}); });
    }

    struct Sleep {
        std::uint32_t ms;
        std::size_t requestsBefore;
    };
    std::vector<struct Sleep> sleeps;
};

}  // namespace pointtest
