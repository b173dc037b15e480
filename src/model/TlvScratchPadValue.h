#pragma once
// One element of a device scratch-pad table (32-bit integers, floats, 64-bit integers) that is
// to be written when the configuration is sent: the owner unit id (the object id), the element
// index in its table and the value. A fully configured unit holds about 21,000 of these, so the
// object carries nothing beyond its base part and these three fields.
//
// Equality looks at the index and the value only (a float NaN equals nothing, itself included),
// never at the modified flag or the object part.

#include <cstdint>

#include "framework/objects/TlvSelkinObject.h"

template <class Value>
class TlvScratchPadValue : public TlvSelkinObject {
public:
    TlvScratchPadValue(int ownerUnitId, int elementIndex) : index(elementIndex) { SetId(ownerUnitId); }
    // Copies and assignments take the whole object part, the flag, the index and the value.
    TlvScratchPadValue(const TlvScratchPadValue&) = default;
    TlvScratchPadValue& operator=(const TlvScratchPadValue&) = default;

    bool operator==(const TlvScratchPadValue& other) const { return value == other.value && index == other.index; }
    bool operator!=(const TlvScratchPadValue& other) const { return !(*this == other); }

    int modified = 0;
    int index;          // integers and floats 0..10239, 64-bit integers 0..1023; not checked here
    Value value{};
};

using TlvScratchPadInteger = TlvScratchPadValue<std::int32_t>;
using TlvScratchPadFloat = TlvScratchPadValue<float>;
using TlvScratchPad64BitInteger = TlvScratchPadValue<std::int64_t>;
