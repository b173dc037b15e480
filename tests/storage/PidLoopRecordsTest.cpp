/*
 * Checks how PID loop records in the tag database text are written and read back. A plant unit
 * carries four points and four loops of two kinds: PIDLOOP lines, which have source and
 * destination words, and older PIDPAVEX lines, marked by type mask 0x200. Each test works through
 * the TagFileTest fixture. Reset clears the database, Read parses text, and Written and Messages
 * give the saved text and the report. As these cases show, Read returns 0 for a clean read, 1 when
 * the only problems were warnings, and 2 when a line was rejected. Most tests save, reread and
 * save again, so whatever the writer emits must parse back to the same loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

// Expected report entry for a rejected value, quoting the line and the offending value with the
// reason.
std::string Msg(std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({kTagLead, reason}, line, value);
}
// Warning form of the entry: the true argument places the quoted value between before and after. A
// line that only warns still leaves its loop stored.
std::string Warn(std::string_view line, std::string_view before, std::string_view value, std::string_view after) {
    return TagImportReport::Compose({kTagLead, before, true, after}, line, value);
}
// Closing entry that follows a rejection, using the blank lead. When the field is absent, as in
// the shortLine case, its value reads "(null)".
std::string Syntax(std::string_view line, std::string_view value) {
    return TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, line, value);
}

// A unit of a type with 16 PID loops, with the points its loops use.
void BuildPlant(OpenDatabase& db) {
    // The type mask 0x4000000 gives this unit 16 loops, at indices 0 to 15. Heater and Fan, added
    // with true, are the points that loop outputs find. Temp and Lamp are not found as outputs in
    // the cases below.
    auto unit = db.AddUnit<TlvDigitalAnalogIoUnit>("Plant", 0x4000000, 8, "203.0.113.30");
    db.AddDigital(*unit, "Heater", 0, 620, true);
    db.AddDigital(*unit, "Lamp", 1, 620, false);
    db.AddAnalog(*unit, "Temp", 2, 1001, false);
    db.AddAnalog(*unit, "Fan", 3, 2020, true);
}

// Returns -1 when no item of the given kinds has the name, so a test can assert that a lookup
// failed.
int IdOf(OpenDatabase& db, const char* name, const TlvTypeMask& list) {
    std::unique_ptr<TlvSelkinItem> item;
    db.data.GetItemByName(item, TlvTalvaneString(name), list);
    return item ? item->GetId() : -1;
}

// Both kinds with every source and destination: a point, the host and another loop.
void BuildLoops(OpenDatabase& db) {
    // Host values travel as float bits in the same uint32 fields that hold point or loop ids for
    // other sources. FloatBits(21.5f) is therefore written as 21.500000, while a point source
    // writes a name.
    BuildPlant(db);
    auto unit = db.Unit("Plant");
    const auto temp = static_cast<std::uint32_t>(IdOf(db, "Temp", TlvModelMasks::kAnalogPoints));
    TlvPidLoop a;
    // A comma cannot survive in a comma-separated line. kLoopLines expects it written as a space,
    // giving "Room  heating", and that text is what reads back.
    a.SetDescription("Room, heating");
    a.inputSource = TlvPidLoop::kFromPoint;
    a.input = temp;
    a.setpointSource = TlvPidLoop::kFromHost;
    a.setpoint = TlvPidLoop::FloatBits(21.5f);
    auto fan = db.Point<TlvAnalogPoint>("Fan", TlvModelMasks::kAnalogPoints);
    a.outputPointId = fan->GetId();
    a.outputTypeMask = fan->GetTypeMask();
    a.options = 0x5;
    a.scanRate = 0.5f;
    a.inputHighRange = 100.0f;
    a.outputUpperClamp = 100.0f;
    a.outputMaxChange = 5.0f;
    a.outputUnderRangeValue = 10.0f;
    a.outputOverRangeValue = 90.0f;
    a.gain = 1.5f;
    a.integral = 1e-7f;  // "%f" would write 0.000000
    a.algorithm = 5;
    a.initializeOn = 0;
    // The last argument is the loop index, which the line carries as its second field
    // (PIDLOOP,0,Loop_A).
    db.AddPidLoop(a, *unit, "Loop_A", 0);
    TlvPidLoop b;
    b.inputSource = TlvPidLoop::kFromPidLoop;
    b.input = static_cast<std::uint32_t>(a.GetId());
    // setpointSource keeps its default, which kLoopLines shows written as IO,Temp, so this field
    // holds Temp's id.
    b.setpoint = temp;
    b.outputSource = TlvPidLoop::kFromHost;
    b.algorithm = 1;
    b.mode = 1;
    b.communicationEnabled = 0;
    db.AddPidLoop(b, *unit, "Loop_B", 1);
    TlvPidLoop c;
    c.SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
    c.inputSource = TlvPidLoop::kFromHost;
    c.input = TlvPidLoop::FloatBits(0.1234567f);  // "%f" would round it
    c.setpoint = temp;
    c.setpointLowRange = 1.0f;
    c.setpointHighRange = 2.0f;
    auto heater = db.Point<TlvDigitalPoint>("Heater", TlvModelMasks::kDigitalPoints);
    c.outputPointId = heater->GetId();
    c.outputTypeMask = heater->GetTypeMask();
    // pavexValue is written as field 7. The two words become the last two fields of the PIDPAVEX
    // line, 65535 and 2.
    c.pavexValue = 7;
    c.pavexWord1 = 65535;
    c.pavexWord2 = 2;
    c.mode = 1;
    db.AddPidLoop(c, *unit, "Loop_C", 2);
    TlvPidLoop d;
    d.SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
    d.input = temp;
    d.setpointSource = TlvPidLoop::kFromHost;
    d.setpoint = TlvPidLoop::FloatBits(1.0f);
    d.outputSource = TlvPidLoop::kFromHost;
    // The older line has no destination word, so Loop_D's host output is written as a blank name.
    // The reread must turn that blank back into the host.
    db.AddPidLoop(d, *unit, "Loop_D", 3);
}

// Expected tail of the saved file, from the first loop record to the end. Newer lines have 29
// fields and older ones 26. Floats use six decimals unless that would lose the value. An empty
// description or name is written as one space.
const char* const kLoopLines =
    "PIDLOOP,0,Loop_A,Room  heating,TRUE,AUTO,0x5,0.500000,0.000000,100.000000,IO,Temp,HOST,21.500000,0.000000,"
    "100.000000,0.000000,5.000000,10.000000,90.000000,IO,Fan,1.500000,0.0000001,0.000000,VELOCITY_TYPEC,0.000000,"
    "0.000000,ON_DOWNLOAD\r\n"
    "PIDLOOP,1,Loop_B, ,FALSE,MANUAL,0x0,0.000000,0.000000,0.000000,PID,Loop_A,IO,Temp,0.000000,0.000000,0.000000,"
    "0.000000,0.000000,0.000000,HOST, ,0.000000,0.000000,0.000000,VELOCITY_TYPEB,0.000000,0.000000,ON_RUN\r\n"
    "PIDPAVEX,2,Loop_C, ,TRUE,MANUAL,7,0.123457,0.000000,0.000000,HOST,0.1234567,0.000000,1.000000,2.000000,IO,Temp,"
    "0.000000,0.000000,0.000000,Heater,0.000000,0.000000,0.000000,65535,2\r\n"
    "PIDPAVEX,3,Loop_D, ,TRUE,AUTO,0,0.000000,0.000000,0.000000,IO,Temp,1.000000,0.000000,0.000000,HOST,1.000000,"
    "0.000000,0.000000,0.000000, ,0.000000,0.000000,0.000000,0,0\r\n";

TEST_F(TagFileTest, PidLoopsOfBothKindsRoundTripWithEverySourceAndDestination) {
    BuildLoops(db());
    const std::string text = Written();
    // Loop records come last in the file, so the text from the first PIDLOOP onward must match
    // kLoopLines exactly, CRLF endings included.
    const std::size_t first = text.find("PIDLOOP");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.substr(first), kLoopLines);

    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    EXPECT_EQ(Messages(), "");
    // A second save must equal the first byte for byte, which shows that no field was lost or
    // reformatted by the reader.
    EXPECT_EQ(Written(), text);
    const int temp = IdOf(db(), "Temp", TlvModelMasks::kAnalogPoints);
    auto a = db().Loop("Loop_A");
    auto b = db().Loop("Loop_B");
    auto c = db().Loop("Loop_C");
    auto d = db().Loop("Loop_D");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->ioUnitId, db().Unit("Plant")->GetId());
    EXPECT_EQ(a->input, static_cast<std::uint32_t>(temp));
    EXPECT_EQ(a->outputPointId, IdOf(db(), "Fan", TlvModelMasks::kAnalogPoints));
    EXPECT_EQ(a->outputTypeMask, TlvTypeMask(0, 2, 0, 0, 0));
    EXPECT_EQ(a->GetDescription().str(), "Room  heating");
    EXPECT_EQ(b->input, static_cast<std::uint32_t>(a->GetId()));
    EXPECT_EQ(b->GetDescription().str(), "");
    EXPECT_EQ(c->GetTypeMask(), TlvTypeMask(0, 0x200, 0, 0, 0));
    EXPECT_EQ(c->outputPointId, IdOf(db(), "Heater", TlvModelMasks::kDigitalPoints));
    EXPECT_EQ(c->setpoint, static_cast<std::uint32_t>(temp));  // from the name, not from field 13
    // The PIDPAVEX line has no initialize field, so Loop_C takes 1, the value that Loop_B writes
    // as ON_RUN.
    EXPECT_EQ(c->initializeOn, 1);
    // The older loop's host output (a blank name) comes back as the host, without a warning.
    EXPECT_EQ(d->outputSource, TlvPidLoop::kFromHost);
    EXPECT_EQ(TlvPidLoop::AsFloat(d->setpoint), 1.0f);
    EXPECT_EQ(TlvPidLoop::AsFloat(c->input), 0.1234567f);
    EXPECT_EQ(a->integral, 1e-7f);
    // Four points and four loops refer to the unit.
    EXPECT_EQ(db().Unit("Plant")->GetTotalReferenceCount(), 8);
}

// A loop that reads another loop of its unit keeps that reference through a save and a reopen,
// whichever of the two the file writes first (a unit's loops are written in name order).
TEST_F(TagFileTest, LoopsReadingLoopsKeepTheirReferencesInEveryNameOrder) {
    struct Case {
        const char* reader;
        const char* read;       // the loop the reader reads
        bool setpoint;          // through its setpoint, else its input
        bool mutual;            // the read loop reads the reader too (through the other field)
    };
    // The read loop is Temp_Loop. A_Trim sorts before it and Z_Trim after, so the reader is
    // written both before and after the loop it names and must resolve it either way.
    const Case cases[] = {
        {"A_Trim", "Temp_Loop", false, false}, {"Z_Trim", "Temp_Loop", false, false},
        {"A_Trim", "Temp_Loop", true, false},  {"Z_Trim", "Temp_Loop", true, false},
        {"A_Trim", "Temp_Loop", false, true},  {"Z_Trim", "Temp_Loop", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + (c.setpoint ? " setpoint" : " input") + (c.mutual ? " mutual" : ""));
        Reset();
        BuildPlant(db());
        auto unit = db().Unit("Plant");
        TlvPidLoop read;
        read.outputSource = TlvPidLoop::kFromHost;
        db().AddPidLoop(read, *unit, c.read, 0);
        TlvPidLoop reader;
        reader.outputSource = TlvPidLoop::kFromHost;
        (c.setpoint ? reader.setpointSource : reader.inputSource) = TlvPidLoop::kFromPidLoop;
        (c.setpoint ? reader.setpoint : reader.input) = static_cast<std::uint32_t>(read.GetId());
        db().AddPidLoop(reader, *unit, c.reader, 1);
        if (c.mutual) {
            (c.setpoint ? read.inputSource : read.setpointSource) = TlvPidLoop::kFromPidLoop;
            (c.setpoint ? read.input : read.setpoint) = static_cast<std::uint32_t>(reader.GetId());
            // The mutual reference can only be set once both loops exist, so the read loop is
            // changed in place and stored again with UpdateItem.
            db().data.UpdateItem(&read);
        }
        const std::string text = Written();
        // The saved reference is the word PID followed by the read loop's name, not a number.
        ASSERT_NE(text.find(std::string(",PID,") + c.read + ","), std::string::npos) << text;

        Reset();
        ASSERT_EQ(Read(text), 0) << report;
        EXPECT_EQ(Messages(), "");
        const auto readBack = db().Loop(c.read);
        const auto readerBack = db().Loop(c.reader);
        ASSERT_TRUE(readBack && readerBack);
        EXPECT_EQ(c.setpoint ? readerBack->setpoint : readerBack->input, static_cast<std::uint32_t>(readBack->GetId()));
        // The source must come back as a loop, not as a point or the host.
        EXPECT_EQ(c.setpoint ? readerBack->setpointSource : readerBack->inputSource, TlvPidLoop::kFromPidLoop);
        if (c.mutual)
            EXPECT_EQ(c.setpoint ? readBack->input : readBack->setpoint, static_cast<std::uint32_t>(readerBack->GetId()));
        EXPECT_EQ(Written(), text);
    }
}

// The fields of a PIDLOOP (29) or PIDPAVEX (26) line for a fifth loop of the plant, with changes.
std::string Line(bool older, std::map<int, std::string> changes) {
    // Loop_E's base fields at index 4: input IO Temp, host setpoint 2 and output Fan. The older
    // list has no destination word before Fan and no initialize field at its end.
    std::vector<std::string> fields =
        older ? std::vector<std::string>{"PIDPAVEX", "4", "Loop_E", " ", "TRUE", "AUTO", "0", "0", "0", "100", "IO",
                                         "Temp", "0", "0", "100", "HOST", "2", "0", "0", "100", "Fan", "1", "0", "0",
                                         "0", "0"}
              : std::vector<std::string>{"PIDLOOP", "4", "Loop_E", " ", "TRUE", "AUTO", "0x0", "1", "0", "100", "IO",
                                         "Temp", "HOST", "2", "0", "100", "0", "0", "0", "0", "IO", "Fan", "1", "0",
                                         "0", "NONE", "0", "0", "ON_RUN"};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Changes are keyed by 1-based field number, so {22, "Nope"} replaces Fan in the newer
        // list. "<end>" stops the line before that field.
        const auto change = changes.find(static_cast<int>(i) + 1);
        if (change != changes.end() && change->second == "<end>") break;
        line += (i ? "," : "") + (change != changes.end() ? change->second : fields[i]);
    }
    // Lines end in a bare newline while the writer uses CRLF, so reading a lone LF after CRLF
    // lines is exercised too.
    return line + "\n";
}

TEST_F(TagFileTest, PidLoopLinesAreCheckedAndTheirWordsRead) {
    BuildLoops(db());
    const std::string plant = Written();
    // A second unit's line. Placed before usedElsewhere, it makes that loop belong to Other, which
    // shows that loop names must be unique across units and not only within one.
    const std::string otherUnit = "IOUNIT2,QM-136,Other, ,8,2001,203.0.113.40,FALSE,0.500000,TRUE,0, \n";
    struct Case {
        std::string line;
        int result;
        std::string messages;  // with the case's line
        int loops;
        std::function<void(TlvPidLoop&)> check = nullptr;  // on Loop_E
    };
    // Words in lower or mixed case must read as the upper-case ones do. Loop_E then has options
    // 31, AUTO as mode 0, velocity as algorithm 1 and on_download as 0.
    const std::string words = Line(false, {{5, "true"}, {6, "auto"}, {7, "0x1F"}, {11, "io"}, {12, "temp"},
                                           {13, "host"}, {21, "io"}, {22, "FAN"}, {26, "velocity"}, {29, "on_download"}});
    // Pid and loop_a resolve regardless of case. Loop_C exists but is of the older kind, and the
    // case expects it not to be found as a setpoint source.
    const std::string fromLoop = Line(false, {{11, "Pid"}, {12, "loop_a"}, {13, "PID"}, {14, "Loop_C"}});
    // Options without a prefix read as decimal 31. An unknown algorithm word becomes 0 with no
    // message.
    const std::string decimal = Line(false, {{7, "31"}, {26, "FANCY"}});
    // The cases expect 0X1F to give options 0, so only a lower-case x is read as a hex prefix. The
    // word isa is algorithm 6.
    const std::string upperX = Line(false, {{7, "0X1F"}, {26, "isa"}});
    // Hex digits without a prefix give 1, the decimal digits before the F.
    const std::string hexDigits = Line(false, {{7, "1F"}});
    // A lower-case record keyword is not taken as a loop record. The line is passed over with no
    // message, result 0 and four loops.
    const std::string lowerKeyword = "pidloop" + Line(false, {}).substr(7);
    const std::string used = Line(false, {{3, "loop_a"}});
    // LOOP_B at index 0 of Other still clashes with the plant's Loop_B, despite the different case
    // and unit.
    const std::string usedElsewhere = Line(false, {{2, "0"}, {3, "LOOP_B"}});
    // The older kind accepts only IO or HOST for input (field 11) and setpoint (field 16). Any
    // other word rejects the whole line.
    const std::string olderFromLoop = Line(true, {{11, "PID"}});
    const std::string olderSetpoint = Line(true, {{16, "pid"}});
    const std::string badOutput = Line(false, {{21, "PID"}});
    const std::string inputAsOutput = Line(false, {{22, "Temp"}});
    const std::string digitalInput = Line(true, {{21, "Lamp"}});
    // Two missing references give two warnings, input before setpoint, and the loop is still
    // stored.
    const std::string missingPoints = Line(false, {{12, "Nope"}, {13, "IO"}, {14, "Gone"}});
    const std::string beyondType = Line(false, {{2, "16"}});
    // 261 is 256 + 5 and reads as index 5, so only the low byte is kept. A plain 16, as in
    // beyondType, is rejected.
    const std::string lowByte = Line(false, {{2, "261"}});
    const std::string emptyName = Line(false, {{3, " "}});
    // Dropping field 29 leaves 28 fields, one short, so the line fails on syntax with the absent
    // value quoted as "(null)".
    const std::string shortLine = Line(false, {{29, "<end>"}});
    const Case cases[] = {
        {words, 0, "", 5,
         [](TlvPidLoop& e) {
             EXPECT_EQ(e.communicationEnabled, 1);
             EXPECT_EQ(e.mode, 0);
             EXPECT_EQ(e.options, 31u);
             EXPECT_EQ(e.outputTypeMask, TlvTypeMask(0, 2, 0, 0, 0));
             EXPECT_EQ(e.algorithm, 1);
             EXPECT_EQ(e.initializeOn, 0);
         }},
        {fromLoop, 1, Warn(fromLoop, "Warning, unable to find PID Loop ", "Loop_C", " for PID Loop Setpoint Source"), 5,
         [](TlvPidLoop& e) {
             EXPECT_EQ(e.inputSource, TlvPidLoop::kFromPidLoop);
             EXPECT_EQ(e.setpointSource, TlvPidLoop::kFromPidLoop);
             EXPECT_EQ(e.setpoint, 0xFFFFFFFFu);  // none
         }},
        {decimal, 0, "", 5, [](TlvPidLoop& e) { EXPECT_EQ(e.options, 31u); EXPECT_EQ(e.algorithm, 0); }},
        {upperX, 0, "", 5, [](TlvPidLoop& e) { EXPECT_EQ(e.options, 0u); EXPECT_EQ(e.algorithm, 6); }},
        {hexDigits, 0, "", 5, [](TlvPidLoop& e) { EXPECT_EQ(e.options, 1u); }},
        {lowerKeyword, 0, "", 4},
        {used, 2, Msg(used, "loop_a", "This PID Loop name is already used") + Syntax(used, "loop_a"), 4},
        {otherUnit + usedElsewhere, 2,
         Msg(usedElsewhere, "LOOP_B", "This PID Loop name is already used") + Syntax(usedElsewhere, "LOOP_B"), 4},
        {olderFromLoop, 2,
         Msg(olderFromLoop, "PID", "The Input Data Source needs to be IO, or HOST.") + Syntax(olderFromLoop, "PID"), 4},
        {olderSetpoint, 2,
         Msg(olderSetpoint, "pid", "The Setpoint Data Source needs to be IO, or HOST.") + Syntax(olderSetpoint, "pid"), 4},
        {badOutput, 2,
         Msg(badOutput, "PID", "The Output Data Destination needs to be IO or HOST.") + Syntax(badOutput, "PID"), 4},
        {inputAsOutput, 1,
         Warn(inputAsOutput, "Warning, unable to find point ", "Temp", " for PID Loop Output Destination"), 5,
         [](TlvPidLoop& e) {
             EXPECT_EQ(e.outputSource, TlvPidLoop::kFromPoint);
             // A destination name that finds no output point keeps the point source with id -1
             // rather than falling back to the host.
             EXPECT_EQ(e.outputPointId, -1);
         }},
        {digitalInput, 1,
         Warn(digitalInput, "Warning, unable to find point ", "Lamp", " for PID Loop Output Destination"), 5},
        {missingPoints, 1,
         Warn(missingPoints, "Warning, unable to find point ", "Nope", " for PID Loop Input Source") +
             Warn(missingPoints, "Warning, unable to find point ", "Gone", " for PID Loop Setpoint Source"),
         5},
        {beyondType, 2, Msg(beyondType, "16", "The index is out of range"), 4},
        {lowByte, 0, "", 5, [](TlvPidLoop& e) { EXPECT_EQ(e.loopIndex, 5); }},
        {emptyName, 2,
         Msg(emptyName, " ", "The name is empty, longer than 50 characters or holds a control character") +
             Syntax(emptyName, " "),
         4},
        {shortLine, 2, Syntax(shortLine, "(null)"), 4},
    };
    for (const Case& c : cases) {
        Reset();
        EXPECT_EQ(Read(plant + c.line), c.result) << c.line;
        // Quotes only the case's last line in failure text. The search starts before the final
        // newline, so any otherUnit line is cut off.
        const std::string line = c.line.substr(c.line.rfind('\n', c.line.size() - 2) == std::string::npos
                                                   ? 0
                                                   : c.line.rfind('\n', c.line.size() - 2) + 1);
        EXPECT_EQ(Messages(), c.messages) << line;
        // Four loops means Loop_E was rejected. Five means it was stored, with or without
        // warnings.
        EXPECT_EQ(db().Count(TlvModelMasks::kPidLoops), c.loops) << line;
        if (c.check) {
            auto e = db().Loop("Loop_E");
            ASSERT_TRUE(e) << line;
            c.check(*e);
        }
    }
    // What was read writes back in the writer's words.
    Reset();
    // decimal's Loop_E has algorithm 0 from FANCY, and Loop_F has velocity. The save must show the
    // writer's own words, NONE and VELOCITY_TYPEB, and 1 as 1.000000.
    ASSERT_EQ(Read(plant + decimal + Line(false, {{2, "5"}, {3, "Loop_F"}, {26, "velocity"}})), 0);
    const std::string again = Written();
    EXPECT_NE(again.find(",Fan,1.000000,0.000000,0.000000,NONE,"), std::string::npos) << again;
    EXPECT_NE(again.find(",Fan,1.000000,0.000000,0.000000,VELOCITY_TYPEB,"), std::string::npos) << again;
}

// A loop whose point is not found opens, and the report says so before anything is saved.
TEST_F(TagFileTest, PidLoopWarningsAloneOpenWithTheReportShown) {
    BuildLoops(db());
    const std::string text = Written() + Line(false, {{22, "Nope"}});
    Reset();
    folder.Write("warn.vnx", text);
    testsupport::RecordingReportFactory windows;
    // A file whose only problems are warnings opens with 0. Exactly one report window is made,
    // left shown and not closed.
    EXPECT_EQ(ReadTagDatabaseFile(db().model, (folder.Path() / "warn.vnx").string(), nullptr, &windows), 0);
    ASSERT_EQ(windows.made.size(), 1u);
    EXPECT_TRUE(windows.Last()->shown);
    EXPECT_FALSE(windows.Last()->closed);
    EXPECT_NE(windows.Last()->text.find("Warning, unable to find point Nope"), std::string::npos);
}

// A reference that names nothing stays none: saved blank, never as the item that happens to have
// the default id (here the first analog point of the database, on another unit).
TEST_F(TagFileTest, UnresolvedLoopReferencesStayUnresolvedThroughASave) {
    auto other = db().AddUnit<TlvDigitalAnalogIoUnit>("Other", 0x4000000, 8, "203.0.113.31");
    db().AddAnalog(*other, "Good_AIn", 2, 1001, false);
    // Good_AIn is added before the plant so it takes analog id 0, and Loop_A also has loop id 0. A
    // reference that fell back to 0 would look like a real link to either of them.
    ASSERT_EQ(IdOf(db(), "Good_AIn", TlvModelMasks::kAnalogPoints), 0);
    BuildLoops(db());
    ASSERT_EQ(db().Loop("Loop_A")->GetId(), 0);
    const std::string line = Line(false, {{11, "IO"}, {12, "No_Such_Point"}, {13, "PID"}, {14, "No_Such_Loop"}});
    const std::string file = Written() + line;
    const std::string warnings =
        Warn(line, "Warning, unable to find point ", "No_Such_Point", " for PID Loop Input Source") +
        Warn(line, "Warning, unable to find PID Loop ", "No_Such_Loop", " for PID Loop Setpoint Source");
    Reset();
    ASSERT_EQ(Read(file), 1);
    EXPECT_EQ(Messages(), warnings);
    auto e = db().Loop("Loop_E");
    ASSERT_TRUE(e);
    // 0xFFFFFFFF marks a reference that names nothing.
    EXPECT_EQ(e->input, 0xFFFFFFFFu);
    EXPECT_EQ(e->setpoint, 0xFFFFFFFFu);
    // The loop must not count as a user of point 0, Good_AIn.
    EXPECT_FALSE(e->UsesPoint(0, TlvModelMasks::kAnalogPoints));

    const std::string saved = Written();
    const std::string savedLine = saved.substr(saved.find("PIDLOOP,4,Loop_E"));
    // Unresolved names are saved as one space after their IO and PID words, so the source kinds
    // survive while no item is named.
    EXPECT_EQ(savedLine.substr(0, savedLine.find("\r\n")),
              "PIDLOOP,4,Loop_E, ,TRUE,AUTO,0x0,1.000000,0.000000,100.000000,IO, ,PID, ,0.000000,100.000000,0.000000,"
              "0.000000,0.000000,0.000000,IO,Fan,1.000000,0.000000,0.000000,NONE,0.000000,0.000000,ON_RUN");
    // Read again, the loop warns again and is still unresolved.
    Reset();
    ASSERT_EQ(Read(saved), 1);
    const std::string quoted = savedLine.substr(0, savedLine.find("\r\n")) + "\n";
    // On the next read the blank names warn again, now quoting a single space as the value.
    EXPECT_EQ(Messages(), Warn(quoted, "Warning, unable to find point ", " ", " for PID Loop Input Source") +
                              Warn(quoted, "Warning, unable to find PID Loop ", " ", " for PID Loop Setpoint Source"));
    EXPECT_EQ(db().Loop("Loop_E")->input, 0xFFFFFFFFu);
}

// The older kind has no destination word, and its blank output is the host: an output point
// that is not there keeps the name the file gave it, so that a save neither turns it into the
// host nor drops what was written. An input that names none shows 0 in its number field.
TEST_F(TagFileTest, AnOlderLoopsMissingOutputPointStaysMissingThroughASave) {
    BuildLoops(db());
    const std::string line = Line(true, {{12, "No_Such_Point"}, {21, "No_Such_Output"}});
    const std::string file = Written() + line;
    Reset();
    ASSERT_EQ(Read(file), 1);
    EXPECT_EQ(Messages(), Warn(line, "Warning, unable to find point ", "No_Such_Point", " for PID Loop Input Source") +
                              Warn(line, "Warning, unable to find point ", "No_Such_Output",
                                   " for PID Loop Output Destination"));

    const std::string saved = Written();
    // 0xFFFFFFFF read as float bits is a NaN, so this checks that the unresolved input is never
    // printed as a number.
    EXPECT_EQ(saved.find("nan"), std::string::npos) << saved;
    const std::string savedLine = saved.substr(saved.find("PIDPAVEX,4,Loop_E"));
    const std::string written = savedLine.substr(0, savedLine.find("\r\n"));
    // The missing output keeps the name No_Such_Output, while the missing input is written blank.
    EXPECT_EQ(written,
              "PIDPAVEX,4,Loop_E, ,TRUE,AUTO,0,0.000000,0.000000,100.000000,IO, ,2.000000,0.000000,100.000000,HOST,"
              "2.000000,0.000000,0.000000,100.000000,No_Such_Output,1.000000,0.000000,0.000000,0,0");
    Reset();
    ASSERT_EQ(Read(saved), 1);
    EXPECT_EQ(Messages(), Warn(written + "\n", "Warning, unable to find point ", " ", " for PID Loop Input Source") +
                              Warn(written + "\n", "Warning, unable to find point ", "No_Such_Output",
                                   " for PID Loop Output Destination"));
    auto e = db().Loop("Loop_E");
    ASSERT_TRUE(e);
    // After the reread the output is still a point source with id -1, and a third save matches the
    // second.
    EXPECT_EQ(e->outputSource, TlvPidLoop::kFromPoint);
    EXPECT_EQ(e->outputPointId, -1);
    EXPECT_EQ(Written(), saved);
}

TEST_F(TagFileTest, PidLoopsThatWouldNotReadBackFailTheSave) {
    BuildPlant(db());
    auto unit = db().Unit("Plant");
    TlvPidLoop beyond;
    // Index 16 is one past the plant's 16 loops.
    db().AddPidLoop(beyond, *unit, "Beyond", 16);
    std::string text, reason;
    // The save returns 0 with a reason naming the loop, rather than writing a line that the reader
    // would reject.
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the PID loop \"Beyond\": its loop index is beyond the PID loops of its unit type.");

    Reset();
    BuildPlant(db());
    TlvPidLoop older;
    older.SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
    // The older line takes only IO or HOST as setpoint source, so a setpoint fed by a loop cannot
    // be saved for it.
    older.setpointSource = TlvPidLoop::kFromPidLoop;
    db().AddPidLoop(older, *db().Unit("Plant"), "Older", 0);
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the PID loop \"Older\": its setpoint source cannot be written for its loop kind.");

    // An older loop's output without a point and without a name would read back as the host.
    Reset();
    BuildPlant(db());
    TlvPidLoop nowhere;
    nowhere.SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
    nowhere.setpointSource = TlvPidLoop::kFromHost;
    db().AddPidLoop(nowhere, *db().Unit("Plant"), "Nowhere", 0);
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the PID loop \"Nowhere\": its output point is missing, and the older loop kind "
                      "would read a blank output as the host.");
}

}  // namespace
