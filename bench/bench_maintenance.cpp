// One poll tick of the I/O Unit Maintenance dialog over 256 running engines (fakes that report a
// step text, changed on every tick for a share of them), offscreen: the GUI thread's cost per
// tick. Goals: well under 5 ms in a Release build, and a tick in which every text changes
// (PollTick/1) costs at most kChangedGoal times one in which none does (PollTick/0): a changed
// text is measured once, not the whole list. An idle tick only asks the 256 engines (about 50 to
// 85 us) while a changed tick also sets, measures and repaints 256 rows (about 3.5 to 5.3 ms), so
// the two measured 57 to 69 x apart; the goal leaves room for a busy machine, and measuring the
// whole list for each changed row would cost hundreds of times more. The ratio is printed at the
// end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
#include "controls/ControlIds.h"
#include "tests/support/OfflineAppServices.h"
#include "tools/CMaintainIOUnitResultsListCtrl.h"
#include "tools/TlvDlgMaintainIOUnit.h"
#include "tools/engine/TlvTransferEngine.h"

namespace {

constexpr double kChangedGoal = 100.0;

int g_tick = 0;
int g_changedShare = 4;  // every engine whose index modulo this is the tick's changes its text

class FakeEngine final : public TlvTransferEngine {
public:
    explicit FakeEngine(int index) : m_index(index) {}
    int StartInstallFirmware(const std::string& ip, const std::string&, int, int, int, bool) override {
        return Start(ip);
    }
    int StartInstallModuleFirmware(const std::string& ip, const std::string&, int, int, int) override {
        return Start(ip);
    }
    int StartInstallIoCoprocessorFirmware(const std::string& ip, const std::string&, int, int) override {
        return Start(ip);
    }
    int StartReadFilenames(const std::string& ip, int, int) override { return Start(ip); }
    int StartReadFile(const std::string& ip, const std::string&, const std::string&, int, int) override {
        return Start(ip);
    }
    int StartWriteFile(const std::string& ip, const std::string&, const std::string&, int, int, bool, bool) override {
        return Start(ip);
    }
    int StartDeleteFile(const std::string& ip, const std::string&, int, int) override { return Start(ip); }
    int StartSaveToFlash(const std::string& ip, int, int) override { return Start(ip); }
    int StartClearFlash(const std::string& ip, int, int) override { return Start(ip); }
    int StartReadFromFlash(const std::string& ip, int, int) override { return Start(ip); }
    int GetStatus(std::string* step) const override {
        if (step) {
            if (g_changedShare > 0 && g_tick % g_changedShare == m_index % g_changedShare) m_step = g_tick;
            *step = "Transferring file, pass " + std::to_string(m_step);
        }
        return CFileManager::kBusy;
    }
    std::string GetStatusText(int) const override { return "Busy"; }
    std::string GetErrorDetail() const override { return {}; }
    void GetFileNames(std::vector<std::string>&) const override {}
    std::string GetIpAddress() const override { return m_address; }
    void Abort() override {}

private:
    int Start(const std::string& ip) {
        m_address = ip;
        return 0;
    }
    int m_index;
    std::string m_address;
    mutable int m_step = 0;
};

void PollTick(benchmark::State& state) {
    g_changedShare = static_cast<int>(state.range(0));
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    CTalvaneMorvApp app(offline.For(ui));
    app.Options().dontBeAnnoying = 1;
    std::vector<std::string> addresses;
    for (int i = 0; i < 256; ++i)
        addresses.push_back("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1));
    int made = 0;
    TlvDlgMaintainIOUnit dialog(
        app, addresses, [&made](const MaintenanceEngineRequest&) { return std::make_unique<FakeEngine>(made++); });
    dialog.show();
    QApplication::processEvents();
    dialog.SelectCommand(MaintenanceCommand::kDeleteFile);
    static_cast<QLineEdit*>(FindControl(&dialog, TlvDlgMaintainIOUnit::kFileName))->setText(QStringLiteral("a.txt"));
    dialog.OnExecute();
    if (dialog.Results()->FollowingCount() != 256) state.SkipWithError("engines did not start");
    for (auto _ : state) {
        ++g_tick;
        dialog.OnPoll();
        QApplication::processEvents();  // the repaint of the rows that changed
    }
    dialog.Results()->RemoveAllRows();
}
BENCHMARK(PollTick)->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    if (const int rc = benchsupport::RunGuiBenchmarks(argc, argv, &reporter)) return rc;
    const benchsupport::Figure* idle = reporter.Find("PollTick/0");
    const benchsupport::Figure* changed = reporter.Find("PollTick/1");
    if (idle && changed && idle->ns > 0) {
        const double ratio = changed->ns / idle->ns;
        std::printf("PollTick/1 against PollTick/0 (goal at most %.1f x): %.2f x %s\n", kChangedGoal, ratio,
                    ratio <= kChangedGoal ? "ok" : "OVER");
    }
    return 0;
}
