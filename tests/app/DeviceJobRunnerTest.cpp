/*
 * Tests DeviceJobRunner against a device simulator whose reads of the unit-type quadlet are held
 * back by 300 ms. The fixture starts the simulator and a 5 ms timer that counts every tick. It
 * also counts busy ticks, those that fall while the fixture's window has a job running, which
 * shows the GUI thread kept serving events meanwhile. ReadingWindow's job opens a client and reads
 * one quadlet, and a callback records the result in the window. Its close event lets the runner
 * decide whether the window may close now.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "app/DeviceJobRunner.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "support/SimulatorClient.h"

namespace {

constexpr std::uint32_t kUnitType = 0xF0300020;

// A window whose device reads run as jobs; closing it while a job runs defers its deletion.
class ReadingWindow : public QWidget {
public:
    // The runner gets this window as its owner. WA_DeleteOnClose makes an accepted close delete
    // the window.
    explicit ReadingWindow(const devsim::DeviceSimulator& device) : m_device(device), runner(this) {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // Reads the unit type; returns whether the job started.
    bool StartRead() {
        // The job captures only the simulator's address, not this, so the job body never touches
        // the window; the result reaches the window through the second callback.
        const devsim::DeviceSimulator* device = &m_device;
        return runner.Start(
            [device](const JobContext& context) {
                TlvFrellIoMemMap client;
                const int result = testsupport::OpenSimulatorClient(client, *device, TlvFrellIoMemMap::kSocketStream, 2000);
                // A failed open, meaning any result other than 1, is returned as it is. A stop
                // request seen after the open ends the job before the read.
                if (result != 1 || context.StopRequested()) return result;
                std::uint32_t value = 0;
                return client.ReadQuadlet(kUnitType, &value);
            },
            [this](int result) { results.push_back(result); });
    }
    std::vector<int> results;

protected:
    // When CloseOwner returns false the event is ignored. The second test shows that the window is
    // then hidden at once and deleted only after the job's reply arrives.
    void closeEvent(QCloseEvent* event) override {
        if (runner.CloseOwner()) event->accept();
        else event->ignore();
    }

private:
    const devsim::DeviceSimulator& m_device;

public:
    DeviceJobRunner runner;
};

// Pumps events in slices of up to 5 ms until the condition holds or ms milliseconds pass. It
// returns the condition's final value, so a timeout gives false.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

class JobRunner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        device.SetQuadlet(kUnitType, 0x8C);
        // Delays reads whose address lies in kUnitType..kUnitType+3, the quadlet StartRead reads,
        // by 300 ms. This keeps each job busy long enough for the 5 ms timer to tick during it.
        devsim::FaultRule delay;
        delay.kind = devsim::FaultKind::Delay;
        delay.onlyKind = devsim::RequestKind::Read;
        delay.first = kUnitType;
        delay.last = kUnitType + 3;
        delay.delayMs = 300;
        delay.times = 0;
        device.AddFault(delay);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++ticks;
            if (window && window->runner.IsBusy()) ++busyTicks;
        });
        timer.start(5);
    }
    devsim::DeviceSimulator device;
    QTimer timer;
    int ticks = 0;
    int busyTicks = 0;  // ticks served while a job of window ran
    // A QPointer, so the timer's check sees null once the window has been deleted.
    QPointer<ReadingWindow> window;
};

TEST_F(JobRunner, ResultComesBackAndReentryIsRefused) {
    window = new ReadingWindow(device);
    QPointer<ReadingWindow> guard(window);
    window->show();
    ASSERT_TRUE(window->StartRead());
    EXPECT_TRUE(window->runner.IsBusy());
    // The refused second start never reaches its callback: results later holds a single 1.
    EXPECT_FALSE(window->StartRead());
    ASSERT_TRUE(WaitUntil([&] { return !window->results.empty(); }));
    EXPECT_EQ(std::vector<int>{1}, window->results);
    EXPECT_FALSE(window->runner.IsBusy());
    EXPECT_GT(busyTicks, 0);  // the GUI thread went on serving its timers
    EXPECT_TRUE(window->StartRead());
    ASSERT_TRUE(WaitUntil([&] { return window->results.size() == 2; }));
    // Closing while idle is accepted, so WA_DeleteOnClose posts a deferred delete, which
    // sendPostedEvents then runs.
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(JobRunner, AWindowClosedMidJobIsHiddenAtOnceAndDeletedAfterTheReply) {
    window = new ReadingWindow(device);
    QPointer<ReadingWindow> guard(window);
    window->show();
    ASSERT_TRUE(window->StartRead());
    // Waits until the simulator has seen a request, so the close below falls while the job is
    // inside the delayed exchange.
    ASSERT_TRUE(device.WaitForRequests(1, std::chrono::milliseconds(2000)));
    window->close();
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(guard);  // the request is still running
    // If ticks advance after the close, waiting for the reply did not block the GUI thread.
    const int ticksAtClose = ticks;
    ASSERT_TRUE(WaitUntil([&] { return guard.isNull(); }));
    EXPECT_GT(ticks, ticksAtClose);
}

TEST_F(JobRunner, DestroyingTheRunnerWaitsForTheJob) {
    std::atomic<bool> jobEnded{false};
    {
        QWidget owner;
        DeviceJobRunner runner(&owner);
        // The job loops until asked to stop. Leaving the scope destroys the runner, so jobEnded
        // being true afterward shows the destructor requested the stop and waited for the job.
        ASSERT_TRUE(runner.Start([&](const JobContext& context) {
            while (!context.StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            jobEnded = true;
            return -2;
        }));
    }
    EXPECT_TRUE(jobEnded);
}

}  // namespace
