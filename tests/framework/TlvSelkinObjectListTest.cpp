#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixtures.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "framework/objects/TlvSelkinObjectList.h"
#include "framework/text/AsciiCase.h"

using fwtest::NamedObject;
using fwtest::TestVariable;

namespace {

template <typename L>
std::string Names(const L& list) {
    std::string s;
    for (const auto* e : list) s += (s.empty() ? "" : ",") + e->GetName().str();
    return s;
}

template <typename L>
std::string Ids(const L& list) {
    std::string s;
    for (const auto* e : list) {
        if (!s.empty()) s += ',';
        s += std::to_string(e->GetId());
    }
    return s;
}

}  // namespace

TEST(TlvSelkinObjectList, NameOrderPutsEqualNamesBeforeExistingOnes) {
    TlvSelkinObjectList<TlvSelkinObject> list(1);
    list.Add(NamedObject("beta"));
    list.Add(NamedObject("Alpha"));
    list.Add(NamedObject("alpha"));
    EXPECT_EQ(Names(list), "alpha,Alpha,beta");

    EXPECT_EQ(list.FindByName("ALPHA")->GetName(), "alpha");
    EXPECT_EQ(list.RemoveByName("ALPHA"), nullptr);
    EXPECT_EQ(list.IsNameUsed("ALPHA", 1), 1);
    EXPECT_EQ(list.IsNameUsed("ALPHA", 0), 0);
    EXPECT_EQ(list.IsNameUsed("Alpha", 0), 1);
    EXPECT_EQ(list.IsNameUsed("gamma", 1), 0);
    const auto removed = list.RemoveByName("Alpha");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetName(), "Alpha");
    EXPECT_EQ(Names(list), "alpha,beta");

    TlvSelkinObjectList<TlvSelkinObject> mixed(1);
    mixed.Add(NamedObject("Bcd"));
    mixed.Add(NamedObject("abc"));
    EXPECT_EQ(mixed.IsNameUsed("Bcd", 0), 1);
}

TEST(TlvSelkinObjectList, IdOrderAndFindByIdIndexes) {
    TlvSelkinObjectList<TlvSelkinObject> list(2);
    list.Add(NamedObject("first", 5));
    list.Add(NamedObject("", 3));
    list.Add(NamedObject("second", 5));
    EXPECT_EQ(Ids(list), "3,5,5");
    EXPECT_EQ(list.GetAt(1)->GetName(), "second");

    struct Case { int id; const char* found; int index; };
    const Case cases[] = {{5, "second", 1}, {3, "", 0}, {4, nullptr, -1}, {1, nullptr, -1}, {9, nullptr, 2}};
    for (const auto& c : cases) {
        int index = 77;
        const TlvSelkinObject* o = list.FindById(c.id, &index);
        if (c.found == nullptr)
            EXPECT_EQ(o, nullptr) << c.id;
        else
            EXPECT_EQ(o->GetName(), c.found) << c.id;
        EXPECT_EQ(index, c.index) << c.id;
    }

    TlvSelkinObjectList<TlvSelkinObject> added(0);
    int index = 77;
    EXPECT_EQ(added.FindById(1, &index), nullptr);
    EXPECT_EQ(index, 0);
    added.Add(NamedObject("z", 9));
    added.Add(NamedObject("a", 1));
    added.Add(NamedObject("m", 4));
    EXPECT_EQ(Names(added), "z,a,m");
    EXPECT_EQ(added.FindById(2, &index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(added.FindById(4, &index)->GetName(), "m");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(added.RemoveById(1)->GetName(), "a");
    EXPECT_EQ(Names(added), "z,m");
}

TEST(TlvSelkinObjectList, StoredWalkIsNotMovedBySearchesOrAdds) {
    TlvSelkinObjectList<TlvSelkinObject> list(1);
    EXPECT_EQ(list.GetFirstObject(), nullptr);
    EXPECT_EQ(list.GetNextObject(), nullptr);
    list.Add(NamedObject("b", 2));
    list.Add(NamedObject("d", 4));
    list.Add(NamedObject("f", 6));

    EXPECT_EQ(list.GetFirstObject()->GetName(), "b");
    list.IsNameUsed("f", 1);
    list.FindById(6);
    list.FindByName("f");
    list.Add(NamedObject("a", 1));  // before the walk's position
    list.Add(NamedObject("e", 5));  // after it
    EXPECT_EQ(list.GetNextObject()->GetName(), "d");
    EXPECT_EQ(list.GetNextObject()->GetName(), "e");
    EXPECT_EQ(list.GetNextObject()->GetName(), "f");
    EXPECT_EQ(list.GetNextObject(), nullptr);
    EXPECT_EQ(list.GetPrevObject(), nullptr);  // at the end

    // Right after GetNextObject gave b, GetPrevObject gives b's successor and steps back to b.
    list.GetFirstObject();
    EXPECT_EQ(list.GetNextObject()->GetName(), "b");
    EXPECT_EQ(list.GetPrevObject()->GetName(), "d");
    EXPECT_EQ(list.GetPrevObject()->GetName(), "b");
    EXPECT_EQ(list.GetPrevObject()->GetName(), "a");
    EXPECT_EQ(list.GetPrevObject(), nullptr);

    // Removing the element under the position moves the walk on to the next one.
    list.GetFirstObject();
    list.GetNextObject();  // position now on d
    EXPECT_TRUE(list.RemoveById(4));
    EXPECT_EQ(list.GetNextObject()->GetName(), "e");
}

TEST(TlvSelkinObjectList, RenamedElementsAreFoundUnderTheirNewKeys) {
    TlvSelkinObjectList<TlvSelkinObject> list(0);
    list.Add(NamedObject("one", 1));
    list.Add(NamedObject("two", 2));
    list.Add(NamedObject("three", 3));
    list.GetFirstObject()->SetName("uno");
    list.FindById(2)->SetId(20);
    EXPECT_EQ(list.FindByName("one"), nullptr);
    EXPECT_EQ(list.FindByName("UNO")->GetId(), 1);
    EXPECT_EQ(list.FindById(2), nullptr);
    EXPECT_EQ(list.FindById(20)->GetName(), "two");

    // With duplicate names the first in list order wins, whatever order the keys changed in.
    list.GetAt(2)->SetName("dup");
    list.GetAt(1)->SetName("dup");
    EXPECT_EQ(list.FindByName("dup")->GetId(), 20);
    EXPECT_EQ(list.RemoveByName("dup")->GetId(), 20);
    EXPECT_EQ(list.FindByName("dup")->GetId(), 3);
    EXPECT_EQ(Names(list), "uno,dup");

    // An element taken out of the list no longer reports to it.
    auto out = list.RemoveById(1);
    out->SetName("three");
    EXPECT_EQ(list.FindByName("three"), nullptr);
}

// A key changed in place can leave a sorted list out of order; Add then goes where the walk
// from the head stops, and the index takes over again once the order is restored.
TEST(TlvSelkinObjectList, AddIntoADriftedListFollowsTheWalk) {
    TlvSelkinObjectList<TlvSelkinObject> byName(1);
    byName.Add(NamedObject("b"));
    byName.Add(NamedObject("c"));
    byName.FindByName("b")->SetName("d");
    byName.Add(NamedObject("a"));
    EXPECT_EQ(Names(byName), "a,d,c");
    byName.Add(NamedObject("cc"));  // d is not smaller than cc
    EXPECT_EQ(Names(byName), "a,cc,d,c");
    // Still drifted (d before c): the walk decides.
    byName.FindByName("cc")->SetName("b");
    EXPECT_EQ(Names(byName), "a,b,d,c");
    byName.Add(NamedObject("bb"));
    EXPECT_EQ(Names(byName), "a,b,bb,d,c");
    byName.Add(NamedObject("cz"));
    EXPECT_EQ(Names(byName), "a,b,bb,cz,d,c");
    byName.RemoveByName("cz");
    byName.RemoveByName("c");
    byName.Add(NamedObject("c"));
    EXPECT_EQ(Names(byName), "a,b,bb,c,d");

    TlvSelkinObjectList<TlvSelkinObject> byId(2);
    byId.Add(NamedObject("x", 2));
    byId.Add(NamedObject("y", 3));
    byId.FindById(2)->SetId(4);
    byId.Add(NamedObject("z", 1));
    EXPECT_EQ(Ids(byId), "1,4,3");
    // Removing the element that broke the order restores the index road.
    byId.RemoveById(4);
    byId.Add(NamedObject("w", 2));
    EXPECT_EQ(Ids(byId), "1,2,3");
}

TEST(TlvSelkinObjectList, ListsOwnTheirElements) {
    const int before = TestVariable::live;
    std::unique_ptr<TlvSelkinItem> survivor;
    {
        TlvSelkinItemList list({0, 0, 0, 8, 0}, 1);
        for (const char* n : {"a", "b", "c"}) {
            auto v = std::make_unique<TestVariable>();
            v->SetName(n);
            list.Add(std::move(v));
        }
        survivor = list.RemoveByName("b");
        EXPECT_EQ(TestVariable::live, before + 3);
    }
    EXPECT_EQ(TestVariable::live, before + 1);
    EXPECT_EQ(survivor->GetName(), "b");
}

TEST(TlvSelkinItemList, CloneKeepsListFieldsAndItemClasses) {
    int group = 0;
    TlvSelkinItemList list({0, 0, 0, 8, 0}, 0, 12, &group);
    for (const char* n : {"c", "a", "b"}) {
        auto v = std::make_unique<TestVariable>();
        v->SetName(n);
        v->value = n[0];
        v->AddReference(3);
        list.Add(std::move(v));
    }
    const auto sorted = TlvSelkinItemList({0, 0, 0, 8, 0}, 1, 12, &group).Clone();
    EXPECT_EQ(sorted->GetCount(), 0);

    const auto clone = list.Clone();
    EXPECT_EQ(clone->GetTypeMask(), TlvTypeMask(0, 0, 0, 8, 0));
    EXPECT_EQ(clone->GetNextFreeId(), 12);
    EXPECT_EQ(clone->GetGroupTreeItem(), &group);
    EXPECT_EQ(Names(*clone), "c,a,b");
    for (const TlvSelkinItem* item : *clone) {
        const auto* v = dynamic_cast<const TestVariable*>(item);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value, v->GetName()[0]);
    }

    clone->ResetReferenceCounts();
    EXPECT_EQ(clone->GetAt(0)->GetTotalReferenceCount(), 0);
    EXPECT_EQ(list.GetAt(0)->GetTotalReferenceCount(), 1);

    // Name order when the source list sorts by name.
    TlvSelkinItemList byName({0, 0, 0, 8, 0}, 1);
    for (const TlvSelkinItem* item : list) byName.Add(item->CloneItem());
    EXPECT_EQ(Names(*byName.Clone()), "a,b,c");
}

TEST(TlvSelkinItemList, FindFirstAndNextFilterByExactMask) {
    TlvSelkinItemList list({0, 0x78, 0, 0, 0}, 1);
    const TlvTypeMask masks[] = {{0, 8, 0, 0, 0}, {0, 0x10, 0, 0, 0}, {0, 8, 0, 0, 0}, {0, 0x18, 0, 0, 0}};
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_unique<TlvSelkinItem>(1);
        item->SetName(names[i]);
        item->SetTypeMask(masks[i]);
        list.Add(std::move(item));
    }
    const TlvItemFilter filter{true, {0, 8, 0, 0, 0}};
    std::string seen;
    for (TlvSelkinItem* i = list.FindFirst(filter); i != nullptr; i = list.FindNext(filter)) seen += i->GetName().str();
    EXPECT_EQ(seen, "ac");
    seen.clear();
    for (TlvSelkinItem* i = list.FindFirst({}); i != nullptr; i = list.FindNext({})) seen += i->GetName().str();
    EXPECT_EQ(seen, "abcd");
}

TEST(TlvSelkinItemList, LoadingUpgradesOldMasks) {
    struct Case { TlvTypeMask stored; TlvTypeMask loaded; };
    const Case cases[] = {
        {{0, 0, 0, 0x4038, 0}, {0, 0, 0, 0x6038, 0}},
        {{0, 0, 0, 1, 0}, {0, 0, 0, 0x8001, 0}},
        {{0, 0, 0, 0x8, 0}, {0, 0, 0, 0x2008, 0}},
        {TlvTypeMask::AllUnitTypes(), TlvTypeMask::AllUnitTypes()},
    };
    const auto registry = fwtest::TestRegistry();
    for (const auto& c : cases) {
        TlvSelkinItemList stored(c.stored, 1, 31, nullptr);
        auto v = std::make_unique<TestVariable>();
        v->SetName("v");
        stored.Add(std::move(v));
        TlvArchiveWriter w;
        stored.Serialize(w);

        TlvArchiveReader r(w.Bytes(), registry);
        TlvSelkinItemList loaded({}, 0);
        loaded.Serialize(r);
        ASSERT_TRUE(r.IsOk()) << r.GetError();
        EXPECT_EQ(loaded.GetTypeMask(), c.loaded);
        EXPECT_EQ(loaded.GetNextFreeId(), 31);
        EXPECT_EQ(loaded.GetSortMode(), 1);
        ASSERT_EQ(loaded.GetCount(), 1);
        EXPECT_NE(dynamic_cast<TestVariable*>(loaded.GetAt(0)), nullptr);
    }
}

TEST(TlvSelkinItemList, LoadingRefusesElementsOfAnotherTypeAndChangesNothing) {
    // An object list holding a plain framework object, read back as an item list element.
    TlvSelkinObjectList<TlvSelkinObject> objects(0);
    objects.Add(NamedObject("plain", 1));
    TlvArchiveWriter w;
    w.WriteInt32(2);
    TlvTypeMask(0, 0, 0, 8, 0).StoreWithClass(w);
    w.WriteInt32(0);
    objects.Serialize(w);

    const auto registry = fwtest::TestRegistry();
    TlvArchiveReader r(w.Bytes(), registry);
    TlvSelkinItemList list({0, 0, 0, 0x40, 0}, 1);
    list.Serialize(r);
    EXPECT_FALSE(r.IsOk());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetTypeMask(), TlvTypeMask(0, 0, 0, 0x40, 0));
}

// A rename that keeps the order can still leave equal keys in an order of their own in the
// index; a new element with that key goes before the first of them in the list.
TEST(TlvSelkinObjectList, AddGoesBeforeTheFirstEqualKeyInListOrder) {
    TlvSelkinObjectList<TlvSelkinObject> byName(1);
    byName.Add(NamedObject("a", 1));
    byName.Add(NamedObject("b", 2));
    byName.FindById(1)->SetName("b");
    byName.Add(NamedObject("B", 3));
    EXPECT_EQ(Ids(byName), "3,1,2");

    TlvSelkinObjectList<TlvSelkinObject> byId(2);
    byId.Add(NamedObject("x", 1));
    byId.Add(NamedObject("y", 2));
    byId.FindByName("x")->SetId(2);
    byId.Add(NamedObject("z", 2));
    EXPECT_EQ(Names(byId), "z,x,y");
}

// Names and ids held many times over, with adds, renames in place, resorts and removals in
// every sort mode: each look-up and each Add answers as the walk from the head would.
TEST(TlvSelkinObjectList, EqualKeysAnswerAsTheWalkWhateverTheEdits) {
    const char* const names[] = {"in_1", "IN_1", "in_2", "out_1", "Out_1"};
    const auto folded = [](const TlvSelkinObject& o) { return AsciiFoldLower(o.GetName().view()); };
    for (const int sortMode : {0, 1, 2}) {
        SCOPED_TRACE(sortMode);
        TlvSelkinObjectList<TlvSelkinObject> list(sortMode);
        std::vector<TlvSelkinObject*> walk;
        const auto rewalk = [&] {
            walk.clear();
            for (auto* e : list) walk.push_back(e);
        };
        unsigned seed = 7;
        const auto next = [&seed](unsigned below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % below;
        };
        for (int step = 0; step < 600; ++step) {
            const unsigned op = next(8);
            rewalk();
            if (op < 4 || walk.empty()) {
                const char* name = names[next(5)];
                const int id = static_cast<int>(next(6));
                auto added = NamedObject(name, id);
                TlvSelkinObject* raw = added.get();
                // Before the first element whose key is not smaller, else at the end.
                std::size_t expected = walk.size();
                if (sortMode == 1 || sortMode == 2)
                    for (std::size_t i = 0; i < walk.size(); ++i)
                        if (sortMode == 1 ? !(folded(*walk[i]) < AsciiFoldLower(std::string_view(name)))
                                          : !(walk[i]->GetId() < id)) {
                            expected = i;
                            break;
                        }
                list.Add(std::move(added));
                rewalk();
                ASSERT_EQ(walk[expected], raw) << "step " << step;
            } else if (op == 4) {
                walk[next(static_cast<unsigned>(walk.size()))]->SetName(names[next(5)]);
            } else if (op == 5) {
                walk[next(static_cast<unsigned>(walk.size()))]->SetId(static_cast<int>(next(6)));
            } else if (op == 6) {
                TlvSelkinObject* moved = walk[next(static_cast<unsigned>(walk.size()))];
                moved->SetName(names[next(5)]);
                list.Resort(moved);
            } else {
                list.Remove(walk[next(static_cast<unsigned>(walk.size()))]);
            }
            rewalk();
            for (const char* name : names) {
                TlvSelkinObject *any = nullptr, *exact = nullptr;
                for (auto* e : walk) {
                    if (!any && folded(*e) == AsciiFoldLower(std::string_view(name))) any = e;
                    if (!exact && e->GetName() == name) exact = e;
                }
                ASSERT_EQ(list.FindByName(name), any) << "step " << step << " " << name;
                ASSERT_EQ(list.FindByExactName(name), exact) << "step " << step << " " << name;
            }
            for (int id = 0; id < 6; ++id) {
                TlvSelkinObject* first = nullptr;
                for (auto* e : walk)
                    if (!first && e->GetId() == id) first = e;
                ASSERT_EQ(list.FindById(id), first) << "step " << step << " id " << id;
            }
        }
    }
}

// Names order byte by byte as unsigned values once the ASCII letters are folded to lower case:
// accented Latin-1 letters do not fold and come after every ASCII text, the marks between 'Z'
// and 'a' come before the letters, and an embedded zero byte is a byte like any other.
TEST(TlvSelkinObjectList, NameOrderFoldsAsciiLettersOnlyAndComparesBytesUnsigned) {
    using namespace std::string_literals;
    const std::string added[] = {"b",   "\xe9t\xe9", "\xc9t\xe9", "Z",    "[x]", "_x",  "a\0b"s,
                                 "a",   "A\x80",     "a\x7f",     "\x80", "zz",  "`",   "A"};
    const std::string ordered[] = {"[x]", "_x",   "`",    "A",    "a",          "a\0b"s,      "a\x7f",
                                   "A\x80", "b",  "Z",    "zz",   "\x80",       "\xc9t\xe9", "\xe9t\xe9"};
    TlvSelkinObjectList<TlvSelkinObject> list(1);
    for (const std::string& name : added) {
        auto o = std::make_unique<TlvSelkinObject>();
        o->SetName(TlvTalvaneString(name));
        list.Add(std::move(o));
    }
    std::vector<std::string> order;
    for (const auto* e : list) order.push_back(e->GetName().str());
    EXPECT_EQ(order, std::vector<std::string>(std::begin(ordered), std::end(ordered)));

    struct Case { std::string asked; std::string found; };  // found: empty for none
    const Case cases[] = {
        {"A\0B"s, "a\0b"s}, {"a\x80", "A\x80"}, {"\xc9T\xc9", ""}, {"\xc9T\xe9", "\xc9t\xe9"},
        {"\xe9T\xe9", "\xe9t\xe9"}, {"{X]", ""}, {"[X]", "[x]"}, {"Zz", "zz"}, {"a\0"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const TlvSelkinObject* o = list.FindByName(TlvTalvaneString(c.asked));
        EXPECT_EQ(o ? o->GetName().str() : "", c.found);
        EXPECT_EQ(list.IsNameUsed(TlvTalvaneString(c.asked), 1), c.found.empty() ? 0 : 1);
    }
}

// Whatever changes a listed element's name or id (set, copy, assignment, loading), the list
// finds it under its new keys only, and among equal keys the first in list order still wins.
TEST(TlvSelkinObjectList, EveryKeyChangeOfAnElementReachesItsList) {
    const auto registry = fwtest::TestRegistry();
    struct Change {
        const char* kind;
        void (*apply)(TlvSelkinObject& element, const TlvSelkinObject& to, const TlvClassRegistry& registry);
    };
    const Change changes[] = {
        {"set", [](TlvSelkinObject& e, const TlvSelkinObject& to, const TlvClassRegistry&) {
             e.SetName(to.GetName());
             e.SetId(to.GetId());
         }},
        {"copy", [](TlvSelkinObject& e, const TlvSelkinObject& to, const TlvClassRegistry&) { e.CopyFrom(to); }},
        {"assign", [](TlvSelkinObject& e, const TlvSelkinObject& to, const TlvClassRegistry&) { e = to; }},
        {"load", [](TlvSelkinObject& e, const TlvSelkinObject& to, const TlvClassRegistry& registry) {
             TlvSelkinObject source(to);
             TlvArchiveWriter w;
             source.Serialize(w);
             TlvArchiveReader r(w.Bytes(), registry);
             e.Serialize(r);
             ASSERT_TRUE(r.IsOk()) << r.GetError();
         }},
    };
    for (const auto& change : changes) {
        for (const int sortMode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(change.kind) + " " + std::to_string(sortMode));
            TlvSelkinObjectList<TlvSelkinObject> list(sortMode);
            for (const char* name : {"a", "m", "z"}) list.Add(NamedObject(name, name[0]));
            TlvSelkinObject* a = list.FindById('a');
            TlvSelkinObject* m = list.FindById('m');
            TlvSelkinObject* z = list.FindById('z');

            // a takes z's keys, in other letters, and stands before z in the list: it is found
            // first under them.
            change.apply(*a, *NamedObject("Z", 'z'), registry);
            EXPECT_EQ(list.FindByName("a"), nullptr);
            EXPECT_EQ(list.FindById('a'), nullptr);
            EXPECT_EQ(list.FindByName("z"), a);
            EXPECT_EQ(list.FindByExactName("z"), z);
            EXPECT_EQ(list.FindById('z'), a);
            // z takes a's old keys.
            change.apply(*z, *NamedObject("A", 'a'), registry);
            EXPECT_EQ(list.FindByName("a"), z);
            EXPECT_EQ(list.FindById('a'), z);
            EXPECT_EQ(list.FindByName("Z"), a);
            EXPECT_EQ(list.FindById('z'), a);
            EXPECT_EQ(list.FindByName("m"), m);
            // Taken out, a leaves its keys, and its later changes no longer reach the list.
            auto out = list.Remove(a);
            EXPECT_EQ(list.FindByName("z"), nullptr);
            change.apply(*out, *NamedObject("m", 'm'), registry);
            EXPECT_EQ(list.FindByName("m"), m);
            EXPECT_EQ(list.FindById('m'), m);
            EXPECT_EQ(list.FindByExactName("A"), z);
            EXPECT_EQ(list.GetCount(), 2);
        }
    }
}
