// The Inspect window's bank reports against the device simulator on loopback TCP: one digital
// bank refresh (the open with its unit-type read, then 67 requests) and one 4096-point analog
// bank refresh (16 modules of 64 channels), reads and report text, beside a single-quadlet round
// trip. At the end each refresh's wall time is printed as a multiple of (its requests x one
// round trip); the goal is at most 1.2. Putting the report into the pane's text box (set once)
// is timed apart.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>

#include "inspect/engine/InspectReports.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "sim/ReportImages.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator* device = [] {
        auto* d = new devsim::DeviceSimulator;
        d->EnableLog(false);
        devsim::PresetStatusPage(*d);
        devsim::PresetDigitalBank(*d, 0x98);
        devsim::PresetAnalogUnit4096(*d, 16, 0x7777);  // a type without a catalogue row: 64 channels
        if (!d->Start()) std::fprintf(stderr, "simulator: %s\n", d->ErrorText().c_str());
        return d;
    }();
    return *device;
}

class SilentUi : public platform::UiHooks {
public:
    platform::Answer Message(const std::string&, const std::string&, platform::MessageIcon, platform::Buttons) override {
        return platform::Answer::Ok;
    }
};

struct Figures {
    double seconds = 0;
    double requests = 0;
};
Figures g_roundTrip, g_digital, g_analog;
std::string g_analogReport;

int Refresh(int mode, std::string* text) {
    static SilentUi ui;
    static const DeviceAccessSettings access;
    TlvEthernetConnection connection("bench", 2000, "127.0.0.1", Device().TcpPort());
    TlvFrellIoMemMap4096 client;
    int result = OpenDeviceConnection(access, ui, client, &connection, nullptr, false, false);
    CMM_StatusRead status(std::string{});
    bool type88 = false;
    if (result == 1) result = inspect_reports::ReadReport(mode, client, status, {}, text, &type88);
    return result;
}

void RecordRun(benchmark::State& state, Figures& figures, std::size_t requestsBefore) {
    const double iterations = static_cast<double>(state.iterations());
    figures.requests = static_cast<double>(Device().RequestCount() - requestsBefore) / iterations;
    state.counters["requests"] = figures.requests;
}

void SingleQuadletRoundTrip(benchmark::State& state) {
    TlvFrellIoMemMap client;
    client.OpenEthernet("127.0.0.1", Device().TcpPort(), 1000, false, TlvFrellIoMemMap::kSocketStream);
    client.PollUntilConnected();
    client.SetTimeout(1000);
    std::uint32_t value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(client.ReadQuadlet(0xF0300020, &value));
}

void DigitalBankRefresh(benchmark::State& state) {
    const std::size_t before = Device().RequestCount();
    for (auto _ : state) {
        std::string text;
        if (Refresh(inspect_reports::kDigitalBank, &text) != 1) state.SkipWithError("refresh failed");
        benchmark::DoNotOptimize(text);
    }
    RecordRun(state, g_digital, before);
}

void AnalogBankRefresh(benchmark::State& state) {
    const std::size_t before = Device().RequestCount();
    for (auto _ : state) {
        std::string text;
        if (Refresh(inspect_reports::kAnalogBank, &text) != 1) state.SkipWithError("refresh failed");
        g_analogReport = std::move(text);
    }
    RecordRun(state, g_analog, before);
}

void AnalogReportIntoTheTextBox(benchmark::State& state) {
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString text = QString::fromLatin1(g_analogReport).remove(QLatin1Char('\r'));
    for (auto _ : state) {
        box.setPlainText(text);
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(text.count(QLatin1Char('\n')));
}

BENCHMARK(SingleQuadletRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(DigitalBankRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalogBankRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalogReportIntoTheTextBox)->Unit(benchmark::kMillisecond);

// Keeps each run's mean real time per iteration.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double perIteration = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_name.function_name == "SingleQuadletRoundTrip") g_roundTrip.seconds = perIteration;
            if (run.run_name.function_name == "DigitalBankRefresh") g_digital.seconds = perIteration;
            if (run.run_name.function_name == "AnalogBankRefresh") g_analog.seconds = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatio(const char* name, const Figures& figures) {
    if (g_roundTrip.seconds <= 0 || figures.requests <= 0) return;
    std::printf("%s: %.0f requests, %.3f ms, %.2f x (requests x round trip of %.1f us)\n", name, figures.requests,
                figures.seconds * 1e3, figures.seconds / (figures.requests * g_roundTrip.seconds),
                g_roundTrip.seconds * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio("digital bank refresh", g_digital);
    PrintRatio("4096-point analog bank refresh", g_analog);
    return 0;
}
