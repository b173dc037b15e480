/*
 * Runs the shared field-by-field round trip from DescribedRecordTestSupport.h on every described
 * record. It then checks that the keyword table's rows carry the same keyword, secret fields,
 * first free text and description pointer that each record's description gives. Each round trip
 * builds its own databases and writes no shared state, so the calls are independent of one
 * another.
 */
#include <gtest/gtest.h>

#include "storage/DescribedRecordTestSupport.h"
#include "storage/EventRecords.h"
#include "storage/ScratchPadRecords.h"
#include "storage/SettingRecords.h"
#include "storage/SpecialModuleRecords.h"
#include "storage/StatusRecords.h"
#include "storage/TagRecordTable.h"

namespace {

using storagetest::ExpectRoundTrip;

// Where a second argument is given, the object gets that index instead of the default 3, and
// IndexOf must give the same value back after reading.
TEST(DescribedRecordsTest, EveryRecordRoundTripsFieldByField) {
    ExpectRoundTrip(kAlarmEventRecord);
    ExpectRoundTrip(kDigitalEventRecord);
    ExpectRoundTrip(kSerialEventRecord);
    ExpectRoundTrip(kWiegandEventRecord);
    ExpectRoundTrip(kTimerEventRecord, 300);
    ExpectRoundTrip(kLogPointRecord);
    ExpectRoundTrip(kPidModuleRecord);
    ExpectRoundTrip(kIpSecurityRecord);
    ExpectRoundTrip(kClockRecord);
    ExpectRoundTrip(kWiegandModuleRecord);
    ExpectRoundTrip(kScratchPadStringRecord, 63);
    ExpectRoundTrip(kScratchPadIntegerRecord, 10239);
    ExpectRoundTrip(kScratchPad64BitIntegerRecord, 1023);
    ExpectRoundTrip(kScratchPadFloatRecord, 5000);
    ExpectRoundTrip(kScratchPadBitsRecord);
    ExpectRoundTrip(kModbusRecord);
    ExpectRoundTrip(kWirelessConfigRecord);
    ExpectRoundTrip(kStatusWriteRecord);
    ExpectRoundTrip(kBrevantRecord);
    ExpectRoundTrip(kCommPortControlRecord);
    ExpectRoundTrip(kTerminalCommRecord);
    ExpectRoundTrip(kTerminalConnectionRecord, 4);
    ExpectRoundTrip(kProfibusModuleRecord, 15);
    ExpectRoundTrip(kMotionModuleRecord);
    ExpectRoundTrip(kSsiModuleRecord);
    ExpectRoundTrip(kCanModuleRecord);
    ExpectRoundTrip(kHartModuleRecord);
}

// Every described record has its row in the keyword table, and the rows name the secrets.
TEST(DescribedRecordsTest, RowsComeFromTheDescriptions) {
    int described = 0;
    for (const TagRecordRow& row : TagRecordRows()) {
        // Rows without a description are not counted or compared.
        if (!row.described) continue;
        ++described;
        EXPECT_EQ(row.keyword, row.described->Keyword());
        EXPECT_EQ(row.secretFields, row.described->SecretFields()) << row.keyword;
        EXPECT_EQ(row.firstText, row.described->Secrets().firstText) << row.keyword;
        // The row's kinds point at the same description object the row names.
        EXPECT_EQ(row.kinds, row.described) << row.keyword;
    }
    // 27 is the number of records passed to ExpectRoundTrip above, so a row added without a round
    // trip fails here.
    EXPECT_EQ(described, 27);
    // In all three records the masking starts before the secret field: 28 comes before 29, 4
    // before 5 and 7 before 10.
    EXPECT_EQ(kIpSecurityRecord.SecretFields(), TagSecretField(29));
    EXPECT_EQ(kTerminalCommRecord.SecretFields(), TagSecretField(5));
    EXPECT_EQ(kTerminalConnectionRecord.SecretFields(), TagSecretField(10));
    // The report masks a line from its first free text on: the FTP user name, the CHAP user
    // name, the destination.
    EXPECT_EQ(kIpSecurityRecord.Secrets().firstText, 28);
    EXPECT_EQ(kTerminalCommRecord.Secrets().firstText, 4);
    EXPECT_EQ(kTerminalConnectionRecord.Secrets().firstText, 7);
    // The kinds of the fields before, by field number (the index, a word, the 64-bit masks'
    // two tokens).
    EXPECT_EQ(kTerminalConnectionRecord.FieldAt(2)->encoding, TagEncoding::Int);
    EXPECT_EQ(kTerminalConnectionRecord.FieldAt(3)->encoding, TagEncoding::Words);
    EXPECT_EQ(kIpSecurityRecord.FieldAt(26)->encoding, TagEncoding::Ipv4);
    EXPECT_EQ(kIpSecurityRecord.FieldAt(27)->encoding, TagEncoding::Int);
    // A field number past the record's last field gives nullptr rather than failing.
    EXPECT_EQ(kIpSecurityRecord.FieldAt(33), nullptr);
}

}  // namespace
