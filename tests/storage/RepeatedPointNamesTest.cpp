// Files whose units name their points alike (racks made from one template, units copied by other
// tools): every point is kept, a repeated name under a name of its own that the report gives,
// and the references of each unit stay with that unit's points through a save and a reopen.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/text/AsciiCase.h"
#include "model/TlvEventReaction.h"
#include "model/TlvPidLoop.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

constexpr std::uint64_t kRackType = 0x40000;  // 64 digital positions, 256 event/reactions
constexpr int kRackPointType = 621;
constexpr int kRacks = 40;
constexpr int kCounterAtLeast = 3;  // event on a digital point
constexpr int kPulseTrain = 8;      // reaction on a digital output
constexpr std::uint32_t kDigitalKind = 0x08;

// The name a rack's template gives the point at the position.
std::string TemplateName(int position) {
    return (position >= 32 ? "Output_" : "Input_") + std::to_string(position % 32 + 1);
}

// Numbered so that the store's name order, in which the file holds the units, is the racks' order.
std::string RackName(int rack) { return std::string(rack < 10 ? "Rack_0" : "Rack_") + std::to_string(rack); }

// kRacks racks of one template; each rack's two event/reactions watch one of its inputs and
// pulse one of its outputs (other positions in every rack).
void BuildRacks(OpenDatabase& db) {
    for (int rack = 0; rack < kRacks; ++rack) {
        const std::string address = "198.51.100." + std::to_string(rack + 1);
        auto unit = db.AddUnit<TlvDigitalIoUnit>(RackName(rack).c_str(), kRackType, 8, address.c_str());
        std::vector<int> ids;
        for (int position = 0; position < 64; ++position)
            ids.push_back(db.AddDigital(*unit, TemplateName(position).c_str(), position, kRackPointType, position >= 32)
                              ->GetId());
        for (int e = 0; e < 2; ++e) {
            TlvEventReaction er(1, &db.context);
            er.eventDefinitionId = kCounterAtLeast;
            er.reactionDefinitionId = kPulseTrain;
            er.eventItemId = ids[static_cast<std::size_t>((rack + e) % 32)];
            er.reactionItemId = ids[static_cast<std::size_t>(32 + (rack + 3 * e) % 32)];
            db.AddEventReaction(er, *unit, (RackName(rack) + "_E" + std::to_string(e)).c_str(),
                                static_cast<std::uint8_t>(e), kDigitalKind);
        }
    }
}

// Every rack holds its 64 points at their positions, under unique names, and its event/reactions
// name the points of their own rack at the positions they were made with.
void ExpectRacksWhole(OpenDatabase& db) {
    const auto points = db.All<TlvDigitalPoint>(TlvModelMasks::kDigitalPoints);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(kRacks * 64));
    std::set<std::string> names;
    std::map<int, const TlvDigitalPoint*> byId;
    for (const auto& point : points) {
        names.insert(AsciiFoldLower(point->GetName().view()));
        byId[point->GetId()] = point.get();
    }
    EXPECT_EQ(names.size(), points.size());
    for (int rack = 0; rack < kRacks; ++rack) {
        auto unit = db.Unit(RackName(rack).c_str());
        ASSERT_TRUE(unit) << rack;
        const auto pointAt = [&byId](int id) -> const TlvDigitalPoint* {
            const auto found = byId.find(id);
            return found == byId.end() ? nullptr : found->second;
        };
        for (int position = 0; position < 64; ++position) {
            const TlvDigitalPoint* point = pointAt(unit->GetPointSlot(position).value);
            ASSERT_NE(point, nullptr) << rack << " " << position;
            EXPECT_EQ(point->GetIoUnitId(), unit->GetId());
            EXPECT_EQ(point->GetPointIndex(), position);
        }
        for (int e = 0; e < 2; ++e) {
            auto er = db.EventReaction((RackName(rack) + "_E" + std::to_string(e)).c_str());
            ASSERT_TRUE(er) << rack << " " << e;
            EXPECT_EQ(er->eventItemId, unit->GetPointSlot((rack + e) % 32).value) << rack << " " << e;
            EXPECT_EQ(er->reactionItemId, unit->GetPointSlot(32 + (rack + 3 * e) % 32).value) << rack << " " << e;
        }
    }
}

using RepeatedPointNamesTest = TagFileTest;

TEST_F(RepeatedPointNamesTest, RacksOfOneTemplateKeepEveryPointAndTheirOwnReferences) {
    BuildRacks(db());
    const std::string text = Written();
    Reset();
    Read(text);

    // Each repeated name is reported with the name the point is kept under: the first rack keeps
    // the template's names, rack n's points take "_n".
    const std::string messages = Messages() + "\r\n";  // each message, the last too, then ends a line
    std::size_t reported = 0;
    for (std::size_t at = 0; (at = messages.find("This point name is already used", at)) != std::string::npos; ++at)
        ++reported;
    EXPECT_EQ(reported, static_cast<std::size_t>((kRacks - 1) * 64));
    for (int rack = 1; rack < kRacks; ++rack)
        for (const int position : {0, 63}) {
            const std::string kept = TemplateName(position) + "_" + std::to_string(rack);
            EXPECT_NE(messages.find("  " + TemplateName(position) + " - This point name is already used; the point is kept as " +
                                    kept + "\r\n"),
                      std::string::npos)
                << kept;
            auto point = db().Point<TlvDigitalPoint>(kept.c_str(), TlvModelMasks::kDigitalPoints);
            ASSERT_TRUE(point) << kept;
            EXPECT_EQ(point->GetIoUnitId(), db().Unit(RackName(rack).c_str())->GetId());
            EXPECT_EQ(point->GetPointIndex(), position);
        }
    ExpectRacksWhole(db());

    // Saved and reopened: nothing more to rename, and the same database.
    const std::string saved = Written();
    Reset();
    EXPECT_EQ(Read(saved), 0) << Messages();
    EXPECT_EQ(Messages(), "");
    ExpectRacksWhole(db());
    EXPECT_EQ(Written(), saved);
}

// A PID loop names its points by name alone as well: each unit's loop keeps its own unit's input
// and output.
TEST_F(RepeatedPointNamesTest, PidLoopsKeepTheirOwnUnitsPoints) {
    constexpr std::uint64_t kMixedType = 0x80000000;  // 512 positions on 16 modules
    for (int n = 0; n < 3; ++n) {
        const std::string address = "198.51.100." + std::to_string(100 + n);
        auto unit = db().AddUnit<TlvDigitalAnalogIoUnit>(("Tank_" + std::to_string(n)).c_str(), kMixedType, 8,
                                                        address.c_str());
        const int perModule = unit->GetPointsPerModule();
        auto level = db().AddAnalog(*unit, "Level", 12 * perModule, 1003, false);
        auto valve = db().AddDigital(*unit, n == 1 ? "VALVE" : "Valve", 8 * perModule, 640, true);
        TlvPidLoop loop;
        loop.input = static_cast<std::uint32_t>(level->GetId());
        loop.setpointSource = TlvPidLoop::kFromHost;
        loop.outputPointId = valve->GetId();
        loop.outputTypeMask = valve->GetTypeMask();
        db().AddPidLoop(loop, *unit, ("Loop_" + std::to_string(n)).c_str(), 0);
    }
    std::string text = Written();
    for (int round = 0; round < 2; ++round) {
        Reset();
        Read(text);
        for (int n = 0; n < 3; ++n) {
            auto unit = db().Unit(("Tank_" + std::to_string(n)).c_str());
            auto loop = db().Loop(("Loop_" + std::to_string(n)).c_str());
            ASSERT_TRUE(unit && loop) << n << Messages();
            const int perModule = unit->GetPointsPerModule();
            EXPECT_EQ(static_cast<int>(loop->input), unit->GetPointSlot(12 * perModule).value) << n;
            EXPECT_EQ(loop->outputPointId, unit->GetPointSlot(8 * perModule).value) << n;
        }
        text = Written();  // saved, for the reopen
    }
}

}  // namespace
