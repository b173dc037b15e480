#include "framework/util/NumberTextChecks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/text/AsciiText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponent(char c) { return c == 'e' || c == 'E'; }

bool InAlphabet(char c, int kind) {
    switch (kind) {
        case kNumberUnsigned: return IsDigit(c);
        case kNumberSigned: return IsDigit(c) || c == '+' || c == '-';
        case kNumberFloat: return IsDigit(c) || c == '.' || IsExponent(c) || c == '+' || c == '-';
        case kNumberHex: return AsciiHexDigitValue(c) >= 0 || c == 'x' || c == 'X';
        default: return false;
    }
}

// Reads the whole text as a number of type T (base 10 or 16); false when anything is left over
// or the value does not fit T.
template <typename T>
bool ReadWhole(std::string_view text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end;
}

// A float as a single-precision read takes it: a value too small for a float reads as zero and
// one too large as infinite (which the range test then refuses), rather than as no number.
bool ReadWhole(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ptr != end) return false;
    if (ec != std::errc::result_out_of_range) return ec == std::errc();
    double wide = 0;
    const auto [widePtr, wideEc] = std::from_chars(text.data(), end, wide);
    const bool tiny = wideEc == std::errc() ? std::fabs(wide) < 1.0
                                            : text.find("e-") != text.npos || text.find("E-") != text.npos;
    const bool negative = text.front() == '-';
    if (tiny)
        value = negative ? -0.0f : 0.0f;
    else
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
}

template <typename T>
bool DecimalTextInRange(TlvTalvaneString& text, int kind, T min, T max) {
    text.Trim();
    const std::string_view trimmed = text.view();
    if (!IsNumberText(trimmed, kind)) return false;
    T value{};
    if (!ReadWhole(trimmed, value)) return false;
    char written[24];
    const auto [end, ec] = std::to_chars(written, written + sizeof written, value);
    if (ec != std::errc() || std::string_view(written, static_cast<std::size_t>(end - written)) != trimmed)
        return false;
    return min <= value && value <= max;
}

// The value of a hexadecimal text in an unsigned type of the check's width; prefix and leading
// zeros are dropped first, so only values that do not fit are refused.
template <typename T>
bool ReadHexText(const TlvTalvaneString& text, T& value) {
    std::string_view digits = AsciiTrimmed(text.view());
    if (!IsNumberText(digits, kNumberHex)) return false;
    while (!digits.empty() && (digits.front() == '0' || digits.front() == 'x' || digits.front() == 'X'))
        digits.remove_prefix(1);
    if (digits.empty()) {
        value = 0;
        return true;
    }
    return ReadWhole(digits, value, 16);
}

}  // namespace

bool IsNumberText(std::string_view text, int kind) {
    text = AsciiTrimmed(text);
    if (text.empty()) return false;

    int xs = 0, exponents = 0, points = 0, minuses = 0, pluses = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char previous = i > 0 ? text[i - 1] : '\0';
        if (!InAlphabet(c, kind)) return false;
        if (c == 'x' || c == 'X') {
            if (++xs > 1 || i != 1 || text[0] != '0') return false;
        } else if (IsExponent(c) && kind == kNumberFloat) {
            const bool afterDigit = IsDigit(previous);
            const bool afterDigitAndPoint = previous == '.' && i >= 2 && IsDigit(text[i - 2]);
            if (++exponents > 1 || !(afterDigit || afterDigitAndPoint)) return false;
        } else if (c == '-' || c == '+') {
            int& count = c == '-' ? minuses : pluses;
            ++count;
            if (kind == kNumberSigned && (count > 1 || i != 0)) return false;
            if (kind == kNumberFloat && (count > 2 || (i != 0 && !IsExponent(previous)))) return false;
        } else if (c == '.') {
            if (++points > 1 || exponents > 0) return false;
        }
    }
    return true;
}

bool IsFloatTextInRange(TlvTalvaneString& text, float min, float max) {
    text.Trim();
    std::string_view number = text.view();
    if (!IsNumberText(number, kNumberFloat)) return false;
    // A leading '+' is part of the number as the user wrote it; the reader does not take one.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
    float value = 0;
    if (!ReadWhole(number, value)) return false;
    return !(value > max) && !(value < min);
}

bool IsSignedTextInRange(TlvTalvaneString& text, std::int32_t min, std::int32_t max) {
    return DecimalTextInRange(text, kNumberSigned, min, max);
}

bool IsInt64TextInRange(TlvTalvaneString& text, std::int64_t min, std::int64_t max) {
    return DecimalTextInRange(text, kNumberSigned, min, max);
}

bool IsUnsignedTextInRange(TlvTalvaneString& text, std::uint32_t min, std::uint32_t max) {
    return DecimalTextInRange(text, kNumberUnsigned, min, max);
}

bool IsHexTextInRange(const TlvTalvaneString& text, std::int32_t min, std::int32_t max) {
    std::uint32_t value = 0;
    if (!ReadHexText(text, value)) return false;
    const auto signedValue = static_cast<std::int32_t>(value);
    return min <= signedValue && signedValue <= max;
}

bool IsHexInt64TextInRange(const TlvTalvaneString& text, std::int64_t min, std::int64_t max) {
    std::uint64_t value = 0;
    if (!ReadHexText(text, value)) return false;
    const auto signedValue = static_cast<std::int64_t>(value);
    return min <= signedValue && signedValue <= max;
}

bool IsUnsignedHexTextInRange(const TlvTalvaneString& text, std::uint32_t min, std::uint32_t max) {
    std::uint32_t value = 0;
    return ReadHexText(text, value) && min <= value && value <= max;
}
