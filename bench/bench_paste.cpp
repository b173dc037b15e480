// Pasting an I/O unit into an open tag database, tree nodes included: a mixed unit of the
// largest shipped type (512 positions) with every position configured, 96 PID loops whose
// sources are its points and each other, and 100 memory-map tags, pasted into a database that
// already holds 16 (or 32) such units. Goals: under one second; twice the units cost at most
// 2.2 times the time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvDocTemplate.h"
#include "model/IoUnitPaste.h"
#include "bench/GuiBenchSupport.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/util/ProgramFolders.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitClipboard.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"
#include "platform/UiHooks.h"
#include "tests/support/OfflineAppServices.h"

namespace {

using Masks = TlvModelMasks;
// Used both as the unit's type key and, narrowed to 32 bits, as the third word of its type mask,
// so the two stay in step.
constexpr std::uint64_t kMixed512 = 0x80000000u;
constexpr int kPositions = 512;
// Loops take their inputs from the first 96 analog points and their outputs from the next 96, so 2
// * kLoops must not exceed the 256 analog positions a unit holds.
constexpr int kLoops = 96;
constexpr int kTags = 100;

// The next free id in the list the mask selects, passed back through the out parameter.
int NextId(CIoUnitData& data, const TlvTypeMask& mask) {
    int id = 0;
    data.GetNextId(id, mask);
    return id;
}

// Adds one full unit with its points, loops and tags, and its tree node; returns its id.
int AddFullUnit(CTalvaneMorvApp& app, int n) {
    CIoUnitData& data = app.IoUnitData();
    TlvModelContext& context = app.ModelContext();
    TlvDigitalAnalogIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
    const int unitId = NextId(data, Masks::kIoUnits);
    unit.SetId(unitId);
    unit.SetName(TlvTalvaneString::Formatted("Unit_%d", n));
    unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(kMixed512), 0, 0));
    unit.SetTypeKey(kMixed512);
    unit.SetPointCount(kPositions);
    unit.SetModuleCount(16);
    unit.AllocPointSlots(kPositions, true);
    // Ids of the analog points in position order: 256 of them, one per even position.
    std::vector<int> analogIds;
    for (int p = 0; p < kPositions; ++p) {
        // Even positions are analog and odd ones digital, so 512 positions give 256 of each kind.
        const bool analog = p % 2 == 0;
        const TlvTypeMask mask = analog ? Masks::kAnalogInputPoint : Masks::kDigitalInputPoint;
        const int id = NextId(data, analog ? Masks::kAnalogPoints : Masks::kDigitalPoints);
        const TlvTalvaneString name = TlvTalvaneString::Formatted("P%d_%d", n, p);
        if (analog) {
            TlvAnalogPoint point(name, unitId, p, nullptr, 1, &context);
            point.SetId(id);
            point.SetTypeMask(mask);
            data.AddItem(&point);
            analogIds.push_back(id);
        } else {
            TlvDigitalPoint point(name, unitId, p, nullptr, 1, &context);
            point.SetId(id);
            point.SetTypeMask(mask);
            data.AddItem(&point);
        }
        unit.SetPointSlot(p, {mask, id});
    }
    // Id of the loop added before this one, or -1 before the first; it chains every loop after the
    // first to the one before it.
    int previousLoop = -1;
    for (int l = 0; l < kLoops; ++l) {
        TlvPidLoop loop(1, &context);
        loop.SetId(NextId(data, Masks::kPidLoops));
        loop.SetName(TlvTalvaneString::Formatted("L%d_%d", n, l));
        loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop.ioUnitId = unitId;
        loop.loopIndex = static_cast<std::uint8_t>(l);
        // For l = 0 the input is analog point 0 and the output is analog point 96; for l = 95 they
        // are 95 and 191, so no point is both an input and an output.
        loop.input = static_cast<std::uint32_t>(analogIds[static_cast<std::size_t>(l)]);
        // The first loop takes its setpoint from the host with value 0; each later loop takes it
        // from the previous loop's id.
        loop.setpointSource = previousLoop < 0 ? TlvPidLoop::kFromHost : TlvPidLoop::kFromPidLoop;
        loop.setpoint = static_cast<std::uint32_t>(previousLoop < 0 ? 0 : previousLoop);
        loop.outputPointId = analogIds[static_cast<std::size_t>(l + kLoops)];
        data.AddItem(&loop);
        previousLoop = loop.GetId();
    }
    for (int t = 0; t < kTags; ++t) {
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(unitId);
        // Tags sit 4 bytes apart: t = 0 gives 0xF0D82000 and t = 99 gives 0xF0D8218C.
        tag->SetAddress(0xF0D82000u + 4u * static_cast<std::uint32_t>(t));
        app.Store().MemMapTags().Add(std::move(tag));
    }
    // The unit is added last, once all 512 point slots hold their ids.
    data.AddItem(&unit);
    // A tree node is made only when the context has a tree sink, and the stored unit is updated
    // after the insert.
    if (TlvTreeSink* tree = context.tree) {
        tree->InsertObjectNode(&unit);
        data.UpdateItem(&unit);
    }
    return unitId;
}

void PasteLargestUnit(benchmark::State& state) {
    testsupport::OfflineAppServices offline;
    platform::SilentUiHooks ui;
    const AppServices services = offline.For(ui);
    CTalvaneMorvApp app(services);
    if (!app.InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) {
        state.SkipWithError("start-up failed (is def/ beside the benchmark?)");
        return;
    }
    // Any file left at this path is removed, so each run opens a new database.
    const auto path = std::filesystem::temp_directory_path() / "bench_paste.vnx";
    std::filesystem::remove(path);
    if (!app.DocTemplate().OpenNewDocument(path.string())) {
        state.SkipWithError("no database");
        return;
    }
    int firstUnit = -1;
    // The argument sets how many full units the database holds before the paste: 16 or 32.
    for (int n = 0; n < state.range(0); ++n) {
        const int id = AddFullUnit(app, n);
        if (n == 0) firstUnit = id;
    }
    std::unique_ptr<TlvSelkinItem> unit;
    app.IoUnitData().GetItemById(unit, firstUnit, Masks::kIoUnits);
    // The first unit is copied to clipboard bytes once, outside the timed loop, so only reading
    // and pasting are measured.
    const std::vector<std::uint8_t> bytes =
        CollectIoUnitBundle(static_cast<const TlvIoUnit&>(*unit), app.IoUnitData(), &app.Store())->WriteClipboardBytes();

    for (auto _ : state) {
        // Each iteration decodes the bytes again and pastes them, adding one unit to the database.
        auto bundle = ReadIoUnitClipboardBundle(bytes, &app.ModelContext());
        const auto result = PasteIoUnitBundle(*bundle, app.IoUnitData(), app.Store(), app.ModelContext().tree);
        // Any outcome other than Pasted marks the run as failed rather than timing a paste that
        // did nothing.
        if (result.outcome != IoUnitPasteOutcome::Pasted) state.SkipWithError("nothing pasted");
    }
    // The document is closed before the instance exits, and the file is removed last.
    app.CloseDocument();
    app.ExitInstance();
    std::filesystem::remove(path);
}
// Each paste adds a unit: few iterations keep the database near its size.
BENCHMARK(PasteLargestUnit)->Arg(16)->Arg(32)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunGuiBenchmarks(argc, argv); }
