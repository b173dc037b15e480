// The IP assignment window's rows: the counts its buttons read stay right through every change
// of a row, a report matches its own row against the map set once, and the rows are bounded.

#include "tools/engine/AssignIpUnitRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TlvDhcpUnitRecord Record(int unit, int state, int protocol = kDhcpProtocolDhcp) {
    const std::uint8_t mac[6] = {0x02, 0x56, 0x4E, 0x00, static_cast<std::uint8_t>(unit >> 8),
                                 static_cast<std::uint8_t>(unit)};
    TlvDhcpUnitRecord record(mac);
    record.protocol = protocol;
    record.state = state;
    return record;
}

MacToIpMapping Mapping(const char* mac, const char* address) {
    return {mac, address, "255.255.255.0", "unit", "192.0.2.254", "0.0.0.0"};
}

// The counts as a walk over every row finds them.
void ExpectCountsOf(const AssignIpUnitRows& rows) {
    for (int state = kDhcpStateNotDetermined; state <= kDhcpStateError; ++state) {
        int n = 0;
        for (int row = 0; row < rows.Size(); ++row) n += rows[row].record.state == state;
        EXPECT_EQ(rows.CountInState(state), n) << "state " << state;
    }
    int storable = 0;
    for (int row = 0; row < rows.Size(); ++row) storable += AssignIpUnitRows::IsStorable(rows[row]);
    EXPECT_EQ(rows.CountStorable(), storable);
}

TEST(AssignIpUnitRows, CountsFollowReportsMatchesAndClearing) {
    AssignIpUnitRows rows;
    rows.Apply(Record(1, kDhcpStateDiscovered));
    rows.Apply(Record(2, kDhcpStateAssigned));
    rows.Apply(Record(3, kDhcpStateTimedOut));
    rows.Apply(Record(4, kDhcpStateAssigned, kDhcpProtocolBootp));
    ExpectCountsOf(rows);
    EXPECT_EQ(rows.CountStorable(), 2);

    // A map that names units 1 and 2: only the Discovered one becomes Mapped.
    rows.SetMappings({Mapping("02-56-4E-00-00-01", "192.0.2.1"), Mapping("02-56-4E-00-00-02", "192.0.2.2")});
    EXPECT_EQ(rows.MatchAll(), std::vector<int>{0});
    ExpectCountsOf(rows);
    EXPECT_EQ(rows.CountInState(kDhcpStateMapped), 1);

    // Unit 2 asks again: its report makes it Discovered, and matching its row makes it Mapped.
    const int row = rows.Apply(Record(2, kDhcpStateDiscovered));
    ExpectCountsOf(rows);
    EXPECT_TRUE(rows.MatchRow(row));
    EXPECT_FALSE(rows.MatchRow(row)) << "nothing left to change";
    EXPECT_EQ(rows[row].ipAddress, "192.0.2.2");
    ExpectCountsOf(rows);
    EXPECT_EQ(rows.CountInState(kDhcpStateMapped), 2);
    EXPECT_EQ(rows.CountStorable(), 1);

    // A Mapped unit that asks again stays Mapped.
    rows.Apply(Record(1, kDhcpStateDiscovered));
    ExpectCountsOf(rows);

    // A changed map reaches the rows once it is set.
    rows.SetMappings({Mapping("02-56-4E-00-00-01", "192.0.2.9")});
    EXPECT_EQ(rows.MatchAll(), std::vector<int>{0});
    EXPECT_EQ(rows[0].ipAddress, "192.0.2.9");

    rows.Clear();
    ExpectCountsOf(rows);
    EXPECT_EQ(rows.CountInState(kDhcpStateMapped), 0);
    EXPECT_EQ(rows.CountStorable(), 0);
}

TEST(AssignIpUnitRows, NewUnitsBeyondTheBoundGetNoRow) {
    AssignIpUnitRows rows;
    for (int unit = 0; unit < AssignIpUnitRows::kMaxRows; ++unit) ASSERT_EQ(rows.Apply(Record(unit, kDhcpStateDiscovered)), unit);
    EXPECT_TRUE(rows.Full());
    bool added = true;
    EXPECT_EQ(rows.Apply(Record(AssignIpUnitRows::kMaxRows, kDhcpStateDiscovered), &added), -1);
    EXPECT_FALSE(added);
    EXPECT_EQ(rows.Size(), AssignIpUnitRows::kMaxRows);
    // A unit already listed is still served.
    EXPECT_EQ(rows.Apply(Record(5, kDhcpStateAssigned), &added), 5);
    EXPECT_FALSE(added);
    EXPECT_EQ(rows[5].record.state, kDhcpStateAssigned);
    ExpectCountsOf(rows);
}

}  // namespace

// One address answered to two units is a conflict on the network: a row's address counts as held
// when another mapped or answered row has it, not when that row failed.
TEST(AssignIpUnitRows, AnAddressAnotherRowHoldsIsHeldElsewhere) {
    EXPECT_EQ(AddressesGivenTwice({Mapping("02-56-4E-00-00-01", "192.0.2.88"), Mapping("02-56-4E-00-00-02", "192.0.2.7"),
                                   Mapping("02-56-4E-00-00-03", "192.0.2.88"), Mapping("02-56-4E-00-00-04", "192.0.2.7"),
                                   Mapping("02-56-4E-00-00-05", "192.0.2.88")}),
              (std::vector<std::string>{"192.0.2.88", "192.0.2.7"}));
    EXPECT_TRUE(AddressesGivenTwice({Mapping("02-56-4E-00-00-01", "192.0.2.1"), Mapping("02-56-4E-00-00-02", "192.0.2.2")}).empty());

    AssignIpUnitRows rows;
    rows.Apply(Record(1, kDhcpStateDiscovered));
    rows.Apply(Record(2, kDhcpStateDiscovered));
    rows.Apply(Record(3, kDhcpStateDiscovered));
    rows.Match({Mapping("02-56-4E-00-00-01", "192.0.2.88"), Mapping("02-56-4E-00-00-02", "192.0.2.88"),
                Mapping("02-56-4E-00-00-03", "192.0.2.3")});
    EXPECT_TRUE(rows.AddressHeldElsewhere(0));
    EXPECT_TRUE(rows.AddressHeldElsewhere(1));
    EXPECT_FALSE(rows.AddressHeldElsewhere(2));

    // Answered and assigned, the first keeps holding it; failed, it no longer does.
    TlvDhcpUnitRecord assigned = Record(1, kDhcpStateAssigned);
    rows.Apply(assigned);
    EXPECT_TRUE(rows.AddressHeldElsewhere(1));
    rows.Apply(Record(1, kDhcpStateError));
    EXPECT_FALSE(rows.AddressHeldElsewhere(1));
}
