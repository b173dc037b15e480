// Every line refused and every reference dropped on opening shows the import report, naming the
// line, warnings as errors: the user decides before saving over the file.

#include <gtest/gtest.h>

#include <string>

#include "storage/StorageTestSupport.h"
#include "support/RecordingReportWindow.h"

namespace {

using storagetest::OpenDatabase;

// The unit each file starts with; the warning lines follow it.
const std::string kUnit = "IOUNIT,4194304,QM-171,Rack, ,8,2001,10.0.0.1,FALSE,0.500000,TRUE,0, \n";

TEST(ImportReportShownTest, EveryWarningOfTheReaderShowsTheReportNamingItsLine) {
    // The agent is followed by nine identical community lines, and the report is expected to name
    // an SNMPCOMMUNITY line.
    const std::string community = "SNMPCOMMUNITY,public,Yes,No,Yes\n";
    std::string communities;
    for (int i = 0; i < 9; ++i) communities += community;
    struct Case {
        std::string file;
        std::string line;  // the line the report names
    } cases[] = {
        {kUnit + "ASSEMBLYINSTANCE,99,Low\nASSEMBLYMEMBER,1,1,1,16,Lost\n", "ASSEMBLYINSTANCE,99,Low"},
        {kUnit + "ASSEMBLYINSTANCE,116,High\n", "ASSEMBLYINSTANCE,116,High"},
        {kUnit + "PIDLOOP,0,Loop, ,TRUE,AUTO,0x0,0.5,0,100,IO,Nowhere,HOST,1,0,100,0,5,10,90,HOST, ,1,0,0,ISA,0,0,ON_RUN\n",
         "PIDLOOP,0,Loop"},
        {kUnit + "IOUNIT,4194304,QM-171,Other, ,8,2001,10.0.0.1,FALSE,0.500000,TRUE,0, \n", "IOUNIT,4194304,QM-171,Other"},
        {kUnit + "EVENTREACTION,Er, ,0,0x00000000,0x00000008,0x00000000,0x00000000,0x00000000,0,TRUE,FALSE,FALSE,1,"
                 "Nowhere,0x00000000,0,14, ,0x00000000,0,0x00000000,0\n",
         "EVENTREACTION,Er"},
        {kUnit + "SNMPAGENT,agent,Room, ,Yes,No,162,1\n" + communities, "SNMPCOMMUNITY"},
        {kUnit + "STREAMING,Enabled,Enabled,500,SpecifiedArea,F0D80000,128,5001,plant.example,0.0.0.0,0.0.0.0,0.0.0.0,"
                 "0.0.0.0,0.0.0.0,0.0.0.0,0.0.0.0\n",
         "STREAMING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a fresh database and its own scratch folder, so no warning carries over
        // between cases.
        OpenDatabase db;
        testsupport::ScratchFolder folder;
        folder.Write("in.vnx", c.file);
        testsupport::RecordingReportFactory windows;
        // The report string is null, so messages reach only the recording window factory. The read
        // still returns 0 although a report is shown.
        EXPECT_EQ(ReadTagDatabaseFile(db.model, (folder.Path() / "in.vnx").string(), nullptr, &windows), 0);
        ASSERT_NE(windows.Last(), nullptr);
        EXPECT_TRUE(windows.Last()->shown);
        // Only "TAG: " and the line's start are matched, not the full message text.
        EXPECT_NE(windows.Last()->text.find("TAG: " + c.line), std::string::npos) << windows.Last()->text;
    }
}

}  // namespace
