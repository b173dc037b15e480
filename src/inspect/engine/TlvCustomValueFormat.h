#pragma once
// The number format a custom inspect window file may give a value: a printf-style text with
// exactly one conversion and any number of "%%". The text comes from a user's file, so it is
// never handed to printf: it is parsed here and the value is formatted with std::to_chars under
// the parsed flags, width and precision, which gives the same text printf would in the C locale.
//
// Accepted conversions: d, i, u, o, x, X, c (an optional l before them) for integers; e, E, f,
// g, G for floats. Flags "-", "+", " ", "#" and "0" (c takes "-" only), a width and a precision
// of at most two digits each. Anything else ("%s", "%n", "%*d", "%hd", a second conversion, a
// lone "%") makes the format unusable, and so does a conversion of the other kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TlvCustomValueFormat {
public:
    enum class Kind { Integer, Float };

    // The parsed format; empty when the text is not a format of one accepted conversion.
    static std::optional<TlvCustomValueFormat> Parse(std::string_view text);

    Kind GetKind() const { return m_kind; }

    // The number of an integer text shown in this format and edited: the format's literal text
    // around it may stay, blanks and a "0x" before hexadecimal digits are allowed. The digits
    // are read in the conversion's base (x and X 16, o 8); empty when the format shows decimal
    // or a character (the caller reads those as decimal numbers), when anything else is in the
    // text, or beyond 32 bits. refused: set when the text is no number of that base.
    std::optional<std::uint32_t> ParseInBase(std::string_view text, bool* refused) const;

    // The text for a 32-bit integer (d and i take it as signed, the others as unsigned, c as
    // its low byte); empty when the format is a float format.
    std::string FormatInteger(std::uint32_t value) const;
    // The text for a float (formatted as the double printf would receive); empty when the
    // format is an integer format.
    std::string FormatFloat(float value) const;

    // Parse, then format; empty for a format that is not usable for the value's kind.
    static std::string FormatInteger(std::string_view format, std::uint32_t value);
    static std::string FormatFloat(std::string_view format, float value);

private:
    TlvCustomValueFormat() = default;

    // The converted text placed between the format's literal parts.
    std::string Assemble(std::string body) const;
    std::string Pad(std::string sign, std::string prefix, std::string digits, bool zeroPadAllowed) const;

    std::string m_before;  // literal text, "%%" already turned into "%"
    std::string m_after;
    Kind m_kind = Kind::Integer;
    char m_conversion = 'd';
    bool m_left = false, m_plus = false, m_space = false, m_alternate = false, m_zero = false;
    int m_width = 0;
    int m_precision = -1;  // -1: none given
};
