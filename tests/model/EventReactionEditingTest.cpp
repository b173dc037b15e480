/*
 * Tests EventReactionEditing, the operations behind the event/reaction editor: listing a unit's
 * slots, building row texts, finding a free slot, moving and deleting event/reactions, and naming
 * or deleting groups of 16 slots. The fixture fills a FlakyData set with three units, two points
 * on Line, two event/reactions and one group. It stores each the way the editor would, with
 * reference counts and tree nodes. The editor's hooks are replaced by lambdas that record tree
 * nodes, checked names, removed objects, modification marks and unit reference notifications. Each
 * test then asserts on those side effects and on the returned Result.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/EventReactionEditing.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"

namespace {

using modeltest::RecordingTree;
using modeltest::ShippedDefinitions;
using Result = EventReactionEditing::Result;

// Shipped digital definitions.
constexpr int kPointOn = 1;
// Reaction definition ids; the row text test shows them as "Turn On Output" and "Enable
// Event/Reaction".
constexpr int kTurnOnOutput = 1;
constexpr int kEnableEventReaction = 9;
const TlvTypeMask kDigitalIn{0xC0000000u, 0, 0, 0, 0};
const TlvTypeMask kDigitalOut{0x30000000u, 0, 0, 0, 0};
// Every event/reaction the fixture stores gets this mask, and points get the input or the output
// mask.
const TlvTypeMask kDigitalKind{0, 0x08, 0, 0, 0};

// A data set whose next adds can be made to fail.
class FlakyData : public CIoUnitData {
public:
    // Each pending failure makes one AddItem return 0 without storing anything. Once the count is
    // used up, adds reach the base class again.
    int failingAdds = 0;
    int AddItem(const TlvSelkinItem* item) override {
        if (failingAdds > 0) {
            --failingAdds;
            return 0;
        }
        return CIoUnitData::AddItem(item);
    }
};

// "Line": 32 slots, "Check" in slot 3 and "Arm" in slot 4, Arm enabling Check; "Plant": 64 slots
// with group 1 named "Pump_grp"; "Bare": no event/reactions. Every node and hook is recorded.
class EventReactionEditingTest : public ::testing::Test {
protected:
    TlvModelContext context;
    FlakyData data;
    RecordingTree tree;
    std::vector<int> notified;
    std::vector<int> removed;
    std::vector<std::string> checkedNames;
    // Counts markModified calls. Tests expect exactly one per successful change and none after a
    // failure, refusal or no-op.
    int modified = 0;
    // Returned by the position and name check hooks; a nonzero value makes the editor report
    // Refused.
    int refusePosition = 0;
    int refuseName = 0;
    // Declared after data, so the data set already exists when the editor is constructed with it.
    EventReactionEditing editing{data, &ShippedDefinitions()};
    int lineId = 1, plantId = 2, bareId = 3;
    // Filled in SetUp from the ids the data set hands out; -1 until then.
    int doorId = -1, lampId = -1, checkId = -1, armId = -1, pumpGroupId = -1;

    // CreateItemLists must run here, before SetUp adds anything to the data set.
    EventReactionEditingTest() {
        context.SetDefinitions(&ShippedDefinitions());
        context.AttachIoUnitData(&data);
        data.CreateItemLists();
        auto& hooks = editing.Hooks();
        hooks.tree = &tree;
        hooks.checkPosition = [this](const TlvTypeMask&, int, int) { return refusePosition; };
        hooks.checkName = [this](const std::string& name, const TlvTypeMask&) {
            checkedNames.push_back(name);
            return refuseName;
        };
        hooks.objectRemoved = [this](const TlvSelkinObject& object) { removed.push_back(object.GetId()); };
        hooks.markModified = [this] { ++modified; };
        hooks.unitReferenceCountChanged = [this](int unitId) { notified.push_back(unitId); };
    }

    // Order matters. Door and Lamp must exist before the event/reactions, which use doorId as the
    // event item and lampId as the reaction item. Check must come before Arm, whose reaction item
    // is checkId. Clearing insertedIds afterwards leaves only the nodes inserted during the test.
    void SetUp() override {
        AddUnit("Line", lineId, 32, true);
        AddUnit("Plant", plantId, 64, true);
        AddUnit("Bare", bareId, 0, false);
        doorId = AddPoint("Door", 0, kDigitalIn);
        lampId = AddPoint("Lamp", 1, kDigitalOut);
        checkId = AddEventReaction("Check", lineId, 3, kTurnOnOutput, lampId);
        armId = AddEventReaction("Arm", lineId, 4, kEnableEventReaction, checkId);
        pumpGroupId = AddGroup("Pump_grp", plantId, 1);
        tree.insertedIds.clear();
    }

    // Every unit gets 16 point slots and the given number of event/reaction slots, with one group
    // id entry per slot. "Bare" gets none and is marked as having no event/reactions or groups.
    void AddUnit(const char* name, int id, int slots, bool withEventReactions) {
        TlvDigitalIoUnit unit(1, 8, 0, false, 0.5f, true, withEventReactions, &context);
        unit.SetName(name);
        unit.SetId(id);
        unit.SetTypeMask(modeltest::UnitMask(modeltest::kDigital16));
        unit.SetTypeKey(modeltest::kDigital16);
        unit.SetPointCount(16);
        unit.AllocPointSlots(16, true);
        unit.SetEventReactionCount(slots);
        unit.SetHasEventReactionGroups(withEventReactions);
        unit.AllocEventReactionGroupIds(slots);
        ASSERT_EQ(data.AddItem(&unit), 1);
        int next = 0;
        data.GetNextId(next, TlvModelMasks::kIoUnits);
    }

    // Points always go onto Line. The unit read through Unit is an object owned by the caller, so
    // its new point slot is stored only by UpdateItem.
    int AddPoint(const char* name, int position, const TlvTypeMask& mask) {
        int id = 0;
        data.GetNextId(id, TlvModelMasks::kDigitalPoints);
        TlvDigitalPoint point(name, lineId, position, nullptr, 1, &context);
        point.SetId(id);
        point.SetTypeMask(mask);
        point.SetModuleDefinitionId(600);
        data.AddItem(&point);
        auto unit = Unit(lineId);
        unit->AssignPointSlot(mask, id, position, 600);
        data.UpdateItem(unit.get());
        return id;
    }

    // Stored as the editor stores a new one: its references counted and one unit reference.
    int AddEventReaction(const char* name, int unitId, int index, int reaction, int reactionItem) {
        TlvEventReaction er(1, &context);
        int id = 0;
        data.GetNextId(id, TlvModelMasks::kEventReactions);
        er.SetId(id);
        er.SetName(name);
        er.SetTypeMask(kDigitalKind);
        er.ioUnitId = unitId;
        er.index = static_cast<std::uint8_t>(index);
        er.eventDefinitionId = kPointOn;
        er.eventItemId = doorId;
        er.reactionDefinitionId = reaction;
        er.reactionItemId = reactionItem;
        EXPECT_EQ(data.AddItem(&er), 1);
        // The second UpdateItem stores the event/reaction again after InsertObjectNode, so the
        // stored item includes what the tree set on it.
        tree.InsertObjectNode(&er);
        data.UpdateItem(&er);
        // Adds a reference to each item the event/reaction refers to. For Arm, this gives Check
        // the one reference that later makes Delete refuse it.
        er.UpdateItemReferences(true);
        auto unit = Unit(unitId);
        unit->AddReference(-1);
        data.UpdateItem(unit.get());
        return id;
    }

    int AddGroup(const char* name, int unitId, int groupIndex) {
        TlvEventReactionGroup group(1, &context);
        int id = 0;
        data.GetNextId(id, TlvModelMasks::kEventReactionGroups);
        group.SetId(id);
        group.SetName(name);
        group.ioUnitId = unitId;
        // Group n covers slots 16n to 16n+15. For example, group 1 covers 16 to 31, the range the
        // row test shows as "Pump_grp".
        group.firstIndex = static_cast<std::uint8_t>(16 * groupIndex);
        group.lastIndex = static_cast<std::uint8_t>(16 * groupIndex + 15);
        data.AddItem(&group);
        auto unit = Unit(unitId);
        unit->SetEventReactionGroupId(groupIndex, id);
        unit->AddReference(-1);
        data.UpdateItem(unit.get());
        return id;
    }

    std::unique_ptr<TlvIoUnit> Unit(int id) { return editing.Unit(id); }
    // Each helper reads a fresh object through the editor, so counts reflect what is stored rather
    // than an earlier copy.
    int UnitReferences(int id) { return Unit(id)->GetTotalReferenceCount(); }
    int References(int erId) { return editing.EventReaction(erId)->GetTotalReferenceCount(); }
    std::vector<std::string> GroupNames() {
        std::vector<std::string> names;
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, TlvModelMasks::kEventReactionGroups, false); item;
             data.GetNextItem(item, TlvModelMasks::kEventReactionGroups, false))
            names.push_back(item->GetName().str());
        return names;
    }
};

// Slots are listed as ids, with -1 for an empty slot. A unit without event/reactions or an unknown
// unit id gives an empty list.
TEST_F(EventReactionEditingTest, SlotsAndRowTexts) {
    const std::vector<int> slots = editing.SlotIds(lineId);
    ASSERT_EQ(slots.size(), 32u);
    EXPECT_EQ(slots[3], checkId);
    EXPECT_EQ(slots[4], armId);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), -1), 30);
    EXPECT_TRUE(editing.SlotIds(bareId).empty());
    EXPECT_FALSE(editing.HasEventReactions(bareId));
    EXPECT_TRUE(editing.SlotIds(99).empty());

    const auto line = Unit(lineId);
    using Row = EventReactionEditing::RowTexts;
    // The row columns are: slot number padded to three digits, group name, event/reaction name or
    // "Not Used", event, reaction, reference count and description. A single space stands for a
    // blank.
    EXPECT_EQ(editing.RowTextsOf(*line, 7, nullptr), (Row{"007", " ", "Not Used", " ", " ", " ", " "}));
    auto check = editing.EventReaction(checkId);
    check->SetDescription("Checks the door");
    // Check is enabled by Arm: one reference.
    EXPECT_EQ(editing.RowTextsOf(*line, 3, check.get()),
              (Row{"003", " ", "Check", "Point On", "Turn On Output", "1", "Checks the door"}));
    const auto arm = editing.EventReaction(armId);
    EXPECT_EQ(editing.RowTextsOf(*line, 4, arm.get())[4], "Enable Event/Reaction");
    // Definitions unknown to the unit's family show blanks.
    check->eventDefinitionId = 4242;
    check->reactionDefinitionId = 4242;
    EXPECT_EQ(editing.RowTextsOf(*line, 3, check.get())[3], " ");
    EXPECT_EQ(editing.RowTextsOf(*line, 3, check.get())[4], " ");

    const auto plant = Unit(plantId);
    EXPECT_EQ(editing.RowTextsOf(*plant, 16, nullptr)[1], "Pump_grp");
    EXPECT_EQ(editing.RowTextsOf(*plant, 31, nullptr)[1], "Pump_grp");
    // Slot 35 lies in group 2, which Plant has no name for, so the group column is blank.
    EXPECT_EQ(editing.RowTextsOf(*plant, 35, nullptr)[1], " ");
    EXPECT_EQ(editing.RowTextsOf(*plant, 35, nullptr)[0], "035");

    EXPECT_EQ(editing.TypeText(99), "Type Unknown");
    EXPECT_FALSE(editing.TypeText(lineId).empty());
}

TEST_F(EventReactionEditingTest, FindFreeSlotWrapsAroundTheEnds) {
    // Slots 0, 1, 3 and 4 of 6 taken.
    const std::vector<int> slots{7, 8, -1, 9, 10, -1};
    struct Case {
        bool upward;
        int start;
        int expected;
    } cases[] = {
        {true, 4, 2}, {false, 3, 5}, {true, 1, 5}, {false, 5, 5}, {false, -1, 2}, {true, 0, 5}, {true, 9, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventReactionEditing::FindFreeSlot(slots, c.upward, c.start), c.expected)
            << c.upward << " from " << c.start;
    // With no free slot, or no slots at all, the result is -1.
    EXPECT_EQ(EventReactionEditing::FindFreeSlot({1, 2, 3}, true, 1), -1);
    EXPECT_EQ(EventReactionEditing::FindFreeSlot({}, false, 0), -1);
}

TEST_F(EventReactionEditingTest, MoveJumpsOverOccupiedSlotsAndWraps) {
    int target = -1;
    const TlvTreeItem oldNode = editing.EventReaction(armId)->GetTreeItem();
    // Arm in slot 4 moving up passes Check in slot 3 and lands in 2. The move replaces the tree
    // node, keeps the references Arm holds and marks the document once.
    ASSERT_EQ(editing.Move(armId, true, target), Result::Done);
    EXPECT_EQ(target, 2);
    auto arm = editing.EventReaction(armId);
    EXPECT_EQ(arm->index, 2);
    EXPECT_EQ(arm->GetName().str(), "Arm");
    // Its references stay: Check is still enabled by it.
    EXPECT_EQ(References(checkId), 1);
    EXPECT_EQ(tree.deleted, std::vector<TlvTreeItem>{oldNode});
    EXPECT_EQ(tree.insertedIds, std::vector<int>{armId});
    EXPECT_NE(arm->GetTreeItem(), nullptr);
    EXPECT_EQ(modified, 1);

    // Down from 2: slot 3 is taken, 4 is free again.
    ASSERT_EQ(editing.Move(armId, false, target), Result::Done);
    EXPECT_EQ(target, 4);

    // First, in slot 0, moving up wraps past the top to the last slot, 31.
    const int firstId = AddEventReaction("First", lineId, 0, kTurnOnOutput, lampId);
    ASSERT_EQ(editing.Move(firstId, true, target), Result::Done);
    EXPECT_EQ(target, 31);
    EXPECT_EQ(editing.SlotIds(lineId)[31], firstId);

    // A refused position leaves the event/reaction where it was. An unknown id gives Nothing.
    refusePosition = 1;
    EXPECT_EQ(editing.Move(firstId, true, target), Result::Refused);
    EXPECT_EQ(editing.SlotIds(lineId)[31], firstId);
    EXPECT_EQ(editing.Move(4242, true, target), Result::Nothing);
}

TEST_F(EventReactionEditingTest, MoveWithEverySlotTakenDoesNothing) {
    // The other 30 slots are filled, so Arm has nowhere to go. Target is set to -1 and nothing is
    // marked.
    for (int slot = 0; slot < 32; ++slot)
        if (slot != 3 && slot != 4) AddEventReaction(("Er" + std::to_string(slot)).c_str(), lineId, slot, kTurnOnOutput, lampId);
    EXPECT_EQ(EventReactionEditing::FindFreeSlot(editing.SlotIds(lineId), false, -1), -1);
    int target = 0;
    EXPECT_EQ(editing.Move(armId, true, target), Result::Nothing);
    EXPECT_EQ(target, -1);
    EXPECT_EQ(modified, 0);
}

// The data set refuses the event/reaction in its new slot: it is back in its old slot with its
// id and a node, and the document is not marked.
TEST_F(EventReactionEditingTest, MoveWhoseAddFailsRestoresTheEventReaction) {
    data.failingAdds = 1;
    int target = 0;
    EXPECT_EQ(editing.Move(armId, true, target), Result::Failed);
    EXPECT_EQ(target, -1);
    const auto arm = editing.EventReaction(armId);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->index, 4);
    EXPECT_EQ(arm->reactionItemId, checkId);
    // The single inserted node is the one made for the restored event/reaction in slot 4.
    EXPECT_EQ(tree.insertedIds, std::vector<int>{armId});
    EXPECT_NE(arm->GetTreeItem(), nullptr);
    EXPECT_EQ(editing.SlotIds(lineId)[4], armId);
    EXPECT_EQ(modified, 0);
}

TEST_F(EventReactionEditingTest, DeleteRefusesAReferencedEventReactionAndCountsTheRest) {
    int target = 0;
    // Check is Arm's reaction item, so it holds a reference and cannot be deleted, and no unit is
    // notified.
    EXPECT_EQ(editing.Delete(checkId, target), Result::Referenced);
    EXPECT_NE(editing.EventReaction(checkId), nullptr);
    EXPECT_TRUE(notified.empty());

    const int unitReferences = UnitReferences(lineId);
    const TlvTreeItem node = editing.EventReaction(armId)->GetTreeItem();
    // Deleting Arm sets target to the event/reaction its reaction acted on. It drops Check's
    // references to 0 and Line's reference count by one, and fires the notify, removed, tree and
    // modified hooks once each.
    ASSERT_EQ(editing.Delete(armId, target), Result::Done);
    EXPECT_EQ(target, checkId);
    EXPECT_EQ(editing.EventReaction(armId), nullptr);
    EXPECT_EQ(References(checkId), 0);
    EXPECT_EQ(UnitReferences(lineId), unitReferences - 1);
    EXPECT_EQ(notified, std::vector<int>{lineId});
    EXPECT_EQ(removed, std::vector<int>{armId});
    EXPECT_EQ(tree.deleted, std::vector<TlvTreeItem>{node});
    EXPECT_EQ(modified, 1);

    // Now Check can go; its reaction acts on no event/reaction.
    EXPECT_EQ(editing.Delete(checkId, target), Result::Done);
    EXPECT_EQ(target, -1);
    EXPECT_EQ(editing.Delete(checkId, target), Result::Nothing);
}

TEST_F(EventReactionEditingTest, DeleteGroupRemovesOnlyTheName) {
    // Plant's group index 0 has no group and unit 99 does not exist, so both calls give Nothing.
    EXPECT_EQ(editing.DeleteGroup(plantId, 0), Result::Nothing);
    EXPECT_EQ(editing.DeleteGroup(99, 1), Result::Nothing);

    // A group in use (an event/reaction acts on it) keeps its name.
    const int userId = AddEventReaction("User", plantId, 20, kTurnOnOutput, lampId);
    auto group = editing.Group(pumpGroupId);
    group->AddReference(-1);
    data.UpdateItem(group.get());
    EXPECT_EQ(editing.DeleteGroup(plantId, 1), Result::Referenced);
    EXPECT_EQ(Unit(plantId)->GetEventReactionGroupId(1), pumpGroupId);

    group->RemoveReference(-1);
    data.UpdateItem(group.get());
    const int unitReferences = UnitReferences(plantId);
    notified.clear();
    // Deleting removes the group item, clears the unit's entry and drops one unit reference, while
    // User in the group's range stays.
    ASSERT_EQ(editing.DeleteGroup(plantId, 1), Result::Done);
    EXPECT_EQ(editing.Group(pumpGroupId), nullptr);
    EXPECT_EQ(Unit(plantId)->GetEventReactionGroupId(1), -1);
    EXPECT_EQ(UnitReferences(plantId), unitReferences - 1);
    EXPECT_EQ(notified, std::vector<int>{plantId});
    EXPECT_EQ(removed, std::vector<int>{pumpGroupId});
    EXPECT_NE(editing.EventReaction(userId), nullptr);
    EXPECT_EQ(modified, 1);
}

TEST_F(EventReactionEditingTest, NamingAGroupCreatesItsItem) {
    // The label spans slots 16n to 16n+15, padded to three digits, so 3 gives 048 to 063.
    EXPECT_EQ(EventReactionEditing::GroupEntryText(0), "E/Rs000 to 015");
    EXPECT_EQ(EventReactionEditing::GroupEntryText(3), "E/Rs048 to 063");

    const int unitReferences = UnitReferences(plantId);
    // Naming the unnamed group 2 creates an item for slots 32 to 47 and gives it a tree node. It
    // also adds one reference to Plant and passes the name once through the checkName hook.
    ASSERT_EQ(editing.SaveGroupName(plantId, 2, "", "Fans"), Result::Done);
    const int fansId = Unit(plantId)->GetEventReactionGroupId(2);
    const auto fans = editing.Group(fansId);
    ASSERT_NE(fans, nullptr);
    EXPECT_EQ(fans->GetName().str(), "Fans");
    EXPECT_EQ(fans->ioUnitId, plantId);
    EXPECT_EQ(fans->firstIndex, 32);
    EXPECT_EQ(fans->lastIndex, 47);
    EXPECT_NE(fans->GetTreeItem(), nullptr);
    EXPECT_EQ(tree.insertedIds, std::vector<int>{fansId});
    EXPECT_EQ(UnitReferences(plantId), unitReferences + 1);
    EXPECT_EQ(notified, std::vector<int>{plantId});
    EXPECT_EQ(checkedNames, std::vector<std::string>{"Fans"});
    EXPECT_EQ(modified, 1);

    // Names are unique across units, ignoring case; nothing is stored.
    EXPECT_EQ(editing.SaveGroupName(lineId, 0, "", "PUMP_GRP"), Result::NameUsed);
    EXPECT_EQ(Unit(lineId)->GetEventReactionGroupId(0), -1);
    EXPECT_EQ(editing.SaveGroupName(plantId, 2, "Fans", "pump_grp"), Result::NameUsed);
    EXPECT_EQ(editing.Group(fansId)->GetName().str(), "Fans");

    // With the hook refusing, Doors is not stored, so only Pump_grp and Fans remain.
    refuseName = 1;
    EXPECT_EQ(editing.SaveGroupName(lineId, 0, "", "Doors"), Result::Refused);
    EXPECT_EQ(Unit(lineId)->GetEventReactionGroupId(0), -1);
    EXPECT_EQ(GroupNames().size(), 2u);
}

TEST_F(EventReactionEditingTest, RenamingAndEmptyingAGroupName) {
    // Only the letter case changes: the group's own name is no clash; the item keeps its id.
    EXPECT_EQ(editing.SaveGroupName(plantId, 1, "Pump_grp", "Pump_grp"), Result::Nothing);
    ASSERT_EQ(editing.SaveGroupName(plantId, 1, "Pump_grp", "PUMP_GRP"), Result::Done);
    EXPECT_EQ(Unit(plantId)->GetEventReactionGroupId(1), pumpGroupId);
    EXPECT_EQ(editing.Group(pumpGroupId)->GetName().str(), "PUMP_GRP");
    EXPECT_TRUE(notified.empty());

    // An empty name on an unnamed group changes nothing.
    EXPECT_EQ(editing.SaveGroupName(plantId, 0, "", ""), Result::Nothing);

    // Emptying the name deletes the group, refused while it is in use.
    auto group = editing.Group(pumpGroupId);
    group->AddReference(-1);
    data.UpdateItem(group.get());
    // With a reference on the group, emptying its name is refused and the name stays. Once that
    // reference is removed, the group item and the unit's entry go, and Plant loses one reference.
    EXPECT_EQ(editing.SaveGroupName(plantId, 1, "PUMP_GRP", ""), Result::Referenced);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"PUMP_GRP"});
    group->RemoveReference(-1);
    data.UpdateItem(group.get());
    const int unitReferences = UnitReferences(plantId);
    ASSERT_EQ(editing.SaveGroupName(plantId, 1, "PUMP_GRP", ""), Result::Done);
    EXPECT_TRUE(GroupNames().empty());
    EXPECT_EQ(Unit(plantId)->GetEventReactionGroupId(1), -1);
    EXPECT_EQ(UnitReferences(plantId), unitReferences - 1);
    EXPECT_EQ(notified, std::vector<int>{plantId});

    // A group item left with an empty name (an older file) is renamed, not joined by another.
    const int emptyId = AddGroup("", plantId, 3);
    // The unit already holds emptyId for group 3, so naming it renames that item instead of
    // creating another.
    ASSERT_EQ(editing.SaveGroupName(plantId, 3, "", "Valves"), Result::Done);
    EXPECT_EQ(Unit(plantId)->GetEventReactionGroupId(3), emptyId);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"Valves"});
}

}  // namespace
