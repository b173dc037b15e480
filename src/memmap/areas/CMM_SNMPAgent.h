#pragma once
// The device's SNMP agent: three system texts, two trap switches, eight community records,
// sixteen trap host records, the trap destination port and the trap version. Single instance.
// Community strings are device secrets: kept as fields, never logged.
//
// The community and host records count as two groups: communitiesValid (hostsValid) is true
// only when every link of that group in the last Read or Write succeeded.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_SNMPAgent : public CMM_Base {
public:
    static constexpr std::uint32_t kSysNameAddress = 0xF03C0000;
    static constexpr std::uint32_t kSysLocationAddress = 0xF03C0020;
    static constexpr std::uint32_t kSysContactAddress = 0xF03C0040;
    static constexpr std::uint32_t kAuthTrapAddress = 0xF03C0060;
    static constexpr std::uint32_t kColdStartTrapAddress = 0xF03C0064;
    static constexpr std::uint32_t kCommunityAddress = 0xF03C0068;  // + 32 * k
    static constexpr std::uint32_t kCommunityStride = 32;
    // Within a community record: the text, then the three switches.
    static constexpr std::uint32_t kCommunityReadOffset = 20;
    static constexpr std::uint32_t kCommunityWriteOffset = 24;
    static constexpr std::uint32_t kCommunityTrapOffset = 28;
    static constexpr std::uint32_t kHostAddress = 0xF03C0168;  // + 24 * k
    static constexpr std::uint32_t kHostStride = 24;
    static constexpr std::uint32_t kHostIpOffset = 20;  // after the community text
    static constexpr std::uint32_t kTrapPortAddress = 0xF03C0308;
    static constexpr std::uint32_t kTrapVersionAddress = 0xF03C030C;
    static constexpr std::uint16_t kSystemTextBytes = 32;
    static constexpr std::uint16_t kCommunityTextBytes = 20;
    static constexpr int kCommunities = 8;
    static constexpr int kHosts = 16;

    struct Community {
        MMValue<std::string> text;
        MMValue<bool> read;   // the community may read
        MMValue<bool> write;  // the community may write
        MMValue<bool> trap;   // traps are sent with this community
    };
    struct Host {
        MMValue<std::string> community;
        MMValue<std::uint32_t> address;  // IPv4
    };

    MMValue<std::string> sysName;
    MMValue<std::string> sysLocation;
    MMValue<std::string> sysContact;
    MMValue<bool> authenticationTrap;
    MMValue<bool> coldStartTrap;
    std::array<Community, kCommunities> communities;
    bool communitiesValid = false;
    std::array<Host, kHosts> hosts;
    bool hostsValid = false;
    MMValue<std::int32_t> trapPort;     // 162
    MMValue<std::int32_t> trapVersion;  // 0 SNMPv1, 1 SNMPv2

    CMM_SNMPAgent() { Clear(); }
    CMM_AREA_COPY(CMM_SNMPAgent)

    // "SNMPv1 Trap" for 0, "SNMPv2 Trap" for 1, empty for any other value.
    static const char* TrapVersionText(std::int32_t version);

protected:
    void Layout(MMFields& f) override;
};
