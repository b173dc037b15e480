// Files whose later lines meet the names the reader gives repeated points: a point the file names
// as one such made name, or a point named like an event/reaction read before it. Every point is
// kept, references name the file's points, and the database saves and reads back unchanged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TlvEventReaction.h"
#include "storage/StorageTestSupport.h"

namespace {

using storagetest::TagFileTest;

std::string Unit(const char* name, int host) {
    return std::string("IOUNIT,1,QM-131,") + name + ", ,8,2001,192.0.2." + std::to_string(host) +
           ",TRUE,2.500000,TRUE,0, \r\n";
}

std::string Din(const char* name, int index) {
    const std::string i = std::to_string(index);
    return std::string("DIN,600,0x0,DC Input 10-32 VDC: DC Input,") + name + ", ," + i + ",0,TRUE,0," + i +
           ",FALSE,TRUE,0x00000258\r\n";
}

// An event/reaction whose event watches the digital point of that name.
std::string Watch(const char* name, const char* point) {
    return std::string("EVENTREACTION,") + name +
           ", ,0,0x00000000,0x00000008,0x00000000,0x00000000,0x00000000,0,TRUE,FALSE,TRUE,2," + point +
           ",0x00000000,0,14, ,0x00000000,0,0x00000000,0\r\n";
}

// An event/reaction whose reaction enables the event/reaction of that name.
std::string Chain(const char* name, const char* target) {
    return std::string("EVENTREACTION,") + name +
           ", ,0,0x00000000,0x00000008,0x00000000,0x00000000,0x00000000,0,TRUE,FALSE,TRUE,14, ,0x00000000,0,9," +
           target + ",0x00000000,0,0x00000000,0\r\n";
}

struct Case {
    const char* what;
    std::string file;
    int points;
    // Event/reaction -> the name its point is kept under.
    std::vector<std::pair<const char*, const char*>> watches;
    // Event/reaction -> the event/reaction its reaction names, by the name it is kept under.
    std::vector<std::pair<const char*, const char*>> chains = {};
};

class RenamedPointCollisionTest : public TagFileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RenamedPointCollisionTest, KeepsEveryPointAndItsReferencesThroughSaveAndReopen) {
    const Case& c = GetParam();
    Read(c.file);
    EXPECT_EQ(db().Count(TlvModelMasks::kDigitalPoints), c.points) << Messages();
    const auto expectWatches = [&] {
        for (const auto& [watch, kept] : c.watches) {
            auto er = db().EventReaction(watch);
            auto point = db().Point<TlvDigitalPoint>(kept, TlvModelMasks::kDigitalPoints);
            ASSERT_TRUE(er && point) << watch << " " << kept << "\n" << Messages();
            EXPECT_EQ(er->eventItemId, point->GetId()) << watch << " should watch " << kept;
        }
        for (const auto& [chain, kept] : c.chains) {
            auto er = db().EventReaction(chain);
            auto target = db().EventReaction(kept);
            ASSERT_TRUE(er && target) << chain << " " << kept << "\n" << Messages();
            EXPECT_EQ(er->reactionItemId, target->GetId()) << chain << " should name " << kept;
        }
    };
    expectWatches();
    const std::string saved = Written();
    ASSERT_FALSE(saved.empty());
    Reset();
    EXPECT_EQ(Read(saved), 0) << Messages();
    EXPECT_EQ(Messages(), "");
    expectWatches();
    EXPECT_EQ(Written(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RenamedPointCollisionTest,
    ::testing::Values(
        // The second X is kept as X_1, then the file's own X_1 follows in the same unit: the
        // unit's reference to X_1 is that point's.
        Case{"SameUnit",
             Unit("Line_A", 11) + Din("X", 0) + Din("X", 1) + Din("X_1", 2) + Watch("Watch_A", "X_1") +
                 Watch("Watch_X", "X"),
             3,
             {{"Watch_A", "X_1_1"}, {"Watch_X", "X"}}},
        // The file's X_1 in another unit, named from a third unit that has no X_1.
        Case{"OtherUnits",
             Unit("Line_A", 11) + Din("X", 0) + Din("X", 1) + Unit("Line_B", 12) + Din("X_1", 0) +
                 Watch("Watch_B", "X_1") + Unit("Line_C", 13) + Din("Y", 0) + Watch("Watch_C", "X_1"),
             4,
             {{"Watch_B", "X_1_1"}, {"Watch_C", "X_1_1"}}},
        // (An event/reaction named like a point of another unit, in either order, is refused with
        // its line named: event/reactions are stored after the last line, so the outcome does not
        // depend on the order of the records; ReadOrderTest covers it.)
        // The second X is kept as X_1, then the file's own event/reaction X_1 follows: it is kept
        // too, under a name of its own, and the unit's reaction naming it is its.
        Case{"EventReactionNamedLikeAMadeName",
             Unit("Line_A", 11) + Din("X", 0) + Din("X", 1) + Watch("X_1", "X") + Chain("Chain_A", "X_1"),
             2,
             {{"X_1_1", "X"}},
             {{"Chain_A", "X_1_1"}}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
