// A device command's outcome says whether it failed, so that the status line shows the failure
// as an error though its words ("Command failed - ...", "Cannot connect to ...") carry no "Error".

#include <gtest/gtest.h>

#include "inspect/engine/StatusWriteCommands.h"
#include "sim/DeviceCommandBehaviour.h"
#include "support/RecordingUiHooks.h"
#include "support/UnusedLoopbackPort.h"

namespace {

using devsim::DeviceCommandBehaviour;

// A fresh connection with a 500 ms time-out is built for each run. An unreachable unit uses a
// loopback port with no listener, and the status then names the connection ("sim"). Only success
// clears failed: result -110, result 7 and a refused connection each set it, though none of their
// texts contains "Error".
TEST(StatusWriteFailure, EveryOutcomeButSuccessIsAFailure) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start()) << device.ErrorText();
    DeviceCommandBehaviour commands{device};
    DeviceCommandBehaviour::ApplyPreset(device, {});
    commands.SetResult(13, -110);
    commands.SetResult(15, 7);
    testsupport::RecordingUiHooks ui;
    const auto run = [&](std::int32_t code, int port) {
        feature::FeatureDevice d;
        d.ui = &ui;
        d.connection = std::make_shared<TlvEthernetConnection>("sim", 500, "127.0.0.1", port);
        return statuswrite::RunDeviceCommand(d, code, "Command", 0, std::nullopt);
    };
    struct Case {
        std::int32_t code;
        bool reachable;
        std::string status;
        bool failed;
    };
    const Case cases[] = {
        {12, true, "Command - Command successfully performed.", false},
        {13, true, "Command - Command failed - microSD card not inserted.", true},
        {15, true, "Command - Command failed - error 7.", true},
        {12, false, "Cannot connect to sim.", true},
    };
    for (const Case& c : cases) {
        const auto outcome = run(c.code, c.reachable ? device.TcpPort() : testsupport::UnusedLoopbackPort());
        EXPECT_EQ(c.status, outcome.status) << c.code;
        EXPECT_EQ(c.failed, outcome.failed) << c.status;
    }
}

}  // namespace
