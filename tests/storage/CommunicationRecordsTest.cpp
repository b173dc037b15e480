/*
 * Checks how the tag database file writes and reads the communication records of an I/O unit:
 * EMAIL, EVENTMESSAGE, SERIALMODULE, SNMPAGENT with its SNMPCOMMUNITY and SNMPHOST lines,
 * STREAMING and PPP2. Objects are built in storage and written with Written(), then Reset()
 * empties the database and Read() parses the text into it again. The case tables put short lines
 * after a unit line and compare three things: Read's result, the report text from Messages(), and
 * the objects stored for the unit. The helpers below build each expected report entry with
 * TagImportReport::Compose, so an expectation matches the reader's own formatting character for
 * character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::OpenDatabase;
using storagetest::TagFileTest;
using storagetest::Unresolved;

// Builds the entry for a line refused or warned about because of one value: kTagLead, then the
// reason, with the line and the offending value placed where Compose puts them.
std::string Msg(std::string_view line, std::string_view value, std::string_view reason) {
    return TagImportReport::Compose({kTagLead, reason}, line, value);
}
// Uses the blank lead and a fixed reason. The cases call it with "(null)" as the value when a
// field is missing altogether.
std::string Syntax(std::string_view line, std::string_view value) {
    return TagImportReport::Compose({kTagLeadBlank, "Syntax of tag is incorrect"}, line, value);
}
// Passes true as the third member and leaves the value empty. This matches the entries for lines
// that are ignored once a count limit is reached, as in the ninth community and the seventeenth
// host.
std::string Limit(std::string_view line, std::string_view what) {
    return TagImportReport::Compose({kTagLead, what, true}, line, "");
}

// Ends in a bare "\n" while the writer emits "\r\n", so every case also checks that reading
// accepts LF-only lines. Lines that follow this record attach to the unit Pump.
const std::string kUnitLine = "IOUNIT,1,QM-131,Pump, ,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

// A unit with every communication object, all in use; a second unit whose objects are unused.
void BuildCommunication(OpenDatabase& db) {
    // Each object below takes this id as its owner. Reading must give them back to the Pump that
    // is read from the file, not to the Quiet unit read after it.
    auto pump = db.AddUnit<TlvDigitalIoUnit>("Pump", 0x1, 8, "10.0.0.5");
    const int id = pump->GetId();
    auto email = std::make_unique<TlvEmailObject>(id);
    // Only used objects are written: Quiet's objects, left as constructed at the end, produce no
    // records in the expected text.
    email->used = 1;
    // Written as the first EMAIL field in dotted form with the high byte first, so 0x0A000001
    // gives the address that opens the EMAIL line.
    email->smtpServer = 0x0A000001;
    email->from = "pump@plant.example";
    email->to = "ops@plant.example";
    db.storage.Objects<TlvEmailObject>().Add(std::move(email));
    // 127 is the highest message number the save accepts (see the last test), so the round trip
    // covers the top of the range.
    auto message = std::make_unique<TlvEventMessage>(id, 127);
    message->SetName("High level");
    message->messageText = "Tank level high";
    message->emailEnabled = 1;
    message->emailPeriod = 60;
    message->snmpTrapPriorityHigh = 0;
    message->serialPortsMask = "0003";
    // Goes out as a dotted field. memMapCopyAddress is never set here and reads back empty.
    message->memMapCopyIpAddress = 0xC0000201;
    // Each 64-bit scratch pad mask is two 32-bit words. They are written as four 0x%08X fields: on
    // high, on low, off high, off low. These two settings give the first and last of those four
    // fields in the expected line.
    message->scratchPadOnMaskHigh = 0x80000000u;
    message->scratchPadOffMaskLow = 0x5;
    db.storage.Objects<TlvEventMessage>().Add(std::move(message));
    auto port = std::make_unique<TlvSerialModule>(id, 15, TlvTalvaneString("B"), 0);
    port->tcpPort = 22501;
    // An empty text is written as a lone blank and reads back as empty (checked after reopening).
    port->endOfMessage = "";
    db.storage.Objects<TlvSerialModule>().Add(std::move(port));
    auto agent = std::make_unique<TlvSNMPAgent>(id);
    agent->used = 1;
    agent->sysLocation = "Pump house";
    agent->coldStartTrap = 1;
    agent->trapVersion = 1;
    // Slots 0 and 3 are filled and 1 and 2 are left empty. Only filled slots are written, and
    // reading fills slots in order, so the slot-3 community comes back in slot 1.
    agent->communities[0] = std::make_unique<TlvCommunityGroup>();
    agent->communities[0]->community = "public";
    agent->communities[0]->writeAccess = 0;
    agent->communities[3] = std::make_unique<TlvCommunityGroup>();
    agent->communities[3]->community = "s3cret";
    agent->communities[3]->trap = 1;
    agent->hosts[0] = std::make_unique<TlvManagementHost>();
    agent->hosts[0]->community = "traps";
    agent->hosts[0]->address = 0xC0000202;
    agent->hosts[1] = std::make_unique<TlvManagementHost>();
    db.storage.Objects<TlvSNMPAgent>().Add(std::move(agent));
    auto stream = std::make_unique<TlvStreamObject>(id);
    stream->used = 1;
    stream->streamingEnabled = 1;
    stream->useDefaultDataArea = 0;
    stream->dataAddress = "F0D80000";
    stream->dataSize = 64;
    // All eight targets are always written. 0xFFFFFFFF in the last slot shows each byte written
    // unsigned, as 255.
    stream->targets[0] = 0xC0000203;
    stream->targets[7] = 0xFFFFFFFF;
    db.storage.Objects<TlvStreamObject>().Add(std::move(stream));

    // Quiet has objects of three kinds, none of them used. After the round trip the store must
    // hold none of them.
    auto idle = db.AddUnit<TlvDigitalIoUnit>("Quiet", 0x1, 8, "10.0.0.6");
    db.storage.Objects<TlvEmailObject>().Add(std::make_unique<TlvEmailObject>(idle->GetId()));
    db.storage.Objects<TlvSNMPAgent>().Add(std::make_unique<TlvSNMPAgent>(idle->GetId()));
    db.storage.Objects<TlvStreamObject>().Add(std::make_unique<TlvStreamObject>(idle->GetId()));
}

// The records Pump produces, in the order the writer emits them: e-mail, event message, serial
// module, agent, its communities and hosts, then streaming. Fields the builder leaves alone appear
// with their starting values, such as SMTP port 25 and trap port 162.
const char* const kCommunicationLines =
    "EMAIL,10.0.0.1,25,30000,pump@plant.example,ops@plant.example, \r\n"
    "EVENTMESSAGE,127,High level,Tank level high,Disabled,0,Enabled,60,Disabled,0003,Disabled,0,0,Low,Disabled, ,0,"
    "192.0.2.1,2001,0x80000000,0x00000000,0x00000000,0x00000005\r\n"
    "SERIALMODULE,15,B,22501,9600,None,8,1, ,Yes,Disabled\r\n"
    "SNMPAGENT, ,Pump house, ,No,Yes,162,1\r\n"
    "SNMPCOMMUNITY,public,Yes,No,No\r\n"
    "SNMPCOMMUNITY,s3cret,Yes,Yes,Yes\r\n"
    "SNMPHOST,traps,192.0.2.2\r\n"
    "SNMPHOST, ,0.0.0.0\r\n"
    "STREAMING,Enabled,Disabled,1000,SpecifiedArea,F0D80000,64,5001,192.0.2.3,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,"
    "0.0.0.0,0.0.0.0,255.255.255.255\r\n";

TEST_F(TagFileTest, CommunicationRecordsRoundTripAndOnlyUsedObjectsAreWritten) {
    BuildCommunication(db());
    const std::string text = Written();
    // Quiet's unit line comes right after Pump's records, and no record follows it.
    EXPECT_EQ(text, "IOUNIT,1,QM-131,Pump, ,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \r\n" + std::string(kCommunicationLines) +
                        "IOUNIT,1,QM-131,Quiet, ,8,2001,10.0.0.6,FALSE,0.500000,TRUE,0, \r\n");

    Reset();
    // 0 means the reader reported nothing. The report is printed if it did.
    ASSERT_EQ(Read(text), 0) << report;
    // Writing the reread database gives identical text, so nothing the writer emits is lost on
    // reading.
    EXPECT_EQ(Written(), text);
    const int pump = db().Unit("Pump")->GetId();
    const int quiet = db().Unit("Quiet")->GetId();
    auto& storage = db().storage;
    const TlvEmailObject& email = *storage.Objects<TlvEmailObject>().OfUnit(pump).at(0);
    EXPECT_EQ(email.used, 1);
    EXPECT_EQ(email.subject, "");  // a lone blank reads as empty
    // A unit gets the objects its records fill, and no others.
    EXPECT_TRUE(storage.Objects<TlvEmailObject>().OfUnit(quiet).empty());
    EXPECT_TRUE(storage.Objects<TlvSNMPAgent>().OfUnit(quiet).empty());
    EXPECT_TRUE(storage.Objects<TlvStreamObject>().OfUnit(quiet).empty());
    EXPECT_TRUE(storage.Objects<TlvPPPObject>().OfUnit(quiet).empty());
    EXPECT_TRUE(storage.Objects<TlvPPPObject>().OfUnit(pump).empty());
    // GetSize counts the whole store, not one unit, so this also proves that Quiet gained none of
    // these objects.
    EXPECT_EQ(storage.Objects<TlvEmailObject>().GetSize(), 1);
    EXPECT_EQ(storage.Objects<TlvSNMPAgent>().GetSize(), 1);
    EXPECT_EQ(storage.Objects<TlvStreamObject>().GetSize(), 1);
    const TlvSNMPAgent& agent = *storage.Objects<TlvSNMPAgent>().OfUnit(pump).at(0);
    // sysName was written as a lone blank.
    EXPECT_EQ(agent.sysName, "");
    // Slots fill in the order read.
    ASSERT_TRUE(agent.communities[1]);
    EXPECT_EQ(agent.communities[1]->community, "s3cret");
    ASSERT_TRUE(agent.hosts[1]);
    // A blank host line still takes its slot, with address 0.
    EXPECT_EQ(agent.hosts[1]->address, 0u);
    const TlvSerialModule& port = *storage.Objects<TlvSerialModule>().OfUnit(pump).at(0);
    EXPECT_EQ(port.GetName().str(), "B");
    // The last SERIALMODULE field, "Disabled", gives used 0.
    EXPECT_EQ(port.used, 0);
    EXPECT_EQ(port.endOfMessage, "");
    const TlvEventMessage& message = *storage.Objects<TlvEventMessage>().OfUnit(pump).at(0);
    EXPECT_EQ(message.GetName().str(), "High level");
    // The text carries no memory-map copy address, so the field stays empty.
    EXPECT_EQ(message.memMapCopyAddress, "");
}

TEST_F(TagFileTest, CommunicationLinesAreCheckedAndTheirWordsRead) {
    const std::string community = "SNMPCOMMUNITY,c,Yes,Yes,No\n";
    const std::string host = "SNMPHOST,h,192.0.2.9\n";
    std::string nineCommunities, seventeenHosts;
    // One line more than the limits of 8 communities and 16 hosts, so the last line of each set
    // must be ignored with a warning.
    for (int i = 0; i < 9; ++i) nineCommunities += community;
    for (int i = 0; i < 17; ++i) seventeenHosts += host;
    // Stops after the copy port, so all four mask words are missing and read as 0. Its fifth field
    // is "enabled" in lower case.
    const std::string shortMessage = "EVENTMESSAGE,3,M,T,enabled,5,Enabled,6,Disabled,00,Disabled,0,0,High,Disabled,00,0,0.0.0.0,2001\n";
    // Only two mask words are present: 16 in decimal and 0x1f in hex. The trap priority reads
    // "high" in lower case.
    const std::string decimalMask = "EVENTMESSAGE,4,M,T,Enabled,5,Enabled,6,Disabled,00,Disabled,0,0,high,Disabled,00,0,0.0.0.0,2001,16,0x1f\n";
    // One past the highest message number.
    const std::string messageBeyond = "EVENTMESSAGE,128,M,T,Enabled,5,Enabled,6,Disabled,00,Disabled,0,0,High,Disabled,00,0,0.0.0.0,2001\n";
    // A host name where the memory-map copy IP address belongs.
    const std::string messageHost = "EVENTMESSAGE,5,M,T,Enabled,5,Enabled,6,Disabled,00,Disabled,0,0,High,Disabled,00,0,plc.local,2001\n";
    // The end-of-message text has leading blanks, the test-message flag is "No", and the used
    // field is missing.
    const std::string serialNoFlag = "SERIALMODULE,0,A,22500,9600,Odd,7,2,  0D0A,No\n";
    // "yes" and "enabled" are in lower case, in the test-message and used fields.
    const std::string serialLower = "SERIALMODULE,1,A,22500,9600,Odd,7,2,0D,yes,enabled\n";
    // One past the highest serial module number.
    const std::string serialBeyond = "SERIALMODULE,16,A,22500,9600,Odd,7,2,0D,Yes\n";
    // Stops after six fields, so the trap port and the trap version are missing. The
    // authentication-trap field reads "yes".
    const std::string agentShort = "SNMPAGENT,Name,Here,Me,yes,Yes\n";
    // Mirroring reads "enabled" and the area reads "specifiedarea", both in lower case.
    const std::string streamLower = "STREAMING,Enabled,enabled,250,specifiedarea,00,4,5001,1.2.3.4,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0\n";
    // Puts a name in the second streaming target.
    const std::string streamHostName = "STREAMING,Enabled,Enabled,250,SpecifiedArea,00,4,5001,1.2.3.4,nms,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0\n";
    const std::string emailHostName = "EMAIL,mail.example.com,25,1000,a,b,c\n";
    // The community here is the same string the test requires the report never to contain.
    const std::string hostName = "SNMPHOST,s3cret,nms.example.com\n";
    // Two fields short.
    const std::string communityShort = "SNMPCOMMUNITY,s3cret,Yes\n";
    struct Case {
        std::string lines;
        int result;
        std::string messages;
        // Runs only when set, with the database and the id of the unit Pump after reading.
        std::function<void(OpenDatabase&, int unit)> check = nullptr;
    };
    // The unit's first SNMP agent. at(0) throws if the unit has none.
    const auto agentOf = [](OpenDatabase& db, int unit) -> TlvSNMPAgent& {
        return *db.storage.Objects<TlvSNMPAgent>().OfUnit(unit).at(0);
    };
    const Case cases[] = {
        {shortMessage + decimalMask, 0, "",
         [](OpenDatabase& db, int unit) {
             // The two lines carry different numbers, 3 and 4, so they make two objects.
             const auto messages = db.storage.Objects<TlvEventMessage>().OfUnit(unit);
             ASSERT_EQ(messages.size(), 2u);
             EXPECT_EQ(messages[0]->streamingEnabled, 0);  // "enabled" is not "Enabled"
             EXPECT_EQ(messages[0]->scratchPadOnMaskHigh, 0u);
             EXPECT_EQ(messages[0]->scratchPadOffMaskLow, 0u);
             // Only "High" sets the priority, so "high" gives 0.
             EXPECT_EQ(messages[1]->snmpTrapPriorityHigh, 0);
             // Both number forms are accepted: 16 reads as decimal and 0x1f as hex, giving 31.
             EXPECT_EQ(messages[1]->scratchPadOnMaskHigh, 16u);
             EXPECT_EQ(messages[1]->scratchPadOnMaskLow, 31u);
         }},
        {messageBeyond, 2, Msg(messageBeyond, "128", "The index is out of range")},
        // A name where an address belongs is never looked up: it reads as 0.0.0.0 with a warning
        // naming the field, and the record keeps its other settings.
        {messageHost, 1, Msg(messageHost, "plc.local", Unresolved("memory-map copy IP address")),
         [](OpenDatabase& db, int unit) {
             const auto messages = db.storage.Objects<TlvEventMessage>().OfUnit(unit);
             ASSERT_EQ(messages.size(), 1u);
             // The unresolved address becomes 0, while the port after it is still read.
             EXPECT_EQ(messages[0]->memMapCopyIpAddress, 0u);
             EXPECT_EQ(messages[0]->memMapCopyPort, 2001);
         }},
        {serialNoFlag + serialLower, 0, "",
         [](OpenDatabase& db, int unit) {
             const auto ports = db.storage.Objects<TlvSerialModule>().OfUnit(unit);
             ASSERT_EQ(ports.size(), 2u);
             EXPECT_EQ(ports[0]->used, 1);
             // The leading blanks are dropped from the text.
             EXPECT_EQ(ports[0]->endOfMessage, "0D0A");
             EXPECT_EQ(ports[0]->sendTestMessage, 0);
             EXPECT_EQ(ports[1]->used, 1);  // any letter case
             EXPECT_EQ(ports[1]->sendTestMessage, 0);  // exact "Yes" only
         }},
        {serialBeyond, 2, Msg(serialBeyond, "16", "The index is out of range")},
        {agentShort, 0, "",
         [agentOf](OpenDatabase& db, int unit) {
             const TlvSNMPAgent& agent = agentOf(db, unit);
             // Reading the SNMPAGENT line marks the agent used.
             EXPECT_EQ(agent.used, 1);
             EXPECT_EQ(agent.authenticationTrap, 0);
             // A missing trap port reads as 162, and a missing trap version reads as 0.
             EXPECT_EQ(agent.trapPort, 162);
             EXPECT_EQ(agent.trapVersion, 0);
         }},
        // Community lines before the agent's line count; the ninth warns and is not stored.
        {nineCommunities + agentShort, 1,
         Limit("SNMPCOMMUNITY,********\n",
               "Warning, an I/O unit holds at most 8 SNMP communities; this line is ignored"),
         [agentOf](OpenDatabase& db, int unit) {
             const TlvSNMPAgent& agent = agentOf(db, unit);
             // All eight slots are filled by the first eight lines, so the ninth has nowhere to
             // go.
             for (const auto& c : agent.communities) EXPECT_TRUE(c);
             EXPECT_EQ(agent.used, 1);
         }},
        {seventeenHosts, 1,
         Limit("SNMPHOST,********\n",
               "Warning, an I/O unit holds at most 16 SNMP management hosts; this line is ignored"),
         [agentOf](OpenDatabase& db, int unit) { EXPECT_EQ(agentOf(db, unit).hosts[15]->address, 0xC0000209u); }},
        {streamLower, 0, "",
         [](OpenDatabase& db, int unit) {
             const TlvStreamObject& stream = *db.storage.Objects<TlvStreamObject>().OfUnit(unit).at(0);
             // Matching is exact, so "enabled" gives 0 and "specifiedarea" is not taken as the
             // specified area.
             EXPECT_EQ(stream.mirroringEnabled, 0);
             EXPECT_EQ(stream.useDefaultDataArea, 1);
             EXPECT_EQ(stream.targets[0], 0x01020304u);
         }},
        {streamHostName, 1, Msg(streamHostName, "nms", Unresolved("streaming target address #2")),
         [](OpenDatabase& db, int unit) {
             const TlvStreamObject& stream = *db.storage.Objects<TlvStreamObject>().OfUnit(unit).at(0);
             EXPECT_EQ(stream.used, 1);
             EXPECT_EQ(stream.targets[0], 0x01020304u);
             // The warning counts targets from 1, so "#2" is targets[1]. Only that target becomes
             // 0, and the fields after it are still read.
             EXPECT_EQ(stream.targets[1], 0u);
             EXPECT_EQ(stream.intervalMs, 250);
             EXPECT_EQ(stream.port, 5001);
         }},
        {emailHostName + "EMAIL,0,26,1000,a,b,c\n", 1,
         Msg(emailHostName, "mail.example.com", Unresolved("SMTP server address")) +
             Msg("EMAIL,0,26,1000,a,b,c\n", "0", Unresolved("SMTP server address")),
         [](OpenDatabase& db, int unit) {
             const TlvEmailObject& email = *db.storage.Objects<TlvEmailObject>().OfUnit(unit).at(0);
             // Both EMAIL lines fill the one object. The bare "0" is not a dotted address and is
             // reported too. The port 26 and subject "c" come from the later line.
             EXPECT_EQ(email.used, 1);
             EXPECT_EQ(email.smtpServer, 0u);
             EXPECT_EQ(email.smtpPort, 26);
             EXPECT_EQ(email.subject, "c");
         }},
        // Community strings are never shown, nor what follows them.
        {hostName, 1, Msg("SNMPHOST,********\n", "********", Unresolved("SNMP management host address")),
         [agentOf](OpenDatabase& db, int unit) {
             // The host is stored in slot 0 despite the warning.
             ASSERT_TRUE(agentOf(db, unit).hosts[0]);
             EXPECT_EQ(agentOf(db, unit).hosts[0]->address, 0u);
         }},
        // A field missing: the string may stand anywhere, so all after the keyword is masked.
        {communityShort, 2, Syntax("SNMPCOMMUNITY,********\n", "(null)")},
    };
    for (const Case& c : cases) {
        Reset();
        // The unit line comes first so that the lines attach to Pump.
        EXPECT_EQ(Read(kUnitLine + c.lines), c.result) << c.lines;
        EXPECT_EQ(Messages(), c.messages) << c.lines;
        // Whatever the case, the community string never reaches the report.
        EXPECT_EQ(report.find("s3cret"), std::string::npos);
        if (c.check) c.check(db(), db().Unit("Pump")->GetId());
    }
    // Without a unit record before them the lines are dropped silently.
    Reset();
    // No unit precedes these lines, so each is dropped: the result is 0, the report is empty and
    // no object is stored.
    EXPECT_EQ(Read(shortMessage + serialNoFlag + agentShort + community + emailHostName), 0);
    EXPECT_EQ(Messages(), "");
    EXPECT_TRUE(db().storage.Objects<TlvEventMessage>().IsEmpty());
}

TEST_F(TagFileTest, AUnitGetsTheCommunicationObjectsItsStoredRecordsFill) {
    struct Kinds {
        // How many objects of each kind, in the order e-mail, PPP, agent, streaming. The defaulted
        // == compares all four counts.
        std::size_t email, ppp, agent, stream;
        bool operator==(const Kinds&) const = default;
    };
    struct Case {
        std::string lines;
        Kinds kinds;
    };
    // A complete PPP2 record. Reading it makes one PPP object.
    const std::string ppp =
        "PPP2,192.168.0.1,255.255.255.0,3,60,10,3,\"AT\",\"ATH\",19200,None,8,1,None,Enabled,No,30,192.168.0.2, , ,"
        "\"ATS0=1^M~\",Disabled,No,No,dialer,pw0rd,\"9,,5551234\",30,0,5,0,0,TRUE\n";
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"EMAIL,10.0.0.1,25,30000,a,b,c\n", {1, 0, 0, 0}},
        {ppp, {0, 1, 0, 0}},
        {"SNMPHOST,traps,192.0.2.2\n", {0, 0, 1, 0}},
        {"SNMPCOMMUNITY,public,Yes,No,No\nSNMPAGENT,N,L,C,No,No\n", {0, 0, 1, 0}},
        {"STREAMING,Enabled,Disabled,1000,DefaultArea, ,0,5001,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0,"
         "0.0.0.0,0.0.0.0\n",
         {0, 0, 0, 1}},
        // A line refused before anything is stored makes no object.
        {"EMAIL,10.0.0.1,25\nSNMPCOMMUNITY,public\n", {0, 0, 0, 0}},
        // Repeated lines fill the one object.
        {"EMAIL,10.0.0.1,25,30000,a,b,c\nEMAIL,10.0.0.2,25,30000,a,b,c\n" + ppp + ppp, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Reset();
        // A second unit after the lines: they stay with the first.
        Read(kUnitLine + c.lines + "IOUNIT,1,QM-131,Quiet, ,8,2001,10.0.0.6,FALSE,0.500000,TRUE,0, \n");
        const int pump = db().Unit("Pump")->GetId();
        const auto& storage = db().storage;
        // The kinds the unit has, and those the whole store has (the second unit has none).
        const auto kindsOf = [&storage](std::optional<int> unit) {
            const auto count = [unit](const auto& array) {
                // With a unit it counts that unit's objects, otherwise the size of the whole
                // array, converted so that both branches have one type.
                return unit ? array.OfUnit(*unit).size() : static_cast<std::size_t>(array.GetSize());
            };
            return Kinds{count(storage.Objects<TlvEmailObject>()), count(storage.Objects<TlvPPPObject>()),
                         count(storage.Objects<TlvSNMPAgent>()), count(storage.Objects<TlvStreamObject>())};
        };
        EXPECT_TRUE(kindsOf(pump) == c.kinds) << c.lines;
        // The whole store must match the unit's own counts, so the Quiet unit read after the lines
        // gained nothing.
        EXPECT_TRUE(kindsOf(std::nullopt) == c.kinds) << c.lines;
        // A later line changes what an earlier one stored.
        if (const TlvEmailObject* email = storage.Objects<TlvEmailObject>().GetAt(0)) {
            const bool second = c.lines.find("10.0.0.2") != std::string::npos;
            EXPECT_EQ(email->smtpServer, second ? 0x0A000002u : 0x0A000001u);
        }
    }
}

TEST_F(TagFileTest, CommunicationTextsThatWouldNotReadBackFailTheSave) {
    struct Case {
        std::function<void(OpenDatabase&, int unit)> change;
        const char* reason;
    };
    // Each change makes the text unreadable on reopening. A comma or line break would split a
    // field, and a number outside its range would be refused by the reader.
    const Case cases[] = {
        {[](OpenDatabase& db, int unit) { db.storage.Objects<TlvEmailObject>().OfUnit(unit).at(0)->subject = "Hi, there"; },
         "its e-mail subject holds a comma or a line break"},
        {[](OpenDatabase& db, int unit) { db.storage.Objects<TlvEventMessage>().OfUnit(unit).at(0)->messageText = "a\r\nb"; },
         "its event message text holds a comma or a line break"},
        {[](OpenDatabase& db, int unit) { db.storage.Objects<TlvEventMessage>().OfUnit(unit).at(0)->messageIndex = 128; },
         "an event message number is outside 0 to 127"},
        {[](OpenDatabase& db, int unit) { db.storage.Objects<TlvSerialModule>().OfUnit(unit).at(0)->moduleNumber = -1; },
         "a serial module number is outside 0 to 15"},
        {[](OpenDatabase& db, int unit) {
             // Puts a comma in the community from slot 3. The reason must still not show the
             // string (see below).
             db.storage.Objects<TlvSNMPAgent>().OfUnit(unit).at(0)->communities[3]->community = "s3,cret";
         },
         "its SNMP community string holds a comma or a line break"},
        {[](OpenDatabase& db, int unit) { db.storage.Objects<TlvStreamObject>().OfUnit(unit).at(0)->dataAddress = "F0,D8"; },
         "its streaming data address holds a comma or a line break"},
    };
    for (const Case& c : cases) {
        Reset();
        // Rebuilt for each case, so only the one change is present.
        BuildCommunication(db());
        c.change(db(), db().Unit("Pump")->GetId());
        std::string text, reason;
        // 0 means the save is refused. The reason names the unit and the cause.
        EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0) << c.reason;
        EXPECT_EQ(reason, std::string("Cannot save the I/O unit \"Pump\": ") + c.reason + ".");
        // Even the start of the community string stays out of the reason.
        EXPECT_EQ(reason.find("s3"), std::string::npos);
    }
}

}  // namespace
