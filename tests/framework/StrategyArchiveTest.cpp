/*
 * Checks that the strategy object archive survives round trips and rejects damaged input.
 * StoreArray writes the array's class tag and then its contents. LoadArray reads them back through
 * the clipboard bundle's class registry and succeeds only if the reader reports no error and every
 * byte was consumed. The tests round-trip the full set of test objects, cut the bytes at every
 * length, overwrite each byte, bound the table length read back, and move variables through
 * clipboard bytes into item lists chosen by type mask.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StrategyTestSupport.h"
#include "support/EveryStrategyObject.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/strategy/TlvExternalDefInfo.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvGrid.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvNumericLiteral.h"
#include "framework/archive/TlvObjectArray.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinDefaults.h"
#include "framework/strategy/TlvStringLiteral.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "framework/strategy/TlvSubOperandDescription.h"
#include "framework/strategy/TlvSubroutineInfo.h"
#include "framework/strategy/TlvWatchItem.h"
#include "framework/strategy/TlvXrefDatum.h"

namespace {

using testsupport::Named;

// Fills the array with the set of strategy objects that the shared test support supplies.
void AddEveryClass(TlvObjectArray& all) { testsupport::AddEveryStrategyObject(all); }

// The array's class tag comes first so that LoadArray can check it before reading contents.
std::vector<std::uint8_t> StoreArray(TlvObjectArray& array) {
    TlvArchiveWriter w;
    w.WriteClass(TlvObjectArray::StaticClass());
    array.Serialize(w);
    return w.TakeBytes();
}

// The registry is built once and reused by every call. A wrong class tag returns false before out
// is touched, and requiring Remaining() == 0 also turns trailing bytes into a failure.
bool LoadArray(std::span<const std::uint8_t> bytes, TlvObjectArray& out) {
    static const auto registry = TlvCopyPasteItems::BundleClasses();
    TlvArchiveReader r(bytes, registry);
    if (r.ReadClass(TlvObjectArray::StaticClass()) == nullptr) return false;
    out.Serialize(r);
    return r.IsOk() && r.Remaining() == 0;
}

}  // namespace

TEST(StrategyArchive, EveryClassRoundTripsAndEveryTruncationFailsCleanly) {
    TlvObjectArray all;
    AddEveryClass(all);
    const auto bytes = StoreArray(all);

    TlvObjectArray back;
    ASSERT_TRUE(LoadArray(bytes, back));
    ASSERT_EQ(back.GetCount(), all.GetCount());
    // Classes are compared by the address of their runtime class, so each loaded object must have
    // exactly the class that was stored.
    for (int i = 0; i < all.GetCount(); ++i)
        EXPECT_EQ(&back.GetAt(i)->GetRuntimeClass(), &all.GetAt(i)->GetRuntimeClass()) << i;

    // Every strict prefix, from empty to one byte short, must fail and leave the array empty, so a
    // failed read keeps none of the objects read before the cut.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TlvObjectArray partial;
        EXPECT_FALSE(LoadArray(std::span(bytes).first(n), partial)) << n;
        EXPECT_EQ(partial.GetCount(), 0) << n;
    }
}

TEST(StrategyArchive, AnyChangedByteLoadsOrFailsWithoutHarm) {
    TlvObjectArray all;
    AddEveryClass(all);
    const auto bytes = StoreArray(all);
    // Each byte is set to 0x00 and to 0xFF in turn, on a fresh copy and into a fresh array, so one
    // variant cannot affect the next; whether each load succeeds is not checked.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            auto changed = bytes;
            changed[i] = value;
            TlvObjectArray out;
            LoadArray(changed, out);  // the sanitizers watch for overruns and leaks
        }
    }
}

// A bundle from the clipboard names its tables' lengths; one of millions of elements would
// make a download text of gigabytes, so reading refuses a length above the framework's limit.
TEST(StrategyArchive, TableLengthIsBoundedOnReading) {
    // The constant is an inclusive limit: SetLength accepts kMaxLength and refuses one more.
    TlvSelkinTable probe;
    EXPECT_FALSE(probe.SetLength(TlvSelkinTable::kMaxLength + 1));
    EXPECT_TRUE(probe.SetLength(TlvSelkinTable::kMaxLength));

    TlvObjectArray one;
    auto table = std::make_unique<TlvSelkinTable>();
    // A distinctive length lets the test find where the table's length sits in the stored bytes.
    const std::int32_t marker = 987654;
    ASSERT_TRUE(table->SetLength(marker));
    one.Add(std::move(table));
    const auto bytes = StoreArray(one);
    const std::uint8_t little[4] = {0x06, 0x12, 0x0F, 0x00};  // the marker, least significant first
    const auto at = std::search(bytes.begin(), bytes.end(), little, little + 4);
    ASSERT_NE(at, bytes.end());
    const auto offset = static_cast<std::size_t>(at - bytes.begin());

    const struct {
        std::uint32_t length;
        bool loads;
    } cases[] = {{1000000, true}, {1000001, false}, {16777216, false}, {0x80000000u, false}};
    for (const auto& c : cases) {
        auto changed = bytes;
        // Writes the case's length over the four located bytes, least significant byte first.
        for (int k = 0; k < 4; ++k) changed[offset + k] = static_cast<std::uint8_t>(c.length >> (8 * k));
        TlvObjectArray out;
        EXPECT_EQ(LoadArray(changed, out), c.loads) << c.length;
        if (c.loads) {
            ASSERT_EQ(out.GetCount(), 1);
            EXPECT_EQ(static_cast<TlvSelkinTable*>(out.GetAt(0))->GetLength(), static_cast<int>(c.length));
        } else {
            EXPECT_EQ(out.GetCount(), 0) << c.length;
        }
    }
}

TEST(StrategyArchive, ClipboardBundleCarriesStrategyItemsInTheirLists) {
    TlvCopyPasteItems bundle;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    TlvItemListsManager& lists = *bundle.GetLists();
    // Each item is filed into the list its type mask selects; a mask with no list fails the test
    // and names the item.
    auto add = [&lists](std::unique_ptr<TlvSelkinItem> item) {
        TlvSelkinItemList* list = lists.GetListForMask(item->GetTypeMask());
        ASSERT_NE(list, nullptr) << item->GetName().str();
        list->Add(std::move(item));
    };
    add(Named(std::make_unique<TlvFloatVariable>(2.5f), "Flow"));
    add(Named(std::make_unique<TlvIntegerVariable>(-7), "Count"));
    add(Named(std::make_unique<TlvStringVariable>(TlvPavexString("hi", 2), 4), "Label"));
    auto table = Named(std::make_unique<TlvStringTable>(), "Names");
    // With width 2 and value "xyz", the pasted table reports "xy", two bytes matching the width.
    table->SetWidth(2);
    table->SetValue(TlvPavexString("xyz", 3));
    add(std::move(table));
    // The pointer's mask includes 0x80000000, the list it is later found in; after pasting it
    // reports a target mask of 0x10.
    add(Named(std::make_unique<TlvPointerVariable>(0, 0, -1, TlvTypeMask(0, 0, 0, 0x80000010u, 0)), "ToFlow"));
    bundle.GetObjects().Add(std::make_unique<TlvWatchItem>());
    bundle.GetObjects().Add(std::make_unique<TlvSelkinDefaults>());
    const auto bytes = bundle.WriteClipboardBytes();

    TlvCopyPasteItems frameworkOnly;
    frameworkOnly.SetLists(std::make_unique<TlvItemListsManager>(2));
    // With only the framework's classes registered, the bundle cannot be read and 0 is returned;
    // with the bundle classes, the same bytes return 1.
    EXPECT_EQ(frameworkOnly.ReadClipboardBytes(bytes, TlvClassRegistry::Framework(), nullptr), 0);

    // Pasted items are bound to the context passed to ReadClipboardBytes, as GetContext shows
    // below.
    const TlvAppContext context;
    TlvCopyPasteItems pasted;
    pasted.SetLists(std::make_unique<TlvItemListsManager>(2));
    ASSERT_EQ(pasted.ReadClipboardBytes(bytes, TlvCopyPasteItems::BundleClasses(), &context), 1);
    TlvItemListsManager& got = *pasted.GetLists();
    const auto* flow = dynamic_cast<TlvFloatVariable*>(got.GetListForMask(TlvTypeMask(0, 0, 0, 0x10, 0))->FindByName("Flow"));
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetValue(), 2.5f);
    EXPECT_EQ(flow->GetContext(), &context);
    EXPECT_NE(dynamic_cast<TlvIntegerVariable*>(got.GetListForMask(TlvTypeMask(0, 0, 0, 8, 0))->FindByName("Count")), nullptr);
    EXPECT_NE(dynamic_cast<TlvStringVariable*>(got.GetListForMask(TlvTypeMask(0, 0, 0, 0x40, 0))->FindByName("Label")), nullptr);
    const auto* names = dynamic_cast<TlvStringTable*>(got.GetListForMask(TlvTypeMask(0, 0, 0, 0x800, 0))->FindByName("Names"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetValue(), TlvPavexString("xy", 2));
    const auto* pointer = dynamic_cast<TlvPointerVariable*>(
        got.GetListForMask(TlvTypeMask(0, 0, 0, 0x80000000u, 0))->FindByName("ToFlow"));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetTargetTypeMask(), TlvTypeMask(0, 0, 0, 0x10, 0));
    // The two loose objects come back in their stored order.
    ASSERT_EQ(pasted.GetObjects().GetCount(), 2);
    EXPECT_NE(dynamic_cast<TlvSelkinDefaults*>(pasted.GetObjects().GetAt(1)), nullptr);
}
