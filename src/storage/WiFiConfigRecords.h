#pragma once
// The wireless LAN record of the tag database file: "WIFICFG", one line per network block of
// the unit, carrying the block's addresses, network name, encryption and key together with the
// unit-wide enable flag, logging level and reassociation time-out. The key is a secret: the
// import report shows it masked.

#include "storage/TagReadContext.h"
#include "storage/TagRecordDescription.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

// Field 14, the network key.
inline constexpr int kWiFiKeyField = 14;
// The fields before the network name, for the import report.
extern const TagFieldList kWiFiShownFields;

TagOutcome ReadWiFiConfigRecord(TagReadContext& context);
void WriteWiFiConfigRecords(TagWriteContext& context, const TlvIoUnit& unit);
