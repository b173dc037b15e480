#pragma once
// The event and logging records of the tag database file: "ALARMEVENT", "DIGITALEVENT",
// "SERIALEVENT", "WIEGANDEVENT", "TIMEREVENT" (the expanded digital event) and "LOGPOINT", one
// line per feature object of the unit, its index first.

#include "model/TlvFeatureObjects.h"
#include "storage/TagRecordDescription.h"

extern const TagRecordDescription<TlvAlarmEvent> kAlarmEventRecord;
extern const TagRecordDescription<TlvDigitalEvent> kDigitalEventRecord;
extern const TagRecordDescription<TlvSerialEvent> kSerialEventRecord;
extern const TagRecordDescription<TlvWiegandEvent> kWiegandEventRecord;
extern const TagRecordDescription<TlvTimerEvent> kTimerEventRecord;
extern const TagRecordDescription<TlvDataLogging> kLogPointRecord;
