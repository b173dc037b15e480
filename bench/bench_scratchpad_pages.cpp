// The scratch-pad integer pane against the device simulator on loopback: the device read of all
// 10,240 integers (open and three block reads, cut by the client into 1 KB requests) beside one
// quadlet round trip (goal: at most 1.2 times its request count times one round trip); the whole
// pane read with its display (the job, taking the values, drawing the rows); and a view change of
// 10,240 rows with its drawing (goals: each under 100 ms). The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <QTableView>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"
#include "model/TlvScratchPadTable.h"
#include "sim/ScratchPadBehaviour.h"
#include "tests/support/FakeInspectHost.h"
#include "tests/support/OfflineAppServices.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        devsim::ScratchPadBehaviour::ApplyDemoValues(d);
        for (std::uint32_t i = 0; i < 10240; i += 7) d.SetQuadlet(devsim::ScratchPadBehaviour::kIntegers + 4 * i, i);
    });
    return device;
}

CTalvaneMorvApp& App() {
    static testsupport::OfflineAppServices offline;
    static platform::SilentUiHooks ui;
    static CTalvaneMorvApp app(offline.For(ui));
    return app;
}

[[maybe_unused]] const auto* const g_roundTrip = benchsupport::RegisterQuadletRoundTrip(Device, 0xF0D81000);

// What the pane's job does: open a client, read the three blocks.
void IntegersDeviceRead(benchmark::State& state) {
    auto table = TlvScratchPadTable::Create(scratchpad::Kind::Integers);
    const benchsupport::SimulatorTraffic traffic(Device());
    for (auto _ : state) {
        TlvFrellIoMemMap client;
        if (!benchsupport::OpenLoopback(client, Device()) || table->Read(client) != 1) state.SkipWithError("read failed");
    }
    traffic.Record(state);
}
BENCHMARK(IntegersDeviceRead)->Unit(benchmark::kMillisecond);

// The three block reads alone, on a client that stays open (the connect's share of the above).
void IntegersBlockReads(benchmark::State& state) {
    auto table = TlvScratchPadTable::Create(scratchpad::Kind::Integers);
    TlvFrellIoMemMap client;
    if (!benchsupport::OpenLoopback(client, Device())) return state.SkipWithError("open failed");
    for (auto _ : state) {
        if (table->Read(client) != 1) state.SkipWithError("read failed");
    }
}
BENCHMARK(IntegersBlockReads)->Unit(benchmark::kMillisecond);

struct Pane {
    Pane() {
        host.connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", Device().TcpPort());
        page = new TlvDlgConfigureScratchPadIntegers(App(), DialogMode::Pane, &host, &host, 1);
        page->resize(620, 420);
        host.show();
        page->show();
        Wait();
    }
    void Wait() {
        while (host.IsDeviceJobRunning()) QApplication::processEvents(QEventLoop::AllEvents, 1);
        QApplication::processEvents();
    }
    testsupport::FakeInspectHost host{App()};
    TlvDlgConfigureScratchPadIntegers* page = nullptr;
};

// Refresh to the rows drawn: the job, the values taken, the visible rows painted.
void IntegersPaneRead(benchmark::State& state) {
    Pane pane;
    if (pane.page->RowCount() != 10240) state.SkipWithError("not all blocks");
    for (auto _ : state) {
        pane.page->ReadFromDevice();
        pane.Wait();
        pane.page->List()->viewport()->repaint();
    }
}
BENCHMARK(IntegersPaneRead)->Unit(benchmark::kMillisecond);

void IntegersViewChange(benchmark::State& state) {
    Pane pane;
    int view = 0;
    for (auto _ : state) {
        view = (view + 1) % 3;
        pane.page->SetView(view);
        pane.page->List()->viewport()->repaint();
    }
}
BENCHMARK(IntegersViewChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunGuiBenchmarks(argc, argv, &reporter)) return rc;
    benchsupport::PrintRoundTripRatio(reporter, "IntegersDeviceRead", "integer read");
    return 0;
}
