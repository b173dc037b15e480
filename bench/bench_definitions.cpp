// Start-up must not wait noticeably on the definition files: loading all 13 shipped files
// should take a few milliseconds.

#include <benchmark/benchmark.h>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/ProgramFolders.h"
#include "platform/UiHooks.h"

namespace {

void BM_LoadAllShippedDefinitions(benchmark::State& state) {
    const std::string folder = GetProgramFolder();
    platform::SilentUiHooks ui;
    for (auto _ : state) {
        TlvDefinitionStore store;
        if (store.LoadAtStartUp(folder, ui) != 1) {
            state.SkipWithError("the shipped definition files did not load (is def/ beside the program?)");
            break;
        }
        benchmark::DoNotOptimize(store.AnalogInputModules().GetCount());
    }
}
BENCHMARK(BM_LoadAllShippedDefinitions)->Unit(benchmark::kMillisecond);

void BM_TypeNameOfAUnitMask(benchmark::State& state) {
    TlvDefinitionStore store;
    platform::SilentUiHooks ui;
    if (store.LoadAtStartUp(GetProgramFolder(), ui) != 1) {
        state.SkipWithError("the shipped definition files did not load");
        return;
    }
    const TlvTypeMask mask(0, 0, 0, 0, 4);  // the last identifier of the unit types
    for (auto _ : state) benchmark::DoNotOptimize(store.GetTypeName(mask));
}
BENCHMARK(BM_TypeNameOfAUnitMask);

}  // namespace

BENCHMARK_MAIN();
