// The IP assignment window's map: loading a map file of 10,000 mappings and matching 1,000
// requesting units against it as the window does (each unit's mapping found through the MAC
// index). Goal: linear in units plus mappings, the whole well under 100 ms.
//
// Reports from units that each ask once from a MAC address of their own (what a tool that
// exhausts a server's addresses sends), 1,000 and 4,000 of them, against a map of 1,000
// mappings, each taken as the window takes it: merged, its row matched, the counts of its
// buttons read. Goal: the time per report does not grow with the rows already listed.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/util/CMacAddress.h"
#include "tools/engine/AssignIpUnitRows.h"
#include "tools/engine/TlvMacToIpMapFile.h"

namespace {

constexpr int kMappings = 10000;
constexpr int kUnits = 1000;

std::string MacText(int i) {
    char text[18];
    std::snprintf(text, sizeof text, "02-56-4E-%02X-%02X-%02X", (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF);
    return text;
}

// A map file in a temporary folder, removed at the end.
class MapFile {
public:
    MapFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
        std::vector<MacToIpMapping> mappings;
        for (int i = 0; i < kMappings; ++i)
            mappings.push_back({MacText(i), "10." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) + ".1",
                                "255.255.0.0", "unit-" + std::to_string(i), "10.0.0.254", "10.0.0.53"});
        std::string reason;
        TlvMacToIpMapFile::Save(Path(), mappings, reason);
    }
    ~MapFile() {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    std::string Path() const { return m_folder + "/MacToIP.map"; }

private:
    std::string m_folder;
};

void LoadAndMatch(benchmark::State& state) {
    const MapFile file;
    AssignIpUnitRows units;
    for (int i = 0; i < kUnits; ++i) {
        const CMacAddress mac(MacText(i * 7 + 3));
        std::uint8_t bytes[6];
        mac.GetBytes(bytes);
        TlvDhcpUnitRecord record(bytes);
        record.protocol = kDhcpProtocolDhcp;
        record.state = kDhcpStateDiscovered;
        units.Apply(record);
    }
    for (auto _ : state) {
        MacToIpMapText map;
        TlvMacToIpMapFile::Load(file.Path(), map);
        AssignIpUnitRows rows = units;
        const std::vector<int> matched = rows.Match(map.mappings);
        benchmark::DoNotOptimize(matched.data());
        if (map.mappings.size() != kMappings || static_cast<int>(matched.size()) != kUnits)
            state.SkipWithError("the map did not load whole");
    }
}
BENCHMARK(LoadAndMatch)->Unit(benchmark::kMillisecond);

void ReportsFromNewUnits(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    std::vector<MacToIpMapping> mappings;
    for (int i = 0; i < 1000; ++i)
        mappings.push_back({MacText(i * 5), "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                            "255.255.0.0", "unit", "10.0.0.254", "10.0.0.53"});
    std::vector<TlvDhcpUnitRecord> reports;
    for (int i = 0; i < units; ++i) {
        std::uint8_t bytes[6];
        CMacAddress(MacText(i)).GetBytes(bytes);
        TlvDhcpUnitRecord record(bytes);
        record.protocol = kDhcpProtocolDhcp;
        record.state = kDhcpStateDiscovered;
        reports.push_back(record);
    }
    for (auto _ : state) {
        AssignIpUnitRows rows;
        rows.SetMappings(mappings);
        int buttons = 0;
        for (const TlvDhcpUnitRecord& record : reports) {
            const int row = rows.Apply(record);
            rows.MatchRow(row);
            buttons += rows.CountInState(kDhcpStateMapped) + rows.CountStorable();
        }
        benchmark::DoNotOptimize(buttons);
        if (rows.Size() != units) state.SkipWithError("a unit got no row");
    }
    state.counters["per_report"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReportsFromNewUnits)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
