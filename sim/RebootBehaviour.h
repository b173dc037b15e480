#pragma once
// How a simulated unit restarts, on a clock the test gives (the same clock the code under test
// waits on, so a two-minute wait passes in milliseconds). Restart commands written to the command
// word (2 reset to defaults, 5 restart) and Restart() (what the unit's FTP server calls on "Krn")
// make the unit silent for silentMs: every request closes its connection. The first request
// after that finds the unit up again: uptime (0xF030010C, milliseconds) counts from 0, the
// power-up flag is set, and the come-back callback is told whether the stores are empty (after
// "Krn" and command 2).
//
// Install() once before the simulator serves; the object must outlive the simulator's serving.

#include <cstdint>
#include <functional>
#include <mutex>

#include "sim/DeviceSimulator.h"

namespace devsim {

class RebootBehaviour {
public:
    using Now = std::function<std::uint32_t()>;
    static constexpr std::uint32_t kUptime = 0xF030010C;
    static constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
    static constexpr std::uint32_t kCommandWord = 0xF0380000;

    RebootBehaviour(DeviceSimulator& device, Now now, std::uint32_t silentMs, std::uint32_t upAtStartMs = 0);

    void Install();
    // Starts a restart now. clearStores: the unit comes back with empty file stores.
    void Restart(bool clearStores);
    // Called (on the simulator's thread, simulator locked) when a restart begins and when the unit
    // answers again.
    void OnGoDown(std::function<void(bool clearStores)> callback);
    void OnComeBack(std::function<void(bool clearStores)> callback);
    // The commands that restart; others (e.g. a unit that ignores 5) are stored and left alone.
    void SetRestartCommands(bool reset, bool restart);
    int Restarts() const;
    bool Silent() const;

private:
    bool Answering();

    DeviceSimulator& device_;
    Now now_;
    std::uint32_t silentMs_;
    mutable std::recursive_mutex mutex_;
    std::uint32_t bootAt_;
    std::uint32_t downAt_ = 0;
    bool down_ = false;
    bool clearStores_ = false;
    bool resetRestarts_ = true;
    bool restartRestarts_ = true;
    int restarts_ = 0;
    std::function<void(bool)> onGoDown_, onComeBack_;
};

}  // namespace devsim
