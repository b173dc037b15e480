#include "storage/TagDatabaseReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

#include "storage/TagFileModel.h"
#include "support/RecordingReportWindow.h"
#include "support/ScratchFolder.h"

namespace {

constexpr TagMessage kBad{kTagLead, "Bad value"};
constexpr TagMessage kCareful{kTagLead, "Careful\r\n"};

// REC,<action>[,...]: the second field says what the record does.
TagOutcome ReadTestRecord(TagReadContext& context) {
    std::string_view action;
    if (!context.Next(action)) return TagOutcome::Failed;
    if (action == "fail") {
        context.Error(kBad, action);
        return TagOutcome::Failed;
    }
    if (action == "refuse") {
        context.Error(kBad, 42);
        return TagOutcome::Refused;
    }
    if (action == "warn") {
        context.Warning(kCareful, action);
        return TagOutcome::Stored;
    }
    if (action == "value") {
        std::string_view value;
        context.Next(value);
        context.Error(kBad, value);
        return TagOutcome::Refused;
    }
    if (action == "ignore") return TagOutcome::Ignored;
    return TagOutcome::Stored;
}

// PASS,<user>,<password>: a record with a secret third field that refuses every line.
TagOutcome ReadSecretRecord(TagReadContext& context) {
    std::string_view user, password;
    if (!context.Next(user) || !context.Next(password)) return TagOutcome::Failed;
    context.Error(kBad, password);
    return TagOutcome::Refused;
}

const TagRecordRow kRows[] = {
    {"REC", ReadTestRecord},
    {"PASS", ReadSecretRecord, nullptr, nullptr, TagSecretField(3), false, TagFieldSplit::Tokens, 2},
};

class TagDatabaseReaderTest : public ::testing::Test {
protected:
    // Reads the bytes as a file; errorText mode when withText.
    int Read(const std::string& bytes, bool withText) {
        folder.Write("db.vnx", bytes);
        text.clear();
        return ReadTagDatabaseFile(model, (folder.Path() / "db.vnx").string(), withText ? &text : nullptr, &windows, kRows);
    }
    std::string WindowText() const { return windows.Last() ? windows.Last()->text : std::string(); }

    testsupport::ScratchFolder folder;
    testsupport::RecordingReportFactory windows;
    TagFileModel model;
    std::string text;
};

const std::string kTitleLine = "Tag Database Import Errors\r\n";

TEST(TagLineTokenizerTest, RunsOfSeparatorsCollapse) {
    TagLineTokenizer tokens("DIN,,5,, x ,\n");
    EXPECT_EQ(tokens.Next(), "DIN");
    EXPECT_EQ(tokens.Next(), "5");
    EXPECT_EQ(tokens.Next(), " x ");
    EXPECT_EQ(tokens.Count(), 3);
    EXPECT_FALSE(tokens.Next().has_value());
    EXPECT_FALSE(tokens.Last().has_value());
    EXPECT_EQ(tokens.Line(), "DIN,,5,, x ,\n");
    TagLineTokenizer empty(",,,\n");
    EXPECT_FALSE(empty.Next().has_value());
}

TEST_F(TagDatabaseReaderTest, OutcomesReportAndResultBitsInBothModes) {
    struct Case {
        const char* file;
        std::string report;  // after the title line
        int withText;
        int withoutText;
        bool shown;
    };
    const Case cases[] = {
        {"REC,ok\r\n", "", 0, 0, false},
        {"REC,ignore\r\nOTHER,fail\r\n", "", 0, 0, false},
        {"REC,fail\r\nREC,ok\r\n",
         "\r\nTAG: REC,fail\n\r\n  fail - Bad value\r\n\r\nTAG: REC,fail\n\r\n  fail - Syntax of tag is incorrect", 2, 0, true},
        {"REC,ok\nREC,fail\n",  // a failed last line no longer refuses the file
         "\r\nTAG: REC,fail\n\r\n  fail - Bad value\r\n\r\nTAG: REC,fail\n\r\n  fail - Syntax of tag is incorrect", 2, 0, true},
        {"REC,refuse\r\n", "\r\nTAG: REC,refuse\n\r\n  42 - Bad value", 2, 0, true},
        // A warning (a line refused, a reference dropped, a value changed) is not left unseen.
        {"REC,warn\r\n", "\r\nTAG: REC,warn\n\r\n  warn - Careful\r\n", 1, 0, true},
        {"REC\r\n", "\r\n\r\nTAG: REC\n\r\n  (null) - Syntax of tag is incorrect", 2, 0, true},
        {",,,\r\nREC,warn", "\r\n\r\nTAG: ,,,\n\r\n  (null) - Syntax of tag is incorrect\r\nTAG: REC,warn\r\n  warn - Careful\r\n", 3, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.file, true), c.withText) << c.file;
        EXPECT_EQ(text, kTitleLine + c.report) << c.file;
        const std::size_t before = windows.made.size();
        EXPECT_EQ(Read(c.file, false), c.withoutText) << c.file;
        ASSERT_EQ(windows.made.size(), before + 1);
        const auto& window = *windows.Last();
        EXPECT_EQ(window.title, "Tag Database Import Errors");
        EXPECT_EQ(window.margins[0], 100);
        EXPECT_EQ(window.text, "\r\n" + c.report) << c.file;
        EXPECT_EQ(window.shown, c.shown) << c.file;
        EXPECT_EQ(window.closed, !c.shown) << c.file;
    }
}

TEST_F(TagDatabaseReaderTest, LineEndsMarksAndBlankLines) {
    // LF and CR LF files read alike; a byte-order mark is skipped; blank lines are silent.
    EXPECT_EQ(Read("\xEF\xBB\xBFREC,refuse\r\n\r\n\n\r\nREC,refuse\nREC,refuse\r", true), 2);
    const std::string one = "\r\nTAG: REC,refuse\n\r\n  42 - Bad value";
    EXPECT_EQ(text, kTitleLine + one + one + "\r\nTAG: REC,refuse\r\n  42 - Bad value");
    // So do LF CR files, also where the CR of a line end is the first byte of a block.
    EXPECT_EQ(Read("REC,refuse\n\rREC,warn\n\r\n\rREC,refuse\n\r", true), 3);
    EXPECT_EQ(text, kTitleLine + one + "\r\nTAG: REC,warn\n\r\n  warn - Careful\r\n" + one);
    // (The file is read in blocks of 256 KiB: here the first ends with the LF.)
    EXPECT_EQ(Read("REC,ok," + std::string(256 * 1024 - 8, 'x') + "\n\rREC,refuse\n\r", true), 2);
    EXPECT_EQ(text, kTitleLine + one);
    // A file without any LF ends its lines with CR alone.
    EXPECT_EQ(Read("\xEF\xBB\xBFREC,refuse\rREC,warn\r\rREC,refuse", true), 3);
    EXPECT_EQ(text, kTitleLine + one + "\r\nTAG: REC,warn\n\r\n  warn - Careful\r\n" + "\r\nTAG: REC,refuse\r\n  42 - Bad value");

    // The whole file decides, however far into it the first LF stands: here past the blocks
    // the file is read in.
    std::string crOnly;
    while (crOnly.size() < 600 * 1024) crOnly += "REC,ok,some words to make the line longer\r";
    crOnly += "REC,refuse\r";
    EXPECT_EQ(Read(crOnly, true), 2);
    EXPECT_EQ(text, kTitleLine + one);
    EXPECT_EQ(Read(crOnly + "\n", true), 2);
    EXPECT_EQ(text, kTitleLine + "\r\nTAG: REC,ok,some words to make the line longer********\n\r\n  ******** - The line "
                                 "holds a line break (a carriage return alone)");
}

TEST_F(TagDatabaseReaderTest, AControlCharacterInAFieldRefusesTheRecord) {
    // A lone CR may have joined the next line to this one, and so may any other control
    // character: the line is quoted up to the first of them, and neither the rest nor the field
    // that holds it is shown.
    const std::string control =
        "********\n\r\n  ******** - The field holds a carriage return or another control character";
    const std::string lineBreak = "********\n\r\n  ******** - The line holds a line break (a carriage return alone)";
    struct Case {
        std::string file;
        std::string report;  // after the title line
    };
    const Case cases[] = {
        // A lone CR in a CR LF file stays inside its line; a NUL does not end the line.
        {"REC,a\rb,fail\r\nREC,ok\r\n", "\r\nTAG: REC,a" + lineBreak},
        {std::string("REC,fail,\0x\n", 12), "\r\nTAG: REC,fail," + control},
        {"REC,ok,tab\there\n", "\r\nTAG: REC,ok,tab" + control},
        {"REC,ok,\x1APASS,admin,s3cret\n", "\r\nTAG: REC,ok," + control},
        {"REC,ok,\x7F\r\r\n", "\r\nTAG: REC,ok," + lineBreak},
        // The CR names the line, whatever other control character stands before it.
        {"REC,\tx,b\rREC,fail\n", "\r\nTAG: REC," + lineBreak},
        // Unknown records stay silent; a line of a record with secrets whose fields cannot be
        // trusted is masked from its first field that could hold one.
        {"OTHER,a\rb\r\nPASS,admin,s3\rcret\r\n", "\r\nTAG: PASS," + lineBreak},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.file, true), 2) << c.file;
        EXPECT_EQ(text, kTitleLine + c.report) << c.file;
    }
}

// The count line tells errors and warnings apart, so an error behind the kept messages is still
// said.
TEST_F(TagDatabaseReaderTest, TheReportKeepsTheFirstTenThousandMessages) {
    const std::string refused = "\r\nTAG: REC,refuse\n\r\n  42 - Bad value";
    const std::string warned = "\r\nTAG: REC,warn\n\r\n  warn - Careful\r\n";
    struct Case {
        std::string kept;  // the line of the kept messages
        std::string more;  // the lines after them
        std::string keptMessage;
        std::string countLine;
        int result;
        bool shown;
    } cases[] = {
        {"REC,refuse\n", "REC,refuse\nREC,refuse\nREC,refuse\nREC,refuse\nREC,refuse\nREC,warn\n", refused,
         "6 more messages not shown: 5 errors and 1 warning", 3, true},
        {"REC,warn\n", "REC,refuse\n", warned, "1 more message not shown: 1 error and 0 warnings", 3, true},
        {"REC,warn\n", "REC,warn\nREC,warn\n", warned, "2 more messages not shown: 0 errors and 2 warnings", 1, true},
    };
    for (const Case& c : cases) {
        std::string file;
        for (int i = 0; i < TagImportReport::kMaxMessages; ++i) file += c.kept;
        file += c.more;
        EXPECT_EQ(Read(file, true), c.result) << c.countLine;
        std::string expected = kTitleLine;
        for (int i = 0; i < TagImportReport::kMaxMessages; ++i) expected += c.keptMessage;
        expected += "\r\n\r\n" + c.countLine + " (the report keeps the first 10000).\r\n";
        EXPECT_EQ(text, expected);
        EXPECT_EQ(Read(file, false), 0);
        EXPECT_EQ(windows.Last()->text, "\r\n" + expected.substr(kTitleLine.size()));
        EXPECT_EQ(windows.Last()->shown, c.shown);
    }
}

// A line is read whole, but the report quotes at most a few hundred characters of it and of
// its value, marking the cut: a file of long damaged lines gives a report far smaller than
// itself.
TEST_F(TagDatabaseReaderTest, LongLinesAreReadWholeAndQuotedCut) {
    const std::string tail(100000, 'x');
    EXPECT_EQ(Read("REC,fail," + tail + "\r\nREC,refuse\r\n", true), 2);
    const std::string cut =
        "REC,fail," + tail.substr(0, TagImportReport::kMaxQuoted - 9) + " [... 99709 more characters cut]\n";
    EXPECT_NE(text.find("TAG: " + cut + "\r\n  fail - Bad value"), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("TAG: REC,refuse"), std::string::npos);
    EXPECT_EQ(text.find("TAG: x"), std::string::npos);
    EXPECT_LT(text.size(), 2000u);

    // The value is cut as the line is; a UTF-8 character is never split, and the mark counts
    // characters.
    const std::string wide = "REC,value," + std::string(TagImportReport::kMaxQuoted - 11, 'y') + "\xC3\xA9" + tail;
    EXPECT_EQ(Read(wide + "\n", true), 2);
    const std::string kept = wide.substr(0, TagImportReport::kMaxQuoted - 1);
    EXPECT_NE(text.find("TAG: " + kept + " [... 100001 more characters cut]\n\r\n  " +
                        wide.substr(10, TagImportReport::kMaxQuoted) + " [... 99991 more characters cut] - "),
              std::string::npos)
        << text.substr(0, 900);

    std::string file;
    for (int i = 0; i < 200; ++i) file += "REC,ok,\t" + tail + "\n";
    EXPECT_EQ(Read(file, true), 2);
    EXPECT_LT(text.size(), file.size() / 50);
    EXPECT_EQ(text.find(tail.substr(0, TagImportReport::kMaxQuoted + 1)), std::string::npos);
}

// The cut steps back only over the bytes of a well-formed UTF-8 character that it would split;
// a byte of no valid character (a Latin-1 letter, a stray continuation byte, an overlong or cut
// short sequence) counts as one character.
TEST(TagImportReportTest, TheCutMarkSplitsNoCharacterAndCountsEveryOtherByteAsOne) {
    const std::size_t max = TagImportReport::kMaxQuoted;
    const std::string z(max, 'z');
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {std::string(600, '\xA3'), std::string(max, '\xA3') + " [... 300 more characters cut]"},
        {std::string(600, '\xA3') + "\n", std::string(max, '\xA3') + " [... 300 more characters cut]\n"},
        {z.substr(1) + "\xA3\xA3", z.substr(1) + "\xA3 [... 1 more character cut]"},
        {z.substr(1) + "\xE9t\xE9", z.substr(1) + "\xE9 [... 2 more characters cut]"},
        {z.substr(1) + "\xC3\xA9\n", z.substr(1) + " [... 1 more character cut]\n"},
        {z + "\xC3\xA9\n", z + " [... 1 more character cut]\n"},
        {z.substr(2) + "\xF0\x9F\x98\x80" "a", z.substr(2) + " [... 2 more characters cut]"},
        {z.substr(1) + "\xC0\x80", z.substr(1) + "\xC0 [... 1 more character cut]"},
        {z.substr(1) + "\xED\xA0\x80", z.substr(1) + "\xED [... 2 more characters cut]"},
        {z.substr(2) + "\xE2\x82zz", z.substr(2) + "\xE2\x82 [... 2 more characters cut]"},
        {z + "\n", z + "\n"},
        {z + "\xC3\xA9", z + " [... 1 more character cut]"},
    };
    for (const Case& c : cases) EXPECT_EQ(TagImportReport::Quoted(c.text), c.quoted) << c.text.substr(max - 4);
}

TEST_F(TagDatabaseReaderTest, AFileThatCannotBeOpenedIsAFailure) {
    const std::string path = (folder.Path() / "missing.vnx").string();
    EXPECT_EQ(ReadTagDatabaseFile(model, path, &text, &windows, kRows), 2);
    EXPECT_NE(text.find(path), std::string::npos);
    EXPECT_NE(text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(ReadTagDatabaseFile(model, path, nullptr, &windows, kRows), 2);
    EXPECT_TRUE(windows.Last()->shown);
    EXPECT_NE(windows.Last()->text.find(path), std::string::npos);
}

// None of these may block, be read to its end or end the program: each is refused at once.
TEST_F(TagDatabaseReaderTest, SpecialAndOverSizeFilesAreRefused) {
    const auto fifo = folder.Path() / "pipe.vnx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto device = folder.Path() / "zero.vnx";
    std::filesystem::create_symlink("/dev/zero", device);
    const auto huge = folder.Path() / "huge.vnx";
    folder.Write("huge.vnx", "REC,ok\n");
    std::filesystem::resize_file(huge, (std::uintmax_t{1} << 30) + 1);  // sparse
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {fifo, "it is not a regular file"},
        {device, "it is not a regular file"},
        {huge, "The file is larger than 1 GiB"},
        {folder.Path(), "it is a folder"},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(ReadTagDatabaseFile(model, path.string(), &text, &windows, kRows), 2) << path;
        EXPECT_EQ(text, kTitleLine + "\r\nThe tag database " + path.string() + " cannot be read: " + reason + "\r\n");
        EXPECT_EQ(ReadTagDatabaseFile(model, path.string(), nullptr, &windows, kRows), 2) << path;
        EXPECT_TRUE(windows.Last()->shown);
    }
}

TEST_F(TagDatabaseReaderTest, EmptyFileAndNoWindowFactory) {
    EXPECT_EQ(Read("", false), 0);
    EXPECT_TRUE(windows.Last()->closed);
    folder.Write("db.vnx", "REC,fail\n");
    EXPECT_EQ(ReadTagDatabaseFile(model, (folder.Path() / "db.vnx").string(), nullptr, nullptr, kRows), 0);
}

// The line is masked from the user name, the record's first free text, on.
TEST_F(TagDatabaseReaderTest, SecretFieldsAreMaskedInTheReport) {
    EXPECT_EQ(Read("PASS,admin,s3cret,tail\r\n", true), 2);
    EXPECT_EQ(text, kTitleLine + "\r\nTAG: PASS,********\n\r\n  ******** - Bad value");
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
}

}  // namespace
