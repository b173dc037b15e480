#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixtures.h"
#include "framework/objects/TlvSelkinItemList.h"

using fwtest::NamedObject;

namespace {

std::string Names(const TlvSelkinObjectList<TlvSelkinObject>& list) {
    std::string s;
    for (const auto* e : list) s += (s.empty() ? "" : ",") + e->GetName().str();
    return s;
}

std::string Ids(const TlvSelkinObjectList<TlvSelkinObject>& list) {
    std::string s;
    for (const auto* e : list) s += (s.empty() ? "" : ",") + std::to_string(e->GetId());
    return s;
}

// The names the stored walk gives from where it stands, forwards or backwards, to its end.
std::string Walk(TlvSelkinObjectList<TlvSelkinObject>& list, bool forwards) {
    std::string s;
    while (TlvSelkinObject* e = forwards ? list.GetNextObject() : list.GetPrevObject())
        s += (s.empty() ? "" : ",") + e->GetName().str();
    return s;
}

std::unique_ptr<TlvSelkinItem> Item(const char* name, int id, std::uint32_t w0) {
    auto item = std::make_unique<TlvSelkinItem>(1);
    item->SetName(name);
    item->SetId(id);
    item->SetTypeMask(TlvTypeMask(w0, 0, 0, 0, 0));
    return item;
}

}  // namespace

TEST(TlvSelkinObjectListResort, MovesARenamedElementAndKeepsThePositionOnIt) {
    TlvSelkinObjectList<TlvSelkinObject> list(1);
    for (const char* n : {"b", "d", "f", "h"}) list.Add(NamedObject(n));
    TlvSelkinObject* d = list.FindByName("d");
    list.SetPosition(d);
    d->SetName("G");
    list.Resort(d);
    EXPECT_EQ(Names(list), "b,f,G,h");
    EXPECT_EQ(list.GetNextObject(), d);  // the walk goes on from the element it was on
    EXPECT_EQ(list.GetNextObject()->GetName(), "h");
    d->SetName("a");
    list.Resort(d);
    EXPECT_EQ(Names(list), "a,b,f,h");
    EXPECT_EQ(list.FindByName("A"), d);
    // An equal name: in front of the existing one.
    d->SetName("F");
    list.Resort(d);
    EXPECT_EQ(Names(list), "b,F,f,h");
    // Adding after a resort still finds the place.
    list.Add(NamedObject("c"));
    EXPECT_EQ(Names(list), "b,c,F,f,h");

    // A list whose order another rename broke is searched by walking.
    list.FindByName("h")->SetName("a");
    TlvSelkinObject* b = list.FindByName("b");
    b->SetName("z");
    list.Resort(b);
    EXPECT_EQ(Names(list), "c,F,f,a,z");

    // Insertion order and elements of other lists are left alone.
    TlvSelkinObjectList<TlvSelkinObject> plain(0);
    plain.Add(NamedObject("y"));
    plain.Add(NamedObject("x"));
    plain.Resort(plain.FindByName("x"));
    plain.Resort(b);
    EXPECT_EQ(Names(plain), "y,x");
}

TEST(TlvSelkinObjectListWalk, StoredPositionSurvivesRemovalsAroundIt) {
    struct Case { const char* removed; const char* forwards; const char* backwards; };
    const Case cases[] = {
        {"b", "c,d,e", "c,a"},    // just before the position
        {"a", "c,d,e", "c,b"},    // the head
        {"d", "c,e", "c,b,a"},    // just after it
        {"e", "c,d", "c,b,a"},    // the tail
        {"c", "d,e", "d,b,a"},    // the element under it: the walk goes on from the next one
    };
    for (const int sortMode : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(sortMode) + " " + c.removed);
            for (const bool forwards : {true, false}) {
                TlvSelkinObjectList<TlvSelkinObject> list(sortMode);
                for (const char* n : {"a", "b", "c", "d", "e"}) list.Add(NamedObject(n));
                list.SetPosition(list.FindByName("c"));
                ASSERT_TRUE(list.RemoveByName(c.removed));
                EXPECT_EQ(Walk(list, forwards), forwards ? c.forwards : c.backwards);
            }
        }
    }
}

// An element taken out of one list and given to another, one by one or all at once, is kept,
// found and resorted by the new list only.
TEST(TlvSelkinObjectListWalk, AnElementMovedToAnotherListBelongsToThatListOnly) {
    TlvSelkinObjectList<TlvSelkinObject> from(1);
    TlvSelkinObjectList<TlvSelkinObject> to(2);
    for (const char* n : {"a", "b", "c"}) from.Add(NamedObject(n, n[0]));
    to.Add(NamedObject("x", 1));
    to.Add(NamedObject("y", 200));
    from.SetPosition(from.FindByName("b"));

    auto taken = from.RemoveByName("b");
    TlvSelkinObject* b = taken.get();
    to.Add(std::move(taken));
    EXPECT_EQ(Names(to), "x,b,y");
    EXPECT_EQ(Walk(from, true), "c");
    b->SetName("renamed");
    b->SetId(300);
    to.Resort(b);
    EXPECT_EQ(Names(to), "x,y,renamed");
    EXPECT_EQ(to.FindByName("RENAMED"), b);
    EXPECT_EQ(to.FindById(300), b);
    EXPECT_EQ(from.FindByName("renamed"), nullptr);
    EXPECT_EQ(from.FindById(300), nullptr);
    EXPECT_EQ(from.Remove(b), nullptr);
    from.SetPosition(b);
    EXPECT_EQ(from.GetNextObject(), nullptr);
    from.Resort(b);
    EXPECT_EQ(Names(from), "a,c");

    // All at once: the source is left empty, its walk at the end; the elements answer to the
    // receiving list under their keys, in their order.
    from.GetFirstObject();
    to.AppendFrom(from);
    EXPECT_EQ(from.GetCount(), 0);
    EXPECT_EQ(from.GetNextObject(), nullptr);
    EXPECT_EQ(from.FindByName("a"), nullptr);
    EXPECT_EQ(Names(to), "x,y,renamed,a,c");
    EXPECT_EQ(to.GetSortMode(), 1);
    TlvSelkinObject* a = to.FindById('a');
    ASSERT_NE(a, nullptr);
    a->SetName("z");
    EXPECT_EQ(to.FindByName("Z"), a);
    EXPECT_EQ(to.FindByName("a"), nullptr);
    // The appended list is out of name order (y before renamed): the walk places it.
    to.Resort(a);
    EXPECT_EQ(Names(to), "x,y,renamed,c,z");
    from.Add(to.Remove(a));
    EXPECT_EQ(Names(from), "z");
    EXPECT_EQ(Names(to), "x,y,renamed,c");
}

// A copy of an element (copy constructor, assignment, clone) belongs to no list; an element
// assigned from another list's element stays in its own list under its new keys.
TEST(TlvSelkinObjectListWalk, CopiesOfElementsBelongToNoList) {
    TlvSelkinObjectList<TlvSelkinObject> list(1);
    list.Add(NamedObject("a", 1));
    list.Add(NamedObject("b", 2));
    TlvSelkinObject* a = list.FindByName("a");

    TlvSelkinObject copy(*a);
    copy.SetName("zz");
    copy.SetId(9);
    EXPECT_EQ(list.FindByName("zz"), nullptr);
    EXPECT_EQ(list.FindByName("a"), a);
    EXPECT_EQ(list.Remove(&copy), nullptr);
    list.SetPosition(&copy);
    EXPECT_EQ(list.GetNextObject(), nullptr);

    TlvSelkinObject assigned;
    assigned = *a;
    assigned.SetName("yy");
    EXPECT_EQ(list.FindByName("yy"), nullptr);
    EXPECT_EQ(Names(list), "a,b");

    // A clone of an element goes into the same list beside it, in front of the equal name.
    auto clone = a->Clone();
    TlvSelkinObject* cloned = clone.get();
    list.Add(std::move(clone));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.FindByName("a"), cloned);
    EXPECT_EQ(list.RemoveByName("a").get(), cloned);
    EXPECT_EQ(list.FindByName("a"), a);

    TlvSelkinObjectList<TlvSelkinObject> other(1);
    other.Add(NamedObject("c", 3));
    TlvSelkinObject* c = other.FindByName("c");
    *a = *c;
    EXPECT_EQ(list.FindByName("c"), a);
    EXPECT_EQ(list.FindById(3), a);
    EXPECT_EQ(list.FindByName("a"), nullptr);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(other.FindByName("c"), c);
    list.Resort(a);
    EXPECT_EQ(Names(list), "b,c");
    EXPECT_EQ(other.Remove(a), nullptr);
}

// Resorting an element among others of its key puts it in front of them, and every look-up
// and the next Add follow that order.
TEST(TlvSelkinObjectListResort, AmongEqualKeysGoesInFrontOfTheRun) {
    for (const int sortMode : {1, 2}) {
        SCOPED_TRACE(sortMode);
        TlvSelkinObjectList<TlvSelkinObject> list(sortMode);
        list.Add(NamedObject("a", 1));
        for (int id : {4, 3, 2}) list.Add(NamedObject(sortMode == 1 ? "k" : "k2", sortMode == 1 ? id : 5));
        list.Add(NamedObject("z", 9));
        // The run of equal keys, its last element resorted with its key unchanged or changed
        // only in letter case.
        TlvSelkinObject* last = list.GetAt(3);
        if (sortMode == 1) last->SetName("K");
        list.Resort(last);
        EXPECT_EQ(list.GetAt(1), last);
        EXPECT_EQ(sortMode == 1 ? list.FindByName("k") : list.FindById(5), last);
        int index = -2;
        if (sortMode == 2) {
            list.FindById(5, &index);
            EXPECT_EQ(index, 1);
        }
        // Its old neighbour of the same key stays where it was, behind it.
        TlvSelkinObject* middle = list.GetAt(3);
        list.Resort(middle);
        EXPECT_EQ(list.GetAt(1), middle);
        EXPECT_EQ(list.GetAt(2), last);
        list.Add(NamedObject(sortMode == 1 ? "K" : "new", 5));
        TlvSelkinObject* added = list.GetAt(1);
        EXPECT_EQ(sortMode == 1 ? list.FindByName("k") : list.FindById(5), added);
        EXPECT_EQ(list.GetCount(), 6);
        list.Remove(added);
        list.Remove(middle);
        EXPECT_EQ(sortMode == 1 ? list.FindByName("k") : list.FindById(5), last);
        EXPECT_EQ(sortMode == 1 ? Names(list) : Ids(list), sortMode == 1 ? "a,K,k,z" : "1,5,5,9");
    }
}

TEST(TlvSelkinObjectListResort, IdOrder) {
    TlvSelkinObjectList<TlvSelkinObject> list(2);
    for (int id : {1, 3, 5}) list.Add(NamedObject("n", id));
    TlvSelkinObject* one = list.FindById(1);
    one->SetId(4);
    list.Resort(one);
    std::string ids;
    for (const auto* e : list) ids += std::to_string(e->GetId());
    EXPECT_EQ(ids, "345");
}

TEST(TlvSelkinItemListWalk, PositionsByIdWalksBackwardsAndCountsByMask) {
    TlvSelkinItemList list(TlvTypeMask(0xF00F03FFu, 0, 0, 0, 0), 1);
    list.Add(Item("a", 1, 0xC0000000u));
    list.Add(Item("b", 2, 0x30000000u));
    list.Add(Item("c", 3, 0xC0000000u));
    list.Add(Item("d", 4, 0x30000000u));
    const TlvItemFilter all{};
    const TlvItemFilter inputs{true, TlvTypeMask(0xC0000000u, 0, 0, 0, 0)};

    list.SetPositionAtId(2, 0);
    EXPECT_EQ(list.FindNext(all)->GetName(), "c");
    list.SetPositionAtId(4, 1);
    EXPECT_EQ(list.FindPrev(inputs)->GetName(), "c");
    EXPECT_EQ(list.FindPrev(inputs)->GetName(), "a");
    EXPECT_EQ(list.FindPrev(inputs), nullptr);
    list.SetPositionAtId(99, 0);
    EXPECT_EQ(list.FindNext(all), nullptr);
    EXPECT_EQ(list.FindPrev(all), nullptr);

    EXPECT_EQ(list.CountItems(all), 4);
    EXPECT_EQ(list.CountItems(inputs), 2);
    EXPECT_EQ(list.GetNextObject(), nullptr);  // the filtered count walked to the end

    EXPECT_EQ(list.FindByExactName("C"), nullptr);
    EXPECT_EQ(list.FindByExactName("c")->GetId(), 3);
}
