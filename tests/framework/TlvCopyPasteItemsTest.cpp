/*
 * Tests the clipboard bundle, which carries a list manager's item lists and two object arrays, and
 * the manager's choice of a list for a type mask. Each bundle test builds a sender with a mode-2
 * manager of 17 lists and fills it through FillEveryList. It then writes bytes with
 * WriteClipboardBytes and reads them into a receiver, which needs its own manager attached through
 * SetLists before ReadClipboardBytes. The read returns 1 when it takes the bundle and 0 when it
 * refuses it, and the refused reads shown here leave the receiver's lists empty. Further cases
 * cover older layouts, mask mismatches, restricted registries and who owns the items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "FrameworkFixtures.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/objects/TlvItemListsManager.h"

using fwtest::TestVariable;

namespace {

// Finds a list by comparing addresses, so a case can name its expected list by position; gives -1
// when the manager does not hold the list.
int IndexOf(const TlvItemListsManager& m, const TlvSelkinItemList* list) {
    for (int i = 0; i < m.GetCount(); ++i)
        if (m.GetAt(i) == list) return i;
    return -1;
}

// One TestVariable per list of a mode-2 manager, named after its list index, whose mask is
// the list's own mask.
void FillEveryList(TlvItemListsManager& lists) {
    // Each item gets id i and value i * 10, so a read-back item shows which list it came from.
    for (int i = 0; i < lists.GetCount(); ++i) {
        auto v = std::make_unique<TestVariable>();
        v->SetName(TlvTalvaneString::Formatted("item%d", i));
        v->SetId(i);
        v->value = i * 10;
        // The item takes its list's mask, so every item matches the list it is added to.
        v->SetTypeMask(lists.GetAt(i)->GetTypeMask());
        // A distinct counter per list (100 for list 0, up to 116 for list 16) lets a read show
        // that each list's next free id travels with the bundle.
        lists.GetAt(i)->SetNextFreeId(i + 100);
        lists.GetAt(i)->Add(std::move(v));
    }
}

}  // namespace

// The mode fixes the number of lists: 15 in mode 0, 17 in mode 2, 2 in mode 1 and none in mode 3.
// The cases show that a mask touching two lists goes to the lower index, except where a particular
// bit takes precedence, as with list 13 over list 9 in mode 2.
TEST(TlvItemListsManager, ListForMaskPrecedence) {
    const TlvItemListsManager mode0(0), mode2(2), mode1(1), mode3(3);
    EXPECT_EQ(mode0.GetCount(), 15);
    EXPECT_EQ(mode2.GetCount(), 17);
    EXPECT_EQ(mode1.GetCount(), 2);
    EXPECT_EQ(mode3.GetCount(), 0);

    // index is the expected position of the chosen list, or -1 when GetListForMask should return
    // null.
    struct Case { const TlvItemListsManager* m; TlvTypeMask mask; int index; };
    const Case cases[] = {
        {&mode0, {0, 0, 0, 0x20, 0}, 0},
        {&mode0, {0, 0, 4, 0, 0}, 4},
        {&mode0, {0, 0, 0, 0, 1}, 4},
        {&mode0, {0, 0x80, 0, 0x8, 0}, 0},      // two groups: the lower index
        {&mode0, {0, 0, 0, 0x80000001u, 0}, 11},
        {&mode0, {0, 0, 0, 0x8003, 0}, -1},      // the kinds only the clipboard set has
        {&mode2, {0, 0, 0, 0x80000001u, 0}, 13}, // pointer bit wins over list 9
        {&mode2, {0, 0, 0, 0x1, 0}, 9},
        {&mode2, {0, 0, 0, 0x4, 0}, 10},
        {&mode2, {0, 0, 4, 0, 0}, 0},
        {&mode2, {0xF0000000u, 0, 0, 0, 0}, 5},
        {&mode2, {0, 3, 0, 0, 0}, 6},
        {&mode1, {0, 0, 0, 0x4, 0}, 1},
        {&mode0, {}, -1},
        {&mode0, {0, 0, 0, 0x4, 0}, -1},
        {&mode3, {0, 0, 4, 0, 0}, -1},
    };
    // An empty mask, a mask of kinds no list holds, and any mask on the list-less mode 3 all give
    // null.
    for (const auto& c : cases) {
        const TlvSelkinItemList* list = c.m->GetListForMask(c.mask);
        // A null result is turned into -1 so that every case compares as a number; the message
        // shows the mode and some of the mask's words.
        EXPECT_EQ(list ? IndexOf(*c.m, list) : -1, c.index)
            << c.m->GetMode() << ": " << c.mask.GetWord(0) << " " << c.mask.GetWord(1) << " " << c.mask.GetWord(3);
    }
    // An index one past the last list, or below zero, gives null instead of failing.
    EXPECT_EQ(mode2.GetAt(17), nullptr);
    EXPECT_EQ(mode2.GetAt(-1), nullptr);
    // Every list of a mode-2 manager is created with sort mode 1.
    for (int i = 0; i < mode2.GetCount(); ++i) EXPECT_EQ(mode2.GetAt(i)->GetSortMode(), 1);
}

// Full round trip: each of the 17 lists comes back with its one item, keeping its name, value and
// next free id. Each read item is bound to the context passed to ReadClipboardBytes.
TEST(TlvCopyPasteItems, BundleCarriesEveryListAndTheObjects) {
    TlvCopyPasteItems bundle;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    FillEveryList(*bundle.GetLists());
    // The object array is separate from the lists; TlvTypeMask is used here as a plain storable
    // object.
    bundle.GetObjects().Add(std::make_unique<TlvTypeMask>(1, 2, 3, 4, 5));
    bundle.GetObjects().Add(std::make_unique<TlvTypeMask>(6, 7, 8, 9, 0));
    const auto bytes = bundle.WriteClipboardBytes();
    ASSERT_FALSE(bytes.empty());

    const TlvAppContext context;
    TlvCopyPasteItems pasted;
    pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
    // The receiver already holds a mode-2 manager, and the bundle's lists are read into it.
    ASSERT_EQ(pasted.ReadClipboardBytes(bytes, fwtest::TestRegistry(), &context), 1);
    const TlvItemListsManager& lists = *pasted.GetLists();
    for (int i = 0; i < lists.GetCount(); ++i) {
        ASSERT_EQ(lists.GetAt(i)->GetCount(), 1) << i;
        // The cast only succeeds if the item came back as the test class, which needs a registry
        // that knows it.
        const auto* v = dynamic_cast<const TestVariable*>(lists.GetAt(i)->GetAt(0));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->GetName(), TlvTalvaneString::Formatted("item%d", i));
        EXPECT_EQ(v->value, i * 10);
        EXPECT_EQ(v->GetContext(), &context);
        EXPECT_EQ(lists.GetAt(i)->GetNextFreeId(), i + 100);
    }
    ASSERT_EQ(pasted.GetObjects().GetCount(), 2);
    // The array keeps its order: the second object written is at index 1.
    EXPECT_EQ(*static_cast<TlvTypeMask*>(pasted.GetObjects().GetAt(1)), TlvTypeMask(6, 7, 8, 9, 0));
}

// The unit objects follow the tag array only when there are any: without them the bytes are
// those of the older layout, and with them the older layout's bytes come first unchanged, so
// a reader that stops after the tag array reads the same bundle.
TEST(TlvCopyPasteItems, UnitObjectsFollowTheTagArray) {
    // Both bundles are built the same way apart from the one unit object, so any difference in the
    // bytes comes from it.
    const auto write = [](bool withUnitObjects) {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        FillEveryList(*bundle.GetLists());
        bundle.GetObjects().Add(std::make_unique<TlvTypeMask>(1, 2, 3, 4, 5));
        if (withUnitObjects) bundle.GetUnitObjects().Add(std::make_unique<TlvTypeMask>(9, 8, 7, 6, 5));
        return bundle.WriteClipboardBytes();
    };
    const auto older = write(false);
    const auto bytes = write(true);
    ASSERT_GT(bytes.size(), older.size());
    // The bytes without unit objects must be an exact prefix of the bytes with them.
    EXPECT_TRUE(std::equal(older.begin(), older.end(), bytes.begin()));

    // Each read gets a fresh mode-2 manager and no context.
    const auto read = [](std::span<const std::uint8_t> from, TlvCopyPasteItems& pasted) {
        pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
        return pasted.ReadClipboardBytes(from, fwtest::TestRegistry(), nullptr);
    };
    TlvCopyPasteItems pasted;
    ASSERT_EQ(read(bytes, pasted), 1);
    ASSERT_EQ(pasted.GetObjects().GetCount(), 1);
    ASSERT_EQ(pasted.GetUnitObjects().GetCount(), 1);
    EXPECT_EQ(*static_cast<TlvTypeMask*>(pasted.GetUnitObjects().GetAt(0)), TlvTypeMask(9, 8, 7, 6, 5));

    TlvCopyPasteItems plain;
    ASSERT_EQ(read(older, plain), 1);
    EXPECT_EQ(plain.GetObjects().GetCount(), 1);
    // Bytes in the older layout leave the unit-object array empty instead of failing the read.
    EXPECT_TRUE(plain.GetUnitObjects().IsEmpty());

    // Cut inside the unit objects: nothing is taken.
    TlvCopyPasteItems cut;
    // Dropping the last four bytes cuts into the unit object, which is written last.
    EXPECT_EQ(read(std::span(bytes).first(bytes.size() - 4), cut), 0);
    // List 0 lies wholly before the cut, yet it still gets no item.
    EXPECT_EQ(cut.GetLists()->GetAt(0)->GetCount(), 0);
    EXPECT_TRUE(cut.GetObjects().IsEmpty());
    EXPECT_TRUE(cut.GetUnitObjects().IsEmpty());
}

// Builds the older bundle by hand: a class record with schema 1 or 2, then 15 lists, then an
// object array with its own class record. The mode-2 receiver fills its first 15 lists and leaves
// the last two empty.
TEST(TlvCopyPasteItems, ReadsTheFifteenListLayoutAndSchemaOne) {
    TlvItemListsManager source(2);
    FillEveryList(source);
    // Each mask picks, through GetListForMask on the mode-2 source, the list written at that
    // position of the older layout.
    const TlvTypeMask order[] = {
        {0, 0, 0xFFFF733F, 0, 7}, {0, 0, 0, 0x6038, 0}, {0, 0, 0, 0x10700, 0}, {0, 0, 0, 0x40, 0},
        {0, 0, 0, 0x800, 0}, {0xF0000000, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 0x204, 0, 0, 0},
        {0, 0x78, 0, 0, 0}, {0, 0, 0, 0x8003, 0}, {0, 0, 0, 0x4, 0}, {0, 0x80, 0, 0, 0},
        {0, 0x100, 0, 0, 0}, {0, 0, 0, 0x80000000u, 0}, {0, 0, 0, 0x1000, 0},
    };
    for (const std::uint16_t schema : {1, 2}) {
        // A class record under the bundle's class name with the chosen schema, so the reader
        // parses what follows by that schema.
        const TlvRuntimeClass record{"TlvCopyPasteItems", schema, true, nullptr, nullptr};
        TlvArchiveWriter w;
        w.WriteClass(record);
        for (const auto& mask : order) source.GetListForMask(mask)->Serialize(w);
        TlvObjectArray objects;
        objects.Add(std::make_unique<TlvTypeMask>(1, 0, 0, 0, 0));
        // The object array follows the lists with its own class record; schema 1 reads stop before
        // it.
        w.WriteClass(TlvObjectArray::StaticClass());
        objects.Serialize(w);

        TlvCopyPasteItems pasted;
        pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
        const int rc = pasted.ReadClipboardBytes(w.Bytes(), fwtest::TestRegistry(), nullptr);
        // Schema 1 has no array: the bytes after the lists are not read.
        ASSERT_EQ(rc, 1) << schema;
        // Lists 15 and 16 have no counterpart in the 15-list layout, so they stay empty.
        for (int i = 0; i < 17; ++i) EXPECT_EQ(pasted.GetLists()->GetAt(i)->GetCount(), i < 15 ? 1 : 0) << i;
        EXPECT_EQ(pasted.GetObjects().GetCount(), schema == 1 ? 0 : 1);
    }
}

// A bundle's lists are read into the receiving lists, whose own masks stay: a stored mask
// that differs from the receiver's (after the upgrade of older masks) refuses the bundle.
TEST(TlvCopyPasteItems, ReceivingListsKeepTheirOwnMasks) {
    // Writes a full bundle in which only one list's mask is replaced, so the receiver meets
    // exactly one mismatch.
    const auto bundleWith = [](int list, const TlvTypeMask& storedMask) {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        FillEveryList(*bundle.GetLists());
        bundle.GetLists()->GetAt(list)->SetTypeMask(storedMask);
        return bundle.WriteClipboardBytes();
    };
    // result is both the expected return of the read and the item count expected in every list.
    const struct {
        const char* what;
        int list;
        TlvTypeMask stored;
        int result;
    } cases[] = {
        {"mask before the up-timer kind", 1, {0, 0, 0, 0x4038, 0}, 1},
        {"mask before the pointer kind", 9, {0, 0, 0, 0x0003, 0}, 1},
        {"with the next list's kind", 3, {0, 0, 0, 0x840, 0}, 0},
        {"with a later list's kind", 3, {0, 0, 0, 0x41, 0}, 0},
        {"with an earlier list's kind", 16, {0, 0x480, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const auto bytes = bundleWith(c.list, c.stored);
        ASSERT_FALSE(bytes.empty()) << c.what;
        TlvCopyPasteItems pasted;
        pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
        const TlvItemListsManager fresh(2);
        // Masks that the read upgrades to the receiver's mask are taken (1); a mask holding a kind
        // that belongs to another list is refused (0).
        EXPECT_EQ(pasted.ReadClipboardBytes(bytes, fwtest::TestRegistry(), nullptr), c.result) << c.what;
        for (int i = 0; i < 17; ++i) {
            // Whatever the outcome, the receiver's masks equal those of a fresh mode-2 manager, so
            // no stored mask replaces them.
            EXPECT_EQ(pasted.GetLists()->GetAt(i)->GetTypeMask(), fresh.GetAt(i)->GetTypeMask()) << c.what << " " << i;
            // With 1 every list holds its item, and with 0 none does, since a refused bundle takes
            // nothing from any list.
            EXPECT_EQ(pasted.GetLists()->GetAt(i)->GetCount(), c.result) << c.what << " " << i;
        }
        // What was pasted can be copied again.
        if (c.result == 1) {
            // The lists read in keep masks that the writer accepts, so they can be written out
            // again.
            EXPECT_FALSE(pasted.WriteClipboardBytes().empty()) << c.what;
        }
    }
}

TEST(TlvCopyPasteItems, NeedsAnAttachedManagerAndOnlyRegisteredClasses) {
    TlvCopyPasteItems empty;
    // Without an attached manager there is nothing to write, and the result is empty bytes.
    EXPECT_TRUE(empty.WriteClipboardBytes().empty());

    TlvCopyPasteItems bundle;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    FillEveryList(*bundle.GetLists());
    const auto bytes = bundle.WriteClipboardBytes();

    TlvCopyPasteItems noLists;
    // Reading into a bundle without a manager is refused.
    EXPECT_EQ(noLists.ReadClipboardBytes(bytes, fwtest::TestRegistry(), nullptr), 0);

    // The test item class is neither among the framework's own classes nor among those a
    // bundle may carry.
    for (const TlvClassRegistry& registry : {TlvClassRegistry::Framework(), TlvCopyPasteItems::BundleClasses()}) {
        TlvCopyPasteItems strict;
        strict.SetLists(std::make_unique<TlvItemListsManager>(2));
        // A registry without the test item class makes the read fail, and every list stays empty.
        EXPECT_EQ(strict.ReadClipboardBytes(bytes, registry, nullptr), 0);
        for (int i = 0; i < 17; ++i) EXPECT_EQ(strict.GetLists()->GetAt(i)->GetCount(), 0);
    }
}

// live counts TestVariable instances. The 17 made by FillEveryList must all be gone once the
// bundle goes out of scope, so the bundle owns its manager and the manager owns its items.
TEST(TlvCopyPasteItems, DeletingTheBundleDeletesEverything) {
    const int before = TestVariable::live;
    {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        FillEveryList(*bundle.GetLists());
        EXPECT_EQ(TestVariable::live, before + 17);
    }
    EXPECT_EQ(TestVariable::live, before);
}
