#pragma once
// The one fake clock of the tests: time moves only when the code under test sleeps (or asks
// for the time, when so set up), every sleep is recorded, and a test may run something at each
// sleep. Thread-safe: device jobs sleep on a worker while the test reads on its own thread.
//
//   start         the time at the beginning (near 2^32 to test the wrap)
//   sleepFactor   a sleep of ms moves time on ms * sleepFactor
//   nowStep       every Now() moves time on so much before it answers (time passes between
//                 two readings however fast the machine is)
//   realPauseMs   each sleep also really waits so long (lets a peer thread run)

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"

namespace testsupport {

class RecordingClock : public platform::Clock {
public:
    RecordingClock() = default;
    explicit RecordingClock(std::uint32_t start, std::uint32_t sleepFactor = 1, std::uint32_t nowStep = 0,
                            std::uint32_t realPauseMs = 0)
        : m_sleepFactor(sleepFactor), m_nowStep(nowStep), m_realPauseMs(realPauseMs), m_now(start) {}

    std::uint32_t Now() override { return m_now += m_nowStep; }
    void Sleep(std::uint32_t ms) override {
        {
            std::lock_guard lock(m_mutex);
            m_sleeps.push_back(ms);
        }
        if (m_realPauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(m_realPauseMs));
        m_now += ms * m_sleepFactor;
        if (m_onSleep) m_onSleep(ms);
    }

    std::vector<std::uint32_t> Sleeps() const {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }
    void ClearSleeps() {
        std::lock_guard lock(m_mutex);
        m_sleeps.clear();
    }
    // The time without moving it on.
    std::uint32_t Time() const { return m_now.load(); }
    void Advance(std::uint32_t ms) { m_now += ms; }
    // Runs after each sleep has moved the time on, on the sleeping thread; set it while no job
    // runs.
    void OnSleep(std::function<void(std::uint32_t ms)> run) { m_onSleep = std::move(run); }

private:
    const std::uint32_t m_sleepFactor = 1;
    const std::uint32_t m_nowStep = 0;
    const std::uint32_t m_realPauseMs = 0;
    std::atomic<std::uint32_t> m_now{0};
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_sleeps;
    std::function<void(std::uint32_t)> m_onSleep;
};

}  // namespace testsupport
