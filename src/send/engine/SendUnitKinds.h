#pragma once
// How the send road tells I/O units apart: by the unit families of the unit's type mask.
// Serial-line units are reached through the stored device connection that bears the unit's
// name; every other listed unit at its addresses and port.

#include <cstdint>

#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

struct SendUnitKinds {
    static bool IsSerial(const TlvIoUnit& unit) { return UnitFamily::kSerialLine.Has(unit.GetTypeMask()); }
    static bool IsEthernet(const TlvIoUnit& unit) { return UnitFamily::kEthernet.Has(unit.GetTypeMask()); }
    static bool IsListed(const TlvIoUnit& unit) { return UnitFamily::kListed.Has(unit.GetTypeMask()); }
    static bool HasTemperatureUnits(const TlvIoUnit& unit) { return UnitFamily::kTemperatureUnits.Has(unit.GetTypeMask()); }
    // 1 Fahrenheit, 0 Celsius; units of a class without the setting read 0.
    static int TemperatureUnitsFlag(const TlvIoUnit& unit);
};
