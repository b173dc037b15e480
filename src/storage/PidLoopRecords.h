#pragma once
// The PID loop records of the tag database file: "PIDLOOP" for a loop of the current kind and
// "PIDPAVEX" for one of the older kind. A loop names its input, setpoint and output by the names
// of the points (or, for inputs and setpoints, the loop) it uses; reading finds points by name
// among what was read before, and loops once every line has been read (a loop may read a loop
// whose record comes later), and warns about a name it cannot find.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadPidLoopRecord(TagReadContext& context);  // "PIDLOOP", "PIDPAVEX"
// After the last line: the inputs and setpoints that name another loop.
void ResolvePidLoopReferences(TagReadContext& context);

// Every PID loop of the unit, of both kinds, in the store's order.
void WritePidLoopRecords(TagWriteContext& context, const TlvIoUnit& unit);
