#pragma once
// The scaling of an analog point as its editor holds it: the module's range and units, the
// custom reference pairs and the scaled values at the ends of the range. The analog point
// editor and the custom scaling dialog share one set by reference.
//
// Custom scaling from two reference pairs (actual reading a, scaled value s): the scaled values
// at the range ends follow the line through both pairs, computed in double precision and kept
// as floats; an end equal to a reference's actual value takes that scaled value exactly.

#include <array>
#include <optional>
#include <string>

struct TlvAnalogScaling {
    bool scalable = true;
    bool custom = false;
    std::string units;
    float lowerActual = 0.0f;
    float lowerScaled = 0.0f;
    float upperActual = 0.0f;
    float upperScaled = 0.0f;
    std::string defaultUnits;
    float zeroScale = 0.0f;
    float fullScale = 0.0f;
    float rangeMinimum = 0.0f;
    float rangeMaximum = 0.0f;
};

// Takes a module's units and range into the set. Unless the set is custom, the point shows the
// module's own scaling: its units, the range as zero and full scale and the reference pairs at
// the range ends; a module that cannot be scaled gives a temperature range in the unit's
// temperature units (fahrenheit). A custom set keeps its units, pairs and scales.
void TakeModuleScaling(TlvAnalogScaling& scaling, const std::string& moduleUnits, float minimum, float maximum,
                       bool scalable, bool fahrenheit);

// "%-1.7g" of the value without the user's locale.
std::string FormatScaleValue(float value);
// A floating point number: trimmed, not empty, an optional sign, digits with at most one '.',
// an optional exponent; the whole text. False for anything else (also "inf" and "nan").
bool ParseScaleNumber(const std::string& text, double& value);

// What the custom scaling dialog was given, as typed.
struct TlvScaleEntry {
    std::string units;
    // Lower actual, lower scaled, upper actual, upper scaled.
    std::array<std::string, 4> values;
    // A value whose box still shows the text it was filled with: taken instead of its text,
    // which (seven digits) may stand for a neighbouring float.
    std::array<std::optional<float>, 4> kept;
};

// Why an entry was refused: the field (0..3 the values as in TlvScaleEntry, 4 the units) and
// the message; field -1 when the entry was taken.
struct TlvScaleRefusal {
    static constexpr int kUnits = 4;
    int field = -1;
    std::string message;
    bool Refused() const { return field >= 0; }
};

// Checks the entry in the dialog's order (the four numbers, the units, the actual values'
// order, the scaled values' difference); when all pass, the set takes the units, the pairs and
// the computed zero and full scale. A refusal changes nothing.
TlvScaleRefusal ApplyCustomScale(TlvAnalogScaling& scaling, const TlvScaleEntry& entry);
