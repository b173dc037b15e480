#pragma once
// One element of a device scratch-pad table (32-bit integers, floats, 64-bit integers) that is
// to be written when the configuration is sent: the owner unit id, the element index in its
// table, the value and the modified mark. A fully configured unit holds about 21,000 of these,
// so the value is a plain record of these four fields and nothing else: no name, no reference
// count, no tree item, no virtual table (16 bytes, 24 for the 64-bit integers).
//
// Equality looks at the index and the value only (a float NaN equals nothing, itself included),
// never at the modified mark or the owner.

#include <cstdint>

template <class Value>
struct TlvScratchPadValue {
    TlvScratchPadValue(int ownerUnit, int elementIndex) : ownerUnitId(ownerUnit), index(elementIndex) {}

    bool operator==(const TlvScratchPadValue& other) const { return value == other.value && index == other.index; }
    bool operator!=(const TlvScratchPadValue& other) const { return !(*this == other); }

    int ownerUnitId;
    int index;          // integers and floats 0..10239, 64-bit integers 0..1023; not checked here
    int modified = 0;
    Value value{};
};

using TlvScratchPadInteger = TlvScratchPadValue<std::int32_t>;
using TlvScratchPadFloat = TlvScratchPadValue<float>;
using TlvScratchPad64BitInteger = TlvScratchPadValue<std::int64_t>;

static_assert(sizeof(TlvScratchPadInteger) == 16 && sizeof(TlvScratchPadFloat) == 16);
static_assert(sizeof(TlvScratchPad64BitInteger) == 24);
