#pragma once
// The memory-map tag records of the tag database file: "MEMMAPFLOAT", "MEMMAP4BYTE",
// "MEMMAP8BYTE" and "MEMMAPSTRING", one line per tag of the unit in the store's order, the
// keyword following the tag's value type. An integer tag shown in hexadecimal is written with
// "0x" and reads back shown in hexadecimal; a decimal one reads back decimal.

#include "storage/TagReadContext.h"
#include "storage/TagWriteContext.h"

class TlvIoUnit;

// Any of the four keywords.
TagOutcome ReadMemMapTagRecord(TagReadContext& context);
// Every tag of the unit; a tag without a value type writes nothing.
void WriteMemMapTagRecords(TagWriteContext& context, const TlvIoUnit& unit);
