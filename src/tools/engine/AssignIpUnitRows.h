#pragma once
// The requesting units of the IP assignment window: one row per MAC address, in the order the
// units were first heard, each owning a copy of the server's last record of its unit and the
// settings the window shows for it (copied from the unit's mapping, or the unit's own host name).
// The window keeps its list in step with these rows; the rules of merging a report, matching the
// mappings and building an answer live here so that they need no window.
//
// A report costs the same however many rows there are: the counts the window's buttons need are
// kept up to date, the mappings' index is built once per change of the map, and a report matches
// only its own row. The rows are bounded: a tool that exhausts a server's addresses asks from
// made-up MAC addresses without end.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/CMacAddress.h"
#include "tools/engine/TlvDhcpUnitRecord.h"
#include "tools/engine/TlvMacToIpMapFile.h"

struct AssignIpUnitRow {
    TlvDhcpUnitRecord record;
    // The settings columns (IP address, subnet mask, host name, gateway, DNS), as bytes: the host
    // name is the unit's own until a mapping replaces it, or "N/A" once a BootP unit is answered.
    std::string ipAddress, subnetMask, hostName, gateway, dns;
    // An answer was queued and the server has not reported on the unit since.
    bool answerQueued = false;
    // Automatic assignment found the address in use; not tried again until the mapping changes.
    bool addressInUse = false;
};

class AssignIpUnitRows {
public:
    static constexpr const char* kNotApplicable = "N/A";
    // Far more units than ever ask on one network at once.
    static constexpr int kMaxRows = 4096;

    // Merges a server report: the row of the unit takes the record (a Mapped unit that asks
    // again stays Mapped); an unknown unit gets a new row at the end, unless there are kMaxRows
    // already (-1 then). Returns the row's index; *added tells whether a row was added.
    int Apply(const TlvDhcpUnitRecord& record, bool* added = nullptr);
    bool Full() const { return Size() >= kMaxRows; }

    // The mappings the rows are matched against (a copy, indexed by MAC once here).
    void SetMappings(const std::vector<MacToIpMapping>& mappings);
    // Every row in state Discovered or Mapped whose MAC has a mapping becomes Mapped with the
    // mapping's settings. Returns the rows whose state or settings changed. For a change of
    // the map.
    std::vector<int> MatchAll();
    // The same for one row (after a report on its unit); true when it changed.
    bool MatchRow(int row);
    // SetMappings, then MatchAll.
    std::vector<int> Match(const std::vector<MacToIpMapping>& mappings);

    // The record to queue as the row's answer: its settings from the row; the host name from the
    // row when that is not empty, or always (automatic assignment).
    TlvDhcpUnitRecord Answer(int row, bool alwaysHostName) const;

    // The row of a unit; -1 when none.
    int Find(const CMacAddress& mac) const;
    // The row whose MAC text names the same six bytes; -1 when none.
    int FindText(const std::string& macText) const;

    int Size() const { return static_cast<int>(m_rows.size()); }
    const AssignIpUnitRow& operator[](int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The window's own marks of a row (its record and settings change only here).
    void SetAnswerQueued(int row) { m_rows[static_cast<std::size_t>(row)].answerQueued = true; }
    void SetAddressInUse(int row) { m_rows[static_cast<std::size_t>(row)].addressInUse = true; }
    // Empties the rows; the mappings stay.
    void Clear();

    // How many rows are in the state.
    int CountInState(int state) const;
    // How many DHCP rows hold a temporary address or timed out storing it (Set All Static IPs).
    int CountStorable() const { return m_storable; }
    static bool IsStorable(const AssignIpUnitRow& row);

    // True when another row holds the row's address: mapped to it (answered or about to be) or
    // given it. One address answered to two units is a conflict on the network, so such a row
    // counts as in use.
    bool AddressHeldElsewhere(int row) const;

private:
    // Takes the row out of the counts (-1) or puts it in (+1).
    void Count(const AssignIpUnitRow& row, int sign);
    // Matches the row against the mapping found for it; true when it changed.
    bool MatchRow(AssignIpUnitRow& row);

    std::vector<AssignIpUnitRow> m_rows;
    std::map<CMacAddress, int> m_index;
    std::vector<MacToIpMapping> m_mappings;
    std::optional<MacToIpMatcher> m_matcher;  // of m_mappings; none while there are none
    std::map<int, int> m_stateCounts;
    int m_storable = 0;
};
