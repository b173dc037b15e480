/*
 * Tests TlvSelkinObject, the named, numbered, reference-counted base; TlvSelkinItem, which builds
 * on it; and TlvTypeMask. Objects and items are checked through copies, clones, archive round
 * trips with RoundTrip, and fixed-size packed records. Items constructed with 1 keep a count per
 * referrer next to their own count, and the tests trace how adding, removing, copying and
 * resetting change both. OldItemBytes writes older item schemas by hand to check how the reader
 * fills fields those schemas lack, and RecordingReport gathers cross-reference output as text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "FrameworkFixtures.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvReportDocument.h"
#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TlvTypeMask.h"

using fwtest::FakeIoUnitStore;
using fwtest::TestVariable;

namespace {

// Writes with WriteObject and reads back through the test registry and an optional context. A
// failed read prints the reader's error and returns whatever TakeObject left in out.
template <typename T>
std::unique_ptr<T> RoundTrip(T& object, const TlvAppContext* context = nullptr) {
    TlvArchiveWriter w;
    w.WriteObject(&object);
    const auto registry = fwtest::TestRegistry();
    TlvArchiveReader r(w.Bytes(), registry, context);
    std::unique_ptr<T> out;
    EXPECT_TRUE(r.TakeObject(out)) << r.GetError();
    return out;
}

// Writes an item of an older schema by hand (the current writer always writes the newest).
std::vector<std::uint8_t> OldItemBytes(const TlvRuntimeClass& cls, std::uint16_t itemSchema, const TlvTypeMask& mask,
                                       bool asTestVariable) {
    // A class record with the item's class name but an older schema, so the reader parses the
    // fields that follow by that schema's layout.
    const TlvRuntimeClass oldItem{"TlvSelkinItem", itemSchema, true, nullptr, nullptr};
    TlvArchiveWriter w;
    // The test class writes its own record and its value, 99, before its item part.
    if (asTestVariable) {
        w.WriteClass(cls);
        w.WriteInt32(99);
    }
    w.WriteClass(oldItem);
    w.WriteString("desc");
    w.WriteByte(3);
    // After the description and a byte, schema 3 onward adds a word that the cases read as the
    // mode, and schema 4 adds the parameter, 42, after the mask. The object part with the name
    // "old" comes last.
    if (itemSchema > 2) w.WriteInt32(0);
    mask.StoreWithClass(w);
    if (itemSchema > 3) w.WriteInt32(42);
    w.WriteClass(TlvSelkinObject::StaticClass());
    w.WriteString("old");
    w.WriteInt32(11);
    w.WriteInt32(4);
    return w.TakeBytes();
}

// Ignores the two extra arguments of AppendText; NewLine adds CR LF, so the report's lines can be
// compared as one string.
class RecordingReport : public TlvReportDocument {
public:
    std::string text;
    void AppendText(const TlvTalvaneString& t, int, unsigned) override { text += t.str(); }
    void NewLine() override { text += "\r\n"; }
};

}  // namespace

// Defaults are id -1, count 0, an empty name and no tree item. Decrementing from 0 gives -1, so
// the count has no floor at zero. The copy constructor, CopyFrom and Clone all carry the name, id,
// count, tree item and context.
TEST(TlvSelkinObject, DefaultsCopiesAndCounts) {
    TlvSelkinObject o;
    EXPECT_EQ(o.GetId(), -1);
    EXPECT_EQ(o.GetReferenceCount(), 0);
    EXPECT_TRUE(o.GetName().IsEmpty());
    EXPECT_EQ(o.GetTreeItem(), nullptr);
    EXPECT_EQ(o.DecrementReferenceCount(), -1);
    EXPECT_EQ(o.GetReferenceCount(), -1);

    int node = 0;
    const TlvAppContext context;
    TlvSelkinObject source(&context);
    source.SetName("n");
    source.SetId(3);
    source.SetReferenceCount(2);
    source.SetTreeItem(&node);
    TlvSelkinObject copied(source);
    TlvSelkinObject assigned;
    assigned.CopyFrom(source);
    const auto cloned = source.Clone();
    for (const TlvSelkinObject* c : {&copied, &assigned, cloned.get()}) {
        EXPECT_EQ(c->GetName(), "n");
        EXPECT_EQ(c->GetId(), 3);
        EXPECT_EQ(c->GetReferenceCount(), 2);
        EXPECT_EQ(c->GetTreeItem(), &node);
        EXPECT_EQ(c->GetContext(), &context);
    }
}

// The tree item pointer is not stored, and the loaded object's context is the one given to the
// reader, not anything in the bytes.
TEST(TlvSelkinObject, StoredAndReloadedKeepsNameIdCountButNotTreeItem) {
    int node = 0;
    TlvSelkinObject o;
    o.SetName("name");
    o.SetId(12);
    o.SetReferenceCount(-3);
    o.SetTreeItem(&node);
    const TlvAppContext context;
    const auto back = RoundTrip(o, &context);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "name");
    EXPECT_EQ(back->GetId(), 12);
    EXPECT_EQ(back->GetReferenceCount(), -3);
    EXPECT_EQ(back->GetTreeItem(), nullptr);
    EXPECT_EQ(back->GetContext(), &context);
}

// Name bytes 0 to 50 hold up to 50 characters and a zero. The id starts at 51 and the count at 55,
// both little-endian, so a count of -1 puts 0xFF at 55. Filling with 0xAA first shows that the
// terminator really is written.
TEST(TlvSelkinObject, PackedRecordCutsNamesAtFifty) {
    std::array<std::uint8_t, TlvSelkinObject::kRecordObjectSize> record;
    record.fill(0xAA);
    TlvSelkinObject o;
    o.SetName(TlvTalvaneString('n', 60));
    o.SetId(0x01020304);
    o.SetReferenceCount(-1);
    o.ExportRecord(record);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), std::string(50, 'n'));
    EXPECT_EQ(record[51], 0x04);  // id, little-endian
    EXPECT_EQ(record[55], 0xFF);

    // A name field without terminator gives 50 characters.
    std::memset(record.data(), 'z', 51);
    const TlvSelkinObject back(record, nullptr);
    EXPECT_EQ(back.GetName().GetLength(), 50);
    EXPECT_EQ(back.GetId(), 0x01020304);
    EXPECT_EQ(back.GetReferenceCount(), -1);

    // A record too short for the object part is neither read nor written.
    std::array<std::uint8_t, 10> small{};
    // The small record stays all zeros, and building from it keeps the default id -1.
    o.ExportRecord(small);
    EXPECT_EQ(small, (std::array<std::uint8_t, 10>{}));
    EXPECT_EQ(TlvSelkinObject(small, nullptr).GetId(), -1);
}

// The description is cut to 127 characters in the record; mode and parameter come back as 0 and
// -1.
TEST(TlvSelkinItem, PackedRecordRoundTrip) {
    std::array<std::uint8_t, TlvSelkinItem::kRecordItemSize> record{};
    TlvSelkinItem item(0);
    item.SetName("pump");
    item.SetId(9);
    item.SetDescription(TlvTalvaneString('d', 200));
    item.SetTypeMask({1, 2, 3, 4, 5});
    item.SetSecurity(3);
    item.ExportRecord(record);
    const TlvSelkinItem back(record, nullptr);
    EXPECT_EQ(back.GetName(), "pump");
    EXPECT_EQ(back.GetId(), 9);
    EXPECT_EQ(back.GetDescription().GetLength(), 127);
    EXPECT_EQ(back.GetTypeMask(), TlvTypeMask(1, 2, 3, 4, 5));
    EXPECT_EQ(back.GetSecurity(), 3);
    EXPECT_EQ(back.GetMode(), 0);
    EXPECT_EQ(back.GetParameter(), -1);
}

// With tracking, a referrer id counts in that referrer's entry, and the return is the total: 7
// twice and 9 once give 3 while the own count stays 0. Referrer -1 adds to the own count, for a
// total of 4, and removing one use of 7 gives 3. Without tracking, the id is ignored and the own
// count rises.
TEST(TlvSelkinItem, ReferencesPerReferrer) {
    TlvSelkinItem tracked(1);
    tracked.AddReference(7);
    tracked.AddReference(7);
    EXPECT_EQ(tracked.AddReference(9), 3);
    EXPECT_EQ(tracked.GetReferenceCount(), 0);
    ASSERT_EQ(tracked.GetReferrers().GetCount(), 2);
    EXPECT_EQ(tracked.GetReferrers().FindById(7)->GetReferenceCount(), 2);
    EXPECT_EQ(tracked.GetReferrers().FindById(9)->GetReferenceCount(), 1);
    EXPECT_EQ(tracked.AddReference(-1), 4);  // no referrer: the own count
    EXPECT_EQ(tracked.GetReferenceCount(), 1);
    EXPECT_EQ(tracked.RemoveReference(7), 3);

    TlvSelkinItem plain(0);
    EXPECT_EQ(plain.AddReference(7), 1);
    EXPECT_EQ(plain.GetReferenceCount(), 1);
    EXPECT_EQ(plain.GetReferrers().GetCount(), 0);

    // The reset clears the entries and the own count alike, so the total goes to 0.
    tracked.ResetReferences();
    EXPECT_EQ(tracked.GetReferrers().GetCount(), 0);
    EXPECT_EQ(tracked.GetTotalReferenceCount(), 0);
}

// Copy construction and assignment both copy the entries deeply, and assignment drops the target's
// earlier entry for 4.
TEST(TlvSelkinItem, CopiesCarryTheirOwnReferrerEntries) {
    TlvSelkinItem tracked(1);
    tracked.AddReference(7);
    tracked.AddReference(9);
    tracked.AddReference(9);

    TlvSelkinItem copy(tracked);
    TlvSelkinItem assigned(1);
    assigned.AddReference(4);
    assigned = tracked;
    for (TlvSelkinItem* item : {&copy, &assigned}) {
        ASSERT_EQ(item->GetReferrers().GetCount(), 2);
        EXPECT_EQ(item->GetReferrers().FindById(4), nullptr);
        EXPECT_EQ(item->GetTotalReferenceCount(), 3);
        item->RemoveReference(9);
    }
    EXPECT_EQ(tracked.GetReferrers().FindById(9)->GetReferenceCount(), 2);  // nothing shared

    // An item without referrers copied over one with them leaves none.
    const TlvSelkinItem none(1);
    // Assigning an item without entries leaves none; a later AddReference starts a new entry, and
    // copying carries it.
    assigned = none;
    EXPECT_EQ(assigned.GetReferrers().GetCount(), 0);
    EXPECT_EQ(assigned.GetTotalReferenceCount(), 0);
    EXPECT_EQ(assigned.AddReference(5), 1);
    EXPECT_EQ(TlvSelkinItem(assigned).GetReferrers().FindById(5)->GetReferenceCount(), 1);

    // A reset item counts anew.
    tracked.ResetReferences();
    // After a reset, removing a referrer that was never added returns 0.
    EXPECT_EQ(tracked.RemoveReference(7), 0);
    EXPECT_EQ(tracked.AddReference(7), 1);
}

// Removing an unknown referrer changes nothing and adds no entry. Removing below zero holds the
// count at 0, and a later add counts from there.
TEST(TlvSelkinItem, StrayRemovalsNeverDropCountsBelowZero) {
    TlvSelkinItem tracked(1);
    tracked.AddReference(3);
    EXPECT_EQ(tracked.RemoveReference(5), 1);  // never added: ignored, no entry made
    EXPECT_EQ(tracked.GetReferrers().GetCount(), 1);
    EXPECT_EQ(tracked.RemoveReference(3), 0);
    EXPECT_EQ(tracked.RemoveReference(3), 0);
    EXPECT_EQ(tracked.AddReference(3), 1);     // a real use still counts

    TlvSelkinItem plain(0);
    EXPECT_EQ(plain.RemoveReference(-1), 0);
    EXPECT_EQ(plain.AddReference(-1), 1);
}

// CloneItem keeps the test class and its value and copies the referrer entries: the clone starts
// at 1 and reaches 3, while the source stays at 1.
TEST(TlvSelkinItem, CloneHasItsOwnReferrerEntriesAndItsOwnClass) {
    TestVariable v;
    v.value = 17;
    v.AddReference(4);
    const auto clone = v.CloneItem();
    ASSERT_NE(dynamic_cast<TestVariable*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<TestVariable&>(*clone).value, 17);
    clone->AddReference(4);
    clone->AddReference(8);
    EXPECT_EQ(v.GetTotalReferenceCount(), 1);
    EXPECT_EQ(clone->GetTotalReferenceCount(), 3);

    // The object clone is a plain framework object.
    const auto plain = v.Clone();
    // Clone, unlike CloneItem, gives a plain TlvSelkinObject.
    EXPECT_EQ(&plain->GetRuntimeClass(), &TlvSelkinObject::StaticClass());

    TlvSelkinItem assigned(0);
    // Assigning into a base item copies the entries, so resetting the clone afterwards leaves 3 in
    // assigned.
    assigned = *clone;
    clone->ResetReferences();
    EXPECT_EQ(assigned.GetTotalReferenceCount(), 3);
}

// SetParameter returns 1 when it accepts a value. -1 is refused, with the old value kept, until
// the mode is set to 1.
TEST(TlvSelkinItem, ParameterMinusOneNeedsReferrerTracking) {
    TlvSelkinItem item(0);
    EXPECT_EQ(item.SetParameter(4), 1);
    EXPECT_EQ(item.SetParameter(-1), 0);
    EXPECT_EQ(item.GetParameter(), 4);
    item.SetMode(1);
    EXPECT_EQ(item.SetParameter(-1), 1);
}

// The cases show suffixes _0, _1 and so on being tried against names in the context's store that
// share the item's mask, compared without regard to case. An empty name gets a fixed base, and the
// result never exceeds 50 characters.
TEST(TlvSelkinItem, MakeUniqueName) {
    FakeIoUnitStore store;
    const TlvTypeMask points(0, 1, 0, 0, 0);
    store.AddNamed("POINT_0", points);
    store.AddNamed("Point_1", points);
    store.AddNamed("Other_0", {0, 0, 0, 0x8, 0});  // another list
    TlvAppContext context;
    context.ioUnitData = &store;

    struct Case { TlvTalvaneString name; TlvTalvaneString expected; };
    const TlvTalvaneString n49('a', 49), n50('b', 50);
    const Case cases[] = {
        {"", "BrisaltItem_0"},
        {"Point", "Point_2"},       // _0 used (other case), _1 used
        {"Other", "Other_0"},       // used only in another list
        {n49, TlvTalvaneString('a', 48) + "_1"},
        {n50, TlvTalvaneString('b', 48) + "_2"},
    };
    for (const auto& c : cases) {
        TlvSelkinItem item(1, &context);
        item.SetTypeMask(points);
        item.SetName(c.name);
        const TlvTalvaneString unique = item.MakeUniqueName();
        EXPECT_EQ(unique, c.expected) << c.name.str();
        EXPECT_LE(unique.GetLength(), 50);
    }

    // Without a context store no name is taken, so _0 is free.
    TlvSelkinItem noStore(1);
    noStore.SetName("Point");
    EXPECT_EQ(noStore.MakeUniqueName(), "Point_0");
}

// AddReference(-1) on a mode-0 item raises the own count from 2 to 3, and that count is stored;
// referrer entries are not.
TEST(TlvSelkinItem, StoredAndReloadedKeepsEverythingButReferrers) {
    TestVariable v;
    v.value = -8;
    v.SetName("x");
    v.SetId(5);
    v.SetReferenceCount(2);
    v.SetDescription("about x");
    v.SetSecurity(2);
    v.SetMode(0);
    v.SetParameter(77);
    v.SetTypeMask({0, 0, 0, 0x2000, 0});
    v.AddReference(-1);
    const auto back = RoundTrip(v);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, -8);
    EXPECT_EQ(back->GetName(), "x");
    EXPECT_EQ(back->GetId(), 5);
    EXPECT_EQ(back->GetReferenceCount(), 3);
    EXPECT_EQ(back->GetDescription(), "about x");
    EXPECT_EQ(back->GetSecurity(), 2);
    EXPECT_EQ(back->GetMode(), 0);
    EXPECT_EQ(back->GetParameter(), 77);
    EXPECT_EQ(back->GetTypeMask(), TlvTypeMask(0, 0, 0, 0x2000, 0));
    EXPECT_EQ(back->GetReferrers().GetCount(), 0);
}

// Schema 2 stores no mode, so the test class keeps its constructed mode 1. Before schema 4 the
// parameter is 5 for the masks with word 3 equal to 2 or 4, and -1 for the others.
TEST(TlvSelkinItem, OlderSchemasKeepConstructedModeAndParameter) {
    struct Case { std::uint16_t schema; TlvTypeMask mask; int mode; int parameter; };
    const Case cases[] = {
        {2, {0, 0, 0, 2, 0}, 1, 5},    // mode not stored; parameter kept for this mask
        {2, {0, 0, 0, 8, 0}, 1, -1},   // any other mask: no parameter
        {3, {0, 0, 0, 4, 0}, 0, 5},    // mode stored
        {3, {0, 1, 0, 0, 0}, 0, -1},
        {4, {0, 1, 0, 0, 0}, 0, 42},   // parameter stored
    };
    const auto registry = fwtest::TestRegistry();
    for (const auto& c : cases) {
        const auto bytes = OldItemBytes(TestVariable::StaticClass(), c.schema, c.mask, true);
        TlvArchiveReader r(bytes, registry);
        std::unique_ptr<TestVariable> v;
        ASSERT_TRUE(r.TakeObject(v)) << r.GetError();
        EXPECT_EQ(v->value, 99);
        EXPECT_EQ(v->GetMode(), c.mode) << c.schema;
        EXPECT_EQ(v->GetParameter(), c.parameter) << c.schema;
        EXPECT_EQ(v->GetDescription(), "desc");
        EXPECT_EQ(v->GetName(), "old");
        EXPECT_EQ(v->GetTypeMask(), c.mask);
    }
}

// The call returns 1 either way. With true nothing is written for an unreferenced item; with false
// one line gives the name, the type word and "Not referenced.".
TEST(TlvSelkinItem, CrossReferenceLineSaysNotReferenced) {
    TlvSelkinItem item(1);
    item.SetName("Count");
    item.SetTypeMask({0, 0, 0, 0x100, 0});
    RecordingReport report;
    EXPECT_EQ(item.WriteCrossReference(&report, true), 1);
    EXPECT_TRUE(report.text.empty());
    EXPECT_EQ(item.WriteCrossReference(&report, false), 1);
    EXPECT_EQ(report.text, "Count - Integer - Not referenced.\r\n");
}

// SetWord stores and returns 1 only for an index from 0 to 4 and a value whose bits that word
// allows. Otherwise it returns 0 and the whole mask stays as it was.
TEST(TlvTypeMask, SetWordRefusesReservedBits) {
    struct Case { int index; std::uint32_t value; int result; };
    const Case cases[] = {
        {4, 7, 1}, {4, 8, 0}, {0, 0x400, 0}, {0, 0xF0000000u, 1}, {5, 0, 0}, {-1, 0, 0},
        {1, 0x30000003u, 1}, {1, 0x800, 0}, {2, 0xFFFF733Fu, 1}, {2, 0x80, 0}, {3, 0x80000000u, 1}, {3, 0x80, 0},
    };
    for (const auto& c : cases) {
        TlvTypeMask m(1, 1, 1, 1, 1);
        EXPECT_EQ(m.SetWord(c.index, c.value), c.result) << c.index << " " << c.value;
        if (c.result == 1)
            EXPECT_EQ(m.GetWord(c.index), c.value);
        else
            EXPECT_EQ(m, TlvTypeMask(1, 1, 1, 1, 1));
    }
    // An index past the last word reads as 0.
    EXPECT_EQ(TlvTypeMask(1, 2, 3, 4, 5).GetWord(5), 0u);
}

TEST(TlvTypeMask, SetOperations) {
    TlvTypeMask m;
    m.Invert();
    EXPECT_EQ(m, TlvTypeMask(~0u, ~0u, ~0u, ~0u, ~0u));
    m.Invert();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(TlvTypeMask(3, 0, 0, 0, 1) & TlvTypeMask(1, 0, 0, 0, 3), TlvTypeMask(1, 0, 0, 0, 1));
    EXPECT_EQ(TlvTypeMask(2, 0, 0, 0, 0) | TlvTypeMask(0, 0, 0, 0, 4), TlvTypeMask(2, 0, 0, 0, 4));

    // IntersectsMask64 answers 1 or 0; the second mask shares no bit with the value, while the
    // third does.
    EXPECT_EQ(TlvTypeMask::AllUnitTypes().IntersectsMask64(0, 4), 1);
    EXPECT_EQ(TlvTypeMask(0, 0, 0xFFFF733F, 0, 0).IntersectsMask64(0, 4), 0);
    EXPECT_EQ(TlvTypeMask(0, 0, 1, 0, 0).IntersectsMask64(1, 0), 1);
}

// Schema 2 stores four words and word 4 reads as 0; schema 3 stores five. Either way the reader
// consumes exactly the bytes written.
TEST(TlvTypeMask, SchemaTwoHasNoWordFour) {
    const auto registry = TlvClassRegistry::Framework();
    for (std::uint16_t schema : {2, 3}) {
        const TlvRuntimeClass record{"TlvTypeMask", schema, true, nullptr, nullptr};
        TlvArchiveWriter w;
        w.WriteClass(record);
        for (std::uint32_t word : {1u, 2u, 3u, 4u}) w.WriteDword(word);
        if (schema == 3) w.WriteDword(5);
        TlvArchiveReader r(w.Bytes(), registry);
        TlvTypeMask m(9, 9, 9, 9, 9);
        m.LoadWithClass(r);
        EXPECT_TRUE(r.IsOk());
        EXPECT_EQ(r.Remaining(), 0u);
        EXPECT_EQ(m, TlvTypeMask(1, 2, 3, 4, schema == 3 ? 5 : 0));
    }
}
