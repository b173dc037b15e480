#pragma once
// The one 64-bit scratch-pad bits word of a unit that is to be written when the configuration
// is sent, with the masks of bits to set (ON) and to clear (OFF); each 64-bit value is held as a
// low and a high word. Equal when all six words are.

#include <cstdint>

#include "framework/objects/TlvSelkinObject.h"

class TlvScratchPadBitsObject : public TlvSelkinObject {
public:
    explicit TlvScratchPadBitsObject(int ownerUnitId) { SetId(ownerUnitId); }
    TlvScratchPadBitsObject(const TlvScratchPadBitsObject&) = default;
    TlvScratchPadBitsObject& operator=(const TlvScratchPadBitsObject&) = default;

    bool operator==(const TlvScratchPadBitsObject& other) const {
        return bitsLow == other.bitsLow && bitsHigh == other.bitsHigh && onMaskLow == other.onMaskLow &&
               onMaskHigh == other.onMaskHigh && offMaskLow == other.offMaskLow && offMaskHigh == other.offMaskHigh;
    }
    bool operator!=(const TlvScratchPadBitsObject& other) const { return !(*this == other); }

    int modified = 0;
    std::uint32_t bitsLow = 0;
    std::uint32_t bitsHigh = 0;
    std::uint32_t onMaskLow = 0;
    std::uint32_t onMaskHigh = 0;
    std::uint32_t offMaskLow = 0;
    std::uint32_t offMaskHigh = 0;
};
