#pragma once
// The requesting units of the IP assignment window: one row per MAC address, in the order the
// units were first heard, each owning a copy of the server's last record of its unit and the
// settings the window shows for it (copied from the unit's mapping, or the unit's own host name).
// The window keeps its list in step with these rows; the rules of merging a report, matching the
// mappings and building an answer live here so that they need no window.

#include <cstdint>
#include <map>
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

    // Merges a server report: the row of the unit takes the record (a Mapped unit that asks
    // again stays Mapped); an unknown unit gets a new row at the end. Returns the row's index;
    // *added tells which happened.
    int Apply(const TlvDhcpUnitRecord& record, bool* added = nullptr);

    // Every row in state Discovered or Mapped whose MAC has a mapping becomes Mapped with the
    // mapping's settings. Returns the rows whose state or settings changed.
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
    AssignIpUnitRow& operator[](int row) { return m_rows[static_cast<std::size_t>(row)]; }
    void Clear();

    // How many rows are in the state.
    int CountInState(int state) const;
    // How many DHCP rows hold a temporary address or timed out storing it (Set All Static IPs).
    int CountStorable() const;
    static bool IsStorable(const AssignIpUnitRow& row);

private:
    std::vector<AssignIpUnitRow> m_rows;
    std::map<CMacAddress, int> m_index;
};
