// Item lists at the size of a large tag database: adding, name checks and id look-ups on
// 50,000 items must stay far from quadratic.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "framework/objects/TlvSelkinItemList.h"

namespace {

// The item count shared by the fills and by the id range, which runs from 0 to 49,999.
constexpr int kItems = 50000;

// Names in a shuffled order so name-sorted adds land all over the list.
std::vector<int> ShuffledNumbers() {
    std::vector<int> n(kItems);
    for (int i = 0; i < kItems; ++i) n[static_cast<std::size_t>(i)] = i;
    // The fixed seed gives every run and every sort mode the same order.
    std::mt19937 rng(7);
    std::shuffle(n.begin(), n.end(), rng);
    return n;
}

// Names and ids both come from n, so each is unique. For example, n = 42 gives "Point_00042" with
// id 42.
std::unique_ptr<TlvSelkinItem> MakeItem(int n) {
    auto item = std::make_unique<TlvSelkinItem>(1);
    item->SetName(TlvTalvaneString::Formatted("Point_%05d", n));
    item->SetId(n);
    item->SetTypeMask({0, 1, 0, 0, 0});
    return item;
}

std::unique_ptr<TlvSelkinItemList> FilledList(int sortMode) {
    auto list = std::make_unique<TlvSelkinItemList>(TlvTypeMask(0, 0x30000003, 0, 0, 0), sortMode);
    for (int n : ShuffledNumbers()) list->Add(MakeItem(n));
    return list;
}

void BM_Add50000(benchmark::State& state) {
    const int sortMode = static_cast<int>(state.range(0));
    const auto numbers = ShuffledNumbers();
    for (auto _ : state) {
        // The list is rebuilt inside the timed loop, so each iteration measures a full fill from
        // empty, item creation included.
        TlvSelkinItemList list(TlvTypeMask(0, 0x30000003, 0, 0, 0), sortMode);
        for (int n : numbers) list.Add(MakeItem(n));
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Add50000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_IsNameUsed(benchmark::State& state) {
    const auto list = FilledList(1);
    const int ignoreCase = static_cast<int>(state.range(0));
    std::vector<TlvTalvaneString> names;
    // Names with odd i are upper case, so they match only when case is ignored. Names with even i
    // match under either setting.
    for (int i = 0; i < kItems; ++i) names.push_back(TlvTalvaneString::Formatted(i % 2 ? "POINT_%05d" : "Point_%05d", i));
    const TlvTalvaneString missing("point_x");
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->IsNameUsed(names[static_cast<std::size_t>(n)], ignoreCase));
        benchmark::DoNotOptimize(list->IsNameUsed(missing, ignoreCase));
        // 7919 is prime and shares no factor with 50,000, so the steps visit every index before
        // repeating and jump across the list.
        n = (n + 7919) % kItems;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_IsNameUsed)->Arg(0)->Arg(1);

void BM_FindById(benchmark::State& state) {
    const auto list = FilledList(1);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->FindById(n));
        // Ids are never negative, so this always measures a miss.
        benchmark::DoNotOptimize(list->FindById(-5));
        n = (n + 7919) % kItems;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FindById);

// The whole fill as the unique-name path does it: one name check per added item.
void BM_AddWithNameCheck50000(benchmark::State& state) {
    const auto numbers = ShuffledNumbers();
    for (auto _ : state) {
        TlvSelkinItemList list(TlvTypeMask(0, 0x30000003, 0, 0, 0), 1);
        for (int n : numbers) {
            auto item = MakeItem(n);
            // Every name is distinct, so each check fails and all 50,000 items are added.
            if (!list.IsNameUsed(item->GetName(), 1)) list.Add(std::move(item));
        }
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(BM_AddWithNameCheck50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
