/*
 * Turns a point's type mask, module definition and unit setting into the column texts of the point
 * dialogs, and reads a point from its unit's table entry. Each function tests masks in a fixed
 * order and returns the first match, so a mask that meets several kinds or features gets the
 * earliest text. UnitsText takes the definition that AnalogDefinition finds and the flag that
 * IsFahrenheit reads.
 */
#include "model/PointRowTexts.h"

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"

namespace point_texts {

std::string KindText(const TlvTypeMask& mask) {
    // The order decides mixed masks: one meeting both the digital input and analog input masks
    // reads "Digital Input".
    if (mask.Intersects(TlvModelMasks::kDigitalInputPoint)) return "Digital Input";
    if (mask.Intersects(TlvModelMasks::kDigitalOutputPoint)) return "Digital Output";
    if (mask.Intersects(TlvModelMasks::kAnalogInputPoint)) return "Analog Input";
    if (mask.Intersects(TlvModelMasks::kAnalogOutputPoint)) return "Analog Output";
    return " ";
}

std::string FeatureText(const TlvTypeMask& pointMask, bool withPulsedOutput) {
    static constexpr struct {
        std::uint32_t bit;
        const char* text;
    } kFeatures[] = {{0x1, "Counter"},    {0x2, "Quadrature Counter"}, {0x10, "On-Pulse"},
                     {0x20, "Off-Pulse"}, {0x40, "Frequency"},         {0x80, "Period"},
                     {0x100, "On-Time Totalizer"}, {0x200, "Off-Time Totalizer"}, {0x10000, "TPO"},
                     {0x20000, "Pulsed Output"}};
    // Only word 0 is examined. The table order sets priority: a word of 0x11 gives "Counter",
    // because 0x1 comes before 0x10.
    const std::uint32_t w0 = pointMask.GetWord(0);
    for (const auto& feature : kFeatures) {
        // Pulsed output is the last entry, so stopping here leaves every other feature checked; a
        // word with only 0x20000 set then reads "None".
        if (feature.bit == 0x20000 && !withPulsedOutput) break;
        if ((w0 & feature.bit) != 0) return feature.text;
    }
    return "None";
}

const TlvAnalogModuleDefinition* AnalogDefinition(const TlvDefinitionStore& definitions, const TlvIoPoint& point) {
    // Any point that does not meet the analog input mask, a digital one included, is looked up in
    // the output list.
    const auto& list = point.GetTypeMask().Intersects(TlvModelMasks::kAnalogInputPoint)
                           ? definitions.AnalogInputModules()
                           : definitions.AnalogOutputModules();
    return list.FindById(point.GetModuleDefinitionId());
}

std::string UnitsText(const TlvIoPoint& point, const TlvAnalogModuleDefinition* definition, bool fahrenheit) {
    const auto* analog = dynamic_cast<const TlvAnalogPoint*>(&point);
    if (analog == nullptr) return std::string();
    const std::string units = analog->GetUnits().str();
    // A missing definition or a scalable one shows the stored text unchanged; only a fixed-scale
    // temperature text follows the unit's setting. For example, "Degrees C" with fahrenheit true
    // shows "Degrees F".
    if (definition == nullptr || definition->GetScalableFlag() != 0) return units;
    if (units == "Degrees C" && fahrenheit) return "Degrees F";
    if (units == "Degrees F" && !fahrenheit) return "Degrees C";
    return units;
}

bool IsFahrenheit(const TlvIoUnit& unit) {
    if (const auto* analog = dynamic_cast<const TlvAnalogIoUnit*>(&unit)) return analog->GetFahrenheit();
    if (const auto* mixed = dynamic_cast<const TlvDigitalAnalogIoUnit*>(&unit)) return mixed->GetFahrenheit();
    return false;
}

std::unique_ptr<TlvIoPoint> SlotPoint(CIoUnitData& data, const TypeMaskWithValue& entry) {
    const TlvTypeMask* list = nullptr;
    // Digital is tested before analog. A mask meeting neither, or a negative entry value for a
    // free slot, returns null without reading the data set.
    if (entry.mask.Intersects(TlvModelMasks::kDigitalPoints)) list = &TlvModelMasks::kDigitalPoints;
    else if (entry.mask.Intersects(TlvModelMasks::kAnalogPoints)) list = &TlvModelMasks::kAnalogPoints;
    if (list == nullptr || entry.value < 0) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    // The return value of GetItemById is not checked; the result depends only on what item holds
    // afterwards, as CIoUnitData::As converts it.
    data.GetItemById(item, entry.value, *list);
    return CIoUnitData::As<TlvIoPoint>(std::move(item));
}

}  // namespace point_texts
