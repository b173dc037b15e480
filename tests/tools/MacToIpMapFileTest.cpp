/*
 * Checks the MAC-to-IP map file code: one line is parsed from comma-separated key=value pieces
 * into a mapping, and a whole text is split into its leading comment lines, its mappings and a
 * count of skipped lines. BuildText is checked as the inverse of ParseText on a text with CRLF
 * ends. Save is checked to keep the comment lines at the top of the file it replaces, write CRLF
 * ends and leave nothing behind on failure, and Load is checked to read the result back. The
 * matcher compares MAC bytes rather than text, so a MAC in another letter case names the same
 * unit.
 */
#include "tools/engine/TlvMacToIpMapFile.h"

#include <fstream>
#include <iterator>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace {

using ::testing::ElementsAre;

// Binary mode keeps the CRLF ends as written, so the comparison below checks the exact bytes Save
// produced.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MacToIpMapping Mapping(std::string mac, std::string ip, std::string mask, std::string host = "",
                       std::string gateway = "0.0.0.0", std::string dns = "0.0.0.0") {
    return {std::move(mac), std::move(ip), std::move(mask), std::move(host), std::move(gateway), std::move(dns)};
}

// A line either parses to the expected mapping or is refused (nullopt). The cases show that a
// missing subnet, a malformed MAC or address, a bad optional value, a piece without '=', a
// trailing comma, a leading ';' or more than 510 characters each refuse the whole line. Keys may
// carry blanks, other words and any case, and every quote is removed from the hostname, so "a"b""
// becomes ab.
TEST(MacToIpMapFile, ParsesLinesByTheirKeys) {
    struct Case {
        const char* what;
        std::string line;
        std::optional<MacToIpMapping> expected;
    };
    const std::string full =
        "mac=02-56-4e-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, gateway=10.0.0.1, dns=10.0.0.2, "
        "hostname=\"pump-7\"";
    const Case cases[] = {
        {"a written line", full, Mapping("02-56-4e-00-00-01", "10.0.0.7", "255.0.0.0", "pump-7", "10.0.0.1",
                                         "10.0.0.2")},
        {"only mac, addr and subnet: defaults", "mac=02-56-4E-00-00-01,addr=10.0.0.7,subnet=255.0.0.0",
         Mapping("02-56-4E-00-00-01", "10.0.0.7", "255.0.0.0")},
        {"no subnet", "mac=02-56-4E-00-00-01, addr=10.0.0.7, gateway=10.0.0.1", std::nullopt},
        {"a 16-character MAC", "mac=02-56-4E-00-00-1, addr=10.0.0.7, subnet=255.0.0.0", std::nullopt},
        {"MAC without its dashes in place", "mac=0256-4E-00-00-01-, addr=10.0.0.7, subnet=255.0.0.0", std::nullopt},
        {"the broadcast address loads", "mac=02-56-4E-00-00-01, addr=255.255.255.255, subnet=0.0.0.0",
         Mapping("02-56-4E-00-00-01", "255.255.255.255", "0.0.0.0")},
        {"not a strict dotted text", "mac=02-56-4E-00-00-01, addr=10.0.0, subnet=255.0.0.0", std::nullopt},
        {"a blank before the address", "mac=02-56-4E-00-00-01, addr= 10.0.0.7, subnet=255.0.0.0", std::nullopt},
        {"a bad gateway drops the line", "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, gateway=x",
         std::nullopt},
        {"keys with blanks and any case, quotes removed",
         "  Mac Address =02-56-4E-00-00-01,  ADDR=10.0.0.7, my subnet=255.0.0.0, HostName=\"a\"b\"\"",
         Mapping("02-56-4E-00-00-01", "10.0.0.7", "255.0.0.0", "ab")},
        {"unknown keys are ignored", "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, colour=blue",
         Mapping("02-56-4E-00-00-01", "10.0.0.7", "255.0.0.0")},
        {"a piece without '='", "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, extra", std::nullopt},
        {"a trailing comma", "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0,", std::nullopt},
        {"a comment", ";mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0", std::nullopt},
        {"one character", "m", std::nullopt},
        {"over 510 characters", full + ", note=" + std::string(600, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacToIpMapping out;
        const bool parsed = TlvMacToIpMapFile::ParseLine(c.line, out);
        // The parse result must agree with whether a mapping is expected; the fields are compared
        // only when both say yes.
        EXPECT_EQ(parsed, c.expected.has_value());
        if (parsed && c.expected) {
            EXPECT_EQ(out, *c.expected);
        }
    }
}

TEST(MacToIpMapFile, ReadsLineEndsAndSkipsLongLinesWhole) {
    const std::string line = "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0";
    // Cut after 510 characters, this line's tail would be a mapping of its own.
    const std::string longLine = "note=" + std::string(505, 'x') + line;
    // Each of the three line-end styles is run. The blank "\r\n" line in the text is neither a
    // mapping nor a skipped line, and ";later" comes after a mapping, so it is not kept as a
    // header comment.
    for (const char* end : {"\r\n", "\n", "\n\r"}) {
        SCOPED_TRACE(end);
        const std::string text = ";one\r\n" + line + end + longLine + end + "\r\n" + line + end + ";later" + end;
        const MacToIpMapText file = TlvMacToIpMapFile::ParseText(text);
        EXPECT_THAT(file.headerComments, ElementsAre(";one"));
        ASSERT_EQ(file.mappings.size(), 2u);
        EXPECT_EQ(file.mappings[0].subnetMask, "255.0.0.0");
        // Only the over-long line counts as skipped: it yields no mapping, not even from its
        // valid-looking tail.
        EXPECT_EQ(file.skippedLines, 1);
    }
}

// The second mapping keeps its lower-case MAC and its empty hostname, and every line carries all
// six keys, so the built text equals the input byte for byte.
TEST(MacToIpMapFile, WritingWhatWasReadGivesTheSameFile) {
    const std::string text =
        "; MAC to IP mappings\r\n;  kept at the top\r\n"
        "mac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, gateway=10.0.0.1, dns=0.0.0.0, hostname=\"pump\"\r\n"
        "mac=02-56-4e-00-00-02, addr=255.255.255.255, subnet=255.255.255.255, gateway=0.0.0.0, dns=0.0.0.0, "
        "hostname=\"\"\r\n";
    const MacToIpMapText file = TlvMacToIpMapFile::ParseText(text);
    EXPECT_EQ(TlvMacToIpMapFile::BuildText(file.headerComments, file.mappings), text);
}

// The replaced file has two LF-ended comments and one mapping. After Save, its comments remain
// with CRLF ends, its old mapping is gone, and the new line lists all six keys with their
// defaults.
TEST(MacToIpMapFile, SavingKeepsTheReplacedFilesCommentsAndIsAtomic) {
    testsupport::ScratchFolder folder;
    folder.Write("MacToIP.map", "; first\n; second\nmac=02-56-4E-00-00-09, addr=1.2.3.4, subnet=255.0.0.0\n");
    const std::string path = folder.Str() + "/MacToIP.map";
    const std::vector<MacToIpMapping> mappings = {Mapping("02-56-4E-00-00-01", "10.0.0.7", "255.0.0.0", "pump")};
    std::string reason;
    ASSERT_TRUE(TlvMacToIpMapFile::Save(path, mappings, reason)) << reason;
    EXPECT_EQ(ReadAll(path),
              "; first\r\n; second\r\nmac=02-56-4E-00-00-01, addr=10.0.0.7, subnet=255.0.0.0, gateway=0.0.0.0, "
              "dns=0.0.0.0, hostname=\"pump\"\r\n");
    MacToIpMapText loaded;
    ASSERT_TRUE(TlvMacToIpMapFile::Load(path, loaded));
    // Load returns exactly the mappings that were saved, with every field compared.
    EXPECT_EQ(loaded.mappings, mappings);

    // A target that cannot be replaced (a folder, also for root): false, nothing left behind.
    folder.Write("taken/keep", "x");
    EXPECT_FALSE(TlvMacToIpMapFile::Save(folder.Str() + "/taken", mappings, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadAll(folder.Path() / "taken" / "keep"), "x");
    // Only MacToIP.map and the "taken" folder remain, so the failed Save left no temporary file in
    // the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    EXPECT_FALSE(TlvMacToIpMapFile::Load(folder.Str() + "/missing.map", loaded));
}

// Find returns the index of the last mapping whose MAC bytes match. 02-56-4E-00-00-01 matches
// indices 0 and 2 and yields 2. The ZZ line has no valid MAC, so 02-56-4E-00-00-03 matches nothing
// and yields -1.
TEST(MacToIpMapFile, MatcherFindsTheLastMappingOfTheSameBytes) {
    const std::vector<MacToIpMapping> mappings = {
        Mapping("02-56-4E-00-00-01", "10.0.0.1", "255.0.0.0"),
        Mapping("02-56-4E-00-00-02", "10.0.0.2", "255.0.0.0"),
        Mapping("02-56-4e-00-00-01", "10.0.0.3", "255.0.0.0"),  // the same unit in lower case
        Mapping("ZZ-56-4E-00-00-03", "10.0.0.4", "255.0.0.0"),  // loads, names no unit
    };
    const MacToIpMatcher matcher(mappings);
    EXPECT_EQ(matcher.Find(CMacAddress("02-56-4E-00-00-01")), 2);
    EXPECT_EQ(matcher.Find(CMacAddress("02-56-4E-00-00-02")), 1);
    EXPECT_EQ(matcher.Find(CMacAddress("02-56-4E-00-00-03")), -1);
}

}  // namespace
