#pragma once
// A manual-reset event by which one thread cancels another thread's waits. A wait that polls
// file descriptors puts WaitHandle() into the same poll set: it becomes readable when the event
// is set, so the waiter wakes at once instead of at its next time slice.

#include <atomic>

namespace platform {

class StopEvent {
public:
    StopEvent();
    ~StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    // Sets the event; it stays set until Reset. Any thread may call it.
    void Set();
    void Reset();
    // Tests the event without waiting.
    bool IsSet() const { return m_set.load(std::memory_order_acquire); }

    // A descriptor that is readable while the event is set; -1 when none could be had (waiters
    // then notice the event at the end of their current time slice).
    int WaitHandle() const { return m_fd; }

private:
    std::atomic<bool> m_set{false};
    int m_fd = -1;
};

}  // namespace platform
