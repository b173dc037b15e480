// The custom inspect window file: preparation of lines (quotes, blanks, delimiters), keywords in
// their order, data line fields, groups, counters, the caps and limits, and the problems the
// user is shown for refused lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/util/ProgramFolders.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "support/ScratchFolder.h"

namespace {

using Line = TlvCustomDataLine;

// Parses text without touching the disk. With no MENU= line, the menu text falls back to this
// path.
std::unique_ptr<TlvCustomInspectWindow> Parse(const std::string& text) {
    auto window = std::make_unique<TlvCustomInspectWindow>("/tmp/x.ciw");
    window->LoadText(text);
    return window;
}

// The rows of data lines as "DEVICE|ADDRESS|type|size|display|access|label".
std::string Describe(const Line& line) {
    // Checks run from markers down, and each line gets the first description that fits. A title is
    // a line of data type 0 with no address and no device name.
    if (line.IsBeginMarker()) return "<begin>";
    if (line.IsEndMarker()) return "<end>";
    if (line.HasNoValue()) return "<blank>";
    if (line.GetDataType() == 0 && !line.HasAddress() && line.GetDeviceName().empty()) return "title:" + line.GetLabel();
    char address[16];
    // The address is printed in upper-case hex with no prefix or padding, so address 0x10 prints
    // as "10".
    std::snprintf(address, sizeof address, "%X", line.GetAddress());
    return line.GetDeviceName() + "|" + address + "|" + std::to_string(line.GetDataType()) + "|" +
           std::to_string(line.GetSize()) + "|" + std::to_string(line.GetDisplay()) + "|" +
           std::to_string(line.GetAccess()) + "|" + line.GetLabel();
}

std::vector<std::string> Rows(const TlvCustomInspectWindow& window) {
    std::vector<std::string> rows;
    for (const Line& line : window.Lines()) rows.push_back(Describe(line));
    return rows;
}

TEST(CustomInspectWindowFile, LinesArePreparedAndSplitAsTheDelimiterSays) {
    // Each case is a file and the rows it should give. Device names come out upper-cased ("dev" as
    // DEV), and a type without ;size takes size 4.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> rows;
    } cases[] = {
        {"blanks outside quotes go, inside they stay",
         "dev1, F0300020 , UINT, UINT, R, \"Unit type, as read\"\n",
         {"DEV1|F0300020|19|4|2|1|Unit type, as read"}},
        {"DELIM=SPACE: runs of blanks separate, quoted blanks stay",
         "DELIM=SPACE\n  dev   F0300020 INT;4  INT   RW \"Two words\" ignored\n",
         {"DEV|F0300020|3|4|1|3|Two words"}},
        {"DELIM=TAB: commas are ordinary characters",
         "DELIM=TAB\ndev\tF0D80000\tTEXT;16\tTEXT\tW\tName,with,commas\n",
         {"DEV|F0D80000|8|16|4|2|Name,with,commas"}},
        {"DELIM=COMMA after another one brings the comma back",
         "DELIM=TAB\nDELIM=COMMA\ndev,F0D80000,BOOL;2,TEXT;Open;Closed,R,Valve\n",
         {"DEV|F0D80000|11|2|4|1|Valve"}},
        {"two delimiters in a row shift the fields",
         "dev,,F0300020,UINT,INT,R,Label\n", {"DEV|F0300020|19|4|1|1|Label"}},
        {"a keyword inside a label makes the line that keyword's",
         "dev,F0300020,UINT,UINT,R,BLANK=here\n", {"<blank>"}},
        {"fewer than six fields: silently no line", "dev,F0300020,UINT,UINT,R\n", {}},
        {"comments and empty lines", "; dev,F0300020,UINT,UINT,R,x\n\n\r\n", {}},
        {"CRLF line ends and a type without a size",
         "CATEGORY=Main\r\ndev,10,FLOAT,FLOAT,r,Value\r\n", {"title:Main", "DEV|10|4|4|3|1|Value"}},
    };
    for (const Case& c : cases) {
        const auto window = Parse(c.file);
        EXPECT_EQ(c.rows, Rows(*window)) << c.name;
        // Every case must also leave no problem, including the short line that is silently dropped
        // and the comments.
        EXPECT_TRUE(window->Problems().empty()) << c.name << ": " << window->Problems().front();
    }
}

TEST(CustomInspectWindowFile, KeywordsSetMenuDefaultDeviceTitlesAndTexts) {
    const auto window = Parse(
        "DEFAULT,F0300020,UINT,HEX,R,Before\n"
        "DEFDEVICENAME=Plant-1\n"
        "MENU=\"Boiler house\"\n"
        "CATEGORY=\"%DEFDEVICENAME% status\"\n"
        "DEFAULT,F0300024,BOOL,TEXT;On;Off,RW,After\n"
        "auto,F0300028,UINT,%08lX,R,Own\n");
    // Four lines: Before, the title, After and Own. The MENU= and DEFDEVICENAME= lines add no
    // line.
    ASSERT_EQ(4u, window->Lines().size());
    EXPECT_EQ("", window->Lines()[0].GetDeviceName()) << "DEFAULT before its line stands for no name";
    EXPECT_EQ("title:Plant-1 status", Describe(window->Lines()[1]));
    EXPECT_EQ("Plant-1", window->Lines()[2].GetDeviceName()) << "the default name as written";
    EXPECT_EQ("On", window->Lines()[2].GetTrueText());
    EXPECT_EQ("Off", window->Lines()[2].GetFalseText());
    // A display that matches none of the known names is kept as the line's own format.
    EXPECT_EQ("%08lX", window->Lines()[3].GetOwnFormat());
    EXPECT_EQ(Line::kOwnFormat, window->Lines()[3].GetDisplay());
    EXPECT_EQ("Boiler house", window->GetMenuText());
    // Writable because After is RW.
    EXPECT_TRUE(window->IsWritable());
    std::vector<std::string> names;
    for (const auto& [name, client] : window->Devices()) names.push_back(name);
    // Device keys are sorted and unique: the empty name from Before, AUTO from "auto" upper-cased,
    // and Plant-1 as written.
    EXPECT_EQ((std::vector<std::string>{"", "AUTO", "Plant-1"}), names);

    const auto plain = Parse("dev,F0300020,UINT,UINT,R,x\n");
    EXPECT_EQ("/tmp/x.ciw", plain->GetMenuText()) << "no MENU= line: the full path";
    // Only R lines, so the window is not writable.
    EXPECT_FALSE(plain->IsWritable());
}

TEST(CustomInspectWindowFile, GroupsRepeatTheirLinesAtIncreasingAddresses) {
    const auto window = Parse(
        "BEGINGROUP=\"ADDRINC:0x40,ITERATIONS:3\"\n"
        "dev,F0600000,FLOAT,FLOAT,R,Value\n"
        "BLANK=\n"
        "dev,F0600004,UINT,UINT,R,Count\n"
        "ENDGROUP=\n");
    // The first copy sits between the begin and end markers. ITERATIONS - 1 further copies follow
    // the end marker, each ADDRINC further on: 0xF0600000, then 0xF0600040, then 0xF0600080. Blank
    // lines repeat too; markers do not.
    EXPECT_EQ((std::vector<std::string>{"<begin>", "DEV|F0600000|4|4|3|1|Value", "<blank>", "DEV|F0600004|19|4|2|1|Count",
                                        "<end>", "DEV|F0600040|4|4|3|1|Value", "<blank>", "DEV|F0600044|19|4|2|1|Count",
                                        "DEV|F0600080|4|4|3|1|Value", "<blank>", "DEV|F0600084|19|4|2|1|Count"}),
              Rows(*window));
    EXPECT_TRUE(window->Problems().empty());

    // Decimal values; a comma outside quotes in a comma-delimited file opens no group.
    EXPECT_EQ(4u, Parse("DELIM=TAB\nBEGINGROUP=ADDRINC:16,ITERATIONS:2\ndev\t10\tINT\tINT\tR\tx\nENDGROUP=\n")
                      ->Lines().size());
    // Unquoted, the comma splits the keyword's value, so BEGINGROUP opens nothing and only the
    // data line remains.
    const auto unquoted = Parse("BEGINGROUP=ADDRINC:0x40,ITERATIONS:3\ndev,10,INT,INT,R,x\nENDGROUP=\n");
    EXPECT_EQ((std::vector<std::string>{"DEV|10|3|4|1|1|x"}), Rows(*unquoted));
    ASSERT_EQ(1u, unquoted->Problems().size()) << "the ENDGROUP after it is stray";
    EXPECT_EQ("File problem at line 3: ENDGROUP without an open group is ignored", unquoted->Problems()[0]);

    // A group line that opens nothing inside an open group leaves that group's repetition alone
    // (it once made the copies count wrap around and never end).
    for (const char* inner : {"ITERATIONS:0", "ITERATIONS:$4", "ITERATIONS:-2", "ITERATIONS:5000"}) {
        // Each inner BEGINGROUP fails to open, so the ENDGROUP closes the outer group, which makes
        // its single extra copy at +0x40.
        const auto nested = Parse(std::string("BEGINGROUP=\"ADDRINC:0x40,ITERATIONS:2\"\n"
                                              "dev,F0600000,FLOAT,FLOAT,R,Value\n"
                                              "BEGINGROUP=\"ADDRINC:0x40,") + inner + "\"\nENDGROUP=\n");
        EXPECT_EQ((std::vector<std::string>{"<begin>", "DEV|F0600000|4|4|3|1|Value", "<end>", "DEV|F0600040|4|4|3|1|Value"}),
                  Rows(*nested))
            << inner;
    }
}

TEST(CustomInspectWindowFile, CountersNumberLabelsThroughTheWindow) {
    // N starts at 1 and steps by 2, and each %N% takes the current value and then steps: the title
    // gets 1, the copies get 3 and 5, then 7 and 9, and the last line gets 11. F starts at 0.5,
    // steps by 0.25, and prints with six decimals. bad(1;2) is not taken, so %bad% stays literal.
    const auto window = Parse(
        "DELIM=TAB\n"
        "IVAR=N(1,2)\n"
        "FVAR=F(0.5,0.25)\n"
        "CATEGORY=\"Block %N%\"\n"
        "BEGINGROUP=ADDRINC:4,ITERATIONS:2\n"
        "dev\t10\tINT\tINT\tR\t\"Point %N% and %N% at %F%\"\n"
        "ENDGROUP=\n"
        "IVAR=bad(1;2)\n"
        "dev\t20\tINT\tINT\tR\t\"%bad% %N%\"\n");
    std::vector<std::string> labels;
    for (const Line& line : window->Lines())
        if (!line.IsMarker()) labels.push_back(line.GetLabel());
    EXPECT_EQ((std::vector<std::string>{"Block 1", "Point 3 and 5 at 0.500000", "Point 7 and 9 at 0.750000",
                                        "%bad% 11"}),
              labels);
}

TEST(CustomInspectWindowFile, CounterNamesAreFoundAmongOtherPercentSigns) {
    struct Case {
        std::string label;
        std::string expanded;
    } cases[] = {
        {"50% of %N%", "50% of 1"},              // a lone sign opens no name
        {"%%N%%", "%2%"},                        // nor do two in a row
        {"%X%N%", "%X3"},                        // an unknown name's closing sign opens the next
        {"%N%%N%", "45"},
        {"%Same%/%Same%", "7/8"},                // the integer counter of a shared name
        {"%F%", "0.500000"},
        {"%N", "%N"},
        {"no signs", "no signs"},
    };
    // N counts across all titles in order, so each case's number depends on the cases before it:
    // 1, 2, 3, then 4 and 5. The later IVAR=Same(100,1) does not replace the first Same.
    std::string file = "DELIM=TAB\nIVAR=N(1,1)\nIVAR=Same(7,1)\nFVAR=Same(0.5,1)\nIVAR=Same(100,1)\nFVAR=F(0.5,1)\n";
    // Each label becomes a title of its own through CATEGORY, one line per case.
    for (const Case& c : cases) file += "CATEGORY=\"" + c.label + "\"\n";
    const auto window = Parse(file);
    std::vector<std::string> labels;
    for (const Line& line : window->Lines()) labels.push_back(line.GetLabel());
    ASSERT_EQ(std::size(cases), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(cases[i].expanded, labels[i]) << cases[i].label;
}

TEST(CustomInspectWindowFile, LimitsRefuseLinesAndEveryProblemNamesItsLine) {
    struct Case {
        std::string line;
        std::string problem;
    } cases[] = {
        {"dev,10,TEXT;0,TEXT,R,x", "the size 0 is not within 1 to 1024"},
        {"dev,10,BYTE;1025,HEX,R,x", "the size 1025 is not within 1 to 1024"},
        {"dev,10,INT;2,INT,R,x", "INT, UINT and FLOAT values need size 4"},
        {"dev,10,FLOAT;8,FLOAT,R,x", "INT, UINT and FLOAT values need size 4"},
        {"dev,10,BYTE;3,HEX,R,x", "HEX display needs size 4 or more"},
        {"dev,10,BYTE;6,IP,R,x", "IP display needs size 4"},
        {"dev,10,UINT,%0123456789012345d,R,x", "the display \"%0123456789012345d\" is longer than 15 characters"},
        {"dev,10,BOOL,TEXT;On;" + std::string(32, 'f') + ",R,x", "a true or false text is longer than 31 characters"},
        {"dev,zz,UINT,UINT,R,x", "the address \"zz\" is not a hexadecimal number"},
        {"ENDGROUP=", "ENDGROUP without an open group is ignored"},
        {"BEGINGROUP=\"ADDRINC:4,ITERATIONS:4097\"", "a group of 4097 iterations is more than 4096; no group is made"},
    };
    for (const Case& c : cases) {
        const auto window = Parse("CATEGORY=Top\n;comment\n" + c.line + "\n");
        EXPECT_EQ(1u, window->Lines().size()) << c.line;
        ASSERT_EQ(1u, window->Problems().size()) << c.line;
        EXPECT_EQ("File problem at line 3: " + c.problem, window->Problems()[0]);
    }
    // At the limits the lines are taken.
    const auto fits = Parse("dev,10,BYTE;1024,HEX,R,x\ndev,10,TEXT;1,TEXT,R,x\ndev,10,UINT,%0123456789012d,R,x\n"
                            "dev,10,BOOL,TEXT;On;" + std::string(31, 'f') + ",R,x\n"
                            "BEGINGROUP=\"ADDRINC:4,ITERATIONS:4096\"\ndev,10,INT,INT,R,x\nENDGROUP=\n");
    EXPECT_TRUE(fits->Problems().empty()) << fits->Problems().front();
    // Four single lines, plus the begin marker, the data line, the end marker and 4095 further
    // copies.
    EXPECT_EQ(4u + 1 + 1 + 1 + 4095, fits->Lines().size());
}

TEST(CustomInspectWindowFile, TheWindowStopsAtTenThousandLines) {
    // A group whose copies would pass the cap makes none.
    const auto big = Parse("BEGINGROUP=\"ADDRINC:4,ITERATIONS:4000\"\ndev,10,INT,INT,R,a\ndev,14,INT,INT,R,b\n"
                           "dev,18,INT,INT,R,c\nENDGROUP=\ndev,99,INT,INT,R,after\n");
    EXPECT_EQ(6u, big->Lines().size());
    ASSERT_EQ(1u, big->Problems().size());
    EXPECT_EQ("File problem at line 5: the group's copies would take the window past 10000 lines; they are not made",
              big->Problems()[0]);

    // Lines past the cap are dropped, with one problem.
    std::string file;
    for (int i = 0; i < 10002; ++i) file += "BLANK=\n";
    file += "MENU=\"Still read\"\n";
    const auto many = Parse(file);
    EXPECT_EQ(TlvCustomInspectWindow::kMaxLines, many->Lines().size());
    ASSERT_EQ(1u, many->Problems().size());
    EXPECT_EQ("File problem at line 10001: the window has 10000 lines; this line and those after it are left out",
              many->Problems()[0]);
    EXPECT_EQ("Still read", many->GetMenuText());

    // Counters are bounded too.
    std::string counters;
    for (int i = 0; i < 1001; ++i) counters += "IVAR=\"C" + std::to_string(i) + "(1,1)\"\n";
    const auto counted = Parse(counters + "dev,10,INT,INT,R,\"%C999% %C1000%\"\n");
    ASSERT_EQ(1u, counted->Problems().size());
    EXPECT_EQ("File problem at line 1001: more than 1000 counters of a kind; this one is ignored",
              counted->Problems()[0]);
    EXPECT_EQ("1 %C1000%", counted->Lines()[0].GetLabel());
}

TEST(CustomInspectWindowFile, LongLinesAreReadInPiecesOf510Characters) {
    // The first piece is 510 characters of a label-less line; the rest of the physical line is
    // read as a line of its own: a title.
    const std::string first = "dev,10,INT,INT,R," + std::string(510 - 17, 'x');
    const auto window = Parse(first + "CATEGORY=Tail\nBLANK=\n");
    // Three lines: the data line, the title and the blank.
    ASSERT_EQ(3u, window->Lines().size());
    EXPECT_EQ(std::string(510 - 17, 'x'), window->Lines()[0].GetLabel());
    EXPECT_EQ("title:Tail", Describe(window->Lines()[1]));
}

TEST(CustomInspectWindowFile, LoadReadsTheFileAndTheShippedSampleUsesEveryKeyword) {
    testsupport::ScratchFolder folder;
    // A missing file fails to load and leaves no lines. An empty path fails as well.
    TlvCustomInspectWindow missing((folder.Path() / "none.ciw").string());
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.Lines().empty());
    TlvCustomInspectWindow empty("");
    EXPECT_FALSE(empty.Load());

    const std::string sample = GetProgramFolder() + "/samples/Sample.ciw";
    TlvCustomInspectWindow window(sample);
    ASSERT_TRUE(window.Load());
    EXPECT_TRUE(window.Problems().empty()) << window.Problems().front();
    EXPECT_NE(sample, window.GetMenuText());
    // One flag per kind of line: a title (no address, a value, not a marker), a blank, a group's
    // end marker, and a label that was expanded by a counter, containing "2.5" with no % left.
    bool title = false, blank = false, group = false, counted = false;
    // One count per display value 0 to 9; every one must be used by some addressed line.
    std::vector<int> displays(10, 0);
    for (const Line& line : window.Lines()) {
        title |= !line.HasAddress() && !line.HasNoValue() && !line.IsMarker();
        blank |= line.HasNoValue() && !line.IsMarker();
        group |= line.IsEndMarker();
        counted |= line.GetLabel().find('%') == std::string::npos && line.GetLabel().find("2.5") != std::string::npos;
        if (line.HasAddress()) ++displays[static_cast<std::size_t>(line.GetDisplay())];
    }
    EXPECT_TRUE(title && blank && group && counted);
    for (int display = 0; display < 10; ++display) EXPECT_GT(displays[static_cast<std::size_t>(display)], 0) << display;
    EXPECT_TRUE(window.IsWritable());

    // The status lines read where the status area declares its values.
    const std::map<std::string, std::string> statusOf = {
        {"Unit type", "Unit Type"},
        {"Firmware version", "Firmware Version"},
        {"IP address", "Ethernet 1 IP Address"},
        {"MAC address", "Ethernet 1 MAC Address"},
        {"Time since power-up", "Elapsed Time Since Powerup"},
        {"Power-up flag", "Powerup Clear Flag (PUC needed)"}};
    // Maps each field label the status area declares to its address, so each sample label can be
    // compared with the address its field declares.
    CMM_StatusRead status;
    std::map<std::string, std::uint32_t> declared;
    for (const MMFieldInfo& field : status.DescribeFields()) declared.emplace(field.label, field.address);
    std::size_t matched = 0;
    for (const Line& line : window.Lines()) {
        const auto it = statusOf.find(line.GetLabel());
        if (it == statusOf.end()) continue;
        // Each mapped field label must be declared exactly once.
        ASSERT_EQ(declared.count(it->second), 1u) << it->second;
        EXPECT_EQ(line.GetAddress(), declared[it->second]) << line.GetLabel();
        ++matched;
    }
    // All six sample labels were found.
    EXPECT_EQ(matched, statusOf.size());
}

}  // namespace
