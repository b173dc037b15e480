#pragma once
// For tests of the point panes' device operations: a clock that records its sleeps with the
// number of requests the simulator had seen by then (so a test sees that a wait falls between a
// write and its read-back) and never sleeps.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "sim/DeviceSimulator.h"

namespace pointtest {

class RecordingClock : public platform::Clock {
public:
    explicit RecordingClock(const devsim::DeviceSimulator& device) : m_device(device) {}

    struct Sleep {
        std::uint32_t ms;
        std::size_t requestsBefore;
    };
    std::uint32_t Now() override { return m_now; }
    void Sleep(std::uint32_t ms) override {
        sleeps.push_back({ms, m_device.Log().size()});
        m_now += ms;
    }
    std::vector<struct Sleep> sleeps;

private:
    const devsim::DeviceSimulator& m_device;
    std::uint32_t m_now = 0;
};

}  // namespace pointtest
