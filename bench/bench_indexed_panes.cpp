// The refresh of the two indexed Inspect panes against the device simulator on loopback, beside
// one quadlet round trip on an open client: a PID loop refresh on a unit with 256 loops (the
// count word, two scans of 256 algorithm words, then the loop's status and configuration records)
// and an event message refresh (the presence scan of 32 blocks, then the message's fields). Goal
// for each: wall time at most 1.2 x its requests x one round trip, on one connection. The ratios
// are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "inspect/TlvPidLoopPaneArea.h"
#include "inspect/feature/FeatureFlows.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator* device = [] {
        auto* d = new devsim::DeviceSimulator;
        d->EnableLog(false);
        devsim::DeviceCommandBehaviour::ApplyPreset(*d, {});
        devsim::FeaturePanePresets::PidLoops(*d, 256);
        devsim::FeaturePanePresets::EventMessages(*d);
        if (!d->Start()) std::fprintf(stderr, "simulator: %s\n", d->ErrorText().c_str());
        return d;
    }();
    return *device;
}

feature::FeatureDevice Connection(platform::SilentUiHooks& ui) {
    feature::FeatureDevice device;
    device.ui = &ui;
    device.connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", Device().TcpPort());
    device.completionText = [](std::string_view text) { return std::string(text); };
    return device;
}

double g_roundTripNs = 0;
struct Figures {
    double ns = 0;
    double requests = 0;
    double connections = 0;
};
std::map<std::string, Figures> g_figures;

void QuadletRoundTrip(benchmark::State& state) {
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
    client.PollUntilConnected();
    client.SetTimeout(1000);
    std::uint32_t value = 0;
    for (auto _ : state) {
        if (client.ReadQuadlet(0xF030011C, &value) != 1) state.SkipWithError("read failed");
    }
}
BENCHMARK(QuadletRoundTrip)->Unit(benchmark::kMicrosecond);

// Runs one refresh per iteration and counts its requests and connections.
template <class MakeArea>
void Refresh(benchmark::State& state, MakeArea make) {
    platform::SilentUiHooks ui;
    const feature::FeatureDevice device = Connection(ui);
    feature::FeatureFlowSetup setup;
    setup.success = {1, -13};
    const std::size_t requests = Device().RequestCount();
    const std::size_t connections = Device().AcceptedConnections();
    for (auto _ : state) {
        auto area = make();
        if (!feature::ReadFeatureArea(device, area, setup).succeeded) state.SkipWithError("read failed");
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["requests"] = static_cast<double>(Device().RequestCount() - requests) / n;
    state.counters["connections"] = static_cast<double>(Device().AcceptedConnections() - connections) / n;
}

void PidLoopRefresh256(benchmark::State& state) {
    Refresh(state, [] { return TlvPidLoopPaneArea(1, 200, 256); });
}
BENCHMARK(PidLoopRefresh256)->Unit(benchmark::kMillisecond);

void EventMessageRefresh(benchmark::State& state) {
    Refresh(state, [] { return CMM_EventMsg(3); });
}
BENCHMARK(EventMessageRefresh)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond   ? 1e3
                                                           : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                                      : 1.0);
            const std::string name = run.benchmark_name();
            if (name.rfind("QuadletRoundTrip", 0) == 0) {
                g_roundTripNs = ns;
                continue;
            }
            Figures& f = g_figures[name];
            f.ns = ns;
            if (const auto r = run.counters.find("requests"); r != run.counters.end()) f.requests = r->second;
            if (const auto c = run.counters.find("connections"); c != run.counters.end()) f.connections = c->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, f] : g_figures) {
        if (g_roundTripNs <= 0 || f.requests <= 0) continue;
        std::printf("%s: %.0f requests on %.0f connection(s), %.1f round trips' time (goal at most %.1f): %.2f x\n",
                    name.c_str(), f.requests, f.connections, f.ns / g_roundTripNs, 1.2 * f.requests,
                    f.ns / (g_roundTripNs * f.requests));
    }
    return 0;
}
