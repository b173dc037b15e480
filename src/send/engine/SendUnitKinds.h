#pragma once
// How the send road tells I/O units apart: by the low word of the unit's 64-bit type key, which
// the unit's type mask carries in word 2. Serial-line units are reached through the stored
// device connection that bears the unit's name; every other listed unit at its addresses and
// port.

#include <cstdint>

#include "model/TlvIoUnit.h"

struct SendUnitKinds {
    static constexpr std::uint32_t kSerial = 0x300u;
    static constexpr std::uint32_t kEthernet = 0xF3FC0031u;
    static constexpr std::uint32_t kListed = kSerial | kEthernet;  // 0xF3FC0331
    // The analog and mixed kinds that have a temperature-units setting.
    static constexpr std::uint32_t kTemperatureUnits = 0xF2E85338u;

    static std::uint32_t TypeWord(const TlvIoUnit& unit) { return unit.GetTypeMask().GetWord(2); }
    static bool IsSerial(const TlvIoUnit& unit) { return (TypeWord(unit) & kSerial) != 0; }
    static bool IsEthernet(const TlvIoUnit& unit) { return (TypeWord(unit) & kEthernet) != 0; }
    static bool IsListed(const TlvIoUnit& unit) { return (TypeWord(unit) & kListed) != 0; }
    static bool HasTemperatureUnits(const TlvIoUnit& unit) { return (TypeWord(unit) & kTemperatureUnits) != 0; }
    // 1 Fahrenheit, 0 Celsius; units of a class without the setting read 0.
    static int TemperatureUnitsFlag(const TlvIoUnit& unit);
};
