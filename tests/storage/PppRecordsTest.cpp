/*
 * Tests how the tag-database text reader and writer handle PPP settings lines. A built database is
 * written and compared with expected text, then read back after Reset and written again, so
 * reading and writing must agree. Ppp2 builds a "PPP2" line field by field, so each case changes
 * only the fields it names. Each case is read after kUnitLine, so that PppOf finds the Pump unit's
 * object. The cases cover both line forms, the read results 0, 1 and 2, masking of login and
 * password text in the report, and texts the writer refuses to save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;

// Expected text of a report entry with the regular lead, giving the quoted line, the offending
// value and the reason.
std::string Msg(std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({kTagLead, reason}, line, value);
}
// Expected syntax entry: a blank lead and "(null)" in place of a value.
std::string Syntax(std::string_view line) {
    return TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, line, "(null)");
}

// Ends in a bare "\n" while the writer emits "\r\n", so the reader must accept both line ends.
const std::string kUnitLine = "IOUNIT,1,QM-131,Pump, ,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

// Takes the unit's first PPP object; at(0) throws std::out_of_range when the unit has none.
TlvPPPObject& PppOf(OpenDatabase& db, const char* unit) {
    return *db.storage.Objects<TlvPPPObject>().OfUnit(db.Unit(unit)->GetId()).at(0);
}

// A used PPP object whose phone number holds dial pauses and whose logins are partly empty.
void BuildPpp(OpenDatabase& db) {
    auto pump = db.AddUnit<TlvDigitalIoUnit>("Pump", 0x1, 8, "10.0.0.5");
    auto ppp = std::make_unique<TlvPPPObject>(pump->GetId());
    ppp->used = 1;
    ppp->subnetMask = 0xFFFFFF00;
    ppp->modemInitString = "AT&F|ATZ";
    // The commas make the writer quote this field, as kPppLine shows.
    ppp->phoneNumber = "9,,5551234";
    ppp->parity = "Even";
    ppp->flowControl = "Hardware";
    ppp->incomingEnabled = 1;
    ppp->outgoingLogin = "dialer";
    ppp->outgoingPassword = "pw0rd";
    ppp->maxDialRetries = 5;
    ppp->alwaysConnected = 1;
    db.storage.Objects<TlvPPPObject>().Add(std::move(ppp));
    // A unit whose PPP settings are not used writes no line.
    auto quiet = db.AddUnit<TlvDigitalIoUnit>("Quiet", 0x1, 8, "10.0.0.6");
    // A default-constructed object, left unused, so Quiet gets no PPP line.
    db.storage.Objects<TlvPPPObject>().Add(std::make_unique<TlvPPPObject>(quiet->GetId()));
}

// Fields that BuildPpp leaves unset appear here with the object's own values, and the empty logins
// are written as a single blank.
const char* const kPppLine =
    "PPP2,192.168.0.1,255.255.255.0,3,60,10,3,\"AT&F|ATZ\",\"~~~+++~~~ATH0^M~~~\",19200,Even,8,1,Hardware,Enabled,No,30,"
    "192.168.0.2, , ,\"ATS0=1^M~\",Disabled,No,No,dialer,pw0rd,\"9,,5551234\",30,0,5,0,0,TRUE\r\n";

TEST_F(TagFileTest, PppSettingsRoundTripWithCommasInQuotesAndEmptyLogins) {
    BuildPpp(db());
    const std::string text = Written();
    EXPECT_EQ(text, "IOUNIT,1,QM-131,Pump, ,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \r\n" + std::string(kPppLine) +
                        "IOUNIT,1,QM-131,Quiet, ,8,2001,10.0.0.6,FALSE,0.500000,TRUE,0, \r\n");
    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    // Writing what was read must give the same bytes, or the round trip has changed a field.
    EXPECT_EQ(Written(), text);
    const TlvPPPObject& ppp = PppOf(db(), "Pump");
    EXPECT_EQ(ppp.modemInitString, "AT&F|ATZ");  // kept as written
    EXPECT_EQ(ppp.phoneNumber, "9,,5551234");
    // The single blank the writer put for an empty login reads back as an empty string.
    EXPECT_EQ(ppp.incomingLogin, "");
    EXPECT_EQ(ppp.incomingPassword, "");
    EXPECT_EQ(ppp.outgoingPassword, "pw0rd");
    // A unit without a PPP line gets no PPP object.
    EXPECT_TRUE(db().storage.Objects<TlvPPPObject>().OfUnit(db().Unit("Quiet")->GetId()).empty());
}

// A "PPP2" line with changed fields (field 1 is the keyword); "<end>" ends the line before it.
std::string Ppp2(std::map<int, std::string> changes) {
    const std::vector<std::string> fields = {
        "PPP2", "192.168.0.1", "255.255.255.0", "3", "60", "10", "3", "\"AT\"", "\"ATH\"", "19200", "None", "8", "1",
        "None", "Disabled", "No", "30", "192.168.0.2", "in", "inpass", "\"ATA\"", "Disabled", "No", "No", "out",
        "outpass", "\"555\"", "30", "0", "0", "0", "0", "FALSE"};
    // Field numbers are 1-based with the keyword as field 1, so field n is fields[n-1]. For
    // example, Ppp2({{30, "<end>"}}) keeps the keyword plus fields 2 to 29.
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto change = changes.find(static_cast<int>(i) + 1);
        if (change != changes.end() && change->second == "<end>") break;
        line += (i ? "," : "") + (change != changes.end() ? change->second : fields[i]);
    }
    return line + "\n";
}

TEST_F(TagFileTest, PppLinesOfBothFormsAreReadAndCheckedWithoutShowingPasswords) {
    const std::string longInit(400, 'A');
    // Lowercase "odd", "hardware" and "true" are not read as the exact-case words, and the checks
    // show other values. Field 19 is all blanks, and the quoted phone number keeps its commas.
    const std::string words = Ppp2({{8, "\" " + longInit + " | ,\" "}, {11, "odd"}, {14, "hardware"}, {33, "true"},
                                    {19, "  "}, {27, "\"1,2,,3\""}});
    const std::string exact = Ppp2({{11, "Mark"}, {14, "Hardware"}, {33, "TRUE"}, {15, "Enabled"}, {3, "0.0.0.0"}});
    // The older form has no connect or echo fields. Its phone number " 9,,555" spans commas, yet
    // the five numbers after it still land in outgoingInactivityTimeout (31) through disableTime
    // (35).
    const std::string legacy =
        "PPP,10.1.1.1,255.255.0.0,4,TRUE, AT|Z,ATH,9600,Odd,7,2,None,Enabled,Yes,15,10.1.1.2,in,inpass,ATA,Enabled,"
        "No,Yes,out,outpass, 9,,555,31,32,33,34,35\n";
    // A lone blank where the quoted listen string (field 21) belongs.
    const std::string missing = Ppp2({{21, " "}});
    // Leaves 29 fields, too few for a PPP2 line.
    const std::string shortLine = Ppp2({{30, "<end>"}});
    // A host name in the remote address (field 18) is a warning, result 1, not a refusal.
    const std::string hostName = Ppp2({{18, "gateway.local"}});
    // Ends with four numbers instead of five, one short of the older form.
    const std::string legacyShort = "PPP,10.1.1.1,255.255.0.0,4,TRUE,AT,ATH,9600,Odd,7,2,None,Enabled,Yes,15,10.1.1.2,in,"
                                    "inpass,ATA,Enabled,No,Yes,out,outpass,1,2,3,4\n";
    struct Case {
        std::string line;
        int result;
        std::string messages;
        std::function<void(const TlvPPPObject&)> check = nullptr;
    };
    const Case cases[] = {
        {words, 0, "",
         [&](const TlvPPPObject& p) {
             EXPECT_EQ(p.modemInitString, longInit + " | ,");  // quotes and outer blanks go, "|" stays
             EXPECT_EQ(p.parity, "Space");
             EXPECT_EQ(p.flowControl, "None");
             EXPECT_EQ(p.alwaysConnected, 0);
             EXPECT_EQ(p.incomingLogin, "");
             EXPECT_EQ(p.phoneNumber, "1,2,,3");
             EXPECT_EQ(p.used, 1);
         }},
        {exact, 0, "",
         [](const TlvPPPObject& p) {
             EXPECT_EQ(p.parity, "Mark");
             EXPECT_EQ(p.flowControl, "Hardware");
             EXPECT_EQ(p.alwaysConnected, 1);
             EXPECT_EQ(p.incomingEnabled, 1);
             EXPECT_EQ(p.subnetMask, 0u);
         }},
        {legacy, 0, "",
         [](const TlvPPPObject& p) {
             EXPECT_EQ(p.modemInitString, "AT,Z");
             EXPECT_EQ(p.phoneNumber, "9,,555");
             EXPECT_EQ(p.alwaysConnected, 1);
             EXPECT_EQ(p.parity, "Odd");
             EXPECT_EQ(p.useLocalAddress, 0);
             EXPECT_EQ(p.outgoingDefaultGateway, 1);
             EXPECT_EQ(p.outgoingPassword, "outpass");
             EXPECT_EQ(p.outgoingInactivityTimeout, 31);
             EXPECT_EQ(p.disableTime, 35);
             // What the older line lacks keeps its value.
             EXPECT_EQ(p.connectTimeout, 60);
             EXPECT_EQ(p.echoRequestPeriod, 10);
             EXPECT_EQ(p.echoRequestRetries, 3);
         }},
        // The report quotes a line up to the incoming login, the rest masked.
        {missing, 2, Syntax(Ppp2({{19, "********"}, {20, "<end>"}}))},
        // A line short of fields may have moved a password into an address or number place: it
        // is masked from its second field.
        {shortLine, 2, Syntax("PPP2,********\n")},
        // A name where an address belongs reads as 0.0.0.0 with a warning, the other settings
        // kept. The text stands where only an address may: it is masked, being perhaps a moved
        // field.
        {hostName, 1,
         Msg(Ppp2({{18, "********"}, {19, "<end>"}}), "********", storagetest::Unresolved("PPP remote IP address")),
         [](const TlvPPPObject& p) {
             EXPECT_EQ(p.used, 1);
             EXPECT_EQ(p.remoteAddress, 0u);
             EXPECT_EQ(p.localAddress, 0xC0A80001u);
             EXPECT_EQ(p.outgoingPassword, "outpass");
         }},
        {legacyShort, 2, Syntax("PPP,********\n")},
    };
    for (const Case& c : cases) {
        Reset();
        // Each case is read into a fresh database after the unit line, so earlier cases leave
        // nothing behind.
        EXPECT_EQ(Read(kUnitLine + c.line), c.result) << c.line;
        EXPECT_EQ(Messages(), c.messages) << c.line;
        // The cases' passwords all contain "pass", so any unmasked password text would show up
        // here.
        EXPECT_EQ(report.find("pass"), std::string::npos) << report;
        if (c.check) c.check(PppOf(db(), "Pump"));
        // A refused line leaves the unit without PPP settings.
        if (c.result == 2) EXPECT_TRUE(db().storage.Objects<TlvPPPObject>().IsEmpty()) << c.line;
    }
}

// Each case spoils one text so that writing returns 0. The reason names the unit and the field,
// and the characters refused differ per field.
TEST_F(TagFileTest, PppTextsThatWouldNotReadBackFailTheSave) {
    struct Case {
        std::function<void(TlvPPPObject&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {[](TlvPPPObject& p) { p.phoneNumber = "9\"555"; }, "its PPP phone number holds a double quote or a line break"},
        {[](TlvPPPObject& p) { p.modemInitString = "AT\r\n"; },
         "its PPP modem initialization string holds a double quote or a line break"},
        {[](TlvPPPObject& p) { p.incomingPassword = "a\"b"; }, "its PPP incoming password holds a double quote"},
        {[](TlvPPPObject& p) { p.outgoingLogin = "a,b"; }, "its PPP outgoing login holds a comma or a line break"},
        {[](TlvPPPObject& p) { p.outgoingPassword = "secret "; }, "its PPP outgoing password begins or ends with a blank"},
    };
    for (const Case& c : cases) {
        Reset();
        BuildPpp(db());
        c.change(PppOf(db(), "Pump"));
        std::string text, reason;
        EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0) << c.reason;
        EXPECT_EQ(reason, std::string("Cannot save the I/O unit \"Pump\": ") + c.reason + ".");
    }
    // A long modem string is no fault.
    Reset();
    BuildPpp(db());
    // "|" and "," in a 400-character string must still save and read back unchanged.
    PppOf(db(), "Pump").modemInitString = std::string(400, 'A') + "|,";
    const std::string text = Written();
    Reset();
    ASSERT_EQ(Read(text), 0) << report;
    EXPECT_EQ(PppOf(db(), "Pump").modemInitString, std::string(400, 'A') + "|,");
}

}  // namespace
