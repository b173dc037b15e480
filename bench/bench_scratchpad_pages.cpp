// The scratch-pad integer pane against the device simulator on loopback: the device read of all
// 10,240 integers (open and three block reads, cut by the client into 1 KB requests) beside one
// quadlet round trip (goal: at most 1.2 times its request count times one round trip); the whole
// pane read with its display (the job, taking the values, drawing the rows); and a view change of
// 10,240 rows with its drawing (goals: each under 100 ms). The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <cstdlib>

#include "app/CTalvaneMorvApp.h"
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"
#include "model/TlvScratchPadTable.h"
#include "sim/ScratchPadBehaviour.h"
#include "tests/support/FakeInspectHost.h"
#include "tests/support/OfflineAppServices.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator* device = [] {
        auto* d = new devsim::DeviceSimulator;
        d->EnableLog(false);
        devsim::ScratchPadBehaviour::ApplyDemoValues(*d);
        for (std::uint32_t i = 0; i < 10240; i += 7) d->SetQuadlet(devsim::ScratchPadBehaviour::kIntegers + 4 * i, i);
        if (!d->Start()) std::fprintf(stderr, "simulator: %s\n", d->ErrorText().c_str());
        return d;
    }();
    return *device;
}

CTalvaneMorvApp& App() {
    static testsupport::OfflineAppServices offline;
    static platform::SilentUiHooks ui;
    static CTalvaneMorvApp app(offline.For(ui));
    return app;
}

double g_roundTripNs = 0;
double g_readNs = 0;
double g_requestsPerRead = 0;

void QuadletRoundTrip(benchmark::State& state) {
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
    client.PollUntilConnected();
    client.SetTimeout(1000);
    std::uint32_t value = 0;
    for (auto _ : state) {
        if (client.ReadQuadlet(0xF0D81000, &value) != 1) state.SkipWithError("read failed");
    }
}
BENCHMARK(QuadletRoundTrip)->Unit(benchmark::kMicrosecond);

// What the pane's job does: open a client, read the three blocks.
void IntegersDeviceRead(benchmark::State& state) {
    auto table = TlvScratchPadTable::Create(scratchpad::Kind::Integers);
    const std::size_t before = Device().RequestCount();
    for (auto _ : state) {
        TlvFrellIoMemMap client;
        client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
        if (client.PollUntilConnected() != 1 || table->Read(client) != 1) state.SkipWithError("read failed");
    }
    state.counters["requests"] =
        static_cast<double>(Device().RequestCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(IntegersDeviceRead)->Unit(benchmark::kMillisecond);

// The three block reads alone, on a client that stays open (the connect's share of the above).
void IntegersBlockReads(benchmark::State& state) {
    auto table = TlvScratchPadTable::Create(scratchpad::Kind::Integers);
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
    client.PollUntilConnected();
    client.SetTimeout(1000);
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

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond   ? 1e3
                                                           : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                                      : 1.0);
            if (run.benchmark_name().rfind("QuadletRoundTrip", 0) == 0) g_roundTripNs = ns;
            if (run.benchmark_name().rfind("IntegersDeviceRead", 0) == 0) {
                g_readNs = ns;
                if (const auto found = run.counters.find("requests"); found != run.counters.end())
                    g_requestsPerRead = found->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_roundTripNs > 0 && g_requestsPerRead > 0) {
        std::printf("integer read: %.0f requests, %.1f round trips' time (goal at most %.1f): %.2f x\n",
                    g_requestsPerRead, g_readNs / g_roundTripNs, 1.2 * g_requestsPerRead,
                    g_readNs / (g_roundTripNs * g_requestsPerRead));
    }
    return 0;
}
