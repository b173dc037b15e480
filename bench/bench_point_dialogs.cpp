// Opening the two forms of "Configure I/O Points" in stores of 16 and of 32 units, every channel
// of the store configured except half of the listed unit's: the list form on a shared-rack
// digital unit whose analog partner (same unit code, address two up) takes channels, and the tree
// form on a 512-point modular unit, every module filled. Goals: each open well under 0.1 s, and 32
// units cost at most 2.2 times 16 (the partner rule looks its partners up once per fill, never
// once per row). The ratios are printed at the end. Offscreen, Release.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/CTalvaneMorvApp.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "tests/support/OfflineAppServices.h"
#include "tests/support/RecordingFileDialogs.h"

namespace {

constexpr std::uint64_t kDigitalRack = 0x2000;
constexpr std::uint64_t kAnalogRack = 0x4000;
constexpr std::uint64_t kModular512 = 0x80000000;
const TlvTypeMask kDigitalIn{0x40000000u, 0, 0, 0, 0};
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
constexpr int kWideInput = 640;    // 32 channels
constexpr int kRackInput = 620;    // 4 channels
constexpr int kAnalogInput = 1004;  // 2 channels

// The program with a new database of that many units: a shared rack (digital units at addresses
// 4 and 5, the analog unit at 6) and 512-point modular units for the rest.
struct Program {
    testsupport::OfflineAppServices offline;
    testsupport::RecordingFileDialogs files;
    platform::SilentUiHooks ui;
    std::unique_ptr<CTalvaneMorvApp> app;
    std::string path;
    int listedUnit = -1;
    int treeUnit = -1;

    explicit Program(int units) {
        path = "/tmp/varnel-bench-points-" + std::to_string(::getpid()) + "-" + std::to_string(units) + ".vnx";
        std::filesystem::remove(path);
        AppServices services = offline.For(ui);
        services.fileDialogs = &files;
        app = std::make_unique<CTalvaneMorvApp>(services);
        if (!app->InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) {
            app.reset();
            return;
        }
        files.answers.push_back(QString::fromStdString(path));
        if (app->OnFileNew() == nullptr) {
            app.reset();
            return;
        }
        listedUnit = AddUnit<TlvDigitalIoUnit>("D4", kDigitalRack, 4);
        AddUnit<TlvDigitalIoUnit>("D5", kDigitalRack, 5);
        AddUnit<TlvAnalogIoUnit>("A6", kAnalogRack, 6);
        for (int n = 3; n < units; ++n) {
            const int id = AddUnit<TlvDigitalAnalogIoUnit>(("M" + std::to_string(n)).c_str(), kModular512, n + 16);
            if (treeUnit < 0) treeUnit = id;
        }
        Fill();
    }
    ~Program() {
        if (app) {
            app->CloseDocument();
            app->ExitInstance();
        }
        std::filesystem::remove(path);
    }

    CIoUnitData& Data() { return app->IoUnitData(); }

    template <typename Unit>
    int AddUnit(const char* name, std::uint64_t type, int address) {
        Unit unit(1, 8, 0, false, 0.5f, true, false, &app->ModelContext());
        unit.SetName(name);
        int id = 0;
        Data().GetNextId(id, TlvModelMasks::kIoUnits);
        unit.SetId(id);
        unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(type), 0, static_cast<std::uint32_t>(type >> 32)));
        unit.SetTypeKey(type);
        unit.SetSerialAddress(static_cast<std::uint16_t>(address));
        if (const auto* d = app->Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(type),
                                                                          static_cast<std::uint32_t>(type >> 32))) {
            unit.SetPointCount(d->GetPointCount());
            unit.SetModuleCount(d->GetModuleCount());
        }
        unit.AllocPointSlots(unit.GetPointCount(), true);
        unit.AllocModuleSlots();
        Data().AddItem(&unit);
        return id;
    }

    // Every module and channel of every unit configured, but the even channels of the listed unit.
    void Fill() {
        std::vector<std::unique_ptr<TlvSelkinItem>> units;
        std::unique_ptr<TlvSelkinItem> item;
        for (Data().GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
             Data().GetNextItem(item, TlvModelMasks::kIoUnits, false))
            units.push_back(item->CloneItem());
        for (const auto& entry : units) {
            auto* unit = dynamic_cast<TlvIoUnit*>(entry.get());
            const bool analog = unit->GetTypeMask().Intersects(TlvModelMasks::kAnalogUnitTypes);
            const int definition = analog ? kAnalogInput : unit->GetPointsPerModule() >= 32 ? kWideInput : kRackInput;
            const TlvTypeMask& mask = analog ? kAnalogIn : kDigitalIn;
            for (int m = 0; m < unit->GetModuleCount(); ++m) unit->SetModuleSlot(m, {mask, definition});
            for (int p = 0; p < unit->GetPointCount(); ++p) {
                if (unit->GetId() == listedUnit && p % 2 == 0) continue;
                std::unique_ptr<TlvIoPoint> point;
                if (analog) point = std::make_unique<TlvAnalogPoint>(1, &app->ModelContext());
                else point = std::make_unique<TlvDigitalPoint>(1, &app->ModelContext());
                const TlvTypeMask list = analog ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints;
                int id = 0;
                Data().GetNextId(id, list);
                point->SetId(id);
                point->SetName(("P" + std::to_string(unit->GetId()) + "_" + std::to_string(p)).c_str());
                point->SetTypeMask(mask);
                point->SetIoUnitId(unit->GetId());
                point->SetPointIndex(p);
                point->SetModuleDefinitionId(definition);
                Data().AddItem(point.get());
                unit->AssignPointSlot(mask, id, p, definition);
            }
            Data().UpdateItem(unit);
        }
    }
};

std::map<std::string, std::map<int, double>> g_seconds;

void BM_OpenListForm(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    if (!program.app) return state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
    for (auto _ : state) {
        TlvDlgConfigurePoint dialog(*program.app, program.listedUnit, -1);
        benchmark::DoNotOptimize(dialog.UnitId());
    }
}
BENCHMARK(BM_OpenListForm)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_OpenTreeForm(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    if (!program.app) return state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
    for (auto _ : state) {
        std::unique_ptr<TlvSelkinItem> item;
        program.Data().GetItemById(item, program.treeUnit, TlvModelMasks::kIoUnits);
        TlvDlgConfigurePoint2 dialog(*program.app, program.treeUnit, CIoUnitData::As<TlvIoUnit>(std::move(item)));
        benchmark::DoNotOptimize(dialog.Tree());
    }
}
BENCHMARK(BM_OpenTreeForm)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Keeps each run's time per open, to print the 32-to-16 ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0) {
                const std::string name = run.benchmark_name();
                const auto slash = name.find('/');
                g_seconds[name.substr(0, slash)][std::atoi(name.c_str() + slash + 1)] =
                    run.GetAdjustedRealTime() / 1000.0;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [form, times] : g_seconds)
        if (times.count(16) != 0 && times.count(32) != 0 && times.at(16) > 0)
            std::printf("%s: 32 units cost %.2f times 16 (goal: at most 2.2)\n", form.c_str(),
                        times.at(32) / times.at(16));
    return 0;
}
