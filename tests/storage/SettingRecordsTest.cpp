/*
 * Checks that the setting records of an I/O unit read from tag-file text into stored objects and
 * save back: IP security, the clock, Wiegand, PID and Modbus modules, scratch-pad elements and the
 * wireless configuration. Each test passes a unit head plus records to the fixture's Read, then
 * inspects the objects through Objects<T>(), the report through Messages() and the saved text
 * through Written(). Reset() empties the database between reads inside one test. The tests expect
 * Read to return 0 for a read with no message, 1 when only warnings were given, and 2 when a line
 * was refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "storage/ScratchPadRecords.h"
#include "storage/SettingRecords.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::TagFileTest;

// Every read starts with this unit head, which names the unit U. The records that follow belong to
// that unit, and the save-failure reasons below quote its name.
const std::string kUnit = "IOUNIT,1,QM-131,U,d,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

// The ports, the broadcast word and ten filters; a filter address may be given.
std::string Security(const std::string& firstFilter = "10.0.0.1") {
    // These are the fields up to the first filter: the memory-map port 2001 (checked as
    // memMapPort), three more ports, and Yes, which sets stopIncomingBroadcasts. Then come the
    // first filter's address and mask.
    std::string line = "IPSECURITY,2001,502,161,21,Yes," + firstFilter + ",255.255.255.0";
    // The nine further filters are zero address/mask pairs, so the line ends after its tenth
    // filter with no tail fields.
    for (int k = 1; k < 10; ++k) line += ",0.0.0.0,0.0.0.0";
    return line;
}

template <class T>
T& First(storagetest::OpenDatabase& db) {
    // Returns the first stored object of type T. at(0) throws std::out_of_range when nothing was
    // stored, so a missing record fails the test instead of being dereferenced.
    return *db.storage.Objects<T>().Entries().at(0);
}

TEST_F(TagFileTest, SecurityTailIsOptionalAndItsFiltersAreDottedAddresses) {
    // With no tail, the tail fields take defaults: control-engine port 22001, empty FTP texts,
    // EtherNet/IP 0, web-server port 0 and HTTPS 1.
    ASSERT_EQ(Read(kUnit + Security() + "\n"), 0) << report;
    {
        const CMM_Security& s = First<TlvIPSecurity>(db()).GetArea();
        EXPECT_EQ(s.memMapPort.value, 2001);
        EXPECT_TRUE(s.stopIncomingBroadcasts.value);
        EXPECT_EQ(s.filters[0].address.value, 0x0A000001u);
        EXPECT_EQ(s.filters[0].mask.value, 0xFFFFFF00u);
        EXPECT_EQ(s.controlEnginePort.value, 22001);
        EXPECT_EQ(s.ftpUserName.value, "");
        EXPECT_EQ(s.ftpPassword.value, "");
        EXPECT_EQ(s.etherNetIp.value, 0);
        EXPECT_EQ(s.webServerPort.value, 0);
        EXPECT_EQ(s.https.value, 1);
        EXPECT_NE(Written().find("IPSECURITY,2001,502,161,21,Yes,10.0.0.1,255.255.255.0,0.0.0.0,"), std::string::npos);
    }
    // A lone blank for the user name reads as empty.
    Reset();
    // The tail holds control-engine port 22002, a blank user name, the password, ENABLED (read as
    // etherNetIp 1), web port 8080 and HTTPS 0.
    ASSERT_EQ(Read(kUnit + Security() + ",22002, ,secret,ENABLED,8080,0\n"), 0) << report;
    const CMM_Security& s = First<TlvIPSecurity>(db()).GetArea();
    EXPECT_EQ(s.ftpUserName.value, "");
    EXPECT_EQ(s.ftpPassword.value, "secret");
    EXPECT_EQ(s.etherNetIp.value, 1);
    EXPECT_EQ(s.webServerPort.value, 8080);
    EXPECT_EQ(s.https.value, 0);

    // A host name is never looked up: it reads as 0.0.0.0 with a warning naming the filter, and
    // the record keeps its other settings. Where only an address may stand, a text may be a
    // moved field: the report masks from it on.
    Reset();
    // The first filter names a host instead of an address; the rest of the line, tail included, is
    // well formed.
    const std::string named = Security("plc.example") + ",22002,admin,hunter2,Enabled,80,1\n";
    // A single warning gives the result 1, and the record is still stored.
    EXPECT_EQ(Read(kUnit + named), 1);
    // The quoted line stops after the broadcast word and is masked from the filter on, so the
    // tail's password never reaches the report.
    EXPECT_EQ(Messages(), "\r\nTAG: IPSECURITY,2001,502,161,21,Yes,********\n\r\n  ******** - " +
                              storagetest::Unresolved("IP filter 1 address"));
    const CMM_Security& kept = First<TlvIPSecurity>(db()).GetArea();
    EXPECT_EQ(kept.filters[0].address.value, 0u);
    EXPECT_EQ(kept.filters[0].mask.value, 0xFFFFFF00u);
    EXPECT_EQ(kept.ftpPassword.value, "hunter2");
    EXPECT_EQ(kept.controlEnginePort.value, 22002);
}

TEST_F(TagFileTest, ClockValuesOutOfRangeAreReplaced) {
    // The first CLOCK has every field out of range; the second is out of range only in its year
    // 12345. One warning level is expected in all, and both records are kept.
    ASSERT_EQ(Read(kUnit + "CLOCK,25,61,61,100,1850,13,32\n" + "CLOCK,7,8,9,10,12345,12,31\n"), 1) << report;
    const auto& clocks = db().storage.Objects<TlvClockObject>().Entries();
    ASSERT_EQ(clocks.size(), 2u);
    // Fields run hour, minute, second, hundredths, year, month, day. Out-of-range values are
    // replaced: time fields become 0, the year becomes 1901, and month and day become 1. The
    // second line keeps 07:08:09.10 and 12-31 but takes 1901 as its year.
    EXPECT_EQ(clocks[0]->GetArea().dateTime.value, "1901-01-01 00:00:00.00");
    EXPECT_EQ(clocks[1]->GetArea().dateTime.value, "1901-12-31 07:08:09.10");
    const std::string text = Written();
    // The save writes the replaced values, not the ones that were read.
    EXPECT_NE(text.find("CLOCK,0,0,0,0,1901,1,1\r\nCLOCK,7,8,9,10,1901,12,31\r\n"), std::string::npos) << text;
}

TEST_F(TagFileTest, ModuleIndexesAndWordsWithTheirFallBacks) {
    std::string wiegand = "WIEGANDMODULE,16";
    // This builds two Wiegand ports of eight fields each: the first ends in the word No, the
    // second in no.
    for (const char* parity : {"No", "no"}) wiegand += std::string(",1,2,3,4,5,6,7,") + parity;
    const std::string pid = "PIDMODULE,16,0x00000010,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18";
    // Read is expected to return 1, yet no line is refused: every record checked below is stored.
    ASSERT_EQ(Read(kUnit + wiegand + "\n" + pid + "\nMODBUS,Big Endian\nMODBUS,big endian\n"), 1) << report;
    const CMM_WiegandModule& w = First<TlvWiegandModule>(db()).GetArea();
    // The 16 that follows the keyword does not become the stored index; GetIndex() gives 0 for
    // both module records.
    EXPECT_EQ(First<TlvWiegandModule>(db()).GetIndex(), 0);
    // parityCheck holds a character code. No gives 78 ('N'), and the unmatched lower-case no gives
    // 89 ('Y'), which saves as Yes.
    EXPECT_EQ(w.ports[0].parityCheck.value, 78);
    EXPECT_EQ(w.ports[1].parityCheck.value, 89);
    EXPECT_EQ(w.ports[1].badgeLength.value, 7);
    EXPECT_EQ(First<TlvPIDModule>(db()).GetIndex(), 0);
    // The control word 0x00000010 is read as hexadecimal, 16, and the last number on the line, 18,
    // lands in outputDeadband.
    EXPECT_EQ(First<TlvPIDModule>(db()).GetArea().controlWord.value, 16);
    EXPECT_EQ(First<TlvPIDModule>(db()).GetArea().outputDeadband.value, 18u);
    const auto& modbus = db().storage.Objects<TlvModbusObject>().Entries();
    // Big Endian gives floatFormat 0. The lower-case spelling is not matched and gives 1, which
    // saves as Word Swapped.
    EXPECT_EQ(modbus.at(0)->GetArea().floatFormat.value, 0);
    EXPECT_EQ(modbus.at(1)->GetArea().floatFormat.value, 1);
    const std::string text = Written();
    EXPECT_NE(text.find(",7,No,1,2,3,4,5,6,7,Yes\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MODBUS,Big Endian\r\nMODBUS,Word Swapped\r\n"), std::string::npos) << text;
}

TEST_F(TagFileTest, ScratchPadElementsAreCheckedAgainstTheDeviceTables) {
    struct Case {
        std::string line;
        bool stored;
    };
    // Each case is one line read alone, with whether it should be stored. The highest accepted
    // index is 10239 for integers and floats, 1023 for 64-bit integers and 63 for strings; a
    // negative index is refused.
    const Case cases[] = {
        {"SCRATCHPADINTEGER,5000,-7", true},     {"SCRATCHPADINTEGER,10239,1", true},
        {"SCRATCHPADINTEGER,10240,1", false},    {"SCRATCHPADFLOAT,-1,0.5", false},
        {"SCRATCHPADFLOAT,10239,0.5", true},     {"SCRATCHPAD64BITINTEGER,1023,1", true},
        {"SCRATCHPAD64BITINTEGER,1024,1", false}, {"SCRATCHPADSTRING,63,abc", true},
        {"SCRATCHPADSTRING,64,abc", false},
    };
    for (const Case& c : cases) {
        Reset();
        const std::string line = c.line + "\n";
        // A refused line counts as an error, so Read returns 2.
        EXPECT_EQ(Read(kUnit + line), c.stored ? 0 : 2) << c.line;
        if (c.stored) {
            EXPECT_EQ(Messages(), "") << c.line;
        } else {
            // The index is the text between the first and the last comma; for
            // SCRATCHPADINTEGER,10240,1 that is 10240, which the report quotes before its message.
            const std::string index = c.line.substr(c.line.find(',') + 1, c.line.rfind(',') - c.line.find(',') - 1);
            EXPECT_EQ(Messages(), "\r\nTAG: " + line + "\r\n  " + index + " - The index is out of range") << c.line;
        }
        // The four stores are summed, so the check is only that exactly one element was stored, or
        // none; it does not check which store took it.
        const int stored = db().storage.Objects<TlvScratchPadInteger>().GetSize() +
                           db().storage.Objects<TlvScratchPadFloat>().GetSize() +
                           db().storage.Objects<TlvScratchPad64BitInteger>().GetSize() +
                           db().storage.Objects<TlvScratchPadString>().GetSize();
        EXPECT_EQ(stored, c.stored ? 1 : 0) << c.line;
    }
    Reset();
    ASSERT_EQ(Read(kUnit + "SCRATCHPADINTEGER,5000,-7\n"), 0);
    // Scratch-pad elements expose index and value directly instead of through GetArea().
    EXPECT_EQ(First<TlvScratchPadInteger>(db()).index, 5000);
    EXPECT_EQ(First<TlvScratchPadInteger>(db()).value, -7);
}

TEST_F(TagFileTest, ScratchPadValuesTextsAndBits) {
    const std::string lines = "SCRATCHPAD64BITINTEGER,0,9223372036854775807\n"
                              "SCRATCHPAD64BITINTEGER,1,-9223372036854775808\n"
                              "SCRATCHPAD64BITINTEGER,2,many\n"
                              "SCRATCHPADSTRING,0,  padded\n"
                              "SCRATCHPADSTRING,1, \n"
                              "SCRATCHPADFLOAT,0,0.1\n"
                              "SCRATCHPADBITS,0x00000001,0x00000002,3,4,0xFFFFFFFF,0x80000000\n"
                              "WIRELESSCFG,16, \n";
    // Every line reads without a message, including the 64-bit value many and the blank texts.
    ASSERT_EQ(Read(kUnit + lines), 0) << report;
    const auto& big = db().storage.Objects<TlvScratchPad64BitInteger>().Entries();
    // Both ends of the int64_t range survive the read, and the non-numeric many reads as 0.
    EXPECT_EQ(big.at(0)->value, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(big.at(1)->value, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(big.at(2)->value, 0);
    const auto& strings = db().storage.Objects<TlvScratchPadString>().Entries();
    // Leading blanks of a string are dropped. A lone blank reads as an empty text of length 0 and
    // saves back as a single blank.
    EXPECT_EQ(strings.at(0)->text, "padded");
    EXPECT_EQ(strings.at(1)->text, "");
    EXPECT_EQ(strings.at(1)->length, 0);
    const TlvScratchPadBitsObject& bits = First<TlvScratchPadBitsObject>(db());
    // The first two fields go to bitsHigh and bitsLow, the third to onMaskHigh and the last to
    // offMaskLow. The decimal 3 and 4 are accepted and save as 0x00000003 and 0x00000004.
    EXPECT_EQ(bits.bitsHigh, 1u);
    EXPECT_EQ(bits.bitsLow, 2u);
    EXPECT_EQ(bits.onMaskHigh, 3u);
    EXPECT_EQ(bits.offMaskLow, 0x80000000u);
    // A blank network name reads as empty and saves as a blank.
    EXPECT_EQ(First<TlvWirelessConfigObject>(db()).GetArea().mode.value, 16);
    EXPECT_EQ(First<TlvWirelessConfigObject>(db()).GetArea().essId.value, "");
    const std::string text = Written();
    for (const char* expected :
         {"SCRATCHPADSTRING,0,padded\r\nSCRATCHPADSTRING,1, \r\n",
          "SCRATCHPAD64BITINTEGER,0,9223372036854775807\r\nSCRATCHPAD64BITINTEGER,1,-9223372036854775808\r\n",
          "SCRATCHPADFLOAT,0,0.100000\r\n", "SCRATCHPADBITS,0x00000001,0x00000002,0x00000003,0x00000004,0xFFFFFFFF,0x80000000\r\n",
          "WIRELESSCFG,16, \r\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(TagFileTest, SettingTextsThatWouldNotReadBackFailTheSave) {
    struct Case {
        void (*spoil)(storagetest::OpenDatabase&);
        const char* field;
    };
    // Each case puts a comma or a line break into one text after a clean read; on reading back,
    // either would split the field or the line.
    const Case cases[] = {
        {[](storagetest::OpenDatabase& d) { First<TlvIPSecurity>(d).GetArea().ftpUserName.value = "a,b"; }, "FTP user name"},
        {[](storagetest::OpenDatabase& d) { First<TlvIPSecurity>(d).GetArea().ftpPassword.value = "p\r\n"; }, "FTP password"},
        {[](storagetest::OpenDatabase& d) { First<TlvScratchPadString>(d).text = "1,2"; }, "scratch-pad string"},
        {[](storagetest::OpenDatabase& d) { First<TlvWirelessConfigObject>(d).GetArea().essId.value = "a\nb"; },
         "wireless network name"},
    };
    for (const Case& c : cases) {
        Reset();
        // The same records are read for every case, so the field each case spoils exists.
        ASSERT_EQ(Read(kUnit + Security() + ",22002,admin,pw,Enabled,80,1\nSCRATCHPADSTRING,0,x\nWIRELESSCFG,0,net\n"), 0);
        c.spoil(db());
        std::string text, reason;
        // The write returns 0 and puts in reason the unit's name and the description of the
        // spoiled field.
        EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
        EXPECT_EQ(reason, std::string("Cannot save the I/O unit \"U\": its ") + c.field + " holds a comma or a line break.");
    }
}

}  // namespace
