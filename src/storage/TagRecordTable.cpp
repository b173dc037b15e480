#include "storage/TagRecordTable.h"

#include "storage/IoUnitRecords.h"
#include "storage/PidLoopRecords.h"
#include "storage/PointRecords.h"

namespace {

// In the order the writer writes a unit's records. A record written by another row's writer
// has none of its own.
const TagRecordRow kRows[] = {
    {"IOUNIT", ReadIoUnitRecord, WriteIoUnitRecord},
    {"IOUNIT2", ReadIoUnitRecord},
    {"DUPIOUNIT", ReadDupIoUnitRecord, WriteDupIoUnitRecords},
    {"MODULE", ReadModuleRecord, WritePointRecords, nullptr, 0, true},
    {"AIN", ReadAnalogPointRecord, nullptr, nullptr, 0, true},
    {"AOUT", ReadAnalogPointRecord, nullptr, nullptr, 0, true},
    {"DOUT", ReadDigitalPointRecord, nullptr, nullptr, 0, true},
    {"DIN", ReadDigitalPointRecord, nullptr, nullptr, 0, true},
    // A loop adds a reference to its unit.
    {"PIDLOOP", ReadPidLoopRecord, WritePidLoopRecords, nullptr, 0, true},
    {"PIDPAVEX", ReadPidLoopRecord, nullptr, nullptr, 0, true},
};

}  // namespace

std::span<const TagRecordRow> TagRecordRows() { return kRows; }
