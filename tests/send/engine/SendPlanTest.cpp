// The address walk of one Send: which units and addresses a selection addresses.

#include <gtest/gtest.h>

#include "send/SendTestSupport.h"
#include "send/engine/SendPlan.h"

namespace {

using sendtest::kDigitalType;
using sendtest::kSerialType;

// Builds units with their further addresses in an open database and runs the plan builder on them.
class SendPlanTest : public ::testing::Test {
protected:
    // Sets the port and saves the unit before its further addresses are stored as rows owned by
    // the unit.
    int Unit(const char* name, std::uint64_t type, const char* address, std::vector<const char*> further = {},
             int port = 2001) {
        const bool serial = type == kSerialType;
        auto unit = db.AddUnit<TlvDigitalIoUnit>(name, type, serial ? 1 : 8, address);
        unit->SetIpPort(static_cast<std::uint16_t>(port));
        db.data.UpdateItem(unit.get());
        for (const char* text : further) db.storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(unit->GetId(), text));
        return unit->GetId();
    }
    // An empty address list makes a unit walk; a non-empty one walks the selected addresses.
    std::vector<SendPlanEntry> Plan(std::vector<int> units, std::vector<std::string> addresses = {}) {
        return BuildSendPlan(db.storage, units, addresses);
    }

    storagetest::OpenDatabase db;
};

TEST_F(SendPlanTest, UnitWalkTakesEveryAddressOnceForItsOwnAndEachSharedOneForEveryUnit) {
    // A lists its own address twice and B's address as a further one; B lists A's address too.
    const int a = Unit("A", kDigitalType, "10.0.0.1", {"10.0.0.1", "10.0.0.2"}, 2001);
    const int b = Unit("B", kDigitalType, "10.0.0.2", {"10.0.0.1"}, 2002);
    // A's own address is taken once though also listed as further; each entry has its unit's port,
    // and only a unit's last entry carries true.
    const std::vector<SendPlanEntry> expected{
        {a, "10.0.0.1", 2001, false},
        {a, "10.0.0.2", 2001, true},
        {b, "10.0.0.2", 2002, false},
        {b, "10.0.0.1", 2002, true},
    };
    EXPECT_EQ(Plan({a, b}), expected);
    // One unit and no address row: the same walk for that unit.
    EXPECT_EQ(Plan({a}), std::vector<SendPlanEntry>(expected.begin(), expected.begin() + 2));
}

TEST_F(SendPlanTest, AddressWalkTakesTheSelectedRowsInOrderCutTo63CharactersWithoutEmptyLines) {
    const int a = Unit("A", kDigitalType, "10.0.0.1", {"10.0.0.2", "10.0.0.3"}, 2005);
    const std::string longName(70, 'h');
    const std::vector<SendPlanEntry> expected{{a, "10.0.0.1", 2005, false},
                                              {a, "10.0.0.3", 2005, false},
                                              {a, longName.substr(0, 63), 2005, false}};
    EXPECT_EQ(Plan({a}, {"10.0.0.1", "10.0.0.3", longName}), expected);
}

TEST_F(SendPlanTest, SerialUnitRunsOnceWithoutAddressWhateverIsSelected) {
    const int s = Unit("S", kSerialType, "5");
    const int a = Unit("A", kDigitalType, "10.0.0.1");
    // A serial unit has one entry with no address and port 0; a selected text neither adds an
    // entry nor gives it an address, only turning the last field false.
    EXPECT_EQ(Plan({s}), (std::vector<SendPlanEntry>{{s, "", 0, true}}));
    EXPECT_EQ(Plan({s}, {"5 (serial)"}), (std::vector<SendPlanEntry>{{s, "", 0, false}}));
    EXPECT_EQ(Plan({s, a}), (std::vector<SendPlanEntry>{{s, "", 0, true}, {a, "10.0.0.1", 2001, true}}));
}

TEST_F(SendPlanTest, UnitsGoneFromTheStoreAndEmptySelectionsPlanNothing) {
    const int a = Unit("A", kDigitalType, "10.0.0.1");
    // Id 999 is not in the store and is dropped without an entry.
    EXPECT_EQ(Plan({a, 999}), (std::vector<SendPlanEntry>{{a, "10.0.0.1", 2001, true}}));
    // With only an unknown unit, or none, no selected address yields an entry.
    EXPECT_TRUE(Plan({999}, {"10.0.0.1"}).empty());
    EXPECT_TRUE(Plan({}, {"10.0.0.1"}).empty());
}

}  // namespace
