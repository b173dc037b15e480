#pragma once
// The millisecond time base of every deadline. Device code computes elapsed time in unsigned
// 32-bit arithmetic, as the wrap of the counter is part of its algorithms; long waits take a
// Clock so tests can run them in milliseconds.

#include <chrono>
#include <cstdint>
#include <thread>

namespace platform {

// Monotonic milliseconds, wrapping at 2^32.
inline std::uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

inline void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A clock and sleeper that long operations take as a parameter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t Now() { return TickCount(); }
    virtual void Sleep(std::uint32_t ms) { SleepMs(ms); }
};

// The process-wide real clock.
Clock& RealClock();

}  // namespace platform
