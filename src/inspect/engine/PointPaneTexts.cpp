/*
 * Builds the short texts the point panes show and reads the numbers users type. Every number is
 * printed and parsed in one shared C locale, so the decimal point stays '.' whatever the user's
 * locale, and device texts are cut and masked before they are shown.
 */
#include "inspect/engine/PointPaneTexts.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "framework/util/CompletionText.h"
#include "framework/util/ConversionUtils.h"
#include "memmap/areas/MMValueText.h"
#include "memmap/client/DeviceErrorText.h"

namespace pointpane {

namespace {

// Created once on the first call and then kept; FormatNumber and ReadDecimalPrefix both use it.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::string FormatNumber(const char* format, double value) {
    char text[64];
    // uselocale changes only the calling thread's locale, and the old one is restored right after
    // printing, so later output on this thread keeps its own locale.
    const locale_t old = uselocale(CLocale());
    std::snprintf(text, sizeof text, format, value);
    uselocale(old);
    return text;
}

std::string CompletionStatus(std::string_view text) { return FormatCompletionText(text); }

std::string ErrorStatus(bool writing, int code) {
    std::string text;
    FormatDeviceErrorText(code, &text);
    return (writing ? "Error writing area: " : "Error reading area: ") + text;
}

std::string RowAddressText(std::uint32_t address) {
    char text[32];
    // For 0x1234ABCD the row text is "0xFFFF 1234 ABCD"; BoxAddressText below gives "0x1234 ABCD"
    // for the same address.
    std::snprintf(text, sizeof text, "0xFFFF %4.4X %4.4X", address >> 16, address & 0xFFFF);
    return text;
}

std::string BoxAddressText(std::uint32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%4.4X %4.4X", address >> 16, address & 0xFFFF);
    return text;
}

std::string FloatText(float value, int decimals) {
    if (IsNaN(value)) return "NaN";
    // Decimals 5 and 6 print five and six places, and any other count prints three, so 2.5 with
    // decimals 4 gives "2.500".
    return FormatNumber(decimals == 5 ? "%0.5f" : decimals == 6 ? "%f" : "%0.3f", value);
}

std::string ExponentText(float value) { return IsNaN(value) ? "NaN" : FormatNumber("%e", value); }

bool ReadDecimalPrefix(std::string_view text, double* value) {
    // [blanks] [sign] digits [. digits] [e [sign] digits], at least one digit before the
    // exponent; hexadecimal forms and the words "nan" and "inf" are no decimal numbers.
    std::size_t i = 0;
    auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point both count, so ".5" is a number while "." or "-" alone is
    // not.
    std::size_t digits = 0;
    while (digit(i)) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++digits;
    }
    if (digits == 0) {
        *value = 0.0;
        return false;
    }
    // The exponent is taken only when digits follow it, so "1e" and "1e+" both read as 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            i = j;
        }
    }
    // Only the checked prefix reaches strtod_l, so it cannot take hex or "inf"; "  -1.5e3x" passes
    // "-1.5e3" and gives -1500.
    const std::string number(text.substr(start, i - start));
    *value = strtod_l(number.c_str(), nullptr, CLocale());
    return true;
}

bool ReadDecimalFloat(std::string_view text, float* value) {
    double number = 0;
    if (!ReadDecimalPrefix(text, &number) || !FloatHoldsValue(number)) return false;
    *value = static_cast<float>(number);
    return true;
}

float DecimalOrZero(std::string_view text) {
    double d;
    // The result is used even on failure because ReadDecimalPrefix sets 0 then.
    ReadDecimalPrefix(text, &d);
    return static_cast<float>(d);
}

std::string ShownDeviceText(std::string_view bytes, std::size_t maxBytes) {
    const auto zero = bytes.find('\0');
    // find gives npos when there is no zero, so min leaves only the maxBytes cut; the bytes A B 01
    // C 00 x with a limit of 10 become "AB?C", and bytes 0xA0 to 0xFF stay as they are.
    bytes = bytes.substr(0, std::min(zero, maxBytes));
    std::string out(bytes);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) c = '?';
    }
    return out;
}

}  // namespace pointpane
