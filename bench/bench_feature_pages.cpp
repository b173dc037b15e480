// The status write page's refresh against the device simulator on loopback, beside one quadlet
// round trip on an open client: the refresh (open, unit type and restart checks, every field of
// the area) should take at most 1.2 times its request count times one round trip. And the part
// of a refresh and a write that runs on the GUI thread (building and filling the rows, gathering
// them): goal under 2 ms. The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/CTalvaneMorvApp.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "inspect/feature/FeatureFlows.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "sim/DeviceCommandBehaviour.h"
#include "tests/support/OfflineAppServices.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator* device = [] {
        auto* d = new devsim::DeviceSimulator;
        d->EnableLog(false);
        devsim::DeviceCommandBehaviour::ApplyPreset(*d, {});
        devsim::DeviceCommandBehaviour::ApplyDemoValues(*d);
        if (!d->Start()) std::fprintf(stderr, "simulator: %s\n", d->ErrorText().c_str());
        return d;
    }();
    return *device;
}

double g_roundTripNs = 0;
double g_refreshNs = 0;
double g_requestsPerRefresh = 0;

void QuadletRoundTrip(benchmark::State& state) {
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
    client.PollUntilConnected();
    client.SetTimeout(1000);
    std::uint32_t value = 0;
    for (auto _ : state) {
        if (client.ReadQuadlet(0xF0380010, &value) != 1) state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QuadletRoundTrip)->Unit(benchmark::kMicrosecond);

void StatusWriteRefresh(benchmark::State& state) {
    platform::SilentUiHooks ui;
    feature::FeatureDevice device;
    device.ui = &ui;
    device.connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", Device().TcpPort());
    device.completionText = [](std::string_view text) { return std::string(text); };
    feature::FeatureFlowSetup setup;
    setup.areaName = "Status Write";
    setup.success = {1, -13};
    const std::size_t before = Device().RequestCount();
    for (auto _ : state) {
        CMM_StatusWrite area;
        if (!feature::ReadFeatureArea(device, area, setup).succeeded) state.SkipWithError("read failed");
    }
    state.counters["requests"] =
        static_cast<double>(Device().RequestCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(StatusWriteRefresh)->Unit(benchmark::kMicrosecond);

void StatusWriteGuiPart(benchmark::State& state) {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    CTalvaneMorvApp app(offline.For(ui));
    TlvDlgInspectStatusWrite page(app, DialogMode::Configuration, nullptr, nullptr, 1);
    page.BuildRows();
    page.ShowValues();
    const int watchdog = page.RowOf("Comm Watchdog Time (msec), 0 = Disable");
    for (auto _ : state) {
        page.BuildRows();
        page.ShowValues();
        page.List()->SetItemText(watchdog, 2, QStringLiteral("500"));
        std::unique_ptr<FeatureWork> gathered;
        feature::GatherOutcome outcome;
        if (!page.GatherValues(gathered, outcome)) state.SkipWithError("gather refused");
    }
}
BENCHMARK(StatusWriteGuiPart)->Unit(benchmark::kMillisecond);

// Keeps the figures the summary needs while printing as usual.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond   ? 1e3
                                                           : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                                      : 1.0);
            if (run.benchmark_name().rfind("QuadletRoundTrip", 0) == 0) g_roundTripNs = ns;
            if (run.benchmark_name().rfind("StatusWriteRefresh", 0) == 0) {
                g_refreshNs = ns;
                if (const auto found = run.counters.find("requests"); found != run.counters.end())
                    g_requestsPerRefresh = found->second;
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
    if (g_roundTripNs > 0 && g_requestsPerRefresh > 0) {
        std::printf("status write refresh: %.0f requests, %.1f round trips' time (goal at most %.1f): %.2f x\n",
                    g_requestsPerRefresh, g_refreshNs / g_roundTripNs, 1.2 * g_requestsPerRefresh,
                    g_refreshNs / (g_roundTripNs * g_requestsPerRefresh));
    }
    return 0;
}
