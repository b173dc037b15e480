#pragma once
// Character classes of 8-bit texts as the C library knows them in the C locale: white space and
// hexadecimal digits. Files, device texts and user entries are read with these, so the result
// never depends on the user's locale and no byte above 0x7F is taken for either class.

#include <string_view>

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline constexpr std::string_view kAsciiWhiteSpace = " \t\n\v\f\r";

inline constexpr bool IsAsciiSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
inline constexpr int AsciiHexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text without white space at either end.
inline constexpr std::string_view AsciiTrimmed(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(kAsciiWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kAsciiWhiteSpace) - first + 1);
}
