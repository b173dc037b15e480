#pragma once
// The scratch-pad pages on a database with one unit and a simulated device: panes on a fake host,
// configuration dialogs on the unit, and the device's requests as "W F0D81014 4".

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogTestFixture.h"
#include "dialogs/network/ScratchPadDialogs.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "sim/ScratchPadBehaviour.h"
#include "support/FakeInspectHost.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace scratchpadtest {

using devsim::ScratchPadBehaviour;

class ScratchPadFixture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        host = std::make_unique<testsupport::FakeInspectHost>(App());
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", device.TcpPort());
        RegisterScratchPadDialogs(App());
        unitId = AddTypedUnit("Tank", dialogtest::kEthernetMixed, "10.0.0.9")->GetId();
    }
    void TearDown() override {
        host.reset();
        DialogFixture::TearDown();
    }

    template <class Page>
    Page* Pane() {
        auto* page = new Page(App(), DialogMode::Pane, host.get(), host.get(), unitId);
        page->SetClock(&clock);
        page->resize(620, 420);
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
        QTRY_VERIFY_WITH_TIMEOUT(!host->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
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
    int unitId = -1;
};

}  // namespace scratchpadtest
