#pragma once
// Whether a text that a user typed is a number of a wanted kind and lies in a range. A decimal
// text is accepted only when writing its value back gives the same text, which refuses leading
// zeros, a '+' sign, a negative zero and values that do not fit the type. The checks answer
// yes or no and show nothing; the edit-box validators tell the user.

#include <cstdint>
#include <string_view>

#include "framework/text/TlvTalvaneString.h"

// Kinds of number text.
enum NumberTextKind : int {
    kNumberUnsigned = 0,
    kNumberSigned = 1,
    kNumberFloat = 2,
    kNumberHex = 3,
};

// A character-level test (white space around the text ignored): only the characters of the kind,
// signs, decimal point, exponent and the 0x prefix where the kind allows them. A lone sign, "."
// or "0x" passes; the range checks refuse what does not denote a number. Any other kind value
// refuses every non-empty text.
bool IsNumberText(std::string_view text, int kind);

// The decimal and float checks trim white space from both ends of the caller's text in place,
// whatever the result.
bool IsFloatTextInRange(TlvTalvaneString& text, float min, float max);
bool IsSignedTextInRange(TlvTalvaneString& text, std::int32_t min, std::int32_t max);
bool IsInt64TextInRange(TlvTalvaneString& text, std::int64_t min, std::int64_t max);
bool IsUnsignedTextInRange(TlvTalvaneString& text, std::uint32_t min, std::uint32_t max);

// The hexadecimal checks leave the caller's text unchanged; a 0x prefix and leading zeros are
// allowed. IsHexTextInRange and IsHexInt64TextInRange compare the value as a signed number of
// their width (ffffffff is -1).
bool IsHexTextInRange(const TlvTalvaneString& text, std::int32_t min, std::int32_t max);
bool IsHexInt64TextInRange(const TlvTalvaneString& text, std::int64_t min, std::int64_t max);
bool IsUnsignedHexTextInRange(const TlvTalvaneString& text, std::uint32_t min, std::uint32_t max);
