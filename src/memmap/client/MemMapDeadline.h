#pragma once
// The one deadline of a block call: every piece of the call, every send and every wait ends by
// it. A remaining time of 0 is a passed deadline. Waits are told the exact time left, so a call
// that runs out returns at its deadline, not at the next tick of a socket time-out.
//
// A deadline may carry a stop request (the window that wanted the answer was closed): once it
// is asked for, the deadline has passed. So that a wait notices it, a deadline with a stop
// request tells a wait at most kStopLook of what is left; the wait then looks again.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

class MemMapDeadline {
public:
    using Clock = std::chrono::steady_clock;
    using StopRequest = std::function<bool()>;
    static constexpr std::chrono::milliseconds kStopLook{50};

    // ms from now; stop (when given, and not empty) ends it early. The stop request must
    // outlive the deadline.
    static MemMapDeadline After(std::uint32_t ms, const StopRequest* stop = nullptr) {
        return MemMapDeadline(Clock::now() + std::chrono::milliseconds(ms), stop && *stop ? stop : nullptr);
    }

    bool Stopped() const { return m_stop && (*m_stop)(); }
    bool Passed() const { return Stopped() || Clock::now() >= m_end; }
    // What is left (at most kStopLook with a stop request); zero once passed.
    std::chrono::nanoseconds Remaining() const {
        if (Stopped()) return std::chrono::nanoseconds::zero();
        auto left = m_end - Clock::now();
        if (m_stop && left > kStopLook) left = kStopLook;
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
    MemMapDeadline(Clock::time_point end, const StopRequest* stop) : m_end(end), m_stop(stop) {}
    Clock::time_point m_end;
    const StopRequest* m_stop;
};
