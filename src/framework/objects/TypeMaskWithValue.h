#pragma once
// A type mask with one 32-bit value: an entry of the point and module tables of an I/O unit
// (the value is the point id or the module definition id; -1 marks a free entry).

#include <cstdint>

#include "framework/objects/TlvTypeMask.h"

struct TypeMaskWithValue {
    TlvTypeMask mask;
    std::int32_t value = -1;

    bool IsFree() const noexcept { return value == -1; }
    // A free entry: empty mask, value -1.
    void Clear() noexcept {
        mask = TlvTypeMask();
        value = -1;
    }
    // The rule every entry read from outside is put through: value -1 empties the mask, and an
    // empty mask frees the entry.
    void MakeConsistent() noexcept {
        if (value == -1 || mask.IsEmpty()) Clear();
    }
    bool operator==(const TypeMaskWithValue& other) const noexcept {
        return mask == other.mask && value == other.value;
    }
};
