/*
 * Reads the Fahrenheit setting from each unit class that has one, finding the class by
 * dynamic_cast.
 */
#include "send/engine/SendUnitKinds.h"

#include "model/TlvAnalogIoUnit.h"
#include "model/TlvDigitalAnalogIoUnit.h"

int SendUnitKinds::TemperatureUnitsFlag(const TlvIoUnit& unit) {
    if (const auto* analog = dynamic_cast<const TlvAnalogIoUnit*>(&unit)) return analog->GetFahrenheit() ? 1 : 0;
    if (const auto* mixed = dynamic_cast<const TlvDigitalAnalogIoUnit*>(&unit)) return mixed->GetFahrenheit() ? 1 : 0;
    return 0;
}
