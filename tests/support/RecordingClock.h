#pragma once
// A clock whose sleeps are recorded, not slept (thread-safe: device jobs sleep on a worker).

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace testsupport {

class RecordingClock : public platform::Clock {
public:
    void Sleep(std::uint32_t ms) override {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(ms);
    }
    std::vector<std::uint32_t> Sleeps() const {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_sleeps;
};

}  // namespace testsupport
