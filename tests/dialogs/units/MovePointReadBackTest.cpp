// Every move that "Move Point To" offers into a rack of four points per module is saved and read
// back with every point where the move put it: positions the reader would refuse (a type or
// direction other than the module's, a feature the module's model does not have) are not
// offered, and a move to one of them is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dialogs/DialogTestFixture.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPointMove.h"

namespace {

using namespace dialogtest;

class MovePointReadBack : public DialogFixture {
protected:
    struct Placed {
        std::string unit;
        int index;
        bool operator==(const Placed&) const = default;
    };
    // Every point by name: its unit's name and its position.
    std::map<std::string, Placed> Points() {
        std::map<std::string, int> unitIds;
        std::map<int, std::string> unitNames;
        std::unique_ptr<TlvSelkinItem> item;
        for (Data().GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
             Data().GetNextItem(item, TlvModelMasks::kIoUnits, false))
            unitNames[item->GetId()] = item->GetName().str();
        std::map<std::string, Placed> points;
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints})
            for (Data().GetFirstItem(item, list, false); item; Data().GetNextItem(item, list, false)) {
                const auto* point = dynamic_cast<const TlvIoPoint*>(item.get());
                points[point->GetName().str()] = {unitNames[point->GetIoUnitId()], point->GetPointIndex()};
            }
        return points;
    }
    struct Source {
        std::string name;
        int unitId, pointId;
        TlvTypeMask kind;
    };
    Source Find(const std::string& name) {
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints}) {
            std::unique_ptr<TlvSelkinItem> item;
            Data().GetItemByName(item, TlvTalvaneString(name.c_str()), list);
            if (const auto* point = dynamic_cast<const TlvIoPoint*>(item.get()))
                return {name, point->GetIoUnitId(), point->GetId(), point->GetTypeMask()};
        }
        ADD_FAILURE() << name;
        return {};
    }
};

TEST_F(MovePointReadBack, EveryOfferedMoveIntoAFourPointRackReadsBack) {
    ASSERT_NE(OpenSample("rich.vnx", "moves.vnx"), nullptr);
    const auto rack = UnitNamed("Rack_Modular");
    ASSERT_NE(rack, nullptr);
    const int rackId = rack->GetId();
    // The rack's own points and points of other units that may go there.
    const std::vector<std::string> movers = {"Shaft_Encoder", "Guard_1", "Guard_2", "Dosing_Pulse", "Remote_Run",
                                             "Alarm_Horn"};
    struct Move {
        std::string point;
        int index;
    };
    std::vector<Move> offered;
    std::vector<Move> refused;
    for (const std::string& name : movers) {
        const Source s = Find(name);
        TlvPointMove move(Data(), App().Definitions(), s.unitId, s.pointId, s.kind, false);
        bool rackOffered = false;
        for (const auto& unit : move.Units()) rackOffered = rackOffered || unit.id == rackId;
        if (!rackOffered) continue;
        for (const auto& target : move.Targets(rackId)) {
            if (target.text.find("Not Used") == std::string::npos) continue;
            if (target.index >= 0) offered.push_back({name, target.index});
            else refused.push_back({name, std::stoi(target.text.substr(1, 2)) * 4 + std::stoi(target.text.substr(6, 2))});
        }
    }
    // The quadrature counter has no place in the DC input and relay output modules (0 and 1).
    for (const Move& m : offered)
        if (m.point == "Shaft_Encoder") EXPECT_GE(m.index, 8);
    // One move per point and module is saved and read back: the rule is the module's.
    const auto onePerModule = [](const std::vector<Move>& moves) {
        std::vector<Move> table;
        for (const Move& m : moves)
            if (std::none_of(table.begin(), table.end(),
                             [&m](const Move& t) { return t.point == m.point && t.index / 4 == m.index / 4; }))
                table.push_back(m);
        return table;
    };
    offered = onePerModule(offered);
    refused = onePerModule(refused);
    ASSERT_FALSE(offered.empty());
    ASSERT_FALSE(refused.empty());

    const auto before = Points();
    for (const Move& m : offered) {
        SCOPED_TRACE(m.point + " to " + std::to_string(m.index));
        CloseDocument();
        ASSERT_NE(OpenSample("rich.vnx", "moves.vnx"), nullptr);
        const Source s = Find(m.point);
        TlvPointMove move(Data(), App().Definitions(), s.unitId, s.pointId, s.kind, false);
        ASSERT_EQ(move.Move(rackId, m.index, nullptr), TlvPointMove::kMoved);
        SaveAndReopen();
        auto expected = before;
        expected[m.point] = {"Rack_Modular", m.index};
        EXPECT_EQ(Points(), expected);
    }
    // A position the list refuses is refused by the move too, and nothing changes.
    for (const Move& m : refused) {
        SCOPED_TRACE(m.point + " to " + std::to_string(m.index));
        CloseDocument();
        ASSERT_NE(OpenSample("rich.vnx", "moves.vnx"), nullptr);
        const Source s = Find(m.point);
        TlvPointMove move(Data(), App().Definitions(), s.unitId, s.pointId, s.kind, false);
        EXPECT_NE(move.Move(rackId, m.index, nullptr), TlvPointMove::kMoved);
        EXPECT_EQ(Points(), before);
    }
}

}  // namespace
