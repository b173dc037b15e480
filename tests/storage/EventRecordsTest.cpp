/*
 * Checks how the tag-file reader and writer treat the event records of an I/O unit: alarm, serial,
 * Wiegand, timer, digital and log-point lines. Each case builds a text from kUnit plus lines made
 * by the helpers below. It reads that text through the fixture's Read, which returns a status and
 * fills report, then inspects the stored areas through db().storage and often the text that
 * Written() saves. Reset() empties the fixture, so each loop pass reads into a fresh database. The
 * status is 0 when nothing is reported, 1 for the repeated alarm's warning and 2 for a refused
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/EventRecords.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::TagFileTest;

// The unit record each text starts with. Event lines attach to the unit read before them, here the
// unit named "U" that the save error below quotes.
const std::string kUnit = "IOUNIT,1,QM-131,U,d,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";
// One zero 64-bit mask written as two 32-bit words. Masks(2), for example, appends
// ",0x00000000,0x00000000,0x00000000,0x00000000".
constexpr const char* kMask = "0x00000000,0x00000000";

std::string Masks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(",") + kMask;
    return s;
}

// An ALARMEVENT line: the index, then three groups of an enable word, the numbers 1.5 and 0.5 and
// two masks, then the watched address and the float word.
std::string Alarm(const std::string& index, const std::string& enabled, const std::string& isFloat) {
    std::string line = "ALARMEVENT," + index;
    for (int i = 0; i < 3; ++i) line += "," + enabled + ",1.5,0.5" + Masks(2);
    return line + ",0xF0600000," + isFloat + "\n";
}

// The blanks before "a*b?" test trimming. The ports mask, period and type are fixed at 3, 10 and
// 6; the caller supplies the priority, disabled and email words.
std::string PortEvent(const std::string& keyword, const std::string& priority, const std::string& disabled,
                      const std::string& email) {
    return keyword + ",2,0x00000003,  a*b?,result,10,6," + priority + "," + disabled + Masks(2) + "," + email + "\n";
}

TEST_F(TagFileTest, AlarmEventIndexKeptByItsConstructorAndWordsInAnyCase) {
    ASSERT_EQ(Read(kUnit + Alarm("70", "enabled", "YES") + Alarm("-3", "Disabled", "no")), 1) << report;
    const auto& alarms = db().storage.Objects<TlvAlarmEvent>().Entries();
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0]->GetIndex(), 0);
    EXPECT_EQ(alarms[1]->GetIndex(), 0);
    // Alarm words are read in any case: "enabled" and "YES" give true, "Disabled" and "no" give
    // false.
    EXPECT_TRUE(alarms[0]->GetArea().high.enabled.value);
    EXPECT_TRUE(alarms[0]->GetArea().valueIsFloat.value);
    EXPECT_FALSE(alarms[1]->GetArea().low.enabled.value);
    EXPECT_FALSE(alarms[1]->GetArea().valueIsFloat.value);
    EXPECT_FLOAT_EQ(alarms[0]->GetArea().deviation.level.value, 1.5f);
    // The hex word is stored in a signed 32-bit field, so the expected value is cast the same way.
    EXPECT_EQ(alarms[0]->GetArea().watchedAddress.value, static_cast<std::int32_t>(0xF0600000u));
    // The second alarm event 0 of the unit is kept, with a warning.
    const std::string second = Alarm("-3", "Disabled", "no");
    EXPECT_EQ(Messages(), TagImportReport::Compose(kTagRecordRepeated, second, ""));
    // Pins what Compose builds: CRLF, "TAG: ", the line with its own newline, CRLF, two spaces,
    // then the warning.
    EXPECT_EQ(Messages(), "\r\nTAG: " + second + "\r\n  Warning, this I/O unit already has this record; both are kept");
}

TEST_F(TagFileTest, SerialAndWiegandEventsTakeTheirWordsOnlyAsWritten) {
    struct Case {
        const char* priority;
        const char* disabled;
        const char* email;
        std::int32_t priorityValue;
        bool disabledValue;
        bool emailValue;
    };
    // Only the exact words "High", "Yes" and "Enabled" give 0, true and true. The lowercase forms
    // fall to the same values as "Low", "No" and "Disabled".
    const Case cases[] = {
        {"High", "Yes", "Enabled", 0, true, true},
        {"high", "yes", "enabled", 1, false, false},
        {"Low", "No", "Disabled", 1, false, false},
    };
    for (const Case& c : cases) {
        Reset();
        ASSERT_EQ(Read(kUnit + PortEvent("SERIALEVENT", c.priority, c.disabled, c.email) +
                       PortEvent("WIEGANDEVENT", c.priority, c.disabled, c.email)),
                  0)
            << report;
        const auto& serial = db().storage.Objects<TlvSerialEvent>().Entries().at(0)->GetArea();
        const auto& wiegand = db().storage.Objects<TlvWiegandEvent>().Entries().at(0)->GetArea();
        // Both records are checked through their common CMM_PortEvent base, so one set of
        // expectations covers both.
        for (const CMM_PortEvent* area : {static_cast<const CMM_PortEvent*>(&serial), static_cast<const CMM_PortEvent*>(&wiegand)}) {
            EXPECT_EQ(area->trapPriority.value, c.priorityValue) << c.priority;
            EXPECT_EQ(area->trapDisabled.value, c.disabledValue) << c.disabled;
            EXPECT_EQ(area->emailEnabled.value, c.emailValue) << c.email;
            // Leading blanks of the texts are lost.
            EXPECT_EQ(area->patternString.value, "a*b?");
            EXPECT_EQ(area->trapPeriod.value, 10);
            EXPECT_EQ(area->trapType.value, 6);
            EXPECT_EQ(area->portsMask.value, 3u);
        }
    }
}

TEST_F(TagFileTest, TimerEventTailIsOptionalAndItsFlagsAreDecoded) {
    // The shortest valid timer line: index 5, four masks, a delay of 250 and four more masks, with
    // no optional tail.
    const std::string head = "TIMEREVENT,5" + Masks(4) + ",250" + Masks(4);
    ASSERT_EQ(Read(kUnit + head + "\n"), 0) << report;
    {
        const auto& timers = db().storage.Objects<TlvTimerEvent>().Entries();
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0]->GetCount(), 512);
        const CMM_Timer& t = timers[0]->GetArea();
        EXPECT_EQ(t.delay.value, 250);
        EXPECT_EQ(t.configurationWord.value, 0u);
        EXPECT_EQ(t.trigger1Module.value, 0);
        EXPECT_EQ(t.reaction1Integer64.value, 0);
        EXPECT_EQ(t.trigger1Source, CMM_Timer::kDigitalPointState);
        EXPECT_EQ(t.trigger2Source, CMM_Timer::kScratchPadBits);
    }

    // One mask word short of the required fields: the record fails and stores nothing.
    Reset();
    // The last mask is given as a single word, leaving the line one word short. It is refused with
    // status 2 and a syntax message, and no timer is stored.
    const std::string shortLine = "TIMEREVENT,5" + Masks(4) + ",250" + Masks(3) + ",0x00000000\n";
    EXPECT_EQ(Read(kUnit + shortLine), 2);
    EXPECT_EQ(Messages(), TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, shortLine, "(null)"));
    EXPECT_TRUE(db().storage.Objects<TlvTimerEvent>().IsEmpty());

    // The flags word selects the 64-bit integer sources; the selections follow it.
    Reset();
    const std::uint32_t flags = CMM_Timer::EncodeFlags(CMM_Timer::kScratchPadInteger64, CMM_Timer::kHighDensityState,
                                                       CMM_Timer::kTargetScratchPadInteger64,
                                                       CMM_Timer::kTargetHighDensityState, true);
    char word[16];
    // "0x%08X" prints ten characters, so with the terminator it fits in the 16-byte buffer.
    std::snprintf(word, sizeof word, "0x%08X", flags);
    // The tail is four numbers, the flags word, then four more numbers.
    ASSERT_EQ(Read(kUnit + head + ",1,2,3,4," + word + ",5,6,7,8\n"), 0) << report;
    const CMM_Timer& t = db().storage.Objects<TlvTimerEvent>().Entries().at(0)->GetArea();
    EXPECT_EQ(t.trigger1Source, CMM_Timer::kScratchPadInteger64);
    EXPECT_EQ(t.trigger2Source, CMM_Timer::kHighDensityState);
    EXPECT_EQ(t.reaction1Target, CMM_Timer::kTargetScratchPadInteger64);
    EXPECT_TRUE(t.reactionOnce);
    // The values 1 to 8 are all distinct, so each check shows which field one tail position fills:
    // module and 64-bit fields alternate on each side of the flags word.
    EXPECT_EQ(t.trigger1Module.value, 1);
    EXPECT_EQ(t.trigger2Integer64.value, 2);
    EXPECT_EQ(t.reaction1Module.value, 3);
    EXPECT_EQ(t.reaction2Integer64.value, 4);
    EXPECT_EQ(t.trigger2Module.value, 5);
    EXPECT_EQ(t.trigger1Integer64.value, 6);
    EXPECT_EQ(t.reaction2Module.value, 7);
    EXPECT_EQ(t.reaction1Integer64.value, 8);
}

// The enable setting of an expanded digital event is kept in the file as its last field: a
// disabled event stays disabled (state 4, what the area write sends) after a save and a read.
TEST_F(TagFileTest, TimerEventKeepsItsEnableSettingThroughSaveAndRead) {
    // The full tail with a zero flags word. Each case's ending is appended to this text by the
    // writer.
    const std::string head = "TIMEREVENT,5" + Masks(4) + ",250" + Masks(4) + ",0,0,0,0,0x00000000,0,0,0,0";
    struct Case {
        std::int32_t state;       // the setting as the dialog leaves it
        const char* written;      // how the line ends (an enabled event's line as before the field)
        std::int32_t readBack;    // the state read from that file
    };
    // Only a disabled state adds a ",Disabled" field. State 2 writes like an enabled event and
    // reads back as enabled.
    const Case cases[] = {
        {CMM_Timer::kEventStateDisabled, ",Disabled\r\n", CMM_Timer::kEventStateDisabled},
        {CMM_Timer::kEventStateEnabled, ",0,0,0,0\r\n", CMM_Timer::kEventStateEnabled},
        {2, ",0,0,0,0\r\n", CMM_Timer::kEventStateEnabled},  // a state read from a device ("Timing")
    };
    for (const Case& c : cases) {
        Reset();
        ASSERT_EQ(Read(kUnit + head + "\n"), 0) << report;
        // The state is changed in the stored area before saving, as the dialog would leave it.
        db().storage.Objects<TlvTimerEvent>().Entries().at(0)->GetArea().eventState.value = c.state;
        const std::string saved = Written();
        EXPECT_NE(saved.find(c.written), std::string::npos) << c.state << "\n" << saved;
        Reset();
        ASSERT_EQ(Read(saved), 0) << report;
        const CMM_Timer& t = db().storage.Objects<TlvTimerEvent>().Entries().at(0)->GetArea();
        EXPECT_EQ(t.eventState.value, c.readBack) << c.state;
        EXPECT_TRUE(t.writesEventState);
    }
    // A file written before the field existed reads as enabled; the word is read in any case.
    for (const auto& [tail, state] : {std::pair{"", CMM_Timer::kEventStateEnabled},
                                      std::pair{",disabled", CMM_Timer::kEventStateDisabled}}) {
        Reset();
        ASSERT_EQ(Read(kUnit + head + tail + "\n"), 0) << report;
        EXPECT_EQ(db().storage.Objects<TlvTimerEvent>().Entries().at(0)->GetArea().eventState.value, state) << tail;
    }
}

TEST_F(TagFileTest, LogPointFormatWordsAndTheirCodes) {
    struct Case {
        const char* word;
        std::int32_t code;
        const char* writtenBack;
    };
    // Only the exact words "Float" and "Bitmask" give 102 and 120. Other words, such as "float" or
    // "Text", give 100 and are written back as "Integer".
    const Case cases[] = {{"Float", 102, "Float"}, {"Bitmask", 120, "Bitmask"}, {"Integer", 100, "Integer"},
                          {"float", 100, "Integer"}, {"Text", 100, "Integer"}};
    for (const Case& c : cases) {
        Reset();
        ASSERT_EQ(Read(kUnit + "LOGPOINT,1" + Masks(2) + ",0xF0600000," + c.word + ",1000,Yes,4\n"), 0) << report;
        const auto& point = db().storage.Objects<TlvDataLogging>().Entries().at(0)->GetArea();
        EXPECT_EQ(point.dataFormat.value, c.code) << c.word;
        EXPECT_NE(Written().find(std::string(",0xF0600000,") + c.writtenBack + ",1000,Yes,4\r\n"), std::string::npos);
    }
    // A code other than 102 and 120 is written "Integer".
    Reset();
    ASSERT_EQ(Read(kUnit + "LOGPOINT,1" + Masks(2) + ",0xF0600000,Integer,1000,Yes,4\n"), 0);
    // A code that no word gives, 7 here, is still saved as "Integer".
    db().storage.Objects<TlvDataLogging>().Entries().at(0)->GetArea().dataFormat.value = 7;
    EXPECT_NE(Written().find(",Integer,"), std::string::npos);
}

TEST_F(TagFileTest, MasksAreWrittenHighWordFirstAndReadInEitherBase) {
    ASSERT_EQ(Read(kUnit + "DIGITALEVENT,4,1,2" + Masks(7) + "\n"), 0) << report;
    const auto& events = db().storage.Objects<TlvDigitalEvent>().Entries();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetCount(), 128);
    EXPECT_EQ(events[0]->GetArea().eventDigitalOn.value, 0x0000000100000002u);
    // The mask is written back in hex, eight digits per word, high word first.
    EXPECT_NE(Written().find("DIGITALEVENT,4,0x00000001,0x00000002,0x00000000,"), std::string::npos);

    // Before any unit record the line is ignored without a message.
    Reset();
    // The digital line comes before any unit record, so it is skipped with status 0, no message
    // and nothing stored.
    EXPECT_EQ(Read("DIGITALEVENT,4,1,2" + Masks(7) + "\n" + kUnit), 0);
    EXPECT_EQ(Messages(), "");
    EXPECT_TRUE(db().storage.Objects<TlvDigitalEvent>().IsEmpty());
}

TEST_F(TagFileTest, EventTextsThatWouldNotReadBackFailTheSave) {
    ASSERT_EQ(Read(kUnit + PortEvent("SERIALEVENT", "High", "No", "Enabled")), 0);
    const std::string good = Written();
    // A comma, LF or CR in the resulting string makes the save return 0 with a reason that names
    // the unit.
    for (const char* text : {"a,b", "a\nb", "a\rb"}) {
        db().storage.Objects<TlvSerialEvent>().Entries().at(0)->GetArea().resultingString.value = text;
        std::string out, reason;
        EXPECT_EQ(WriteTagDatabaseText(db().model, out, &reason), 0);
        EXPECT_EQ(reason, "Cannot save the I/O unit \"U\": its resulting string holds a comma or a line break.");
    }
    // An empty pattern is written as a blank and reads back empty.
    db().storage.Objects<TlvSerialEvent>().Entries().at(0)->GetArea().resultingString.value = "";
    const std::string text = Written();
    EXPECT_NE(text.find(",a*b?, ,10,"), std::string::npos) << text;
    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    EXPECT_EQ(db().storage.Objects<TlvSerialEvent>().Entries().at(0)->GetArea().resultingString.value, "");
}

}  // namespace
