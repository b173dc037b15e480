#pragma once
// A unit's SNMP agent settings with its communities (8 numbered slots) and management hosts
// (16 numbered slots). A slot's position is the community or host number; an unused number
// stays empty. The agent owns what its slots hold.

#include <array>
#include <memory>
#include <string>

#include "model/TlvCommunityGroup.h"
#include "model/TlvManagementHost.h"

class TlvSNMPAgent {
public:
    static constexpr int kCommunitySlots = 8;
    static constexpr int kHostSlots = 16;

    explicit TlvSNMPAgent(int ownerUnitId) : ownerUnitId(ownerUnitId) {}

    int ownerUnitId;
    int used = 0;
    int authenticationTrap = 0;
    int coldStartTrap = 0;
    std::string sysContact;
    std::string sysLocation;
    std::string sysName;
    std::array<std::unique_ptr<TlvCommunityGroup>, kCommunitySlots> communities;
    std::array<std::unique_ptr<TlvManagementHost>, kHostSlots> hosts;
    int trapPort = 162;
    int trapVersion = 0;

    // The same settings: the slots compared by what they hold (an empty slot equals no other).
    bool operator==(const TlvSNMPAgent& other) const {
        const auto same = [](const auto& a, const auto& b) { return a && b ? *a == *b : !a && !b; };
        for (int i = 0; i < kCommunitySlots; ++i)
            if (!same(communities[i], other.communities[i])) return false;
        for (int i = 0; i < kHostSlots; ++i)
            if (!same(hosts[i], other.hosts[i])) return false;
        return ownerUnitId == other.ownerUnitId && used == other.used &&
               authenticationTrap == other.authenticationTrap && coldStartTrap == other.coldStartTrap &&
               sysContact == other.sysContact && sysLocation == other.sysLocation && sysName == other.sysName &&
               trapPort == other.trapPort && trapVersion == other.trapVersion;
    }
};
