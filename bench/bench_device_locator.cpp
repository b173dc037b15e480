// A device search over 1,024 loopback targets (127.1.0.0/22), 16 of them simulated units on one
// UDP port, with a 1,000 ms time-out: every unit must be found in every run. Reports the
// requests sent and the datagrams heard; wall and CPU time per search.
//
// A search of one loopback host that floods it with well-formed answers from made-up MAC
// addresses for 4 s, with time-outs of 250 and 1,000 ms: the search must end at its time-out
// (wall time near it), whatever the flood; reports the answers heard and the records kept.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "sim/DeviceSimulator.h"
#include "sim/DiscoveryPresets.h"
#include "tests/support/DiscoveryFlood.h"
#include "tests/support/UnusedLoopbackPort.h"
#include "tools/engine/TlvDeviceLocator.h"

namespace {

constexpr std::uint32_t kBlock = 0x7F010000;  // 127.1.0.0
constexpr int kTargets = 1024;
constexpr int kUnits = 16;

void BM_LocatorSweep(benchmark::State& state) {
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> units;
    int port = 0;
    for (int attempt = 0; attempt < 8 && static_cast<int>(units.size()) < kUnits; ++attempt) {
        units.clear();
        port = testsupport::UnusedLoopbackPort(SOCK_DGRAM);
        for (int i = 0; i < kUnits; ++i) {
            auto unit = std::make_unique<devsim::DeviceSimulator>();
            devsim::SimulatorOptions options;
            const std::uint32_t host = kBlock + 64u * static_cast<std::uint32_t>(i) + 7u;
            options.bindAddress = "127.1." + std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
            options.tcp = false;
            options.udpPort = static_cast<std::uint16_t>(port);
            if (!unit->Start(options)) {
                units.clear();
                break;
            }
            unit->EnableLog(false);
            devsim::PresetDiscoveredUnit(*unit, devsim::DiscoveredUnitNumber(i));
            units.push_back(std::move(unit));
        }
    }
    if (static_cast<int>(units.size()) < kUnits) {
        state.SkipWithError("the simulated units could not be started");
        return;
    }
    std::vector<std::uint32_t> targets;
    for (int i = 0; i < kTargets; ++i) targets.push_back(kBlock + static_cast<std::uint32_t>(i));
    std::size_t sent = 0, heard = 0;
    for (auto _ : state) {
        TlvDeviceLocator locator;
        locator.SetTargets(targets);
        const int found = locator.Search(1000, port);
        if (found != kUnits) {
            state.SkipWithError(("found " + std::to_string(found) + " of 16").c_str());
            break;
        }
        sent += locator.RequestsSent();
        heard += locator.RepliesReceived();
    }
    state.counters["requests"] = benchsupport::PerIteration(static_cast<double>(sent));
    state.counters["replies"] = benchsupport::PerIteration(static_cast<double>(heard));
}
BENCHMARK(BM_LocatorSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LocatorFlood(benchmark::State& state) {
    const int timeoutMs = static_cast<int>(state.range(0));
    std::size_t heard = 0, kept = 0;
    for (auto _ : state) {
        testsupport::DiscoveryFlood flood(std::chrono::seconds(4));
        if (!flood.Started()) {
            state.SkipWithError("the flooding host could not be started");
            break;
        }
        TlvDeviceLocator locator;
        locator.SetTargets({0x7F000001});
        const int found = locator.Search(timeoutMs, flood.Port());
        flood.Stop();
        if (found < 0) {
            state.SkipWithError("the search failed");
            break;
        }
        heard += locator.RepliesReceived();
        kept += static_cast<std::size_t>(found);
    }
    state.counters["replies"] = benchsupport::PerIteration(static_cast<double>(heard));
    state.counters["records"] = benchsupport::PerIteration(static_cast<double>(kept));
}
BENCHMARK(BM_LocatorFlood)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
