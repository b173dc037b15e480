// An Inspect window left watching a device: the Status Read pane refreshed a few thousand times
// against the device simulator on loopback, with the alert sign on show and the window drawn
// after each refresh as a window on screen is. Memory must stay flat: the figure printed is the
// growth of the resident set per refresh over the run (after a warm-up); goal: under 100 bytes
// (a new alert image at every refresh once cost about 2.3 KB each).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
#include "inspect/InspectPanesRegistration.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/engine/InspectMenus.h"
#include "sim/ReportImages.h"
#include "tests/support/OfflineAppServices.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        devsim::PresetStatusPage(d);
        d.SetQuadlet(0xF03A0004, 2002);  // a built-in warning: the alert sign shows
    });
    return device;
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void WaitIdle(TlvDlgInspectMemMap& window) {
    QElapsedTimer timer;
    timer.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (window.IsDeviceJobRunning() && timer.elapsed() < 10000);
}

void Refresh(TlvDlgInspectMemMap& window) {
    window.OnCommand(inspect_commands::kCommitAndRefresh);
    WaitIdle(window);
    window.grab();  // drawn, the alert sign with it
}

void StatusReadRefreshMemory(benchmark::State& state) {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    CTalvaneMorvApp app(offline.For(ui));
    RegisterInspectPanes(app);
    TlvDlgInspectMemMap window(app, std::string("127.0.0.1"), true, Device().TcpPort(), 2000);
    window.show();
    WaitIdle(window);
    for (int k = 0; k < 200; ++k) Refresh(window);  // caches and pools filled
    const long before = ResidentBytes();
    long refreshes = 0;
    for (auto _ : state) {
        Refresh(window);
        ++refreshes;
    }
    const long grown = ResidentBytes() - before;
    state.counters["bytes_per_refresh"] = refreshes ? static_cast<double>(grown) / static_cast<double>(refreshes) : 0;
    std::printf("status read refresh: %ld refreshes, resident set grew %ld bytes (%.1f per refresh; goal < 100)\n",
                refreshes, grown, refreshes ? static_cast<double>(grown) / static_cast<double>(refreshes) : 0.0);
}
BENCHMARK(StatusReadRefreshMemory)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunGuiBenchmarks(argc, argv); }
