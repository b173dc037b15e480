#pragma once
// A simulated unit for the transfer engine: the memory-map simulator (login area, power-up flag,
// command word) and the unit's FTP server (sim/ftp_peer.py) coupled to it, both on 127.0.0.1 on
// ports the system picks, with the unit's RAM and flash stores in a scratch folder. Engines made
// here talk to that unit and keep their private folders in the scratch folder too.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/UiHooks.h"
#include "sim/DeviceSimulator.h"
#include "sim/FtpPeer.h"
#include "support/RecordingClock.h"
#include "support/ScratchFolder.h"
#include "tools/engine/CFileManager.h"

namespace transfertest {

inline constexpr std::uint32_t kLoginUser = 0xF03D0000;
inline constexpr std::uint32_t kLoginPassword = 0xF03D0040;
inline constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
inline constexpr std::uint32_t kCommandWord = 0xF0380000;

// A clock whose sleeps move time on `factor` times faster than they really wait.
class FastClock : public testsupport::RecordingClock {
public:
    explicit FastClock(std::uint32_t start = 0, std::uint32_t factor = 100)
        : RecordingClock(start, factor, 0, 1) {}
};

// UiHooks that record from any thread and show nothing.
class ThreadSafeUiHooks : public platform::UiHooks {
public:
    platform::Answer Message(const std::string& text, const std::string&, platform::MessageIcon,
                             platform::Buttons) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(text);
        return platform::Answer::Ok;
    }
    std::vector<std::string> Shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> shown_;
};

// One simulated unit.
class SimulatedUnit {
public:
    SimulatedUnit() {
        std::filesystem::create_directories(scratch.Path() / "ram");
        std::filesystem::create_directories(scratch.Path() / "flash");
    }

    // Starts both servers; the login area holds user and password (empty user: anonymous).
    ::testing::AssertionResult Start(const std::string& user = "unit7", const std::string& password = "s3cret!") {
        if (!device.Start(options)) return ::testing::AssertionFailure() << device.ErrorText();
        device.SetText(kLoginUser, user, 64);
        device.SetText(kLoginPassword, password, 64);
        if (!peer.Start(Ram().string(), Flash().string(), options.bindAddress)) return ::testing::AssertionFailure() << peer.ErrorText();
        if (!peer.SetLogin(user, password)) return ::testing::AssertionFailure() << "login not taken";
        // A unit that takes a new kernel restarts: its power-up flag is set again.
        peer.OnCommand([this](const std::string& line) {
            if (line.rfind("Krn ", 0) == 0) device.SetQuadlet(kPowerUpFlag, 1);
        });
        return ::testing::AssertionSuccess();
    }

    // A restart command through the memory map takes the FTP server down; it comes back with
    // empty stores. (The hook waits for the server's acknowledgement while the simulator is
    // locked: no kernel command may be running meanwhile.)
    void CoupleRestart() {
        device.OnWrite(kCommandWord, kCommandWord + 3, [this](devsim::DeviceSimulator& d, const devsim::HookCall&) {
            if (d.GetQuadlet(kCommandWord) == 5) {
                peer.GoDown();
                peer.ComeBack();
            }
            return std::uint8_t{0};
        });
    }

    std::filesystem::path Ram() const { return scratch.Path() / "ram"; }
    std::filesystem::path Flash() const { return scratch.Path() / "flash"; }
    std::filesystem::path Local(const std::string& name) const { return scratch.Path() / name; }

    CFileManagerSettings Settings(platform::Clock* clock = nullptr) {
        CFileManagerSettings s;
        s.ftpPort = peer.Port();
        s.ui = &ui;
        s.clock = clock;
        s.temporaryParent = scratch.Str();
        return s;
    }

    std::unique_ptr<CFileManager> Engine(platform::Clock* clock = nullptr) {
        return std::make_unique<CFileManager>(Settings(clock));
    }

    int MemMapPort() const { return device.TcpPort(); }

    // Where both servers listen (set before Start): the loopback address and the simulator's ports.
    devsim::SimulatorOptions options;
    testsupport::ScratchFolder scratch;
    ThreadSafeUiHooks ui;
    devsim::DeviceSimulator device;
    devsim::FtpPeer peer;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Polls until the operation ended (bounded in real time); the final status, -1 when it did not end.
inline int RunToEnd(const CFileManager& engine, std::string* stepText = nullptr,
                    std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int status = engine.GetStatus(stepText);
        if (status != CFileManager::kBusy) return status;
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace transfertest
