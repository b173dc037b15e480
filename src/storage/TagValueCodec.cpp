#include "storage/TagValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"
#include "framework/util/CIpv4Address.h"

namespace tagvalue {

namespace {

template <typename T>
void AppendChars(std::string& out, T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendHexDigits(std::string& out, std::uint64_t value, int width, bool upper) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    const int digits = static_cast<int>(result.ptr - buffer);
    out.append("0x");
    if (digits < width) out.append(static_cast<std::size_t>(width - digits), '0');
    if (upper)
        for (char* p = buffer; p != result.ptr; ++p) *p = AsciiToUpper(*p);
    out.append(buffer, result.ptr);
}

// printf writes infinities and NaNs as "inf", "-inf", "nan" and "-nan" in every conversion.
bool AppendNonFinite(std::string& out, double value) {
    if (std::isfinite(value)) return false;
    if (std::signbit(value)) out.push_back('-');
    out.append(std::isnan(value) ? "nan" : "inf");
    return true;
}

// "%f" of the largest double has 309 digits before the point.
constexpr std::size_t kFloatTextBytes = 400;

void AppendFloatChars(std::string& out, double value, std::chars_format format, int precision = 6) {
    if (AppendNonFinite(out, value)) return;
    char buffer[kFloatTextBytes];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    out.append(buffer, result.ptr);
}

// The shortest fixed-point text that reads back to value in its own type (finite values).
template <typename T>
void AppendShortestFixed(std::string& out, T value) {
    char buffer[kFloatTextBytes];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

std::size_t SkipSpace(std::string_view token, std::size_t i) {
    while (i < token.size() && IsAsciiSpace(token[i])) ++i;
    return i;
}

// Sign, digits in the given base, saturating at the limits of T (strtol's rule).
template <typename T>
T ReadSaturating(std::string_view token) {
    std::size_t i = SkipSpace(token, 0);
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    using U = std::make_unsigned_t<T>;
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1u : U(std::numeric_limits<T>::max());
    U value = 0;
    bool saturated = false;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        const U digit = static_cast<U>(token[i] - '0');
        if (saturated || value > (limit - digit) / 10u) {
            saturated = true;
            continue;
        }
        value = value * 10u + digit;
    }
    if (saturated) value = limit;
    if (!negative) return static_cast<T>(value);
    return value == U(std::numeric_limits<T>::max()) + 1u ? std::numeric_limits<T>::min()
                                                         : static_cast<T>(-static_cast<T>(value));
}

}  // namespace

void AppendInt(std::string& out, std::int32_t value) { AppendChars(out, value); }
void AppendInt64(std::string& out, std::int64_t value) { AppendChars(out, value); }
void AppendHex(std::string& out, std::uint32_t value) { AppendHexDigits(out, value, 0, true); }
void AppendHexLower(std::string& out, std::uint32_t value) { AppendHexDigits(out, value, 0, false); }
void AppendHex8(std::string& out, std::uint32_t value) { AppendHexDigits(out, value, 8, true); }
void AppendHex64(std::string& out, std::uint64_t value) { AppendHexDigits(out, value, 16, true); }
void AppendFixed(std::string& out, double value) { AppendFloatChars(out, value, std::chars_format::fixed); }
void AppendExponent(std::string& out, double value) { AppendFloatChars(out, value, std::chars_format::scientific); }

namespace {

// Whether the text appended from start reads back (ReadFloat, then to float) to the value.
bool ReadsBackAs(const std::string& out, std::size_t start, float value) {
    return !std::isfinite(value) || static_cast<float>(ReadFloat(std::string_view(out).substr(start))) == value;
}

}  // namespace

void AppendFloatExponent(std::string& out, float value) {
    // "%e" where it keeps the float, else the fewest further digits that do: nine significant
    // digits always do, eight mostly.
    constexpr int kFloatRoundTripPrecision = 8;
    const std::size_t start = out.size();
    AppendExponent(out, value);
    for (int precision = 7; !ReadsBackAs(out, start, value) && precision <= kFloatRoundTripPrecision; ++precision) {
        out.resize(start);
        AppendFloatChars(out, value, std::chars_format::scientific, precision);
    }
}

void AppendFloatFixed(std::string& out, float value) {
    const std::size_t start = out.size();
    AppendFixed(out, value);
    if (ReadsBackAs(out, start, value)) return;
    // The shortest text of the float; read through a double it may, seldom, land on the float
    // beside it, and the shortest text of the float's exact double never does.
    out.resize(start);
    AppendShortestFixed(out, value);
    if (ReadsBackAs(out, start, value)) return;
    out.resize(start);
    AppendShortestFixed(out, static_cast<double>(value));
}

std::int32_t ReadInt(std::string_view token) { return ReadSaturating<std::int32_t>(token); }
std::int64_t ReadInt64(std::string_view token) { return ReadSaturating<std::int64_t>(token); }

namespace {

// sscanf "%X" / "%I64X" of a token that holds a lower-case 'x': more than max gives max.
std::uint64_t ScanHex(std::string_view token, std::uint64_t max) {
    std::size_t i = SkipSpace(token, 0);
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i + 2 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X') &&
        AsciiHexDigitValue(token[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool any = false;
    bool over = false;
    for (; i < token.size(); ++i) {
        const int digit = AsciiHexDigitValue(token[i]);
        if (digit < 0) break;
        any = true;
        if (value > (max - static_cast<std::uint64_t>(digit)) / 16) over = true;  // stays out of range
        if (!over) value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (!any) return 0;
    if (over) return max;
    return negative ? (0u - value) & max : value;
}

}  // namespace

std::uint32_t ReadHex(std::string_view token) {
    if (token.find('x') == std::string_view::npos) return static_cast<std::uint32_t>(ReadInt(token));
    return static_cast<std::uint32_t>(ScanHex(token, 0xFFFFFFFFu));
}

std::uint64_t ReadHex64(std::string_view token) {
    if (token.find('x') == std::string_view::npos) return static_cast<std::uint64_t>(ReadInt64(token));
    return ScanHex(token, ~std::uint64_t{0});
}

double ReadFloat(std::string_view token) {
    std::size_t i = SkipSpace(token, 0);
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    const std::string_view rest = token.substr(i);
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return 0.0;
    std::chars_format format = std::chars_format::general;
    std::string_view digits = rest;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        (AsciiHexDigitValue(rest[2]) >= 0 || (rest[2] == '.' && rest.size() > 3 && AsciiHexDigitValue(rest[3]) >= 0))) {
        format = std::chars_format::hex;
        digits = rest.substr(2);
    }
    double value = 0.0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    auto result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::result_out_of_range) {
        long double wide = 0.0L;
        const auto retry = std::from_chars(first, last, wide, format);
        if (retry.ec == std::errc()) {
            value = static_cast<double>(wide);
        } else {
            // Beyond even the wide type: an exponent written with '-' underflows, anything else overflows.
            const std::string_view used(first, static_cast<std::size_t>(result.ptr - first));
            const auto e = used.find_first_of(format == std::chars_format::hex ? "pP" : "eE");
            const bool tiny = e != std::string_view::npos && e + 1 < used.size() && used[e + 1] == '-';
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        }
    } else if (result.ec != std::errc()) {
        // "0x" without digits after it reads the 0 before the x.
        value = 0.0;
    }
    return negative ? -value : value;
}

bool ReadBool(std::string_view token) { return AsciiEqualNoCase(token, "TRUE"); }

std::optional<std::uint32_t> ReadIpv4(std::string_view token) {
    std::uint32_t value = 0;
    if (CheckIpv4Text(token, &value) != Ipv4TextFault::Ok) return std::nullopt;
    return value;
}

}  // namespace tagvalue
