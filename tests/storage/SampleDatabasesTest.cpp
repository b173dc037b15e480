/*
 * Tests that the sample tag databases (empty, minimal and rich) are exactly what the writer makes
 * of their models, and that they read back and write byte for byte. They also check that a saved
 * file survives edits, failed saves, protected files, CR-only line ends, lone carriage returns and
 * random byte changes. Each test fills an OpenDatabase, either from a storagetest builder or
 * through ReadTagDatabaseFile/Text, then compares WrittenText or a written file with FileBytes of
 * a sample. A read result of 0 is taken as clean, and the kTagReadFailed bit as a refused record.
 * Some tests change process-wide state (locale, umask, file modes) and set it back before the
 * checks that follow.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "model/IoUnitEditing.h"
#include "model/TlvModelMasks.h"
#include "platform/AtomicFile.h"
#include "storage/SampleDatabases.h"
#include "support/OrdinaryUser.h"

namespace {

using storagetest::FileBytes;
using storagetest::OpenDatabase;
using storagetest::SamplePath;

// The model's text as a save would write it; the round-trip checks here compare this string with a
// file's bytes.
std::string WrittenText(OpenDatabase& db) { return db.Saved(); }

// The sample as the project writes it; with VARNEL_WRITE_SAMPLES=1 the file in the source tree
// is written anew.
void CheckSample(const char* name, void (*build)(OpenDatabase&)) {
    OpenDatabase db;
    build(db);
    const std::string text = WrittenText(db);
    const char* rewrite = std::getenv("VARNEL_WRITE_SAMPLES");
    const char* testData = std::getenv("VARNEL_TEST_DATA");
    // A rewrite needs both variables, and the flag must be exactly "1"; with the flag set but no
    // test-data path, the sample is still compared.
    if (rewrite && std::string(rewrite) == "1" && testData) {
        // The sample folder is found two levels above the test-data folder. A rewrite run returns
        // before comparing, so it passes whatever the file held.
        std::ofstream(std::filesystem::path(testData) / ".." / ".." / "data" / "samples" / name, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, FileBytes(SamplePath(name))) << name;
}

TEST(SampleDatabasesTest, SamplesAreWhatTheWriterMakesOfTheirModel) {
    CheckSample("minimal.vnx", storagetest::BuildMinimalDatabase);
    CheckSample("rich.vnx", storagetest::BuildRichDatabase);
    // The empty sample is not built; it must simply be a zero-byte file.
    EXPECT_EQ(FileBytes(SamplePath("empty.vnx")), "");
}

TEST(SampleDatabasesTest, SamplesReadBackAndWriteByteForByte) {
    // Also under a German locale (comma as decimal point), where the system has one.
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8"}) {
        // setlocale returns null for a locale the system lacks, and that round is skipped; the two
        // German spellings cover either name the system may use.
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const char* name : {"empty.vnx", "minimal.vnx", "rich.vnx"}) {
            OpenDatabase db;
            // A report-window factory in place of a report string: even a clean read makes exactly
            // one window, and it must come back closed, its text shown on failure.
            testsupport::RecordingReportFactory windows;
            EXPECT_EQ(ReadTagDatabaseFile(db.model, SamplePath(name).string(), nullptr, &windows), 0) << name << locale;
            ASSERT_EQ(windows.made.size(), 1u);
            EXPECT_TRUE(windows.Last()->closed) << windows.Last()->text;
            EXPECT_EQ(WrittenText(db), FileBytes(SamplePath(name))) << name << locale;
        }
    }
    // The locale is process-wide, so it goes back to C before the counts below and before later
    // tests.
    std::setlocale(LC_ALL, "C");
    OpenDatabase db;
    std::string report;
    ASSERT_EQ(ReadTagDatabaseFile(db.model, SamplePath("rich.vnx").string(), &report, nullptr), 0) << report;
    // These counts pin the rich sample's contents; any change to that sample must update them.
    EXPECT_EQ(db.Count(TlvModelMasks::kIoUnits), 6);
    EXPECT_EQ(db.Count(TlvModelMasks::kDigitalPoints), 15);
    EXPECT_EQ(db.Count(TlvModelMasks::kAnalogPoints), 8);
    EXPECT_EQ(db.Count(TlvModelMasks::kPidLoops), 5);
    EXPECT_EQ(db.Count(TlvModelMasks::kEventReactions), 6);
    EXPECT_EQ(db.Count(TlvModelMasks::kEventReactionGroups), 3);
    // A name stored later in the file is found.
    EXPECT_EQ(db.EventReaction("Door_Open")->reactionItemId, db.EventReaction("Limit_Count")->GetId());
    auto demo = db.Unit("Demo_Rack");
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->GetPrimaryAddress().str(), "127.0.0.1");
    EXPECT_EQ(demo->GetIpPort(), 2001);
    // Slot 4 of Demo_Rack holds module value 620 in the sample.
    EXPECT_EQ(demo->GetModuleSlot(4).value, 620);
}

// The rich sample shows a sound database: every item an event/reaction or a PID loop names is
// one of its own unit's, and every unit reached over a serial line has its device connection.
TEST(SampleDatabasesTest, TheRichSampleHasNoDanglingReferenceAndNoUnitWithoutItsConnection) {
    OpenDatabase db;
    ASSERT_EQ(ReadTagDatabaseFile(db.model, SamplePath("rich.vnx").string(), nullptr, nullptr), 0);
    // The unit of the item with that id in the list the filter names; -1 when there is none.
    const auto ownerOf = [&](int id, const TlvTypeMask& filter) {
        std::unique_ptr<TlvSelkinItem> found;
        // -1 when the operand takes no item list, the id is not in that list, or the lookup leaves
        // the pointer empty.
        if (filter.IsEmpty() || !db.data.GetItemById(found, id, filter) || !found) return -1;
        // Each kind the lists can hold is tried in turn for its owning unit id; an item of any
        // other kind also yields -1.
        if (const auto* point = dynamic_cast<const TlvIoPoint*>(found.get())) return point->GetIoUnitId();
        if (const auto* loop = dynamic_cast<const TlvPidLoop*>(found.get())) return loop->ioUnitId;
        if (const auto* er = dynamic_cast<const TlvEventReaction*>(found.get())) return er->ioUnitId;
        if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(found.get())) return group->ioUnitId;
        return -1;
    };
    // Counts the references actually compared, so that the floor at the end catches a sample or
    // filter change that quietly skips them all.
    int checked = 0;
    std::unique_ptr<TlvSelkinItem> item;
    // GetFirstItem and GetNextItem refill the same pointer, and the loop ends when it comes back
    // empty.
    for (db.data.GetFirstItem(item, TlvModelMasks::kEventReactions, false); item;
         db.data.GetNextItem(item, TlvModelMasks::kEventReactions, false)) {
        // The kEventReactions filter is relied on to yield only event/reactions here.
        const auto& er = static_cast<const TlvEventReaction&>(*item);
        const TlvEventDefinition* event = er.FindEventDefinition();
        const TlvReactionDefinition* reaction = er.FindReactionDefinition();
        ASSERT_TRUE(event && reaction) << er.GetName().str();
        // An empty list means the operand names no item, so there is nothing to own and nothing to
        // count.
        const TlvTypeMask eventList = TlvEventReaction::OperandItemFilter(event->GetOperandMask());
        const TlvTypeMask reactionList = TlvEventReaction::OperandItemFilter(reaction->GetOperandMask());
        if (!eventList.IsEmpty()) {
            EXPECT_EQ(ownerOf(er.eventItemId, eventList), er.ioUnitId) << er.GetName().str() << ": event item";
            ++checked;
        }
        if (!reactionList.IsEmpty()) {
            EXPECT_EQ(ownerOf(er.reactionItemId, reactionList), er.ioUnitId) << er.GetName().str() << ": reaction item";
            ++checked;
        }
    }
    // A loop's source is an analog point or another loop.
    const auto list = [](std::int32_t source) {
        // Only kFromPidLoop selects the loop list; every other source, kFromHost aside (the
        // callers skip it), is looked up among analog points.
        return source == TlvPidLoop::kFromPidLoop ? TlvModelMasks::kPidLoops : TlvModelMasks::kAnalogPoints;
    };
    for (db.data.GetFirstItem(item, TlvModelMasks::kPidLoops, false); item;
         db.data.GetNextItem(item, TlvModelMasks::kPidLoops, false)) {
        const auto& loop = static_cast<const TlvPidLoop&>(*item);
        // A value supplied by the host names no item, so it has no owner to compare.
        if (loop.inputSource != TlvPidLoop::kFromHost) {
            EXPECT_EQ(ownerOf(static_cast<int>(loop.input), list(loop.inputSource)), loop.ioUnitId) << loop.GetName().str();
            ++checked;
        }
        if (loop.setpointSource != TlvPidLoop::kFromHost) {
            EXPECT_EQ(ownerOf(static_cast<int>(loop.setpoint), list(loop.setpointSource)), loop.ioUnitId) << loop.GetName().str();
            ++checked;
        }
        // The output is checked only when it goes to a point, and then only against analog points.
        if (loop.outputSource == TlvPidLoop::kFromPoint) {
            EXPECT_EQ(ownerOf(loop.outputPointId, TlvModelMasks::kAnalogPoints), loop.ioUnitId) << loop.GetName().str();
            ++checked;
        }
    }
    // At least 12 references must have been compared in the rich sample.
    EXPECT_GE(checked, 12);
    for (db.data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         db.data.GetNextItem(item, TlvModelMasks::kIoUnits, false)) {
        const auto& unit = static_cast<const TlvIoUnit&>(*item);
        // Units whose type key is in kAddressTexts are exempt; every other unit must have a device
        // connection stored under its own name.
        if (!UnitFamily::kAddressTexts.Has(unit.GetTypeKey())) {
            EXPECT_NE(db.storage.FindDeviceConnection(unit.GetName().str()), nullptr) << unit.GetName().str();
        }
    }
}

TEST(SampleDatabasesTest, EditedPointsEventReactionsAndGroupsSurviveSaveAndReopen) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "db.vnx";
    {
        OpenDatabase db;
        ASSERT_EQ(ReadTagDatabaseFile(db.model, SamplePath("rich.vnx").string(), nullptr, nullptr), 0);
        auto lamp = db.Point<TlvDigitalPoint>("Lamp_Test", TlvModelMasks::kDigitalPoints);
        ASSERT_TRUE(lamp);
        lamp->SetDescription("Edited");
        // UpdateItem must report one item stored; the save below writes from the store.
        ASSERT_EQ(db.data.UpdateItem(lamp.get()), 1);
        // An event/reaction and its group edited the way their dialogs store them.
        auto flow = db.EventReaction("Flow_High");
        ASSERT_TRUE(flow);
        flow->eventValue = 0x41A00000u;  // 20.0
        flow->reactionValue2 = 0x42A00000u;  // 80.0
        flow->SetDescription("Edited too");
        ASSERT_EQ(db.data.UpdateItem(flow.get()), 1);
        std::unique_ptr<TlvSelkinItem> group;
        // Groups are fetched by name through the kEventReactionGroups filter.
        db.data.GetItemByName(group, TlvTalvaneString("Tank_Spare"), TlvModelMasks::kEventReactionGroups);
        ASSERT_TRUE(group);
        group->SetSecurity(6);
        ASSERT_EQ(db.data.UpdateItem(group.get()), 1);
        std::string reason;
        ASSERT_EQ(WriteTagDatabaseFile(db.model, path.string(), &reason), 1) << reason;
    }
    OpenDatabase db;
    ASSERT_EQ(ReadTagDatabaseFile(db.model, path.string(), nullptr, nullptr), 0);
    auto unit = db.Unit("New_Style");
    ASSERT_TRUE(unit);
    // Tank_Analog is not edited, but New_Style must still show its 3 configured points after the
    // round trip.
    EXPECT_EQ(unit->CountConfiguredPoints(), 3);
    EXPECT_EQ(db.Point<TlvDigitalPoint>("Lamp_Test", TlvModelMasks::kDigitalPoints)->GetDescription().str(), "Edited");
    auto flow = db.EventReaction("Flow_High");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->eventValue, 0x41A00000u);
    EXPECT_EQ(flow->reactionValue2, 0x42A00000u);
    EXPECT_EQ(flow->GetDescription().str(), "Edited too");
    std::unique_ptr<TlvSelkinItem> group;
    db.data.GetItemByName(group, TlvTalvaneString("Tank_Spare"), TlvModelMasks::kEventReactionGroups);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetSecurity(), 6);
    // The unit's group slot 1 must still name the edited group's id after the reopen.
    EXPECT_EQ(db.Unit("Tank_Analog")->GetEventReactionGroupId(1), group->GetId());
}

// A new database file is what any program's new file is under the umask, so colleagues can open
// it in a shared folder.
TEST(SampleDatabasesTest, SavingIsAtomicAndANewFileTakesTheUmask) {
    testsupport::ScratchFolder folder;
    const auto path = folder.Path() / "plant.vnx";
    OpenDatabase db;
    storagetest::BuildRichDatabase(db);
    std::string reason;
    // umask returns the old mask, which is restored right after the save so other tests keep the
    // process's mask; with 022 a new 0666 file gets 0644.
    const mode_t umask = ::umask(022);
    ASSERT_EQ(WriteTagDatabaseFile(db.model, path.string(), &reason), 1) << reason;
    ::umask(umask);
    const std::string first = FileBytes(path);
    EXPECT_EQ(first, FileBytes(SamplePath("rich.vnx")));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A save that fails halfway leaves the old file whole and no temporary file.
    db.AddUnit<TlvDigitalIoUnit>("Added_Later", 0x1, 8, "192.0.2.99");
    // The file object is set to fail once half the good file's bytes are written, so the save
    // breaks mid-file.
    platform::AtomicFile failing;
    failing.FailWritesAfter(first.size() / 2);
    EXPECT_EQ(WriteTagDatabaseFile(db.model, path.string(), &reason, &failing), 0);
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    // The old file is untouched, and the folder holds only plant.vnx, so no temporary file is left
    // behind.
    EXPECT_EQ(FileBytes(path), first);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1);

    // An empty store is an empty file, which reads back empty without a report.
    OpenDatabase empty;
    // The empty model writes a zero-byte file over the old one.
    ASSERT_EQ(WriteTagDatabaseFile(empty.model, path.string(), &reason), 1);
    EXPECT_EQ(FileBytes(path), "");
    std::string report;
    EXPECT_EQ(ReadTagDatabaseFile(empty.model, path.string(), &report, nullptr), 0);
    // Only the report's heading line: an empty file refuses no record.
    EXPECT_EQ(report, "Tag Database Import Errors\r\n");
}

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    // 01000 when stat fails; the value lies outside the 0777 bits, so a missing file never matches
    // an expected mode.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

// A read-only file in a folder the user may write is not replaced; a file that may be written
// keeps its mode.
TEST(SampleDatabasesTest, SavingOverAProtectedFileFailsAndLeavesItWhole) {
    testsupport::ScratchFolder folder;
    ::chmod(folder.Path().c_str(), 0777);
    const auto path = folder.Path() / "plant.vnx";
    folder.Write("plant.vnx", "old bytes");
    ::chmod(path.c_str(), 0444);
    OpenDatabase db;
    storagetest::BuildRichDatabase(db);
    // The lambda returns an empty string only when the save fails with a permission message;
    // otherwise it returns what went wrong, for the single check that follows.
    const std::string failure = testsupport::RunAsOrdinaryUser([&]() -> std::string {
        std::string reason;
        if (WriteTagDatabaseFile(db.model, path.string(), &reason) != 0) return "saved";
        if (reason.find("Permission denied") == std::string::npos) return "reason: " + reason;
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(FileBytes(path), "old bytes");
    EXPECT_EQ(ModeOf(path), 0444u);

    ::chmod(path.c_str(), 0644);
    std::string reason;
    ASSERT_EQ(WriteTagDatabaseFile(db.model, path.string(), &reason), 1) << reason;
    EXPECT_EQ(FileBytes(path), FileBytes(SamplePath("rich.vnx")));
    // Saving over a file that may be written keeps its 0644 mode.
    EXPECT_EQ(ModeOf(path), 0644u);
}

// A file whose lines end with CR alone reads as its CR LF twin, record by record.
TEST(SampleDatabasesTest, AFileWithoutLineFeedsEndsItsLinesWithCarriageReturns) {
    std::string text = FileBytes(SamplePath("rich.vnx"));
    // Erasing the LF after each CR leaves the position on the CR, which no longer starts a pair,
    // so the search moves on; "A\r\nB\r\n" becomes "A\rB\r".
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at + 1, 1);
    // No LF may remain, so no line of the sample ended in a bare LF.
    ASSERT_EQ(text.find('\n'), std::string::npos);
    testsupport::ScratchFolder folder;
    folder.Write("cr.vnx", text);
    OpenDatabase db;
    std::string report;
    EXPECT_EQ(ReadTagDatabaseFile(db.model, (folder.Path() / "cr.vnx").string(), &report, nullptr), 0) << report;
    // Read from CR-only lines, the model must still write the CR LF sample exactly.
    EXPECT_EQ(WrittenText(db), FileBytes(SamplePath("rich.vnx")));
}

// A lone CR inside a text field of a CR LF file refuses that record with a message saying so,
// the line quoted up to the CR; what was read saves, and the saved file reads back clean.
TEST(SampleDatabasesTest, ALoneCarriageReturnInATextFieldRefusesItsRecord) {
    const std::string rich = FileBytes(SamplePath("rich.vnx"));
    struct Case {
        const char* was;
        const char* becomes;
    };
    const Case cases[] = {
        {"Demo unit on the device simulator", "Demo unit\ron the device simulator"},
        {"DUPIOUNIT,192.0.2.10", "DUPIOUNIT,192.0.2.10\rX"},
        {"SCRATCHPADSTRING,3,Batch 42", "SCRATCHPADSTRING,3,Batch\r42"},
        {"MEMMAPSTRING,0xF0D90020,North plant,Site name", "MEMMAPSTRING,0xF0D90020,North\rplant,Site name"},
    };
    for (const Case& c : cases) {
        std::string text = rich;
        // Each case puts a lone CR into a field of a different record kind.
        const std::size_t at = text.find(c.was);
        ASSERT_NE(at, std::string::npos) << c.was;
        text.replace(at, std::strlen(c.was), c.becomes);
        // rfind yields npos when the record is on the first line, and npos + 1 wraps to 0, the
        // start of the text.
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        // The report quotes the line up to the inserted CR, then the mask; "Demo unit\ron..." is
        // quoted as its line up to "Demo unit", then the mask.
        const std::string quoted = text.substr(lineStart, text.find('\r', at) - lineStart) + "********\n";
        OpenDatabase db;
        std::string report;
        EXPECT_EQ(ReadTagDatabaseText(db.model, text, &report, nullptr), kTagReadFailed) << c.becomes;
        EXPECT_EQ(report, "Tag Database Import Errors\r\n\r\nTAG: " + quoted +
                              "\r\n  ******** - The line holds a line break (a carriage return alone)");
        std::string saved, reason;
        // What was read, without the refused record, must still save and read back with a clean
        // result.
        ASSERT_EQ(WriteTagDatabaseText(db.model, saved, &reason), 1) << reason;
        OpenDatabase again;
        EXPECT_EQ(ReadTagDatabaseText(again.model, saved, &report, nullptr), 0) << report;
    }
}

TEST(SampleDatabasesTest, OneUnitToItsOwnFile) {
    testsupport::ScratchFolder folder;
    OpenDatabase db;
    ASSERT_EQ(ReadTagDatabaseFile(db.model, SamplePath("rich.vnx").string(), nullptr, nullptr), 0);
    std::string reason;
    const auto path = folder.Path() / "one.vnx";
    // Asked for in a different case than the sample's "Tank_Analog", the unit is still found and
    // written.
    ASSERT_EQ(WriteIoUnitToTagDatabaseFile(db.model, "tank_analog", path.string(), &reason), 1) << reason;
    const std::string rich = FileBytes(SamplePath("rich.vnx"));
    const std::size_t start = rich.find("IOUNIT,33554432,QM-130,Tank_Analog");
    const std::size_t end = rich.find("IOUNIT", start + 1);
    // The expected file is the sample's slice from that unit's IOUNIT line up to the next text
    // "IOUNIT".
    EXPECT_EQ(FileBytes(path), rich.substr(start, end - start));
    // A name that belongs to a point and not to a unit still reports success, and leaves an empty
    // file.
    ASSERT_EQ(WriteIoUnitToTagDatabaseFile(db.model, "Tank_Temp", path.string(), &reason), 1);  // a point, no unit
    EXPECT_EQ(FileBytes(path), "");
}

}  // namespace

namespace {

// Random byte changes of a good file: reading never crashes, and whatever was read writes a file
// that reads back without an error (the writer never writes a line that does not read back).
TEST(SampleDatabasesTest, ChangedBytesNeverCrashAndWhatIsReadWritesBack) {
    const std::string rich = FileBytes(SamplePath("rich.vnx"));
    ASSERT_FALSE(rich.empty());
    // A fixed seed makes every run change the same bytes; the shift drops the generator's low
    // bits, whose period is short.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Bytes that shape records are favoured: separators, line ends, NUL, spaces, signs, digits,
    // hex markers and the decimal point.
    const char specials[] = {',', '\n', '\r', '\0', ' ', '-', '0', '9', 'x', 'X', '.'};
    for (int round = 0; round < 150; ++round) {
        std::string text = rich;
        // One to eight bytes change per round.
        const int changes = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = next() % text.size();
            // Half the changes take a special byte, the other half any byte value.
            text[at] = next() % 2 ? specials[next() % sizeof specials] : static_cast<char>(next() & 0xFF);
        }
        OpenDatabase db;
        std::string report;
        // The first read may fail in any way; only what it kept is saved.
        ReadTagDatabaseText(db.model, text, &report, nullptr);
        std::string written, reason;
        ASSERT_EQ(WriteTagDatabaseText(db.model, written, &reason), 1) << "round " << round << ": " << reason;
        OpenDatabase again;
        std::string secondReport;
        // Only the failed bit must be clear on the second read; other bits of the result are not
        // checked.
        EXPECT_EQ(ReadTagDatabaseText(again.model, written, &secondReport, nullptr) & kTagReadFailed, 0)
            << "round " << round << "\n" << secondReport;
    }
}

}  // namespace
