// The shared device sequences against a simulated unit that restarts on the test's clock: a
// write stored and followed by a restart, a store the unit refuses, a stop request before the
// store, and the wait for the unit to answer again (back, never back, stopped).

#include "memmap/client/DeviceSequences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "sim/DeviceCommandBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/RebootBehaviour.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace {

using testsupport::OpenSimulatorClient;

constexpr std::uint32_t kSetting = 0xF0D81000;
constexpr std::uint32_t kStore = 3;
constexpr std::uint32_t kRestart = 5;
constexpr std::uint32_t kSilentMs = 5000;

class DeviceSequences : public ::testing::Test {
protected:
    void SetUp() override {
        reboot.Install();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        ASSERT_EQ(1, OpenSimulatorClient(client, device));
    }

    WriteStoreRestartResult Run(const WriteStoreRestartSetup& setup, const StopCheck& stop = {}) {
        return WriteStoreRestart(
            client, [](TlvFrellIoMemMap& c) { return c.WriteQuadlet(kSetting, 42); }, clock, stop,
            [this](SequenceStep step, int code) { steps.emplace_back(step, code); }, setup);
    }

    // Opens a fresh client each attempt, as the program's opening does.
    int Open(TlvFrellIoMemMap& probe) { return testsupport::OpenAndReadPowerUp(probe, device); }

    static WriteStoreRestartSetup Setup(bool store, bool restart, std::uint32_t settleAfterWriteMs = 0,
                                        std::uint32_t settleAfterStoreMs = 0) {
        WriteStoreRestartSetup setup;
        setup.store = store;
        setup.restart = restart;
        setup.settleAfterWriteMs = settleAfterWriteMs;
        setup.settleAfterStoreMs = settleAfterStoreMs;
        return setup;
    }

    devsim::DeviceSimulator device;
    testsupport::RecordingClock clock{1000};
    devsim::RebootBehaviour reboot{device, [this] { return clock.Time(); }, kSilentMs};
    devsim::DeviceCommandBehaviour commands{device, &reboot};
    TlvFrellIoMemMap client;
    std::vector<std::pair<SequenceStep, int>> steps;
};

TEST_F(DeviceSequences, WriteSettleStoreSettleRestartInThatOrder) {
    const WriteStoreRestartResult result = Run(Setup(true, true, 250, 100));
    EXPECT_EQ(1, result.Code());
    EXPECT_TRUE(result.wrote && result.stored && result.restarted);
    EXPECT_EQ(42u, device.GetQuadlet(kSetting));
    EXPECT_EQ((std::vector<std::uint32_t>{kStore, kRestart}), commands.Commands());
    EXPECT_EQ((std::vector<std::uint32_t>{250, 100}), clock.Sleeps());
    EXPECT_EQ((std::vector<std::pair<SequenceStep, int>>{
                  {SequenceStep::Write, 1}, {SequenceStep::Store, 1}, {SequenceStep::Restart, 1}}),
              steps);
    EXPECT_EQ(1, reboot.Restarts());
}

TEST_F(DeviceSequences, StepsLeftOutAreNotSent) {
    // Stored without a restart (a page that asks about the restart later) ...
    EXPECT_EQ(1, Run(Setup(true, false)).Code());
    EXPECT_EQ(std::vector<std::uint32_t>{kStore}, commands.Commands());
    // ... and a restart without a store (new network settings that take effect on restart).
    EXPECT_EQ(1, Run(Setup(false, true)).Code());
    EXPECT_EQ((std::vector<std::uint32_t>{kStore, kRestart}), commands.Commands());
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(DeviceSequences, AFailingStoreEndsTheSequenceWithItsCode) {
    commands.Refuse(kStore);
    const WriteStoreRestartResult result = Run(Setup(true, true, 0, 100));
    EXPECT_TRUE(result.wrote);
    EXPECT_FALSE(result.stored);
    EXPECT_NE(1, result.store);
    EXPECT_EQ(result.store, result.Code());
    EXPECT_EQ(std::vector<std::uint32_t>{kStore}, commands.Commands()) << "no restart after a failed store";
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_EQ(0, reboot.Restarts());
}

TEST_F(DeviceSequences, ARefusedWriteSendsNoCommand) {
    device.SetWriteRcode(kSetting, kSetting + 3, devsim::kRcodeUnsupportedArea);
    const WriteStoreRestartResult result = Run(Setup(true, true, 250));
    EXPECT_FALSE(result.wrote);
    EXPECT_EQ(result.write, result.Code());
    EXPECT_NE(1, result.Code());
    EXPECT_TRUE(commands.Commands().empty());
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(DeviceSequences, AStopRequestAfterTheWriteLeavesFlashAlone) {
    const WriteStoreRestartResult result = Run(Setup(true, true), [] { return true; });
    EXPECT_TRUE(result.wrote);
    EXPECT_TRUE(result.stopped);
    EXPECT_NE(1, result.Code());
    EXPECT_EQ(42u, device.GetQuadlet(kSetting));
    EXPECT_TRUE(commands.Commands().empty());
}

TEST_F(DeviceSequences, WaitUntilReachableFindsTheUnitBackAfterItsRestart) {
    ASSERT_EQ(1, Run({}).Code());
    client.Close();
    std::vector<int> attempts;
    const Reachability reached =
        WaitUntilReachable([this](TlvFrellIoMemMap& probe) { return Open(probe); },
                           {60, 3000, 1000}, clock, {},
                           [&](int attempt) { attempts.push_back(attempt); });
    EXPECT_EQ(Reachability::Back, reached);
    // 3 s, then 1 s before each attempt: silent for 5 s, so the second attempt finds it.
    EXPECT_EQ((std::vector<int>{0, 1}), attempts);
    EXPECT_EQ((std::vector<std::uint32_t>{3000, 1000, 1000}), clock.Sleeps());
}

TEST_F(DeviceSequences, WaitUntilReachableGivesUpOrStops) {
    ASSERT_EQ(1, Run({}).Code());
    client.Close();
    const auto open = [this](TlvFrellIoMemMap& probe) { return Open(probe); };
    // Every attempt falls into the silence.
    int tried = 0;
    EXPECT_EQ(Reachability::GaveUp,
              WaitUntilReachable(open, {3, 0, 1}, clock, {}, [&](int) { ++tried; }));
    EXPECT_EQ(3, tried);

    // A stop during the second attempt's wait: no open follows it, and no further attempt.
    bool stop = false;
    tried = 0;
    EXPECT_EQ(Reachability::Stopped, WaitUntilReachable(open, {60, 0, 1000}, clock,
                                                        [&] { return stop; }, [&](int attempt) {
                                                            ++tried;
                                                            stop = attempt == 1;
                                                        }));
    EXPECT_EQ(2, tried);
}

}  // namespace
