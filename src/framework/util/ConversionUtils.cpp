/*
 * Small stand-alone conversions that share no state: bit and hex texts, temperatures, index
 * arithmetic, delimited fields and colour bytes. The hex readers treat a negative
 * AsciiHexDigitValue as the end of the digits.
 */
#include "framework/util/ConversionUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/text/AsciiText.h"

bool ParseBitString(std::string_view text, std::uint32_t& out) {
    if (text.size() != 32) return false;
    std::uint32_t value = 0;
    // Character i sets bit 31 - i, so "1" followed by 31 zeros gives 0x80000000.
    for (std::size_t i = 0; i < 32; ++i)
        if (text[i] == '1') value |= 1u << (31 - i);
    out = value;
    return true;
}

std::string FormatBitString(std::uint32_t value) {
    std::string text;
    text.reserve(38);
    for (int bit = 31; bit >= 0; --bit) {
        text += (value >> bit) & 1u ? '1' : '0';
        // Two blanks follow bits 24, 16 and 8, giving 32 digits plus 6 blanks.
        if (bit % 8 == 0 && bit != 0) text += "  ";
    }
    return text;
}

bool FloatHoldsValue(double value) {
    const double magnitude = std::fabs(value);
    // The zero test comes first, so 0 and -0 pass. NaN fails isfinite, and 1e-40 fails because it
    // lies below the smallest normal float.
    return magnitude == 0 || (std::isfinite(value) && magnitude >= std::numeric_limits<float>::min() &&
                              magnitude <= static_cast<double>(std::numeric_limits<float>::max()));
}

float CelsiusToFahrenheit(float celsius) { return celsius * 9.0f / 5.0f + 32.0f; }

float FahrenheitToCelsius(float fahrenheit) { return (fahrenheit - 32.0f) * 5.0f / 9.0f; }

bool DivMod(int a, int b, int& quotient, int& remainder) {
    // INT_MIN / -1 would overflow, so it is refused like a zero divisor.
    if (b == 0 || (a == std::numeric_limits<int>::min() && b == -1)) return false;
    quotient = a / b;
    remainder = a % b;
    return true;
}

int LinearIndex(int major, int minor, int perMajor) { return minor + major * perMajor; }

bool RemapPointIndex(int index, int oldPerModule, int newPerModule, int& out) {
    if (oldPerModule == 0) return false;
    // In 64 bits, so that no input can overflow before the range test.
    const std::int64_t module = std::int64_t{index} / oldPerModule;
    // Index 37 with 16 per module is module 2, channel 5; with 32 per module it becomes 69. A
    // negative index keeps a negative channel, so -1 stays -1.
    const std::int64_t channel = std::int64_t{index} % oldPerModule;
    const std::int64_t result = module * newPerModule + channel;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(result);
    return true;
}

std::string BytesToHexText(const std::uint8_t* data, int length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // A null buffer or a length of zero or less gives an empty text.
    if (!data || length <= 0) return text;
    text.reserve(static_cast<std::size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text;
}

namespace {

// One or two characters read as strtoul base 16 would read them, cut to 8 bits.
std::uint8_t ReadHexPiece(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && IsAsciiSpace(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    unsigned value = 0;
    for (int digit; i < piece.size() && (digit = AsciiHexDigitValue(piece[i])) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(digit);
    // A minus sign negates modulo 2^8, so "-1" gives 0xFF; "1G" stops at 'G' and gives 1.
    return static_cast<std::uint8_t>(negative ? 0u - value : value);
}

}  // namespace

void HexTextToBytes(std::string_view text, int textLength, std::uint8_t* out) {
    // For "A1B" with textLength 3 the pieces are "A1" and "B", giving 0xA1 and 0x0B. A start past
    // the end of the text yields 0.
    for (int k = 0; k < textLength; k += 2) {
        const auto start = static_cast<std::size_t>(k);
        *out++ = start < text.size() ? ReadHexPiece(text.substr(start, 2)) : 0;
    }
}

std::uint32_t HexTextNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint32_t value = 0;
    // Each digit shifts the value left four bits, so a ninth digit pushes out the oldest:
    // "123456789" gives 0x23456789.
    for (int digit; i < text.size() && (digit = AsciiHexDigitValue(text[i])) >= 0; ++i)
        value = value << 4 | static_cast<std::uint32_t>(digit);
    return value;
}

std::string GetDelimitedField(std::string_view line, int fieldNumber, char delimiter, bool toEnd) {
    if (fieldNumber < 1) return {};
    // A zero byte ends the line as it would end a C text.
    line = line.substr(0, line.find('\0'));

    int field = 1;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0;; ++i) {
        const bool atEnd = i == line.size();
        // The quote toggle is tested before the delimiter, so a delimiter inside quotes stays in
        // the field. A line feed ends a field even inside quotes.
        if (!atEnd && line[i] == '"') quoted = !quoted;
        if (atEnd || line[i] == '\n' || (line[i] == delimiter && !quoted)) {
            if (field == fieldNumber) {
                // Field 2 of a, "b,c" ,d with ',' is "b,c" in its quotes; with toEnd it is "b,c"
                // ,d. Only blanks are trimmed, not tabs.
                std::string_view result = line.substr(start, (toEnd ? line.size() : i) - start);
                const auto first = result.find_first_not_of(' ');
                if (first == std::string_view::npos) return {};
                return std::string(result.substr(first, result.find_last_not_of(' ') - first + 1));
            }
            if (atEnd) return {};
            ++field;
            start = i + 1;
        }
    }
}

double PointDistance(int x1, int y1, int x2, int y2) {
    // The differences are taken in double so that far-apart int coordinates cannot overflow.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

std::uint32_t SwapRedBlue(std::uint32_t colour) {
    // For example, 0xAABBCCDD becomes 0x00DDCCBB.
    return (colour & 0xFFu) << 16 | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

bool IsTemperaturePointType(int pointType) {
    switch (pointType) {
        case 4: case 5: case 8: case 10: case 14: case 17: case 18: case 19: case 23: case 24:
        case 30: case 31: case 32: case 33: case 46: case 48: case 92: case 93: case 94: case 188:
            return true;
        default:
            return false;
    }
}
