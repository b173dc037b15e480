// The device sequences of the high-density digital and SIM security panes as one trip each,
// against the simulator: a mask write with its wait and read-back, counter clears of exactly
// the chosen points with the first failure reported, and the SIM exchanges of Change PIN.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inspect/engine/HighDensityDigitalCommands.h"
#include "inspect/engine/SimSecurityExchange.h"
#include "sim/GsmTerminalBehaviour.h"
#include "sim/PointBehaviour.h"
#include "sim/ReportImages.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace {

using Hdd = CMM_HighDensityDigital;
using Sim = CMM_NokiaTerminalSimConfig;
using testsupport::R;
using testsupport::W;

// Starts the simulator before every test and stops that test at once, with the simulator's error
// text, if it cannot start. The recording clock keeps each requested sleep so that tests can check
// the waits a sequence asked for.
class PaneSequencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Start()) << device.ErrorText(); }

    // Each call of the returned opener opens the given client on this fixture's simulator and
    // reads power-up. The sequences call it themselves, so stopping the device beforehand makes
    // their open fail.
    DeviceOpener Opener() {
        return [this](TlvFrellIoMemMap& client) { return testsupport::OpenAndReadPowerUp(client, device); };
    }
    // Keeps logged requests whose address lies from first to last, both ends included, in log
    // order. Each becomes a 'W' or 'R' string with its address and length, so it can be compared
    // with R(...) and W(...) values.
    std::vector<std::string> Requests(std::uint32_t first, std::uint32_t last) const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.address >= first && r.address <= last)
                out.push_back(testsupport::Req(r.kind == devsim::RequestKind::Write ? 'W' : 'R', r.address, r.length));
        return out;
    }
    // Addresses of the write requests in the log, in order; reads are dropped, so read-backs do
    // not show here.
    std::vector<std::uint32_t> Writes() const {
        std::vector<std::uint32_t> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(r.address);
        return out;
    }
    // A stop check that never asks to stop, so every wait runs to its end.
    static StopCheck Never() {
        return [] { return false; };
    }

    devsim::DeviceSimulator device;
    testsupport::RecordingClock clock;
};

TEST_F(PaneSequencesTest, AMaskWriteWaitsAndReadsTheModuleBack) {
    devsim::InstallPointBehaviour(device);
    devsim::HighDensityModuleImage image;
    image.moduleType = 224;  // input, 32 points
    // 0x16 has bits 1, 2 and 4 set; the mask 0x6 below picks bits 1 and 2, which leaves 0x10 after
    // the clear.
    image.onLatches = 0x16;
    devsim::PresetHighDensityModule(device, 3, image);
    Hdd area(3);
    // Clears the log so that Writes() holds only the mask sequence's requests, not the preset's.
    device.ClearLog();

    const hdd::MaskWriteResult result =
        hdd::WriteMask(Opener(), area, Hdd::MaskCommand::ClearOnLatches, 0x6, clock, Never());
    EXPECT_EQ(kMemMapSuccess, result.code);
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(result.ReadBackAccepted());
    // Module 3's on-latch clear word is 32 bytes per module past 0xF180A004, so 0xF180A004 + 96 =
    // 0xF180A064, and it is written once.
    EXPECT_EQ(std::vector<std::uint32_t>{0xF180A004 + 32 * 3}, Writes());
    // A single 250 ms wait falls between the write and the read-back.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    // The area holds the read-back: the two latches cleared, the third kept.
    EXPECT_TRUE(area.onLatches.valid);
    EXPECT_EQ(0x10u, area.onLatches.value);

    // Each command writes to its own word of the module.
    const std::pair<Hdd::MaskCommand, std::uint32_t> commands[] = {
        {Hdd::MaskCommand::ClearOffLatches, 0xF180A00C + 32 * 3},
        {Hdd::MaskCommand::TurnOn, 0xF180C004 + 64 * 3},
        {Hdd::MaskCommand::TurnOff, 0xF180C00C + 64 * 3},
    };
    // The log is cleared on each pass, so Writes() holds only that command's word. Turn-on and
    // turn-off words step 64 bytes per module from 0xF180C000, while latch clears step 32 bytes
    // from 0xF180A000.
    for (const auto& [command, address] : commands) {
        device.ClearLog();
        EXPECT_EQ(kMemMapSuccess, hdd::WriteMask(Opener(), area, command, 1, clock, Never()).code);
        EXPECT_EQ(std::vector<std::uint32_t>{address}, Writes());
    }
}

TEST_F(PaneSequencesTest, AMaskWriteThatFailsOrIsNotReadBackSaysWhich) {
    devsim::PresetHighDensityModule(device, 0, devsim::HighDensityModuleImage{});
    Hdd area(0);

    // Refused write: no wait, no read-back.
    device.SetWriteRcode(0xF180A000, 0xF180A01F, devsim::kRcodeUnsupportedArea);
    // The refused range 0xF180A000 to 0xF180A01F is module 0's whole 32-byte latch block, so the
    // on-latch clear write gets that answer code.
    hdd::MaskWriteResult refused = hdd::WriteMask(Opener(), area, Hdd::MaskCommand::ClearOnLatches, 1, clock, Never());
    EXPECT_TRUE(refused.opened);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(MemMapDeviceError(devsim::kRcodeUnsupportedArea), refused.code);
    EXPECT_FALSE(refused.status.empty());
    // No sleep was recorded, which shows the wait is skipped once the write is refused.
    EXPECT_TRUE(clock.Sleeps().empty());

    // A stop request during the wait: written, not read back.
    device.ClearRcodes();
    device.ClearLog();
    // This stop check asks to stop at once. The write has already gone out, but the read-back is
    // never sent.
    const hdd::MaskWriteResult stopped =
        hdd::WriteMask(Opener(), area, Hdd::MaskCommand::ClearOnLatches, 1, clock, [] { return true; });
    EXPECT_TRUE(stopped.written);
    EXPECT_FALSE(stopped.ReadBackAccepted());
    EXPECT_TRUE(Requests(0xF1808000, 0xF18097FF).empty());

    // Unreachable: not opened.
    device.Stop();
    const hdd::MaskWriteResult unreachable =
        hdd::WriteMask(Opener(), area, Hdd::MaskCommand::TurnOn, 1, clock, Never());
    EXPECT_FALSE(unreachable.opened);
    EXPECT_FALSE(unreachable.written);
    EXPECT_NE(kMemMapSuccess, unreachable.code);
}

TEST_F(PaneSequencesTest, ClearCountersClearsExactlyTheChosenPointsAndReportsTheFirstFailure) {
    devsim::InstallPointBehaviour(device);
    devsim::HighDensityModuleImage image;
    image.moduleType = 224;
    image.counters = {1, 2, 3, 4, 5, 6, 7, 8};
    devsim::PresetHighDensityModule(device, 2, image);
    // Counts the connections made so far, so the test can check that the whole clear uses exactly
    // one more.
    const std::size_t before = device.AcceptedConnections();
    device.ClearLog();

    const hdd::CounterClearResult all = hdd::ClearCounters(Opener(), 2, {0, 2, 5}, Never());
    EXPECT_EQ(kMemMapSuccess, all.code);
    EXPECT_EQ((std::vector<int>{0, 2, 5}), all.cleared);
    EXPECT_EQ(before + 1, device.AcceptedConnections());  // one connection for all points
    // Module 2's clear words start 256 bytes per module past 0xF180B000, one 4-byte word per
    // point. A point is cleared by reading its word: points 0, 2 and 5 are read at offsets 0, 8
    // and 20.
    const std::uint32_t clears = 0xF180B000 + 256 * 2;
    EXPECT_EQ((std::vector<std::string>{R(clears, 4), R(clears + 8, 4), R(clears + 20, 4)}),
              Requests(0xF180B000, 0xF180BFFF));
    Hdd area(2);
    device.ClearLog();
    TlvFrellIoMemMap client;
    // A fresh client reads the area back to check the counters themselves, not just the requests.
    ASSERT_EQ(kMemMapSuccess, testsupport::OpenAndReadPowerUp(client, device));
    ASSERT_TRUE(DeviceAnswered(area.Read(&client)));
    // Points 0, 2 and 5 are now zero; the others keep their preset values, so point 3 still holds
    // 4.
    const std::vector<std::int32_t> expected{0, 2, 0, 4, 5, 0, 7, 8};
    for (std::size_t p = 0; p < expected.size(); ++p) EXPECT_EQ(expected[p], area.counters[p].value) << p;

    // Points 1 and 3 refused with different answers: every point is still tried, the first
    // failure is the record's.
    device.SetReadRcode(clears + 4, clears + 7, devsim::kRcodeUnsupportedArea);
    device.SetReadRcode(clears + 12, clears + 15, devsim::kRcodeUndefinedError);
    device.ClearLog();
    const hdd::CounterClearResult failed = hdd::ClearCounters(Opener(), 2, {1, 3, 4}, Never());
    // The code is point 1's unsupported-area answer, not point 3's undefined error, because the
    // first failure in point order is the one kept.
    EXPECT_EQ(MemMapDeviceError(devsim::kRcodeUnsupportedArea), failed.code);
    EXPECT_FALSE(failed.status.empty());
    EXPECT_EQ(std::vector<int>{4}, failed.cleared);
    EXPECT_EQ((std::vector<std::string>{R(clears + 4, 4), R(clears + 12, 4), R(clears + 16, 4)}),
              Requests(0xF180B000, 0xF180BFFF));
    EXPECT_EQ((std::vector<int>{1, 3}), failed.notCleared);
    // The refusals were answers, so the device is not counted as lost.
    EXPECT_FALSE(failed.lost);
}

// A device that stops answering during the clears costs one time-out: the clear left unanswered
// ends them, and it and the points after it are named as not cleared.
TEST_F(PaneSequencesTest, ClearCountersEndAtTheFirstClearLeftUnanswered) {
    devsim::InstallPointBehaviour(device);
    devsim::HighDensityModuleImage image;
    image.moduleType = 224;
    image.counters = {1, 2, 3, 4, 5, 6, 7, 8};
    devsim::PresetHighDensityModule(device, 2, image);
    // Ending after a lost request makes the client stop once a request goes unanswered, so a
    // single time-out ends the clears.
    const DeviceOpener open = [this](TlvFrellIoMemMap& client) {
        client.SetEndAfterLostRequest(true);
        return testsupport::OpenAndReadPowerUp(client, device);
    };
    device.ClearLog();
    device.StopAnsweringAfter(3);  // the power-up read and two clears
    const hdd::CounterClearResult result = hdd::ClearCounters(open, 2, {0, 1, 2, 3, 4, 5, 6, 7}, Never());
    EXPECT_TRUE(result.lost);
    EXPECT_EQ(kMemMapTimeout, result.code);
    // Points 0 and 1 were answered, point 2's clear is the one left unanswered, and it and every
    // later point are not cleared.
    EXPECT_EQ((std::vector<int>{0, 1}), result.cleared);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7}), result.notCleared);
    // Four requests: the power-up read, two answered clears and the unanswered one. Nothing was
    // sent after it.
    EXPECT_EQ(4u, device.Log().size());
    EXPECT_EQ(" - counters not cleared on points 2, 3, 4, 5, 6, 7", hdd::NotClearedText(result));
}

// Send clears the log before each command. It then checks that SendSimCommand emptied every code
// string it was handed, so no PIN is left in memory after the call.
class SimExchangeTest : public PaneSequencesTest {
protected:
    simsecurity::SimCommandResult Send(Sim::Command command, std::vector<std::string> codes) {
        device.ClearLog();
        const auto result = simsecurity::SendSimCommand(Opener(), clock, command, codes);
        for (const std::string& code : codes) EXPECT_TRUE(code.empty());  // wiped
        return result;
    }
    // Gives the simulator a terminal whose PIN is "1234" until a Change PIN succeeds.
    devsim::GsmTerminalBehaviour terminal{device};
};

TEST_F(SimExchangeTest, ChangePinRefusedAtTheOldPinSendsNothingMore) {
    // The codes are the new PIN and then the old one. "1111" is not the terminal's PIN, so only
    // the old-PIN exchange at 0xF0334140 is written, followed by its 250 ms wait.
    const auto refused = Send(Sim::kChangePinCode, {"5678", "1111"});
    EXPECT_TRUE(refused.opened);
    EXPECT_FALSE(refused.performed);
    EXPECT_EQ(std::vector<std::uint32_t>{0xF0334140}, Writes());
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_EQ("1234", terminal.Pin());

    const auto changed = Send(Sim::kChangePinCode, {"5678", "1234"});
    EXPECT_TRUE(changed.performed);
    EXPECT_EQ(kMemMapSuccess, changed.code);
    // With the right old PIN, the new PIN is written next, at 0xF0334160.
    EXPECT_EQ((std::vector<std::uint32_t>{0xF0334140, 0xF0334160}), Writes());
    EXPECT_EQ("5678", terminal.Pin());
}

TEST_F(SimExchangeTest, OneCodeCommandsAndTheirFailures) {
    EXPECT_TRUE(Send(Sim::kSendPinCode, {"1234"}).performed);
    EXPECT_EQ(std::vector<std::uint32_t>{0xF0334100}, Writes());
    // The write goes through, but the terminal refuses the PUK, so the command is not performed.
    EXPECT_FALSE(Send(Sim::kSendPukCode, {"87654321"}).performed);  // the terminal answered "ERROR"

    // The refused range 0xF0334100 to 0xF033417F covers every SIM write address seen in these
    // tests.
    device.SetWriteRcode(0xF0334100, 0xF033417F, devsim::kRcodeUnsupportedArea);
    const auto refused = Send(Sim::kEnableAutoPin, {"1234"});
    EXPECT_TRUE(refused.opened);
    EXPECT_FALSE(refused.performed);
    EXPECT_EQ(MemMapDeviceError(devsim::kRcodeUnsupportedArea), refused.code);

    // A command without its codes sends nothing.
    device.ClearRcodes();
    // Change PIN needs two codes; given one, it stops before opening, so the log stays empty.
    EXPECT_FALSE(Send(Sim::kChangePinCode, {"1234"}).performed);
    EXPECT_TRUE(device.Log().empty());

    device.Stop();
    const auto unreachable = Send(Sim::kSendPinCode, {"1234"});
    EXPECT_FALSE(unreachable.opened);
    EXPECT_FALSE(unreachable.performed);
}

}  // namespace
