/*
 * Lays out the SNMP agent area: three system texts, two trap switches, eight community records,
 * sixteen host records, then the trap port and version. Each record group is bracketed by hooks.
 * The ones registered before its fields clear the group flag. The ones registered after recompute
 * it from the valid flag of every member of the group. communitiesValid and hostsValid are locals
 * that summarize the last transfer and are not device words. Community and host strings carry the
 * Secret flag.
 */
#include "memmap/areas/CMM_SNMPAgent.h"

const char* CMM_SNMPAgent::TrapVersionText(std::int32_t version) {
    static const char* const kTexts[] = {"SNMPv1 Trap", "SNMPv2 Trap"};
    return TableText(kTexts, version);
}

void CMM_SNMPAgent::Layout(MMFields& f) {
    f.String(kSysNameAddress, kSystemTextBytes, "sysName", sysName);
    f.String(kSysLocationAddress, kSystemTextBytes, "sysLocation", sysLocation);
    f.String(kSysContactAddress, kSystemTextBytes, "sysContact", sysContact);
    f.Bool(kAuthTrapAddress, 4, "Enable Authentication Trap", authenticationTrap);
    f.Bool(kColdStartTrapAddress, 4, "Enable Cold Start Trap", coldStartTrap);

    // A group flag is set false as its group starts and true at its end only when every link
    // worked; a chain that stops inside the group leaves it false.
    f.Local("Communities Valid", communitiesValid);
    f.OnRead([this] { communitiesValid = false; });
    f.OnWrite([this] { communitiesValid = false; });
    for (int k = 0; k < kCommunities; ++k) {
        // Records are 32 bytes apart. Community 7 starts at 0xF03C0068 + 224 = 0xF03C0148 and ends
        // at 0xF03C0168, which is kHostAddress.
        const std::uint32_t at =
            kCommunityAddress + kCommunityStride * static_cast<std::uint32_t>(k);
        auto& c = communities[static_cast<std::size_t>(k)];
        // The 20-byte text sits at offset 0, followed by three 4-byte switches at 20, 24 and 28,
        // which fill the 32-byte record exactly.
        f.String(at, kCommunityTextBytes, MMLabel("Community %d - String", k), c.text,
                 mm::Rw | mm::Secret);
        f.Bool(at + kCommunityReadOffset, 4, MMLabel("Community %d - Read", k), c.read);
        f.Bool(at + kCommunityWriteOffset, 4, MMLabel("Community %d - Write", k), c.write);
        f.Bool(at + kCommunityTrapOffset, 4, MMLabel("Community %d - Trap", k), c.trap);
    }
    // The flag ANDs all 32 valid flags (four per community), so one failed field leaves it false.
    const auto allCommunitiesValid = [this] {
        bool all = true;
        for (const auto& c : communities) {
            all = all && c.text.valid && c.read.valid && c.write.valid && c.trap.valid;
        }
        communitiesValid = all;
    };
    f.OnRead(allCommunitiesValid);
    f.OnWrite(allCommunitiesValid);

    f.Local("Hosts Valid", hostsValid);
    f.OnRead([this] { hostsValid = false; });
    f.OnWrite([this] { hostsValid = false; });
    for (int k = 0; k < kHosts; ++k) {
        // Host 15 starts at 0xF03C0168 + 15 × 24 = 0xF03C02D0, and its IP address is at
        // 0xF03C02E4.
        const std::uint32_t at = kHostAddress + kHostStride * static_cast<std::uint32_t>(k);
        auto& h = hosts[static_cast<std::size_t>(k)];
        f.String(at, kCommunityTextBytes, MMLabel("Host %d - Community String", k), h.community,
                 mm::Rw | mm::Secret);
        f.Dword(at + kHostIpOffset, MMLabel("Host %d - Host IP Address", k), h.address, mm::Rw | mm::Ip4);
    }
    const auto allHostsValid = [this] {
        bool all = true;
        // The flag needs both valid flags of all sixteen hosts.
        for (const auto& h : hosts) all = all && h.community.valid && h.address.valid;
        hostsValid = all;
    };
    f.OnRead(allHostsValid);
    f.OnWrite(allHostsValid);

    f.Long(kTrapPortAddress, "SNMP Trap Destination Port", trapPort, mm::Rw, 162);
    f.Long(kTrapVersionAddress, "SNMP Trap Version", trapVersion);
}
