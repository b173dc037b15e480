// The refresh of the two indexed Inspect panes against the device simulator on loopback, beside
// one quadlet round trip on an open client: a PID loop refresh on a unit with 256 loops (the
// count word, two scans of 256 algorithm words, then the loop's status and configuration records)
// and an event message refresh (the presence scan of 32 blocks, then the message's fields). Goal
// for each: wall time at most 1.2 x its requests x one round trip, on one connection. The ratios
// are printed at the end.

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "inspect/engine/TlvPidLoopPaneArea.h"
#include "inspect/engine/FeatureFlows.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        devsim::DeviceCommandBehaviour::ApplyPreset(d, {});
        devsim::FeaturePanePresets::PidLoops(d, 256);
        devsim::FeaturePanePresets::EventMessages(d);
    });
    return device;
}

feature::FeatureDevice Connection(platform::SilentUiHooks& ui) {
    feature::FeatureDevice device;
    device.ui = &ui;
    device.connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", Device().TcpPort());
    device.completionText = [](std::string_view text) { return std::string(text); };
    return device;
}

[[maybe_unused]] const auto* const g_roundTrip = benchsupport::RegisterQuadletRoundTrip(Device, 0xF030011C);

// Runs one refresh per iteration and counts its requests and connections.
template <class MakeArea>
void Refresh(benchmark::State& state, MakeArea make) {
    platform::SilentUiHooks ui;
    const feature::FeatureDevice device = Connection(ui);
    feature::FeatureFlowSetup setup;
    setup.success = {1, -13};
    const benchsupport::SimulatorTraffic traffic(Device());
    for (auto _ : state) {
        auto area = make();
        if (!feature::ReadFeatureArea(device, area, setup).succeeded) state.SkipWithError("read failed");
    }
    traffic.Record(state, true);
}

void PidLoopRefresh256(benchmark::State& state) {
    Refresh(state, [] { return TlvPidLoopPaneArea(1, 200, 256); });
}
BENCHMARK(PidLoopRefresh256)->Unit(benchmark::kMillisecond);

void EventMessageRefresh(benchmark::State& state) {
    Refresh(state, [] { return CMM_EventMsg(3); });
}
BENCHMARK(EventMessageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunBenchmarks(argc, argv, &reporter)) return rc;
    for (const char* refresh : {"EventMessageRefresh", "PidLoopRefresh256"})
        benchsupport::PrintRoundTripRatio(reporter, refresh, refresh);
    return 0;
}
