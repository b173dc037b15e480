/*
 * Drives the tag database reader and writer through I/O unit records. Each test writes a text file
 * into the fixture's folder, reads it into a database, and checks the return code, the import
 * report and what the store holds. Expected messages are rebuilt with TagImportReport::Compose
 * through Msg and Syntax, so they follow the report's own format. The round-trip test compares
 * Written() with the exact text read in. The save test checks that a refused write leaves the old
 * file and adds no other file to the folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/IoUnitRecords.h"
#include "storage/TagImportReport.h"
#include "storage/StorageTestSupport.h"

namespace {

using storagetest::TagFileTest;

// Builds one expected report entry. The lead picks kTagLead or kTagLeadBlank, and Compose fills in
// the quoted line and field value.
std::string Msg(std::string_view lead, std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({lead, reason}, line, value);
}
// Most refused records add this second entry after their specific reason, quoting the same line
// and field.
std::string Syntax(std::string_view line, std::string_view value) {
    return Msg(kTagLeadBlank, line, value, "Syntax of tag is incorrect");
}

// An Ethernet unit of the first shipped type (code 1) with the given name and address.
std::string Unit(const std::string& name, const std::string& address = "10.0.0.5") {
    // The last field is a lone blank, the form the writer uses when there is no secondary address.
    return "IOUNIT,1,QM-131," + name + ",Main pump,8,2001," + address + ",FALSE,0.500000,TRUE,0, \n";
}

// Each case reads one file into a new database and expects the report text, the reader's return
// code and the number of units stored. Result 2 goes with refused records, and 1 with a
// warning-only record that is still stored. Result 0 means a clean read. The unit count shows
// whether the valid first unit of a two-line file was kept.
TEST_F(TagFileTest, UnitRecordMessagesOutcomesAndSecondValues) {
    // One character more than the 50 the name message allows.
    const std::string longName(51, 'n');
    struct Case {
        std::string file;
        std::string bad;       // the line the messages quote
        std::string messages;  // with that line as %s
        int result;
        int units;
    };
    // Code 999 matches no unit type; the message quotes that field.
    const std::string wrongCode = "IOUNIT,999,X,A,d,8,2001,10.0.0.1,FALSE,0.5,TRUE,0\n";
    // IOUNIT2 records have no code field, so the type name stands in its place. Lower case qm-136
    // is refused, while QM-136 is read elsewhere.
    const std::string wrongName = "IOUNIT2,qm-136,A,d,8,2001,10.0.0.1,FALSE,0.5,TRUE,0\n";
    // PUMP clashes with Unit("Pump") even though the case differs, so name comparison ignores
    // letter case.
    const std::string usedName = "IOUNIT,1,QM-131,PUMP,d,8,2001,10.0.0.6,FALSE,0.5,TRUE,0\n";
    const std::string tooLong = "IOUNIT,1,QM-131," + longName + ",d,8,2001,10.0.0.6,FALSE,0.5,TRUE,0\n";
    // Type 256 with port 4 is refused. The last case reads the same type, written 0x100, with port
    // 2 cleanly.
    const std::string serialPort = "IOUNIT,256,QM-157,S,d,4,2001,5,FALSE,0.5,TRUE,0\n";
    // An Ethernet unit with port 2 is refused; port 8 is accepted in the other records.
    const std::string ethernetPort = "IOUNIT,1,QM-131,E,d,2,2001,5,FALSE,0.5,TRUE,0\n";
    // 70000 is above any TCP port number; unlike most cases, no Syntax entry follows.
    const std::string portRange = "IOUNIT,1,QM-131,E,d,8,70000,10.0.0.7,FALSE,0.5,TRUE,0\n";
    const std::string zeroAddress = "IOUNIT,1,QM-131,E,d,8,2001,0.0.0.0,FALSE,0.5,TRUE,0\n";
    // One field short, so the quoted value is "(null)" and only the Syntax entry appears.
    const std::string missing = "IOUNIT,1,QM-131,E,d,8,2001,10.0.0.8,FALSE,0.5,TRUE\n";
    // Same address as Unit("Pump")'s default, so it is only a warning: result 1, and both units
    // are stored.
    const std::string sameAddress = "IOUNIT,1,QM-131,Other,d,8,2001,10.0.0.5,FALSE,0.5,TRUE,0\n";
    // The last case shows a hex type code, a serial address of 17 and blank address text reading
    // with result 0 and an empty report.
    const Case cases[] = {
        {wrongCode, wrongCode,
         Msg(kTagLeadBlank, wrongCode, "999", "Incompatible I/O unit type") + Syntax(wrongCode, "999"), 2, 0},
        {wrongName, wrongName,
         Msg(kTagLeadBlank, wrongName, "qm-136", "Incompatible I/O unit type") + Syntax(wrongName, "qm-136"), 2, 0},
        {Unit("Pump") + usedName, usedName,
         Msg(kTagLeadBlank, usedName, "PUMP", "This I/O unit name is already used") + Syntax(usedName, "PUMP"), 2, 1},
        {tooLong, tooLong,
         Msg(kTagLead, tooLong, longName, "The name is empty, longer than 50 characters or holds a control character") +
             Syntax(tooLong, longName),
         2, 0},
        {serialPort, serialPort,
         Msg(kTagLead, serialPort, "4", "An invalid Controller Port has been entered for a Serial I/O Unit") +
             Syntax(serialPort, "4"),
         2, 0},
        {ethernetPort, ethernetPort,
         Msg(kTagLead, ethernetPort, "2", "An invalid Controller Port has been entered for an Ethernet I/O Unit") +
             Syntax(ethernetPort, "2"),
         2, 0},
        {portRange, portRange, Msg(kTagLead, portRange, "70000", "The port number is out of range"), 2, 0},
        {zeroAddress, zeroAddress,
         Msg(kTagLead, zeroAddress, "0.0.0.0", "An invalid IP address has been entered\r\n") + Syntax(zeroAddress, "0.0.0.0"), 2, 0},
        {missing, missing, Syntax(missing, "(null)"), 2, 0},
        {Unit("Pump") + sameAddress, sameAddress,
         Msg(kTagLead, sameAddress, "10.0.0.5", "Warning! - The IP address or Hostname is being used by another I/O unit\r\n"),
         1, 2},
        // Two units without an address are compared too; a serial unit has no address text.
        {Unit("Pump", " ") + Unit("Other", " "), Unit("Other", " "),
         Msg(kTagLead, Unit("Other", " "), " ", "Warning! - The IP address or Hostname is being used by another I/O unit\r\n"),
         1, 2},
        {"IOUNIT,0x100,QM-157,Serial,d,2,2001,17,FALSE,0.5,TRUE,1\n" + Unit("Pump", " "), "", "", 0, 2},
    };
    // A new OpenDatabase per case keeps units from earlier cases out of the count and out of the
    // name and address checks.
    for (const Case& c : cases) {
        storagetest::OpenDatabase fresh;
        folder.Write("in.vnx", c.file);
        // report keeps its text between reads, so it is cleared here; the expected text always
        // begins with the report heading.
        report.clear();
        EXPECT_EQ(ReadTagDatabaseFile(fresh.model, (folder.Path() / "in.vnx").string(), &report, nullptr), c.result) << c.file;
        EXPECT_EQ(report, "Tag Database Import Errors\r\n" + c.messages) << c.file;
        EXPECT_EQ(fresh.Count(TlvModelMasks::kIoUnits), c.units) << c.file;
    }
}

// Reads one unit of each record form and checks the stored fields and the address objects made
// with them. DUPIOUNIT lines add addresses to the unit read just before them. Pump therefore ends
// with three address objects: its primary and the two DUPIOUNIT ones, but not backup.example.
TEST_F(TagFileTest, UnitRecordFieldsAndCompanionObjects) {
    ASSERT_EQ(Read("IOUNIT,1,QM-131,Pump, ,8,2002,host.example,TRUE,1.250000,FALSE,0,backup.example\n"
                   "DUPIOUNIT,10.0.0.9\nDUPIOUNIT,plant-b.example\n"
                   "IOUNIT,0x100,QM-157,Serial,Rack on line 2,2,2001,17,FALSE,0.5,TRUE,1\n"
                   "IOUNIT2,QM-136,New,d,8,2001,10.0.0.10,FALSE,0.5,TRUE,1\n"
                   "IOUNIT,33554432,QM-130,Analog,d,8,2001,10.0.0.11,FALSE,0.5,TRUE,1, \n"),
              0) << report;
    auto pump = db().Unit("Pump");
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->GetDescription().str(), "");  // a lone blank reads as empty
    EXPECT_EQ(pump->GetIpPort(), 2002);
    EXPECT_EQ(pump->GetPrimaryAddress().str(), "host.example");  // stored as read, never resolved
    EXPECT_EQ(pump->GetSecondaryAddress().str(), "backup.example");
    EXPECT_TRUE(pump->GetWatchdogEnabled());
    EXPECT_FLOAT_EQ(pump->GetWatchdogSeconds(), 1.25f);
    EXPECT_FALSE(pump->GetEnabled());
    // Pump's type gives it 16 points in 16 slots.
    EXPECT_EQ(pump->GetPointCount(), 16);
    EXPECT_EQ(pump->GetPointSlotCount(), 16);
    EXPECT_NE(dynamic_cast<TlvDigitalIoUnit*>(pump.get()), nullptr);
    // Addresses are separate TlvIPAddress objects looked up by unit id, in the order they were
    // read.
    const auto addresses = db().storage.Objects<TlvIPAddress>().OfUnit(pump->GetId());
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_EQ(addresses[0]->GetAddress(), "host.example");
    EXPECT_EQ(addresses[2]->GetAddress(), "plant-b.example");
    EXPECT_EQ(CountIoUnitAddresses(db().storage, pump->GetId()), 3);
    // No e-mail, PPP, SNMP or streaming record: the unit gets none of those objects.
    EXPECT_TRUE(db().storage.Objects<TlvEmailObject>().IsEmpty());
    EXPECT_TRUE(db().storage.Objects<TlvPPPObject>().IsEmpty());
    EXPECT_TRUE(db().storage.Objects<TlvSNMPAgent>().IsEmpty());
    EXPECT_TRUE(db().storage.Objects<TlvStreamObject>().IsEmpty());

    auto serial = db().Unit("Serial");
    ASSERT_TRUE(serial);
    // On this serial record the controller port is 2 and the address field gives serial address
    // 17. The primary address stays empty, yet an empty address object is still made.
    EXPECT_EQ(serial->GetControllerPort(), 2);
    EXPECT_EQ(serial->GetSerialAddress(), 17);
    EXPECT_EQ(serial->GetPrimaryAddress().str(), "");
    EXPECT_EQ(db().storage.Objects<TlvIPAddress>().OfUnit(serial->GetId())[0]->GetAddress(), "");
    // The IOUNIT2 record finds its type through the name QM-136 and stores type key 0x4000000. A 1
    // in the twelfth field sets Fahrenheit for both analog-capable units.
    auto mixed = CIoUnitData::As<TlvDigitalAnalogIoUnit>(db().Unit("New"));
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(mixed->GetFahrenheit());
    EXPECT_EQ(mixed->GetTypeKey(), 0x4000000u);
    auto analog = CIoUnitData::As<TlvAnalogIoUnit>(db().Unit("Analog"));
    ASSERT_TRUE(analog);
    EXPECT_TRUE(analog->GetFahrenheit());
    // A lone blank in the last field reads as no secondary address.
    EXPECT_EQ(analog->GetSecondaryAddress().str(), "");
}

// A DUPIOUNIT before any unit, or after a refused unit, is dropped with no message. A blank
// address gets its own message, and a DUPIOUNIT with no field gets a Syntax entry. The only
// address object left is the one Pump's own record makes.
TEST_F(TagFileTest, FurtherAddressRecords) {
    const std::string blank = "DUPIOUNIT, \n";
    EXPECT_EQ(Read("DUPIOUNIT,10.0.0.1\n"  // no unit yet: dropped silently
                   "IOUNIT,999,X,A,d,8,2001,10.0.0.1,FALSE,0.5,TRUE,0\nDUPIOUNIT,10.0.0.2\n"  // after a failed unit
                   + Unit("Pump") + blank + "DUPIOUNIT\n"),
              2);
    const std::string failed = "IOUNIT,999,X,A,d,8,2001,10.0.0.1,FALSE,0.5,TRUE,0\n";
    EXPECT_EQ(Messages(), Msg(kTagLeadBlank, failed, "999", "Incompatible I/O unit type") + Syntax(failed, "999") +
                              Msg(kTagLead, blank, " ", "An invalid IP address has been entered") +
                              Syntax("DUPIOUNIT\n", "(null)"));
    EXPECT_EQ(db().storage.Objects<TlvIPAddress>().GetSize(), 1);
}

// Read then write must give back the same bytes. Units come out ordered by name, each DUPIOUNIT
// follows its unit, seconds use six decimals, type codes are decimal and lines end in CRLF.
TEST_F(TagFileTest, UnitsWriteAsTheyRead) {
    // In the store's order: by name.
    const std::string file =
        "IOUNIT,33554432,QM-130,Analog,d,8,2001,10.0.0.11,FALSE,0.500000,TRUE,1, \r\n"
        "IOUNIT2,QM-136,New,d,8,2001,10.0.0.10,FALSE,0.500000,TRUE,0, \r\n"
        "IOUNIT,1,QM-131,Pump, ,8,2002,host.example,TRUE,1.250000,FALSE,0,backup.example\r\n"
        "DUPIOUNIT,10.0.0.9\r\n"
        "IOUNIT,256,QM-157,Serial,Rack on line 2,2,2001,17,FALSE,0.500000,TRUE,1, \r\n";
    ASSERT_EQ(Read(file), 0) << report;
    EXPECT_EQ(Written(), file);
}

// Each case adds a second unit that cannot be written in a form the reader accepts.
// WriteTagDatabaseFile must then return 0 and give that unit's reason.
TEST_F(TagFileTest, SavesThatWouldNotReadBackFail) {
    struct Case {
        const char* name;
        std::uint64_t type;
        std::uint8_t port;
        const char* address;
        const char* reason;
    };
    const Case cases[] = {
        {"Comma", 1, 8, "10.0.0.1,2", "Cannot save the I/O unit \"Comma\": its address holds a comma or a line break."},
        {"NoType", 0, 8, "10.0.0.1", "Cannot save the I/O unit \"NoType\": its unit type has no definition."},
        {"Port", 1, 0, "3", "Cannot save the I/O unit \"Port\": its controller port does not suit its unit type."},
        {"Zero", 1, 8, "0", "Cannot save the I/O unit \"Zero\": its address is not a valid IP address."},
        {"Bad\tname", 1, 8, "10.0.0.1",
         "Cannot save the I/O unit \"Bad\tname\": its name is empty, longer than 50 characters or holds a control character."},
    };
    for (const Case& c : cases) {
        storagetest::OpenDatabase fresh;
        fresh.AddUnit<TlvDigitalIoUnit>("Good", 1, 8, "10.0.0.2");
        // A type of 0 in the table means: make a valid type-1 unit, then give it a key that no
        // definition names.
        auto unit = fresh.AddUnit<TlvDigitalIoUnit>(c.name, c.type == 0 ? 1 : c.type, c.port, c.address);
        if (c.type == 0) {  // a unit type that no definition names
            unit->SetTypeKey(0x40);
            // UpdateItem stores the changed key; without it the store would still hold type 1.
            fresh.data.UpdateItem(unit.get());
        }
        // After a refused save, the old file must keep its bytes and stay the only entry in the
        // folder.
        folder.Write("db.vnx", "old");
        std::string reason;
        EXPECT_EQ(WriteTagDatabaseFile(fresh.model, (folder.Path() / "db.vnx").string(), &reason), 0) << c.name;
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(storagetest::FileBytes(folder.Path() / "db.vnx"), "old");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
        EXPECT_EQ(entries, 1);
    }
}

}  // namespace
