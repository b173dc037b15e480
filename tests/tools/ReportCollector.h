#pragma once
// Collects the DHCP/BootP server's reports from its worker thread and lets a test wait, bounded,
// for the one it expects.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "tools/engine/TlvDhcpUnitRecord.h"

namespace dhcptest {

class ReportCollector {
public:
    // The callback to give the server.
    std::function<void(TlvDhcpUnitRecord)> Callback() {
        return [this](TlvDhcpUnitRecord record) {
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(record));
            changed_.notify_all();
        };
    }

    // The first report not yet taken that has the state, within the time-out; reports before it
    // are taken too.
    std::optional<TlvDhcpUnitRecord> WaitFor(int state, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        std::optional<TlvDhcpUnitRecord> found;
        changed_.wait_for(lock, timeout, [&] {
            while (taken_ < reports_.size()) {
                if (reports_[taken_++].state == state) {
                    found = reports_[taken_ - 1];
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    std::vector<TlvDhcpUnitRecord> All() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TlvDhcpUnitRecord> reports_;
    std::size_t taken_ = 0;
};

}  // namespace dhcptest
