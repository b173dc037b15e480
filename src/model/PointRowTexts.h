#pragma once
// The texts the two point dialogs show for a point in their columns: its kind, its feature (a
// digital point) and its units (an analog point), and the point read from the data set by the
// entry of its unit's point table. Both forms of the point dialog use these, so a point reads
// the same in either.

#include <memory>
#include <string>

#include "framework/objects/TlvTypeMask.h"

class CIoUnitData;
class TlvAnalogModuleDefinition;
class TlvDefinitionStore;
class TlvIoPoint;
class TlvIoUnit;
struct TypeMaskWithValue;

namespace point_texts {

// "Digital Input", "Digital Output", "Analog Input", "Analog Output" by the mask; a single
// blank for any other.
std::string KindText(const TlvTypeMask& mask);
// The first feature bit of word 0, in the order counter, quadrature counter, on-pulse,
// off-pulse, frequency, period, on-time and off-time totalizers, TPO and (withPulsedOutput)
// pulsed output; "None" when there is none.
std::string FeatureText(const TlvTypeMask& pointMask, bool withPulsedOutput);
// The analog module definition a point names, in the input or output list by the point's
// own mask; null when it is missing.
const TlvAnalogModuleDefinition* AnalogDefinition(const TlvDefinitionStore& definitions, const TlvIoPoint& point);
// The units an analog point shows: its stored text, except that for a definition that is not
// scalable "Degrees C" and "Degrees F" follow the unit's temperature setting.
std::string UnitsText(const TlvIoPoint& point, const TlvAnalogModuleDefinition* definition, bool fahrenheit);
// The unit's temperature setting (analog and mixed units); false for other units.
bool IsFahrenheit(const TlvIoUnit& unit);
// The point a table entry names, read with the digital or analog filter by the entry's mask;
// null for a free entry or a point the data set does not hold.
std::unique_ptr<TlvIoPoint> SlotPoint(CIoUnitData& data, const TypeMaskWithValue& entry);

}  // namespace point_texts
