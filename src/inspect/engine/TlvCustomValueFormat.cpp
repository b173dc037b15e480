/*
 * Renders 32-bit integers and floats under a printf-style text taken from a user's file, without
 * calling printf. Parse walks the text once, putting the literal characters before and after the
 * one conversion into m_before and m_after and recording its flags, width, precision and letter.
 * FormatInteger and FormatFloat build a sign, a prefix and the digits, Pad fills them out to the
 * width, and Assemble wraps the result in the literal parts. ParseInBase works the other way for
 * hexadecimal and octal formats, stripping the literal parts and reading the edited digits back.
 * The static overloads parse the format again on every call.
 */
#include "inspect/engine/TlvCustomValueFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Two digits cap a width or precision at 99, which keeps every converted float text well inside
// the 512-byte buffer of ToChars.
constexpr int kMaxDigits = 2;  // of a width or a precision

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to kMaxDigits decimal digits at text[pos]; false when there are more.
bool ReadSmallNumber(std::string_view text, std::size_t& pos, int& value) {
    // With no digit at pos the value is 0 and pos stays put, so an absent width reads as 0 and
    // "%.d" as precision 0.
    value = 0;
    int digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // A third digit refuses the whole format, e.g. "%100d".
        if (++digits > kMaxDigits) return false;
        value = value * 10 + (text[pos++] - '0');
    }
    return true;
}

// Returns an empty text when to_chars reports an error.
std::string ToChars(double value, std::chars_format format, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// to_chars writes lowercase letters for base 16, so %X upper-cases a to f afterwards; 40 bytes
// easily hold the 11 octal digits of any 32-bit value.
std::string UnsignedDigits(std::uint32_t value, int base, bool upper) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    std::string digits(buffer, result.ptr);
    if (upper)
        for (char& c : digits)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
    return digits;
}

void ToUpper(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

// The %g rule: precision P (0 counts as 1), exponent X of the %e form; fixed with P - 1 - X
// decimals when P > X >= -4, else exponent form with P - 1; without '#' trailing zeros and a
// trailing point go.
std::string GeneralDigits(double magnitude, int precision, bool alternate) {
    // A missing precision means 6 and 0 counts as 1, as %g requires.
    const int p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
    // The %e text with P - 1 decimals is already rounded, so its exponent decides the style:
    // 123456.7 at P = 6 gives 1.23457e+05, X = 5 < 6, so fixed with 0 decimals, "123457".
    const std::string scientific = ToChars(magnitude, std::chars_format::scientific, p - 1);
    const auto e = scientific.find('e');
    int exponent = 0;
    // Skips a '+' after 'e' because from_chars does not accept one; a '-' is read as part of the
    // number.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                    exponent);
    std::string text;
    std::string exponentPart;
    // Example of the low bound: 0.0001 at P = 6 has X = -4, so it is fixed with 9 decimals,
    // "0.000100000", trimmed below to "0.0001".
    if (p > exponent && exponent >= -4) {
        text = ToChars(magnitude, std::chars_format::fixed, p - 1 - exponent);
    } else {
        text = scientific.substr(0, e);
        exponentPart = scientific.substr(e);
    }
    // Zeros are trimmed only when a point is present, so a fixed "100" keeps its zeros; in the
    // exponent style only the mantissa is trimmed, e.g. "1.00000" + "e+10" becomes "1e+10".
    if (!alternate) {
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    } else if (text.find('.') == std::string::npos) {
        text.push_back('.');
    }
    return text + exponentPart;
}

}  // namespace

// Every character before the conversion goes to m_before and every one after it to m_after; "%%"
// becomes a single '%' on whichever side it falls.
std::optional<TlvCustomValueFormat> TlvCustomValueFormat::Parse(std::string_view text) {
    TlvCustomValueFormat format;
    bool converted = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            (converted ? format.m_after : format.m_before).push_back(text[i++]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            (converted ? format.m_after : format.m_before).push_back('%');
            i += 2;
            continue;
        }
        if (converted) return std::nullopt;  // a second conversion
        ++i;
        // Flags may repeat and come in any order; the first other character ends them.
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '-') format.m_left = true;
            else if (c == '+') format.m_plus = true;
            else if (c == ' ') format.m_space = true;
            else if (c == '#') format.m_alternate = true;
            else if (c == '0') format.m_zero = true;
            else break;
        }
        // '*' is neither a flag nor a digit, so "%*d" reaches the conversion switch with '*' and
        // is refused there.
        if (!ReadSmallNumber(text, i, format.m_width)) return std::nullopt;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (!ReadSmallNumber(text, i, format.m_precision)) return std::nullopt;
        }
        bool longModifier = false;
        // Only one 'l' is taken, so in "%lld" the second 'l' is read as the conversion letter and
        // refused.
        if (i < text.size() && text[i] == 'l') {
            longModifier = true;
            ++i;
        }
        // A '%' at the end of the text, with or without flags, has no conversion letter and
        // refuses the format.
        if (i >= text.size()) return std::nullopt;
        const char conversion = text[i++];
        switch (conversion) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
                format.m_kind = Kind::Integer;
                break;
            case 'c':
                // %c takes only '-' and a width.
                if (format.m_plus || format.m_space || format.m_alternate || format.m_zero || format.m_precision >= 0)
                    return std::nullopt;
                format.m_kind = Kind::Integer;
                break;
            case 'e': case 'E': case 'f': case 'g': case 'G':
                if (longModifier) return std::nullopt;
                format.m_kind = Kind::Float;
                break;
            default: return std::nullopt;
        }
        format.m_conversion = conversion;
        converted = true;
    }
    // A text of literal characters only, such as "abc" or "%%", is no format.
    if (!converted) return std::nullopt;
    return format;
}

// The width counts sign, prefix and digits together; zero fill goes between the prefix and the
// digits, so %#08x of 255 gives "0x0000ff". '-' takes precedence over '0'.
std::string TlvCustomValueFormat::Pad(std::string sign, std::string prefix, std::string digits,
                                      bool zeroPadAllowed) const {
    const std::size_t length = sign.size() + prefix.size() + digits.size();
    const std::size_t width = static_cast<std::size_t>(m_width);
    if (length >= width) return sign + prefix + digits;
    const std::size_t fill = width - length;
    if (m_left) return sign + prefix + digits + std::string(fill, ' ');
    if (m_zero && zeroPadAllowed) return sign + prefix + std::string(fill, '0') + digits;
    return std::string(fill, ' ') + sign + prefix + digits;
}

std::string TlvCustomValueFormat::Assemble(std::string body) const {
    // A zero character (%c of 0) ends the text, as it ends a C text.
    std::string text = m_before + body + m_after;
    // find gives npos when there is no zero character, so min keeps the full size.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string TlvCustomValueFormat::FormatInteger(std::uint32_t value) const {
    if (m_kind != Kind::Integer) return {};
    // %c pads with blanks only; Parse has already refused every flag but '-'.
    if (m_conversion == 'c') return Assemble(Pad({}, {}, std::string(1, static_cast<char>(value & 0xFF)), false));

    std::string sign;
    std::uint32_t magnitude = value;
    // Only d and i read the value as signed; a negative value's magnitude is its unsigned
    // negation, so 0x80000000 gives "-2147483648" without overflow.
    if (m_conversion == 'd' || m_conversion == 'i') {
        const auto signedValue = static_cast<std::int32_t>(value);
        if (signedValue < 0) {
            sign = "-";
            magnitude = 0u - value;
        } else if (m_plus) {
            sign = "+";
        } else if (m_space) {
            sign = " ";
        }
    }
    const int base = m_conversion == 'o' ? 8 : (m_conversion == 'x' || m_conversion == 'X') ? 16 : 10;
    std::string digits = UnsignedDigits(magnitude, base, m_conversion == 'X');
    // Precision 0 prints no digit for zero, so "%.0d" of 0 leaves an empty body before padding.
    if (m_precision == 0 && magnitude == 0) digits.clear();
    // Precision is a minimum digit count: %.5d of 42 gives "00042".
    if (m_precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(m_precision) - digits.size(), '0');
    std::string prefix;
    if (m_alternate) {
        // '#' with o adds a leading 0 only when the digits do not already start with one; with x
        // or X the prefix appears only for a nonzero value.
        if (m_conversion == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(0, 1, '0');
        if ((m_conversion == 'x' || m_conversion == 'X') && magnitude != 0) prefix = m_conversion == 'x' ? "0x" : "0X";
    }
    // A given precision turns off '0' fill: %08.3d of 5 gives "     005".
    return Assemble(Pad(sign, prefix, digits, m_precision < 0));
}

std::string TlvCustomValueFormat::FormatFloat(float value) const {
    if (m_kind != Kind::Float) return {};
    const double number = value;
    const bool upper = m_conversion == 'E' || m_conversion == 'G';
    // signbit also gives '-' for -0.0 and for a NaN with its sign bit set; the digits are then
    // made from the magnitude.
    std::string sign = std::signbit(number) ? "-" : m_plus ? "+" : m_space ? " " : "";
    const double magnitude = std::fabs(number);
    std::string digits;
    // NaN and infinity ignore the precision, become upper case under E and G, and are never
    // zero-filled, because Pad receives isfinite as false.
    if (std::isnan(magnitude)) {
        digits = "nan";
    } else if (std::isinf(magnitude)) {
        digits = "inf";
    } else {
        const int precision = m_precision < 0 ? 6 : m_precision;
        switch (m_conversion) {
            case 'f': digits = ToChars(magnitude, std::chars_format::fixed, precision); break;
            case 'e':
            case 'E': digits = ToChars(magnitude, std::chars_format::scientific, precision); break;
            default: digits = GeneralDigits(magnitude, m_precision, m_alternate); break;
        }
        // '#' with precision 0 keeps the point: %#.0f of 3 gives "3." and %#.0e gives "3.e+00";
        // for g and G, GeneralDigits handles '#'.
        if (m_alternate && precision == 0 && (m_conversion == 'f' || m_conversion == 'e' || m_conversion == 'E')) {
            const auto e = digits.find('e');
            digits.insert(e == std::string::npos ? digits.size() : e, 1, '.');
        }
    }
    if (upper) ToUpper(digits);
    return Assemble(Pad(sign, {}, digits, std::isfinite(magnitude)));
}

// refused stays false for decimal and %c formats so that the caller reads those as decimal; from
// here on it stays true until the digits are read.
std::optional<std::uint32_t> TlvCustomValueFormat::ParseInBase(std::string_view text, bool* refused) const {
    *refused = false;
    const int base = m_conversion == 'x' || m_conversion == 'X' ? 16 : m_conversion == 'o' ? 8 : 10;
    if (m_kind != Kind::Integer || base == 10) return std::nullopt;
    *refused = true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto trim = [&](std::string_view t) {
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
        return t;
    };
    text = trim(text);
    const std::string_view before = trim(m_before), after = trim(m_after);
    // Literal parts are removed only when they match after trimming: with the format "R=%04X h",
    // the text " R= 0x1F h" leaves "1F", which is read as 31.
    if (!before.empty() && text.substr(0, before.size()) == before) text = trim(text.substr(before.size()));
    if (!after.empty() && text.size() >= after.size() && text.substr(text.size() - after.size()) == after)
        text = trim(text.substr(0, text.size() - after.size()));
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = trim(text.substr(2));
    std::uint32_t value = 0;
    // from_chars takes no sign for an unsigned type and reports values beyond 32 bits as out of
    // range, and end must reach the end of the text, so "-1", "FFFFFFFF1" and "1G" are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    *refused = false;
    return value;
}

// Parses the format again on every call.
std::string TlvCustomValueFormat::FormatInteger(std::string_view format, std::uint32_t value) {
    const auto parsed = Parse(format);
    return parsed ? parsed->FormatInteger(value) : std::string();
}

std::string TlvCustomValueFormat::FormatFloat(std::string_view format, float value) {
    const auto parsed = Parse(format);
    return parsed ? parsed->FormatFloat(value) : std::string();
}
