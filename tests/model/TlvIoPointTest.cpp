/*
 * Tests for I/O points: their default and named constructors, cloning, and the two operations that
 * spread a point's setting to its neighbours on the same unit. FillModuleChannels creates points
 * for the free positions in a point's pair (analog) or group of four (digital). ShareModuleSetting
 * copies the point's module definition id to the stored points of that group. Both read the unit
 * and points from the fixture's data, so each test stores them with Setup or Place first and
 * fetches them again to see the results.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

using modeltest::ModelTest;
using modeltest::ShippedDefinitions;

namespace {

class IoPoint : public ModelTest {
protected:
    // A stored unit with the points at the positions (ids 100, 101, ...).
    template <typename Unit, typename Point>
    void Setup(std::uint64_t typeKey, const TlvTypeMask& kind, std::initializer_list<int> positions) {
        ASSERT_EQ(data.AddItem(MakeUnit<Unit>("unit", 1, typeKey).get()), 1);
        // Ids count up in position order. With positions {6, 8} the points get 100 and 101, and
        // the next free id becomes 102.
        int id = 100;
        for (int p : positions) {
            // Every point sits on unit 1 with module definition 620, and its name carries its
            // position, which is where fill names such as pt5_0 come from.
            auto point = MakePoint<Point>(("pt" + std::to_string(p)).c_str(), id++, 1, p, kind, 620);
            ASSERT_NO_FATAL_FAILURE(Place(*point));
        }
        // New ids start after the ones taken.
        data.GetItemLists()->GetListForMask(kind)->SetNextFreeId(id);
    }
};

}  // namespace

TEST_F(IoPoint, ConstructorsAndCopies) {
    const TlvDigitalPoint plain;
    // A default point belongs to no unit and no module definition (both -1), sits at position 0,
    // and is disabled but recorded.
    EXPECT_EQ(plain.GetIoUnitId(), -1);
    EXPECT_EQ(plain.GetModuleDefinitionId(), -1);
    EXPECT_EQ(plain.GetPointIndex(), 0);
    EXPECT_FALSE(plain.GetEnabled());
    EXPECT_TRUE(plain.GetRecordFlag());
    const TlvAnalogPoint analog;
    EXPECT_EQ(analog.GetUnits(), " ");
    EXPECT_FLOAT_EQ(analog.GetOptionAValue2(), 1.0f);

    const TlvIoModuleDefinition* module = ShippedDefinitions().DigitalInputModules().FindById(620);
    ASSERT_NE(module, nullptr);
    // The named constructor takes unit id 4 and position 9, reads the id 620 from the module
    // definition, and comes out enabled.
    TlvDigitalPoint named("Valve", 4, 9, module, 0);
    EXPECT_EQ(named.GetName(), "Valve");
    EXPECT_EQ(named.GetIoUnitId(), 4);
    EXPECT_EQ(named.GetPointIndex(), 9);
    EXPECT_EQ(named.GetModuleDefinitionId(), 620);
    EXPECT_TRUE(named.GetEnabled());
    EXPECT_EQ(named.GetMode(), 0);

    TlvAnalogPoint a;
    a.SetUnits("kPa");
    a.SetRecordFlag(false);
    a.SetCoefficients({1, 2, 3, 4});
    // CloneItem hands back the base item type, so the cast checks that the copy is still an analog
    // point before its fields are compared.
    auto copy = a.CloneItem();
    auto* typed = dynamic_cast<TlvAnalogPoint*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetUnits(), "kPa");
    EXPECT_FALSE(typed->GetRecordFlag());
    EXPECT_FLOAT_EQ(typed->GetCoefficients()[3], 4);
    EXPECT_EQ(typed->ReservedStateQuery(), 0);
}

TEST_F(IoPoint, AnalogFillTakesTheFreePositionOfItsPair) {
    ASSERT_NO_FATAL_FAILURE((Setup<TlvAnalogIoUnit, TlvAnalogPoint>(modeltest::kAnalogRack64,
                                                                      TlvModelMasks::kAnalogInputPoint, {5})));
    // With a tree in the context, the created point is also inserted there; the digital test
    // leaves the tree unset.
    context.tree = &tree;
    auto point = Fetch<TlvAnalogPoint>(100, TlvModelMasks::kAnalogPoints);
    point->SetUnits("mA");
    // Position 5 pairs with 4, so one point is made for 4, while 6 belongs to the next pair and
    // stays free.
    EXPECT_EQ(point->FillModuleChannels(), 1);
    auto unit = Fetch<TlvAnalogIoUnit>(1, TlvModelMasks::kIoUnits);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetPointSlot(4).value, 101);
    EXPECT_EQ(unit->GetPointSlot(5).value, 100);
    EXPECT_TRUE(unit->GetPointSlot(6).IsFree());
    auto filled = Fetch<TlvAnalogPoint>(101, TlvModelMasks::kAnalogPoints);
    ASSERT_NE(filled, nullptr);
    // The new point takes the source name plus _0, the free position 4, and the source's units.
    EXPECT_EQ(filled->GetName(), "pt5_0");
    EXPECT_EQ(filled->GetPointIndex(), 4);
    EXPECT_EQ(filled->GetUnits(), "mA");
    EXPECT_EQ(tree.insertedIds, std::vector<int>{101});
    // The created point keeps the tree item handed back when it was inserted.
    EXPECT_EQ(filled->GetTreeItem(), reinterpret_cast<TlvTreeItem>(0x1000));
    EXPECT_EQ(point->FillModuleChannels(), 0);  // every position of the pair taken now
}

TEST_F(IoPoint, DigitalFillLooksAtItsGroupOfFour) {
    ASSERT_NO_FATAL_FAILURE((Setup<TlvDigitalIoUnit, TlvDigitalPoint>(modeltest::kDigitalRack64,
                                                                        TlvModelMasks::kDigitalInputPoint, {6, 8})));
    auto point = Fetch<TlvDigitalPoint>(100, TlvModelMasks::kDigitalPoints);
    // Position 6 lies in group 4..7, so points are made for the free 4, 5 and 7; 8 starts the next
    // group and is left alone.
    EXPECT_EQ(point->FillModuleChannels(), 3);
    auto unit = Fetch<TlvDigitalIoUnit>(1, TlvModelMasks::kIoUnits);
    for (int p = 4; p <= 7; ++p) EXPECT_FALSE(unit->GetPointSlot(p).IsFree()) << p;
    EXPECT_TRUE(unit->GetPointSlot(3).IsFree());
    EXPECT_EQ(unit->GetPointSlot(8).value, 101);
    EXPECT_TRUE(unit->GetPointSlot(9).IsFree());
    // Two placed points plus three created ones give the unit five references.
    EXPECT_EQ(unit->GetReferenceCount(), 5);
    EXPECT_EQ(Names(TlvModelMasks::kDigitalPoints),
              (std::vector<std::string>{"pt6", "pt6_0", "pt6_1", "pt6_2", "pt8"}));
    EXPECT_TRUE(tree.insertedIds.empty());  // no tree: nothing inserted
}

TEST_F(IoPoint, FillEndsWithoutItsUnit) {
    // Unit 77 is never stored, so the point finds no unit and creates nothing.
    auto orphan = MakePoint<TlvDigitalPoint>("x", 1, 77, 0, TlvModelMasks::kDigitalInputPoint);
    EXPECT_EQ(orphan->FillModuleChannels(), 0);
    // A point without a context, and a bare base point, both return 0 as well.
    TlvDigitalPoint noContext;
    EXPECT_EQ(noContext.FillModuleChannels(), 0);
    EXPECT_EQ(noContext.ShareModuleSetting(), 0);
    TlvIoPoint base;
    EXPECT_EQ(base.FillModuleChannels(), 0);
}

TEST_F(IoPoint, ShareModuleSettingStoresOnlyThePointsThatDiffer) {
    ASSERT_NO_FATAL_FAILURE((Setup<TlvDigitalIoUnit, TlvDigitalPoint>(modeltest::kDigitalRack64,
                                                                        TlvModelMasks::kDigitalInputPoint, {4, 5, 6, 9})));
    auto point = Fetch<TlvDigitalPoint>(100, TlvModelMasks::kDigitalPoints);
    EXPECT_EQ(point->ShareModuleSetting(), 0);  // all carry 620 already
    // Only the fetched copy changes; the stored point 100 still reads 620.
    point->SetModuleDefinitionId(621);
    // Points 101 and 102 at positions 5 and 6 share group 4..7 and are updated. Point 103 at
    // position 9 is in group 8..11 and keeps 620.
    EXPECT_EQ(point->ShareModuleSetting(), 2);
    EXPECT_EQ(Fetch<TlvDigitalPoint>(101, TlvModelMasks::kDigitalPoints)->GetModuleDefinitionId(), 621);
    EXPECT_EQ(Fetch<TlvDigitalPoint>(102, TlvModelMasks::kDigitalPoints)->GetModuleDefinitionId(), 621);
    EXPECT_EQ(Fetch<TlvDigitalPoint>(103, TlvModelMasks::kDigitalPoints)->GetModuleDefinitionId(), 620);
    // The point itself is the caller's to store.
    EXPECT_EQ(Fetch<TlvDigitalPoint>(100, TlvModelMasks::kDigitalPoints)->GetModuleDefinitionId(), 620);
}
