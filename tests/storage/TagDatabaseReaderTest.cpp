#include "storage/TagDatabaseReader.h"

#include <gtest/gtest.h>

#include <string>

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
    {"PASS", ReadSecretRecord, nullptr, nullptr, TagSecretField(3), false, TagFieldSplit::Tokens, 4},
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
        {"REC,warn\r\n", "\r\nTAG: REC,warn\n\r\n  warn - Careful\r\n", 1, 0, false},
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
    // A CR inside a line is kept; a NUL does not end the line.
    EXPECT_EQ(Read(std::string("REC,a\rb,fail\r\nREC,fa\0il,x\r\n", 27), true), 0);
    EXPECT_EQ(Read(std::string("REC,fail,\0x\n", 12), true), 2);
    EXPECT_NE(text.find(std::string("REC,fail,\0x\n", 12)), std::string::npos);
}

TEST_F(TagDatabaseReaderTest, LongLinesAreReadWhole) {
    const std::string tail(100000, 'x');
    EXPECT_EQ(Read("REC,fail," + tail + "\r\nREC,refuse\r\n", true), 2);
    EXPECT_NE(text.find("TAG: REC,fail," + tail + "\n\r\n  fail - Bad value"), std::string::npos);
    EXPECT_NE(text.find("TAG: REC,refuse"), std::string::npos);
    EXPECT_EQ(text.find("TAG: x"), std::string::npos);
}

TEST_F(TagDatabaseReaderTest, AFileThatCannotBeOpenedIsAFailure) {
    const std::string path = (folder.Path() / "missing.vnx").string();
    EXPECT_EQ(ReadTagDatabaseFile(model, path, &text, &windows, kRows), 2);
    EXPECT_NE(text.find(path), std::string::npos);
    EXPECT_NE(text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(ReadTagDatabaseFile(model, path, nullptr, &windows, kRows), 2);
    EXPECT_TRUE(windows.Last()->shown);
    EXPECT_NE(windows.Last()->text.find(path), std::string::npos);
    // A folder opens but cannot be read.
    EXPECT_EQ(ReadTagDatabaseFile(model, folder.Str(), nullptr, &windows, kRows), 2);
    EXPECT_TRUE(windows.Last()->shown);
}

TEST_F(TagDatabaseReaderTest, EmptyFileAndNoWindowFactory) {
    EXPECT_EQ(Read("", false), 0);
    EXPECT_TRUE(windows.Last()->closed);
    folder.Write("db.vnx", "REC,fail\n");
    EXPECT_EQ(ReadTagDatabaseFile(model, (folder.Path() / "db.vnx").string(), nullptr, nullptr, kRows), 0);
}

TEST_F(TagDatabaseReaderTest, SecretFieldsAreMaskedInTheReport) {
    EXPECT_EQ(Read("PASS,admin,s3cret,tail\r\n", true), 2);
    EXPECT_EQ(text, kTitleLine + "\r\nTAG: PASS,admin,********,tail\n\r\n  ******** - Bad value");
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
}

}  // namespace
