#pragma once
// The Inspect window's own panes against the device simulator: the window on a simulated device,
// the real pane factories in place of the fake panes, and a wait for the pane's device job.

#include <QTest>

#include "inspect/InspectPanesRegistration.h"
#include "inspect/InspectTestSupport.h"
#include "sim/DeviceSimulator.h"
#include "sim/ReportImages.h"
#include "support/EventLoopWait.h"

namespace inspecttest {

class InspectPaneFixture : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 1000);
        RegisterInspectPanes(App());
    }
    void TearDown() override {
        delete window.data();
        InspectFixture::TearDown();
    }

    // Opens the window (without Status Read) and runs the area command; waits for its first read.
    template <typename Pane>
    Pane* OpenPane(int command) {
        window = OpenWindow(false);
        window->OnCommand(command);
        WaitForJob();
        return dynamic_cast<Pane*>(window->CurrentPane());
    }
    void WaitForJob() {
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
    }
    QString Status() const { return window->StatusText(); }

    devsim::DeviceSimulator device;
    QPointer<TlvDlgInspectMemMap> window;
};

}  // namespace inspecttest
