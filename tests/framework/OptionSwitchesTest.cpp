/*
 * Checks how option switches are parsed from text and where the options file is looked for. A
 * parameterized suite feeds single lines to TlvOptionSwitches::ApplyText and compares four fields
 * with expected values. The untouched object (socket type 1, recent limit 5, PID action 0,
 * kDefaultQuality) is the baseline for anything a line does not set. Other tests cover flag words,
 * reading long lines in 511-character pieces, the ordered list of candidate file paths, reading
 * only the first file found, and expanding %c in completion text.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/util/CompletionText.h"
#include "framework/util/OptionSwitches.h"
#include "support/ScratchFolder.h"

namespace {

// One input line and the four field values expected after ApplyText runs on a freshly constructed
// object.
struct LineCase {
    const char* text;
    int socketType;
    int maxRecent;
    int pidAction;
    std::array<std::int32_t, 5> quality;
};

// The signalQuality an object holds when its text did not set it; the empty-line case confirms
// these are the constructed values.
const std::array<std::int32_t, 5> kDefaultQuality{10, 20, 30, 40, 50};

class OptionLines : public ::testing::TestWithParam<LineCase> {};

// Every case starts from a new object, so a field the line leaves alone must still hold its
// default.
TEST_P(OptionLines, SetsOnlyWhatTheLineNames) {
    const LineCase& c = GetParam();
    TlvOptionSwitches options;
    options.ApplyText(c.text);
    EXPECT_EQ(c.socketType, options.socketType);
    EXPECT_EQ(c.maxRecent, options.maxRecentDevices);
    EXPECT_EQ(c.pidAction, options.pidLoopsAction);
    EXPECT_EQ(c.quality, options.signalQuality);
}

// The cases set out the rules. "udp" in any letter case anywhere in a line gives socketType 2. For
// MRU, a bare MRU keeps 5, a non-number or negative gives 0, and 51 or a value that overflows
// clamps to 50. For PIDLOOPSACTION, 3 and -1 give 0. SIGNALQUALITY needs five comma-separated
// numbers, takes a space after "=" but not before a comma, and otherwise keeps the defaults.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionLines,
    ::testing::Values(
        LineCase{"udp\n", 2, 5, 0, kDefaultQuality},
        LineCase{"this sentence mentions a UDP link\r\n", 2, 5, 0, kDefaultQuality},
        LineCase{"MRU=8\n", 1, 8, 0, kDefaultQuality},
        LineCase{"MRU\n", 1, 5, 0, kDefaultQuality},
        LineCase{"MRU=abc\n", 1, 0, 0, kDefaultQuality},
        LineCase{"MRU=-3\n", 1, 0, 0, kDefaultQuality},
        LineCase{"MRU=51\n", 1, 50, 0, kDefaultQuality},
        LineCase{"MRU=99999999999999999999\n", 1, 50, 0, kDefaultQuality},
        LineCase{"PIDLOOPSACTION=2\n", 1, 5, 2, kDefaultQuality},
        LineCase{"PIDLOOPSACTION=3\n", 1, 5, 0, kDefaultQuality},
        LineCase{"PIDLOOPSACTION=-1\n", 1, 5, 0, kDefaultQuality},
        // Both take the number after the first "=": 10 is a limit but no PID action.
        LineCase{"MRU=10 PIDLOOPSACTION=1\n", 1, 10, 0, kDefaultQuality},
        LineCase{"MRU=1 PIDLOOPSACTION\n", 1, 1, 1, kDefaultQuality},
        LineCase{"SIGNALQUALITY=1,2,3,4\n", 1, 5, 0, kDefaultQuality},
        LineCase{"SignalQuality= 5,-6,7,8,9\n", 1, 5, 0, {5, -6, 7, 8, 9}},
        LineCase{"SIGNALQUALITY=5 ,6,7,8,9\n", 1, 5, 0, kDefaultQuality},
        LineCase{"", 1, 5, 0, kDefaultQuality}));

// preserveRamFiles starts at 1 and ftpConnectFlags starts as the passive flag. Each word then sets
// its field to 1, except ftpactive, which leaves ftpConnectFlags at 0, and the two dontpreserve
// words, which set theirs to 0.
TEST(OptionSwitches, FlagsAndTheirDefaults) {
    TlvOptionSwitches options;
    EXPECT_EQ(1, options.preserveRamFiles);
    EXPECT_EQ(TlvOptionSwitches::kFtpPassive, options.ftpConnectFlags);
    // The last word has no trailing newline, so a final unterminated line is still applied.
    options.ApplyText(
        "brevant\ngatedoorlock\nethernetphysicallink\nnokia\nautoassign\nftpactive\n"
        "allowzantisaccess\ndontpreserveramfiles\ndontpreserveflashfiles\ndontbeannoying");
    EXPECT_EQ(1, options.brevantEnabled);
    EXPECT_EQ(1, options.gateDoorLockEnabled);
    EXPECT_EQ(1, options.ethernetPhysicalLinkEnabled);
    EXPECT_EQ(1, options.nokiaEnabled);
    EXPECT_EQ(1, options.autoAssign);
    EXPECT_EQ(0u, options.ftpConnectFlags);
    EXPECT_EQ(1, options.allowZantisAccess);
    EXPECT_EQ(0, options.preserveRamFiles);
    EXPECT_EQ(0, options.preserveFlashFiles);
    EXPECT_EQ(1, options.dontBeAnnoying);
    // No line contains udp, so the socket type stays at 1.
    EXPECT_EQ(1, options.socketType);
}

TEST(OptionSwitches, LongLinesAreReadInPieces) {
    // "UDP" split across the 511-character boundary is found in neither piece.
    TlvOptionSwitches split;
    // With 509 x's, "UD" ends the first 511-character piece and "P" starts the next; with 511 x's
    // the first piece is all x's and "UDP" lands whole in the second.
    split.ApplyText(std::string(509, 'x') + "UDP\n");
    EXPECT_EQ(1, split.socketType);
    TlvOptionSwitches secondPiece;
    secondPiece.ApplyText(std::string(511, 'x') + "UDP\n");
    EXPECT_EQ(2, secondPiece.socketType);
}

// The candidates are the program folder, its parent, and then only the first absolute entry of the
// colon-separated list with a fixed two-level subfolder appended. The relative entry is passed
// over and /etc/xdg after it is not listed. An empty list falls back to /etc/xdg, and the parent
// of /korelix is the root, giving "/Options.def".
TEST(OptionSwitches, CandidatesInOrder) {
    const auto places = OptionsFileCandidates("/opt/korelix/bin", "relative:/etc/site-xdg/:/etc/xdg");
    ASSERT_EQ(3u, places.size());
    EXPECT_EQ("/opt/korelix/bin/Options.def", places[0]);
    EXPECT_EQ("/opt/korelix/Options.def", places[1]);
    EXPECT_EQ("/etc/site-xdg/Talvane/Korel Project/Options.def", places[2]);
    EXPECT_EQ("/etc/xdg/Talvane/Korel Project/Options.def", OptionsFileCandidates("/korelix", "")[2]);
    EXPECT_EQ("/Options.def", OptionsFileCandidates("/korelix", "")[1]);
}

TEST(OptionSwitches, FirstFileFoundIsTheOnlyOneRead) {
    testsupport::ScratchFolder folder;
    folder.Write("bin/Options.def", "MRU=3\n");
    folder.Write("xdg/Talvane/Korel Project/Options.def", "UDP\nMRU=9\n");
    TlvOptionSwitches options;
    // The file in the program folder is found first, so MRU comes from it and the later file's UDP
    // line is never applied; the return value is the path that was read.
    EXPECT_EQ(folder.Str() + "/bin/Options.def",
              ReadOptionsFile(options, folder.Str() + "/bin", folder.Str() + "/xdg"));
    EXPECT_EQ(3, options.maxRecentDevices);
    EXPECT_EQ(1, options.socketType);

    TlvOptionSwitches fromSystem;
    EXPECT_EQ(folder.Str() + "/xdg/Talvane/Korel Project/Options.def",
              ReadOptionsFile(fromSystem, folder.Str() + "/other/bin", folder.Str() + "/xdg"));
    EXPECT_EQ(2, fromSystem.socketType);

    TlvOptionSwitches none;
    // An empty return means no candidate existed, and the object keeps its defaults, such as 5
    // recent devices.
    EXPECT_EQ("", ReadOptionsFile(none, folder.Str() + "/other/bin", folder.Str() + "/nothing"));
    EXPECT_EQ(5, none.maxRecentDevices);
}

// The expected stamp is built with strftime's %c for the same local time, so the check does not
// depend on time zone or locale. Other % sequences, including a trailing lone %, pass through
// unchanged.
TEST(CompletionText, OnlyPercentCIsReplaced) {
    const std::time_t when = 86400 * 365;
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[128];
    std::strftime(stamp, sizeof stamp, "%c", &local);
    EXPECT_EQ(std::string("Analog Point area last read at ") + stamp,
              FormatCompletionText("Analog Point area last read at %c", when));
    EXPECT_EQ("100%s %d %", FormatCompletionText("100%s %d %", when));
}

}  // namespace
