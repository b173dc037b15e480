/*
 * Reads, writes and indexes the MAC-to-IP map file. ParseText splits the text with ForEachLine,
 * keeps leading ';' lines as a header and turns every other line into a mapping through ParseLine.
 * BuildText and FormatLine write the file back, and Save reuses the current file's header so those
 * comments survive a rewrite. MacToIpMatcher indexes the parsed mappings by their six MAC bytes
 * for lookup, and AddressesGivenTwice finds addresses handed to more than one unit.
 */
#include "tools/engine/TlvMacToIpMapFile.h"

#include <cctype>
#include <map>

#include "framework/util/CIpv4Address.h"
#include "framework/util/ProgramFolders.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace {

// Packs the six bytes big-endian into the low 48 bits, so 00-11-22-33-44-55 becomes 0x001122334455
// and equal addresses give equal keys.
std::uint64_t MacKey(const CMacAddress& mac) {
    std::uint8_t bytes[6];
    mac.GetBytes(bytes);
    std::uint64_t key = 0;
    for (std::uint8_t b : bytes) key = key << 8 | b;
    return key;
}

bool IsMappingMacText(std::string_view value) {
    // Only the length and the dashes at offsets 2, 5, 8, 11 and 14 are checked here, not whether
    // the pairs are hex digits.
    if (value.size() != 17) return false;
    for (std::size_t i = 2; i < 17; i += 3)
        if (value[i] != '-') return false;
    return true;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits the text into lines at LF, each without its LF and without one CR before it or, for an
// LF CR end, after it.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A final LF ends the loop without producing an empty last line, and text without a final
        // LF still yields its last line.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // For an LF CR ending, the CR is left at the start of the next line and is dropped there;
        // the first line keeps a leading CR.
        if (start > 0 && !line.empty() && line.front() == '\r') line.remove_prefix(1);
        fn(line);
        start = next;
    }
}

// False when the file cannot be opened or read, or is no regular file (a folder, a pipe) of at
// most kMaxFileBytes.
bool ReadWhole(const std::string& path, std::string& text) {
    std::string reason;
    return platform::ReadRegularFile(path, text, reason, TlvMacToIpMapFile::kMaxFileBytes);
}

}  // namespace

bool TlvMacToIpMapFile::ParseLine(std::string_view line, MacToIpMapping& out) {
    if (line.size() < 2 || line.front() == ';' || line.size() > kMaxLineLength) return false;
    MacToIpMapping m;
    m.gateway = "0.0.0.0";
    m.dns = "0.0.0.0";
    bool haveMac = false, haveAddress = false, haveSubnet = false;
    std::size_t start = 0;
    // Using <= lets the piece after the last comma be read. A trailing comma yields an empty piece
    // with no '=', which refuses the line.
    while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) comma = line.size();
        const std::string_view piece = line.substr(start, comma - start);
        start = comma + 1;
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string key = Upper(piece.substr(0, equals));
        const std::string_view value = piece.substr(equals + 1);
        auto address = [&](std::string& field) {
            if (CheckIpv4Text(value) != Ipv4TextFault::Ok) return false;
            field.assign(value);
            return true;
        };
        // Keys are tested by containment in this order, so "MACADDR" counts as mac, and the blank
        // kept from ", addr" still matches. A repeated key overwrites the earlier value.
        if (key.find("MAC") != std::string::npos) {
            if (!IsMappingMacText(value)) return false;
            m.mac.assign(value);
            haveMac = true;
        } else if (key.find("ADDR") != std::string::npos) {
            if (!address(m.ipAddress)) return false;
            haveAddress = true;
        } else if (key.find("SUBNET") != std::string::npos) {
            if (!address(m.subnetMask)) return false;
            haveSubnet = true;
        } else if (key.find("GATEWAY") != std::string::npos) {
            if (!address(m.gateway)) return false;
        } else if (key.find("DNS") != std::string::npos) {
            if (!address(m.dns)) return false;
        } else if (key.find("HOSTNAME") != std::string::npos) {
            // A hostname piece, like an unknown key, never refuses the line.
            m.hostName.clear();
            for (char c : value)
                if (c != '"') m.hostName.push_back(c);
        }
    }
    if (!haveMac || !haveAddress || !haveSubnet) return false;
    out = std::move(m);
    return true;
}

std::string TlvMacToIpMapFile::FormatLine(const MacToIpMapping& m) {
    return "mac=" + m.mac + ", addr=" + m.ipAddress + ", subnet=" + m.subnetMask + ", gateway=" + m.gateway +
           ", dns=" + m.dns + ", hostname=\"" + m.hostName + "\"";
}

MacToIpMapText TlvMacToIpMapFile::ParseText(std::string_view text) {
    MacToIpMapText out;
    bool inHeader = true;
    ForEachLine(text, [&](std::string_view line) {
        // The header ends at the first line that is not a ';' comment, and a blank line also ends
        // it. Later comments are neither kept nor counted, so they vanish on the next save.
        if (inHeader && !line.empty() && line.front() == ';') {
            out.headerComments.emplace_back(line);
            return;
        }
        inHeader = false;
        MacToIpMapping mapping;
        if (ParseLine(line, mapping))
            out.mappings.push_back(std::move(mapping));
        else if (!line.empty() && line.front() != ';')
            ++out.skippedLines;
    });
    return out;
}

std::string TlvMacToIpMapFile::BuildText(const std::vector<std::string>& headerComments,
                                         const std::vector<MacToIpMapping>& mappings) {
    std::string text;
    for (const std::string& line : headerComments) text += line + "\r\n";
    for (const MacToIpMapping& m : mappings) text += FormatLine(m) + "\r\n";
    return text;
}

bool TlvMacToIpMapFile::Load(const std::string& path, MacToIpMapText& out) {
    std::string text;
    if (!ReadWhole(path, text)) return false;
    out = ParseText(text);
    return true;
}

bool TlvMacToIpMapFile::Save(const std::string& path, const std::vector<MacToIpMapping>& mappings,
                             std::string& reason) {
    std::vector<std::string> header;
    std::string old;
    // A missing or unreadable old file simply gives an empty header.
    if (ReadWhole(path, old)) header = ParseText(old).headerComments;
    platform::AtomicFile file;
    if (!file.Open(path, reason)) return false;
    file.Write(BuildText(header, mappings));
    return file.Commit(reason);
}

std::string TlvMacToIpMapFile::DefaultPath() {
    std::string base;
    // Falls back to the bare file name, resolved against the working folder, when the data folder
    // cannot be found.
    if (GetCommonAppDataFolder(base) != 0 || base.empty()) return kDefaultFileName;
    const std::string folder = base + "/Talvane/Korel Project";
    CreatePrivateFolder(folder);
    return folder + "/" + kDefaultFileName;
}

MacToIpMatcher::MacToIpMatcher(const std::vector<MacToIpMapping>& mappings) {
    m_index.reserve(mappings.size());
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        CMacAddress mac;
        // Mappings whose MAC text does not parse are left out. A later duplicate overwrites the
        // earlier index, so the last one wins.
        if (ParseMacAddress(mappings[i].mac, mac)) m_index[MacKey(mac)] = static_cast<int>(i);
    }
}

int MacToIpMatcher::Find(const CMacAddress& mac) const {
    const auto it = m_index.find(MacKey(mac));
    return it == m_index.end() ? -1 : it->second;
}

std::vector<std::string> AddressesGivenTwice(const std::vector<MacToIpMapping>& mappings) {
    std::map<std::uint32_t, int> uses;
    for (const MacToIpMapping& m : mappings)
        if (!m.ipAddress.empty()) ++uses[ParseIpv4Address(m.ipAddress)];
    std::vector<std::string> twice;
    for (const MacToIpMapping& m : mappings) {
        if (m.ipAddress.empty()) continue;
        int& count = uses[ParseIpv4Address(m.ipAddress)];
        if (count > 1) twice.push_back(m.ipAddress);
        if (count > 1) count = 0;  // named once
    }
    return twice;
}
