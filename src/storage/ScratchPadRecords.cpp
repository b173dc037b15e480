/*
 * Builds a field table for each scratch-pad record and binds it to its record name in a
 * TagRecordDescription. The other storage code uses that description to read and write one element
 * per line. The four single-value records take their index limit from the header. The bits record
 * has no limit, so its six fields are its whole line.
 */
#include "storage/ScratchPadRecords.h"

// Makes a lambda that turns any object's member into a TagFieldSlot, so each table entry names
// only the member it fills.
#define VALUE(member) [](auto& o) { return TagFieldSlot(o.member); }

namespace {

constexpr TagField<TlvScratchPadString> kStringFields[] = {
    TagField<TlvScratchPadString>::Text("scratch-pad string", VALUE(text), TagTrim::Leading),
};
constexpr TagField<TlvScratchPadInteger> kIntegerFields[] = {TagField<TlvScratchPadInteger>::Int(VALUE(value))};
constexpr TagField<TlvScratchPad64BitInteger> kInteger64Fields[] = {
    TagField<TlvScratchPad64BitInteger>::Int64(VALUE(value)),
};
constexpr TagField<TlvScratchPadFloat> kFloatFields[] = {TagField<TlvScratchPadFloat>::Fixed(VALUE(value))};
// Three 64-bit values, each as its high word, then its low word.
using Bits = TagField<TlvScratchPadBitsObject>;
constexpr Bits kBitsFields[] = {
    Bits::Hex8(VALUE(bitsHigh)),   Bits::Hex8(VALUE(bitsLow)),   Bits::Hex8(VALUE(onMaskHigh)),
    Bits::Hex8(VALUE(onMaskLow)),  Bits::Hex8(VALUE(offMaskHigh)), Bits::Hex8(VALUE(offMaskLow)),
};

}  // namespace

// With a limit of 63, indexes 0 through 63 are accepted, which is 64 elements in all.
constinit const TagRecordDescription<TlvScratchPadString> kScratchPadStringRecord{
    "SCRATCHPADSTRING", kStringFields, {.indexLimit = kScratchPadStringLimit}};
constinit const TagRecordDescription<TlvScratchPadInteger> kScratchPadIntegerRecord{
    "SCRATCHPADINTEGER", kIntegerFields, {.indexLimit = kScratchPadIntegerLimit}};
constinit const TagRecordDescription<TlvScratchPad64BitInteger> kScratchPad64BitIntegerRecord{
    "SCRATCHPAD64BITINTEGER", kInteger64Fields, {.indexLimit = kScratchPad64BitIntegerLimit}};
constinit const TagRecordDescription<TlvScratchPadFloat> kScratchPadFloatRecord{
    "SCRATCHPADFLOAT", kFloatFields, {.indexLimit = kScratchPadFloatLimit}};
constinit const TagRecordDescription<TlvScratchPadBitsObject> kScratchPadBitsRecord{"SCRATCHPADBITS", kBitsFields};
