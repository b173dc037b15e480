#include "tools/engine/AssignIpUnitRows.h"

#include <tuple>

#include "framework/util/CIpv4Address.h"

int AssignIpUnitRows::Apply(const TlvDhcpUnitRecord& record, bool* added) {
    int row = Find(record.mac);
    if (added) *added = row < 0;
    if (row < 0) {
        row = Size();
        AssignIpUnitRow fresh;
        fresh.record = record;
        fresh.hostName = record.hostName;
        m_rows.push_back(std::move(fresh));
        m_index[record.mac] = row;
        return row;
    }
    AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
    const int oldState = r.record.state;
    r.record = record;
    r.answerQueued = false;
    // A unit that asks again before it was answered keeps the address it was mapped to.
    if (oldState == kDhcpStateMapped && r.record.state < kDhcpStateMapped) r.record.state = kDhcpStateMapped;
    if (r.record.protocol == kDhcpProtocolBootp && r.record.state > kDhcpStateMapped) r.hostName = kNotApplicable;
    return row;
}

std::vector<int> AssignIpUnitRows::Match(const std::vector<MacToIpMapping>& mappings) {
    std::vector<int> changed;
    if (m_rows.empty() || mappings.empty()) return changed;
    const MacToIpMatcher matcher(mappings);
    for (int row = 0; row < Size(); ++row) {
        AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
        if (r.record.state != kDhcpStateDiscovered && r.record.state != kDhcpStateMapped) continue;
        const int found = matcher.Find(r.record.mac);
        if (found < 0) continue;
        const MacToIpMapping& m = mappings[static_cast<std::size_t>(found)];
        const bool sameSettings = std::tie(r.ipAddress, r.subnetMask, r.hostName, r.gateway, r.dns) ==
                                  std::tie(m.ipAddress, m.subnetMask, m.hostName, m.gateway, m.dns);
        if (sameSettings && r.record.state == kDhcpStateMapped) continue;
        r.record.state = kDhcpStateMapped;
        if (!sameSettings) {
            r.ipAddress = m.ipAddress;
            r.subnetMask = m.subnetMask;
            r.hostName = m.hostName;
            r.gateway = m.gateway;
            r.dns = m.dns;
            r.addressInUse = false;
        }
        changed.push_back(row);
    }
    return changed;
}

TlvDhcpUnitRecord AssignIpUnitRows::Answer(int row, bool alwaysHostName) const {
    const AssignIpUnitRow& r = m_rows[static_cast<std::size_t>(row)];
    TlvDhcpUnitRecord record = r.record;
    record.ipAddress = CIpv4Address(r.ipAddress);
    record.subnetMask = CIpv4Address(r.subnetMask);
    record.gateway = CIpv4Address(r.gateway);
    record.dnsServer = CIpv4Address(r.dns);
    if (alwaysHostName || !r.hostName.empty()) record.hostName = r.hostName;
    return record;
}

int AssignIpUnitRows::Find(const CMacAddress& mac) const {
    const auto it = m_index.find(mac);
    return it == m_index.end() ? -1 : it->second;
}

int AssignIpUnitRows::FindText(const std::string& macText) const {
    CMacAddress mac;
    return ParseMacAddress(macText, mac) ? Find(mac) : -1;
}

void AssignIpUnitRows::Clear() {
    m_rows.clear();
    m_index.clear();
}

int AssignIpUnitRows::CountInState(int state) const {
    int n = 0;
    for (const AssignIpUnitRow& r : m_rows) n += r.record.state == state;
    return n;
}

bool AssignIpUnitRows::IsStorable(const AssignIpUnitRow& row) {
    return row.record.protocol == kDhcpProtocolDhcp &&
           (row.record.state == kDhcpStateAssigned || row.record.state == kDhcpStateTimedOut);
}

int AssignIpUnitRows::CountStorable() const {
    int n = 0;
    for (const AssignIpUnitRow& r : m_rows) n += IsStorable(r);
    return n;
}
