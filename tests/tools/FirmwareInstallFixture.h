#pragma once
// A simulated unit that restarts: the transfer engine's simulated unit with the reboot behaviour
// on a clock that only the engine and the unit move (a two-minute wait passes in milliseconds),
// "Krn" restarting it into empty stores, the suite and program folders in the scratch folder,
// and a firmware image and bridge images to install.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sim/RebootBehaviour.h"
#include "support/RecordingClock.h"
#include "tools/FileTransferFixture.h"

namespace transfertest {

inline constexpr std::uint32_t kUnitType = 0xF0300020;
inline constexpr std::uint32_t kUptimeWord = 0xF030010C;
inline constexpr std::uint32_t kEnet2Ip = 0xFFFFF050;

// An image of the given size whose type code (offset 1010) and version word (1012) say nothing
// against any unit.
inline std::string FirmwareImage(std::size_t bytes = 2048, char fill = 'F') {
    std::string image(bytes, fill);
    for (std::size_t i = 1010; i < 1016 && i < bytes; ++i) image[i] = 0;
    return image;
}

// A clock that real time does not move: each look at it moves it on by `step` and each sleep by
// `step` times the time asked for (after a real millisecond). The engine and the unit share it,
// so the restart of a unit takes a few of the engine's waits, a two-minute wait passes in
// milliseconds, and the uptime the unit shows still grows with every request between two
// readings, however busy the machine is.
class SteppingClock : public testsupport::RecordingClock {
public:
    explicit SteppingClock(std::uint32_t step)
        : RecordingClock(0, step, step, 1) {}
};

class RebootingUnit : public SimulatedUnit {
public:
    // A unit of type 102 (bridge pattern "qb04") that has been up for upAtStartMs and stays
    // silent for silentMs when it restarts.
    explicit RebootingUnit(std::uint32_t upAtStartMs = 10000, std::uint32_t silentMs = 30000)
        : reboot(device, [this] { return clock.Now(); }, silentMs, upAtStartMs) {
        std::filesystem::create_directories(ProgramFolder() / "def");
        WriteAll(Image(), FirmwareImage());
    }
    ~RebootingUnit() {
        peer.Stop();
        device.Stop();
    }

    ::testing::AssertionResult Start() {
        reboot.Install();
        reboot.OnComeBack([this](bool clearStores) {
            if (clearStores) peer.ComeBack();
            std::function<void(int)> extra;
            {
                std::lock_guard lock(mutex_);
                extra = comeBack_;
            }
            if (extra) extra(reboot.Restarts());
        });
        auto started = SimulatedUnit::Start();
        if (!started) return started;
        // In place of the plain unit's listener: "Krn" restarts the unit for real.
        peer.OnCommand([this](const std::string& line) {
            if (line.rfind("Krn ", 0) == 0 && kernelRestarts) reboot.Restart(true);
        });
        device.SetQuadlet(kUnitType, 102);
        device.SetQuadlet(kPowerUpFlag, 0);
        if (!peer.SetRestartOnKernel(true)) return ::testing::AssertionFailure() << "krn-restart not taken";
        return ::testing::AssertionSuccess();
    }

    // Told, on the simulator's thread, each time the unit answers again after its n-th restart.
    void OnComeBack(std::function<void(int restarts)> callback) {
        std::lock_guard lock(mutex_);
        comeBack_ = std::move(callback);
    }
    // Off: "Krn" neither restarts the unit nor takes its FTP server down.
    void SetKernelRestarts(bool on) {
        kernelRestarts = on;
        peer.SetRestartOnKernel(on);
    }

    std::filesystem::path Image() const { return Local("fw.bin"); }
    std::filesystem::path SuiteFolder() const { return scratch.Path() / "suite"; }
    std::filesystem::path ProgramFolder() const { return scratch.Path() / "program"; }
    std::filesystem::path UnitFolder() const { return SuiteFolder() / "Korelix" / "127.0.0.1"; }

    CFileManagerSettings InstallSettings() {
        CFileManagerSettings s = Settings(&clock);
        s.suiteFolder = SuiteFolder().string();
        s.programFolder = ProgramFolder().string();
        s.question = [this](const std::string& text, platform::Buttons, const std::atomic<bool>& cancel) {
            ++questions;
            return question ? question(text, cancel) : platform::Answer::Yes;
        };
        return s;
    }

    SteppingClock clock{100};
    devsim::RebootBehaviour reboot;
    std::atomic<bool> kernelRestarts{true};
    std::atomic<int> questions{0};
    // The room question's answer; unset: Yes.
    std::function<platform::Answer(const std::string&, const std::atomic<bool>&)> question;

private:
    std::mutex mutex_;
    std::function<void(int)> comeBack_;
};

}  // namespace transfertest
