#include <gtest/gtest.h>

#include "storage/DescribedRecordTestSupport.h"
#include "storage/EventRecords.h"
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
}

}  // namespace
