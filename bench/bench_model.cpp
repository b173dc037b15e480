// The I/O unit data set at the size of a large tag database. Opening a database fetches and
// stores a point's unit once per point record (up to 512 positions per unit in the shipped
// definitions), and name and id look-ups run against stores of tens of thousands of points.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/CIoUnitData.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"

namespace {

constexpr int kPoints = 50000;
constexpr int kUnitPositions = 512;

struct Store {
    TlvModelContext context;
    CIoUnitData data;
    Store() {
        context.AttachIoUnitData(&data);
        data.CreateItemLists();
    }
};

// A mixed unit of 512 positions, every one holding a point.
void AddFullUnit(Store& store, int id) {
    TlvDigitalAnalogIoUnit unit(1, 8, 0, false, 0.5f, true, false, &store.context);
    unit.SetName(TlvTalvaneString::Formatted("Unit_%d", id));
    unit.SetId(id);
    unit.SetTypeMask(TlvTypeMask(0, 0, 0x80000000u, 0, 0));
    unit.SetTypeKey(0x80000000u);
    unit.SetPointCount(kUnitPositions);
    unit.SetModuleCount(16);
    unit.AllocPointSlots(kUnitPositions, true);
    for (int p = 0; p < kUnitPositions; ++p) unit.AssignPointSlot(TlvModelMasks::kDigitalInputPoint, p, p, 620);
    store.data.AddItem(&unit);
}

std::vector<int> Shuffled(int count, unsigned seed) {
    std::vector<int> n(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) n[static_cast<std::size_t>(i)] = i;
    std::mt19937 rng(seed);
    std::shuffle(n.begin(), n.end(), rng);
    return n;
}

// 50,000 digital points added in a shuffled name order, as a reader of a large file adds them.
std::unique_ptr<Store> PointStore() {
    auto store = std::make_unique<Store>();
    for (int n : Shuffled(kPoints, 3)) {
        TlvDigitalPoint point(TlvTalvaneString::Formatted("Point_%05d", n), n / kUnitPositions, n % kUnitPositions,
                              nullptr, 1, &store->context);
        point.SetId(n);
        point.SetTypeMask(TlvModelMasks::kDigitalInputPoint);
        store->data.AddItem(&point);
    }
    return store;
}

// One point record's worth of unit traffic: fetch the unit copy, change it, store it back.
void BM_GetAndUpdate512PointUnit(benchmark::State& state) {
    Store store;
    AddFullUnit(store, 1);
    int p = 0;
    for (auto _ : state) {
        std::unique_ptr<TlvSelkinItem> item;
        store.data.GetItemById(item, 1, TlvModelMasks::kIoUnits);
        auto* unit = static_cast<TlvIoUnit*>(item.get());
        unit->SetPointSlot(p, {TlvModelMasks::kDigitalInputPoint, p});
        benchmark::DoNotOptimize(store.data.UpdateItem(unit));
        p = (p + 1) % kUnitPositions;
    }
}
BENCHMARK(BM_GetAndUpdate512PointUnit);

void BM_AddPoints50000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PointStore());
}
BENCHMARK(BM_AddPoints50000)->Unit(benchmark::kMillisecond);

void BM_GetItemById50000(benchmark::State& state) {
    auto store = PointStore();
    const auto ids = Shuffled(kPoints, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        std::unique_ptr<TlvSelkinItem> item;
        benchmark::DoNotOptimize(store->data.GetItemById(item, ids[i], TlvModelMasks::kDigitalPoints));
        i = (i + 1) % ids.size();
    }
}
BENCHMARK(BM_GetItemById50000);

void BM_GetItemByName50000(benchmark::State& state) {
    auto store = PointStore();
    std::vector<TlvTalvaneString> names;
    for (int n : Shuffled(kPoints, 9)) names.push_back(TlvTalvaneString::Formatted("POINT_%05d", n));
    std::size_t i = 0;
    for (auto _ : state) {
        std::unique_ptr<TlvSelkinItem> item;
        benchmark::DoNotOptimize(store->data.GetItemByName(item, names[i], TlvModelMasks::kDigitalPoints));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_GetItemByName50000);

void BM_IsNameUsed50000(benchmark::State& state) {
    auto store = PointStore();
    std::vector<TlvTalvaneString> names;
    for (int n : Shuffled(kPoints, 11)) names.push_back(TlvTalvaneString::Formatted("point_%05d", n));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->data.IsNameUsed(names[i], TlvModelMasks::kDigitalPoints, true));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_IsNameUsed50000);

// Racks built from one template: every rack names its 64 points alike, so each name is held
// once per rack. Adding a rack's points and looking a name up must not walk the list from its
// head once a name is held several times (the argument: the racks). Goal, printed after the
// table: 400 racks take at most 2.2 times as long as 200.
void BM_AddTemplateRackPoints(benchmark::State& state) {
    const int racks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Store store;
        for (int rack = 0; rack < racks; ++rack) {
            for (int p = 0; p < 64; ++p) {
                TlvDigitalPoint point(TlvTalvaneString::Formatted("Input_%d", p + 1), rack, p, nullptr, 1, &store.context);
                point.SetId(rack * 64 + p);
                point.SetTypeMask(TlvModelMasks::kDigitalInputPoint);
                store.data.AddItem(&point);
                benchmark::DoNotOptimize(store.data.IsNameUsed(point.GetName(), TlvModelMasks::kDigitalPoints, true));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * racks * 64);
}
BENCHMARK(BM_AddTemplateRackPoints)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

constexpr double kGrowthGoal = 2.2;

// The goal beside its figures, marked "ok" or "OVER", when both sizes ran. Returns whether it
// was missed.
bool PrintGoals(const benchsupport::FigureReporter& reporter) {
    const benchsupport::Figure* half = reporter.Find("BM_AddTemplateRackPoints/200");
    const benchsupport::Figure* full = reporter.Find("BM_AddTemplateRackPoints/400");
    if (!half || !full || half->ns <= 0) return false;
    const double ratio = full->ns / half->ns;
    std::printf("Goals:\n  %-4s BM_AddTemplateRackPoints: 400 racks %.1f ms against 200 racks %.1f ms: x%.2f (goal at "
                "most x%.1f)\n",
                ratio <= kGrowthGoal ? "ok" : "OVER", full->ns / 1e6, half->ns / 1e6, ratio, kGrowthGoal);
    return ratio > kGrowthGoal;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::FigureReporter reporter;
    const int result = benchsupport::RunBenchmarks(argc, argv, &reporter);
    if (PrintGoals(reporter)) std::printf("1 goal OVER\n");
    return result;
}
