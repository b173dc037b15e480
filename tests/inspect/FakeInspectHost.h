#pragma once
// A host of feature panes without the Inspect window (its own worker, status line and device),
// and a clock that records its sleeps instead of sleeping.

#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "support/FakeInspectHost.h"

namespace inspecttest {

using FakeHost = testsupport::FakeInspectHost;

// Sleeps recorded, not slept.
class RecordingClock : public platform::Clock {
public:
    void Sleep(std::uint32_t ms) override {
        std::lock_guard lock(mutex);
        sleeps.push_back(ms);
    }
    std::mutex mutex;
    std::vector<std::uint32_t> sleeps;
};

}  // namespace inspecttest
