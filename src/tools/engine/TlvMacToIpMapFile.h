#pragma once
// The MAC-to-IP map file of the IP assignment window: one mapping per line,
//
//   mac=XX-XX-XX-XX-XX-XX, addr=a.b.c.d, subnet=a.b.c.d, gateway=a.b.c.d, dns=a.b.c.d, hostname="name"
//
// Lines that begin with ';' are comments; those at the top of a file survive every save. Lines
// end in CR LF (the file is shared with users of other systems); a lone LF is read as well.
//
// Reading a line: it is split at commas, every piece must hold '=', the key (upper-cased, blanks
// kept) is tested for containing MAC, ADDR, SUBNET, GATEWAY, DNS or HOSTNAME in that order, other
// keys are ignored. mac must be 17 characters with '-' at every third place; the addresses are
// strict dotted texts (0.0.0.0 and 255.255.255.255 included); '"' is removed from the host name.
// A line counts only with mac, addr and subnet and no piece refused; gateway and dns default to
// 0.0.0.0, the host name to empty. Lines of more than 510 characters are skipped whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/util/CMacAddress.h"

struct MacToIpMapping {
    std::string mac;  // as written
    std::string ipAddress;
    std::string subnetMask;
    std::string hostName;
    std::string gateway = "0.0.0.0";
    std::string dns = "0.0.0.0";

    bool operator==(const MacToIpMapping&) const = default;
};

// The addresses the mappings give to more than one MAC address, each once, in the order of their
// first mapping: answering them would put two units on one address.
std::vector<std::string> AddressesGivenTwice(const std::vector<MacToIpMapping>& mappings);

// What a map file holds.
struct MacToIpMapText {
    std::vector<std::string> headerComments;  // the ';' lines at the top, without line ends
    std::vector<MacToIpMapping> mappings;
    int skippedLines = 0;  // neither comments nor blank nor mappings
};

class TlvMacToIpMapFile {
public:
    static constexpr const char* kDefaultFileName = "MacToIP.map";
    static constexpr std::size_t kMaxLineLength = 510;
    // Far beyond any map a site keeps (a line is at most kMaxLineLength characters).
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    // One line without its line end; false (out unchanged) when the line is no mapping.
    static bool ParseLine(std::string_view line, MacToIpMapping& out);
    // The line of a mapping, without its line end.
    static std::string FormatLine(const MacToIpMapping& mapping);

    static MacToIpMapText ParseText(std::string_view text);
    // The header comments, then one line per mapping, each ending in CR LF.
    static std::string BuildText(const std::vector<std::string>& headerComments,
                                 const std::vector<MacToIpMapping>& mappings);

    // False when the file cannot be opened or read (out unchanged).
    static bool Load(const std::string& path, MacToIpMapText& out);
    // Writes the mappings under the header comments of the file being replaced, as a whole or
    // not at all. False with the reason when it could not be written; the old file stays.
    static bool Save(const std::string& path, const std::vector<MacToIpMapping>& mappings, std::string& reason);

    // <per-user data folder>/Talvane/Korel Project/MacToIP.map, the folder created owner-only;
    // the bare file name when the data folder is unknown.
    static std::string DefaultPath();
};

// Finds, for a unit's hardware address, the mapping whose MAC text names the same six bytes
// (the last one in list order when several do) in constant time.
class MacToIpMatcher {
public:
    explicit MacToIpMatcher(const std::vector<MacToIpMapping>& mappings);
    // The mapping's index, -1 when none matches.
    int Find(const CMacAddress& mac) const;

private:
    std::unordered_map<std::uint64_t, int> m_index;
};
