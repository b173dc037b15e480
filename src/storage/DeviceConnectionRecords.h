#pragma once
// The "DEVICECONNECTION" record of the tag database file: the stored ways to reach devices,
// which belong to the database as a whole. They are written once, after the last unit's records
// (also when there is no unit), and read wherever they stand.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

TagOutcome ReadDeviceConnectionRecord(TagReadContext& context);
void WriteDeviceConnectionRecords(TagWriteContext& context);
