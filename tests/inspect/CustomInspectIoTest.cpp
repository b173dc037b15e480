// Device operations of a custom inspect window without a window: devices connected once each in
// name order, the stop flag between lines, and a write that stops at a value that does not
// convert before anything changes.

#include <gtest/gtest.h>

#include "inspect/engine/TlvCustomInspectIo.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "support/UnusedLoopbackPort.h"

namespace {

// Fixture holding one simulator started in SetUp with its request log on, plus the settings, hooks
// and clock every context is built from. Its stopAfter and statuses fields are what each context's
// stop flag reads and its status sink writes.
class CustomInspectIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A simulator that cannot start fails here with its own error text, before any test body
        // runs.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        // Logging is on so each test can count the requests the device actually received.
        device.EnableLog(true);
    }

    TlvCustomInspectIo::Context MakeContext() {
        // The stop flag goes up once the device's log holds stopAfter requests. A negative
        // stopAfter (the default -1) keeps it down for the whole operation. Each status text the
        // operation reports is appended to statuses in order.
        return {access, ui, clock, [this] { return stopAfter >= 0 && device.Log().size() >= static_cast<std::size_t>(stopAfter); },
                [this](const std::string& text) { statuses.push_back(text); }};
    }
    std::shared_ptr<TlvDeviceConnection> To(int port) {
        // Each connection goes to loopback at the given port. The two leading arguments are the
        // same for every connection the tests make.
        return std::make_shared<TlvEthernetConnection>("x", 1000, "127.0.0.1", port);
    }

    devsim::DeviceSimulator device;
    DeviceAccessSettings access;
    platform::SilentUiHooks ui;
    platform::Clock clock;
    int stopAfter = -1;  // requests the device saw before the stop flag goes up
    std::vector<std::string> statuses;
};

TEST_F(CustomInspectIoTest, EachDeviceIsConnectedOnceInNameOrderAndClosedAtTheEnd) {
    TlvCustomInspectWindow window("w.ciw");
    window.LoadText("zeta,F0D81000,INT,INT,R,a\nlive,F0D81000,INT,INT,R,b\nalpha,F0D81000,INT,INT,R,c\n"
                    "live,F0D81004,INT,INT,R,d\n");
    // A loopback port with no listener, so connecting to ZETA and ALPHA fails while LIVE reaches
    // the simulator.
    const int closed = testsupport::UnusedLoopbackPort();
    const TlvCustomInspectIo::Connections connections{
        {"ZETA", To(closed)}, {"ALPHA", To(closed)}, {"LIVE", To(device.TcpPort())}};
    auto context = MakeContext();
    const auto outcome = TlvCustomInspectIo::Refresh(window, connections, context);
    // The failures come in name order (ALPHA, then LIVE, then ZETA), not file order, which names
    // zeta first. LIVE connects, so it adds no status.
    EXPECT_EQ((std::vector<std::string>{"Cannot connect to ALPHA", "Cannot connect to ZETA"}), statuses);
    // Two failed lines: the one on ZETA and the one on ALPHA.
    EXPECT_EQ(2, outcome.failedLines);
    EXPECT_EQ(1u, device.AcceptedConnections()) << "one connection for both of its lines";
    EXPECT_EQ(1, window.Lines()[1].GetLastResult());
    EXPECT_EQ(1, window.Lines()[3].GetLastResult());
    // After Refresh every device's client is reset to null, including LIVE's, which had connected.
    for (const auto& [name, client] : window.Devices()) EXPECT_EQ(nullptr, client) << name;
}

TEST_F(CustomInspectIoTest, TheStopFlagEndsAnOperationBetweenLines) {
    std::string file;
    // The address is "F0D8" followed by the decimal 1000 + 4i, so i = 3 gives F0D81012 and i = 19
    // gives F0D81076.
    for (int i = 0; i < 20; ++i) file += "live,F0D8" + std::to_string(1000 + i * 4) + ",INT,INT,RW,x\n";
    TlvCustomInspectWindow window("w.ciw");
    window.LoadText(file);
    const TlvCustomInspectIo::Connections connections{{"LIVE", To(device.TcpPort())}};
    device.ClearLog();
    // A first refresh with the flag down measures what opening the connection costs: the whole log
    // minus one read per line.
    const std::size_t opening = [&] {
        auto context = MakeContext();
        TlvCustomInspectIo::Refresh(window, connections, context);
        return device.Log().size() - 20;  // the requests of opening the connection
    }();
    device.ClearLog();
    // The flag rises once the opening requests and five line reads are logged. For example, with 2
    // opening requests it rises at 7.
    stopAfter = static_cast<int>(opening) + 5;
    auto context = MakeContext();
    const auto outcome = TlvCustomInspectIo::Refresh(window, connections, context);
    EXPECT_TRUE(outcome.stopped);
    // The flag is checked between lines, so no sixth read is sent and the log ends at exactly
    // opening + 5.
    EXPECT_EQ(opening + 5, device.Log().size());
}

TEST_F(CustomInspectIoTest, AWriteWithAValueThatDoesNotConvertChangesAndSendsNothing) {
    TlvCustomInspectWindow window("w.ciw");
    window.LoadText("live,F0D81000,INT,INT,RW,Count\nlive,F0300000,UINT,VER,RW,Version\n"
                    "live,F0D81004,UINT,UINT,RW,Total\nlive,F0D81008,FLOAT,FLOAT,RW,Level\n"
                    "live,F0D8100C,UINT,IP,RW,Peer\n");
    const TlvCustomInspectIo::Connections connections{{"LIVE", To(device.TcpPort())}};
    // Each case pairs a line with a text that line cannot convert. 4294967296 is one past the UINT
    // range, 3.5e38 lies above the largest single float, and 1e-50 lies below the smallest nonzero
    // one.
    struct Case {
        std::size_t line;
        std::string text;
        std::string status;
    } cases[] = {
        {1, "R9.1a", "Error with data at \"Version\": this line's display cannot be written. Nothing written to brain."},
        {2, "4294967296", "Error with data at \"Total\": not a number from 0 to 4294967295. Nothing written to brain."},
        {3, "3.5e38", "Error with data at \"Level\": not a number a single float holds. Nothing written to brain."},
        {3, "1e-50", "Error with data at \"Level\": not a number a single float holds. Nothing written to brain."},
        {4, "no such host!",
         "Error with data at \"Peer\": not an IP address or a host name that resolves. Nothing written to brain."},
    };
    for (const Case& c : cases) {
        device.ClearLog();
        auto context = MakeContext();
        const auto outcome = TlvCustomInspectIo::Write(window, {{0, "12", true}, {c.line, c.text, true}}, connections, context);
        EXPECT_FALSE(outcome.converted) << c.text;
        // The status text is built only from the label and reason the outcome names.
        EXPECT_EQ(c.status, TlvCustomInspectIo::BadDataStatus(outcome.badLabel, outcome.badReason));
        EXPECT_EQ(nullptr, window.Lines()[0].GetData()) << "the line that converted is not changed either";
        // An empty log means not even the connection was opened.
        EXPECT_TRUE(device.Log().empty()) << c.text;
    }
}

}  // namespace
