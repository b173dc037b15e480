#pragma once
// Feature pages on a tag database with one unit and a simulated device: configuration dialogs
// on the unit, panes on a fake Inspect host with a recording clock, and the simulator's requests
// as "R F1100180 128" / "W F1100184 4". A fixture registers its pages in RegisterPages.

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogTestFixture.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "support/EventLoopWait.h"
#include "support/FakeInspectHost.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace dialogtest {

class FeaturePageFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        host = std::make_unique<testsupport::FakeInspectHost>(App());
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", device.TcpPort());
        RegisterPages();
        unitId = AddTypedUnit("Tank", kEthernetMixed, "10.0.0.9")->GetId();
    }
    void TearDown() override {
        host.reset();
        DialogFixture::TearDown();
    }
    virtual void RegisterPages() = 0;

    // A pane on the fake host after its first read.
    template <class Page>
    Page* Pane() {
        auto* page = new Page(App(), DialogMode::Pane, host.get(), host.get(), unitId);
        page->SetClock(&clock);
        page->resize(paneSize);
        host->show();
        page->show();
        WaitIdle();
        return page;
    }
    template <class Page>
    std::unique_ptr<Page> Configuration() {
        auto page = std::make_unique<Page>(App(), DialogMode::Configuration, nullptr, nullptr, unitId);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    void WaitIdle() {
        EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            out.push_back(r.kind == devsim::RequestKind::Write ? testsupport::W(r.address, r.length)
                                                               : testsupport::R(r.address, r.length));
        return out;
    }
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(testsupport::W(r.address, r.length));
        return out;
    }
    std::string Status() const { return host->status.toStdString(); }

    devsim::DeviceSimulator device;
    std::unique_ptr<testsupport::FakeInspectHost> host;
    testsupport::RecordingClock clock;
    QSize paneSize{640, 520};
    int unitId = -1;
};

}  // namespace dialogtest
