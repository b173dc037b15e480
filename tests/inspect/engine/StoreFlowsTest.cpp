// The pages' store flows against a simulated unit that restarts on the test's clock: write,
// store, restart and the wait until it answers again in one record; a store the unit refuses,
// a unit that never comes back, a stop request before the store and a cancel during the wait;
// and the write with a read-back that no restart follows.

#include "inspect/engine/StoreFlows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/DeviceCommandBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/RebootBehaviour.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace {

constexpr std::uint32_t kSetting = 0xF0D81000;
constexpr std::uint32_t kStore = 3;
constexpr std::uint32_t kRestart = 5;
constexpr std::uint32_t kSilentMs = 5000;

class StoreFlowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reboot.Install();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
    }

    // Opens as the program's opening does: a silent unit accepts the connection but drops it at
    // the first request.
    DeviceOpener Opener() {
        return [this](TlvFrellIoMemMap& client) { return testsupport::OpenAndReadPowerUp(client, device); };
    }

    StoreFlow Flow() {
        StoreFlow flow;
        flow.open = Opener();
        flow.write = [](TlvFrellIoMemMap& client) { return client.WriteQuadlet(kSetting, 42); };
        flow.steps.settleAfterWriteMs = 250;
        flow.clock = &clock;
        return flow;
    }

    ReconnectWait Wait(int attempts, std::uint32_t attemptWaitMs = 1000) {
        ReconnectWait wait;
        wait.open = Opener();
        wait.wait = {attempts, 3000, attemptWaitMs};
        wait.cancelled = [this] { return cancel; };
        wait.restarting = [this] { ++restarting; };
        wait.progress = [this](int attempt) { tried.push_back(attempt); };
        return wait;
    }

    devsim::DeviceSimulator device;
    testsupport::RecordingClock clock{1000};
    devsim::RebootBehaviour reboot{device, [this] { return clock.Time(); }, kSilentMs};
    devsim::DeviceCommandBehaviour commands{device, &reboot};
    bool cancel = false;
    int restarting = 0;
    std::vector<int> tried;
};

TEST_F(StoreFlowsTest, WritesStoresRestartsAndFindsTheUnitBack) {
    const StoreFlowResult result = WriteStoreRestartAndWait(Flow(), Wait(60), {});
    EXPECT_EQ(1, result.code);
    EXPECT_TRUE(result.opened && result.wrote);
    EXPECT_EQ("", result.status);
    EXPECT_EQ(Reachability::Back, result.back);
    EXPECT_EQ(42u, device.GetQuadlet(kSetting));
    EXPECT_EQ((std::vector<std::uint32_t>{kStore, kRestart}), commands.Commands());
    EXPECT_EQ(1, restarting);
    // Silent for 5 s: 3 s before the first attempt and 1 s before each, so the second finds it.
    EXPECT_EQ((std::vector<int>{0, 1}), tried);
    EXPECT_EQ((std::vector<std::uint32_t>{250, 3000, 1000, 1000}), clock.Sleeps());
}

TEST_F(StoreFlowsTest, ARefusedStoreEndsTheFlowWithItsCodeAndNoWait) {
    commands.Refuse(kStore);
    const StoreFlowResult result = WriteStoreRestartAndWait(Flow(), Wait(60), {});
    EXPECT_TRUE(result.wrote);
    EXPECT_NE(1, result.store);
    EXPECT_EQ(result.store, result.code);
    EXPECT_NE("", result.status);
    EXPECT_EQ(1, result.restart);
    EXPECT_FALSE(result.back.has_value());
    EXPECT_EQ(std::vector<std::uint32_t>{kStore}, commands.Commands()) << "no restart after a failed store";
    EXPECT_EQ(0, restarting);
    EXPECT_EQ(0, reboot.Restarts());
}

TEST_F(StoreFlowsTest, AUnitThatNeverAnswersAgainIsGivenUpAfterEveryAttempt) {
    // Three attempts within the 5 s of silence.
    const StoreFlowResult result = WriteStoreRestartAndWait(Flow(), Wait(3, 1), {});
    EXPECT_EQ(1, result.code);  // every step was done; only the unit did not come back
    EXPECT_EQ(Reachability::GaveUp, result.back);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), tried);
}

TEST_F(StoreFlowsTest, AStopRequestLeavesFlashAloneAndACancelEndsTheWait) {
    // The job's stop request after the write: nothing stored, no restart, no wait.
    const StoreFlowResult stopped = WriteStoreRestartAndWait(Flow(), Wait(60), [] { return true; });
    EXPECT_TRUE(stopped.wrote && stopped.stopped);
    EXPECT_NE(1, stopped.code);
    EXPECT_FALSE(stopped.back.has_value());
    EXPECT_TRUE(commands.Commands().empty());
    EXPECT_EQ(0, restarting);

    // The window's cancel during the second attempt's wait: no further attempt.
    ReconnectWait wait = Wait(60);
    wait.progress = [this](int attempt) {
        tried.push_back(attempt);
        cancel = attempt == 1;
    };
    const StoreFlowResult cancelled = WriteStoreRestartAndWait(Flow(), wait, {});
    EXPECT_EQ(1, cancelled.code);
    EXPECT_EQ(Reachability::Stopped, cancelled.back);
    EXPECT_EQ((std::vector<int>{0, 1}), tried);
}

TEST_F(StoreFlowsTest, AWriteWithoutRestartIsReadBackOnTheSameTrip) {
    StoreFlow flow = Flow();
    flow.steps.store = flow.steps.restart = false;
    std::uint32_t read = 0;
    flow.readBack = [&](TlvFrellIoMemMap& client) { return client.ReadQuadlet(kSetting, &read); };
    const StoreFlowResult result = WriteAndStore(flow, {});
    EXPECT_EQ(1, result.code);
    EXPECT_EQ(1, result.readBack);
    EXPECT_EQ(42u, read);
    EXPECT_TRUE(commands.Commands().empty());

    // A refused write is neither stored nor read back; a failed open is the write's code.
    device.SetWriteRcode(kSetting, kSetting + 3, devsim::kRcodeUnsupportedArea);
    flow.steps.store = true;
    read = 0;
    const StoreFlowResult refused = WriteAndStore(flow, {});
    EXPECT_FALSE(refused.wrote);
    EXPECT_EQ(refused.write, refused.code);
    EXPECT_EQ(0u, read);
    EXPECT_TRUE(commands.Commands().empty());
    flow.open = [](TlvFrellIoMemMap&) { return kMemMapCommunicationError; };
    const StoreFlowResult unopened = WriteAndStore(flow, {});
    EXPECT_FALSE(unopened.opened || unopened.wrote);
    EXPECT_EQ(kMemMapCommunicationError, unopened.write);
}

}  // namespace
