/*
 * Tests an event/reaction group: its defaults, copying and cloning, the text each download pass
 * writes, and its archive round trip. A stub unit store stands in for the data set and answers id
 * look-ups from an item list manager, so the group can find its I/O unit's name. The fixture puts
 * that store into an app context before the group is used. Every download pass goes through one
 * helper that returns the pass's status together with the text written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvAppContext.h"
#include "framework/objects/TlvIoUnitStore.h"
#include "framework/objects/TlvItemListsManager.h"
#include "model/TlvEventReactionGroup.h"

namespace {

// A data set of units only, enough for the group's download text.
class UnitStore : public TlvIoUnitStore {
public:
    // Holds the units; AddUnit and GetItemById both pick their list with GetListForMask on a type
    // mask.
    TlvItemListsManager lists{0};

    // Reports every name as unused, since these tests only look items up by id.
    int IsNameUsed(const TlvTalvaneString&, const TlvTypeMask&, bool) const override { return 0; }
    // Returns 1 with a clone of the stored item in out, or 0 with out reset when no list serves
    // the mask or the id is absent; the group's pass 2 needs this to name its unit.
    int GetItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) const override {
        out.reset();
        const TlvSelkinItemList* list = lists.GetListForMask(mask);
        const TlvSelkinItem* item = list ? list->FindById(id) : nullptr;
        if (item == nullptr) return 0;
        out = item->CloneItem();
        return 1;
    }
    void AddUnit(const char* name, int id) {
        auto unit = std::make_unique<TlvSelkinItem>(1);
        unit->SetName(name);
        unit->SetId(id);
        // The mask chosen here decides which list Add puts the unit in, and so which look-up mask
        // can find it again.
        unit->SetTypeMask(TlvTypeMask(0, 0, 0x1, 0, 0));
        lists.GetListForMask(unit->GetTypeMask())->Add(std::move(unit));
    }
};

// A group on unit 4 ("Mixer") covering indexes 16 through 31, with security 2 and name Alarms.
struct GroupFixture : ::testing::Test {
    UnitStore units;
    TlvAppContext context;
    // Declared after context, so the context is built before the group takes its address.
    TlvEventReactionGroup group{1, &context};

    GroupFixture() {
        // Must be set before any download, because pass 2 reaches the unit's name through the
        // context.
        context.ioUnitData = &units;
        units.AddUnit("Mixer", 4);
        group.SetName("Alarms");
        group.SetSecurity(2);
        group.ioUnitId = 4;
        group.firstIndex = 16;
        group.lastIndex = 31;
    }

    // Runs one pass into a fresh stream, so the text of earlier passes never leaks into the
    // result.
    std::pair<int, std::string> Download(int pass) {
        std::ostringstream out;
        const int result = group.WriteDownload(out, pass);
        return {result, out.str()};
    }
};

}  // namespace

// A default group is of the group kind, has no unit (-1) and a 0..0 range, and reports the class
// record that StaticClass gives, with schema 2.
TEST(TlvEventReactionGroup, NewGroup) {
    const TlvEventReactionGroup group;
    EXPECT_EQ(group.GetTypeMask(), TlvTypeMask(0, 0x80, 0, 0, 0));
    EXPECT_EQ(group.ioUnitId, -1);
    EXPECT_EQ(group.firstIndex, 0);
    EXPECT_EQ(group.lastIndex, 0);
    EXPECT_EQ(&TlvEventReactionGroup::StaticClass(), &group.GetRuntimeClass());
    EXPECT_EQ(group.GetRuntimeClass().schema, 2);
}

// CopyGroup overwrites the target's name, description, security, unit and range, including the
// target's own unit id 4, and returns the target itself; CloneItem keeps the derived type and its
// range.
TEST(TlvEventReactionGroup, CopyGroupTakesItemPartAndRangeOfAnotherUnit) {
    TlvEventReactionGroup source;
    source.SetName("Pumps");
    source.SetDescription("pump events");
    source.SetTypeMask(TlvTypeMask(0, 0x80, 0, 0, 0));
    source.SetSecurity(3);
    source.ioUnitId = 12;
    source.firstIndex = 32;
    source.lastIndex = 47;

    TlvEventReactionGroup target;
    target.ioUnitId = 4;
    EXPECT_EQ(target.CopyGroup(&source), &target);
    EXPECT_EQ(target.GetName(), "Pumps");
    EXPECT_EQ(target.GetDescription(), "pump events");
    EXPECT_EQ(target.GetSecurity(), 3);
    EXPECT_EQ(target.ioUnitId, 12);
    EXPECT_EQ(target.firstIndex, 32);
    EXPECT_EQ(target.lastIndex, 47);

    const auto clone = source.CloneItem();
    const auto* typed = dynamic_cast<const TlvEventReactionGroup*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->firstIndex, 32);
}

// Only passes 2 to 4 write text. Pass 2 writes first index, unit name, security and group name
// (16, Mixer, 2, Alarms). Passes 1 and 5 write nothing but still return 1.
TEST_F(GroupFixture, DownloadPasses) {
    EXPECT_EQ(Download(1), std::make_pair(1, std::string()));
    EXPECT_EQ(Download(2), std::make_pair(1, std::string("16 %Mixer 2 E/RGroup )Alarms\n")));
    EXPECT_EQ(Download(3), std::make_pair(1, std::string(")Alarms ,\n")));
    EXPECT_EQ(Download(4), std::make_pair(1, std::string(")Alarms ENABLE\n")));
    EXPECT_EQ(Download(5), std::make_pair(1, std::string()));
}

// Pass 2 writes the first index before it looks up the unit, so an unknown unit id or a missing
// context leaves "16 " in the stream and returns 0. A stream already in a bad state makes pass 3
// return 0.
TEST_F(GroupFixture, DownloadPassTwoStopsWhenTheUnitIsMissing) {
    group.ioUnitId = 99;
    EXPECT_EQ(Download(2), std::make_pair(0, std::string("16 ")));
    group.SetContext(nullptr);
    group.ioUnitId = 4;
    EXPECT_EQ(Download(2), std::make_pair(0, std::string("16 ")));

    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    EXPECT_EQ(group.WriteDownload(bad, 3), 0);
}

// The registry must know the group class as well as the framework ones, or the reader could not
// rebuild the object.
TEST_F(GroupFixture, ArchiveRoundTripAndTruncation) {
    TlvArchiveWriter w;
    w.WriteObject(&group);
    const auto bytes = w.TakeBytes();

    TlvClassRegistry registry = TlvClassRegistry::Framework();
    registry.Register(TlvEventReactionGroup::StaticClass());
    {
        TlvArchiveReader r(bytes, registry);
        std::unique_ptr<TlvEventReactionGroup> back;
        ASSERT_TRUE(r.TakeObject(back)) << r.GetError();
        EXPECT_EQ(back->GetName(), "Alarms");
        EXPECT_EQ(back->GetSecurity(), 2);
        EXPECT_EQ(back->ioUnitId, 4);
        EXPECT_EQ(back->firstIndex, 16);
        EXPECT_EQ(back->lastIndex, 31);
        EXPECT_EQ(back->GetTypeMask(), TlvTypeMask(0, 0x80, 0, 0, 0));
    }
    // Every prefix cut at steps of 3 bytes must fail to read back as a good object. keep starts at
    // 0, so the empty archive is tried; the full length is not, because keep stays below the size.
    for (std::size_t keep = 0; keep < bytes.size(); keep += 3) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        TlvArchiveReader r(cut, registry);
        std::unique_ptr<TlvEventReactionGroup> back;
        EXPECT_FALSE(r.TakeObject(back) && r.IsOk()) << keep;
    }
}
