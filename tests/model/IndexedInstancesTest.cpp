// The working copies of an indexed feature: loading a unit's stored objects by number, the
// combo labels, and storing the used ones in place of all of the unit's objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TlvFeatureObjects.h"
#include "model/TlvIndexedInstances.h"

namespace {

constexpr int kUnit = 7;
constexpr int kOther = 8;
constexpr int kCount = 128;

using Events = TlvIndexedInstances<TlvDigitalEvent>;

Events MakeEvents() {
    return Events(kUnit, kCount, [](int unit, int n) { return TlvDigitalEvent(unit, n, kCount); });
}

void Add(TlvOwningArray<TlvDigitalEvent>& stored, int unit, int index, std::uint64_t mask, int count = kCount) {
    auto event = std::make_unique<TlvDigitalEvent>(unit, index, count);
    event->GetArea().eventDigitalOn.value = mask;
    stored.Add(std::move(event));
}

// (unit, index, trigger mask) of every stored object, empty entries skipped.
std::vector<std::tuple<int, int, std::uint64_t>> Stored(const TlvOwningArray<TlvDigitalEvent>& stored) {
    std::vector<std::tuple<int, int, std::uint64_t>> out;
    for (const auto& entry : stored.Entries())
        if (entry) out.emplace_back(entry->GetId(), entry->GetIndex(), entry->GetArea().eventDigitalOn.value);
    return out;
}

TEST(IndexedInstancesTest, LoadingCopiesTheUnitsObjectsByNumberAndIgnoresNumbersOutsideTheRange) {
    TlvOwningArray<TlvDigitalEvent> stored;
    Add(stored, kUnit, 17, 0x17);
    Add(stored, kOther, 5, 0x55);
    Add(stored, kUnit, 200, 0x200, 256);  // a number this dialog does not have
    Add(stored, kUnit, 3, 0x3);
    Events events = MakeEvents();
    events.Load(stored);

    struct Row {
        int number;
        bool used;
        std::uint64_t mask;
        const char* label;
    };
    const Row rows[] = {{3, true, 0x3, "3 *"}, {5, false, 0, "5"}, {17, true, 0x17, "17 *"}, {0, false, 0, "0"},
                        {127, false, 0, "127"}};
    const std::vector<std::string> labels = events.Labels();
    ASSERT_EQ(static_cast<std::size_t>(kCount), labels.size());
    for (const Row& row : rows) {
        EXPECT_EQ(row.used, events.IsUsed(row.number)) << row.number;
        EXPECT_EQ(row.mask, events.At(row.number).GetArea().eventDigitalOn.value) << row.number;
        EXPECT_EQ(kUnit, events.At(row.number).GetId()) << row.number;
        EXPECT_EQ(row.label, labels[static_cast<std::size_t>(row.number)]);
    }
    EXPECT_FALSE(events.IsUsed(-1));
    EXPECT_FALSE(events.IsUsed(kCount));
}

TEST(IndexedInstancesTest, StoringReplacesTheUnitsObjectsByTheUsedOnesInNumberOrderKeepingNumbersNotShown) {
    TlvOwningArray<TlvDigitalEvent> stored;
    Add(stored, kUnit, 9, 0x9);
    Add(stored, kOther, 5, 0x55);
    Add(stored, kUnit, 200, 0x200, 256);
    Events events = MakeEvents();
    events.Load(stored);

    events.SetUsed(9, false);  // unused now: not stored again
    events.At(9).SetModified(1);
    events.SetUsed(40, true);
    events.At(40).GetArea().eventDigitalOn.value = 0x40;
    events.SetUsed(2, true);
    events.Store(stored);

    using Entry = std::tuple<int, int, std::uint64_t>;
    // Number 200 lies past this dialog's numbers: it was never shown, and stays as it was.
    EXPECT_EQ((std::vector<Entry>{{kOther, 5, 0x55}, {kUnit, 2, 0}, {kUnit, 40, 0x40}, {kUnit, 200, 0x200}}),
              Stored(stored));
    EXPECT_EQ(6, stored.GetSize());  // the three old entries stay, two of them empty

    const std::vector<bool> modified = events.Modified();
    EXPECT_TRUE(modified[9]);
    EXPECT_FALSE(modified[40]);  // values alone do not mark; the dialog's gathering does
}

}  // namespace
