#pragma once
// The Inspect window's own panes against the device simulator: the window on a simulated device,
// the real pane factories in place of any fake panes, and a wait for the pane's device job. It
// stands on a fixture that gives the dialog services (App()): the application's own
// (InspectPaneFixture) or a bench without the application.

#include <QTest>

#include "inspect/InspectPanesRegistration.h"
#include "inspect/InspectTestSupport.h"
#include "sim/DeviceSimulator.h"
#include "sim/ReportImages.h"
#include "support/EventLoopWait.h"

namespace inspecttest {

template <typename ServicesFixture>
class InspectPanesOn : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        UseEthernetDevice(Services().DeviceList(), "sim", "127.0.0.1", device.TcpPort(), 1000);
        RegisterInspectPanes(Services());
    }
    void TearDown() override {
        delete window.data();
        ServicesFixture::TearDown();
    }

    // Opens the window (without Status Read) and runs the area command; waits for its first read.
    template <typename Pane>
    Pane* OpenPane(int command) {
        window = ShowInspectWindow(Services(), false);
        window->OnCommand(command);
        WaitForJob();
        return dynamic_cast<Pane*>(window->CurrentPane());
    }
    void WaitForJob() {
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
    }
    QString Status() const { return window->StatusText(); }
    static QString PaneCaption(TlvDlgInspectMemMap* shown) { return InspectPaneCaption(shown); }

    devsim::DeviceSimulator device;
    QPointer<TlvDlgInspectMemMap> window;

private:
    DialogServices& Services() { return this->App(); }
};

class InspectPaneFixture : public InspectPanesOn<InspectFixture> {};

}  // namespace inspecttest
