/*
 * These tests check the FTP listing parsers. ParseMlsdLine reads MLSD fact lines, and
 * ParseListLine reads Unix ls-style and DOS-style lines. ParseListLine takes a year to use when a
 * Unix line gives a time but no year. ParseListing splits a whole reply into lines, skips lines
 * that do not parse, and refuses a reply over FtpSession's entry or byte limits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/engine/FtpSession.h"

namespace {

// When parsed is false the remaining fields are not checked. year through second hold the expected
// timestamp parts.
struct ListingCase {
    const char* line;
    bool mlsd;
    bool parsed;
    std::string name;
    bool isDirectory;
    long long size;  // -1: none
    int year, month, day, hour, minute, second;
};

TEST(FtpListing, LinesOfEachFormGiveNameKindSizeAndTime) {
    const std::vector<ListingCase> cases = {
        {"type=file;size=1234;modify=20240131235958; config file.txt", true, true, "config file.txt", false, 1234,
         2024, 1, 31, 23, 59, 58},
        {"Type=DIR;Modify=20240101000000.123; logs", true, true, "logs", true, -1, 2024, 1, 1, 0, 0, 0},
        {"type=file;modify=20230505101010; nosize.bin", true, true, "nosize.bin", false, -1, 2023, 5, 5, 10, 10, 10},
        {"type=cdir;modify=20230505101010; .", true, false, "", false, -1, 0, 0, 0, 0, 0, 0},
        {"size=5; no-type", true, false, "", false, -1, 0, 0, 0, 0, 0, 0},
        {"-rw-r--r--   1 root     root         4096 Dec 14 11:21 two  spaces", false, true, "two  spaces", false,
         4096, 2026, 12, 14, 11, 21, 0},
        {"drwxr-xr-x   2 root     root         4096 Jan  3  2021 folder", false, true, "folder", true, 4096, 2021, 1,
         3, 0, 0, 0},
        {"-rw-r--r-- 1 owner 77 Feb 02 09:05 nogroup.txt", false, true, "nogroup.txt", false, 77, 2026, 2, 2, 9, 5, 0},
        {"lrwxrwxrwx 1 a b 3 Mar 01 2020 link -> target", false, true, "link", false, 3, 2020, 3, 1, 0, 0, 0},
        {"12-14-26  11:21PM                 6 f.txt", false, true, "f.txt", false, 6, 2026, 12, 14, 23, 21, 0},
        {"01-02-2019  12:05AM       <DIR>          sub dir", false, true, "sub dir", true, -1, 2019, 1, 2, 0, 5, 0},
        {"total 12", false, false, "", false, -1, 0, 0, 0, 0, 0, 0},
        {"-rw-r--r-- 1 a b x Dec 14 11:21 badsize", false, false, "", false, -1, 0, 0, 0, 0, 0, 0},
        {"12-14-26  99:99XM  6 f.txt", false, false, "", false, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FtpListEntry e;
        const bool parsed = c.mlsd ? ParseMlsdLine(c.line, e) : ParseListLine(c.line, 2026, e);
        ASSERT_EQ(parsed, c.parsed);
        if (!parsed) continue;
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.isDirectory, c.isDirectory);
        // value_or(-1) maps a missing size to the table's -1.
        EXPECT_EQ(e.size.value_or(-1), c.size);
        EXPECT_EQ(e.year, c.year);
        EXPECT_EQ(e.month, c.month);
        EXPECT_EQ(e.day, c.day);
        EXPECT_EQ(e.hour, c.hour);
        EXPECT_EQ(e.minute, c.minute);
        EXPECT_EQ(e.second, c.second);
    }
}

TEST(FtpListing, UntrustedListingsAreBounded) {
    std::string text;
    for (std::size_t i = 0; i < FtpSession::kMaxListingEntries; ++i) text += "type=file;size=1; f\r\n";
    std::vector<FtpListEntry> entries;
    ASSERT_TRUE(ParseListing(text, true, 2026, entries));
    EXPECT_EQ(entries.size(), FtpSession::kMaxListingEntries);
    text += "type=file;size=1; one more\r\n";
    EXPECT_FALSE(ParseListing(text, true, 2026, entries));
    EXPECT_TRUE(entries.empty());

    // One byte over kMaxListingBytes is refused even when every byte is a space.
    std::string huge(FtpSession::kMaxListingBytes + 1, ' ');
    EXPECT_FALSE(ParseListing(huge, false, 2026, entries));
    // The bare "\n" endings, the "total 0" line and the blank line are skipped here, not errors,
    // so only the two entries remain.
    EXPECT_TRUE(ParseListing("type=dir; a\ntotal 0\n\ntype=file; b", true, 2026, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "b");
}

}  // namespace
