// The records of a unit may stand in any order: every file of the test corpus, its lines shuffled
// within each unit, reads to the database the file itself reads to (the two save to the same
// text) and gives the same messages.
//
// A unit's head (its IOUNIT or IOUNIT2 line) stays first, and an assembly instance keeps its
// member lines behind it. Lines of one keyword whose order the database keeps (the objects of
// the store's arrays: further addresses, SNMP communities, memory-map tags, event messages, ...)
// keep their order among themselves. In a file that reads without a message that is all; in the
// others, points, PID loops and event/reactions keep their order among their kind too: lines
// that contend for one name or position are among them, and the first is the one the reader
// takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "storage/StorageTestSupport.h"

namespace {

using storagetest::FileBytes;
using storagetest::Fixture;
using storagetest::OpenDatabase;

std::string KeywordOf(const std::string& line) { return line.substr(0, line.find_first_of(",\r\n")); }

// The lines whose relative order stays; an empty key for a line that may go anywhere. Points,
// modules, PID loops and event/reactions are items of the data set, which keeps no order of
// reading; every other record fills an object of an array of the store, whose order is the
// file's.
std::string OrderKey(const std::string& keyword, bool contended) {
    if (keyword.rfind("MEMMAP", 0) == 0) return "MEMMAP";
    if (keyword == "PPP" || keyword == "PPP2") return "PPP";
    const bool point = keyword == "DIN" || keyword == "DOUT" || keyword == "AIN" || keyword == "AOUT" || keyword == "MODULE";
    const bool loop = keyword == "PIDLOOP" || keyword == "PIDPAVEX";
    // Event/reactions and their groups contend for names with each other.
    const bool eventReaction = keyword.rfind("EVENTREACTION", 0) == 0;
    if (!point && !loop && !eventReaction) return keyword;
    if (!contended) return {};
    return point ? "POINT" : loop ? "PIDLOOP" : "EVENTREACTION";
}

// The file's lines (each with its line end), shuffled within each unit.
std::string Shuffled(const std::string& text, unsigned seed, bool contended) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find('\n', pos);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    std::mt19937 random(seed);
    std::string out;
    // One unit's lines after its head, as pieces (an instance with its members is one piece).
    std::vector<std::vector<std::string>> pieces;
    const auto flush = [&] {
        // Shuffle, then put the pieces of each order key back in their own order into the
        // places that key's pieces took.
        std::vector<std::size_t> order(pieces.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::map<std::string, std::vector<std::size_t>> byKey;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string key = OrderKey(KeywordOf(pieces[i].front()), contended);
            if (!key.empty()) byKey[key].push_back(i);
        }
        std::map<std::string, std::size_t> next;
        for (std::size_t& slot : order) {
            const std::string key = OrderKey(KeywordOf(pieces[slot].front()), contended);
            if (!key.empty()) slot = byKey[key][next[key]++];
        }
        for (const std::size_t i : order)
            for (const std::string& line : pieces[i]) out += line;
        pieces.clear();
    };
    for (const std::string& line : lines) {
        const std::string keyword = KeywordOf(line);
        if (keyword == "IOUNIT" || keyword == "IOUNIT2") {
            flush();
            out += line;
        } else if (keyword == "ASSEMBLYMEMBER" && !pieces.empty() &&
                   (KeywordOf(pieces.back().front()) == "ASSEMBLYINSTANCE")) {
            pieces.back().push_back(line);
        } else {
            pieces.push_back({line});
        }
    }
    flush();
    return out;
}

// The messages of a report, in order of their text: shuffled lines report in another order.
std::vector<std::string> Messages(const std::string& report) {
    std::vector<std::string> messages;
    for (std::size_t pos = report.find("TAG: "); pos != std::string::npos;) {
        const std::size_t next = report.find("TAG: ", pos + 5);
        std::string message = report.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        while (!message.empty() && (message.back() == '\r' || message.back() == '\n')) message.pop_back();
        messages.push_back(message);
        pos = next;
    }
    std::sort(messages.begin(), messages.end());
    return messages;
}

struct Reading {
    std::string saved;
    std::string report;
};

Reading Read(std::string text) {
    OpenDatabase db;
    Reading r;
    ReadTagDatabaseText(db.model, text, &r.report, nullptr);
    std::string reason;
    if (WriteTagDatabaseText(db.model, r.saved, &reason) != 1) r.saved = "(cannot be saved: " + reason + ")";
    return r;
}

TEST(ShuffledRecordsTest, EveryFileOfTheCorpusReadsAlikeInAnyOrderOfItsUnitsRecords) {
    std::vector<std::filesystem::path> corpus;
    for (const char* name : {"minimal.vnx", "rich.vnx", "empty.vnx"}) corpus.push_back(storagetest::SamplePath(name));
    for (const auto& entry : std::filesystem::directory_iterator(Fixture("")))
        if (entry.path().extension() == ".vnx") corpus.push_back(entry.path());
    ASSERT_GE(corpus.size(), 6u);
    for (const auto& path : corpus) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = FileBytes(path);
        ASSERT_FALSE(text.empty() && path.filename() != "empty.vnx");
        const Reading original = Read(text);
        const bool contended = original.report != "Tag Database Import Errors\r\n";
        for (unsigned seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(seed);
            const std::string shuffled = Shuffled(text, seed, contended);
            ASSERT_EQ(shuffled.size(), text.size());
            const Reading again = Read(shuffled);
            EXPECT_EQ(again.saved, original.saved) << shuffled;
            EXPECT_EQ(Messages(again.report), Messages(original.report)) << shuffled;
            if (HasFailure()) return;
        }
    }
}

}  // namespace

namespace {

class ReadOrderTest : public storagetest::TagFileTest {};

// An event/reaction's name must be no other item's. Read before a point of that name (here a
// later unit's), it is refused as it is when it comes after: the file then saves.
TEST_F(ReadOrderTest, AnEventReactionNamedLikeALaterPointIsRefused) {
    const std::string er =
        "EVENTREACTION,Door,d,0,0x00000000,0x00000008,0x00000000,0x00000000,0x00000000,0,TRUE,FALSE,FALSE,14, "
        ",0x00000000,0,14, ,0x00000000,0,0x00000000,0\n";
    const std::string group = "EVENTREACTIONGROUP,Gate,d,0,0,15\n";
    Read("IOUNIT,1,QM-131,First,d,8,2001,10.0.0.1,FALSE,0.5,TRUE,0\n" + er + group +
         "IOUNIT,1,QM-131,Second,d,8,2001,10.0.0.2,FALSE,0.5,TRUE,0\n"
         "DIN,600,0x0,T,Door,d,0,0,TRUE\nDIN,600,0x0,T,Gate,d,1,0,TRUE\n");
    EXPECT_EQ(Messages(), "\r\nTAG: " + group + "\r\n  Gate - This name is already used" + "\r\nTAG: " + er +
                              "\r\n  Door - This name is already used");
    EXPECT_EQ(db().Count(TlvModelMasks::kEventReactions), 0);
    const std::string saved = Written();
    EXPECT_NE(saved.find(",Door,"), std::string::npos);
    EXPECT_EQ(saved.find("EVENTREACTION"), std::string::npos);
}

}  // namespace
