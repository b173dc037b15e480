// The IP assignment window's map: loading a map file of 10,000 mappings and matching 1,000
// requesting units against it as the window does (each unit's mapping found through the MAC
// index). Goal: linear in units plus mappings, the whole well under 100 ms.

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

}  // namespace

BENCHMARK_MAIN();
