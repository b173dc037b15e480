// The names every path stores (the editors, Paste, a unit made from an image, the import merge)
// are the names the tag database reader keeps: a name it would refuse is refused with a reason,
// and every name taken is saved and read back exactly.

#include "model/ItemNameRules.h"

#include <gtest/gtest.h>

#include <string>

#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvPidLoop.h"
#include "storage/StorageTestSupport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

constexpr std::uint64_t kMixedType = 0x80000000;  // 512 positions on 16 modules
constexpr std::uint64_t kDigitalType = 1;         // 256 event/reactions
constexpr int kAlways = 14;                       // event without an item
constexpr std::uint32_t kDigitalKind = 0x08;

// One item of every named kind: the unit Demo_Rack with the analog point Level and the digital
// point "Tank Level" (a blank, as a comma is written), the loop Loop_A; the unit Panel with the
// event/reaction Heat_Up and the group Start_Up.
struct Items {
    int rack = -1, level = -1, loop = -1, er = -1, group = -1;
};

Items Build(OpenDatabase& db) {
    Items ids;
    auto rack = db.AddUnit<TlvDigitalAnalogIoUnit>("Demo_Rack", kMixedType, 8, "192.0.2.10");
    ids.rack = rack->GetId();
    const int perModule = rack->GetPointsPerModule();
    ids.level = db.AddAnalog(*rack, "Level", 12 * perModule, 1003, false)->GetId();
    db.AddDigital(*rack, "Tank Level", 0, 640, false);
    TlvPidLoop loop;
    loop.setpointSource = TlvPidLoop::kFromHost;
    loop.inputSource = TlvPidLoop::kFromHost;
    loop.outputSource = TlvPidLoop::kFromHost;
    db.AddPidLoop(loop, *rack, "Loop_A", 0);
    ids.loop = loop.GetId();
    auto panel = db.AddUnit<TlvDigitalIoUnit>("Panel", kDigitalType, 8, "192.0.2.11");
    TlvEventReactionGroup group(1, &db.context);
    db.AddGroup(group, *panel, "Start_Up", 0, 15);
    ids.group = group.GetId();
    TlvEventReaction er(1, &db.context);
    er.eventDefinitionId = kAlways;
    er.reactionDefinitionId = kAlways;
    db.AddEventReaction(er, *panel, "Heat_Up", 0, kDigitalKind);
    ids.er = er.GetId();
    return ids;
}

using ItemNameRules = TagFileTest;

TEST_F(ItemNameRules, ANameTheReaderWouldRefuseIsRefusedForEveryKind) {
    const Items ids = Build(db());
    const std::string fiftyOne(51, 'n');
    struct Case {
        NamedItemKind kind;
        const char* name;
        OwnItem own;
        ItemNameFault fault;
    } cases[] = {
        // Another item's name in other letter case, or with a comma where it has a blank.
        {NamedItemKind::IoUnit, "demo_rack", {}, ItemNameFault::Taken},
        {NamedItemKind::Point, "LEVEL", {}, ItemNameFault::Taken},
        {NamedItemKind::Point, "tank,level", {}, ItemNameFault::Taken},
        {NamedItemKind::Point, "TANK LEVEL", {}, ItemNameFault::Taken},
        {NamedItemKind::PidLoop, "loop_a", {}, ItemNameFault::Taken},
        {NamedItemKind::EventReaction, "HEAT_UP", {}, ItemNameFault::Taken},
        {NamedItemKind::EventReaction, "start_up", {}, ItemNameFault::Taken},
        // An event/reaction's or group's name is no item's, and the reverse.
        {NamedItemKind::IoUnit, "heat_up", {}, ItemNameFault::Taken},
        {NamedItemKind::Point, "Start_Up", {}, ItemNameFault::Taken},
        {NamedItemKind::EventReaction, "level", {}, ItemNameFault::Taken},
        {NamedItemKind::EventReaction, "Panel", {}, ItemNameFault::Taken},
        // A PID loop's name is no item's at all (the loop editor's rule).
        {NamedItemKind::PidLoop, "Level", {}, ItemNameFault::Taken},
        // The item's own name in other letter case: a rename, no clash.
        {NamedItemKind::IoUnit, "DEMO_RACK", {ids.rack, TlvModelMasks::kIoUnits}, ItemNameFault::None},
        {NamedItemKind::Point, "level", {ids.level, TlvModelMasks::kAnalogPoints}, ItemNameFault::None},
        {NamedItemKind::PidLoop, "LOOP_A", {ids.loop, TlvModelMasks::kPidLoops}, ItemNameFault::None},
        {NamedItemKind::EventReaction, "heat_up", {ids.er, TlvModelMasks::kEventReactions}, ItemNameFault::None},
        {NamedItemKind::EventReaction, "START_UP", {ids.group, TlvModelMasks::kEventReactionGroups}, ItemNameFault::None},
        // The id of another list's item is not the own one (ids count per list).
        {NamedItemKind::Point, "level", {ids.level, TlvModelMasks::kDigitalPoints}, ItemNameFault::Taken},
        // Names apart from each other's kind's lists.
        {NamedItemKind::IoUnit, "Level", {}, ItemNameFault::None},
        {NamedItemKind::Point, "Demo_Rack", {}, ItemNameFault::None},
        // What the file cannot write back.
        {NamedItemKind::IoUnit, "", {}, ItemNameFault::Unwritable},
        {NamedItemKind::Point, ",", {}, ItemNameFault::Unwritable},
        {NamedItemKind::PidLoop, " ", {}, ItemNameFault::Unwritable},
        {NamedItemKind::EventReaction, "Tab\there", {}, ItemNameFault::Unwritable},
        {NamedItemKind::IoUnit, fiftyOne.c_str(), {}, ItemNameFault::Unwritable},
    };
    for (const Case& c : cases) {
        const ItemNameFault fault = CheckItemName(db().data, c.kind, c.name, c.own);
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_EQ(ItemNameFaultText(fault).empty(), c.fault == ItemNameFault::None) << c.name;
    }
}

// The names the rule takes come back exactly, each on an item of every kind beside the items of
// Build: blanks (leading ones too), quotes, a case-only rename of the item's own name.
TEST_F(ItemNameRules, EveryNameTakenIsSavedAndReadBackExactly) {
    const char* const names[] = {"  Lead", "Say \"hi\"", "Mixed Case_2", "x"};
    int n = 0;
    for (const char* name : names) {
        Reset();
        const Items ids = Build(db());
        for (const NamedItemKind kind : {NamedItemKind::IoUnit, NamedItemKind::Point, NamedItemKind::PidLoop,
                                         NamedItemKind::EventReaction})
            ASSERT_EQ(CheckItemName(db().data, kind, name), ItemNameFault::None) << name;
        // Each kind renamed in turn (one at a time: they would clash with each other).
        const int kind = n++ % 4;
        std::unique_ptr<TlvSelkinItem> item;
        const std::pair<int, TlvTypeMask> targets[] = {{ids.rack, TlvModelMasks::kIoUnits},
                                                       {ids.level, TlvModelMasks::kAnalogPoints},
                                                       {ids.loop, TlvModelMasks::kPidLoops},
                                                       {ids.er, TlvModelMasks::kEventReactions}};
        ASSERT_EQ(db().data.GetItemById(item, targets[kind].first, targets[kind].second), 1);
        ASSERT_TRUE(item);
        item->SetName(TlvTalvaneString(name));
        db().data.UpdateItem(item.get());
        const std::string text = Written();
        Reset();
        EXPECT_EQ(Read(text), 0) << name << Messages();
        std::unique_ptr<TlvSelkinItem> back;
        db().data.GetItemByName(back, TlvTalvaneString(name), targets[kind].second);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->GetName().str(), name);
        EXPECT_EQ(Written(), text) << name;
    }
    // A rename that changes only the letter case of a unit's own name.
    Reset();
    const Items ids = Build(db());
    ASSERT_EQ(CheckItemName(db().data, NamedItemKind::IoUnit, "DEMO_RACK", {ids.rack, TlvModelMasks::kIoUnits}),
              ItemNameFault::None);
    auto rack = db().Unit("Demo_Rack");
    rack->SetName("DEMO_RACK");
    db().data.UpdateItem(rack.get());
    const std::string text = Written();
    Reset();
    EXPECT_EQ(Read(text), 0) << Messages();
    ASSERT_TRUE(db().Unit("DEMO_RACK"));
    EXPECT_EQ(db().Unit("DEMO_RACK")->GetName().str(), "DEMO_RACK");
    EXPECT_EQ(db().Count(TlvModelMasks::kAnalogPoints), 1);
    EXPECT_EQ(db().Count(TlvModelMasks::kPidLoops), 1);
}

// Made unique, as Paste, the reader and the generated names of an image's unit make them: the
// base in the file's form, numbered from the counter on, within 50 characters.
TEST_F(ItemNameRules, UniqueNamesAreNumberedFromTheCounterWithinTheLongestName) {
    const Items ids = Build(db());
    (void)ids;
    const auto used = [this](const TlvTalvaneString& name) {
        return IsItemNameTaken(db().data, NamedItemKind::Point, name.view());
    };
    int counter = 0;
    EXPECT_EQ(MakeUniqueItemName("Free,Name", used, counter).str(), "Free Name");
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(MakeUniqueItemName("tank,level", used, counter).str(), "tank level_1");
    EXPECT_EQ(counter, 1);
    counter = 6;
    EXPECT_EQ(MakeUniqueItemName("Level", used, counter).str(), "Level_7");
    counter = 0;
    const std::string fifty(50, 'L');
    db().AddDigital(*db().Unit("Demo_Rack"), fifty.c_str(), 1, 640, false);
    EXPECT_EQ(MakeUniqueItemName(fifty, used, counter).str(), fifty.substr(0, 48) + "_1");
}

}  // namespace
