// The status write page's device commands against the simulator: which commands a unit allows,
// the time-out they are opened with, and the texts of their outcome.

#include <gtest/gtest.h>

#include "inspect/engine/StatusWriteCommands.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include <atomic>

#include "sim/DeviceCommandBehaviour.h"
#include "support/RecordingUiHooks.h"

namespace {

using devsim::DeviceCommandBehaviour;
using statuswrite::CommandOutcome;

// Each test gets a freshly started simulator. commands is declared after device because it is
// built on it, and ui must outlive every FeatureDevice that points at it.
class StatusWriteCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Start()) << device.ErrorText(); }

    // Builds a fresh unit description that reaches the simulator over a loopback TLV Ethernet
    // connection named "sim", with the given time-out in ms.
    feature::FeatureDevice Device(unsigned timeoutMs = 1000) {
        feature::FeatureDevice d;
        d.ui = &ui;
        d.connection = std::make_shared<TlvEthernetConnection>("sim", timeoutMs, "127.0.0.1", device.TcpPort());
        return d;
    }
    // Runs one command under the label "Command". guard is passed through to the command runner
    // and is only exercised by the loader-mode code.
    CommandOutcome Run(std::int32_t code, std::int32_t downloadMethod = 0, unsigned timeoutMs = 1000,
                       std::optional<std::uint32_t> guard = std::nullopt) {
        return statuswrite::RunDeviceCommand(Device(timeoutMs), code, "Command", downloadMethod, guard);
    }

    devsim::DeviceSimulator device;
    DeviceCommandBehaviour commands{device};
    testsupport::RecordingUiHooks ui;
};

// Before each check, the simulator is given a unit type and firmware word, and a real connection
// is opened (1 is success). The gate is then asked about the command code under a download method.
TEST_F(StatusWriteCommandsTest, UnitTypeFirmwareAndDownloadMethodGateTheCommands) {
    struct Case {
        std::uint32_t unitType;
        std::uint32_t firmware;
        std::int32_t method;
        std::int32_t code;
        bool allowed;
        std::string box;
    };
    const std::string redundant =
        "This device is part of a redundant system and should be managed only by the redundancy management tool.";
    // Unit 92 refuses codes 8, 9 and 14. Code 13 on unit 78 needs a firmware word of at least
    // 0x09000000. Download method 3 holds back codes 3 and 16 on unit 102 but not 5, and not on
    // unit 92. The loader-mode code passes only for unit 138 here.
    const Case cases[] = {
        {92, 0x09000000, 0, 8, false, "PPP Configuration is not supported by this device"},
        {92, 0x09000000, 0, 9, false, "E-mail Configuration is not supported by this device"},
        {102, 0x09000000, 0, 8, true, ""},
        {78, 0x09000000, 0, 13, true, ""},
        {78, 0x08FF0000, 0, 13, false, "microSD operations require firmware version R9.0a or greater.\r\rOperation aborted."},
        {92, 0x09000000, 0, 14, false, "microSD operations are not supported by this device"},
        {102, 0x09000000, 3, 3, false, redundant},
        {102, 0x09000000, 3, 16, false, redundant},
        {102, 0x09000000, 3, 5, true, ""},
        {92, 0x09000000, 3, 3, true, ""},
        {138, 0, 0, statuswrite::kLoaderModeCode, true, ""},
        {102, 0, 0, statuswrite::kLoaderModeCode, false, "Switch To Loader Mode is not supported by this device"},
    };
    for (const Case& c : cases) {
        DeviceCommandBehaviour::Preset preset;
        preset.unitType = c.unitType;
        preset.firmwareVersion = c.firmware;
        DeviceCommandBehaviour::ApplyPreset(device, preset);
        TlvFrellIoMemMap client;
        ASSERT_EQ(1, OpenDeviceConnection({}, ui, client, Device().connection.get(), nullptr, false, false));
        const auto check = statuswrite::CheckCommandAllowed(client, c.code, c.method);
        EXPECT_EQ(c.allowed, check.allowed) << c.unitType << " " << c.code;
        EXPECT_EQ(c.box, check.box) << c.unitType << " " << c.code;
    }

    // A unit whose type cannot be read is not held back; an unreadable firmware version is.
    DeviceCommandBehaviour::ApplyPreset(device, {});
    // With these four bytes unreadable, the command is held back silently: nothing is sent, the
    // box is empty, and only the "Performing command" status remains.
    device.SetReadRcode(0xF030001C, 0xF030001F, devsim::kRcodeUnsupportedArea);
    const CommandOutcome refused = Run(13);
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ("", refused.box);
    EXPECT_EQ("Performing command - Command", refused.status);
    // (Over Ethernet the opener itself needs the type unless the newer family may be managed.)
    device.SetReadRcode(0xF0300020, 0xF0300023, devsim::kRcodeUnsupportedArea);
    // The same code path, but with the type word unreadable. The allowZantisAccess setting lets
    // the opener go on without the type, so code 8 is sent.
    feature::FeatureDevice untyped = Device();
    untyped.settings.allowZantisAccess = true;
    EXPECT_TRUE(statuswrite::RunDeviceCommand(untyped, 8, "Command", 0, std::nullopt).sent);
}

// Codes 3 and 16 raise the connection time-out to at least 10000 ms and keep a longer one. Other
// codes give no override, so their connection time-out stands.
TEST_F(StatusWriteCommandsTest, StoreAndEraseCommandsWaitAtLeastTenSeconds) {
    EXPECT_EQ(10000, statuswrite::CommandTimeoutOverride(3, 3000));
    EXPECT_EQ(20000, statuswrite::CommandTimeoutOverride(3, 20000));
    EXPECT_EQ(10000, statuswrite::CommandTimeoutOverride(16, 1000));
    EXPECT_FALSE(statuswrite::CommandTimeoutOverride(5, 1000));
    EXPECT_FALSE(statuswrite::CommandTimeoutOverride(17, 1000));

    // A device that takes 300 ms to answer the command word, on a 100 ms connection.
    DeviceCommandBehaviour::ApplyPreset(device, {});
    // Delays every write to the four bytes of the command word by 300 ms. This is more than the
    // 100 ms connection but far less than the 10 s override.
    devsim::FaultRule slow;
    slow.kind = devsim::FaultKind::Delay;
    slow.onlyKind = devsim::RequestKind::Write;
    slow.first = DeviceCommandBehaviour::kCommandWord;
    slow.last = slow.first + 3;
    slow.delayMs = 300;
    slow.times = 0;
    device.AddFault(slow);
    // Code 3 is lifted to 10 s and succeeds. Code 6 has no override and times out at 100 ms.
    EXPECT_EQ("Command\n\nCommand successfully performed.", Run(3, 0, 100).box);
    EXPECT_EQ("Command\n\nCommand failed - Timeout.", Run(6, 0, 100).box);
}

// A command whose answer comes after the time-out while its result word is read on time: the
// result word tells the outcome (the late answer is read past on the same connection).
TEST_F(StatusWriteCommandsTest, ALateCommandAnswerLeavesTheOutcomeToTheResultWord) {
    // The command word's answer arrives 150 ms after the 400 ms time-out. The result word set to 7
    // still gives "error 7", and the log holds code 12 once, so the command was not sent twice.
    DeviceCommandBehaviour::ApplyPreset(device, {});
    commands.SetResult(12, 7);
    devsim::FaultRule late;
    late.kind = devsim::FaultKind::Delay;
    late.onlyKind = devsim::RequestKind::Write;
    late.first = DeviceCommandBehaviour::kCommandWord;
    late.last = late.first + 3;
    late.delayMs = 550;
    device.AddFault(late);
    EXPECT_EQ("Command\n\nCommand failed - error 7.", Run(12, 0, 400).box);
    EXPECT_EQ(std::vector<std::uint32_t>{12}, commands.Commands());
}

// A result of -110 or -111 gets a microSD text, and any other non-zero result is shown as "error
// N". Success and failure alike use the Information icon.
TEST_F(StatusWriteCommandsTest, TheResultWordDecidesTheOutcome) {
    DeviceCommandBehaviour::ApplyPreset(device, {});
    commands.SetResult(13, -110);
    commands.SetResult(14, -111);
    commands.SetResult(15, 7);
    struct Case {
        std::int32_t code;
        std::string box;
    };
    const Case cases[] = {
        {12, "Command\n\nCommand successfully performed."},
        {13, "Command\n\nCommand failed - microSD card not inserted."},
        {14, "Command\n\nCommand failed - microSD not supported by this device."},
        {15, "Command\n\nCommand failed - error 7."},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = Run(c.code);
        EXPECT_EQ(c.box, outcome.box);
        EXPECT_EQ(platform::MessageIcon::Information, outcome.icon);
    }
    // The status line puts the label and the box's second part together, separated by " - ".
    EXPECT_EQ("Command - Command failed - error 7.", Run(15).status);

    // An unreadable result word: the write's own result decides.
    device.SetReadRcode(DeviceCommandBehaviour::kResultWord, DeviceCommandBehaviour::kResultWord + 3,
                        devsim::kRcodeUnsupportedArea);
    EXPECT_EQ("Command\n\nCommand successfully performed.", Run(16).box);
    // Code 15 appears twice because it was run once in the loop and once more for the status line.
    EXPECT_EQ((std::vector<std::uint32_t>{12, 13, 14, 15, 15, 16}), commands.Commands());
}

// Unit 138 allows the loader-mode code, so the only thing in the way is the missing guard.
TEST_F(StatusWriteCommandsTest, LoaderModeNeedsItsGuardAndNoConnectionSaysWhy) {
    DeviceCommandBehaviour::Preset preset;
    preset.unitType = 138;
    DeviceCommandBehaviour::ApplyPreset(device, preset);
    const CommandOutcome unset = Run(statuswrite::kLoaderModeCode);
    EXPECT_EQ("Switch To Loader Mode needs the setting \"Loader Mode Guard Value\".", unset.box);
    EXPECT_EQ("Performing command - Command", unset.status);
    // The guard is checked before any connection is opened.
    EXPECT_TRUE(device.Log().empty());  // nothing is sent, not even a connection's reads

    // With a guard, the command word carries the guard value instead of the loader-mode code, as
    // the log shows.
    EXPECT_TRUE(Run(statuswrite::kLoaderModeCode, 0, 1000, 0x4C4F4144).sent);
    EXPECT_EQ(std::vector<std::uint32_t>{0x4C4F4144}, commands.Commands());

    // A unit without a connection gets a box that says so and nothing is sent.
    feature::FeatureDevice none = Device();
    none.connection = nullptr;
    const CommandOutcome outcome = statuswrite::RunDeviceCommand(none, 5, "Restart", 0, std::nullopt);
    EXPECT_EQ("Not connected to I/O Unit yet", outcome.box);
    EXPECT_FALSE(outcome.sent);
}

}  // namespace

namespace {

// The rebooting simulator reads its time from now, and a restarted unit stays silent for 50 ms of
// that clock.
TEST(StatusWriteRestartCommands, RestartAndResetRestartTheDeviceOnce) {
    devsim::DeviceSimulator device;
    std::atomic<std::uint32_t> now{1000};
    devsim::RebootBehaviour reboot(device, [&now] { return now.load(); }, 50);
    reboot.Install();
    devsim::DeviceCommandBehaviour commands(device, &reboot);
    devsim::DeviceCommandBehaviour::ApplyPreset(device, {});
    ASSERT_TRUE(device.Start());
    testsupport::RecordingUiHooks ui;
    feature::FeatureDevice d;
    d.ui = &ui;
    d.connection = std::make_shared<TlvEthernetConnection>("sim", 500, "127.0.0.1", device.TcpPort());
    // The unit goes silent at once, so the result word is not read: the write's own result counts.
    EXPECT_EQ("Restart\n\nCommand successfully performed.",
              statuswrite::RunDeviceCommand(d, 5, "Restart", 0, std::nullopt).box);
    EXPECT_EQ(1, reboot.Restarts());
    // Moves the clock past the 50 ms of silence, so the restarted unit answers again before the
    // reset.
    now += 100;
    statuswrite::RunDeviceCommand(d, 2, "Reset", 0, std::nullopt);
    EXPECT_EQ(2, reboot.Restarts());
    // Opening on the restarted unit cleared its power-up flag (1) before the reset went out.
    EXPECT_EQ((std::vector<std::uint32_t>{5, 1, 2}), commands.Commands());
}

}  // namespace
