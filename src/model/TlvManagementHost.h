#pragma once
// One SNMP management host of a unit's SNMP agent.

#include <cstdint>
#include <string>

class TlvManagementHost {
public:
    std::uint32_t address = 0;   // IPv4, host byte order
    std::string community;

    bool operator==(const TlvManagementHost&) const = default;
};
