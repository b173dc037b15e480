#pragma once
// The one deadline of a block call: every piece of the call, every send and every wait ends by
// it. A remaining time of 0 is a passed deadline. Waits are told the exact time left, so a call
// that runs out returns at its deadline, not at the next tick of a socket time-out.

#include <chrono>
#include <cstdint>
#include <ctime>

class MemMapDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // ms from now.
    static MemMapDeadline After(std::uint32_t ms) {
        return MemMapDeadline(Clock::now() + std::chrono::milliseconds(ms));
    }

    bool Passed() const { return Clock::now() >= m_end; }
    // What is left; zero once passed.
    std::chrono::nanoseconds Remaining() const {
        const auto left = m_end - Clock::now();
        return left > Clock::duration::zero()
                   ? std::chrono::duration_cast<std::chrono::nanoseconds>(left)
                   : std::chrono::nanoseconds::zero();
    }
    // Whole milliseconds left, rounded up, for waits that count in milliseconds: such a wait
    // never ends before the deadline. 0 once passed.
    std::uint32_t RemainingMs() const {
        return static_cast<std::uint32_t>(
            std::chrono::ceil<std::chrono::milliseconds>(Remaining()).count());
    }
    // What is left as the wait of ppoll.
    timespec RemainingTimespec() const {
        const auto left = Remaining();
        return timespec{static_cast<time_t>(left.count() / 1000000000),
                        static_cast<long>(left.count() % 1000000000)};
    }

private:
    explicit MemMapDeadline(Clock::time_point end) : m_end(end) {}
    Clock::time_point m_end;
};
