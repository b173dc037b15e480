/*
 * Tests the memory-map tag records and the DEVICECONNECTION records of the tag database file. Tags
 * belong to the unit read before them. Most tests therefore write a one-unit database with
 * UnitLines, reset it, and read that text with the records appended. Each test then checks the
 * stored values and that Written() gives the same text back. Writer tests check that a tag which
 * cannot be written makes the save return 0 with a reason. Connection tests check where connection
 * lines stand and which fields the reader refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

// Every expected message here uses kTagLead; Syntax-only reports are composed inline with
// kTagLeadBlank.
std::string Msg(std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({kTagLead, reason}, line, value);
}

class MemMapTagAndConnectionRecordsTest : public TagFileTest {
protected:
    // The unit record of a one-unit database, for lines to follow.
    std::string UnitLines(const char* name = "Rack") {
        // The unit is added to the current database, so callers Reset before reading the returned
        // text back.
        db().AddUnit<TlvDigitalAnalogIoUnit>(name, 0x4000000, 8, "203.0.113.30");
        return Written();
    }
    // Index i follows the order in which the tags were read.
    const TlvMemMapTag& Tag(int i) { return *db().storage.MemMapTags().GetAt(i); }
};

// A hex value field sets the hexadecimal display format and a decimal one the decimal format.
// Writing keeps each form, zero padding included. A lone blank description reads as empty, and two
// inner blanks are kept.
TEST_F(MemMapTagAndConnectionRecordsTest, TagsReadWithTheirFormatsAndWriteBackAsRead) {
    const std::string unit = UnitLines();
    const std::string tags =
        "MEMMAP4BYTE,0x00001000,0x0000FFFE,Pump  set\r\n"
        "MEMMAPFLOAT,0xF0300000,1234567.500000,Level\r\n"
        "MEMMAP4BYTE,0x00001004,-42, \r\n"
        "MEMMAP8BYTE,0x00002000,-9000000000,Wide\r\n"
        "MEMMAPSTRING,0x00003000,hello world,Greeting\r\n"
        "MEMMAP8BYTE,0x00002008,0xFFFFFFFF00000001,Mask\r\n";
    Reset();
    ASSERT_EQ(Read(unit + tags), 0) << report;
    ASSERT_EQ(db().storage.MemMapTags().GetSize(), 6);
    EXPECT_EQ(Tag(0).GetIntValue(), 0xFFFE);
    EXPECT_EQ(Tag(0).GetDisplayFormat(), TlvMemMapTag::kHexadecimal);
    EXPECT_EQ(Tag(0).GetDescription().str(), "Pump  set");
    EXPECT_EQ(Tag(1).GetAddress(), 0xF0300000u);
    EXPECT_FLOAT_EQ(Tag(1).GetFloatValue(), 1234567.5f);
    EXPECT_EQ(Tag(2).GetIntValue(), -42);
    EXPECT_EQ(Tag(2).GetDisplayFormat(), TlvMemMapTag::kDecimal);
    EXPECT_EQ(Tag(2).GetDescription().str(), "");
    EXPECT_EQ(Tag(3).GetInt64Value(), -9000000000);
    EXPECT_EQ(Tag(4).GetStringValue().str(), "hello world");
    // 0xFFFFFFFF00000001 is above the signed 64-bit range, so it is stored as its two's-complement
    // bit pattern.
    EXPECT_EQ(Tag(5).GetInt64Value(), static_cast<std::int64_t>(0xFFFFFFFF00000001u));
    EXPECT_EQ(Tag(5).GetDisplayFormat(), TlvMemMapTag::kHexadecimal);
    EXPECT_EQ(Written(), unit + tags);
}

// Tags added straight to the store are written after the unit text in head. A comma in a
// description is written as a blank. A comma in a string value cannot be written, so the save
// returns 0 with a reason naming the unit and the string value.
TEST_F(MemMapTagAndConnectionRecordsTest, TagWriterRules) {
    auto unit = db().AddUnit<TlvDigitalAnalogIoUnit>("Rack", 0x4000000, 8, "203.0.113.30");
    const std::string head = Written();
    auto add = [&](int type, const char* description) {
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetValueType(type);
        tag->SetIoUnitId(unit->GetId());
        tag->SetDescription(TlvTalvaneString(description));
        // Every tag gets the same tiny float, so the float tag shows how that value is written.
        tag->SetFloatValue(0.0000001f);
        return db().storage.MemMapTags().Add(std::move(tag));
    };
    add(TlvMemMapTag::kFloat, "a,b");
    // Six decimals would write 0.000000; the value needs one more.
    EXPECT_EQ(Written(), head + "MEMMAPFLOAT,0x00000000,0.0000001,a b\r\n");
    const int s = add(TlvMemMapTag::kString, "text");
    db().storage.MemMapTags().GetAt(s)->SetStringValue(TlvTalvaneString("x,y"));
    std::string text, reason;
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_NE(reason.find("Rack"), std::string::npos) << reason;
    EXPECT_NE(reason.find("string value"), std::string::npos) << reason;
    // A tag without a value type has no record: the save fails rather than drop it.
    db().storage.MemMapTags().GetAt(s)->SetStringValue(TlvTalvaneString("x y"));
    // Value type 0 is none of the four kinds. The reason names the tag by its address, as eight
    // hex digits, and names its unit.
    const int unset = add(0, "not set");
    db().storage.MemMapTags().GetAt(unset)->SetAddress(0xF0D81000u);
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the memory-map tag \"0xF0D81000\": its value type is none of the four the file knows "
                      "(I/O unit \"Rack\").");
}

// A tag before any unit is dropped, with result 0 and no tag stored. A string tag one field short
// is refused with a Syntax entry quoting "(null)", and its line keeps the LF it was read with.
TEST_F(MemMapTagAndConnectionRecordsTest, TagsWithoutAUnitAreIgnoredAndMissingFieldsFail) {
    ASSERT_EQ(Read("MEMMAP4BYTE,0x10,5,x\r\n"), 0);
    EXPECT_EQ(db().storage.MemMapTags().GetSize(), 0);
    const std::string unit = UnitLines();
    Reset();
    Read(unit + "MEMMAPSTRING,0x10,value\r\n");
    EXPECT_EQ(db().storage.MemMapTags().GetSize(), 0);
    EXPECT_EQ(Messages(),
              TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, "MEMMAPSTRING,0x10,value\n", "(null)"));
}

// Connection lines stand after all units: adding a second unit still leaves the three lines at the
// end. The kind number is 1 for Ethernet, 2 for serial and 3 for pass-through. Unused fields are
// written as a lone blank, and a pass-through's false wiring flag is written as 4-Wire.
TEST_F(MemMapTagAndConnectionRecordsTest, ConnectionsOfAllKindsStandAfterTheLastUnit) {
    db().AddUnit<TlvDigitalAnalogIoUnit>("First", 0x4000000, 8, "203.0.113.30");
    auto& connections = db().storage.Connections();
    connections.Add(std::make_unique<TlvEthernetConnection>("Plant", 2000, "plc.example", 2001));
    connections.Add(std::make_unique<TlvSerialConnection>("Bench", 500, 7, 3, 115200));
    connections.Add(std::make_unique<TlvPassThroughConnection>("Remote", 10, "198.51.100.4", 2002, 12, 2, 9600, false));
    const std::string one = Written();
    db().AddUnit<TlvDigitalAnalogIoUnit>("Second", 0x4000000, 8, "203.0.113.31");
    const std::string text = Written();
    const std::string lines =
        "DEVICECONNECTION,Plant,1,2000,plc.example,2001, , , , \r\n"
        "DEVICECONNECTION,Bench,2,500, , ,7,3,115200, \r\n"
        "DEVICECONNECTION,Remote,3,10,198.51.100.4,2002,12,2,9600,4-Wire\r\n";
    ASSERT_GE(text.size(), lines.size());
    EXPECT_EQ(text.substr(text.size() - lines.size()), lines);
    // The one-unit text ends with the same lines.
    EXPECT_EQ(one.substr(one.size() - lines.size()), lines);
    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    ASSERT_EQ(db().storage.Connections().GetSize(), 3);
    EXPECT_EQ(Written(), text);
    const auto* remote = dynamic_cast<const TlvPassThroughConnection*>(db().storage.Connections().GetAt(2));
    ASSERT_TRUE(remote);
    EXPECT_FALSE(remote->IsTwoWire());
    EXPECT_EQ(remote->GetControllerPort(), 2);

    // Connections alone are kept too.
    Reset();
    // With no unit at all, the connections are still read and written back.
    ASSERT_EQ(Read(lines), 0) << report;
    EXPECT_EQ(Written(), lines);
}

// Each line is read into a reset database. stored is the expected connection count, and value and
// reason give the one expected message. Duplicate names are both kept, and kind 4 is dropped
// without a message. The port is range-checked for kinds 1 and 3, but a blank port is accepted for
// kind 2.
TEST_F(MemMapTagAndConnectionRecordsTest, ConnectionReadingRules) {
    struct Case {
        const char* line;
        int stored;
        const char* value;   // the quoted field of the message; null: no message
        const char* reason;
    } cases[] = {
        {"DEVICECONNECTION,A,1,1000,h,2001, , , , \n", 1, nullptr, nullptr},
        {"DEVICECONNECTION,A,1,1000,h,2001, , , , \nDEVICECONNECTION,A,1,1000,h,2001, , , , \n", 2, nullptr, nullptr},
        {"DEVICECONNECTION,A,4,1000,h,2001, , , , \n", 0, nullptr, nullptr},
        {"DEVICECONNECTION,A,2,1000,h, ,1,1,9600, \n", 1, nullptr, nullptr},
        // The lower limit of 10 ms belongs to the dialog: a stored time-out is kept as it is.
        {"DEVICECONNECTION,A,1,5,h,2001, , , , \n", 1, nullptr, nullptr},
        {"DEVICECONNECTION,A,1,1000,h,70000, , , , \n", 0, "70000", "The port number is out of range"},
        {"DEVICECONNECTION,A,3,1000,h,-1,1,1,9600,2-wire\n", 0, "-1", "The port number is out of range"},
        {"DEVICECONNECTION,A,3,1000,h,1,1,1,9600,2-wire\n", 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Reset();
        Read(c.line);
        EXPECT_EQ(db().storage.Connections().GetSize(), c.stored) << c.line;
        EXPECT_EQ(Messages(), c.value ? Msg(c.line, c.value, c.reason) : "") << c.line;
    }
    // The connections are those the last case read; its lower-case 2-wire reads as two-wire.
    const auto* through = dynamic_cast<const TlvPassThroughConnection*>(db().storage.Connections().GetAt(0));
    ASSERT_TRUE(through);
    EXPECT_TRUE(through->IsTwoWire());
    Reset();
    ASSERT_EQ(Read("DEVICECONNECTION,A,1,5,h,2001, , , , \n"), 0) << report;
    ASSERT_EQ(db().storage.Connections().GetSize(), 1);
    // A 5 ms time-out is kept after reading and written back unchanged.
    EXPECT_EQ(db().storage.Connections().GetAt(0)->GetTimeout(), 5u);
    EXPECT_EQ(Written(), "DEVICECONNECTION,A,1,5,h,2001, , , , \r\n");
    Reset();
    // Two fields short: nothing is stored and a message is reported.
    Read("DEVICECONNECTION,A,1,1000,h,2001, , ,\n");
    EXPECT_EQ(db().storage.Connections().GetSize(), 0);
    EXPECT_NE(Messages(), "");
}

}  // namespace
