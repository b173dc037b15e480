/*
 * Simulates a unit that goes silent for a while after a restart and then comes back, timed
 * entirely on the injected clock. Install wires three hooks: availability calls Answering, a read
 * of the uptime refreshes it first, and a write to the command word may call Restart. Restart
 * marks the unit down and closes connections. The first availability check after silentMs brings
 * it back. All state is guarded by mutex_, and callbacks run after the lock is released.
 */
#include "sim/RebootBehaviour.h"

namespace devsim {

RebootBehaviour::RebootBehaviour(DeviceSimulator& device, Now now, std::uint32_t silentMs, std::uint32_t upAtStartMs)
    : device_(device), now_(std::move(now)), silentMs_(silentMs), bootAt_(now_() - upAtStartMs) {}

void RebootBehaviour::Install() {
    device_.SetAvailability([this] { return Answering(); });
    device_.BeforeRead(kUptime, kUptime + 3, [this](DeviceSimulator& device, const HookCall&) {
        std::lock_guard lock(mutex_);
        device.SetQuadlet(kUptime, now_() - bootAt_);
        return std::uint8_t{0};
    });
    device_.OnWrite(kCommandWord, kCommandWord + 3, [this](DeviceSimulator& device, const HookCall&) {
        const std::uint32_t code = device.GetQuadlet(kCommandWord);
        // Command 1 clears the power-up flag whether or not any restart command is enabled.
        if (code == 1) device.SetQuadlet(kPowerUpFlag, 0);  // the power-up clear
        bool reset = false, restart = false;
        {
            std::lock_guard lock(mutex_);
            // Command 2 restarts with stores cleared and command 5 without, each only if enabled
            // by SetRestartCommands.
            reset = code == 2 && resetRestarts_;
            restart = code == 5 && restartRestarts_;
        }
        if (reset || restart) Restart(reset);
        return std::uint8_t{0};
    });
}

void RebootBehaviour::Restart(bool clearStores) {
    std::function<void(bool)> callback;
    {
        std::lock_guard lock(mutex_);
        down_ = true;
        downAt_ = now_();
        clearStores_ = clearStores;
        ++restarts_;
        callback = onGoDown_;
    }
    // Closing connections happens outside the lock; the go-down callback then sees the restart
    // already counted.
    device_.CloseAllConnections();
    if (callback) callback(clearStores);
}

bool RebootBehaviour::Answering() {
    std::function<void(bool)> callback;
    bool clear = false;
    {
        std::lock_guard lock(mutex_);
        if (!down_) return true;
        // The unit stays silent until silentMs have elapsed since downAt_. The first check after
        // that performs the come-back.
        if (now_() - downAt_ < silentMs_) return false;
        down_ = false;
        bootAt_ = now_();
        clear = clearStores_;
        callback = onComeBack_;
    }
    device_.SetQuadlet(kPowerUpFlag, 1);
    // Zeroing the command word keeps the restart command from remaining visible after the unit
    // comes back.
    device_.SetQuadlet(kCommandWord, 0);
    if (callback) callback(clear);
    return true;
}

void RebootBehaviour::OnGoDown(std::function<void(bool)> callback) {
    std::lock_guard lock(mutex_);
    onGoDown_ = std::move(callback);
}

void RebootBehaviour::OnComeBack(std::function<void(bool)> callback) {
    std::lock_guard lock(mutex_);
    onComeBack_ = std::move(callback);
}

void RebootBehaviour::SetRestartCommands(bool reset, bool restart) {
    std::lock_guard lock(mutex_);
    resetRestarts_ = reset;
    restartRestarts_ = restart;
}

int RebootBehaviour::Restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

bool RebootBehaviour::Silent() const {
    std::lock_guard lock(mutex_);
    return down_;
}

}  // namespace devsim
