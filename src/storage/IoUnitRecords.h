#pragma once
// The I/O unit records of the tag database file: "IOUNIT" (the unit type by its numeric code),
// "IOUNIT2" (by the type's name, for the types whose codes do not fit the older record) and
// "DUPIOUNIT" (one per further address of the unit).
//
// A unit record creates the unit with its companion objects (its first address, e-mail, PPP,
// SNMP agent and stream objects) and makes it the current unit of the lines that follow.
// Addresses are stored as read: reading a file never resolves a name.

#include "model/IoUnitChecks.h"
#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;
class CVNXStorage;

TagOutcome ReadIoUnitRecord(TagReadContext& context);
TagOutcome ReadDupIoUnitRecord(TagReadContext& context);

// A port number outside 0..65535.
extern const TagMessage kTagPortOutOfRange;

// "IOUNIT" or "IOUNIT2".
void WriteIoUnitRecord(TagWriteContext& context, const TlvIoUnit& unit);
// One "DUPIOUNIT" per address of the unit after its first.
void WriteDupIoUnitRecords(TagWriteContext& context, const TlvIoUnit& unit);

// The entries of the store's address list that belong to the unit.
int CountIoUnitAddresses(const CVNXStorage& storage, int unitId);
