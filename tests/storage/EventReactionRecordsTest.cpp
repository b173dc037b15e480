#include <gtest/gtest.h>

#include <string>

#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

// Shipped digital definitions.
constexpr int kCounterAtLeast = 3;       // event on a digital point, with a value
constexpr int kAlways = 14;              // event without an item
constexpr int kEnableEventReaction = 9;  // reaction on an event/reaction, without values
constexpr int kPulseTrain = 8;           // reaction on a digital output, with two values
constexpr std::uint64_t kDigitalUnit = 1;  // a digital unit type with 256 event/reactions
constexpr std::uint32_t kDigitalKind = 0x08;

// Two units; the first unit's event/reaction watches a point of the second unit and enables
// an event/reaction stored after it.
void BuildEventReactions(OpenDatabase& db) {
    auto plant = db.AddUnit<TlvDigitalIoUnit>("Plant", kDigitalUnit, 8, "203.0.113.30");
    auto heater = db.AddDigital(*plant, "Heater", 0, 600, true);
    auto second = db.AddUnit<TlvDigitalIoUnit>("Second", kDigitalUnit, 8, "203.0.113.31");
    auto far = db.AddDigital(*second, "Far_Lamp", 1, 600, false);
    TlvEventReactionGroup group(1, &db.context);
    group.SetDescription("Runs at start, then stops");
    group.SetSecurity(3);
    db.AddGroup(group, *plant, "Start_Up", 0, 15);

    TlvEventReaction first(1, &db.context);
    first.SetDescription("Far lamp on");
    first.SetSecurity(2);
    first.eventDefinitionId = kCounterAtLeast;
    first.reactionDefinitionId = kEnableEventReaction;
    first.enabled = 1;
    first.interruptOnEvent = 1;
    first.eventItemId = far->GetId();
    first.eventValue = 0x80000001u;
    first.eventIndex = 3;
    first.reactionIndex = 4;
    first.reserved = 7;
    db.AddEventReaction(first, *plant, "Watch_Far", 0, kDigitalKind);
    TlvEventReaction then(1, &db.context);
    then.eventDefinitionId = kAlways;
    then.reactionDefinitionId = kPulseTrain;
    then.scanOnRun = 1;
    then.reactionItemId = heater->GetId();
    then.reactionValue = 0x3F800000u;
    then.reactionValue2 = 0xBF000000u;
    db.AddEventReaction(then, *plant, "Heat_Up", 1, kDigitalKind);
    // The first names one stored after it.
    first.reactionItemId = then.GetId();
    db.data.UpdateItem(&first);
}

using EventReactionRecordsTest = TagFileTest;

TEST_F(EventReactionRecordsTest, GroupsAndEventReactionsSurviveSaveAndReopen) {
    BuildEventReactions(db());
    const std::string text = Written();
    EXPECT_NE(text.find("EVENTREACTIONGROUP,Start_Up,Runs at start  then stops,3,0,15\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("EVENTREACTION,Watch_Far,Far lamp on,2,0x00000000,0x00000008,0x00000000,0x00000000,"
                        "0x00000000,0,TRUE,FALSE,TRUE,3,Far_Lamp,0x80000001,3,9,Heat_Up,0x00000000,4,0x00000000,7\r\n"),
              std::string::npos)
        << text;
    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    EXPECT_EQ(Written(), text);

    auto watch = db().EventReaction("Watch_Far");
    auto heat = db().EventReaction("Heat_Up");
    ASSERT_TRUE(watch && heat);
    auto far = db().Point<TlvDigitalPoint>("Far_Lamp", TlvModelMasks::kDigitalPoints);
    EXPECT_EQ(watch->eventItemId, far->GetId());
    EXPECT_EQ(watch->reactionItemId, heat->GetId());
    EXPECT_EQ(heat->eventItemId, -1);
    EXPECT_EQ(heat->reactionValue, 0x3F800000u);
    EXPECT_EQ(heat->reactionValue2, 0xBF000000u);
    // The editor's references: the unit counts its group and both event/reactions, each item
    // named counts its user.
    EXPECT_EQ(far->GetTotalReferenceCount(), 1);
    EXPECT_EQ(heat->GetTotalReferenceCount(), 1);
    auto plant = db().Unit("Plant");
    std::unique_ptr<TlvSelkinItem> group;
    db().data.GetItemByName(group, TlvTalvaneString("Start_Up"), TlvModelMasks::kEventReactionGroups);
    ASSERT_TRUE(group);
    EXPECT_EQ(plant->GetEventReactionGroupId(0), group->GetId());
}

TEST_F(EventReactionRecordsTest, ReadingRules) {
    BuildEventReactions(db());
    const std::string text = Written();
    const std::string unitLines = text.substr(0, text.find("EVENTREACTIONGROUP"));
    const std::string er =
        "EVENTREACTION,New_One, ,0,0x00000000,0x00000008,0x00000000,0x00000000,0x00000000,%I,TRUE,FALSE,FALSE,1,"
        "%N,0x00000000,0,14, ,0x00000000,0,0x00000000,0\n";
    auto line = [&](const char* name, const char* index, const char* item) {
        std::string l = er;
        l.replace(l.find("New_One"), 7, name);
        l.replace(l.find("%I"), 2, index);
        l.replace(l.find("%N"), 2, item);
        return l;
    };
    struct Case {
        std::string lines;
        std::string messages;
        int stored;
    } cases[] = {
        {line("New_One", "2", "Nowhere"),
         TagImportReport::Compose({kTagLead, "Warning, unable to find item ", true, " for Event/Reaction"},
                                  line("New_One", "2", "Nowhere"), "Nowhere"),
         1},
        {line("Heater", "2", "Heater"),
         TagImportReport::Compose({kTagLead, "This name is already used"}, line("Heater", "2", "Heater"), "Heater"), 0},
        {line("New_One", "999", "Heater"),
         TagImportReport::Compose({kTagLead, "The index is out of range"}, line("New_One", "999", "Heater"), "999"), 0},
        {"EVENTREACTIONGROUP,Late,x,0,16,300\n",
         TagImportReport::Compose({kTagLead, "The index is out of range"}, "EVENTREACTIONGROUP,Late,x,0,16,300\n", "300"),
         0},
    };
    for (const Case& c : cases) {
        Reset();
        Read(unitLines + c.lines);
        EXPECT_EQ(Messages(), c.messages) << c.lines;
        EXPECT_EQ(db().Count(TlvModelMasks::kEventReactions) + db().Count(TlvModelMasks::kEventReactionGroups),
                  c.stored)
            << c.lines;
    }
    // Without a unit the lines are ignored.
    Reset();
    EXPECT_EQ(Read(line("New_One", "0", " ")), 0);
    EXPECT_EQ(db().Count(TlvModelMasks::kEventReactions), 0);
}

// Point names are the database's: event/reactions (and PID loops) name points by name alone.
// Units copied from one template, each with its own "Flow_In" (in any letter case), keep every
// point: a repeated name is kept as "<name>_<n>" with a message naming both, and each unit's
// event/reaction stays bound to that unit's point.
TEST_F(EventReactionRecordsTest, ARepeatedPointNameIsKeptUnderANameOfItsOwn) {
    const char* const names[] = {"Flow_In", "FLOW_IN", "Flow_In"};
    const char* const kept[] = {"Flow_In", "FLOW_IN_1", "Flow_In_2"};
    for (int n = 0; n < 3; ++n) {
        const std::string unitName = "Tank_" + std::to_string(n + 1);
        const std::string address = "203.0.113." + std::to_string(40 + n);
        auto unit = db().AddUnit<TlvDigitalIoUnit>(unitName.c_str(), kDigitalUnit, 8, address.c_str());
        auto flow = db().AddDigital(*unit, names[n], 0, 600, false);
        TlvEventReaction high(1, &db().context);
        high.eventDefinitionId = kCounterAtLeast;
        high.reactionDefinitionId = kAlways;
        high.eventItemId = flow->GetId();
        db().AddEventReaction(high, *unit, ("Flow_High_" + std::to_string(n + 1)).c_str(), 0, kDigitalKind);
    }
    const std::string text = Written();
    Reset();
    Read(text);

    std::string expected;
    for (const int n : {1, 2}) {
        const std::size_t at = text.find(std::string(",") + names[n] + ",", text.find("Tank_" + std::to_string(n + 1)));
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t start = text.rfind('\n', at) + 1;
        std::string line = text.substr(start, text.find('\n', at) + 1 - start);
        line.erase(line.find('\r'), 1);
        const std::string reason = std::string("This point name is already used; the point is kept as ") + kept[n];
        expected += TagImportReport::Compose({kTagLeadBlank, reason}, line, names[n]);
    }
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(db().All<TlvDigitalPoint>(TlvModelMasks::kDigitalPoints).size(), 3u);
    for (int n = 0; n < 3; ++n) {
        auto point = db().Point<TlvDigitalPoint>(kept[n], TlvModelMasks::kDigitalPoints);
        ASSERT_TRUE(point) << kept[n];
        EXPECT_EQ(point->GetName().str(), kept[n]);
        EXPECT_EQ(point->GetIoUnitId(), db().Unit(("Tank_" + std::to_string(n + 1)).c_str())->GetId());
        auto high = db().EventReaction(("Flow_High_" + std::to_string(n + 1)).c_str());
        ASSERT_TRUE(high) << n;
        EXPECT_EQ(high->eventItemId, point->GetId()) << n;
    }
}

// The reader refuses an event/reaction or group whose name an item read before it has, and
// points come first in the file: a shared name fails the save instead of losing the item on
// reopening.
TEST_F(EventReactionRecordsTest, ANameSharedWithAnotherItemFailsTheSave) {
    struct Case {
        const char* pointName;
        const char* reason;
    } cases[] = {
        {"Heat_Up", "Cannot save the I/O unit \"Plant\": its event/reaction \"Heat_Up\" has the name of another item."},
        {"start_up",
         "Cannot save the I/O unit \"Plant\": its event/reaction group \"Start_Up\" has the name of another item."},
    };
    for (const Case& c : cases) {
        Reset();
        BuildEventReactions(db());
        db().AddDigital(*db().Unit("Second"), c.pointName, 2, 600, false);
        std::string text, reason;
        EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
