#pragma once
// The plain substring scan with which assembly texts (the member text and the class list file)
// are read: no XML parser, every search a case-sensitive substring search, every read kept
// inside the text it was given.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "framework/text/AsciiText.h"

namespace assembly_scan {

// The text between the first `open` and the first `close` after it; empty when either is missing.
inline std::optional<std::string_view> Between(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::string_view::npos) return std::nullopt;
    return text.substr(from, end - from);
}

// The value of a key: the text between the first double quote after the first occurrence of the
// key anywhere in the text and the next double quote. Missing, or empty, gives nothing.
inline std::optional<std::string_view> KeyValue(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t open = text.find('"', at + key.size());
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos || close == open + 1) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

// A decimal number as atoi reads it (white space and a sign first, the digits that follow; 0
// when there are none), held to the int range.
inline int ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max()) {
            value = std::numeric_limits<int>::max() + 1LL;
            break;
        }
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A hexadecimal number as "%X" reads it (white space first, a "0x" prefix allowed); 0 when
// there are no digits. Digits beyond 32 bits keep the low bits.
inline std::uint32_t ReadHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
        AsciiHexDigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint32_t value = 0;
    for (; i < text.size() && AsciiHexDigitValue(text[i]) >= 0; ++i)
        value = (value << 4) | static_cast<std::uint32_t>(AsciiHexDigitValue(text[i]));
    return value;
}

}  // namespace assembly_scan
