#pragma once
// The predefined thermistor curves of "MorvSteinhart.def": a first line with the number of
// curves, then one line per curve: the four Steinhart-Hart coefficients A, B, K and C (the
// point's extended parameters 1 to 4) and the curve's name, separated by ';'.

#include <cstdint>
#include <vector>

#include "framework/text/TlvTalvaneString.h"

struct SteinhartCurve {
    TlvTalvaneString name;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// Whether two floats are equal within an absolute tolerance or, with the same sign, within
// maxUnits units in the last place; infinities and NaN never are.
bool AlmostEqualFloat(float x, float y, float tolerance, int maxUnits) noexcept;

class CSteinhartList {
public:
    // A count line above this is refused.
    static constexpr int kMaxCurves = 10000;
    static constexpr std::size_t kCountLineLimit = 300;
    static constexpr std::size_t kCurveLineLimit = 299;

    // Replaces the curves by those of the file: 1 when it was read completely, 0 otherwise
    // (the curves parsed before a failure stay).
    int Load(const TlvTalvaneString& path);

    int GetCount() const noexcept { return static_cast<int>(m_curves.size()); }
    // Null outside 0 .. count - 1.
    const SteinhartCurve* GetAt(int index) const noexcept;
    // The first curve whose name equals the text exactly.
    const SteinhartCurve* FindByName(const TlvTalvaneString& name) const noexcept;
    // The first curve whose four coefficients each equal the given ones within 2^-23 or two
    // units in the last place.
    const SteinhartCurve* FindByCoefficients(float a, float b, float c, float d) const noexcept;

private:
    std::vector<SteinhartCurve> m_curves;
};
