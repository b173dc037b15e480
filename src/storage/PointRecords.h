#pragma once
// The point and module records of the tag database file: "DIN", "DOUT", "AIN" and "AOUT" (one
// per configured point) and "MODULE" (one per configured module that holds no point). Reading a
// point record checks the point against the current unit, its type and the point types, creates
// the point and records it in the unit's point positions.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadDigitalPointRecord(TagReadContext& context);  // "DIN", "DOUT"
TagOutcome ReadAnalogPointRecord(TagReadContext& context);   // "AIN", "AOUT"
TagOutcome ReadModuleRecord(TagReadContext& context);        // "MODULE"

// The unit's point positions in order: a point record for each position holding a point, a
// "MODULE" record at the first position of each configured module without points.
void WritePointRecords(TagWriteContext& context, const TlvIoUnit& unit);
