/*
 * Exercises IniFile. Parse keeps every line of the text, and Get looks up section and key names
 * ignoring case and returns trimmed values or the given default. Set rewrites or adds only the
 * line concerned and keeps the file's own line ending. Load and Save read and write whole files,
 * and Load refuses files above kMaxFileBytes.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchFolder.h"

namespace {

using platform::IniFile;

// The sample has CRLF endings, a comment, padded keys and values, an empty value, a line without
// '=', a repeated key, and two sections whose names differ only in case.
const char kFile[] =
    "; written by hand\r\n"
    "[Install]\r\n"
    "ConnectionType = Serial \r\n"
    "\r\n"
    "[serial]\r\n"
    "  comport=COM4\r\n"
    "BaudRate=\r\n"
    "odd line without equals\r\n"
    "ComPort=COM9\r\n"
    "\r\n"
    "[PassThrough]\r\n"
    "2Wire=yes\r\n"
    "[SERIAL]\r\n"
    "Device=QM-158\r\n";

TEST(IniFileTest, ReadsNamesIgnoringCaseWithTrimmedValuesAndDefaults) {
    const IniFile file = IniFile::Parse(kFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"INSTALL", "connectiontype", "Serial"},
        {"SERIAL", "ComPort", "COM4"},          // the first of two equal keys
        {"Serial", "BaudRate", ""},             // present but empty: not the default
        {"SERIAL", "Device", "QM-158"},         // from a second section of the same name
        {"SERIAL", "SerialTimeout", "3000"},    // missing: the default
        {"PASSTHROUGH", "2WIRE", "yes"},
        {"Missing", "ComPort", "3000"},
        {"SERIAL", "odd line without equals", "3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(file.Get(c.section, c.key, "3000"), c.expected);
    }
}

TEST(IniFileTest, WritesKeepEveryOtherLine) {
    IniFile file = IniFile::Parse(kFile);
    // Only the first matching line is rewritten. The key is written as given here and the line's
    // leading spaces are dropped, while the later ComPort=COM9 line stays.
    file.Set("SERIAL", "COMPORT", "COM2");            // replaces the first line of the key
    // The newline in the value becomes a space. The new line goes after the section's last key
    // line, ahead of the blank line that ends the section.
    file.Set("INSTALL", "FirmwareFile", "/a b\nc");   // added at the end of its section
    file.Set("PASSTHROUGH", "2Wire", "NO");
    // A missing section is appended after a blank line, using the file's CRLF ending.
    file.Set("New", "Key", "1");                      // a new section at the end
    EXPECT_EQ(file.Text(),
              "; written by hand\r\n"
              "[Install]\r\n"
              "ConnectionType = Serial \r\n"
              "FirmwareFile=/a b c\r\n"
              "\r\n"
              "[serial]\r\n"
              "COMPORT=COM2\r\n"
              "BaudRate=\r\n"
              "odd line without equals\r\n"
              "ComPort=COM9\r\n"
              "\r\n"
              "[PassThrough]\r\n"
              "2Wire=NO\r\n"
              "[SERIAL]\r\n"
              "Device=QM-158\r\n"
              "\r\n"
              "[New]\r\n"
              "Key=1\r\n");

    // Text without CR keeps "\n" endings, and the last line, which had no ending, gets one. An
    // empty file starts with CRLF.
    IniFile unix = IniFile::Parse("[A]\nx=1");
    unix.Set("B", "y", "2");
    EXPECT_EQ(unix.Text(), "[A]\nx=1\n\n[B]\ny=2\n");
    IniFile empty;
    empty.Set("A", "x", "1");
    EXPECT_EQ(empty.Text(), "[A]\r\nx=1\r\n");
}

TEST(IniFileTest, LoadsAndSavesWholeFiles) {
    testsupport::ScratchFolder folder;
    const std::string path = (folder.Path() / "settings.ini").string();
    std::string reason;
    IniFile file;
    ASSERT_TRUE(file.Load(path, reason)) << reason;  // a missing file reads as empty
    EXPECT_TRUE(file.Lines().empty());
    file.Set("SERIAL", "ComPort", "COM3");
    ASSERT_TRUE(file.Save(path, reason)) << reason;

    IniFile again;
    ASSERT_TRUE(again.Load(path, reason)) << reason;
    EXPECT_EQ(again.Get("serial", "comport", ""), "COM3");

    // A save that cannot be made reports it and leaves the old file whole.
    EXPECT_FALSE(file.Save((folder.Path() / "no such folder" / "x.ini").string(), reason));
    EXPECT_FALSE(reason.empty());

    // The file is one byte over the limit, so Load fails with a reason and leaves `again` empty
    // even though it held a file before.
    folder.Write("big.ini", std::string(IniFile::kMaxFileBytes + 1, 'x'));
    reason.clear();
    EXPECT_FALSE(again.Load((folder.Path() / "big.ini").string(), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(again.Lines().empty());
}

}  // namespace
