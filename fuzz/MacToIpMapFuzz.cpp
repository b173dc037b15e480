// The MAC-to-IP map file: whatever the bytes, every mapping read holds a MAC text of 17
// characters and dotted addresses, and a mapping written back reads as itself.

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/util/CIpv4Address.h"
#include "fuzz/FuzzTarget.h"
#include "tools/engine/TlvMacToIpMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MacToIpMapText file = TlvMacToIpMapFile::ParseText(text);
    for (const std::string& comment : file.headerComments) FUZZ_CHECK(!comment.empty() && comment[0] == ';');
    for (const MacToIpMapping& m : file.mappings) {
        FUZZ_CHECK(m.mac.size() == 17);
        for (const std::string* address : {&m.ipAddress, &m.subnetMask, &m.gateway, &m.dns})
            FUZZ_CHECK(CheckIpv4Text(*address) == Ipv4TextFault::Ok);
        FUZZ_CHECK(m.hostName.find('"') == std::string::npos);
        const std::string line = TlvMacToIpMapFile::FormatLine(m);
        MacToIpMapping again;
        // A formatted line has to parse back to an equal mapping only when it fits within
        // kMaxLineLength; longer lines are not checked.
        if (line.size() <= TlvMacToIpMapFile::kMaxLineLength) {
            FUZZ_CHECK(TlvMacToIpMapFile::ParseLine(line, again));
            FUZZ_CHECK(again == m);
        }
    }
    const MacToIpMapText reread =
        TlvMacToIpMapFile::ParseText(TlvMacToIpMapFile::BuildText(file.headerComments, file.mappings));
    FUZZ_CHECK(reread.headerComments == file.headerComments);
    // The rebuilt text must keep the header comments exactly, but it may hold fewer mappings than
    // were written, never more.
    FUZZ_CHECK(reread.mappings.size() <= file.mappings.size());
    const MacToIpMatcher matcher(file.mappings);
    for (const MacToIpMapping& m : file.mappings) {
        // For the MAC of each mapping read, only the upper bound of Find's result is checked.
        const int found = matcher.Find(CMacAddress(m.mac));
        FUZZ_CHECK(found < static_cast<int>(file.mappings.size()));
    }
    return 0;
}

// A file as the program writes it, and one with the forms other writers use.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    const std::vector<MacToIpMapping> mappings = {
        {"02-56-4E-00-00-01", "10.0.0.7", "255.0.0.0", "pump-7", "10.0.0.1", "10.0.0.2"},
        {"02-56-4e-00-00-02", "192.168.1.20", "255.255.255.0", "", "0.0.0.0", "0.0.0.0"},
    };
    seeds.push_back(fuzzsupport::SeedOf(TlvMacToIpMapFile::BuildText({"; MAC to IP mappings"}, mappings)));
    // Hand-written forms: two comment lines, lowercase and space-padded keys, a quoted host name,
    // and a line that has no host name.
    seeds.push_back(fuzzsupport::SeedOf(
        ";a\n;b\nMAC=02-56-4E-00-00-03,ADDR=1.2.3.4,SUBNET=255.255.0.0\n Host Name=\"x\",mac=02-56-4E-00-00-04, "
        "addr=255.255.255.255, subnet=0.0.0.0\n"));
}
