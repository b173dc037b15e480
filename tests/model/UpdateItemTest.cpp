/*
 * Exercises the model data set's UpdateItem, which replaces a stored item with a changed copy sent
 * in. Each test first adds items through AddItem or the ModelTest fixture's helpers. It then
 * changes a local object and passes it to UpdateItem. Finally it reads the stored version back
 * through GetItemById, Fetch or Names. The cases cover in-place updates for every unit and point
 * class, the calls that are refused and return 0, and a rename that moves the item within the name
 * order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ModelTestSupport.h"

using modeltest::ModelTest;
using modeltest::UnitMask;

namespace {

// An empty fixture: it only gives these tests their own suite name over ModelTest's shared `data`
// and helpers.
class UpdateItem : public ModelTest {};

}  // namespace

// Every kind of the data set is updated in place by the stored object's own class, the new
// unit types (bits only in word 2 0x0C000000 or in word 4) included.
TEST_F(UpdateItem, UpdatesEveryKindByItsOwnClass) {
    // A case holds a label that tags every failure message, a factory that builds a fresh item of
    // one class, and the filter mask GetItemById needs to find that class again.
    struct Case {
        const char* kind;
        std::function<std::unique_ptr<TlvSelkinItem>()> make;
        TlvTypeMask filter;
    };
    const std::vector<Case> cases = {
        {"digital unit", [&] { return MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16); }, TlvModelMasks::kIoUnits},
        {"analog unit", [&] { return MakeUnit<TlvAnalogIoUnit>("u", 1, modeltest::kAnalogRack64); }, TlvModelMasks::kIoUnits},
        {"mixed unit", [&] { return MakeUnit<TlvDigitalAnalogIoUnit>("u", 1, modeltest::kMixed512); }, TlvModelMasks::kIoUnits},
        {"new unit, word 2", [&] { return MakeUnit<TlvDigitalAnalogIoUnit>("u", 1, modeltest::kNewStyle32); }, TlvModelMasks::kIoUnits},
        {"new unit, word 4", [&] { return MakeUnit<TlvDigitalAnalogIoUnit>("u", 1, modeltest::kHighWordType); }, TlvModelMasks::kIoUnits},
        {"digital point", [&] { return MakePoint<TlvDigitalPoint>("u", 1, 0, 0, TlvModelMasks::kDigitalInputPoint); }, TlvModelMasks::kDigitalPoints},
        {"analog point", [&] { return MakePoint<TlvAnalogPoint>("u", 1, 0, 0, TlvModelMasks::kAnalogInputPoint); }, TlvModelMasks::kAnalogPoints},
    };
    // Every case clears and rebuilds the lists, so each item is added as id 1 into empty lists and
    // never sits beside the previous case's item.
    for (const Case& c : cases) {
        data.DeleteLists();
        data.CreateItemLists();
        auto item = c.make();
        // ASSERT rather than EXPECT: if the add fails, nothing stored is left to update or
        // compare.
        ASSERT_EQ(data.AddItem(item.get()), 1) << c.kind;
        item->SetDescription("changed");
        // The handle values are only stored and compared, never used as tree items.
        item->SetTreeItem(reinterpret_cast<TlvTreeItem>(0x77));
        // Only units carry addresses and group tree items, so dynamic_cast picks the extra setters
        // that apply to this case.
        if (auto* unit = dynamic_cast<TlvIoUnit*>(item.get())) {
            unit->SetPrimaryAddress("10.0.0.9");
            unit->SetGroupTreeItem(TlvUnitGroupNode::EventReactions, reinterpret_cast<TlvTreeItem>(0x78));
        }
        if (auto* point = dynamic_cast<TlvIoPoint*>(item.get())) point->SetRecordFlag(false);
        // A return of 1 means the stored item with id 1 was found and replaced.
        EXPECT_EQ(data.UpdateItem(item.get()), 1) << c.kind;

        std::unique_ptr<TlvSelkinItem> stored;
        ASSERT_EQ(data.GetItemById(stored, 1, c.filter), 1) << c.kind;
        // typeid on a reference yields the dynamic class, whereas typeid on the pointers would
        // give only the static pointer type; this check shows the update kept the stored object's
        // own class.
        const TlvSelkinItem& storedItem = *stored;
        const TlvSelkinItem& sentItem = *item;
        EXPECT_EQ(typeid(storedItem), typeid(sentItem)) << c.kind;
        EXPECT_EQ(stored->GetDescription(), "changed") << c.kind;
        EXPECT_EQ(stored->GetTreeItem(), reinterpret_cast<TlvTreeItem>(0x77)) << c.kind;
        if (auto* unit = dynamic_cast<TlvIoUnit*>(stored.get())) {
            EXPECT_EQ(unit->GetPrimaryAddress(), "10.0.0.9") << c.kind;
            EXPECT_EQ(unit->GetGroupTreeItem(TlvUnitGroupNode::EventReactions), reinterpret_cast<TlvTreeItem>(0x78));
            // The stored unit's slot count still matches its point count after the replace.
            EXPECT_EQ(unit->GetPointSlotCount(), unit->GetPointCount()) << c.kind;
        }
        if (auto* point = dynamic_cast<TlvIoPoint*>(stored.get())) {
            EXPECT_FALSE(point->GetRecordFlag()) << c.kind;
        }
    }
}

// UpdateItem returns 0 for an item of another class, a sliced base item, an unknown id, a null
// pointer and a plain item.
TEST_F(UpdateItem, RefusesAnotherClassAndUnknownIdsAndPlainItems) {
    auto digital = MakeUnit<TlvDigitalIoUnit>("unit", 1, modeltest::kDigital16);
    ASSERT_EQ(data.AddItem(digital.get()), 1);
    // A mixed unit with the same id and a digital type is not cast into the digital unit.
    auto mixed = MakeUnit<TlvDigitalAnalogIoUnit>("other", 1, modeltest::kDigital16);
    EXPECT_EQ(data.UpdateItem(mixed.get()), 0);
    // Copy-constructing the base class from the digital unit slices it into a plain TlvSelkinItem
    // that still has id 1.
    auto base = std::make_unique<TlvSelkinItem>(*digital);
    EXPECT_EQ(data.UpdateItem(base.get()), 0);
    digital->SetId(2);
    // No item with id 2 was added, so nothing is found to replace.
    EXPECT_EQ(data.UpdateItem(digital.get()), 0);
    EXPECT_EQ(data.UpdateItem(nullptr), 0);

    // The stored name is still "unit", not "other", so none of the refused calls changed the
    // stored item.
    auto stored = Fetch<TlvDigitalIoUnit>(1, TlvModelMasks::kIoUnits);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "unit");

    // Plain items (no model class) are never updated in place.
    auto plain = std::make_unique<TlvSelkinItem>(1);
    plain->SetName("v");
    plain->SetId(3);
    // This type mask matches no model class, so AddItem stores the item but UpdateItem has no
    // class to update it by.
    plain->SetTypeMask(TlvTypeMask(0, 0, 0, 0x8, 0));
    ASSERT_EQ(data.AddItem(plain.get()), 1);
    EXPECT_EQ(data.UpdateItem(plain.get()), 0);
}

TEST_F(UpdateItem, RenameMovesTheItemToItsPlaceInNameOrder) {
    // The rack unit has id 9, and each point below is created with that same 9.
    ASSERT_EQ(data.AddItem(MakeUnit<TlvDigitalIoUnit>("rack", 9, modeltest::kDigital16).get()), 1);
    // Adds three points in name order: alpha id 1, delta id 2, kappa id 3.
    for (const auto& [name, id] : {std::pair{"alpha", 1}, {"delta", 2}, {"kappa", 3}})
        ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvDigitalPoint>(name, id, 9, id, TlvModelMasks::kDigitalInputPoint)));
    auto point = Fetch<TlvDigitalPoint>(1, TlvModelMasks::kDigitalPoints);
    // Renaming alpha to omega moves id 1 from the first place to the last: delta, kappa, omega.
    point->SetName("omega");
    ASSERT_EQ(data.UpdateItem(point.get()), 1);
    EXPECT_EQ(Names(TlvModelMasks::kDigitalPoints), (std::vector<std::string>{"delta", "kappa", "omega"}));
    // Renaming it again to "Beta" moves it back to the front, before delta.
    point->SetName("Beta");
    ASSERT_EQ(data.UpdateItem(point.get()), 1);
    EXPECT_EQ(Names(TlvModelMasks::kDigitalPoints), (std::vector<std::string>{"Beta", "delta", "kappa"}));
    // With the last argument true, the name "beta" finds "Beta", and the old name "alpha" is no
    // longer in use.
    EXPECT_EQ(data.IsNameUsed("beta", TlvModelMasks::kDigitalPoints, true), 1);
    EXPECT_EQ(data.IsNameUsed("alpha", TlvModelMasks::kDigitalPoints, true), 0);
    std::unique_ptr<TlvSelkinItem> out;
    // The item after id 1 ("Beta") in name order is delta, so the rename also moved the item's
    // place for traversal.
    ASSERT_EQ(data.GetItemAfter(out, 1, TlvModelMasks::kDigitalPoints, false), 1);
    EXPECT_EQ(out->GetName(), "delta");
}
