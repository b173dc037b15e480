/*
 * Checks the status-write, Brevant, comm-port-control and terminal records of an I/O unit read
 * from tag-file text. The tests cover defaults for a short tail, warnings for unknown words and
 * unresolvable host names, duplicate records, and a save that refuses texts holding a comma or a
 * line break. Each test reads through the fixture's Read, inspects stored areas with At<T>, reads
 * the report with Messages() and the saved text with Written(); Reset() starts over inside a test.
 * Passwords in refused terminal lines are masked in the report.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/StatusRecords.h"
#include "storage/StorageTestSupport.h"
#include "storage/TagImportReport.h"

namespace {

using storagetest::TagFileTest;

const std::string kUnit = "IOUNIT,1,QM-131,U,d,8,2001,10.0.0.5,FALSE,0.500000,TRUE,0, \n";

template <class T>
T& At(storagetest::OpenDatabase& db, int i = 0) {
    // Returns the i-th stored object of type T; at() throws when fewer than i+1 were stored.
    return *db.storage.Objects<T>().Entries().at(static_cast<std::size_t>(i));
}

TEST_F(TagFileTest, StatusWriteTailTakesTheRecordsDefaults) {
    // Nine fields are the fewest the record takes; every later field is absent here and takes the
    // default checked below.
    ASSERT_EQ(Read(kUnit + "STATUSWRITE,No,Degrees C,1,2,3,4,5,6,7\n"), 0) << report;
    const CMM_StatusWrite& s = At<TlvStatusWriteObject>(db()).GetArea();
    EXPECT_FALSE(s.alwaysBootp.value);
    EXPECT_FALSE(s.degreesF.value);
    EXPECT_EQ(s.maxAnalogScanInterval.value, 7);
    EXPECT_EQ(s.scannerFlags.value, 0u);
    EXPECT_EQ(s.hostName.value, "");
    EXPECT_EQ(s.domainName.value, "");
    EXPECT_EQ(s.ethernet2Ip.value, 0u);
    EXPECT_EQ(s.ethernet2Dns.value, 0u);
    // The absent digital feature scan interval defaults to 5, not 0. The out-of-range fills
    // default to the lowest 16-bit and 32-bit integers, as floats.
    EXPECT_EQ(s.digitalFeatureScanInterval.value, 5);
    EXPECT_EQ(s.strategyDownloadMethod.value, 0);
    for (const auto& delay : s.turnAroundDelays) EXPECT_EQ(delay.value, 0);
    EXPECT_EQ(s.commErrorBlinkCodes.value, 0);
    EXPECT_EQ(s.outOfRange16.value, -32768.0f);
    EXPECT_EQ(s.outOfRange32.value, -2147483648.0f);
    // The save writes the full record: flags 0x0, one blank for each absent text or address, 5,
    // Normal as the download method, the zero delays, Disabled and the two floats.
    EXPECT_NE(Written().find("STATUSWRITE,No,Degrees C,1,2,3,4,5,6,7,0x0, , , , , , ,5,Normal,0,0,0,0,0,0,Disabled,"
                             "-32768.000000,-2147483648.000000\r\n"),
              std::string::npos);

    Reset();
    const std::string eight = "STATUSWRITE,No,Degrees C,1,2,3,4,5,6\n";
    // Eight fields are one too few, so the line is refused as a syntax error and nothing is
    // stored.
    EXPECT_EQ(Read(kUnit + eight), 2);
    EXPECT_EQ(Messages(), "\r\n\r\nTAG: " + eight + "\r\n  (null) - Syntax of tag is incorrect");
    EXPECT_TRUE(db().storage.Objects<TlvStatusWriteObject>().IsEmpty());
}

TEST_F(TagFileTest, StatusWriteSecondNetworkAndBootpWords) {
    const std::string tail = ",Degrees F,1,2,3,4,5,6,7,0x10,host ,domain,10.1.2.3,255.0.0.0, ,8.8.8.8 ,9,Background\n";
    ASSERT_EQ(Read(kUnit + "STATUSWRITE,Yes" + tail), 0) << report;
    const CMM_StatusWrite& s = At<TlvStatusWriteObject>(db()).GetArea();
    EXPECT_TRUE(s.alwaysBootp.value);
    EXPECT_TRUE(s.degreesF.value);
    EXPECT_EQ(s.scannerFlags.value, 16u);
    EXPECT_EQ(s.hostName.value, "host");
    EXPECT_EQ(s.ethernet2Ip.value, 0x0A010203u);
    EXPECT_EQ(s.ethernet2Mask.value, 0xFF000000u);
    EXPECT_EQ(s.ethernet2Gateway.value, 0u);
    EXPECT_EQ(s.ethernet2Dns.value, 0x08080808u);
    EXPECT_EQ(s.strategyDownloadMethod.value, 1);
    EXPECT_NE(Written().find(",host,domain,10.1.2.3,255.0.0.0, ,8.8.8.8,9,Background,"), std::string::npos);

    // Any word but "No" sets the flag; one that is neither word also warns.
    for (const char* word : {"yes", "NO", "1"}) {
        Reset();
        const std::string line = std::string("STATUSWRITE,") + word + tail;
        // Neither lower-case yes nor upper-case NO matches a word, so each line sets alwaysBootp
        // and its read returns 1.
        EXPECT_EQ(Read(kUnit + line), 1) << word;
        EXPECT_TRUE(At<TlvStatusWriteObject>(db()).GetArea().alwaysBootp.value) << word;
        EXPECT_EQ(Messages(), "\r\nTAG: " + line + "\r\n  " + word +
                                  " - Warning, unknown word for BootP/DHCP at power-up; read as Yes");
    }
    // A host name where an address belongs is not looked up: it reads as 0.0.0.0 with a warning
    // naming the field, and the record keeps its other settings.
    Reset();
    const std::string named = "STATUSWRITE,No,Degrees C,1,2,3,4,5,6,7,0x0,h,d,gateway.local,0,10.0.0.1, ,9\n";
    EXPECT_EQ(Read(kUnit + named), 1);
    // There is one message per unresolved field, each quoting the whole line and naming the field.
    EXPECT_EQ(Messages(), "\r\nTAG: " + named + "\r\n  gateway.local - " +
                              storagetest::Unresolved("second Ethernet IP address") + "\r\nTAG: " + named +
                              "\r\n  0 - " + storagetest::Unresolved("second Ethernet subnet mask"));
    const CMM_StatusWrite& kept = At<TlvStatusWriteObject>(db()).GetArea();
    EXPECT_EQ(kept.ethernet2Ip.value, 0u);
    EXPECT_EQ(kept.ethernet2Gateway.value, 0x0A000001u);
    EXPECT_EQ(kept.commWatchdogTime.value, 1);
    EXPECT_EQ(kept.hostName.value, "h");
    EXPECT_EQ(kept.digitalFeatureScanInterval.value, 9);
}

TEST_F(TagFileTest, TwoStatusWriteRecordsOfOneUnitAreBothKeptWithAWarning) {
    const std::string line = "STATUSWRITE,No,Degrees C,1,2,3,4,5,6,7\n";
    // The repeated STATUSWRITE line only warns, and the BREVANT line after it is read as usual.
    EXPECT_EQ(Read(kUnit + line + line + "BREVANT,Enabled,1,2,3,4,5,6,7,8\n"), 1);
    EXPECT_EQ(db().storage.Objects<TlvStatusWriteObject>().GetSize(), 2);
    EXPECT_EQ(Messages(), "\r\nTAG: " + line + "\r\n  Warning, this I/O unit already has this record; both are kept");
    const CMM_BrevantConfig& b = At<TlvBrevantConfig>(db()).GetArea();
    EXPECT_TRUE(b.enableInterface.value);
    // Enabled sets the interface; passThroughTimeout comes from the second number,
    // intercharacterDelay from the third and stabilizeTime from the eighth.
    EXPECT_EQ(b.passThroughTimeout.value, 2);
    EXPECT_EQ(b.intercharacterDelay.value, 3);
    EXPECT_EQ(b.stabilizeTime.value, 8);
}

TEST_F(TagFileTest, CommPortControlWordsAndAbsentPorts) {
    // The first line gives two ports as function/logging word pairs in mixed case. The second
    // gives four pairs, with x and y for the fourth port, then four modes. The result is 1, so no
    // line is refused.
    ASSERT_EQ(Read(kUnit + "COMMPORTCONTROL,ppp,enabled,m2M,Disabled\n" +
                   "COMMPORTCONTROL,None,Disabled,PPP,Enabled,M2M,ENABLED,x,y,485,20000,40000,232\n"),
              1)
        << report;
    const CMM_CommPortControl& two = At<TlvCommPortControl>(db()).GetArea();
    // ppp and m2M match despite their case, and the ports the line leaves out read as function 0
    // with logging off.
    EXPECT_EQ(two.ports[0].controlFunction.value, CMM_CommPortControl::kFunctionPpp);
    EXPECT_EQ(two.ports[0].logging.value, 1);
    EXPECT_EQ(two.ports[1].controlFunction.value, CMM_CommPortControl::kFunctionM2M);
    for (int p : {2, 3}) {
        EXPECT_EQ(two.ports[p].controlFunction.value, 0);
        EXPECT_EQ(two.ports[p].logging.value, 0);
    }
    // A line without modes gives every port the RS-232 mode.
    for (const auto& mode : two.modes) EXPECT_EQ(mode.value, CMM_CommPortControl::kModeRs232);
    const CMM_CommPortControl& four = At<TlvCommPortControl>(db(), 1).GetArea();
    // The unknown x for the fourth port reads as function 0, and the modes 485 and 232 are kept as
    // numbers.
    EXPECT_EQ(four.ports[3].controlFunction.value, 0);
    EXPECT_EQ(four.modes[0].value, 485);
    EXPECT_EQ(four.modes[3].value, 232);
    // The first record saves all four ports, the ones it left out as None,Disabled, and every mode
    // as 232.
    EXPECT_NE(Written().find("COMMPORTCONTROL,PPP,Enabled,M2M,Disabled,None,Disabled,None,Disabled,232,232,232,232\r\n"),
              std::string::npos);
}

TEST_F(TagFileTest, TerminalWordsFallBackAsWritten) {
    ASSERT_EQ(Read(kUnit + "NOKIATERMINALCOMM,Enabled,disabled, ,pw,WAPBearerConnection7,yes\n" +
                   "NOKIATERMINALCONNECTION,9,NO BEARER,1,2,3, apn,10.0.0.9,user, ,AUTOBAUD\n" +
                   "NOKIATERMINALCONNECTION,1,gprs,1,2,3,apn,gw,user,pw,ISDN_57600\n"),
              0)
        << report;
    const CMM_NokiaTerminalCommConfig& comm = At<TlvNokiaTerminalComm>(db()).GetArea();
    // Enabled gives 1 and the lower-case disabled gives 0; the blank user name reads as empty, the
    // unknown WAPBearerConnection7 falls back to connection 0, and yes sets always-online.
    EXPECT_EQ(comm.csdNumberAuthentication.value, 1);
    EXPECT_EQ(comm.incomingChapAuthentication.value, 0);
    EXPECT_EQ(comm.incomingChapUsername.value, "");
    EXPECT_EQ(comm.defaultConnection.value, 0);
    EXPECT_EQ(comm.gprsAlwaysOnline.value, 1);
    const TlvNokiaTerminalConnection& first = At<TlvNokiaTerminalConnection>(db());
    // The 9 after the keyword does not become the stored index: the first connection reads as
    // index 0.
    EXPECT_EQ(first.GetIndex(), 0);
    // NO BEARER gives bearer type 4, the leading blank of the destination is dropped, a blank
    // password reads as empty, and AUTOBAUD gives bit rate 0.
    EXPECT_EQ(first.GetArea().bearerType.value, 4);
    EXPECT_EQ(first.GetArea().destination.value, "apn");
    EXPECT_EQ(first.GetArea().chapPassword.value, "");
    EXPECT_EQ(first.GetArea().csdBitRate.value, 0);
    const TlvNokiaTerminalConnection& second = At<TlvNokiaTerminalConnection>(db(), 1);
    EXPECT_EQ(second.GetArea().bearerType.value, 4);  // the words compare with letter case
    // The unmatched gprs gives the same type 4 as NO BEARER, while ISDN_57600 gives bit rate 7.
    EXPECT_EQ(second.GetArea().csdBitRate.value, 7);
    // A default connection of 7, set after reading, saves as WAPBearerConnection1.
    At<TlvNokiaTerminalComm>(db()).GetArea().defaultConnection.value = 7;
    const std::string text = Written();
    EXPECT_NE(text.find("NOKIATERMINALCOMM,Enabled,Disabled, ,pw,WAPBearerConnection1,Yes\r\n"), std::string::npos);
    EXPECT_NE(text.find("NOKIATERMINALCONNECTION,0,NO BEARER,1,2,3,apn,10.0.0.9,user, ,AUTOBAUD\r\n"), std::string::npos);

    // The two CHAP passwords are secrets of the report. A line is quoted up to its first free
    // text (the user name, the destination), the rest masked; a line short of fields (where a
    // password may have moved into a word or number place) from its second field.
    Reset();
    // This line has five fields after its keyword instead of six, and the next has nine instead of
    // ten; both are refused, and each is masked from its second field.
    const std::string comm5 = "NOKIATERMINALCOMM,Enabled,Enabled,user,topsecret,WAPBearerConnection2\n";
    const std::string conn10 = "NOKIATERMINALCONNECTION,1,GPRS,1,2,3,apn,gw,user,topsecret\n";
    EXPECT_EQ(Read(kUnit + comm5 + conn10), 2);
    EXPECT_EQ(Messages().find("topsecret"), std::string::npos) << Messages();
    EXPECT_EQ(Messages(), "\r\n\r\nTAG: NOKIATERMINALCOMM,********\n\r\n  (null) - "
                          "Syntax of tag is incorrect\r\n\r\nTAG: NOKIATERMINALCONNECTION,********\n\r\n  (null) - "
                          "Syntax of tag is incorrect");
}

TEST_F(TagFileTest, TerminalTextsThatWouldNotReadBackFailTheSave) {
    // Both records read cleanly, so the texts can be spoiled afterwards and each save failure
    // checked on its own.
    ASSERT_EQ(Read(kUnit + "STATUSWRITE,No,Degrees C,1,2,3,4,5,6,7\nNOKIATERMINALCONNECTION,1,GPRS,1,2,3,apn,gw,user,pw,9600\n"), 0);
    At<TlvNokiaTerminalConnection>(db()).GetArea().chapUsername.value = "a,b";
    std::string text, reason;
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the I/O unit \"U\": its outgoing CHAP user name holds a comma or a line break.");
    // The user name is put right first, so the second failure comes from the domain name alone.
    At<TlvNokiaTerminalConnection>(db()).GetArea().chapUsername.value = "ab";
    At<TlvStatusWriteObject>(db()).GetArea().domainName.value = "plant\r\nlocal";
    EXPECT_EQ(WriteTagDatabaseText(db().model, text, &reason), 0);
    EXPECT_EQ(reason, "Cannot save the I/O unit \"U\": its domain name holds a comma or a line break.");
}

}  // namespace
