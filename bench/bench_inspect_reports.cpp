// The Inspect window's bank reports against the device simulator on loopback TCP: one digital
// bank refresh (the open with its unit-type read, then 67 requests) and one 4096-point analog
// bank refresh (16 modules of 64 channels), reads and report text, beside a single-quadlet round
// trip. At the end each refresh's wall time is printed as a multiple of (its requests x one
// round trip); the goal is at most 1.2. Putting the report into the pane's text box (set once)
// is timed apart.
//
// Loading a custom inspect window runs on the Inspect window's thread as the window opens: a
// file of 250 (and 1,000) integer and float counters each and three groups making 10,000 lines
// with 480-character labels, labels numbered by the counters. Goal: under 0.2 s at both sizes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "bench/GuiBenchSupport.h"
#include "inspect/engine/InspectReports.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "sim/ReportImages.h"

namespace {

devsim::DeviceSimulator& Device() {
    static devsim::DeviceSimulator& device = benchsupport::StartSimulator([](devsim::DeviceSimulator& d) {
        devsim::PresetStatusPage(d);
        devsim::PresetDigitalBank(d, 0x98);
        devsim::PresetAnalogUnit4096(d, 16, 0x7777);  // a type without a catalogue row: 64 channels
    });
    return device;
}

class SilentUi : public platform::UiHooks {
public:
    platform::Answer Message(const std::string&, const std::string&, platform::MessageIcon, platform::Buttons) override {
        return platform::Answer::Ok;
    }
};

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

void DigitalBankRefresh(benchmark::State& state) {
    const benchsupport::SimulatorTraffic traffic(Device());
    for (auto _ : state) {
        std::string text;
        if (Refresh(inspect_reports::kDigitalBank, &text) != 1) state.SkipWithError("refresh failed");
        benchmark::DoNotOptimize(text);
    }
    traffic.Record(state);
}

void AnalogBankRefresh(benchmark::State& state) {
    const benchsupport::SimulatorTraffic traffic(Device());
    for (auto _ : state) {
        std::string text;
        if (Refresh(inspect_reports::kAnalogBank, &text) != 1) state.SkipWithError("refresh failed");
        g_analogReport = std::move(text);
    }
    traffic.Record(state);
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

// counters of each kind, then three groups of one data line repeated to 10,000 lines.
std::string CustomWindowText(int counters) {
    std::string text = "DELIM=TAB\n";
    for (int i = 0; i < counters; ++i) {
        text += "IVAR=I" + std::to_string(i) + "(0,1)\n";
        text += "FVAR=F" + std::to_string(i) + "(0.5,0.25)\n";
    }
    for (int group = 0; group < 3; ++group) {
        const std::string number = std::to_string(group * counters / 3);
        std::string label = "Channel %I" + number + "% at %F" + number + "% - ";
        label.resize(480, 'x');
        text += "BEGINGROUP=ADDRINC:4,ITERATIONS:3331\n";
        text += "dev\tF0D81000\tINT\tINT\tR\t\"" + label + "\"\n";
        text += "ENDGROUP=\n";
    }
    return text;
}

void CustomWindowLoad(benchmark::State& state) {
    const std::string text = CustomWindowText(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        TlvCustomInspectWindow window("bench.ciw");
        window.LoadText(text);
        lines = window.Lines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["file bytes"] = static_cast<double>(text.size());
}

[[maybe_unused]] const auto* const g_roundTrip = benchsupport::RegisterQuadletRoundTrip(Device, 0xF0300020);
BENCHMARK(DigitalBankRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalogBankRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalogReportIntoTheTextBox)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomWindowLoad)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunGuiBenchmarks(argc, argv, &reporter)) return rc;
    benchsupport::PrintRoundTripRatio(reporter, "DigitalBankRefresh", "digital bank refresh");
    benchsupport::PrintRoundTripRatio(reporter, "AnalogBankRefresh", "4096-point analog bank refresh");
    return 0;
}
