/*
 * Keeps the unit rows in a vector, with a MAC-to-row map pointing into it and per-state and
 * storable counts. Every change to a row's state or protocol is bracketed by Count(row, -1) before
 * and Count(row, +1) after, so the counts stay correct without a rescan. SetMappings copies the
 * map and builds the matcher once. MatchRow then looks up only the one row a report touched, and
 * MatchAll walks every row after a change of the map. Rows are only appended, and only Clear
 * removes them, so a row index from Apply stays valid until Clear.
 */
#include "tools/engine/AssignIpUnitRows.h"

#include <tuple>

#include "framework/util/CIpv4Address.h"

int AssignIpUnitRows::Apply(const TlvDhcpUnitRecord& record, bool* added) {
    int row = Find(record.mac);
    if (added) *added = false;
    if (row < 0) {
        // At kMaxRows an unknown unit's report is dropped: -1 is returned and *added stays false.
        if (Full()) return -1;
        if (added) *added = true;
        // The new row's index equals the old size, so m_index keeps pointing at vector positions.
        row = Size();
        AssignIpUnitRow fresh;
        fresh.record = record;
        fresh.hostName = record.hostName;
        m_rows.push_back(std::move(fresh));
        m_index[record.mac] = row;
        Count(m_rows.back(), +1);
        return row;
    }
    AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
    // The row leaves the counts under its old state and protocol before the record is overwritten.
    // Without this step the old state's count would never drop.
    Count(r, -1);
    const int oldState = r.record.state;
    r.record = record;
    // A new report on the unit clears the queued mark, as the header's field comment describes.
    r.answerQueued = false;
    // A unit that asks again before it was answered keeps the address it was mapped to.
    if (oldState == kDhcpStateMapped && r.record.state < kDhcpStateMapped) r.record.state = kDhcpStateMapped;
    // A BootP unit past Mapped shows kNotApplicable instead of a host name.
    if (r.record.protocol == kDhcpProtocolBootp && r.record.state > kDhcpStateMapped) r.hostName = kNotApplicable;
    Count(r, +1);
    return row;
}

void AssignIpUnitRows::SetMappings(const std::vector<MacToIpMapping>& mappings) {
    m_mappings = mappings;
    // The old matcher is dropped first, so an empty map leaves no matcher, and both MatchAll and
    // MatchRow then change nothing.
    m_matcher.reset();
    if (!m_mappings.empty()) m_matcher.emplace(m_mappings);
}

std::vector<int> AssignIpUnitRows::MatchAll() {
    std::vector<int> changed;
    if (!m_matcher) return changed;
    for (int row = 0; row < Size(); ++row)
        if (MatchRow(m_rows[static_cast<std::size_t>(row)])) changed.push_back(row);
    return changed;
}

bool AssignIpUnitRows::MatchRow(int row) {
    // An out-of-range row, or no mappings at all, gives false without touching the row.
    return m_matcher && row >= 0 && row < Size() && MatchRow(m_rows[static_cast<std::size_t>(row)]);
}

std::vector<int> AssignIpUnitRows::Match(const std::vector<MacToIpMapping>& mappings) {
    SetMappings(mappings);
    return MatchAll();
}

bool AssignIpUnitRows::MatchRow(AssignIpUnitRow& r) {
    // Rows past Mapped, such as answered ones, keep their settings even if the map changes.
    if (r.record.state != kDhcpStateDiscovered && r.record.state != kDhcpStateMapped) return false;
    const int found = m_matcher->Find(r.record.mac);
    if (found < 0) return false;
    const MacToIpMapping& m = m_mappings[static_cast<std::size_t>(found)];
    // All five setting columns are compared at once as tuples of strings.
    const bool sameSettings = std::tie(r.ipAddress, r.subnetMask, r.hostName, r.gateway, r.dns) ==
                              std::tie(m.ipAddress, m.subnetMask, m.hostName, m.gateway, m.dns);
    // A Mapped row already showing the mapping's settings is not reported again. A Discovered row
    // with equal settings still becomes Mapped and returns true.
    if (sameSettings && r.record.state == kDhcpStateMapped) return false;
    Count(r, -1);
    r.record.state = kDhcpStateMapped;
    Count(r, +1);
    if (!sameSettings) {
        r.ipAddress = m.ipAddress;
        r.subnetMask = m.subnetMask;
        r.hostName = m.hostName;
        r.gateway = m.gateway;
        r.dns = m.dns;
        // New settings clear the in-use mark, so automatic assignment may try the new address.
        r.addressInUse = false;
    }
    return true;
}

void AssignIpUnitRows::Count(const AssignIpUnitRow& row, int sign) {
    // A state's entry is created on its first use and may fall back to zero, but it is never
    // erased.
    m_stateCounts[row.record.state] += sign;
    if (IsStorable(row)) m_storable += sign;
}

TlvDhcpUnitRecord AssignIpUnitRows::Answer(int row, bool alwaysHostName) const {
    const AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
    TlvDhcpUnitRecord record = r.record;
    record.ipAddress = CIpv4Address(r.ipAddress);
    record.subnetMask = CIpv4Address(r.subnetMask);
    record.gateway = CIpv4Address(r.gateway);
    record.dnsServer = CIpv4Address(r.dns);
    // When the row's host name is empty and alwaysHostName is false, the record keeps the host
    // name from the server's own record.
    if (alwaysHostName || !r.hostName.empty()) record.hostName = r.hostName;
    return record;
}

int AssignIpUnitRows::Find(const CMacAddress& mac) const {
    const auto it = m_index.find(mac);
    return it == m_index.end() ? -1 : it->second;
}

int AssignIpUnitRows::FindText(const std::string& macText) const {
    CMacAddress mac;
    // Text that fails to parse as a MAC address gives -1.
    return ParseMacAddress(macText, mac) ? Find(mac) : -1;
}

void AssignIpUnitRows::Clear() {
    m_rows.clear();
    m_index.clear();
    // The mappings and matcher are left in place, so later reports still match against the current
    // map.
    m_stateCounts.clear();
    m_storable = 0;
}

int AssignIpUnitRows::CountInState(int state) const {
    const auto it = m_stateCounts.find(state);
    return it == m_stateCounts.end() ? 0 : it->second;
}

bool AssignIpUnitRows::AddressHeldElsewhere(int row) const {
    const AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
    // A row with no address never conflicts.
    if (r.ipAddress.empty()) return false;
    const std::uint32_t address = ParseIpv4Address(r.ipAddress);
    for (int other = 0; other < Size(); ++other) {
        if (other == row) continue;
        const AssignIpUnitRow& o = m_rows[static_cast<std::size_t>(other)];
        // Another row holds the address when it is Mapped or further, is not in Error, and has an
        // address. Addresses are compared as parsed values, not as text.
        const bool holds = o.record.state >= kDhcpStateMapped && o.record.state != kDhcpStateError && !o.ipAddress.empty();
        if (holds && ParseIpv4Address(o.ipAddress) == address) return true;
    }
    return false;
}

bool AssignIpUnitRows::IsStorable(const AssignIpUnitRow& row) {
    // Only DHCP rows in Assigned or TimedOut count; BootP rows never do.
    return row.record.protocol == kDhcpProtocolDhcp &&
           (row.record.state == kDhcpStateAssigned || row.record.state == kDhcpStateTimedOut);
}

