/*
 * Reads the curve file line by line into a vector and answers look-ups by index, by exact name or
 * by near-equal coefficients. The finders walk the curves in file order, return the first match
 * and give null when none matches.
 */
#include "definitions/CSteinhartList.h"

#include <bit>
#include <cstdlib>

#include "definitions/TlvRecordFields.h"

bool AlmostEqualFloat(float x, float y, float tolerance, int maxUnits) noexcept {
    const auto bx = std::bit_cast<std::int32_t>(x);
    const auto by = std::bit_cast<std::int32_t>(y);
    constexpr std::int32_t kExponent = 0x7F800000;
    // An exponent of all ones marks an infinity or a NaN, and those are refused before any
    // arithmetic.
    if ((bx & kExponent) == kExponent || (by & kExponent) == kExponent) return false;
    const float difference = x - y;
    if ((difference < 0 ? -difference : difference) <= tolerance) return true;
    // Values of opposite sign can meet only through the absolute tolerance, so 0.0f and -0.0f
    // still match with a difference of 0.
    if ((bx < 0) != (by < 0)) return false;
    // Floats of one sign order like their bit patterns, so neighbouring values differ by 1.
    // Working in 64 bits keeps the subtraction from overflowing.
    const std::int64_t units = std::int64_t{bx} - std::int64_t{by};
    return (units < 0 ? -units : units) <= maxUnits;
}

const SteinhartCurve* CSteinhartList::GetAt(int index) const noexcept {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_curves[static_cast<std::size_t>(index)];
}

const SteinhartCurve* CSteinhartList::FindByName(const TlvTalvaneString& name) const noexcept {
    for (const SteinhartCurve& curve : m_curves)
        if (curve.name == name) return &curve;
    return nullptr;
}

const SteinhartCurve* CSteinhartList::FindByCoefficients(float a, float b, float c, float d) const noexcept {
    constexpr float kTolerance = 1.1920929e-7f;  // 2^-23
    constexpr int kMaxUnits = 2;
    for (const SteinhartCurve& curve : m_curves)
        if (AlmostEqualFloat(curve.a, a, kTolerance, kMaxUnits) && AlmostEqualFloat(curve.b, b, kTolerance, kMaxUnits) &&
            AlmostEqualFloat(curve.c, c, kTolerance, kMaxUnits) && AlmostEqualFloat(curve.d, d, kTolerance, kMaxUnits))
            return &curve;
    return nullptr;
}

int CSteinhartList::Load(const TlvTalvaneString& path) {
    if (path.IsEmpty()) return 0;
    TlvDefinitionFile file(path.str());
    if (!file.IsOpen()) return 0;
    // Clearing happens only once the file is open, so an empty or unopenable path leaves the old
    // curves in place.
    m_curves.clear();

    std::string line;
    if (file.ReadLine(line, kCountLineLimit, false) != TlvDefinitionFile::LineResult::Ok) return 0;
    const int count = DefinitionFields::Decimal(line);
    if (count < 1 || count > kMaxCurves) return 0;

    // The list grows as curves are read: the count line decides nothing about memory.
    for (int i = 0; i < count; ++i) {
        if (file.ReadLine(line, kCurveLineLimit, false) != TlvDefinitionFile::LineResult::Ok) return 0;
        TlvRecordFields fields(line);
        SteinhartCurve curve;
        // The four coefficients come first and then the name. A field that fails ends the load
        // with 0 and keeps the curves read before it.
        for (float* value : {&curve.a, &curve.b, &curve.c, &curve.d})
            if (!fields.Float(*value, ";")) return 0;
        if (!fields.Text(curve.name, ";")) return 0;
        m_curves.push_back(std::move(curve));
    }
    // Lines after the announced count are never read.
    return 1;
}
