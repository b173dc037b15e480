/*
 * Scaling helpers for the analog point editor. TakeModuleScaling loads a module's range and units
 * into the set, and FormatScaleValue and ParseScaleNumber convert between numbers and text without
 * the user's locale. ApplyCustomScale checks a typed entry and extrapolates the line through its
 * two reference pairs to the range ends. The module's range must therefore be taken first, because
 * ApplyCustomScale reads rangeMinimum and rangeMaximum.
 */
#include "model/TlvAnalogScaling.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/util/ConversionUtils.h"
#include "framework/util/NumberTextChecks.h"

void TakeModuleScaling(TlvAnalogScaling& scaling, const std::string& moduleUnits, float minimum, float maximum,
                       bool scalable, bool fahrenheit) {
    scaling.scalable = scalable;
    scaling.defaultUnits = moduleUnits;
    scaling.rangeMinimum = minimum;
    scaling.rangeMaximum = maximum;
    // A custom set still takes the module's range and default units, but keeps its own units,
    // pairs and scales.
    if (scaling.custom) return;
    scaling.units = scaling.defaultUnits;
    // Only the exact texts "Degrees C" and "Degrees F" of a non-scalable module are converted.
    // Both the units and the range follow the unit's setting.
    if (!scalable) {
        if (scaling.defaultUnits == "Degrees C" && fahrenheit) {
            scaling.defaultUnits = scaling.units = "Degrees F";
            scaling.rangeMinimum = CelsiusToFahrenheit(scaling.rangeMinimum);
            scaling.rangeMaximum = CelsiusToFahrenheit(scaling.rangeMaximum);
        } else if (scaling.defaultUnits == "Degrees F" && !fahrenheit) {
            scaling.defaultUnits = scaling.units = "Degrees C";
            scaling.rangeMinimum = FahrenheitToCelsius(scaling.rangeMinimum);
            scaling.rangeMaximum = FahrenheitToCelsius(scaling.rangeMaximum);
        }
    }
    // With both pairs on the range ends the line maps each reading to itself, so the scaled values
    // equal the actual ones.
    scaling.zeroScale = scaling.rangeMinimum;
    scaling.fullScale = scaling.rangeMaximum;
    scaling.lowerActual = scaling.lowerScaled = scaling.rangeMinimum;
    scaling.upperActual = scaling.upperScaled = scaling.rangeMaximum;
}

std::string FormatScaleValue(float value) {
    char buffer[32];
    // Seven significant digits in general notation. to_chars never uses the locale, and an error
    // gives an empty string.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool ParseScaleNumber(const std::string& text, double& value) {
    // Only spaces and tabs are trimmed. Empty or all-blank text is refused.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::size_t last = text.find_last_not_of(" \t");
    std::string_view s(text.data() + first, last - first + 1);
    if (!IsNumberText(s, kNumberFloat)) return false;
    // from_chars does not accept a leading '+', so it is dropped after IsNumberText has allowed
    // it.
    if (s.front() == '+') s.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    // The whole trimmed text must be consumed. An out-of-range value sets ec and is refused, as is
    // any non-finite result.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

namespace {

// A value the point can store: a float that is a number, not an infinity.
bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

TlvScaleRefusal ApplyCustomScale(TlvAnalogScaling& scaling, const TlvScaleEntry& entry) {
    static constexpr const char* kNotNumber[4] = {
        "Invalid float value entered for zero-scale actual value.",
        "Invalid float value entered for zero-scale scaled value.",
        "Invalid float value entered for full-scale actual value.",
        "Invalid float value entered for full-scale scaled value.",
    };
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A finite kept float wins over the box's text; otherwise the text is parsed and must fit
        // a float.
        if (entry.kept[at] && std::isfinite(*entry.kept[at]))
            v[i] = *entry.kept[at];
        else if (!ParseScaleNumber(entry.values[at], v[i]) || !FitsFloat(v[i]))
            return {i, kNotNumber[i]};
    }
    const double a0 = v[0], s0 = v[1], a1 = v[2], s1 = v[3];
    // The units are checked only after all four numbers pass, matching the dialog's order.
    if (entry.units.empty()) return {TlvScaleRefusal::kUnits, "Please specify the name of the units to be scaled to.\n"};
    // The pairs are stored as floats: two actual values that only a double tells apart would
    // become one and leave the line through them undefined.
    if (!(a0 < a1) || !(static_cast<float>(a0) < static_cast<float>(a1))) return {0, "The zero-scale actual value must be less than the full-scale actual value.\n"};
    // Equal scaled values would give a slope of zero, mapping every reading to one value.
    if (s0 == s1) return {1, "The zero-scale and full-scale scaled values cannot be equal."};

    // Example: range 4..20 with pairs (8, 25) and (16, 75) gives k = 50 / 8 = 6.25, zero = 25 - 4
    // x 6.25 = 0 and full = 4 x 6.25 + 75 = 100.
    const double k = (s1 - s0) / (a1 - a0);
    const double minimum = scaling.rangeMinimum;
    const double maximum = scaling.rangeMaximum;
    // When a reference sits exactly on a range end, its scaled value is taken as typed rather than
    // recomputed with rounding.
    const double zero = a0 == minimum ? s0 : s0 - (a0 - minimum) * k;
    const double full = a1 == maximum ? s1 : (maximum - a1) * k + s1;
    // A steep line can carry the range ends beyond any float; the point would store infinities.
    if (!FitsFloat(zero)) return {1, kNotNumber[1]};
    if (!FitsFloat(full)) return {3, kNotNumber[3]};
    scaling.zeroScale = static_cast<float>(zero);
    scaling.fullScale = static_cast<float>(full);
    scaling.units = entry.units;
    scaling.lowerActual = static_cast<float>(a0);
    scaling.lowerScaled = static_cast<float>(s0);
    scaling.upperActual = static_cast<float>(a1);
    scaling.upperScaled = static_cast<float>(s1);
    return {};
}
