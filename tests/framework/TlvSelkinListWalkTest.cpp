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
