#pragma once
// The assembly records of the tag database file: "ASSEMBLYINSTANCE" (an assembly instance of the
// unit), each followed by one "ASSEMBLYMEMBER" line per member of the instance in position
// order. A member's class and attribute names are not in the file: they come from the assembly
// class list loaded at start-up.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

TagOutcome ReadAssemblyInstanceRecord(TagReadContext& context);
TagOutcome ReadAssemblyMemberRecord(TagReadContext& context);
// The unit's instances, each with its members.
void WriteAssemblyRecords(TagWriteContext& context, const TlvIoUnit& unit);
