#pragma once
// The type masks by which the tag database model tells its kinds apart: the item filters that
// pick a list of the I/O unit data set, the unit type groups (word 2 low half, word 4 high half
// of the 64-bit unit type) and the point kinds. Two masks meet when they share a bit.

#include "framework/objects/TlvTypeMask.h"

struct TlvModelMasks {
    // --- item filters
    static constexpr TlvTypeMask kIoUnits{0, 0, 0xFFFF733Fu, 0, 7};
    static constexpr TlvTypeMask kDigitalPoints{0xF0000000u, 0, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogPoints{0, 3, 0, 0, 0};
    static constexpr TlvTypeMask kPidLoops{0, 0x204, 0, 0, 0};
    static constexpr TlvTypeMask kEventReactions{0, 0x78, 0, 0, 0};
    static constexpr TlvTypeMask kEventReactionGroups{0, 0x80, 0, 0, 0};

    // --- unit types (word 2)
    static constexpr TlvTypeMask kDigitalUnitTypes{0, 0, 0x01172007u, 0, 0};
    static constexpr TlvTypeMask kAnalogUnitTypes{0, 0, 0x02005008u, 0, 0};
    static constexpr TlvTypeMask kMixedUnitTypes{0, 0, 0xF0E80330u, 0, 0};
    static constexpr TlvTypeMask kModularUnitTypes{0, 0, 0xF0FE6330u, 0, 0};
    static constexpr TlvTypeMask kSerialUnitTypes{0, 0, 0x300, 0, 0};
    // The modular analog type; the modular digital types; the digital types whose module
    // direction is checked besides those.
    static constexpr TlvTypeMask kModularAnalogUnitType{0, 0, 0x4000, 0, 0};
    static constexpr TlvTypeMask kModularDigitalUnitTypes{0, 0, 0x22000, 0, 0};
    static constexpr TlvTypeMask kDirectionDigitalUnitTypes{0, 0, 0x162000, 0, 0};

    // --- point kinds
    static constexpr TlvTypeMask kDigitalInputPoint{0xC0000000u, 0, 0, 0, 0};
    static constexpr TlvTypeMask kDigitalOutputPoint{0x30000000u, 0, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogInputPoint{0, 1, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogOutputPoint{0, 2, 0, 0, 0};
    // A point that takes a position pair on a modular unit.
    static constexpr TlvTypeMask kPairedPoint{0x2, 0, 0, 0, 0};
};
