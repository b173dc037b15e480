/*
 * Moves fixed-scale temperature points between Celsius and Fahrenheit when a unit's temperature
 * setting changes. ConvertUnitTemperaturePoints walks every analog point in the data set, keeps
 * those of the unit, finds each one's module definition in the input or output list, and lets
 * ConvertTemperaturePoint decide and rewrite the scaling. The changed clones are written back once
 * the walk ends.
 */
#include "model/TemperaturePoints.h"

#include <memory>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/ConversionUtils.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvAnalogScaling.h"
#include "model/TlvModelMasks.h"

namespace {

constexpr const char* kCelsius = "Degrees C";
constexpr const char* kFahrenheit = "Degrees F";

bool IsTemperatureText(const std::string& units) { return units == kCelsius || units == kFahrenheit; }

}  // namespace

bool ConvertTemperaturePoint(TlvAnalogPoint& point, const TlvAnalogModuleDefinition& module, bool fahrenheit) {
    const std::string units = point.GetUnits().str();
    const std::string moduleUnits = module.GetUnitsText().str();
    // Scalable modules and points with custom scaling keep their units. Only points whose own text
    // and whose module's text are both temperature texts are converted.
    if (module.GetScalableFlag() != 0 || point.GetCustomScaling()) return false;
    if (!IsTemperatureText(units) || !IsTemperatureText(moduleUnits)) return false;
    // A point that is already in the target unit is left alone, so repeating the call changes
    // nothing.
    if (units == (fahrenheit ? kFahrenheit : kCelsius)) return false;
    const auto convert = [fahrenheit](float value) {
        return fahrenheit ? CelsiusToFahrenheit(value) : FahrenheitToCelsius(value);
    };
    TlvAnalogScaling scaling;
    // The scaling is rebuilt from the module's range in the target unit rather than by converting
    // the point's stored scale values.
    TakeModuleScaling(scaling, moduleUnits, module.GetMinimum(), module.GetMaximum(), false, fahrenheit);
    point.SetUnits(TlvTalvaneString(scaling.units.c_str()));
    point.SetZeroScale(scaling.zeroScale);
    point.SetFullScale(scaling.fullScale);
    point.SetCustomScalingValues({scaling.lowerActual, scaling.lowerScaled, scaling.upperActual, scaling.upperScaled});
    // The default and watchdog values are stored values converted one by one, for example 100
    // Celsius becoming 212 Fahrenheit.
    point.SetDefaultValue(convert(point.GetDefaultValue()));
    point.SetWatchdogValue(convert(point.GetWatchdogValue()));
    return true;
}

int ConvertUnitTemperaturePoints(CIoUnitData& data, const TlvDefinitionStore& definitions, int unitId,
                                 bool fahrenheit) {
    std::vector<std::unique_ptr<TlvAnalogPoint>> changed;
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, TlvModelMasks::kAnalogPoints, false); item;
         data.GetNextItem(item, TlvModelMasks::kAnalogPoints, false)) {
        // Each point is a clone, so a point that is skipped or unchanged leaves the data set
        // untouched.
        auto point = CIoUnitData::As<TlvAnalogPoint>(item->CloneItem());
        if (!point || point->GetIoUnitId() != unitId) continue;
        const bool input = point->GetTypeMask().Intersects(TlvModelMasks::kAnalogInputPoint);
        const TlvAnalogModuleDefinition* module =
            (input ? definitions.AnalogInputModules() : definitions.AnalogOutputModules())
                .FindById(point->GetModuleDefinitionId());
        if (module != nullptr && ConvertTemperaturePoint(*point, *module, fahrenheit)) changed.push_back(std::move(point));
    }
    // The updates run after the walk, so GetFirstItem and GetNextItem iterate over data that is
    // not yet changed. The return value counts only the points that were converted.
    for (const auto& point : changed) data.UpdateItem(point.get());
    return static_cast<int>(changed.size());
}
