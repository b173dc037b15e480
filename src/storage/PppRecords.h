#pragma once
// The PPP records of the tag database file: "PPP2", whose modem strings and phone number stand in
// double quotes and may hold commas (its fields are picked from the whole line, commas inside
// quotes not counting), and the older "PPP", which is only read: its fields are cut at each
// comma from the left, its last five numbers from the right, and what lies between is the phone
// number. Both fill the PPP object that the unit record created and mark it used.

#include "storage/TagReadContext.h"
#include "storage/TagRecordDescription.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

// The fields before the first login, for the import report: "PPP2" up to its remote address,
// the older "PPP" up to its first modem string (its texts are not quoted, so a moved field could
// not be told from one).
extern const TagFieldList kPpp2ShownFields;
extern const TagFieldList kLegacyPppShownFields;

TagOutcome ReadPpp2Record(TagReadContext& context);
TagOutcome ReadLegacyPppRecord(TagReadContext& context);  // "PPP"

// "PPP2" when the unit's PPP settings are used.
void WritePppRecord(TagWriteContext& context, const TlvIoUnit& unit);
