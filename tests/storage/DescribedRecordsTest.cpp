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
        if (!row.described) continue;
        ++described;
        EXPECT_EQ(row.keyword, row.described->Keyword());
        EXPECT_EQ(row.secretFields, row.described->SecretFields()) << row.keyword;
        EXPECT_EQ(row.fieldCount, row.described->Secrets().fieldCount) << row.keyword;
    }
    EXPECT_EQ(described, 27);
    EXPECT_EQ(kIpSecurityRecord.SecretFields(), TagSecretField(29));
    EXPECT_EQ(kTerminalCommRecord.SecretFields(), TagSecretField(5));
    EXPECT_EQ(kTerminalConnectionRecord.SecretFields(), TagSecretField(10));
    // A line's fields, for the masking of malformed lines.
    EXPECT_EQ(kIpSecurityRecord.Secrets().fieldCount, 32);
    EXPECT_TRUE(kIpSecurityRecord.Secrets().optionalTail);
    EXPECT_EQ(kTerminalCommRecord.Secrets().fieldCount, 7);
    EXPECT_FALSE(kTerminalCommRecord.Secrets().optionalTail);
    EXPECT_EQ(kTerminalConnectionRecord.Secrets().fieldCount, 11);
    EXPECT_FALSE(kTerminalConnectionRecord.Secrets().optionalTail);
}

}  // namespace
