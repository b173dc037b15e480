#pragma once
// The type masks by which the tag database model tells its kinds apart: the item filters that
// pick a list of the I/O unit data set, the unit type families (word 2 low half, word 4 high half
// of the 64-bit unit type) and the point kinds. Two masks meet when they share a bit.
//
// Every unit-family and point-kind bit set of the program is spelled here once (the item filters
// the framework's lists are built on live in TlvTypeMask); the reader, the writer, the editors,
// the send road, the tree and the tools name them, so no two readings of one family can drift
// apart. scripts/check-addresses.sh refuses such a word spelled anywhere else.

#include <cstdint>

#include "framework/objects/TlvTypeMask.h"

// A family of I/O unit types: a bit set of the 64-bit unit type code, whose low word is word 2
// and whose high word is word 4 of a unit's type mask. A type belongs to the family when it
// shares a bit with it.
struct UnitFamilyBits {
    std::uint32_t low = 0;
    std::uint32_t high = 0;

    constexpr bool Has(std::uint64_t code) const noexcept {
        return (static_cast<std::uint32_t>(code) & low) != 0 || (static_cast<std::uint32_t>(code >> 32) & high) != 0;
    }
    // A unit's type mask (or a filter of unit types): its words 2 and 4.
    constexpr bool Has(const TlvTypeMask& unitMask) const noexcept { return Has(CodeOf(unitMask)); }
    constexpr TlvTypeMask Mask() const noexcept { return {0, 0, low, 0, high}; }
    constexpr UnitFamilyBits operator|(UnitFamilyBits other) const noexcept {
        return {low | other.low, high | other.high};
    }
    constexpr bool operator==(const UnitFamilyBits&) const noexcept = default;

    static constexpr std::uint64_t CodeOf(const TlvTypeMask& unitMask) noexcept {
        return (std::uint64_t{unitMask.GetWord(4)} << 32) | unitMask.GetWord(2);
    }
};

// The unit type families.
struct UnitFamily {
    static constexpr UnitFamilyBits kAll{TlvTypeMask::AllUnitTypes().GetWord(2), TlvTypeMask::AllUnitTypes().GetWord(4)};

    // The three unit classes, tested in this order: digital, analog, mixed digital and analog.
    static constexpr UnitFamilyBits kDigital{0x01172007u, 0};
    static constexpr UnitFamilyBits kAnalog{0x02005008u, 0};
    static constexpr UnitFamilyBits kMixed{0xF0E80330u, 0};
    // The newer kinds, written to the tag database file as "IOUNIT2" (the newer mixed units and
    // the controllers).
    static constexpr UnitFamilyBits kNewStyle{0x0C000000u, 0x7u};
    // The types a unit read from a tag database file or made from a device's image is kept as a
    // mixed unit for: the mixed family and the newer kinds. Apart from kMixed on purpose: a unit
    // that is read must get a class whatever its type, while kMixed names the classic mixed units
    // only, whose module definitions, tree image and new-unit form the editors know.
    static constexpr UnitFamilyBits kMixedClass = kMixed | kNewStyle;
    // The types a unit is read for, and those the unit editor makes a new unit of.
    static constexpr UnitFamilyBits kReadClasses = kDigital | kAnalog | kMixedClass;
    static constexpr UnitFamilyBits kNewUnitClasses = kDigital | kAnalog | kMixed;

    // Digital and mixed units: the types with digital modules (and digital point features).
    static constexpr UnitFamilyBits kDigitalModules = kDigital | kMixed;
    // Analog and mixed units: the types with analog modules and a temperature-units setting.
    static constexpr UnitFamilyBits kAnalogModules = kAnalog | kMixed;
    static constexpr UnitFamilyBits kTemperatureUnits = kAnalogModules;
    static constexpr UnitFamilyBits kModular{0xF0FE6330u, 0};
    // The mixed units whose digital modules may also sit at their input positions.
    static constexpr UnitFamilyBits kInputPositionModules{0xB0000330u, 0};

    // Reached over a serial line (controller port 0 to 3 and a serial address).
    static constexpr UnitFamilyBits kSerialLine{0x300u, 0};
    // The network units that the send road configures and lists as "Ethernet". Apart from
    // kAddressTexts on purpose: the newer network kinds are kept by their address texts too but
    // are neither sent to nor listed.
    static constexpr UnitFamilyBits kEthernet{0xF3FC0031u, 0};
    // Kept by their address texts (IP address or host name) in the tag database file and the
    // unit editor: the Ethernet family and the newer network kinds.
    static constexpr UnitFamilyBits kAddressTexts = kEthernet | UnitFamilyBits{0x04000000u, 0x7u};
    // The units the send road lists (and the tree gives memory-map values): serial-line and
    // Ethernet units.
    static constexpr UnitFamilyBits kListed = kSerialLine | kEthernet;

    // The units the tree gives a points group.
    static constexpr UnitFamilyBits kWithPoints{0xBFFF733Fu, 0x7u};
    // The units whose PID loops the tree and the unit list offer, and those a new PID loop is
    // added to. Apart on purpose: the analog serial units keep the loops a file holds (they are
    // listed) but take no new one.
    static constexpr UnitFamilyBits kWithPidLoops{0xBC685338u, 0x7u};
    static constexpr UnitFamilyBits kNewPidLoops{0xBC680330u, 0x7u};

    // The units whose analog modules the device finder's module search offers.
    static constexpr UnitFamilyBits kModuleSearchAnalog{0x14000000u, 0};
    // The analog Ethernet brain, whose analog point types the send road numbers apart.
    static constexpr UnitFamilyBits kAnalogBrain{0x02000000u, 0};
    // The units the point list form does not offer.
    static constexpr UnitFamilyBits kNotInPointList{0xC0000u, 0};
    // Dumb boards without a watchdog.
    static constexpr UnitFamilyBits kSimpleBoard{0x20004u, 0};
    // The modular analog type; the modular digital types; the digital types whose module
    // direction is checked besides those.
    static constexpr UnitFamilyBits kModularAnalog{0x4000u, 0};
    static constexpr UnitFamilyBits kModularDigital{0x22000u, 0};
    static constexpr UnitFamilyBits kDirectionDigital{0x162000u, 0};
    // The digital and the analog serial rack, which may share one rack.
    static constexpr UnitFamilyBits kSharedRackDigital{0x2000u, 0};
    static constexpr UnitFamilyBits kSharedRackAnalog = kModularAnalog;
    // The analog types whose points can be scaled points.
    static constexpr UnitFamilyBits kScaledAnalog{0x1008u, 0};
};

// The point kinds: digital in word 0, analog in word 1 of a point's type mask (the bits are
// named in the framework, TlvKindBits).
struct PointKindBits {
    static constexpr std::uint32_t kDigital = TlvKindBits::kDigital;
    static constexpr std::uint32_t kDigitalInput = TlvKindBits::kDigitalInput;
    static constexpr std::uint32_t kDigitalOutput = TlvKindBits::kDigitalOutput;
    // The plain input and output kind bits (the other kind bits mark special points).
    static constexpr std::uint32_t kPlainDigitalInput = TlvKindBits::kPlainDigitalInput;
    static constexpr std::uint32_t kPlainDigitalOutput = TlvKindBits::kPlainDigitalOutput;
    static constexpr std::uint32_t kSpecialDigital = kDigital & ~(kPlainDigitalInput | kPlainDigitalOutput);
    // The feature bits of a digital point: all of word 0 but the kinds; those the point list
    // keeps for inputs and for outputs.
    static constexpr std::uint32_t kDigitalFeatures = ~kDigital;
    static constexpr std::uint32_t kDigitalInputFeatures = TlvKindBits::kDigitalInputFeatures;
    static constexpr std::uint32_t kDigitalOutputFeatures = TlvKindBits::kDigitalOutputFeatures;
    static constexpr std::uint32_t kDigitalList = TlvTypeMask::DigitalPointList().GetWord(0);

    static constexpr std::uint32_t kAnalog = TlvKindBits::kAnalog;
    static constexpr std::uint32_t kAnalogInput = TlvKindBits::kAnalogInput;
    static constexpr std::uint32_t kAnalogOutput = TlvKindBits::kAnalogOutput;

    // The plain kind bit of a side.
    static constexpr std::uint32_t PlainDigital(bool output) noexcept {
        return output ? kPlainDigitalOutput : kPlainDigitalInput;
    }

    static constexpr bool IsDigital(const TlvTypeMask& mask) noexcept { return (mask.GetWord(0) & kDigital) != 0; }
    static constexpr bool IsAnalog(const TlvTypeMask& mask) noexcept { return (mask.GetWord(1) & kAnalog) != 0; }
};

struct TlvModelMasks {
    // --- item filters
    static constexpr TlvTypeMask kIoUnits = TlvTypeMask::AllUnitTypes();
    static constexpr TlvTypeMask kDigitalPoints = TlvTypeMask::DigitalPointKinds();
    static constexpr TlvTypeMask kAnalogPoints{0, PointKindBits::kAnalog, 0, 0, 0};
    static constexpr TlvTypeMask kPidLoops = TlvTypeMask::PidLoops();
    static constexpr TlvTypeMask kEventReactions = TlvTypeMask::EventReactions();
    static constexpr TlvTypeMask kEventReactionGroups = TlvTypeMask::EventReactionGroups();
    // The event/reaction kinds of the digital and the analog definition family.
    static constexpr TlvTypeMask kDigitalEventReaction{0, TlvKindBits::kDigitalEventReaction, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogEventReaction{0, TlvKindBits::kAnalogEventReaction, 0, 0, 0};

    // --- unit types (word 2)
    static constexpr TlvTypeMask kDigitalUnitTypes = UnitFamily::kDigital.Mask();
    static constexpr TlvTypeMask kAnalogUnitTypes = UnitFamily::kAnalog.Mask();
    static constexpr TlvTypeMask kMixedUnitTypes = UnitFamily::kMixed.Mask();
    static constexpr TlvTypeMask kModularUnitTypes = UnitFamily::kModular.Mask();
    static constexpr TlvTypeMask kSerialUnitTypes = UnitFamily::kSerialLine.Mask();
    static constexpr TlvTypeMask kModularAnalogUnitType = UnitFamily::kModularAnalog.Mask();
    static constexpr TlvTypeMask kModularDigitalUnitTypes = UnitFamily::kModularDigital.Mask();
    static constexpr TlvTypeMask kDirectionDigitalUnitTypes = UnitFamily::kDirectionDigital.Mask();

    // --- point kinds
    static constexpr TlvTypeMask kDigitalInputPoint{PointKindBits::kDigitalInput, 0, 0, 0, 0};
    static constexpr TlvTypeMask kDigitalOutputPoint{PointKindBits::kDigitalOutput, 0, 0, 0, 0};
    static constexpr TlvTypeMask kPlainDigitalInputPoint{PointKindBits::kPlainDigitalInput, 0, 0, 0, 0};
    static constexpr TlvTypeMask kPlainDigitalOutputPoint{PointKindBits::kPlainDigitalOutput, 0, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogInputPoint{0, PointKindBits::kAnalogInput, 0, 0, 0};
    static constexpr TlvTypeMask kAnalogOutputPoint{0, PointKindBits::kAnalogOutput, 0, 0, 0};
    // A point that takes a position pair on a modular unit.
    static constexpr TlvTypeMask kPairedPoint{0x2, 0, 0, 0, 0};
};
