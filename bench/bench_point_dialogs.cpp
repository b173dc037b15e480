// Opening the two forms of "Configure I/O Points" in stores of 16 and of 32 units, every channel
// of the store configured except half of the listed unit's: the list form on a shared-rack
// digital unit whose analog partner (same unit code, address two up) takes channels, and the tree
// form on a 512-point modular unit, every module filled. Goals: each open well under 0.1 s, and 32
// units cost at most 2.2 times 16 (the partner rule looks its partners up once per fill, never
// once per row). The ratios are printed at the end. Offscreen, Release.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CTalvaneMorvApp.h"
#include "bench/GuiBenchSupport.h"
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

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    const int result = benchsupport::RunGuiBenchmarks(argc, argv, &reporter);
    for (const char* form : {"BM_OpenListForm", "BM_OpenTreeForm"}) {
        const benchsupport::Figure* small = reporter.Find(std::string(form) + "/16");
        const benchsupport::Figure* large = reporter.Find(std::string(form) + "/32");
        if (small != nullptr && large != nullptr && small->ns > 0)
            std::printf("%s: 32 units cost %.2f times 16 (goal: at most 2.2)\n", form, large->ns / small->ns);
    }
    return result;
}
