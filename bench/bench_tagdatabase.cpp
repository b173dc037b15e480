// Writing and reading tag database files. A generator builds N large units through the model
// (not through text): 512 positions on 16 modules each, 8 modules of 32 digital inputs, 4 of 32
// digital outputs and 4 of 8 analog inputs; 8 PID loops of both kinds on those points; every
// communication feature in use (e-mail, 4 event messages, PPP, 2 serial module ports, the SNMP
// agent with 2 communities and 2 hosts, streaming); and the full feature tables of each unit: 64
// alarm events, 128 old and 512 expanded digital events, 32 serial and 32 Wiegand events, 64 log
// points, 16 of each module kind, 10,240 scratch-pad integers and floats, 1,024 64-bit integers,
// 64 strings and one of every single setting. The counters give the file's lines and bytes; the
// byte rate is the file size over the time of one write or one read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/GeneratedTagDatabase.h"
#include "storage/TagDatabaseReader.h"

namespace {

using benchdb::Database;
using benchdb::Definitions;
using benchdb::GeneratedText;

void Report(benchmark::State& state, const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_WriteTagDatabase(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    Database db;
    for (int n = 0; n < state.range(0); ++n) db.AddUnit(n);
    std::string text;
    for (auto _ : state) {
        std::string reason;
        WriteTagDatabaseText(db.model, text, &reason);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, text);
}
BENCHMARK(BM_WriteTagDatabase)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ReadTagDatabase(benchmark::State& state) {
    if (!Definitions()) return state.SkipWithError("the shipped definition files did not load");
    const std::string text = GeneratedText(static_cast<int>(state.range(0)));
    const std::string path = "/tmp/varnel-bench-" + std::to_string(::getpid()) + ".vnx";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        state.ResumeTiming();
        std::string report;
        const int result = ReadTagDatabaseFile(db->model, path, &report, nullptr);
        if (result != 0) {
            state.SkipWithError(report.c_str());
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    Report(state, text);
}
BENCHMARK(BM_ReadTagDatabase)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
