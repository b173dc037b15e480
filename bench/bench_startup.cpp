// Start-up of the desktop program to a shown main window (offscreen, no splash): the definition
// files from the program folder, the options and the main window, then the orderly exit.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
#include "framework/util/ProgramFolders.h"
#include "platform/UiHooks.h"
#include "tests/support/OfflineAppServices.h"

namespace {

void StartUpToShownMainWindow(benchmark::State& state) {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    const AppServices services = offline.For(ui);
    for (auto _ : state) {
        CTalvaneMorvApp app(services);
        if (!app.InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) {
            state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
            break;
        }
        QApplication::processEvents();
        app.ExitInstance();
    }
}
BENCHMARK(StartUpToShownMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunGuiBenchmarks(argc, argv); }
