#pragma once
// One SNMP community of a unit's SNMP agent. The community string is a secret of the device
// configuration: kept as entered, never logged.

#include <string>

class TlvCommunityGroup {
public:
    int readAccess = 1;
    int trap = 0;
    int writeAccess = 1;
    std::string community;

    bool operator==(const TlvCommunityGroup&) const = default;
};
