/*
 * Tests merging pasted items into a stored data set. It covers import names that avoid clashes, a
 * unit brought in with its points, PID loops, groups and event/reactions, remapping of the
 * references between them, classifying a pasted unit against a stored one, undo, and strategy
 * items. Pasted items sit in their own item list manager. The merge reads them from there, writes
 * new items into the test data set, and records old-to-new ids that MapImportedId returns. Every
 * stored list starts its free ids at 100, so a new id is never mistaken for a pasted one.
 */
#include "model/TlvImportMerge.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ModelTestSupport.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvPidLoop.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "support/EveryStrategyObject.h"

using modeltest::ModelTest;

namespace {

// Shipped digital definitions.
constexpr int kAlways = 14;              // event without an item
constexpr int kEnableEventReaction = 9;  // reaction on an event/reaction
constexpr TlvTypeMask kDigitalKind{0, 0x08, 0, 0, 0};
// Shipped analog definitions on a PID loop (their operands name the older loop kind).
constexpr int kPidOutputAtLeast = 7;  // event
constexpr int kSetPidSetpoint = 7;    // reaction
constexpr TlvTypeMask kAnalogKind{0, 0x10, 0, 0, 0};

class ImportMerge : public ModelTest {
protected:
    // Pasted items; the merge reads them from here by type mask.
    TlvItemListsManager set{2};
    TlvImportList list;
    // Declared after set and list, so both are built before the merge is constructed from them.
    TlvImportMerge merge{data, &modeltest::ShippedDefinitions(), nullptr, set, list};

    ImportMerge() {
        // New ids differ from every pasted one, so a reference left unmapped shows.
        for (int i = 0; i < data.GetItemLists()->GetCount(); ++i) data.GetItemLists()->GetAt(i)->SetNextFreeId(100);
    }

    // Puts the item in the pasted list that its own mask selects.
    void Paste(std::unique_ptr<TlvSelkinItem> item) { set.GetListForMask(item->GetTypeMask())->Add(std::move(item)); }

    template <typename Unit>
    TlvIoUnit& PasteUnit(const char* name, int id, std::uint64_t type) {
        auto unit = MakeUnit<Unit>(name, id, type);
        // The reference is taken before the move. Moving the pointer does not move the unit, so
        // the reference stays usable while the pasted list keeps it.
        TlvIoUnit& ref = *unit;
        Paste(std::move(unit));
        return ref;
    }
    void PastePoint(TlvIoUnit& unit, const char* name, int id, int position) {
        auto point = MakePoint<TlvAnalogPoint>(name, id, unit.GetId(), position, TlvModelMasks::kAnalogInputPoint, 12);
        // The unit's slot at the point's position is filled with the same module code 12 that the
        // point was made with.
        unit.AssignPointSlot(point->GetTypeMask(), id, position, 12);
        Paste(std::move(point));
    }
    // A loop of the current kind whose setpoint comes from the host, so 12345 is a value and not
    // an id; input and output name point ids.
    std::unique_ptr<TlvPidLoop> Loop(const char* name, int id, int unit, int input, int output) {
        auto loop = std::make_unique<TlvPidLoop>(1, &context);
        loop->SetName(name);
        loop->SetId(id);
        loop->SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop->ioUnitId = unit;
        loop->input = static_cast<std::uint32_t>(input);
        loop->setpointSource = TlvPidLoop::kFromHost;
        loop->setpoint = 12345;
        loop->outputPointId = output;
        return loop;
    }
    // A digital event/reaction with event Always and a reaction that enables event/reaction
    // reactionOn.
    std::unique_ptr<TlvEventReaction> Er(const char* name, int id, int unit, int reactionOn) {
        auto er = std::make_unique<TlvEventReaction>(1, &context);
        er->SetName(name);
        er->SetId(id);
        er->SetTypeMask(kDigitalKind);
        er->ioUnitId = unit;
        er->eventDefinitionId = kAlways;
        er->reactionDefinitionId = kEnableEventReaction;
        er->reactionItemId = reactionOn;
        return er;
    }
    // A group covering sixteen indexes from first; for example, 16 gives 16..31.
    std::unique_ptr<TlvEventReactionGroup> Group(const char* name, int id, int unit, int first) {
        auto group = std::make_unique<TlvEventReactionGroup>(1, &context);
        group->SetName(name);
        group->SetId(id);
        group->ioUnitId = unit;
        group->firstIndex = static_cast<std::uint8_t>(first);
        group->lastIndex = static_cast<std::uint8_t>(first + 15);
        return group;
    }

    // Every stored item with its id, use count and (units) point and group tables.
    std::string Snapshot() {
        std::ostringstream out;
        for (const TlvTypeMask& mask : {TlvModelMasks::kIoUnits, TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints,
                                        TlvModelMasks::kPidLoops, TlvModelMasks::kEventReactions,
                                        TlvModelMasks::kEventReactionGroups}) {
            std::unique_ptr<TlvSelkinItem> item;
            // A unit also prints each slot's value and, after '|', its group ids, so anything an
            // import leaves behind changes the text.
            for (data.GetFirstItem(item, mask, false); item; data.GetNextItem(item, mask, false)) {
                out << item->GetName().str() << '#' << item->GetId() << " uses " << item->GetTotalReferenceCount();
                if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item.get())) {
                    for (int p = 0; p < unit->GetPointSlotCount(); ++p) out << ' ' << unit->GetPointSlot(p).value;
                    out << " |";
                    for (int g = 0; g < unit->GetEventReactionGroupIdCount(); ++g) out << ' ' << unit->GetEventReactionGroupId(g);
                }
                out << '\n';
            }
        }
        return out.str();
    }
};

// A free name is kept. A taken name, matched without regard to case, gets the imp_ prefix, and a
// counter when that is taken too: "pump" meets Pump and then IMP_pump, so it becomes imp_pump1.
// Results stay at 50 characters, so a 50-character name keeps its first 46 after the prefix.
TEST_F(ImportMerge, NamesThatAreTakenGetThePrefixAndACounter) {
    const std::string fifty = "N123456789012345678901234567890123456789012345678X";
    ASSERT_EQ(fifty.size(), 50u);
    int id = 1;
    const auto take = [&](const std::string& name) {
        data.AddItem(MakeUnit<TlvDigitalIoUnit>(name.c_str(), id++, modeltest::kDigital16).get());
    };
    take("Pump");
    take("IMP_pump");
    take(fifty);
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"Free", "Free"},
        {"pump", "imp_pump1"},
        {fifty, "imp_" + fifty.substr(0, 46)},
    };
    for (const Case& c : cases) {
        TlvTalvaneString name(c.name);
        merge.MakeImportName(TlvModelMasks::kIoUnits, name);
        EXPECT_EQ(name.str(), c.expected);
    }
    take("imp_" + fifty.substr(0, 46));
    for (int n = 1; n <= 9; ++n) take("imp_" + fifty.substr(0, 45) + std::to_string(n));
    TlvTalvaneString name(fifty);
    merge.MakeImportName(TlvModelMasks::kIoUnits, name);
    // With imp_ plus 46 characters and imp_ plus 45 characters plus 1..9 all taken, the two-digit
    // counter takes one more character: 4 + 44 + 2 = 50.
    EXPECT_EQ(name.str(), "imp_" + fifty.substr(0, 44) + "10");
}

TEST_F(ImportMerge, NamesClashWithTheListsTheEditorsCheck) {
    const TlvTypeMask digitalIn{0x40000000u, 0, 0, 0, 0};
    data.AddItem(MakeUnit<TlvDigitalIoUnit>("Rack", 1, modeltest::kDigital16).get());
    data.AddItem(MakePoint<TlvDigitalPoint>("Valve", 1, 1, 0, digitalIn, 620).get());
    data.AddItem(MakePoint<TlvAnalogPoint>("Temp", 1, 1, 1, TlvModelMasks::kAnalogInputPoint, 12).get());
    data.AddItem(Loop("Loop", 1, 1, -1, -1).get());
    data.AddItem(Er("Alarm", 1, 1, -1).get());
    struct Case {
        TlvTypeMask kind;
        const char* name;
        const char* expected;
    } cases[] = {
        // A point's name is no other point's, of either list.
        {TlvModelMasks::kAnalogInputPoint, "valve", "imp_valve"},
        {digitalIn, "TEMP", "imp_TEMP"},
        {TlvModelMasks::kAnalogInputPoint, "Rack", "Rack"},
        // A PID loop's name is no other item's.
        {TlvPidLoop::kCurrentKindMask, "rack", "imp_rack"},
        {TlvPidLoop::kCurrentKindMask, "valve", "imp_valve"},
        {TlvPidLoop::kCurrentKindMask, "alarm", "imp_alarm"},
        {TlvPidLoop::kCurrentKindMask, "loop", "imp_loop"},
        // Units keep to their own list; no item takes an event/reaction's name, and an
        // event/reaction takes no item's: the file reader refuses an event/reaction whose name
        // any item has.
        {TlvModelMasks::kIoUnits, "Loop", "Loop"},
        {TlvModelMasks::kIoUnits, "RACK", "imp_RACK"},
        {TlvModelMasks::kIoUnits, "ALARM", "imp_ALARM"},
        {TlvModelMasks::kAnalogInputPoint, "alarm", "imp_alarm"},
        {kDigitalKind, "Valve", "imp_Valve"},
        {kDigitalKind, "alarm", "imp_alarm"},
        // Names as the file writes them: a comma is a blank.
        {TlvModelMasks::kIoUnits, "New,Rack", "New Rack"},
    };
    // The kind passed in decides which stored lists the name is checked against.
    for (const Case& c : cases) {
        TlvTalvaneString name(c.name);
        merge.MakeImportName(c.kind, name);
        EXPECT_EQ(name.str(), c.expected) << c.name;
    }
}

// Loops that read their input or setpoint from other loops must name the new ids of the loops
// pasted with them, whatever the paste order, and a loop may name itself. An id whose loop was not
// pasted becomes kNoReference; it is not left as is, which would name the stored loop holding old
// id 21.
TEST_F(ImportMerge, LoopsThatReadLoopsReadTheImportedOnes) {
    TlvIoUnit& unit = PasteUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64);
    const auto readsLoops = [&](const char* name, int id, std::int32_t input, std::int32_t setpoint) {
        auto loop = Loop(name, id, 1, input, -1);
        loop->inputSource = TlvPidLoop::kFromPidLoop;
        loop->setpointSource = TlvPidLoop::kFromPidLoop;
        loop->setpoint = static_cast<std::uint32_t>(setpoint);
        Paste(std::move(loop));
    };
    readsLoops("A", 20, 21, 20);  // reads a loop pasted after it, and itself
    readsLoops("B", 21, 20, -1);
    readsLoops("C", 22, 99, 21);  // loop 99 did not come along
    // A stored loop under an old id: a reference left as pasted would name it.
    data.AddItem(Loop("Stored", 21, 1, -1, -1).get());

    // Importing the unit brings its loops along.
    ASSERT_GE(merge.ImportIoUnit(unit, TlvImportOptions{}), 100);
    const auto loop = [&](int oldId) {
        return Fetch<TlvPidLoop>(merge.MapImportedId(TlvModelMasks::kPidLoops, oldId), TlvModelMasks::kPidLoops);
    };
    const auto newId = [&](int oldId) {
        return static_cast<std::uint32_t>(merge.MapImportedId(TlvModelMasks::kPidLoops, oldId));
    };
    auto a = loop(20), b = loop(21), c = loop(22);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->input, newId(21));
    EXPECT_EQ(a->setpoint, newId(20));
    EXPECT_EQ(b->input, newId(20));
    EXPECT_EQ(b->setpoint, TlvPidLoop::kNoReference);
    EXPECT_EQ(c->input, TlvPidLoop::kNoReference);
    EXPECT_EQ(c->setpoint, newId(21));
}

// The stored unit named Rack makes the pasted one come in as imp_Rack with a new id. Its point
// slots, the loop's unit, input and output, and its group table all carry new ids.
TEST_F(ImportMerge, AUnitComesInWithItsPointsLoopsGroupsAndEventReactions) {
    data.AddItem(MakeUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64).get());
    TlvIoUnit& unit = PasteUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64);
    ASSERT_GE(unit.GetEventReactionCount(), 32);
    PastePoint(unit, "in", 10, 0);
    PastePoint(unit, "out", 11, 3);
    Paste(Loop("Loop", 20, 1, 10, 11));
    Paste(Group("Group", 30, 1, 16));
    Paste(Er("First", 40, 1, 41));  // reacts on the second
    Paste(Er("Second", 41, 1, -1));

    const int newId = merge.ImportIoUnit(unit, TlvImportOptions{});
    ASSERT_GE(newId, 100);
    auto stored = Fetch<TlvIoUnit>(newId, TlvModelMasks::kIoUnits);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName().str(), "imp_Rack");

    const int in = merge.MapImportedId(TlvModelMasks::kAnalogPoints, 10);
    const int out = merge.MapImportedId(TlvModelMasks::kAnalogPoints, 11);
    EXPECT_EQ(stored->GetPointSlot(0).value, in);
    EXPECT_EQ(stored->GetPointSlot(3).value, out);
    EXPECT_EQ(Fetch<TlvIoPoint>(in, TlvModelMasks::kAnalogPoints)->GetIoUnitId(), newId);

    auto loop = Fetch<TlvPidLoop>(merge.MapImportedId(TlvModelMasks::kPidLoops, 20), TlvModelMasks::kPidLoops);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->ioUnitId, newId);
    EXPECT_EQ(static_cast<int>(loop->input), in);
    EXPECT_EQ(loop->setpoint, 12345u);  // from the host: not an id
    EXPECT_EQ(loop->outputPointId, out);

    const int group = merge.MapImportedId(TlvModelMasks::kEventReactionGroups, 30);
    // The group starting at index 16 sits at position 1 of the unit's group table.
    EXPECT_EQ(stored->GetEventReactionGroupId(1), group);

    const int first = merge.MapImportedId(TlvModelMasks::kEventReactions, 40);
    const int second = merge.MapImportedId(TlvModelMasks::kEventReactions, 41);
    // Reaction targets are mapped only by FixImportedReactionTargets: before it, First's target is
    // -1, and after it, the new id of Second.
    EXPECT_EQ(Fetch<TlvEventReaction>(first, TlvModelMasks::kEventReactions)->reactionItemId, -1);
    merge.FixImportedReactionTargets();
    EXPECT_EQ(Fetch<TlvEventReaction>(first, TlvModelMasks::kEventReactions)->reactionItemId, second);
    // Import gives each event/reaction an index on the unit, and Second's is 1.
    EXPECT_EQ(Fetch<TlvEventReaction>(second, TlvModelMasks::kEventReactions)->index, 1);

    // Two points, the loop, the group and the two event/reactions each count once.
    EXPECT_EQ(stored->GetTotalReferenceCount(), 6);
}

// An analog event on a PID loop whose reaction sets that loop's setpoint. Both the event item and
// the reaction item must map to the one new loop, even though the definitions name the older loop
// kind and the loop is of the current kind.
TEST_F(ImportMerge, AnEventReactionOnALoopKeepsTheLoopOnBothSides) {
    data.AddItem(MakeUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64).get());
    TlvIoUnit& unit = PasteUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64);
    PastePoint(unit, "in", 10, 0);
    PastePoint(unit, "out", 11, 3);
    Paste(Loop("Loop", 20, 1, 10, 11));  // of the current loop kind
    auto er = Er("OnLoop", 40, 1, 20);
    er->SetTypeMask(kAnalogKind);
    er->eventDefinitionId = kPidOutputAtLeast;
    er->eventItemId = 20;
    er->reactionDefinitionId = kSetPidSetpoint;
    Paste(std::move(er));

    ASSERT_GE(merge.ImportIoUnit(unit, TlvImportOptions{}), 100);
    const int loop = merge.MapImportedId(TlvModelMasks::kPidLoops, 20);
    ASSERT_GE(loop, 100);
    auto stored = Fetch<TlvEventReaction>(merge.MapImportedId(TlvModelMasks::kEventReactions, 40),
                                          TlvModelMasks::kEventReactions);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->eventItemId, loop);
    EXPECT_EQ(stored->reactionItemId, loop);
}

// The target has one free loop index left. Loop A takes index loops - 1, B and C stay unmapped
// (-1), and ImportUnitPidLoops returns false.
TEST_F(ImportMerge, LoopsStopWhenTheUnitHasNoFreeLoopIndex) {
    auto target = MakeUnit<TlvAnalogIoUnit>("Target", 5, modeltest::kAnalogRack64);
    data.AddItem(target.get());
    const int loops = target->GetPidLoopCount();
    ASSERT_GT(loops, 1);
    for (int i = 0; i < loops - 1; ++i) {
        auto loop = Loop(("Old" + std::to_string(i)).c_str(), 200 + i, 5, -1, -1);
        loop->loopIndex = static_cast<std::uint8_t>(i);
        data.AddItem(loop.get());
    }
    TlvIoUnit& pasted = PasteUnit<TlvAnalogIoUnit>("Source", 1, modeltest::kAnalogRack64);
    Paste(Loop("A", 20, 1, -1, -1));
    Paste(Loop("B", 21, 1, -1, -1));
    Paste(Loop("C", 22, 1, -1, -1));
    // Pairs the pasted unit with the stored target first, so the loop step counts indexes on the
    // target's loops.
    merge.RecordImport(pasted, *target, false);

    EXPECT_FALSE(merge.ImportUnitPidLoops(pasted, TlvImportOptions{}));
    auto a = Fetch<TlvPidLoop>(merge.MapImportedId(TlvModelMasks::kPidLoops, 20), TlvModelMasks::kPidLoops);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->loopIndex, loops - 1);
    EXPECT_EQ(merge.MapImportedId(TlvModelMasks::kPidLoops, 21), -1);
    EXPECT_EQ(merge.MapImportedId(TlvModelMasks::kPidLoops, 22), -1);
}

// Results as the cases show: 1 for the same unit (name matched without case), 2 for a moved point
// or an added point, 3 for another name, and 0 for another unit type.
TEST_F(ImportMerge, ClassifyingAPastedUnitAgainstAStoredOne) {
    auto stored = MakeUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64);
    data.AddItem(stored.get());
    Place(*MakePoint<TlvAnalogPoint>("in", 10, 1, 0, TlvModelMasks::kAnalogInputPoint, 12));
    Place(*MakePoint<TlvAnalogPoint>("out", 11, 1, 3, TlvModelMasks::kAnalogInputPoint, 12));
    // Read again after the points were placed, so stored holds the filled slots.
    stored = Fetch<TlvAnalogIoUnit>(1, TlvModelMasks::kIoUnits);

    struct Case {
        const char* what;
        const char* name;
        std::uint64_t type;
        int outPosition;
        const char* extraPoint;
        int expected;
    } cases[] = {
        {"itself", "Rack", modeltest::kAnalogRack64, 3, nullptr, 1},
        {"name in other letter case", "RACK", modeltest::kAnalogRack64, 3, nullptr, 1},
        {"another name", "Other", modeltest::kAnalogRack64, 3, nullptr, 3},
        {"a point moved", "Rack", modeltest::kAnalogRack64, 4, nullptr, 2},
        {"a point to add where the module fits", "Rack", modeltest::kAnalogRack64, 3, "new", 2},
        {"another unit type", "Rack", modeltest::kDigitalRack64, 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh merge per case, so pasted items and recorded ids never carry over from one case
        // to the next.
        TlvItemListsManager pastedSet(2);
        TlvImportList pastedList;
        TlvImportMerge classify{data, &modeltest::ShippedDefinitions(), nullptr, pastedSet, pastedList};
        auto unit = MakeUnit<TlvAnalogIoUnit>(c.name, 1, c.type);
        unit->SetTypeKey(c.type);
        const auto add = [&](const char* name, int id, int position) {
            auto point = MakePoint<TlvAnalogPoint>(name, id, 1, position, TlvModelMasks::kAnalogInputPoint, 12);
            unit->AssignPointSlot(point->GetTypeMask(), id, position, 12);
            pastedSet.GetListForMask(TlvModelMasks::kAnalogPoints)->Add(std::move(point));
        };
        add("in", 10, 0);
        add("out", 11, c.outPosition);
        if (c.extraPoint) add(c.extraPoint, 12, 1);
        EXPECT_EQ(classify.ClassifyUnitForImport(*unit, *stored), c.expected);
    }
}

TEST_F(ImportMerge, APointOnAPositionPairIsNotTakenForAMovedOne) {
    // A two-channel point holds its position and the next one on a unit of one point per module.
    const TlvTypeMask digitalIn{0x40000000u, 0, 0, 0, 0};
    data.AddItem(MakeUnit<TlvDigitalIoUnit>("Panel", 1, modeltest::kDigital16).get());
    Place(*MakePoint<TlvDigitalPoint>("count", 10, 1, 4, digitalIn, modeltest::kQuadratureInput));
    auto stored = Fetch<TlvDigitalIoUnit>(1, TlvModelMasks::kIoUnits);
    // A point placed at position 4 also fills slot 5.
    ASSERT_EQ(stored->GetPointSlot(5).value, 10);

    TlvIoUnit& pasted = PasteUnit<TlvDigitalIoUnit>("Panel", 1, modeltest::kDigital16);
    auto point = MakePoint<TlvDigitalPoint>("count", 10, 1, 4, digitalIn, modeltest::kQuadratureInput);
    pasted.AssignPointSlot(digitalIn, 10, 4, modeltest::kQuadratureInput);
    Paste(std::move(point));
    // The pasted point is given both of its slots the same way, so the unit counts as the same (1)
    // and not as one with a moved point.
    EXPECT_EQ(merge.ClassifyUnitForImport(pasted, *stored), 1);
}

// Runs the import steps one at a time into the stored Rack. The pasted point "in" matches stored
// point 10 and maps to it, and everything else is added. Undoing with unit id 1 must restore
// exactly the earlier snapshot.
TEST_F(ImportMerge, UndoingAMergeIntoAStoredUnitRestoresEverything) {
    auto target = MakeUnit<TlvAnalogIoUnit>("Rack", 1, modeltest::kAnalogRack64);
    data.AddItem(target.get());
    Place(*MakePoint<TlvAnalogPoint>("in", 10, 1, 0, TlvModelMasks::kAnalogInputPoint, 12));
    target = Fetch<TlvAnalogIoUnit>(1, TlvModelMasks::kIoUnits);
    const std::string before = Snapshot();

    TlvIoUnit& pasted = PasteUnit<TlvAnalogIoUnit>("Rack", 7, modeltest::kAnalogRack64);
    PastePoint(pasted, "in", 70, 0);   // matches the stored point
    PastePoint(pasted, "more", 71, 2); // new
    Paste(Loop("Loop", 72, 7, 70, 71));
    Paste(Group("Group", 73, 7, 0));
    Paste(Er("First", 74, 7, 75));
    Paste(Er("Second", 75, 7, -1));

    // Order matters: the pairing first, then points, loops, groups and event/reactions, then
    // reaction targets. Each later step uses ids that earlier steps mapped.
    merge.RecordImport(pasted, *target, false);
    merge.ImportUnitPoints(pasted, 1, false);
    EXPECT_TRUE(merge.ImportUnitPidLoops(pasted, TlvImportOptions{}));
    merge.ImportUnitGroups(pasted, TlvImportOptions{});
    EXPECT_TRUE(merge.ImportUnitEventReactions(pasted, TlvImportOptions{}));
    merge.FixImportedReactionTargets();
    EXPECT_EQ(merge.MapImportedId(TlvModelMasks::kAnalogPoints, 70), 10);
    EXPECT_NE(Snapshot(), before);
    // Five new uses of unit 1: the added point, the loop, the group and the two event/reactions;
    // the matched point was already counted.
    EXPECT_EQ(Fetch<TlvIoUnit>(1, TlvModelMasks::kIoUnits)->GetTotalReferenceCount(),
              target->GetTotalReferenceCount() + 5);

    merge.UndoImport(1);
    EXPECT_EQ(Snapshot(), before);
}

// A pointer pasted after its integer target must point at the integer's new id; with these options
// it is stored with kind 3 and parameter 7.
TEST_F(ImportMerge, StrategyItemsAreReBoundAndMatchedByTheirOwnTests) {
    using testsupport::Named;
    const TlvTypeMask pointerToInteger(0, 0, 0, 0x80000008u, 0);
    auto integer = Named(std::make_unique<TlvIntegerVariable>(2), "count");
    integer->SetId(4);
    auto pointer = Named(std::make_unique<TlvPointerVariable>(4, 0, -1, pointerToInteger), "ptr");
    pointer->SetId(5);
    merge.ImportItemCopy(*integer, TlvImportOptions{});
    merge.ImportPointerVariable(*pointer, TlvImportOptions{2, 7, false});

    const int newInteger = merge.MapImportedId(integer->GetTypeMask(), 4);
    ASSERT_GE(newInteger, 100);
    std::unique_ptr<TlvSelkinItem> item;
    // The pointer is found under its own pointer-to-integer mask, with the id mapped under that
    // mask.
    data.GetItemById(item, merge.MapImportedId(pointerToInteger, 5), pointerToInteger);
    const auto* stored = dynamic_cast<const TlvPointerVariable*>(item.get());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetTargetId(), newInteger);
    EXPECT_EQ(stored->GetKind(), 3);
    EXPECT_EQ(stored->GetParameter(), 7);

    const auto named = [](auto item, const char* name) { return Named(std::move(item), name); };
    const auto text = [&](const char* value, const char* name) {
        return named(std::make_unique<TlvStringVariable>(TlvPavexString(value, 3), 8), name);
    };
    const auto table = [&](int length) {
        auto t = named(std::make_unique<TlvSelkinTable>(), "tbl");
        t->SetLength(length);
        return t;
    };
    // The Same tests compare contents, not names. Integers match by value whatever the name's
    // case, and an integer never matches a float. A pointer matches only when its target maps to
    // the other's target. Strings match by text. Tables of other lengths match only when contents
    // are not compared.
    const auto sameVariable = [&](const TlvSelkinItem& other) { return TlvImportMerge::ImportSameVariable(*integer, other); };
    struct Case {
        const char* what;
        bool result, expected;
    } cases[] = {
        {"integers of equal value", sameVariable(*named(std::make_unique<TlvIntegerVariable>(2), "COUNT")), true},
        {"integers of other values", sameVariable(*named(std::make_unique<TlvIntegerVariable>(3), "count")), false},
        {"an integer and a float", sameVariable(*named(std::make_unique<TlvFloatVariable>(2.0f), "count")), false},
        {"pointer on the mapped target", merge.ImportSamePointer(*pointer, *stored), true},
        {"pointer on the old target", merge.ImportSamePointer(*pointer, *pointer), false},
        {"equal texts", TlvImportMerge::ImportSameStringTable(*text("abc", "s"), *text("abc", "S")), true},
        {"other texts", TlvImportMerge::ImportSameStringTable(*text("abc", "s"), *text("abd", "s")), false},
        {"tables of other lengths, shape only", TlvImportMerge::ImportSameTable(*table(5), *table(6), false), true},
        {"tables of other lengths, with contents", TlvImportMerge::ImportSameTable(*table(5), *table(6), true), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

}  // namespace
