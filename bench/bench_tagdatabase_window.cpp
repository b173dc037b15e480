// Opening a generated tag database (bench/GeneratedTagDatabase.h) in the desktop program: the
// file read into the store and the database window's tree filled, then the database closed.
// The same read and close without the window gives the tree's share. Offscreen, no splash.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>

#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "bench/GeneratedTagDatabase.h"
#include "bench/GuiBenchSupport.h"
#include "tests/support/OfflineAppServices.h"

namespace {

// The application with a generated database of that many units in a file.
struct Program {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
    std::string path;

    explicit Program(int units) {
        path = "/tmp/varnel-bench-window-" + std::to_string(::getpid()) + ".vnx";
        const std::string text = benchdb::GeneratedText(units);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        const AppServices services = offline.For(ui);
        app = std::make_unique<CTalvaneMorvApp>(services);
        if (!app->InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) app.reset();
    }
    ~Program() {
        if (app) app->ExitInstance();
        std::remove(path.c_str());
    }
};

void BM_OpenAndFillTree(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    if (!program.app) return state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
    for (auto _ : state) {
        if (!program.app->OpenDocumentFile(program.path)) {
            state.SkipWithError("the generated database did not open");
            break;
        }
        program.app->CloseDocument();
    }
}
BENCHMARK(BM_OpenAndFillTree)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_OpenWithoutWindow(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    if (!program.app) return state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
    for (auto _ : state) {
        CTalvaneMorvDoc document(*program.app);
        if (!document.OnOpenDocument(program.path)) {
            state.SkipWithError("the generated database did not open");
            break;
        }
        document.OnCloseDocument();
    }
}
BENCHMARK(BM_OpenWithoutWindow)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunGuiBenchmarks(argc, argv); }
