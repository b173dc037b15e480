#pragma once
// Small conversions shared across the program: bit texts, temperatures, point numbering, hex
// texts, fields of comma-separated lines.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/objects/TlvSelkinObject.h"

// A text of exactly 32 characters becomes a word, the first character the most significant
// bit: '1' sets a bit, any other character leaves it clear. Any other length: false, out kept.
bool ParseBitString(std::string_view text, std::uint32_t& out);

// The word as 32 digits 0 and 1 in four groups of eight separated by two blanks (38 characters).
std::string FormatBitString(std::uint32_t value);

// Whether a single-precision float keeps a value typed as a double: 0, or finite with a
// magnitude from the smallest normal float to the largest (a smaller one would be stored as 0,
// or with only a few of its digits).
bool FloatHoldsValue(double value);

// Single-precision arithmetic in this order: c * 9 / 5 + 32 and (f - 32) * 5 / 9.
float CelsiusToFahrenheit(float celsius);
float FahrenheitToCelsius(float fahrenheit);

// quotient = a / b, remainder = a % b, truncating toward zero. False (outputs untouched) when
// b is 0 or the quotient does not fit an int.
bool DivMod(int a, int b, int& quotient, int& remainder);

// minor + major * perMajor.
int LinearIndex(int major, int minor, int perMajor);

// The same module and channel numbered for another module size:
// (index / oldPerModule) * newPerModule + index % oldPerModule. False (out untouched) when
// oldPerModule is 0 or the result does not fit an int.
bool RemapPointIndex(int index, int oldPerModule, int newPerModule, int& out);

// Two upper-case hexadecimal digits per byte, no separators.
std::string BytesToHexText(const std::uint8_t* data, int length);

// Each pair of characters (k, k + 1 for k = 0, 2, ... below textLength) becomes one byte, read
// like strtoul base 16 reads it (white space and a sign before the digits allowed, reading
// stops at the first non-digit, 0 when there is none) and cut to 8 bits. A last single
// character is read alone; pairs beyond the end of the text give 0. out must hold
// (textLength + 1) / 2 bytes.
void HexTextToBytes(std::string_view text, int textLength, std::uint8_t* out);

// The number a hexadecimal text shows, as the value boxes read it: blanks around it and an "0x"
// in front allowed, digits read up to the first character that is none, the low 32 bits kept
// (a box refuses a larger number; leading zeros are no part of it). A short text is the smaller
// number, as if padded on the left: "12345" is 0x12345, not the word's first bytes. 0 when there
// is no digit.
std::uint32_t HexTextNumber(std::string_view text);

// The fieldNumber-th field (from 1) of a line, blanks around it removed. A double quote toggles
// a quoted state in which the delimiter does not end a field (the quotes stay in the field); a
// line feed and the end of the line always end a field. With toEnd the result runs from the
// field's start to the end of the line. Empty when the line has fewer fields or fieldNumber < 1.
std::string GetDelimitedField(std::string_view line, int fieldNumber, char delimiter, bool toEnd);

// The first object of a list (head to tail) whose name equals the name exactly, case-sensitive;
// null when there is none. The list is any sequence of pointers to framework objects (a typed
// object list, a vector of pointers).
template <typename List>
auto FindObjectByName(const List& list, std::string_view name) -> std::remove_cvref_t<decltype(*std::begin(list))> {
    using Pointer = std::remove_cvref_t<decltype(*std::begin(list))>;
    static_assert(std::is_convertible_v<Pointer, const TlvSelkinObject*>);
    for (Pointer object : list)
        if (object && object->GetName().view() == name) return object;
    return nullptr;
}

// The Euclidean distance of two points.
double PointDistance(int x1, int y1, int x2, int y2);

// Exchanges bytes 0 and 2, keeps byte 1 and clears byte 3 (red-green-blue to blue-green-red and back).
std::uint32_t SwapRedBlue(std::uint32_t colour);

// True for the temperature point types of the point-type catalogue.
bool IsTemperaturePointType(int pointType);
