#pragma once
// Analog points whose module measures a temperature it cannot scale hold their range and their
// values in the temperature units of their unit. When the unit changes between Celsius and
// Fahrenheit, those points follow: range, reference pairs, default and watchdog values and the
// units text, so that each number keeps the temperature it stood for.

class CIoUnitData;
class TlvAnalogModuleDefinition;
class TlvAnalogPoint;
class TlvDefinitionStore;

// Converts the point's values to the temperature units given, when its module cannot be scaled
// and its units text names the other temperature units ("Degrees C" or "Degrees F"): the range
// becomes the module's own in the new units (as the point editor shows it), and the default and
// watchdog values are converted. False (nothing changed) for any other point.
bool ConvertTemperaturePoint(TlvAnalogPoint& point, const TlvAnalogModuleDefinition& module, bool fahrenheit);

// Converts every temperature point of the unit in the store, storing each changed point; the
// number of points converted.
int ConvertUnitTemperaturePoints(CIoUnitData& data, const TlvDefinitionStore& definitions, int unitId,
                                 bool fahrenheit);
