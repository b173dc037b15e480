#pragma once
// The scratch-pad records of the tag database file: "SCRATCHPADSTRING", "SCRATCHPADINTEGER",
// "SCRATCHPAD64BITINTEGER" and "SCRATCHPADFLOAT" (one element each, its index first, checked
// against the device's table) and "SCRATCHPADBITS" (the bits word with its on and off masks).

#include "model/TlvScratchPadBitsObject.h"
#include "model/TlvScratchPadString.h"
#include "model/TlvScratchPadValue.h"
#include "storage/TagRecordDescription.h"

// The element indexes of the device tables: 0..limit.
inline constexpr int kScratchPadStringLimit = 63;
inline constexpr int kScratchPadIntegerLimit = 10239;
inline constexpr int kScratchPadFloatLimit = 10239;
inline constexpr int kScratchPad64BitIntegerLimit = 1023;

extern const TagRecordDescription<TlvScratchPadString> kScratchPadStringRecord;
extern const TagRecordDescription<TlvScratchPadInteger> kScratchPadIntegerRecord;
extern const TagRecordDescription<TlvScratchPad64BitInteger> kScratchPad64BitIntegerRecord;
extern const TagRecordDescription<TlvScratchPadFloat> kScratchPadFloatRecord;
extern const TagRecordDescription<TlvScratchPadBitsObject> kScratchPadBitsRecord;
