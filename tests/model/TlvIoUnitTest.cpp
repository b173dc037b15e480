/*
 * Tests for I/O units and the per-unit tables they keep: the point table of configured positions,
 * the module table derived from it, and the event/reaction group ids. They cover placing and
 * releasing points, mapping positions to modules on modular and non-modular types, and the range
 * check on every table access. They also cover how copies, clones, assignment and AssignFrom carry
 * over or remake those tables and the looked-up PID loop count. Units made by MakeUnit stand
 * alone; tests that place points with Place store the unit first and fetch it back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ModelTestSupport.h"

using modeltest::ModelTest;
using modeltest::ShippedDefinitions;
using modeltest::UnitMask;

namespace {

class IoUnit : public ModelTest {};

// Short names for the two digital point kinds that the placement tests pass as masks.
const TlvTypeMask kDigitalIn = TlvModelMasks::kDigitalInputPoint;
const TlvTypeMask kDigitalOut = TlvModelMasks::kDigitalOutputPoint;

}  // namespace

// A plain TEST without the fixture, so only constructors run here, with no stored data behind
// them.
TEST(TlvIoUnitDefaults, ConstructorsSetTheDocumentedDefaults) {
    const TlvIoUnit base;
    EXPECT_EQ(base.GetMode(), 1);
    EXPECT_EQ(base.GetIpPort(), 2001);
    EXPECT_FLOAT_EQ(base.GetWatchdogSeconds(), 0.5f);
    EXPECT_TRUE(base.GetEnabled());
    EXPECT_TRUE(base.GetHasEventReactionGroups());
    EXPECT_EQ(base.GetMaxAssemblyMembers(), 4096);
    EXPECT_EQ(base.GetMaxAssemblyInstanceBytes(), 500);
    EXPECT_EQ(base.GetReservedLimit(), 16);
    // -1 means the PID loop count has not been looked up yet; GetPidLoopCount fills it in later,
    // as the copy test shows.
    EXPECT_EQ(base.GetCachedPidLoopCount(), -1);
    EXPECT_FALSE(base.HasPointSlots());
    EXPECT_EQ(base.GetId(), -1);

    // The mixed type turns Fahrenheit on and groups off, while the analog type keeps groups on and
    // Fahrenheit off.
    const TlvDigitalAnalogIoUnit mixed;
    EXPECT_TRUE(mixed.GetFahrenheit());
    EXPECT_FALSE(mixed.GetHasEventReactionGroups());
    const TlvAnalogIoUnit analog;
    EXPECT_FALSE(analog.GetFahrenheit());
    EXPECT_TRUE(analog.GetHasEventReactionGroups());
    TlvDigitalAnalogIoUnit watch;
    std::vector<TlvWatchAttribute> attributes;
    // The mixed unit reports one watch attribute and the digital unit none.
    EXPECT_EQ(watch.GetWatchAttributes(attributes), 1);
    TlvDigitalIoUnit digital;
    EXPECT_EQ(digital.GetWatchAttributes(attributes), 0);
    EXPECT_EQ(digital.ReservedUnitHook(), 0);
}

TEST_F(IoUnit, NonModularUnitHasOnePointPerModule) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
    EXPECT_FALSE(unit->IsModular());
    EXPECT_EQ(unit->GetPointsPerModule(), 1);
    // On a non-modular type each position is its own module, so the module of point p is p for
    // 0..15 and -1 outside.
    for (int p : {0, 7, 15}) EXPECT_EQ(unit->GetModuleOfPoint(p), p);
    EXPECT_EQ(unit->GetModuleOfPoint(16), -1);
    EXPECT_EQ(unit->GetModuleOfPoint(-1), -1);

    // The arguments are the kind mask, point id 5, position 3 and the module definition; the
    // module slot takes the definition because position 3 is module 3.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 5, 3, modeltest::kDcInput), 1);
    EXPECT_EQ(unit->GetPointSlot(3).value, 5);
    EXPECT_EQ(unit->GetModuleSlot(3).value, modeltest::kDcInput);
    EXPECT_EQ(unit->GetReferenceCount(), 1);
    EXPECT_EQ(unit->GetModuleChannelCount(3), 1);
    EXPECT_EQ(unit->CountConfiguredPoints(), 1);
    EXPECT_EQ(unit->CountModulePoints(3), 1);
    // Release takes the position rather than the point id. Here it also clears the module slot and
    // its mask, since that module held only this point.
    ASSERT_EQ(unit->ReleasePointSlot(kDigitalIn, 3, modeltest::kDcInput), 1);
    EXPECT_TRUE(unit->GetPointSlot(3).IsFree());
    EXPECT_TRUE(unit->GetModuleSlot(3).IsFree());
    EXPECT_TRUE(unit->GetModuleSlot(3).mask.IsEmpty());
    EXPECT_EQ(unit->GetReferenceCount(), 0);
}

TEST_F(IoUnit, ModularUnitSpreadsPointsOverModules) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigitalRack64);
    EXPECT_TRUE(unit->IsModular());
    EXPECT_EQ(unit->GetPointsPerModule(), 4);
    // With four points per module, 63 / 4 gives module 15, and 64 is past the 64-entry table.
    EXPECT_EQ(unit->GetModuleOfPoint(63), 15);
    EXPECT_EQ(unit->GetModuleOfPoint(64), -1);

    // Positions 8 and 9 both fall in module 2 (8 / 4 and 9 / 4), so the second call finds the
    // module already set.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 1, 8, modeltest::kDcInput), 1);
    ASSERT_EQ(unit->AssignPointSlot(kDigitalOut, 2, 9, 650), 1);  // the module keeps its first point's kind
    EXPECT_EQ(unit->GetModuleSlot(2).value, modeltest::kDcInput);
    EXPECT_EQ(unit->GetModuleSlot(2).mask, kDigitalIn);
    EXPECT_EQ(unit->CountModulePoints(2), 2);
    // 16 is past the last module index 15, so it counts nothing.
    EXPECT_EQ(unit->CountModulePoints(16), 0);
    // Releasing a point of a modular unit leaves its module.
    ASSERT_EQ(unit->ReleasePointSlot(kDigitalIn, 8, modeltest::kDcInput), 1);
    EXPECT_EQ(unit->GetModuleSlot(2).value, modeltest::kDcInput);

    // A modular unit without module positions, or with fewer points than modules.
    unit->SetModuleCount(0);
    // With no modules, points per module falls back to 1, so each position maps to itself.
    EXPECT_EQ(unit->GetPointsPerModule(), 1);
    EXPECT_EQ(unit->GetModuleOfPoint(10), 10);
    unit->SetModuleCount(128);
    // 64 points over 128 modules gives less than one point per module, and the count again falls
    // back to 1.
    EXPECT_EQ(unit->GetPointsPerModule(), 1);
}

TEST_F(IoUnit, TwoChannelModulesTakeAPositionPairOnNonModularUnits) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
    // A two-channel module at even position 4 also takes its odd partner 5 for the same point.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 7, 4, modeltest::kQuadratureInput), 1);
    EXPECT_EQ(unit->GetPointSlot(4).value, 7);
    EXPECT_EQ(unit->GetPointSlot(5).value, 7);
    EXPECT_EQ(unit->GetModuleChannelCount(4), 2);
    // The same point moved onto a one-channel module frees its partner again.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 7, 4, modeltest::kDcInput), 1);
    EXPECT_EQ(unit->GetPointSlot(4).value, 7);
    EXPECT_TRUE(unit->GetPointSlot(5).IsFree());
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 8, 6, modeltest::kQuadratureInput), 1);
    // Position 7 is odd, so its partner is 6; moving point 8 there on a one-channel module frees
    // 6.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 8, 7, modeltest::kDcInput), 1);  // odd: frees 6
    EXPECT_TRUE(unit->GetPointSlot(6).IsFree());

    // The partner of the last position lies outside the table and is never touched.
    ASSERT_EQ(unit->AssignPointSlot(kDigitalIn, 9, 15, modeltest::kQuadratureInput), 1);
    EXPECT_EQ(unit->GetPointSlotCount(), 16);
    ASSERT_EQ(unit->ReleasePointSlot(kDigitalIn, 15, modeltest::kQuadratureInput), 1);
    ASSERT_EQ(unit->ReleasePointSlot(kDigitalIn, 4, modeltest::kQuadratureInput), 1);

    // Positions outside the table are refused.
    for (int p : {-1, 16, 1 << 20}) {
        // Below zero, one past the end, and far past it: each call returns 0, and each read
        // returns a free entry rather than failing.
        EXPECT_EQ(unit->AssignPointSlot(kDigitalIn, 1, p, modeltest::kDcInput), 0) << p;
        EXPECT_EQ(unit->ReleasePointSlot(kDigitalIn, p, modeltest::kDcInput), 0) << p;
        EXPECT_EQ(unit->SetPointSlot(p, {kDigitalIn, 1}), 0) << p;
        EXPECT_TRUE(unit->GetPointSlot(p).IsFree()) << p;
    }
    // On a modular unit the two-channel point takes one position.
    auto rack = MakeUnit<TlvDigitalIoUnit>("r", 2, modeltest::kDigitalRack64);
    // Modular units skip the pairing, so position 5 stays free.
    ASSERT_EQ(rack->AssignPointSlot(kDigitalIn, 3, 4, modeltest::kQuadratureInput), 1);
    EXPECT_TRUE(rack->GetPointSlot(5).IsFree());
}

TEST_F(IoUnit, TablesAreSizedByTheCountsAndCheckedOnEveryAccess) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
    // The caller changed the count without making the tables anew.
    unit->SetPointCount(32);
    unit->SetModuleCount(32);
    EXPECT_EQ(unit->CountConfiguredPoints(), 0);
    // Position 20 lies inside the new count but past the 16-entry table, so placement returns 0
    // and its channel count reads 0.
    EXPECT_EQ(unit->AssignPointSlot(kDigitalIn, 1, 20, modeltest::kDcInput), 0);
    EXPECT_EQ(unit->GetModuleChannelCount(20), 0);
    // A clone builds its tables from the counts, so the copy gets 32 entries in each.
    auto copy = std::unique_ptr<TlvIoUnit>(static_cast<TlvIoUnit*>(unit->CloneItem().release()));
    EXPECT_EQ(copy->GetPointSlotCount(), 32);
    EXPECT_EQ(copy->GetModuleSlotCount(), 32);

    // Group ids: 256 event/reactions make 16 groups.
    EXPECT_EQ(unit->GetEventReactionGroupIdCount(), 16);
    // 256 / 16 gives valid group indexes 0..15. Indexes 16 and -1 are refused with 0, and reading
    // 16 gives -1.
    EXPECT_EQ(unit->SetEventReactionGroupId(15, 44), 1);
    EXPECT_EQ(unit->GetEventReactionGroupId(15), 44);
    EXPECT_EQ(unit->SetEventReactionGroupId(16, 1), 0);
    EXPECT_EQ(unit->SetEventReactionGroupId(-1, 1), 0);
    EXPECT_EQ(unit->GetEventReactionGroupId(16), -1);
    unit->SetEventReactionCount(32);  // the count rules even when the table is longer
    // 32 event/reactions make 2 groups (32 / 16), so index 5 is refused although the 16-entry
    // table still has room.
    EXPECT_EQ(unit->SetEventReactionGroupId(5, 1), 0);
    EXPECT_EQ(unit->GetEventReactionGroupId(5), -1);
}

TEST_F(IoUnit, TableEntriesSetInAnyOrderReadBackAtTheirPositions) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigitalRack64);
    ASSERT_EQ(unit->GetPointSlotCount(), 64);
    // Each step writes one entry at one position through SetPointSlot, and later steps overwrite
    // or free earlier ones.
    struct Step {
        int position;
        TypeMaskWithValue entry;
    };
    const Step steps[] = {
        {63, {kDigitalOut, 1}}, {0, {kDigitalIn, 2}}, {31, {kDigitalIn, 3}},
        {32, {kDigitalOut, 4}}, {1, {kDigitalIn, 5}}, {31, {kDigitalOut, 6}},  // replaces 3
        {0, {}},                                                              // frees 2
        {17, {TlvTypeMask(), 7}},                                             // made consistent: free
    };
    // Every step returns 1, including the free entry and the entry with an empty mask.
    for (const Step& step : steps) ASSERT_EQ(unit->SetPointSlot(step.position, step.entry), 1) << step.position;
    const std::map<int, TypeMaskWithValue> expected = {
        {1, {kDigitalIn, 5}}, {31, {kDigitalOut, 6}}, {32, {kDigitalOut, 4}}, {63, {kDigitalOut, 1}}};
    // All 64 positions are read back, so a stray write anywhere else also fails the test.
    for (int p = 0; p < unit->GetPointSlotCount(); ++p) {
        const auto at = expected.find(p);
        EXPECT_EQ(unit->GetPointSlot(p), at == expected.end() ? TypeMaskWithValue{} : at->second) << p;
    }

    // Placing a point stores its entry as given, even one with an empty mask.
    ASSERT_EQ(unit->AssignPointSlot(TlvTypeMask(), 9, 2, -1), 1);
    EXPECT_EQ(unit->GetPointSlot(2).value, 9);
    EXPECT_TRUE(unit->GetPointSlot(2).mask.IsEmpty());

    // A copy with fewer positions keeps the entries it has room for; new tables start free.
    unit->SetPointCount(32);
    // The copy sizes its table from the count 32 and takes entries 0..31; reading 32 is out of its
    // range and gives a free entry.
    TlvDigitalIoUnit copy(*unit);
    EXPECT_EQ(copy.GetPointSlotCount(), 32);
    EXPECT_EQ(copy.GetPointSlot(31), (TypeMaskWithValue{kDigitalOut, 6}));
    EXPECT_TRUE(copy.GetPointSlot(32).IsFree());
    // AllocPointSlots gives the copy a fresh free table and leaves the source unit untouched.
    copy.AllocPointSlots(32, false);
    EXPECT_TRUE(copy.GetPointSlot(1).IsFree());
    EXPECT_EQ(unit->GetPointSlot(1).value, 5);
}

TEST_F(IoUnit, CopiesLookThePidLoopCountUpAgainAndCopyOnlyTheTablesTheyNeed) {
    auto unit = MakeUnit<TlvAnalogIoUnit>("u", 1, modeltest::kAnalogRack64);
    unit->SetFahrenheit(true);
    // The first call looks the count up from the unit's definition and caches it.
    EXPECT_EQ(unit->GetPidLoopCount(), 8);
    EXPECT_EQ(unit->GetCachedPidLoopCount(), 8);
    // Point 3 at position 10 sets module 2 (10 / 4) to definition 5.
    ASSERT_EQ(unit->AssignPointSlot(TlvModelMasks::kAnalogInputPoint, 3, 10, 5), 1);
    unit->SetHasEventReactionGroups(true);
    // The group id table is made explicitly here, after groups are turned on.
    unit->AllocEventReactionGroupIds(unit->GetEventReactionCount());
    ASSERT_EQ(unit->SetEventReactionGroupId(2, 12), 1);

    TlvAnalogIoUnit copy(*unit);
    // The copy drops the cached count and looks it up again on demand, giving 8.
    EXPECT_EQ(copy.GetCachedPidLoopCount(), -1);
    EXPECT_TRUE(copy.GetFahrenheit());
    EXPECT_EQ(copy.GetPointSlot(10).value, 3);
    EXPECT_EQ(copy.GetModuleSlot(2).value, 5);
    EXPECT_EQ(copy.GetEventReactionGroupId(2), 12);
    EXPECT_EQ(copy.GetPidLoopCount(), 8);
    copy.SetPointSlot(10, {});
    EXPECT_EQ(unit->GetPointSlot(10).value, 3);  // no shared tables

    TlvAnalogIoUnit empty;
    empty.SetPointCount(0);
    empty.SetModuleCount(4);
    empty.SetHasEventReactionGroups(false);
    empty.SetEventReactionCount(64);
    // With a point count of 0 and groups off, the copy makes neither table, even though the module
    // and event/reaction counts are set.
    TlvAnalogIoUnit emptyCopy(empty);
    EXPECT_FALSE(emptyCopy.HasPointSlots());
    EXPECT_FALSE(emptyCopy.HasEventReactionGroupIds());

    // Assignment makes the tables anew and frees the group ids without groups.
    TlvAnalogIoUnit assigned(*unit);
    unit->SetHasEventReactionGroups(false);
    // Assigning from a unit with groups off leaves no group id table. The point table is still
    // copied, and the cached count is reset to -1.
    assigned = *unit;
    EXPECT_FALSE(assigned.HasEventReactionGroupIds());
    EXPECT_EQ(assigned.GetPointSlot(10).value, 3);
    EXPECT_EQ(assigned.GetCachedPidLoopCount(), -1);

    // No definition for the type: the count stays unknown.
    TlvAnalogIoUnit unknown(1, 0, 0, false, 0.5f, true, true, &context);
    unknown.SetTypeKey(0x8000000000000000ull);
    EXPECT_EQ(unknown.GetPidLoopCount(), -1);
    EXPECT_EQ(unknown.GetUnitDefinition(), nullptr);
}

// The fields a unit keeps apart until one is set: each reads its default on a new unit, and a
// value set goes with every copy, clone and in-place update, and leaves with an update from a
// unit that never set it.
TEST_F(IoUnit, FieldsKeptApartReadTheirDefaultsAndFollowEveryCopy) {
    // Any non-null value works as the tree item, since it is only stored and compared.
    const auto tree = reinterpret_cast<TlvTreeItem>(0x40);
    // Each row sets one field and tells its set state apart from its default state.
    struct Field {
        const char* name;
        std::function<void(TlvIoUnit&)> set;
        std::function<bool(const TlvIoUnit&)> isSet;   // holds the value set
        std::function<bool(const TlvIoUnit&)> isDefault;
    };
    const Field fields[] = {
        {"secondary address", [](TlvIoUnit& u) { u.SetSecondaryAddress("backup.example"); },
         [](const TlvIoUnit& u) { return u.GetSecondaryAddress() == "backup.example"; },
         [](const TlvIoUnit& u) { return u.GetSecondaryAddress().IsEmpty(); }},
        {"address value", [](TlvIoUnit& u) { u.SetAddressValue(0x0A000001); },
         [](const TlvIoUnit& u) { return u.GetAddressValue() == 0x0A000001u; },
         [](const TlvIoUnit& u) { return u.GetAddressValue() == 0; }},
        {"reserved value", [](TlvIoUnit& u) { u.SetReservedValue(7); },
         [](const TlvIoUnit& u) { return u.GetReservedValue() == 7; },
         [](const TlvIoUnit& u) { return u.GetReservedValue() == 0; }},
        {"assembly members", [](TlvIoUnit& u) { u.SetMaxAssemblyMembers(7); },
         [](const TlvIoUnit& u) { return u.GetMaxAssemblyMembers() == 7; },
         [](const TlvIoUnit& u) { return u.GetMaxAssemblyMembers() == 4096; }},
        {"assembly instance bytes", [](TlvIoUnit& u) { u.SetMaxAssemblyInstanceBytes(64); },
         [](const TlvIoUnit& u) { return u.GetMaxAssemblyInstanceBytes() == 64; },
         [](const TlvIoUnit& u) { return u.GetMaxAssemblyInstanceBytes() == 500; }},
        {"group tree item", [tree](TlvIoUnit& u) { u.SetGroupTreeItem(TlvUnitGroupNode::MemMapValues, tree); },
         [tree](const TlvIoUnit& u) {
             // Only the MemMapValues node is set, so the Points node must stay null to show the
             // nodes are kept apart.
             return u.GetGroupTreeItem(TlvUnitGroupNode::MemMapValues) == tree &&
                    u.GetGroupTreeItem(TlvUnitGroupNode::Points) == nullptr;
         },
         [](const TlvIoUnit& u) {
             // A unit is at its default when no group node has a tree item.
             for (int n = 0; n < TlvIoUnit::kGroupNodeCount; ++n)
                 if (u.GetGroupTreeItem(static_cast<TlvUnitGroupNode>(n)) != nullptr) return false;
             return true;
         }},
        {"group id", [](TlvIoUnit& u) { ASSERT_EQ(u.SetEventReactionGroupId(15, 44), 1); },
         [](const TlvIoUnit& u) { return u.GetEventReactionGroupId(15) == 44 && u.GetEventReactionGroupId(14) == -1; },
         [](const TlvIoUnit& u) {
             // The group ids are at their default when all 16 entries read -1.
             for (int g = 0; g < u.GetEventReactionGroupIdCount(); ++g)
                 if (u.GetEventReactionGroupId(g) != -1) return false;
             return u.GetEventReactionGroupIdCount() == 16;
         }},
    };
    // CloneItem returns the base item type; the cast holds because every clone here comes from an
    // I/O unit.
    const auto asUnit = [](std::unique_ptr<TlvSelkinItem> item) {
        return std::unique_ptr<TlvIoUnit>(static_cast<TlvIoUnit*>(item.release()));
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
        // A second unit that never sets the field is the source for the updates back to the
        // default.
        const auto plain = MakeUnit<TlvDigitalIoUnit>("p", 2, modeltest::kDigital16);
        EXPECT_TRUE(field.isDefault(*unit));
        field.set(*unit);
        EXPECT_TRUE(field.isSet(*unit));

        // The field has to survive four routes: clone, copy construction, copy assignment and
        // AssignFrom.
        EXPECT_TRUE(field.isSet(*asUnit(unit->CloneItem())));
        const TlvDigitalIoUnit copied(*unit);
        EXPECT_TRUE(field.isSet(copied));
        TlvDigitalIoUnit assigned(*plain);
        assigned = *unit;
        EXPECT_TRUE(field.isSet(assigned));
        auto updated = asUnit(plain->CloneItem());
        // AssignFrom updates an existing unit in place and returns 1.
        ASSERT_EQ(updated->AssignFrom(*unit), 1);
        EXPECT_TRUE(field.isSet(*updated));
        // And back: an update from a unit that never set it gives the default again.
        ASSERT_EQ(updated->AssignFrom(*plain), 1);
        EXPECT_TRUE(field.isDefault(*updated));
        assigned = *plain;
        EXPECT_TRUE(field.isDefault(assigned));
        // A copy holds its own values.
        field.set(assigned);
        EXPECT_TRUE(field.isSet(assigned));
        // Setting the field on the assigned unit leaves plain at its default.
        EXPECT_TRUE(field.isDefault(*plain));
    }
}

TEST_F(IoUnit, GroupIdsSetFollowACopyCutOrFilledToItsCount) {
    auto unit = MakeUnit<TlvDigitalIoUnit>("u", 1, modeltest::kDigital16);
    ASSERT_EQ(unit->GetEventReactionGroupIdCount(), 16);
    // Two ids in the 16-group table: 11 in group 1 and 22 in group 12.
    ASSERT_EQ(unit->SetEventReactionGroupId(1, 11), 1);
    ASSERT_EQ(unit->SetEventReactionGroupId(12, 22), 1);
    // Setting -1 on a table of -1 is stored as well.
    TlvDigitalIoUnit untouched(*MakeUnit<TlvDigitalIoUnit>("v", 2, modeltest::kDigital16));
    // Writing -1 is accepted and returns 1 even though the entry already holds -1.
    EXPECT_EQ(untouched.SetEventReactionGroupId(3, -1), 1);
    EXPECT_EQ(untouched.GetEventReactionGroupId(3), -1);

    unit->SetEventReactionCount(64);  // 4 groups: the copy keeps the first 4
    const TlvDigitalIoUnit shorter(*unit);
    // 64 / 16 gives 4 groups, so id 22 in group 12 is cut off and group 3 reads -1.
    EXPECT_EQ(shorter.GetEventReactionGroupIdCount(), 4);
    EXPECT_EQ(shorter.GetEventReactionGroupId(1), 11);
    EXPECT_EQ(shorter.GetEventReactionGroupId(3), -1);
    TlvDigitalIoUnit longer(shorter);
    longer.SetEventReactionCount(256);
    const TlvDigitalIoUnit filled(longer);  // 16 groups again: the ones cut off come back as -1
    EXPECT_EQ(filled.GetEventReactionGroupIdCount(), 16);
    EXPECT_EQ(filled.GetEventReactionGroupId(1), 11);
    // The id 22 cut off by the shorter copy is not recovered.
    EXPECT_EQ(filled.GetEventReactionGroupId(12), -1);
    // A new table forgets the ids.
    longer.AllocEventReactionGroupIds(256);
    // AllocEventReactionGroupIds replaces the table, so the id copied in earlier reads -1 as well.
    EXPECT_EQ(longer.GetEventReactionGroupId(1), -1);
}

TEST_F(IoUnit, ModuleDefinitionsByKind) {
    auto rack = MakeUnit<TlvDigitalIoUnit>("d", 1, modeltest::kDigitalRack64);
    // Point 1 at position 4 puts definition 620 in module 1.
    ASSERT_EQ(rack->AssignPointSlot(kDigitalIn, 1, 4, 620), 1);
    // The lookup takes a point position: 5 lies in module 1 along with 4, so it finds 620.
    const TlvIoModuleDefinition* definition = rack->GetModuleDefinition(5);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetId(), 620);
    EXPECT_EQ(rack->GetModuleDefinition(64), nullptr);
    EXPECT_EQ(rack->GetModuleDefinition(0), nullptr);  // an empty module

    // Not a modular digital type: no module definitions.
    auto brain = MakeUnit<TlvDigitalIoUnit>("b", 2, modeltest::kDigital16);
    ASSERT_EQ(brain->AssignPointSlot(kDigitalIn, 1, 0, modeltest::kDcInput), 1);
    // A non-modular digital type keeps no module definitions, though the position still reports
    // one channel.
    EXPECT_EQ(brain->GetModuleDefinition(0), nullptr);
    EXPECT_EQ(brain->GetModuleChannelCount(0), 1);

    auto mixed = MakeUnit<TlvDigitalAnalogIoUnit>("m", 3, modeltest::kMixed512);
    const int analogId = ShippedDefinitions().AnalogInputModules().GetAt(0)->GetId();
    // The first shipped analog input definition serves as the module for the analog point at
    // position 40.
    ASSERT_EQ(mixed->AssignPointSlot(TlvModelMasks::kAnalogInputPoint, 1, 40, analogId), 1);
    // Position 33 reads the definition placed at 40, because both fall in the same module on this
    // type.
    definition = mixed->GetModuleDefinition(33);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetId(), analogId);
    EXPECT_EQ(mixed->GetModuleDefinition(-1), nullptr);
}

TEST_F(IoUnit, ModuleDirectionFollowsTheFirstConfiguredPointOfTheGroup) {
    auto rack = MakeUnit<TlvDigitalIoUnit>("d", 1, modeltest::kDigitalRack64);
    // The unit is stored so that Place can find it and record the point.
    ASSERT_EQ(data.AddItem(rack.get()), 1);
    EXPECT_EQ(rack->ModuleDirectionMatches(false, 9), 0);  // an empty group
    EXPECT_EQ(rack->ModuleDirectionMatches(true, 9), 0);
    // A digital output point at position 10 becomes the first configured point of group 8..11.
    ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvDigitalPoint>("out", 4, 1, 10, kDigitalOut, 650)));
    // Place changes the stored unit, so the local copy is fetched again before it is checked.
    rack = Fetch<TlvDigitalIoUnit>(1, TlvModelMasks::kIoUnits);
    // true asks for output. Group 8..11 holds an output, so only that direction matches, and group
    // 12..15 is empty.
    EXPECT_EQ(rack->ModuleDirectionMatches(true, 8), 1);
    EXPECT_EQ(rack->ModuleDirectionMatches(false, 8), 0);
    EXPECT_EQ(rack->ModuleDirectionMatches(true, 12), 0);

    auto analog = MakeUnit<TlvAnalogIoUnit>("a", 2, modeltest::kAnalogRack64);
    ASSERT_EQ(data.AddItem(analog.get()), 1);
    ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvAnalogPoint>("ain", 4, 2, 7, TlvModelMasks::kAnalogInputPoint)));
    analog = Fetch<TlvAnalogIoUnit>(2, TlvModelMasks::kIoUnits);
    // The analog input at 7 shares pair 6..7 with position 6, so only the input direction matches.
    EXPECT_EQ(analog->ModuleDirectionMatches(false, 6), 1);
    EXPECT_EQ(analog->ModuleDirectionMatches(true, 6), 0);
    EXPECT_EQ(analog->ModuleDirectionMatches(false, 8), 0);  // another pair

    auto brain = MakeUnit<TlvDigitalIoUnit>("b", 3, modeltest::kDigital16);  // not a type the test serves
    // Even with an input placed at position 0, this unit answers 0.
    ASSERT_EQ(brain->AssignPointSlot(kDigitalIn, 4, 0, modeltest::kDcInput), 1);
    EXPECT_EQ(brain->ModuleDirectionMatches(false, 0), 0);
}

TEST_F(IoUnit, RebuildModuleSlotsDerivesModulesFromTheStoredPoints) {
    auto rack = MakeUnit<TlvDigitalAnalogIoUnit>("m", 1, modeltest::kMixed512);
    ASSERT_EQ(data.AddItem(rack.get()), 1);
    const int analogId = ShippedDefinitions().AnalogInputModules().GetAt(0)->GetId();
    // One analog input at 33 and two digital points at 64 and 65 on the mixed type.
    ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvAnalogPoint>("a", 3, 1, 33, TlvModelMasks::kAnalogInputPoint, analogId)));
    ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvDigitalPoint>("d", 3, 1, 64, TlvTypeMask(0xC0000002u, 0, 0, 0, 0), 620)));
    ASSERT_NO_FATAL_FAILURE(Place(*MakePoint<TlvDigitalPoint>("p", 4, 1, 65, TlvTypeMask(0xC0000002u, 0, 0, 0, 0), 620)));
    // Fetched again, since Place changed the stored unit.
    rack = Fetch<TlvDigitalAnalogIoUnit>(1, TlvModelMasks::kIoUnits);
    // Module tables as a file leaves them: wrong until rebuilt.
    rack->AllocModuleSlots();
    rack->SetPointSlot(100, {TlvTypeMask(0, 0, 0, 0, 0), 9});  // made consistent: stays free
    EXPECT_TRUE(rack->GetPointSlot(100).IsFree());
    // Rebuilding only runs while the pending flag is set, and it clears the flag afterwards.
    rack->RebuildModuleSlots();
    EXPECT_TRUE(rack->GetModuleSlot(1).IsFree());  // not pending: nothing done
    rack->SetModuleRebuildPending(true);
    rack->RebuildModuleSlots();
    EXPECT_FALSE(rack->GetModuleRebuildPending());
    // Module 1 takes the analog definition and kind from position 33, and module 2 takes 620 from
    // position 64. Module 0 has no point, so it stays free with an empty mask.
    EXPECT_EQ(rack->GetModuleSlot(1).value, analogId);
    EXPECT_EQ(rack->GetModuleSlot(1).mask, TlvModelMasks::kAnalogInputPoint);
    EXPECT_EQ(rack->GetModuleSlot(2).value, 620);
    EXPECT_TRUE(rack->GetModuleSlot(0).IsFree());
    EXPECT_TRUE(rack->GetModuleSlot(0).mask.IsEmpty());
    // The odd position of a paired point is freed on modular units.
    EXPECT_EQ(rack->GetPointSlot(64).value, 3);
    EXPECT_TRUE(rack->GetPointSlot(65).IsFree());
}
