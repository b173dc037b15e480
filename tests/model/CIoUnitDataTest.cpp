/*
 * Exercises CIoUnitData, the item store of a data set, through the ModelTest fixture's data and
 * context. Items carry a name, an id and a type mask, and the mask picks which of the fifteen
 * lists of TlvItemListsManager holds the item. Each list keeps items in name order ignoring case,
 * with its own walk position and id counter. The tests check that adding and getting copy items,
 * and how counts and lookups treat an exact mask. They also check which operations move the stored
 * walk position, and that every operation returns 0 once the lists are deleted.
 */
#include <gtest/gtest.h>

#include "framework/objects/TlvItemListsManager.h"

#include <functional>

#include "ModelTestSupport.h"

using modeltest::ModelTest;

namespace {

constexpr TlvTypeMask kVarMask{0, 0, 0, 0x8, 0};  // list 0

// Builds a caller-owned item; AddItem keeps its own copy, so the unique_ptr may be dropped right
// after the call.
std::unique_ptr<TlvSelkinItem> Item(const char* name, int id, const TlvTypeMask& mask = kVarMask) {
    auto item = std::make_unique<TlvSelkinItem>(1);
    item->SetName(name);
    item->SetId(id);
    item->SetTypeMask(mask);
    return item;
}

class DataSet : public ModelTest {
protected:
    void AddAll(std::initializer_list<std::pair<const char*, int>> items, const TlvTypeMask& mask = kVarMask) {
        // Each add must return 1; an ASSERT failure inside this void helper ends the helper, not
        // the calling test.
        for (const auto& [name, id] : items) ASSERT_EQ(data.AddItem(Item(name, id, mask).get()), 1);
    }
};

}  // namespace

TEST_F(DataSet, AddsInNameOrderIgnoringCaseInFrontOfEqualNames) {
    AddAll({{"pump1", 0}, {"PUMP3", 1}, {"Pump2", 2}});
    // Case is ignored in ordering, giving pump1, Pump2, PUMP3.
    EXPECT_EQ(Names(kVarMask), (std::vector<std::string>{"pump1", "Pump2", "PUMP3"}));
    AddAll({{"PUMP2", 3}});
    // A name equal ignoring case goes in front of those already stored, so PUMP2 lands ahead of
    // Pump2.
    EXPECT_EQ(Names(kVarMask), (std::vector<std::string>{"pump1", "PUMP2", "Pump2", "PUMP3"}));
}

TEST_F(DataSet, GettersHandOutCopiesAndAddKeepsNoCallerObject) {
    auto mine = Item("alpha", 7);
    ASSERT_EQ(data.AddItem(mine.get()), 1);
    // The change made after adding must not show up below: AddItem stored a copy.
    mine->SetDescription("changed after adding");

    std::unique_ptr<TlvSelkinItem> a, b;
    ASSERT_EQ(data.GetItemById(a, 7, kVarMask), 1);
    ASSERT_EQ(data.GetItemById(b, 7, kVarMask), 1);
    // Each get returns a new copy, distinct from the other copy and from the stored object that
    // FindItemByName exposes.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), data.FindItemByName("alpha"));
    EXPECT_TRUE(a->GetDescription().IsEmpty());
    EXPECT_EQ(a->GetContext(), &context);  // the data set gives stored items its context

    a->SetDescription("edited");
    // Editing one copy leaves the stored item, and so the next copy, unchanged.
    ASSERT_EQ(data.GetItemById(b, 7, kVarMask), 1);
    EXPECT_TRUE(b->GetDescription().IsEmpty());
}

TEST_F(DataSet, DuplicateIdsAreStoredAndTheFirstInNameOrderWins) {
    // Both items with id 4 are kept, and the lookup returns the first in name order: beta before
    // zeta.
    AddAll({{"zeta", 4}, {"beta", 4}});
    std::unique_ptr<TlvSelkinItem> found;
    ASSERT_EQ(data.GetItemById(found, 4, kVarMask), 1);
    EXPECT_EQ(found->GetName(), "beta");
    int count = -1;
    ASSERT_EQ(data.GetItemCount(count, kVarMask, false), 1);
    EXPECT_EQ(count, 2);
}

TEST_F(DataSet, CountsAndIds) {
    AddAll({{"a", 0}, {"b", 1}});
    // Bit 0x10 of word 3 also falls within list 0's mask, so c joins the same list as a and b.
    auto odd = Item("c", 2, TlvTypeMask(0, 0, 0, 0x10, 0));
    ASSERT_EQ(data.AddItem(odd.get()), 1);
    int count = -1;
    EXPECT_EQ(data.GetItemCount(count, kVarMask, false), 1);
    EXPECT_EQ(count, 3);
    // Exact counting keeps only items whose mask equals kVarMask: 2 of the 3.
    EXPECT_EQ(data.GetItemCount(count, kVarMask, true), 1);
    EXPECT_EQ(count, 2);
    // Bit 0x4 of word 3 belongs to no list; the call still succeeds and reports 0.
    EXPECT_EQ(data.GetItemCount(count, TlvTypeMask(0, 0, 0, 0x4, 0), false), 1);  // no list for it
    EXPECT_EQ(count, 0);
    EXPECT_EQ(data.HasItems(kVarMask), 1);
    EXPECT_EQ(data.HasItems(TlvModelMasks::kIoUnits), 0);

    int id = -1;
    // GetNextId hands out 0, 1, 2 on successive calls for one list.
    for (int expected : {0, 1, 2}) {
        ASSERT_EQ(data.GetNextId(id, TlvModelMasks::kDigitalPoints), 1);
        EXPECT_EQ(id, expected);
    }
    ASSERT_EQ(data.GetNextId(id, TlvModelMasks::kAnalogPoints), 1);
    EXPECT_EQ(id, 0);  // each list counts for itself
    // After DeleteLists every call returns 0 and counts read 0. CreateItemLists rebuilds once and
    // returns 0 while lists exist, and the id counter starts again at 0.
    data.DeleteLists();
    EXPECT_EQ(data.GetItemCount(count, kVarMask, false), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(data.GetNextId(id, TlvModelMasks::kDigitalPoints), 0);
    ASSERT_EQ(data.CreateItemLists(), 1);
    EXPECT_EQ(data.CreateItemLists(), 0);
    ASSERT_EQ(data.GetNextId(id, TlvModelMasks::kDigitalPoints), 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(data.HasItems(kVarMask), 0);
}

TEST_F(DataSet, EveryOperationFailsWithoutLists) {
    data.DeleteLists();
    auto item = Item("a", 1);
    std::unique_ptr<TlvSelkinItem> out;
    int value = 5;
    // A non-null sentinel handle shows that a failing GetListTreeItem leaves its output untouched.
    TlvTreeItem handle = reinterpret_cast<TlvTreeItem>(1);
    EXPECT_EQ(data.AddItem(item.get()), 0);
    EXPECT_EQ(data.UpdateItem(item.get()), 0);
    EXPECT_EQ(data.HasItems(kVarMask), 0);
    EXPECT_EQ(data.GetItemById(out, 1, kVarMask), 0);
    EXPECT_EQ(data.GetItemByName(out, "a", kVarMask), 0);
    EXPECT_EQ(data.GetItemByNameInAnyList(out, "a"), 0);
    EXPECT_EQ(data.FindItemByName("a"), nullptr);
    EXPECT_EQ(data.GetFirstItem(out, kVarMask, false), 0);
    EXPECT_EQ(data.GetNextItem(out, kVarMask, false), 0);
    EXPECT_EQ(data.GetItemAfter(out, 1, kVarMask, false), 0);
    EXPECT_EQ(data.GetItemBefore(out, 1, kVarMask, false), 0);
    EXPECT_EQ(data.GetNextId(value, kVarMask), 0);
    EXPECT_EQ(data.IsNameUsed("a", kVarMask, true), 0);
    EXPECT_EQ(data.RemoveItemById(out, 1, kVarMask), 0);
    EXPECT_EQ(data.RemoveItemByName(out, "a", kVarMask), 0);
    EXPECT_EQ(data.GetListTreeItem(handle, kVarMask), 0);
    EXPECT_EQ(handle, reinterpret_cast<TlvTreeItem>(1));
    EXPECT_EQ(data.SetListTreeItem(nullptr, kVarMask), 0);
    EXPECT_EQ(data.AddItem(nullptr), 0);
}

TEST_F(DataSet, WalksAfterAndBeforeAnItem) {
    AddAll({{"a", 10}, {"b", 11}, {"c", 12}, {"d", 13}});
    // bb has mask 0x10 and sorts between b and c in the same list, so exact walks skip it.
    auto other = Item("bb", 14, TlvTypeMask(0, 0, 0, 0x10, 0));
    ASSERT_EQ(data.AddItem(other.get()), 1);
    std::unique_ptr<TlvSelkinItem> out;

    // After id 10 comes b, and the next step gives bb because non-exact walks include it.
    ASSERT_EQ(data.GetItemAfter(out, 10, kVarMask, false), 1);
    EXPECT_EQ(out->GetName(), "b");
    ASSERT_EQ(data.GetNextItem(out, kVarMask, false), 1);
    EXPECT_EQ(out->GetName(), "bb");
    ASSERT_EQ(data.GetItemAfter(out, 11, kVarMask, true), 1);  // steps over "bb"
    EXPECT_EQ(out->GetName(), "c");
    // Before c comes b when exact and bb otherwise. Before the first item the call still succeeds,
    // with a null result.
    ASSERT_EQ(data.GetItemBefore(out, 12, kVarMask, true), 1);
    EXPECT_EQ(out->GetName(), "b");
    ASSERT_EQ(data.GetItemBefore(out, 12, kVarMask, false), 1);
    EXPECT_EQ(out->GetName(), "bb");
    ASSERT_EQ(data.GetItemBefore(out, 10, kVarMask, false), 1);
    EXPECT_EQ(out, nullptr);

    // Past the last item or from an unknown id, the result is null with success, and the next
    // GetNextItem also gives null.
    ASSERT_EQ(data.GetItemAfter(out, 13, kVarMask, false), 1);  // the last item
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(data.GetItemAfter(out, 99, kVarMask, false), 1);  // unknown: the walk ends
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(data.GetNextItem(out, kVarMask, false), 1);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(data.GetFirstItem(out, kVarMask, false), 1);
    EXPECT_EQ(out->GetName(), "a");
    // Bit 0x20 finds list 0, but no item has exactly that mask, so the exact walk gives null.
    ASSERT_EQ(data.GetFirstItem(out, TlvTypeMask(0, 0, 0, 0x20, 0), true), 1);  // no item has it
    EXPECT_EQ(out, nullptr);
}

// Which operations move the walk of a list: after GetFirstItem gave "a", GetNextItem gives "b"
// unless the operation moved the stored position.
TEST_F(DataSet, OnlyTheWalkingOperationsMoveTheStoredPosition) {
    struct Case {
        const char* name;
        bool moves;
        std::function<void(CIoUnitData&)> op;
    };
    std::unique_ptr<TlvSelkinItem> out;
    int value = 0;
    const std::vector<Case> cases = {
        {"AddItem", true, [](CIoUnitData& d) { d.AddItem(Item("aa", 50).get()); }},
        {"IsNameUsed", true, [](CIoUnitData& d) { d.IsNameUsed("c", kVarMask, true); }},
        {"IsNameUsed exact, missing", true, [](CIoUnitData& d) { d.IsNameUsed("C", kVarMask, false); }},
        {"RemoveItemById", true, [&](CIoUnitData& d) { d.RemoveItemById(out, 13, kVarMask); }},
        {"RemoveItemByName", true, [&](CIoUnitData& d) { d.RemoveItemByName(out, "d", kVarMask); }},
        {"GetItemCount exact", true, [&](CIoUnitData& d) { d.GetItemCount(value, kVarMask, true); }},
        {"GetItemCount", false, [&](CIoUnitData& d) { d.GetItemCount(value, kVarMask, false); }},
        {"GetItemById", false, [&](CIoUnitData& d) { d.GetItemById(out, 13, kVarMask); }},
        {"GetItemByName", false, [&](CIoUnitData& d) { d.GetItemByName(out, "d", kVarMask); }},
        {"GetItemByNameInAnyList", false, [&](CIoUnitData& d) { d.GetItemByNameInAnyList(out, "d"); }},
        {"FindItemByName", false, [](CIoUnitData& d) { d.FindItemByName("d"); }},
        {"UpdateItem", false, [](CIoUnitData& d) { d.UpdateItem(Item("d", 13).get()); }},
        {"HasItems", false, [](CIoUnitData& d) { d.HasItems(kVarMask); }},
        {"GetNextId", false, [&](CIoUnitData& d) { d.GetNextId(value, kVarMask); }},
        {"other list", false, [](CIoUnitData& d) { d.AddItem(Item("x", 1, TlvModelMasks::kAnalogPoints).get()); }},
    };
    // Lists are rebuilt for every case: GetFirstItem gives a, the operation runs, then GetNextItem
    // follows. Any result but b, null included, counts as moved. IsNameUsed and exact GetItemCount
    // move the position, while lookups by id or name and adding to another list do not.
    for (const Case& c : cases) {
        data.DeleteLists();
        data.CreateItemLists();
        AddAll({{"a", 10}, {"b", 11}, {"c", 12}, {"d", 13}});
        ASSERT_EQ(data.GetFirstItem(out, kVarMask, false), 1);
        c.op(data);
        ASSERT_EQ(data.GetNextItem(out, kVarMask, false), 1);
        const bool moved = !out || out->GetName() != "b";
        EXPECT_EQ(moved, c.moves) << c.name;
    }
}

TEST_F(DataSet, NamesAndRemoval) {
    AddAll({{"abc", 1}, {"Pump", 2}});
    auto unit = Item("Abc", 3, TlvModelMasks::kIoUnits);
    ASSERT_EQ(data.AddItem(unit.get()), 1);
    // With true the name test ignores case; with false the name must match exactly. Abc in the
    // unit list does not count for kVarMask.
    EXPECT_EQ(data.IsNameUsed("ABC", kVarMask, true), 1);
    EXPECT_EQ(data.IsNameUsed("ABC", kVarMask, false), 0);
    EXPECT_EQ(data.IsNameUsed("abc", kVarMask, false), 1);

    std::unique_ptr<TlvSelkinItem> out;
    ASSERT_EQ(data.GetItemByName(out, "PUMP", kVarMask), 1);
    EXPECT_EQ(out->GetId(), 2);
    // A failed lookup also resets out to null.
    EXPECT_EQ(data.GetItemByName(out, "PUMP", TlvModelMasks::kIoUnits), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(data.GetItemByNameInAnyList(out, "ABC"), 1);
    EXPECT_EQ(out->GetName(), "abc");  // list 0 comes before the unit list
    // FindItemByName ignores case and returns the stored object itself, not a copy.
    TlvSelkinItem* stored = data.FindItemByName("pump");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetId(), 2);

    // Removal by name matches case exactly, so PUMP removes nothing, yet the call returns 1 with
    // out null.
    ASSERT_EQ(data.RemoveItemByName(out, "PUMP", kVarMask), 1);  // the exact name only
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(data.RemoveItemById(out, 2, kVarMask), 1);
    // RemoveItemById hands the stored object to out, which now owns what stored points to.
    EXPECT_EQ(out.get(), stored);  // the stored object itself
    EXPECT_EQ(data.GetItemById(out, 2, kVarMask), 0);
    ASSERT_EQ(data.RemoveItemByName(out, "abc", kVarMask), 1);
    EXPECT_EQ(out->GetId(), 1);
    EXPECT_EQ(data.HasItems(kVarMask), 0);
}

TEST(CIoUnitData, NameStartsWithLetter) {
    // Only an ASCII letter may come first; a digit, underscore, space or byte above 0x7F is
    // refused, while later characters may be anything.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"1abc", false}, {"_x", false}, {" a", false}, {"\xC4pfel", false},
        {"a", true}, {"Z9", true}, {"m_", true}, {"A", true}, {"z", true},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(CIoUnitData::NameStartsWithLetter(name), expected) << name;
}

// The fifteen lists of a tag database's store, each found from its own mask.
TEST(TlvItemListsManager, EachListOfTheStoreIsFoundByItsMask) {
    const TlvTypeMask masks[] = {
        {0, 0, 0, 0x6038, 0},        {0, 0, 0, 0x40, 0},   {0, 0, 0, 0x10700, 0}, {0, 0, 0, 0x800, 0},
        {0, 0, 0xFFFF733Fu, 0, 0x7}, {0xF00F03FFu, 0, 0, 0, 0}, {0, 0x30000003u, 0, 0, 0}, {0, 0x204, 0, 0, 0},
        {0, 0x78, 0, 0, 0},          {0, 0x80, 0, 0, 0},   {0, 0x100, 0, 0, 0},   {0, 0, 0, 0x80000000u, 0},
        {0, 0, 0, 0x1000, 0},        {0, 0, 0, 0x40000, 0}, {0, 0x400, 0, 0, 0},
    };
    // Each of the fifteen masks finds exactly its own list, and index 15 is past the end.
    const TlvItemListsManager lists(0);
    ASSERT_EQ(lists.GetCount(), 15);
    for (int index = 0; index < 15; ++index) {
        const TlvTypeMask& mask = masks[index];
        EXPECT_EQ(lists.GetAt(index)->GetTypeMask(), mask) << index;
        EXPECT_EQ(lists.GetListForMask(mask), lists.GetAt(index)) << index;
    }
    EXPECT_EQ(lists.GetAt(15), nullptr);
}

TEST_F(DataSet, PointerBitSelectsItsListAlone) {
    auto pointer = Item("p", 1, TlvTypeMask(0, 0, 0, 0x80000008u, 0));
    // The mask carries list 0's bit 0x8 and list 11's bit 0x80000000, and the item goes to list 11
    // only.
    ASSERT_EQ(data.AddItem(pointer.get()), 1);
    EXPECT_EQ(data.GetItemLists()->GetAt(11)->GetCount(), 1);
    EXPECT_EQ(data.GetItemLists()->GetAt(0)->GetCount(), 0);
    std::unique_ptr<TlvSelkinItem> out;
    EXPECT_EQ(data.GetItemById(out, 1, TlvTypeMask(0, 0, 0, 0x80000000u, 0)), 1);
}

TEST_F(DataSet, ListTreeItems) {
    TlvTreeItem handle = reinterpret_cast<TlvTreeItem>(1);
    // Before any set, the handle comes back null.
    ASSERT_EQ(data.GetListTreeItem(handle, TlvModelMasks::kIoUnits), 1);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(data.SetListTreeItem(reinterpret_cast<TlvTreeItem>(0x42), TlvModelMasks::kIoUnits), 1);
    // A mask with only bit 0x4 of word 2 reaches the list set through kIoUnits. Bit 0x4 of word 3
    // has no list, so that call fails.
    ASSERT_EQ(data.GetListTreeItem(handle, TlvTypeMask(0, 0, 0x4, 0, 0)), 1);
    EXPECT_EQ(handle, reinterpret_cast<TlvTreeItem>(0x42));
    EXPECT_EQ(data.GetListTreeItem(handle, TlvTypeMask(0, 0, 0, 0x4, 0)), 0);
}
