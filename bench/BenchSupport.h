// What the benchmark programs share: the device simulator started once per program, a client
// opened on it over loopback, the single-quadlet round trip that request-bound benchmarks are
// measured against, the simulator's traffic counted per iteration, a console reporter that keeps
// each benchmark's figures for the summary printed after the table, and the run itself.
//
// Header-only: each bench_*.cpp is a program of its own (see CMakeLists.txt).

#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"

namespace benchsupport {

// A simulator with the preset applied, listening on loopback ports the system picked. It is
// never destroyed: it serves every benchmark of the program up to its exit, client threads
// included. A failed start is printed; the benchmarks then fail on their opens.
inline devsim::DeviceSimulator& StartSimulator(const std::function<void(devsim::DeviceSimulator&)>& preset = {}) {
    auto* device = new devsim::DeviceSimulator;
    device->EnableLog(false);
    if (preset) preset(*device);
    if (!device->Start()) std::fprintf(stderr, "simulator: %s\n", device->ErrorText().c_str());
    return *device;
}

// Opens the client on the simulator's TCP (or UDP) port and waits for the connect; requests then
// time out after a second. False when the connect failed.
inline bool OpenLoopback(TlvFrellIoMemMap& client, const devsim::DeviceSimulator& device,
                         int socketType = TlvFrellIoMemMap::kSocketStream) {
    const int port = socketType == TlvFrellIoMemMap::kSocketStream ? device.TcpPort() : device.UdpPort();
    client.OpenEthernet("127.0.0.1", port, 1000, false, socketType);
    const int result = client.PollUntilConnected();
    client.SetTimeout(1000);
    return result == kMemMapSuccess;
}

// The name the round trip registers under; the summaries look it up by it.
inline constexpr char kRoundTrip[] = "QuadletRoundTrip";

// Each request of a request-bound refresh may cost this much more than one bare round trip.
inline constexpr double kRoundTripGoal = 1.2;

enum class QuadletAccess { Read, Write };

// One quadlet read (or write) per iteration at the address, on one client kept open on the
// simulator's TCP port.
inline void QuadletRoundTrip(benchmark::State& state, devsim::DeviceSimulator& device, std::uint32_t address,
                             QuadletAccess access) {
    TlvFrellIoMemMap client;
    if (!OpenLoopback(client, device)) return state.SkipWithError("open failed");
    std::uint32_t value = 0;
    for (auto _ : state) {
        const int result = access == QuadletAccess::Read ? client.ReadQuadlet(address, &value)
                                                         : client.WriteQuadlet(address, ++value);
        if (result != kMemMapSuccess) {
            state.SkipWithError("round trip failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Registers QuadletRoundTrip as kRoundTrip, timed in microseconds. The simulator is fetched when
// the benchmark runs, so that it starts on first use.
inline benchmark::internal::Benchmark* RegisterQuadletRoundTrip(devsim::DeviceSimulator& (*device)(),
                                                                 std::uint32_t address,
                                                                 QuadletAccess access = QuadletAccess::Read) {
    const auto run = [device, address, access](benchmark::State& state) {
        QuadletRoundTrip(state, device(), address, access);
    };
    return benchmark::RegisterBenchmark(kRoundTrip, run)->Unit(benchmark::kMicrosecond);
}

// A per-iteration counter: the total over all iterations, shown divided by their number.
inline benchmark::Counter PerIteration(double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

// The simulator's request and connection counts when a benchmark starts; Record sets what its
// iterations added, per iteration, as the counters "requests" and (when asked) "connections".
class SimulatorTraffic {
public:
    explicit SimulatorTraffic(const devsim::DeviceSimulator& device)
        : m_device(device), m_requests(device.RequestCount()), m_connections(device.AcceptedConnections()) {}

    void Record(benchmark::State& state, bool withConnections = false) const {
        state.counters["requests"] = PerIteration(static_cast<double>(m_device.RequestCount() - m_requests));
        if (withConnections) {
            state.counters["connections"] =
                PerIteration(static_cast<double>(m_device.AcceptedConnections() - m_connections));
        }
    }

private:
    const devsim::DeviceSimulator& m_device;
    std::size_t m_requests;
    std::size_t m_connections;
};

// One benchmark's figures: real time per iteration and its counters (rates included).
struct Figure {
    double ns = 0;
    std::map<std::string, double> counters;

    // The counter's value, 0 when the benchmark has none of that name.
    double Counter(const std::string& name) const {
        const auto found = counters.find(name);
        return found == counters.end() ? 0.0 : found->second;
    }
};

// The console table as usual, keeping each benchmark's figures by its full name (arguments
// included) for the summary. With --benchmark_repetitions the fastest repetition stands for the
// benchmark: a busy machine only ever makes a run slower. Failed runs and the aggregates
// (mean, median, ...) are left out.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const auto [at, added] = m_figures.try_emplace(run.run_name.str());
            if (!added && at->second.ns <= ns) continue;
            at->second.ns = ns;
            at->second.counters.clear();
            for (const auto& [name, counter] : run.counters) at->second.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, Figure>& Figures() const { return m_figures; }

    // The first benchmark whose name starts with the prefix; null when none ran.
    const Figure* Find(std::string_view prefix) const {
        const auto at = m_figures.lower_bound(std::string(prefix));
        if (at == m_figures.end() || at->first.compare(0, prefix.size(), prefix) != 0) return nullptr;
        return &at->second;
    }

private:
    std::map<std::string, Figure> m_figures;
};

// Prints a request-bound benchmark's wall time against its requests x one round trip, with the
// goal of kRoundTripGoal per request. Connections are shown when not negative.
inline void PrintRoundTripRatio(const char* label, double ns, double requests, double roundTripNs,
                                double connections = -1) {
    if (ns <= 0 || requests <= 0 || roundTripNs <= 0) return;
    std::string on;
    if (connections >= 0) {
        char text[48];
        std::snprintf(text, sizeof text, " on %.0f connection(s)", connections);
        on = text;
    }
    std::printf("%s: %.0f requests%s, %.3f ms, %.1f round trips' time (goal at most %.1f): %.2f x"
                " (round trip %.1f us)\n",
                label, requests, on.c_str(), ns / 1e6, ns / roundTripNs, kRoundTripGoal * requests,
                ns / (roundTripNs * requests), roundTripNs / 1e3);
}

// The same for a benchmark the reporter kept, with its "requests" (and "connections") counters,
// against the kept round trip. Prints nothing when either did not run.
inline void PrintRoundTripRatio(const FigureReporter& reporter, std::string_view benchmark, const char* label) {
    const Figure* figure = reporter.Find(benchmark);
    const Figure* roundTrip = reporter.Find(kRoundTrip);
    if (!figure || !roundTrip) return;
    const double connections = figure->counters.count("connections") ? figure->Counter("connections") : -1;
    PrintRoundTripRatio(label, figure->ns, figure->Counter("requests"), roundTrip->ns, connections);
}

// Parses the benchmark flags (1 on one it does not know) and runs the benchmarks the flags pick,
// shown by the reporter (the console table when null).
inline int RunBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
