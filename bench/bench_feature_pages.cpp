// The status write page's refresh against the device simulator on loopback, beside one quadlet
// round trip on an open client: the refresh (open, unit type and restart checks, every field of
// the area) should take at most 1.2 times its request count times one round trip. And the part
// of a refresh and a write that runs on the GUI thread (building and filling the rows, gathering
// them): goal under 2 ms. The ratio is printed at the end. And the largest row build, the SNMP
// pane's 74 rows after a read that answered every field: building them lists the area's fields
// once, not once per row; goal under 1 ms.

#include <benchmark/benchmark.h>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "inspect/engine/FeatureFlows.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"
#include "tests/support/OfflineAppServices.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        devsim::DeviceCommandBehaviour::ApplyPreset(d, {});
        devsim::DeviceCommandBehaviour::ApplyDemoValues(d);
        devsim::FeaturePanePresets::Snmp(d);
    });
    return device;
}

[[maybe_unused]] const auto* const g_roundTrip = benchsupport::RegisterQuadletRoundTrip(Device, 0xF0380010);

void StatusWriteRefresh(benchmark::State& state) {
    platform::SilentUiHooks ui;
    feature::FeatureDevice device;
    device.ui = &ui;
    device.connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", Device().TcpPort());
    device.completionText = [](std::string_view text) { return std::string(text); };
    feature::FeatureFlowSetup setup;
    setup.areaName = "Status Write";
    setup.success = {1, -13};
    const benchsupport::SimulatorTraffic traffic(Device());
    for (auto _ : state) {
        CMM_StatusWrite area;
        if (!feature::ReadFeatureArea(device, area, setup).succeeded) state.SkipWithError("read failed");
    }
    traffic.Record(state);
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

void SnmpPaneRowBuild(benchmark::State& state) {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    CTalvaneMorvApp app(offline.For(ui));
    TlvDlgConfigureSNMPAgent page(app, DialogMode::Pane, nullptr, nullptr, 1);
    TlvFrellIoMemMap client;
    if (!benchsupport::OpenLoopback(client, Device())) return state.SkipWithError("open failed");
    if (const int read = page.WorkingArea().Read(&client); read != 1 && read != -13)
        return state.SkipWithError("read failed");
    page.BuildRows();
    state.counters["rows"] = static_cast<double>(page.ShownRows().size());
    for (auto _ : state) page.BuildRows();
}
BENCHMARK(SnmpPaneRowBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunGuiBenchmarks(argc, argv, &reporter)) return rc;
    benchsupport::PrintRoundTripRatio(reporter, "StatusWriteRefresh", "status write refresh");
    return 0;
}
