// Device jobs of the Inspect window's panes against the device simulator: the GUI thread stays
// free while a request waits, a restarted device's box arrives once on the GUI thread, and a
// window closed mid-job goes once the request has ended.

#include <QTimer>

#include "memmap/client/DeviceConnectionOpen.h"
#include "sim/DeviceSimulator.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::FakePane;
using inspecttest::InspectFixture;

constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
constexpr std::uint32_t kCommandWord = 0xF0380000;
constexpr std::uint32_t kProbe = 0xF0D00000;

class InspectJobsTest : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        device.SetQuadlet(kProbe, 0x12345678);
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 2000);
        // Every pane reads the probe quadlet as a job, as the feature panes do.
        paneRead = [this](FakePane& pane) {
            const auto connection = pane.host->GetDeviceConnection();
            const DeviceAccessSettings access = pane.host->DeviceAccess();
            platform::UiHooks& jobUi = pane.host->JobUi();
            pane.host->StartDeviceJob(
                &pane,
                [connection, access, &jobUi, this](const JobContext&) {
                    TlvFrellIoMemMap client;
                    int result = OpenDeviceConnection(access, jobUi, client, connection.get(), nullptr, false, false);
                    std::uint32_t value = 0;
                    if (result == 1) result = client.ReadQuadlet(kProbe, &value);
                    jobValue = value;
                    return result;
                },
                [this](int result) { results.push_back(result); });
        };
    }

    devsim::DeviceSimulator device;
    std::atomic<std::uint32_t> jobValue{0};
    std::vector<int> results;
};

TEST_F(InspectJobsTest, RestartedDeviceBoxArrivesOnceOnTheGuiThreadAndTheReadGoesOn) {
    device.SetQuadlet(kPowerUpFlag, 1);
    device.OnWrite(kCommandWord, kCommandWord + 3, [](devsim::DeviceSimulator& d, const devsim::HookCall& call) {
        if (call.data.size() == 4 && call.data[3] == 1) d.SetQuadlet(kPowerUpFlag, 0);
        return std::uint8_t{0};
    });
    auto* window = OpenWindow(true);
    EXPECT_EVENTUALLY(!results.empty(), 10000);
    EXPECT_EQ(std::vector<int>{1}, results);
    EXPECT_EQ(0x12345678u, jobValue.load());
    std::lock_guard lock(shownMutex);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Communication established with restarted device.", shown[0].text);
    EXPECT_TRUE(shown[0].onGuiThread);
    delete window;
}

TEST_F(InspectJobsTest, GuiRunsWhileAJobWaitsAndClosingMidJobEndsCleanly) {
    devsim::FaultRule slow;
    slow.kind = devsim::FaultKind::Delay;
    slow.first = kProbe;
    slow.last = kProbe + 3;
    slow.delayMs = 500;
    slow.times = 0;
    device.AddFault(slow);

    QPointer<TlvDlgInspectMemMap> window = OpenWindow(false);
    window->OnCommand(inspect_commands::kStatusRead);  // the new pane reads as a job
    ASSERT_TRUE(window->IsDeviceJobRunning());
    // An event queued now runs before the job's result comes back.
    bool ranMeanwhile = false;
    QMetaObject::invokeMethod(
        window, [&] { ranMeanwhile = window && window->IsDeviceJobRunning(); }, Qt::QueuedConnection);
    EXPECT_EVENTUALLY(ranMeanwhile, 5000);
    EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    EXPECT_EQ(std::vector<int>{1}, results);

    // A second read, then Close while it waits: the window hides at once and goes after it.
    window->OnCommand(inspect_commands::kCommitAndRefresh);
    ASSERT_TRUE(window->IsDeviceJobRunning());
    window->OnCommand(inspect_commands::kClose);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EVENTUALLY(window.isNull(), 10000);
    EXPECT_EQ(std::vector<int>{1}, results) << "the closed window's result is dropped";
    EXPECT_EQ(0, FakePane::alive);
}

}  // namespace
