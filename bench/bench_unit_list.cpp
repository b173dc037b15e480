// "Configure I/O Units" opened on a tag database of many small serial units (the shape plants have
// when every field device is a unit of its own), at 20,000 and 80,000 units: the list is filled in
// one batch, so the open of 80,000 units stays under a second (it took 21 s filled a row at a time).
// The ratio of the two sizes is printed at the end. Offscreen, Release.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/CTalvaneMorvApp.h"
#include "bench/GeneratedTagDatabase.h"
#include "bench/GuiBenchSupport.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "tests/support/OfflineAppServices.h"

namespace {

struct Program {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
    std::string path;

    explicit Program(int units) {
        path = "/tmp/varnel-bench-unit-list-" + std::to_string(::getpid()) + ".vnx";
        const std::string text = benchdb::ShapeText(benchdb::Shape::SerialUnits, units);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        const AppServices services = offline.For(ui);
        app = std::make_unique<CTalvaneMorvApp>(services);
        if (!app->InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")})) ||
            !app->OpenDocumentFile(path))
            app.reset();
    }
    ~Program() {
        if (app) app->ExitInstance();
        std::remove(path.c_str());
    }
};

void BM_OpenConfigureIoUnits(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    if (!program.app) return state.SkipWithError("start-up or open failed (is def/ beside the benchmark?)");
    for (auto _ : state) {
        TlvDlgConfigureIO dialog(*program.app, -1);
        benchmark::DoNotOptimize(dialog.List()->GetRowCount());
    }
}
BENCHMARK(BM_OpenConfigureIoUnits)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    const int result = benchsupport::RunGuiBenchmarks(argc, argv, &reporter);
    const benchsupport::Figure* small = reporter.Find("BM_OpenConfigureIoUnits/20000/iterations:3");
    const benchsupport::Figure* large = reporter.Find("BM_OpenConfigureIoUnits/80000/iterations:3");
    if (small != nullptr && large != nullptr && small->ns > 0)
        std::printf("BM_OpenConfigureIoUnits: 80,000 units cost %.2f times 20,000, %.0f ms (goal: under 1,000 ms)\n",
                    large->ns / small->ns, large->ns / 1e6);
    return result;
}
