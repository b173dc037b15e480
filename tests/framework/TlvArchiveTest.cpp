/*
 * Tests the archive writer and reader at the level of bytes: golden layouts of class records,
 * object records, null and back references, the length prefixes of strings and counts, and the
 * long tags needed from index 0x7FFF on. The writer gives each new class and each new object the
 * next number in one shared sequence (class 1, object 2, object 3), and later tags refer back by
 * that number. The reader must meet records in the same order to rebuild the same table. Other
 * tests check that malformed input sets an error that stays set, that a registry resolves only the
 * classes registered in it, and that cut or randomly changed clipboard bundles fail without
 * crashing.
 */
#include <gtest/gtest.h>

#include <random>

#include "FrameworkFixtures.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "framework/objects/TlvSelkinObject.h"
#include "framework/objects/TlvTypeMask.h"

using fwtest::Bytes;
using fwtest::Hex;
using fwtest::NamedObject;

namespace {

// A test class whose objects hold one optional child, to build nesting of any depth.
class Chain : public TlvPersistent {
    // Gives Chain the runtime class that the registry resolves by the name "Chain" with schema 1.
    TLV_DECLARE_CLASS(Chain)
public:
    std::unique_ptr<Chain> child;
    // Writing stores the child or a null tag; reading takes ownership of the child, so each level
    // owns the next and the whole chain is freed from the top.
    void Serialize(TlvArchive& ar) override {
        if (ar.IsStoring())
            ar.Writer().WriteObject(child.get());
        else
            ar.Reader().TakeObject(child, true);
    }
};
TLV_IMPLEMENT_SERIAL(Chain, TlvPersistent, 1)

}  // namespace

TEST(TlvArchive, GoldenBytesForNewAndRepeatedClassesNullAndBackReference) {
    auto a = NamedObject("a", 1);
    auto b = NamedObject("b", 2);
    TlvArchiveWriter w;
    w.WriteObject(a.get());
    w.WriteObject(b.get());
    w.WriteObject(nullptr);
    w.WriteObject(a.get());

    // A new class: tag 0xFFFF, schema word 2, name length word 15, then the name.
    std::vector<std::uint8_t> expected = Bytes({0xFF, 0xFF, 0x02, 0x00, 0x0F, 0x00});
    fwtest::Append(expected, "TlvSelkinObject");
    const auto rest = Bytes({
        0x01, 'a', 0x01, 0, 0, 0, 0, 0, 0, 0,   // a: name, id 1, count 0 (class 1, object 2)
        0x01, 0x80,                             // class 1 again
        0x01, 'b', 0x02, 0, 0, 0, 0, 0, 0, 0,   // b (object 3)
        0x00, 0x00,                             // null
        0x02, 0x00,                             // object 2 again
    });
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Hex(w.Bytes()), Hex(expected));

    // Reading back, the fourth reference returns the same pointer as the first, not a second
    // object.
    const auto registry = TlvClassRegistry::Framework();
    TlvArchiveReader r(w.Bytes(), registry);
    TlvPersistent* first = r.ReadObjectRef(TlvSelkinObject::StaticClass());
    TlvPersistent* second = r.ReadObjectRef(TlvSelkinObject::StaticClass());
    TlvPersistent* none = r.ReadObjectRef(TlvSelkinObject::StaticClass());
    TlvPersistent* again = r.ReadObjectRef(TlvSelkinObject::StaticClass());
    ASSERT_TRUE(r.IsOk()) << r.GetError();
    EXPECT_EQ(static_cast<TlvSelkinObject*>(first)->GetName(), "a");
    EXPECT_EQ(static_cast<TlvSelkinObject*>(second)->GetId(), 2);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(r.Remaining(), 0u);
}

// An owning read cannot take an object that an earlier read already owns: the second TakeObject
// fails, sets the error and leaves two null, while one keeps its object.
TEST(TlvArchive, AnOwningReadRefusesAnObjectReferencedTwice) {
    auto a = NamedObject("a", 1);
    TlvArchiveWriter w;
    w.WriteObject(a.get());
    w.WriteObject(a.get());
    const auto registry = TlvClassRegistry::Framework();
    TlvArchiveReader r(w.Bytes(), registry);
    std::unique_ptr<TlvSelkinObject> one, two;
    EXPECT_TRUE(r.TakeObject(one));
    EXPECT_FALSE(r.TakeObject(two));
    EXPECT_FALSE(r.IsOk());
    EXPECT_EQ(one->GetName(), "a");
    EXPECT_EQ(two, nullptr);
}

TEST(TlvArchive, GoldenBytesOfAnItem) {
    TlvSelkinItem item(1);
    item.SetName("P");
    item.SetId(7);
    item.SetDescription("d");
    item.SetSecurity(2);
    item.SetTypeMask({0, 1, 0, 0, 0});
    TlvArchiveWriter w;
    w.WriteObject(&item);

    // The item's own fields come first, with the type mask nested as its own class record (schema
    // 3, 20 bytes). The base object part follows last, under its own class record.
    std::vector<std::uint8_t> expected = Bytes({0xFF, 0xFF, 0x04, 0x00, 0x0D, 0x00});
    fwtest::Append(expected, "TlvSelkinItem");
    auto add = [&](std::initializer_list<int> b) { const auto v = Bytes(b); expected.insert(expected.end(), v.begin(), v.end()); };
    add({0x01, 'd', 0x02, 0x01, 0, 0, 0});          // description, security, mode 1
    add({0xFF, 0xFF, 0x03, 0x00, 0x0B, 0x00});       // mask class record, schema 3
    fwtest::Append(expected, "TlvTypeMask");
    add({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    add({0xFF, 0xFF, 0xFF, 0xFF});                   // parameter -1
    add({0xFF, 0xFF, 0x02, 0x00, 0x0F, 0x00});
    fwtest::Append(expected, "TlvSelkinObject");
    add({0x01, 'P', 0x07, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Hex(w.Bytes()), Hex(expected));
}

TEST(TlvArchive, StringLengthPrefixBoundaries) {
    // A first byte of 0xFF makes the length a word that follows, and a word of 0xFFFF makes it a
    // dword: 255 is FF then FF 00, and 70000 is FF FF FF then 70 11 01 00.
    struct Case { std::size_t length; std::vector<std::uint8_t> prefix; };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    const TlvClassRegistry registry;
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        TlvArchiveWriter w;
        w.WriteString(text);
        ASSERT_EQ(w.Bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), w.Bytes().begin())) << c.length;
        TlvArchiveReader r(w.Bytes(), registry);
        EXPECT_EQ(r.ReadString().str(), text) << c.length;
        EXPECT_TRUE(r.IsOk());
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

TEST(TlvArchive, CountEscapesAtFFFF) {
    TlvArchiveWriter w;
    // Counts below 0xFFFF are one word; 0xFFFF and above are 0xFFFF followed by a dword.
    w.WriteCount(0xFFFE);
    w.WriteCount(0xFFFF);
    w.WriteCount(0x12345);
    EXPECT_EQ(Hex(w.Bytes()), "FE FF FF FF FF FF 00 00 FF FF 45 23 01 00");
    const TlvClassRegistry registry;
    TlvArchiveReader r(w.Bytes(), registry);
    // ReadCount with element size 1 compares the count with the bytes left: 0xFFFE is more than
    // the 12 remaining, so it fails, and every later read returns 0.
    EXPECT_EQ(r.ReadCount(1), 0u);  // 0xFFFE elements cannot fit in the 12 bytes left
    EXPECT_FALSE(r.IsOk());
    EXPECT_EQ(r.ReadWord(), 0);     // sticky

    // An escaped count of 0x10000 reads when that many bytes really follow.
    std::vector<std::uint8_t> escaped = Bytes({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00});
    escaped.resize(escaped.size() + 0x10000);
    TlvArchiveReader big(escaped, registry);
    EXPECT_EQ(big.ReadCount(1), 0x10000u);
    EXPECT_TRUE(big.IsOk());
}

TEST(TlvArchive, IndexesFrom7FFFUseTheLongTags) {
    std::vector<std::unique_ptr<TlvSelkinObject>> objects;
    TlvArchiveWriter w;
    // The class takes number 1 and the objects take 2 to 0x8000, so the last object's index no
    // longer fits the short word, whose high bit marks classes.
    for (int i = 0; i < 0x7FFF; ++i) {  // class 1, objects 2 .. 0x8000
        objects.push_back(NamedObject("", i));
        w.WriteObject(objects.back().get());
    }
    TlvTypeMask m1(1, 0, 0, 0, 0), m2(2, 0, 0, 0, 0);
    w.WriteObject(objects.back().get());  // index 0x8000
    w.WriteObject(&m1);                   // new class 0x8001, object 0x8002
    w.WriteObject(&m2);                   // class 0x8001 again
    const auto& bytes = w.Bytes();
    // What the last three writes add: a 6-byte long back reference, the new class record (6 bytes
    // and the 11-byte name) with 20 bytes of mask, then a 6-byte long class tag with 20 more
    // bytes. The second long tag starts at 6 + 17 + 20 = 43.
    const std::size_t tail = 6 + (6 + 11) + 20 + 6 + 20;
    const std::vector<std::uint8_t> end(bytes.end() - static_cast<long>(tail), bytes.end());
    // 0x7FFF followed by the dword index 0x8000.
    EXPECT_EQ(Hex({end.begin(), end.begin() + 6}), "FF 7F 00 80 00 00");
    // 0x7FFF followed by 0x80008001: class 0x8001 with the high bit set as the class mark.
    EXPECT_EQ(Hex({end.begin() + 43, end.begin() + 49}), "FF 7F 01 80 00 80");

    const auto registry = TlvClassRegistry::Framework();
    TlvArchiveReader r(bytes, registry);
    std::vector<TlvPersistent*> read;
    for (int i = 0; i < 0x7FFF + 3; ++i) read.push_back(r.ReadObjectRef(TlvPersistent::StaticClass()));
    ASSERT_TRUE(r.IsOk()) << r.GetError();
    // The back reference yields the same pointer as the last object, and the second mask comes
    // back with its first word, 2.
    EXPECT_EQ(read[0x7FFF], read[0x7FFE]);
    EXPECT_EQ(static_cast<TlvTypeMask*>(read[0x8001])->GetWord(0), 2u);
}

TEST(TlvArchive, HostileInputFailsCleanly) {
    auto registry = TlvClassRegistry::Framework();
    registry.Register(Chain::StaticClass());
    // A new-class header with the given schema and name; the caller appends any fields.
    auto objectRecord = [](std::string_view name, int schema) {
        std::vector<std::uint8_t> b = Bytes({0xFF, 0xFF, schema, 0, static_cast<int>(name.size()), 0});
        fwtest::Append(b, name);
        return b;
    };
    std::vector<std::uint8_t> unknown = objectRecord("TlvNoSuchClass", 1);
    std::vector<std::uint8_t> wrongClass = objectRecord("TlvTypeMask", 3);
    wrongClass.resize(wrongClass.size() + 20);
    std::vector<std::uint8_t> longName = objectRecord(std::string(64, 'A'), 1);
    std::vector<std::uint8_t> fixedSchema = objectRecord("CObArray", 1);
    fixedSchema.push_back(0);
    fixedSchema.push_back(0);
    // The name length says 40, but only three bytes follow.
    std::vector<std::uint8_t> truncatedName = Bytes({0xFF, 0xFF, 2, 0, 40, 0, 'T', 'l', 'v'});
    // The object's name string gets a length prefix far larger than the data that follows.
    std::vector<std::uint8_t> hugeString = objectRecord("TlvSelkinObject", 2);
    for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x78}) hugeString.push_back(static_cast<std::uint8_t>(b));
    // Object index 5 and class index 9 (0x8009) are referred to before any record gave them.
    const std::vector<std::uint8_t> badIndex = Bytes({0x05, 0x00});
    const std::vector<std::uint8_t> badClassIndex = Bytes({0x09, 0x80});
    std::vector<std::uint8_t> classAsObject = objectRecord("TlvSelkinObject", 2);
    // A full object (class 1, object 2: empty name and eight zero bytes), then a reference to
    // index 1, which names a class.
    for (int b : {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00}) classAsObject.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::uint8_t> deep;
    // kMaxDepth + 1 nested Chain records, each after the first using class tag 0x8001, then a null
    // child: one level past the limit.
    for (int i = 0; i <= TlvArchiveReader::kMaxDepth; ++i) {
        if (i == 0) {
            deep = objectRecord("Chain", 1);
        } else {
            deep.push_back(0x01);
            deep.push_back(0x80);
        }
    }
    deep.push_back(0);
    deep.push_back(0);

    struct Case { const char* what; const std::vector<std::uint8_t>* bytes; int objects; };
    const Case cases[] = {
        {"unknown class", &unknown, 1},
        {"class where another is expected", &wrongClass, 1},
        {"class name too long", &longName, 1},
        {"fixed schema differs", &fixedSchema, 1},
        {"truncated class name", &truncatedName, 1},
        {"string longer than the data", &hugeString, 1},
        {"reference to an index never read", &badIndex, 1},
        {"class reference never read", &badClassIndex, 1},
        {"class index used as an object", &classAsObject, 2},
        {"nesting too deep", &deep, 1},
    };
    for (const auto& c : cases) {
        TlvArchiveReader r(*c.bytes, registry);
        for (int i = 0; i < c.objects; ++i) {
            std::unique_ptr<TlvSelkinObject> o;
            // The deep case holds Chain records, so it is read into a Chain; the others are read
            // as TlvSelkinObject.
            if (c.bytes == &deep) {
                std::unique_ptr<Chain> chain;
                r.TakeObject(chain);
            } else {
                r.TakeObject(o);
            }
        }
        EXPECT_FALSE(r.IsOk()) << c.what;
        EXPECT_FALSE(r.GetError().empty()) << c.what;
    }

    // Within the limit the same chain reads.
    std::vector<std::uint8_t> shallow = objectRecord("Chain", 1);
    // Three levels: two more Chain records and a null child.
    for (int b : {0x01, 0x80, 0x01, 0x80, 0x00, 0x00}) shallow.push_back(static_cast<std::uint8_t>(b));
    TlvArchiveReader ok(shallow, registry);
    std::unique_ptr<Chain> chain;
    EXPECT_TRUE(ok.TakeObject(chain));
    ASSERT_TRUE(chain && chain->child && chain->child->child);
    EXPECT_EQ(chain->child->child->child, nullptr);
}

TEST(TlvArchive, RegistryOnlyKnowsWhatTheCallerRegistered) {
    TlvSelkinItem item(1);
    TlvArchiveWriter w;
    w.WriteObject(&item);
    TlvClassRegistry onlyObjects;
    // Only the object and type mask classes are registered, so the item's class record cannot be
    // resolved, and the error names it.
    onlyObjects.Register(TlvSelkinObject::StaticClass()).Register(TlvTypeMask::StaticClass());
    TlvArchiveReader r(w.Bytes(), onlyObjects);
    std::unique_ptr<TlvSelkinObject> out;
    EXPECT_FALSE(r.TakeObject(out));
    EXPECT_NE(r.GetError().find("TlvSelkinItem"), std::string::npos);
}

TEST(TlvArchive, MutatedBundlesNeverCrash) {
    // Four test variables go into the list for their mask and one type mask into the objects, so
    // the bytes include lists, items and a loose object.
    TlvCopyPasteItems bundle;
    bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_unique<fwtest::TestVariable>();
        item->SetName(TlvTalvaneString::Formatted("v%d", i));
        item->SetTypeMask({0, 0, 0, 0x8, 0});
        bundle.GetLists()->GetListForMask(item->GetTypeMask())->Add(std::move(item));
    }
    bundle.GetObjects().Add(std::make_unique<TlvTypeMask>(1, 2, 3, 4, 5));
    const auto bytes = bundle.WriteClipboardBytes();
    const auto registry = fwtest::TestRegistry();

    // Every truncation fails and leaves the target bundle empty.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TlvCopyPasteItems target;
        target.SetLists(std::make_unique<TlvItemListsManager>(2));
        ASSERT_EQ(target.ReadClipboardBytes({bytes.data(), n}, registry, nullptr), 0) << n;
        for (int i = 0; i < target.GetLists()->GetCount(); ++i) ASSERT_EQ(target.GetLists()->GetAt(i)->GetCount(), 0);
        ASSERT_TRUE(target.GetObjects().IsEmpty());
    }
    // Random byte changes: any outcome but a crash or a leak.
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        auto copy = bytes;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) copy[rng() % copy.size()] = static_cast<std::uint8_t>(rng());
        TlvCopyPasteItems target;
        target.SetLists(std::make_unique<TlvItemListsManager>(2));
        (void)target.ReadClipboardBytes(copy, registry, nullptr);
    }
}
