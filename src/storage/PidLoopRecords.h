#pragma once
// The PID loop records of the tag database file: "PIDLOOP" for a loop of the current kind and
// "PIDPAVEX" for one of the older kind. A loop names its input, setpoint and output by the names
// of the points (or, for inputs and setpoints, the loop) it uses; reading finds them by name
// among what was read before and warns about a name it cannot find.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadPidLoopRecord(TagReadContext& context);  // "PIDLOOP", "PIDPAVEX"

// Every PID loop of the unit, of both kinds, in the store's order.
void WritePidLoopRecords(TagWriteContext& context, const TlvIoUnit& unit);
