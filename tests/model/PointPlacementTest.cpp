/*
 * Checks how points and modules are placed on I/O units. It covers the channels a shared-rack
 * partner unit claims, the cyclic searches for a free row, channel or channel pair, and whether a
 * loop or event reaction uses a point. It also covers TlvPointMove's target lists and moves, and
 * TlvModulePlacement's module kinds and module changes. The fixture stores units in the shared
 * `data` with Store, places points with PointAt and rewrites module slots with SetModule. Each
 * check reads the unit back from `data` with Unit rather than keeping the stored object, so a unit
 * must be stored before SetModule, which fetches it from `data`, can change it.
 */
#include <gtest/gtest.h>

#include <set>

#include "ModelTestSupport.h"
#include "model/IoPointPlacement.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModulePlacement.h"
#include "model/TlvPidLoop.h"
#include "model/TlvPointMove.h"
#include "support/RecordingUiHooks.h"

namespace {

using namespace modeltest;
using namespace point_positions;

// The four point kinds as type masks. They are given to points and slots, and compared with the
// masks the code under test writes back.
const TlvTypeMask kDigitalIn{0x40000000u, 0, 0, 0, 0};
const TlvTypeMask kDigitalOut{0x10000000u, 0, 0, 0, 0};
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
const TlvTypeMask kAnalogOut{0, 2, 0, 0, 0};
constexpr std::uint64_t kAnalog16 = 0x2000000;  // flat analog unit, 16 points

// Fixture over ModelTest that numbers placed points itself, so a test can refer to a point by the
// order in which it was placed.
class PointPlacement : public ModelTest {
protected:
    template <typename Unit>
    std::unique_ptr<Unit> Store(const char* name, int id, std::uint64_t type, int address = 0, int code = 8) {
        auto unit = MakeUnit<Unit>(name, id, type);
        unit->SetSerialAddress(static_cast<std::uint16_t>(address));
        unit->SetControllerPort(static_cast<std::uint8_t>(code));
        EXPECT_EQ(data.AddItem(unit.get()), 1);
        return unit;
    }
    template <typename Point = TlvDigitalPoint>
    void PointAt(int unitId, int position, const TlvTypeMask& mask, int definition = -1, int id = -1) {
        Place(*MakePoint<Point>(("P" + std::to_string(m_nextPoint)).c_str(), id == -1 ? m_nextPoint : id, unitId,
                                position, mask, definition));
        ++m_nextPoint;
    }
    // Fetches a fresh copy of the unit from `data`. Edits to the copy reach `data` only through
    // UpdateItem, as SetModule and the consistency test do.
    std::unique_ptr<TlvIoUnit> Unit(int id) { return Fetch<TlvIoUnit>(id, TlvModelMasks::kIoUnits); }
    // Writes {mask, definition} into the unit's module slot at `position` and stores the unit
    // back; without UpdateItem the change would stay on the discarded copy.
    void SetModule(int unitId, int position, const TlvTypeMask& mask, int definition) {
        auto unit = Unit(unitId);
        unit->SetModuleSlot(position, {mask, definition});
        data.UpdateItem(unit.get());
    }
    // Name and id of the next point PointAt places, starting at 1.
    int m_nextPoint = 1;
};

// The shared rack: digital units at 4 and 5 and an analog unit at 6 (unit code 8); an analog
// unit at 7 and a digital unit at 4 with another unit code take part in nothing.
TEST_F(PointPlacement, SharedRackPartnersTakeTheChannelsFacingTheirPointsAndModules) {
    // D4 and D5 sit at serial addresses 4 and 5 and A6 at 6, all on the default controller port 8;
    // A7 (address 7) and X4 (port 9) are the two outsiders.
    Store<TlvDigitalIoUnit>("D4", 1, kDigitalRack64, 4);
    Store<TlvDigitalIoUnit>("D5", 2, kDigitalRack64, 5);
    Store<TlvAnalogIoUnit>("A6", 3, kAnalogRack64, 6);
    Store<TlvAnalogIoUnit>("A7", 4, kAnalogRack64, 7);
    Store<TlvDigitalIoUnit>("X4", 5, kDigitalRack64, 4, 9);
    // Two analog points on A6 at positions 1 and 9, and one digital point each on D4 (position 2)
    // and D5 (position 0); together with the modules set below, these decide which partner
    // channels are taken.
    PointAt<TlvAnalogPoint>(3, 1, kAnalogIn);
    PointAt<TlvAnalogPoint>(3, 9, kAnalogIn);
    PointAt(1, 2, kDigitalIn);
    PointAt(2, 0, kDigitalIn);
    SetModule(1, 0, kDigitalIn, kDcInput);
    SetModule(2, 0, kDigitalIn, kDcInput);
    SetModule(3, 0, kAnalogIn, 1004);
    SetModule(3, 2, kAnalogIn, 1004);

    // Expected text when a digital unit's channel is claimed by A6; for A6's channels the expected
    // text names the digital unit that claims them.
    const std::string analogOnA6 = "Used by Frell analog module on I/O unit A6.";
    // One expectation: a unit's channel, whether it is taken (1) or free (0), and the text
    // expected when taken. On D4 and D5, channels 0 and 3 are taken by A6 and channel 4 is free.
    // On A6, channels 0 and 1 are taken by D4 and channel 8 by D5, while 2 and 10 are free. A7 and
    // X4 are free at channel 0.
    struct Case {
        int unit;
        int channel;
        int taken;
        std::string text;
    } cases[] = {
        {1, 0, 1, analogOnA6}, {1, 3, 1, analogOnA6}, {1, 4, 0, ""},
        {2, 0, 1, analogOnA6}, {2, 3, 1, analogOnA6}, {2, 4, 0, ""},
        {3, 0, 1, "Used by Frell digital module on I/O unit D4."}, {3, 1, 1, "Used by Frell digital module on I/O unit D4."},
        {3, 2, 0, ""}, {3, 8, 1, "Used by Frell digital module on I/O unit D5."}, {3, 10, 0, ""},
        {4, 0, 0, ""}, {5, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Preset so that the second check can tell that a free channel leaves the text untouched.
        std::string text = "unchanged";
        EXPECT_EQ(IsChannelUsedByPairedModule(data, *Unit(c.unit), c.channel, text), c.taken)
            << "unit " << c.unit << " channel " << c.channel;
        EXPECT_EQ(text, c.taken ? c.text : "unchanged") << "unit " << c.unit << " channel " << c.channel;
    }

    // The tree form's rule by module position, on the partners' modules.
    struct ModuleCase {
        // Expectations by module position for GetPartnerUse. A6's modules 0 and 4 and D4's modules
        // 0 and 2 are taken by a partner. A6 module 1, D4 module 1, D5 module 0 and A7 module 0
        // are not.
        int unit;
        int position;
        int taken;
    } modules[] = {{3, 0, 1}, {3, 1, 0}, {3, 4, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {2, 0, 0}, {4, 0, 0}};
    for (const ModuleCase& c : modules) {
        std::string text;
        EXPECT_EQ(TlvPartnerUnits(data, *Unit(c.unit)).GetPartnerUse(c.position, text), c.taken)
            << "unit " << c.unit << " module " << c.position;
    }
    // No partner at all: every channel is free.
    data.RemoveItemById(*std::make_unique<std::unique_ptr<TlvSelkinItem>>(), 3, TlvModelMasks::kIoUnits);
    // With A6 removed, D4's channel 0, which A6 took above, is free; A7 at address 7 does not take
    // A6's place.
    std::string text;
    EXPECT_EQ(IsChannelUsedByPairedModule(data, *Unit(1), 0, text), 0);
}

// FindFreeRow takes the row values, the row count, a start and a direction. It returns the first
// free row at or after the start (at or before it going backwards), wrapping around, or -1.
TEST_F(PointPlacement, FindFreeRowIsCyclicBothWays) {
    // Entries of -1 are free, as is row 5 beyond the vector; 5, 7 and -2 are not. Forward from 4
    // skips the -2 at row 4 and gives 5; backwards from 0 finds row 0 taken and wraps to 5. A
    // start of -1 begins at row 0 going forward and at the last row going back. A free start row
    // such as 1 or 3 is returned itself.
    const std::vector<int> rows{5, -1, 7, -1, -2};  // row 5 lies beyond the rows: free
    struct Case {
        int start;
        bool backwards;
        int expected;
    } cases[] = {{-1, false, 1}, {2, false, 3}, {4, false, 5}, {3, true, 3}, {2, true, 1},
                 {0, true, 5},  {-1, true, 5},  {1, false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindFreeRow(rows, 6, c.start, c.backwards), c.expected) << c.start << (c.backwards ? " back" : "");
    // There is no -1 and no row beyond the vector, so nothing is free and the result is -1; a row
    // count of zero gives -1 as well.
    EXPECT_EQ(FindFreeRow({1, 2, -2}, 3, -1, false), -1);
    EXPECT_EQ(FindFreeRow({}, 0, -1, false), -1);
}

// FindChannelForMove takes the unit, its row values, the moving point's row and a direction, and
// returns the channel the point would move to.
TEST_F(PointPlacement, FindChannelForMoveKeepsModulesOfOneDirectionOnCheckedUnits) {
    // Modules of four channels: module 0 inputs on 0..2, module 1 an output on 4.
    Store<TlvDigitalIoUnit>("Rack", 1, kDigitalRack64);
    for (int p : {0, 1, 2}) PointAt(1, p, kDigitalIn, kDcInput);
    PointAt(1, 4, kDigitalOut, 600);
    // The same with module 0 full: an input skips the output module and lands on an empty one.
    Store<TlvDigitalIoUnit>("Full", 2, kDigitalRack64);
    for (int p : {0, 1, 2, 3}) PointAt(2, p, kDigitalIn, kDcInput);
    PointAt(2, 4, kDigitalOut, 600);
    // A flat unit without modules: any free channel of its 16 counts, as rows 2 and 15 below show.
    Store<TlvDigitalIoUnit>("Flat", 3, kDigital16);
    PointAt(3, 0, kDigitalIn, kDcInput);
    PointAt(3, 1, kDigitalIn, kDcInput);

    // Reads the unit's slot value for every point position, giving the row vector
    // FindChannelForMove expects.
    const auto rowsOf = [this](int unitId) {
        const auto unit = Unit(unitId);
        std::vector<int> rows;
        for (int p = 0; p < unit->GetPointCount(); ++p) rows.push_back(unit->GetPointSlot(p).value);
        return rows;
    };
    // On unit 1, row 0 forward finds channel 3, the last free channel of input module 0, and row 4
    // forward stays in output module 1 at 5. Going back from row 0 wraps straight to 63. Going
    // back from row 4 passes over the free channel 3 of the input module and the taken 0 to 2,
    // then wraps to the empty last module. Unit 2's input module is full, so row 0 forward passes
    // output module 1 (channels 4 to 7) and lands on 8.
    struct Case {
        int unit;
        int row;
        bool backwards;
        int expected;
    } cases[] = {
        {1, 0, false, 3},   // the free channel of its own input module
        {1, 4, false, 5},   // outputs stay with outputs
        {1, 4, true, 63},   // not into the input module: on to the last, empty module
        {1, 0, true, 63},
        {2, 0, false, 8},
        {3, 0, false, 2},   // flat units take any free channel
        {3, 1, true, 15},
        {1, -1, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindChannelForMove(*Unit(c.unit), rowsOf(c.unit), c.row, c.backwards), c.expected)
            << "unit " << c.unit << " row " << c.row << (c.backwards ? " back" : "");
}

// Runs FindChannelPairForMove on a fresh 16-channel flat unit, where a pair is an even channel and
// the odd one after it. With 2 and 3 taken, row 2 goes on to 4 or back to 0, while row 3 gives 5
// or 1, the second channels of those pairs. With 0 to 4 taken, going back from 2 finds pair 0-1
// taken and wraps to 14. With every odd channel taken no pair is whole, so the result is -1. An
// empty unit searched back from -1 gives the last pair, 14.
TEST_F(PointPlacement, FindChannelPairForMoveKeepsParityAndWraps) {
    struct Case {
        std::vector<int> taken;
        int row;
        bool backwards;
        int expected;
    } cases[] = {
        {{2, 3}, 2, false, 4},
        {{2, 3}, 2, true, 0},
        {{2, 3}, 3, false, 5},   // odd rows name the pair by its second channel
        {{2, 3}, 3, true, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, false, -1},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, false, 0},  // wraps to the start
        {{0, 1, 2, 3, 4}, 2, true, 14},                                   // wraps to the end
        {{1, 3, 5, 7, 9, 11, 13, 15}, 2, false, -1},                      // no whole pair free
        {{}, -1, true, 14},
    };
    // Slot values start at 100 and rise across all cases, so no two taken slots name the same
    // point.
    int id = 100;
    for (const Case& c : cases) {
        // A new unit per case, so slots taken in one case do not carry into the next.
        auto unit = MakeUnit<TlvDigitalIoUnit>("Flat", 1, kDigital16);
        for (int p : c.taken) unit->SetPointSlot(p, {kDigitalIn, id++});
        EXPECT_EQ(FindChannelPairForMove(*unit, c.row, c.backwards), c.expected)
            << "row " << c.row << (c.backwards ? " back" : "") << " with " << c.taken.size() << " taken";
    }
}

// Loops count on every unit kind (mixed units carry loops too), and by the point's kind:
// digital and analog points are numbered apart.
TEST_F(PointPlacement, PointUseByLoopsAndEventsFollowsThePointsKind) {
    Store<TlvDigitalAnalogIoUnit>("Mixed", 1, kMixed512);
    // The loop reads point 6 as its input and writes point 7 as a digital output, and the event
    // reaction names item 9. No point is placed, so the checks below go by the ids and masks
    // stored on these two items alone.
    TlvPidLoop loop(1, &context);
    loop.SetId(1);
    loop.SetTypeMask({0, 4, 0, 0, 0});
    loop.ioUnitId = 1;
    loop.inputSource = TlvPidLoop::kFromPoint;
    loop.input = 6;
    loop.setpointSource = TlvPidLoop::kFromHost;
    loop.outputPointId = 7;
    loop.outputTypeMask = kDigitalOut;
    data.AddItem(&loop);
    TlvEventReaction er(1, &context);
    er.SetId(1);
    er.SetTypeMask({0, 8, 0, 0, 0});
    er.eventItemId = 9;
    data.AddItem(&er);
    // Point 6 counts as used only as an analog input, point 7 only with the loop's outputTypeMask,
    // and item 9 as a digital input; id 8 is named by nothing.
    EXPECT_TRUE(IsPointUsedByLoopOrEvent(data, 6, kAnalogIn));
    EXPECT_FALSE(IsPointUsedByLoopOrEvent(data, 6, kDigitalIn));
    EXPECT_TRUE(IsPointUsedByLoopOrEvent(data, 7, kDigitalOut));
    EXPECT_FALSE(IsPointUsedByLoopOrEvent(data, 7, kAnalogOut));
    EXPECT_TRUE(IsPointUsedByLoopOrEvent(data, 9, kDigitalIn));
    EXPECT_FALSE(IsPointUsedByLoopOrEvent(data, 8, kAnalogIn));
}

// --- moving a point

TEST_F(PointPlacement, MoveTargetsListWhatTheDestinationCanTake) {
    // Module 0 of the mixed unit is a two-channel analog input holding P1 at channel 0. Other is
    // an empty mixed unit and Digital a flat digital one.
    Store<TlvDigitalAnalogIoUnit>("Mixed", 1, kMixed512);
    SetModule(1, 0, kAnalogIn, 1004);  // two channels
    PointAt<TlvAnalogPoint>(1, 0, kAnalogIn, 1004);
    Store<TlvDigitalAnalogIoUnit>("Other", 2, kMixed512);
    Store<TlvDigitalIoUnit>("Digital", 3, kDigital16);

    // The last argument limits the destinations to the source unit. Without it, every unit that
    // can take an analog input is listed, which leaves out the digital-only unit.
    TlvPointMove sameOnly(data, ShippedDefinitions(), 1, 1, kAnalogIn, true);
    ASSERT_EQ(sameOnly.Units().size(), 1u);
    EXPECT_EQ(sameOnly.Units()[0].name, "Mixed");
    TlvPointMove move(data, ShippedDefinitions(), 1, 1, kAnalogIn, false);
    std::vector<std::string> names;
    for (const auto& unit : move.Units()) names.push_back(unit.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Mixed", "Other"}));

    // Targets read "[module] [channel] : name". A taken channel has index -1 and cannot be chosen;
    // a free one carries its channel index.
    const auto targets = move.Targets(1);
    ASSERT_GE(targets.size(), 3u);
    EXPECT_EQ(targets[0].text, "[00] [00] : P1");
    EXPECT_EQ(targets[0].index, -1);
    EXPECT_EQ(targets[1].text, "[00] [01] : Not Used");
    EXPECT_EQ(targets[1].index, 1);
    // Channels beyond the module's two are not listed; the free module 1 lists all 32.
    EXPECT_EQ(targets[2].text, "[01] [00] : Not Used");
    // Module 0 gives its two channels and each of modules 1 to 15 gives 32, so there are 2 + 15 ×
    // 32 = 482 entries.
    EXPECT_EQ(targets.size(), 2u + 15u * 32u);
}

// Digital and analog points are numbered apart: a digital and an analog point with one id on one
// unit, and the move of each, on its unit and to another, moves that point and no other.
TEST_F(PointPlacement, MoveMovesThePointOfTheGivenKindOnly) {
    struct Kind {
        TlvTypeMask mask;
        TlvTypeMask list;
    };
    // Each kind pairs the point mask with the list its points are fetched from. One pass moves the
    // first kind and checks that the other kind stays put.
    const Kind kinds[] = {{kAnalogIn, TlvModelMasks::kAnalogPoints}, {kDigitalIn, TlvModelMasks::kDigitalPoints}};
    for (int k = 0; k < 2; ++k) {
        const Kind& moved = kinds[k];
        const Kind& other = kinds[1 - k];
        SCOPED_TRACE(k == 0 ? "analog" : "digital");
        // Units source and source + 1; a digital and an analog point with the id id each.
        const int source = 1 + 2 * k;
        const int id = 6 + 10 * k;
        Store<TlvDigitalAnalogIoUnit>("Mixed", source, kMixed512);
        Store<TlvDigitalAnalogIoUnit>("Other", source + 1, kMixed512);
        // Module 0 is digital and module 1 analog. The digital point sits at 0 and the analog
        // point at 32, the first channel of module 1, both with the same id.
        SetModule(source, 0, kDigitalIn, 620);
        SetModule(source, 1, kAnalogIn, 1001);
        PointAt(source, 0, kDigitalIn, 620, id);
        PointAt<TlvAnalogPoint>(source, 32, kAnalogIn, 1001, id);
        // The moved point starts at 32 when analog and at 0 when digital; the point of the other
        // kind holds the remaining one of those two positions.
        const int movedFrom = k == 0 ? 32 : 0;
        const int otherAt = 32 - movedFrom;
        // The first even position offered with the next one (a two-channel point takes both).
        const auto firstFree = [](const std::vector<TlvPointMove::Target>& targets) {
            std::set<int> offered;
            for (const auto& t : targets)
                if (t.index >= 0) offered.insert(t.index);
            for (const int i : offered)
                if (i % 2 == 0 && offered.count(i + 1)) return i;
            return -1;
        };
        // The same unit comes first, then the other one. After the move on the source, the point
        // is moved back, so the move to the other unit starts from the same place.
        for (const int destination : {source, source + 1}) {
            TlvPointMove move(data, ShippedDefinitions(), source, id, moved.mask, false);
            EXPECT_EQ(move.PointType(), moved.mask);
            const int index = firstFree(move.Targets(destination));
            ASSERT_GE(index, 0);
            ASSERT_EQ(move.Move(destination, index, &tree), TlvPointMove::kMoved);
            const auto point = Fetch<TlvIoPoint>(id, moved.list);
            EXPECT_EQ(point->GetIoUnitId(), destination);
            EXPECT_EQ(point->GetPointIndex(), index);
            EXPECT_EQ(Unit(destination)->GetPointSlot(index).value, id);
            EXPECT_EQ(Unit(destination)->GetPointSlot(index).mask, moved.mask);
            // The point of the other kind stays where it was.
            const auto stays = Fetch<TlvIoPoint>(id, other.list);
            EXPECT_EQ(stays->GetIoUnitId(), source);
            EXPECT_EQ(stays->GetPointIndex(), otherAt);
            EXPECT_EQ(Unit(source)->GetPointSlot(otherAt).mask, other.mask);
            EXPECT_EQ(Unit(source)->GetPointSlot(otherAt).value, id);
            if (destination == source) {
                EXPECT_TRUE(Unit(source)->GetPointSlot(movedFrom).IsFree());
                // Back where the next move starts from.
                TlvPointMove back(data, ShippedDefinitions(), source, id, moved.mask, false);
                ASSERT_EQ(back.Move(source, movedFrom, &tree), TlvPointMove::kMoved);
            }
        }
    }
}

TEST_F(PointPlacement, MoveRefusesAnOddPairAndAnInconsistentTable) {
    Store<TlvDigitalIoUnit>("Flat", 1, kDigital16);
    // A point with this mask and kQuadratureInput takes two channels, so it may start only on an
    // even channel.
    PointAt(1, 2, TlvTypeMask(0x40000002u, 0, 0, 0, 0), kQuadratureInput);
    TlvPointMove move(data, ShippedDefinitions(), 1, 1, kDigitalIn, false);
    EXPECT_EQ(move.ChannelCount(), 2);
    // Channels 5 and 1 are odd starts and are refused with kNeedsPair.
    EXPECT_EQ(move.Move(1, 5, &tree), TlvPointMove::kNeedsPair);
    EXPECT_EQ(move.Move(1, 1, &tree), TlvPointMove::kNeedsPair);

    // The unit's table names another point at the position.
    auto unit = Unit(1);
    // Slot 2 now names point 55, not the point being moved. The existing `move` then refuses with
    // kInconsistent, and the point keeps index 2.
    unit->SetPointSlot(2, {kDigitalIn, 55});
    data.UpdateItem(unit.get());
    EXPECT_EQ(move.Move(1, 6, &tree), TlvPointMove::kInconsistent);
    EXPECT_EQ(Fetch<TlvIoPoint>(1, TlvModelMasks::kDigitalPoints)->GetPointIndex(), 2);
}

TEST_F(PointPlacement, MoveOnOneUnitFreesAndTakesOnTheSameCopy) {
    Store<TlvDigitalIoUnit>("Flat", 1, kDigital16);
    PointAt(1, 2, TlvTypeMask(0x40000002u, 0, 0, 0, 0), kQuadratureInput);
    TlvPointMove move(data, ShippedDefinitions(), 1, 1, kDigitalIn, false);
    // Moving from 2 to 8 on one unit must free 2 and 3 and take 8 and 9 in the one stored unit;
    // the checks below catch either half being lost.
    ASSERT_EQ(move.Move(1, 8, &tree), TlvPointMove::kMoved);
    const auto unit = Unit(1);
    EXPECT_TRUE(unit->GetPointSlot(2).IsFree());
    EXPECT_TRUE(unit->GetPointSlot(3).IsFree());
    EXPECT_EQ(unit->GetPointSlot(8).value, 1);
    EXPECT_EQ(unit->GetPointSlot(9).value, 1);
    // The two-channel point is counted once, although it holds two slots.
    EXPECT_EQ(unit->GetTotalReferenceCount(), 1);
    EXPECT_EQ(Fetch<TlvIoPoint>(1, TlvModelMasks::kDigitalPoints)->GetPointIndex(), 8);
    // The tree hook is told the moved point's id exactly once.
    EXPECT_EQ(tree.insertedIds, std::vector<int>{1});
    EXPECT_EQ(move.NewIndex(), 8);
    EXPECT_EQ(move.DestinationUnitId(), 1);
}

TEST_F(PointPlacement, MovedAnalogPointTakesTheDefinitionOfItsModuleForTheNewUnitType) {
    // A flat analog unit with an analog output at position 3.
    Store<TlvAnalogIoUnit>("Flat", 1, kAnalog16);
    PointAt<TlvAnalogPoint>(1, 3, kAnalogOut, 301);  // module number 3: 4 to 20 mA
    Store<TlvDigitalAnalogIoUnit>("Mixed", 2, kMixed512);
    TlvPointMove move(data, ShippedDefinitions(), 1, 1, kAnalogOut, false);
    // The mixed type is among the unit types that can receive this point.
    EXPECT_TRUE(move.ReceivingFilter().Intersects(UnitMask(kMixed512)));
    ASSERT_EQ(move.Move(2, 64, &tree), TlvPointMove::kMoved);
    const auto point = Fetch<TlvIoPoint>(1, TlvModelMasks::kAnalogPoints);
    // After the move, the point carries the definition its module has on the mixed type, 2020,
    // instead of 301.
    EXPECT_EQ(point->GetModuleDefinitionId(), 2020);
    EXPECT_EQ(point->GetIoUnitId(), 2);
    EXPECT_TRUE(Unit(1)->GetPointSlot(3).IsFree());
    EXPECT_EQ(Unit(2)->GetPointSlot(64).value, 1);
}

// --- putting a module into a position

TEST_F(PointPlacement, ModuleKindsFollowTheUnitType) {
    using P = TlvModulePlacement;
    // For each unit type, the module kinds offered in order and the kind InitialKind(true) picks,
    // which is the first offered kind in every case.
    struct Case {
        std::uint64_t type;
        std::vector<P::Kind> kinds;
        P::Kind initial;
    } cases[] = {
        {kMixed512, {P::kDigitalInput, P::kDigitalOutput, P::kAnalogInput, P::kAnalogOutput}, P::kDigitalInput},
        {kAnalogRack64, {P::kAnalogInput, P::kAnalogOutput}, P::kAnalogInput},
        {kDigitalRack64, {P::kDigitalInput, P::kDigitalOutput}, P::kDigitalInput},
        {0x40000000, {P::kAnalogInput, P::kAnalogOutput}, P::kAnalogInput},
    };
    for (const Case& c : cases) {
        const auto unit = MakeUnit<TlvDigitalAnalogIoUnit>("U", 1, c.type);
        const P placement(ShippedDefinitions(), *unit, 0);
        EXPECT_EQ(placement.OfferedKinds(), c.kinds) << std::hex << c.type;
        EXPECT_EQ(placement.InitialKind(true), c.initial) << std::hex << c.type;
    }
    // Analog models once per module code, by module name.
    const auto mixed = MakeUnit<TlvDigitalAnalogIoUnit>("U", 1, kMixed512);
    const P placement(ShippedDefinitions(), *mixed, 0);
    int qm063 = 0;
    // Counts how often one model text appears among the analog input choices; it must appear once.
    for (const auto& choice : placement.Choices(P::kAnalogInput)) qm063 += choice.text == "QM-063";
    EXPECT_EQ(qm063, 1);
}

TEST_F(PointPlacement, ModuleChangeChecksEveryPointBeforeWriting) {
    using P = TlvModulePlacement;
    Store<TlvDigitalAnalogIoUnit>("Mixed", 1, kMixed512);
    SetModule(1, 0, kDigitalIn, kDcInput);
    PointAt(1, 0, kDigitalIn, kDcInput);
    PointAt(1, 1, kDigitalIn, kDcInput);
    // Definition 605, the quadrature input module, taken from the shipped digital input modules.
    const TlvDigitalModuleDefinition* quadrature = ShippedDefinitions().DigitalInputModules().FindById(605);
    testsupport::RecordingUiHooks ui;

    auto unit = Unit(1);
    // Apply returns 1 when it writes the module and 0 when it does not. Point 1 sits on the odd
    // channel that the quadrature module needs for point 0, so Apply shows kPointsInTheWayText
    // once, writes nothing and leaves module 0 at kDcInput.
    EXPECT_EQ(P(ShippedDefinitions(), *unit, 0).Apply(data, ui, "T", *unit, P::kDigitalInput, quadrature), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, P::kPointsInTheWayText);
    EXPECT_EQ(Unit(1)->GetModuleSlot(0).value, kDcInput);

    // Without the odd point the module becomes 605 and the even point a quadrature counter.
    unit = Unit(1);
    // Releasing the odd point's slot and storing the unit clears the way for the second Apply.
    unit->ReleasePointSlot(kDigitalIn, 1, kDcInput);
    data.UpdateItem(unit.get());
    EXPECT_EQ(P(ShippedDefinitions(), *unit, 0).Apply(data, ui, "T", *unit, P::kDigitalInput, quadrature), 1);
    EXPECT_EQ(Unit(1)->GetModuleSlot(0).value, 605);
    const auto point = Fetch<TlvIoPoint>(1, TlvModelMasks::kDigitalPoints);
    // Point 1 takes the two-channel quadrature mask and definition 605 together with the module.
    EXPECT_EQ(point->GetTypeMask(), TlvTypeMask(0x40000002u, 0, 0, 0, 0));
    EXPECT_EQ(point->GetModuleDefinitionId(), 605);
}

TEST_F(PointPlacement, ScaledPointsAskOnceAndNoChangesNothing) {
    using P = TlvModulePlacement;
    // Three analog points with custom scaling, at positions 0 to 2 of a module-1012 slot.
    Store<TlvDigitalAnalogIoUnit>("Mixed", 1, kMixed512);
    SetModule(1, 0, kAnalogIn, 1012);
    for (int p = 0; p < 3; ++p) {
        auto point = MakePoint<TlvAnalogPoint>(("A" + std::to_string(p)).c_str(), 10 + p, 1, p, kAnalogIn, 1012);
        point->SetCustomScaling(true);
        Place(*point);
    }
    const TlvAnalogModuleDefinition* eight = ShippedDefinitions().AnalogInputModules().FindById(1201);
    // No runs first and leaves everything as it was, so the Yes run starts from the same state. In
    // both runs a single question covers all three scaled points.
    for (const auto answer : {platform::Answer::No, platform::Answer::Yes}) {
        testsupport::RecordingUiHooks ui;
        ui.answers.push_back(answer);
        auto unit = Unit(1);
        const int written = P(ShippedDefinitions(), *unit, 0).Apply(data, ui, "T", *unit, P::kAnalogInput, eight);
        EXPECT_EQ(ui.shown.size(), 1u);
        const bool yes = answer == platform::Answer::Yes;
        EXPECT_EQ(written, yes ? 1 : 0);
        EXPECT_EQ(Unit(1)->GetModuleSlot(0).value, yes ? 1201 : 1012);
        for (int id = 10; id < 13; ++id) {
            const auto point = Fetch<TlvAnalogPoint>(id, TlvModelMasks::kAnalogPoints);
            // Yes clears custom scaling on every point and moves each one to 1201; No leaves both
            // scaling and definition alone.
            EXPECT_EQ(point->GetCustomScaling(), !yes);
            EXPECT_EQ(point->GetModuleDefinitionId(), yes ? 1201 : 1012);
        }
    }
}

TEST_F(PointPlacement, PointsOfAChangedModuleTakeItsUnitsAndRange) {
    using P = TlvModulePlacement;
    Store<TlvDigitalAnalogIoUnit>("Mixed", 1, kMixed512);
    SetModule(1, 0, kAnalogIn, 1001);  // ICTD, Degrees C, -273 to 150
    struct Start {
        const char* name;
        bool custom, withDefault;
        float defaultValue;
    } starts[] = {{"Temp", false, true, 20.5f}, {"Scaled", true, false, 50.0f}};  // the module's two channels
    int index = 0;
    for (const Start& s : starts) {
        auto point = MakePoint<TlvAnalogPoint>(s.name, 10 + index, 1, index, kAnalogIn, 1001);
        point->SetUnits(TlvTalvaneString(s.custom ? "psi" : "Degrees C"));
        point->SetZeroScale(s.custom ? 0.0f : -273.0f);
        point->SetFullScale(s.custom ? 500.0f : 150.0f);
        point->SetCustomScaling(s.custom);
        point->SetCustomScalingValues({-273.0f, s.custom ? 0.0f : -273.0f, 150.0f, s.custom ? 500.0f : 150.0f});
        point->SetDefaultEnabled(s.withDefault);
        point->SetDefaultValue(s.defaultValue);
        point->SetWatchdogEnabled(s.custom);  // a watchdog value outside the new range is named too
        point->SetWatchdogValue(s.defaultValue);
        Place(*point);
        ++index;
    }
    testsupport::RecordingUiHooks ui;
    ui.answers.push_back(platform::Answer::Yes);
    auto unit = Unit(1);
    const auto* volts = ShippedDefinitions().AnalogInputModules().FindById(1004);  // +/-10 VDC
    ASSERT_NE(volts, nullptr);
    // The Yes answers the scaled-point question; the module becomes 1004 and a second message
    // follows.
    ASSERT_EQ(P(ShippedDefinitions(), *unit, 0).Apply(data, ui, "T", *unit, P::kAnalogInput, volts), 1);
    // Temp's default of 20.5 and Scaled's watchdog of 50 both lie outside -10 to 10, so both are
    // named; Scaled's disabled default of 50 plays no part.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, P::kScaledPointsQuestion);
    // The enabled default and watchdog values beyond the new range are named; the disabled
    // default is not.
    EXPECT_EQ(ui.shown[1].text, std::string(P::kDefaultsOutOfRangeText) + "\n  Temp\n  Scaled");
    // Both points, the scaled one included, take the module's units and its -10 to 10 range, with
    // custom scaling off.
    for (int id = 10; id < 12; ++id) {
        const auto point = Fetch<TlvAnalogPoint>(id, TlvModelMasks::kAnalogPoints);
        EXPECT_EQ(point->GetModuleDefinitionId(), 1004);
        EXPECT_FALSE(point->GetCustomScaling()) << id;
        EXPECT_EQ(point->GetUnits().str(), "VDC") << id;
        EXPECT_EQ(point->GetZeroScale(), -10.0f) << id;
        EXPECT_EQ(point->GetFullScale(), 10.0f) << id;
        EXPECT_EQ(point->GetCustomScalingValues(), (std::array<float, 4>{-10.0f, -10.0f, 10.0f, 10.0f})) << id;
    }
    // The stored default is left for the user to correct.
    EXPECT_EQ(Fetch<TlvAnalogPoint>(10, TlvModelMasks::kAnalogPoints)->GetDefaultValue(), 20.5f);

    // Back to a temperature module: the range follows the unit's temperature units.
    unit = Unit(1);
    // The mixed unit reports Fahrenheit, so the ICTD range of -273 to 150 °C becomes -273 × 1.8 +
    // 32 = -459.4 and 150 × 1.8 + 32 = 302 °F.
    ASSERT_TRUE(dynamic_cast<TlvDigitalAnalogIoUnit*>(unit.get())->GetFahrenheit());
    // A UI with no answers. Nothing is shown, because no point is custom scaled any more, and
    // Temp's default of 20.5 and Scaled's watchdog of 50 fit the new range.
    testsupport::RecordingUiHooks quiet;
    const auto* ictd = ShippedDefinitions().AnalogInputModules().FindById(1001);
    ASSERT_EQ(P(ShippedDefinitions(), *unit, 0).Apply(data, quiet, "T", *unit, P::kAnalogInput, ictd), 1);
    const auto level = Fetch<TlvAnalogPoint>(11, TlvModelMasks::kAnalogPoints);  // default off: nothing told
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_EQ(level->GetUnits().str(), "Degrees F");
    EXPECT_FLOAT_EQ(level->GetZeroScale(), -459.4f);
    EXPECT_FLOAT_EQ(level->GetFullScale(), 302.0f);
}

}  // namespace
