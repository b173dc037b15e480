// Custom inspect data lines: the Value text by data type and display, edits back to bytes, and
// the own number formats (checked against the C library's printf on the formats they accept).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "inspect/engine/TlvCustomDataLine.h"
#include "inspect/engine/TlvCustomValueFormat.h"

namespace {

using Line = TlvCustomDataLine;
using Bytes = std::vector<std::uint8_t>;

// Builds a readable and writable line at a fixed device and address. Bytes are loaded only when
// given, so an empty vector leaves GetData() null. The default result 1 lets GetValueText show the
// value, while results such as kNotConnected, 0xE005 or -10 give error texts.
Line DataLine(std::uint16_t type, int size, int display, const Bytes& bytes = {}, int result = 1) {
    Line line("DEV", 0xF0D81000, type, size, display, Line::kReadable | Line::kWritable, "Label");
    if (!bytes.empty()) line.SetData(bytes.data());
    line.SetLastResult(result);
    return line;
}

// Copies GetSize() bytes starting at GetData(), so it is called only on lines known to hold bytes.
Bytes Data(const Line& line) { return Bytes(line.GetData(), line.GetData() + line.GetSize()); }

// An own format applies only when its conversion matches the data kind, so %d on a float gives an
// empty text. A %% in the format writes a percent sign, and a line never read or read without
// bytes also shows nothing.
TEST(CustomDataLine, ValueTextFollowsTypeAndDisplay) {
    Line own = DataLine(Line::kUnsigned, 4, Line::kOwnFormat, {0x00, 0x00, 0x01, 0x2C});
    own.SetOwnFormat("%5d%%");
    Line ownFloat = DataLine(Line::kFloat, 4, Line::kOwnFormat, {0x40, 0x49, 0x0F, 0xDB});
    ownFloat.SetOwnFormat("%5.2f");
    Line wrongKind = DataLine(Line::kFloat, 4, Line::kOwnFormat, {0x40, 0x49, 0x0F, 0xDB});
    wrongKind.SetOwnFormat("%d");
    // On a two-byte boolean shown by its texts, a last byte of 1 gives the first text and 0 gives
    // the second.
    Line openClosed = DataLine(Line::kBoolean, 2, Line::kTextDisplay, {0x00, 0x01});
    openClosed.SetBooleanTexts("Open", "Closed");
    Line closed = DataLine(Line::kBoolean, 2, Line::kTextDisplay, {0x00, 0x00});
    closed.SetBooleanTexts("Open", "Closed");
    // Unlike the lines from DataLine, this one gets no SetLastResult call, so it stands for a line
    // never read.
    Line neverRead("DEV", 0x10, Line::kSigned, 4, Line::kInt, Line::kReadable, "x");
    Line noBytes = DataLine(Line::kSigned, 4, Line::kInt);

    // The rows hold references to the lines above, which live until the loop ends.
    struct Case {
        const char* name;
        const Line& line;
        std::string text;
    } cases[] = {
        {"own integer format", own, "  300%"},
        {"own float format", ownFloat, " 3.14"},
        {"own format of the other kind", wrongKind, ""},
        {"boolean of size 2 with its own texts", openClosed, "Open"},
        {"boolean false", closed, "Closed"},
        {"never read", neverRead, ""},
        {"read without bytes", noBytes, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.line.GetValueText()) << c.name;

    // Bytes are big-endian, as the edit test's {0, 0, 0, 12} for 12 also shows, so FF FF FF FE
    // shown as INT is -2 for either type and as UINT is 4294967294. A display that does not suit
    // the type, such as INT on a float or HEX on a boolean, gives an empty text. MAC needs exactly
    // six bytes, text stops at its first zero byte, and control and DEL bytes show as '?'.
    struct Simple {
        std::uint16_t type;
        int size;
        int display;
        Bytes bytes;
        std::string text;
    } simple[] = {
        {Line::kSigned, 4, Line::kInt, {0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        {Line::kUnsigned, 4, Line::kInt, {0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        {Line::kUnsigned, 4, Line::kUint, {0xFF, 0xFF, 0xFF, 0xFE}, "4294967294"},
        {Line::kSigned, 4, Line::kHex, {0x00, 0x00, 0x00, 0x1F}, "0x 1F"},
        {Line::kUnsigned, 4, Line::kIp, {0xC0, 0x00, 0x02, 0x0A}, "192.0.2.10"},
        {Line::kUnsigned, 4, Line::kVersion, {0x09, 0x01, 0x02, 0x00}, "R9.1a"},
        {Line::kUnsigned, 4, Line::kElapsedTime, {0x00, 0x01, 0x51, 0x7F}, "23:59:59"},  // 86399
        {Line::kUnsigned, 4, Line::kElapsedTime, {0x00, 0x01, 0x51, 0x80}, "01:00:00"},  // 86400
        {Line::kFloat, 4, Line::kFloatDisplay, {0x40, 0x49, 0x0F, 0xDB}, "3.142"},
        {Line::kFloat, 4, Line::kInt, {0x40, 0x49, 0x0F, 0xDB}, ""},
        {Line::kText, 16, Line::kTextDisplay, {'A', 'B', 'C', 0, 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ABC"},
        {Line::kText, 5, Line::kInt, {'a', 0x07, 0x7F, 0xE9, 'z'}, "a??\xE9z"},
        {Line::kBoolean, 4, Line::kUint, {0, 0, 0, 0}, "0"},
        {Line::kBoolean, 4, Line::kHex, {0, 0, 0, 1}, ""},
        {Line::kByteArray, 6, Line::kMac, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}, "01-23-45-67-89-AB"},
        {Line::kByteArray, 5, Line::kMac, {0x01, 0x23, 0x45, 0x67, 0x89}, ""},
        {Line::kByteArray, 5, Line::kHex, {0x01, 0x23, 0x45, 0x67, 0x89}, "0x 0123456789"},
    };
    for (const Simple& s : simple) {
        EXPECT_EQ(s.text, DataLine(s.type, s.size, s.display, s.bytes).GetValueText())
            << s.type << "/" << s.display << "/" << s.text;
    }
    // A last result other than 1 replaces the value even when bytes are present. Not connected has
    // its own words, and other codes print in hexadecimal, a negative one as 32-bit two's
    // complement, so -10 becomes 0xFFFFFFF6.
    EXPECT_EQ("Error - not connected", DataLine(Line::kSigned, 4, Line::kInt, {}, Line::kNotConnected).GetValueText());
    EXPECT_EQ("Error 0xE005", DataLine(Line::kSigned, 4, Line::kInt, {1, 2, 3, 4}, 0xE005).GetValueText());
    EXPECT_EQ("Error 0xFFFFFFF6", DataLine(Line::kSigned, 4, Line::kInt, {}, -10).GetValueText());
}

// ParseValue either stores bytes of exactly the line size or refuses. Integer text may carry
// surrounding blanks but no trailing letters, and VERSION, MAC, elapsed-time and untyped lines
// refuse every edit. HEX accepts leading zeros while the value fits, a bare 0x gives zero, and a
// byte array drops digits beyond its size.
TEST(CustomDataLine, EditsBecomeBytesWithinTheLineSize) {
    Line valve = DataLine(Line::kBoolean, 2, Line::kTextDisplay);
    valve.SetBooleanTexts("Open", "Closed");
    struct Case {
        std::uint16_t type;
        int size;
        int display;
        std::string text;
        Bytes bytes;  // empty: refused
    } cases[] = {
        {Line::kSigned, 4, Line::kInt, "12abc", {}},
        {Line::kSigned, 4, Line::kInt, "abc", {}},
        {Line::kSigned, 4, Line::kInt, "1e39", {}},
        {Line::kUnsigned, 4, Line::kUint, "nan", {}},
        {Line::kSigned, 4, Line::kInt, " 12 ", {0, 0, 0, 12}},
        {Line::kFloat, 4, Line::kFloatDisplay, "twelve", {}},
        {Line::kFloat, 4, Line::kFloatDisplay, "1.5x", {}},
        {Line::kFloat, 4, Line::kFloatDisplay, " 1.5 ", {0x3F, 0xC0, 0, 0}},
        {Line::kSigned, 4, Line::kInt, " -2", {0xFF, 0xFF, 0xFF, 0xFE}},
        {Line::kUnsigned, 4, Line::kOwnFormat, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {Line::kBoolean, 2, Line::kUint, "1", {0, 1}},
        {Line::kFloat, 4, Line::kFloatDisplay, "1.5", {0x3F, 0xC0, 0, 0}},
        {Line::kFloat, 4, Line::kOwnFormat, "-2", {0xC0, 0, 0, 0}},
        {Line::kSigned, 4, Line::kHex, "0x 0000001F", {0, 0, 0, 0x1F}},
        {Line::kUnsigned, 4, Line::kHex, "0x 1F", {0, 0, 0, 0x1F}},  // as the value shows
        {Line::kUnsigned, 4, Line::kHex, "0x 00F0300020", {0xF0, 0x30, 0x00, 0x20}},
        {Line::kUnsigned, 4, Line::kHex, "0x", {0, 0, 0, 0}},
        {Line::kByteArray, 6, Line::kHex, "0x 0A0B0C0D0E0F", {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
        {Line::kByteArray, 6, Line::kHex, "0x 0A0B0C0D0E0F1011", {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
        {Line::kUnsigned, 4, Line::kIp, "192.0.2.1", {192, 0, 2, 1}},
        {Line::kText, 4, Line::kTextDisplay, "ABCDEFG", {'A', 'B', 'C', 'D'}},
        {Line::kText, 4, Line::kOwnFormat, "AB", {'A', 'B', 0, 0}},
        {Line::kUnsigned, 4, Line::kVersion, "R9.1a", {}},
        {Line::kByteArray, 6, Line::kMac, "01-23-45-67-89-AB", {}},
        {Line::kUnsigned, 4, Line::kElapsedTime, "01:00:00", {}},
        {Line::kNoType, 4, Line::kOwnFormat, "1", {}},
    };
    // Every line starts without bytes, so GetData() staying null shows that a refused edit wrote
    // nothing.
    for (const Case& c : cases) {
        Line line = DataLine(c.type, c.size, c.display);
        const bool converted = line.ParseValue(c.text);
        EXPECT_EQ(!c.bytes.empty(), converted) << c.text;
        if (converted) EXPECT_EQ(c.bytes, Data(line)) << c.text;
        else EXPECT_EQ(nullptr, line.GetData()) << c.text << ": a refused edit leaves the bytes";
    }

    // A text edit of 19 characters on 16 bytes keeps the first 16.
    Line text = DataLine(Line::kText, 16, Line::kTextDisplay);
    // The edit is accepted and cut to the line size rather than refused.
    ASSERT_TRUE(text.ParseValue("0123456789abcdefXYZ"));
    EXPECT_EQ("0123456789abcdef", text.GetValueText());

    // A boolean shown by its texts writes 1 or 0 in its last byte; other texts are refused.
    for (const auto& [typed, last] : std::vector<std::pair<std::string, int>>{
             {"Open", 1}, {"1", 1}, {"Closed", 0}, {"0", 0}, {"open", -1}, {"yes", -1}}) {
        // Each try starts from a copy of valve holding AA BB, so a refusal shows as those bytes
        // staying. Texts match case-sensitively, so "open" is refused, and an accepted edit also
        // zeroes the first byte.
        Line line = valve;
        line.SetData(Bytes{0xAA, 0xBB}.data());
        const bool converted = line.ParseValue(typed);
        EXPECT_EQ(last >= 0, converted) << typed;
        const Bytes expected = last >= 0 ? Bytes{0, static_cast<std::uint8_t>(last)} : Bytes{0xAA, 0xBB};
        EXPECT_EQ(expected, Data(line)) << typed;
    }

    // A HEX edit replaces only the first four bytes of what the line holds.
    Line bytes = DataLine(Line::kByteArray, 6, Line::kHex, {1, 2, 3, 4, 5, 6});
    // FF and EE take the first two bytes and the next two become zero, while 5 and 6 remain.
    ASSERT_TRUE(bytes.ParseValue("0x FFEE"));
    EXPECT_EQ((Bytes{0xFF, 0xEE, 0, 0, 5, 6}), Data(bytes));

    // Copies take everything but the bytes.
    Line copy;
    copy.Copy(bytes);
    EXPECT_EQ(nullptr, copy.GetData());
    EXPECT_EQ(bytes.GetAddress(), copy.GetAddress());
    EXPECT_EQ(bytes.GetLastResult(), copy.GetLastResult());
}

// ConvertValue gives the bytes an edit would store, or none plus a reason; each refused row is
// then tried with ParseValue, which must refuse too and keep the 0x5A fill. Limits follow the
// line's size and sign: -0 passes for UINT while -1 fails, a boolean takes only 0 or 1, and eight
// bytes reach 18446744073709551615. Floats must be finite, and the largest single float is still
// accepted. HEX takes the prefix with or without its blank, or none, and a trailing blank, but no
// inner blank, non-hex digit or value above 32 bits.
TEST(CustomDataLine, NumbersTheLineCannotHoldAreRefusedWithTheReason) {
    struct Case {
        std::uint16_t type;
        int size;
        int display;
        std::string text;
        Bytes bytes;         // what an accepted edit stores
        std::string reason;  // else why it is refused
    } cases[] = {
        // INT: the whole signed range of the line's bytes, nothing beyond it.
        {Line::kSigned, 4, Line::kInt, "2147483647", {0x7F, 0xFF, 0xFF, 0xFF}, ""},
        {Line::kSigned, 4, Line::kInt, "-2147483648", {0x80, 0, 0, 0}, ""},
        {Line::kSigned, 4, Line::kInt, "2147483648", {}, "not a number from -2147483648 to 2147483647"},
        {Line::kSigned, 4, Line::kInt, "-2147483649", {}, "not a number from -2147483648 to 2147483647"},
        {Line::kSigned, 4, Line::kOwnFormat, "99999999999999999999999", {}, "not a number from -2147483648 to 2147483647"},
        // UINT: from 0 to the top of the line's bytes.
        {Line::kUnsigned, 4, Line::kUint, "4294967296", {}, "not a number from 0 to 4294967295"},
        {Line::kUnsigned, 4, Line::kUint, "99999999999", {}, "not a number from 0 to 4294967295"},
        {Line::kUnsigned, 4, Line::kOwnFormat, "-1", {}, "not a number from 0 to 4294967295"},
        {Line::kUnsigned, 4, Line::kUint, "-0", {0, 0, 0, 0}, ""},
        {Line::kBoolean, 2, Line::kUint, "65536", {}, "not 0 or 1"},
        {Line::kBoolean, 4, Line::kUint, "11", {}, "not 0 or 1"},
        {Line::kByteArray, 8, Line::kUint, "18446744073709551615", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        // FLOAT: finite single floats.
        {Line::kFloat, 4, Line::kFloatDisplay, "3.4028234e38", {0x7F, 0x7F, 0xFF, 0xFF}, ""},
        // Too small for a single float: written, it would be 0 (as every editor box refuses it).
        {Line::kFloat, 4, Line::kFloatDisplay, "1e-50", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kFloatDisplay, "1e-40", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kFloatDisplay, "0", {0, 0, 0, 0}, ""},
        {Line::kFloat, 4, Line::kFloatDisplay, "3.5e38", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kOwnFormat, "-1e400", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kFloatDisplay, "inf", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kFloatDisplay, "-INFINITY", {}, Line::kNotAFloat},
        {Line::kFloat, 4, Line::kFloatDisplay, "nan", {}, Line::kNotAFloat},
        // IP: an address, or a name that resolves (a text that cannot be a name is not looked up).
        {Line::kUnsigned, 4, Line::kIp, "0.0.0.0", {0, 0, 0, 0}, ""},
        {Line::kUnsigned, 4, Line::kIp, "no such host!", {}, Line::kNotAnAddress},
        {Line::kUnsigned, 4, Line::kIp, "", {}, Line::kNotAnAddress},
        // HEX on an integer: a 32-bit number, every digit hexadecimal.
        {Line::kUnsigned, 4, Line::kHex, "0x F0300020FF", {}, Line::kNotAHexWord},
        {Line::kSigned, 4, Line::kHex, "0x 1FZZ", {}, Line::kNotAHexWord},
        {Line::kSigned, 4, Line::kHex, "0x 1F 2", {}, Line::kNotAHexWord},
        {Line::kSigned, 4, Line::kHex, "0x FFFFFFFF ", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {Line::kSigned, 4, Line::kHex, "0x1F", {0, 0, 0, 0x1F}, ""},  // the prefix without its blank
        {Line::kSigned, 4, Line::kHex, "1F", {0, 0, 0, 0x1F}, ""},
        {Line::kByteArray, 4, Line::kHex, "0X0A0B", {0x0A, 0x0B, 0, 0}, ""},
        // Other kinds that do not convert say so too.
        {Line::kUnsigned, 4, Line::kVersion, "R9.1a", {}, Line::kNotWritableAsText},
    };
    for (const Case& c : cases) {
        // Filling every byte with 0x5A makes any write by a refused ParseValue visible.
        Line line = DataLine(c.type, c.size, c.display, Bytes(static_cast<std::size_t>(c.size), 0x5A));
        std::string reason;
        const auto bytes = line.ConvertValue(c.text, &reason);
        if (c.reason.empty()) {
            ASSERT_TRUE(bytes.has_value()) << c.text << ": " << reason;
            EXPECT_EQ(c.bytes, *bytes) << c.text;
        } else {
            EXPECT_FALSE(bytes.has_value()) << c.text;
            EXPECT_EQ(c.reason, reason) << c.text;
            EXPECT_FALSE(line.ParseValue(c.text)) << c.text;
            EXPECT_EQ(Bytes(static_cast<std::size_t>(c.size), 0x5A), Data(line)) << c.text << ": the bytes stay";
        }
    }
}

// With an own format whose conversion is %X, %x or %o, the typed text is read in that base after
// matching the format's literal words and skipping blanks and a 0x prefix. 1307 in octal is 512 +
// 192 + 7 = 711, the same value as hex 2C7 and the decimal row.
TEST(CustomDataLine, AnOwnFormatOfHexadecimalOrOctalDigitsTakesThemBackInItsBase) {
    struct Case {
        const char* format;
        const char* text;
        Bytes bytes;  // empty: refused
    } cases[] = {
        {"%08lX", "000002C7", {0, 0, 0x02, 0xC7}},
        {"%08lX", " 0x 2c7 ", {0, 0, 0x02, 0xC7}},
        {"%#010x", "0x000002c7", {0, 0, 0x02, 0xC7}},
        {"Level %X units", "Level 2C7 units", {0, 0, 0x02, 0xC7}},
        {"%o", "1307", {0, 0, 0x02, 0xC7}},
        {"%08lX", "0000G", {}},
        {"%08lX", "100000000", {}},
        {"%o", "1308", {}},
        {"%d", "711", {0, 0, 0x02, 0xC7}},  // decimal as before
    };
    // The line holds 0x5A bytes, but ConvertValue only reports what it would store.
    for (const Case& c : cases) {
        Line line = DataLine(Line::kUnsigned, 4, Line::kOwnFormat, Bytes(4, 0x5A));
        line.SetOwnFormat(c.format);
        std::string reason;
        const auto bytes = line.ConvertValue(c.text, &reason);
        // Every refused row gives kNotANumberOfTheFormat, whether a digit lies outside the base,
        // as G or 8 do, or nine hex digits exceed 32 bits.
        EXPECT_EQ(!c.bytes.empty(), bytes.has_value()) << c.format << " " << c.text;
        if (bytes && !c.bytes.empty()) EXPECT_EQ(c.bytes, *bytes) << c.format << " " << c.text;
        if (!bytes) EXPECT_EQ(Line::kNotANumberOfTheFormat, reason) << c.format << " " << c.text;
    }
}

// Every accepted format must give exactly the snprintf text for the same value, covering flags,
// width, precision, %c, %% and literal text around the conversion.
TEST(CustomValueFormat, AcceptedFormatsMatchPrintf) {
    const char* integerFormats[] = {"%d", "%i", "%5d", "%-5d|", "%+d", "% d", "%05d", "%.3d", "%8.3d", "%.0d",
                                    "%u", "%o", "%#o", "%x", "%#x", "%08lX", "%#10X", "%ld units", "%d%%",
                                    "%%%c%%", "%-3c|", "%lu", "%-+08i", "%0-8d"};
    const std::uint32_t integers[] = {0, 1, 7, 42, 255, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 65};
    for (const char* format : integerFormats) {
        const std::string f(format);
        // The letter checks scan the whole format, literal text included. That suits this list,
        // where "%ld units" is signed through its d as well as through the i of units.
        const bool isLong = f.find('l') != std::string::npos;
        const bool isSigned = f.find('d') != std::string::npos || f.find('i') != std::string::npos;
        for (const std::uint32_t value : integers) {
            char expected[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
            // For a signed long format, the 32-bit value is read as signed before widening, so
            // 0xFFFFFFFF prints -1. Other formats get unsigned long or the unsigned 32-bit value
            // itself.
            if (isLong && isSigned) std::snprintf(expected, sizeof expected, format, static_cast<long>(static_cast<std::int32_t>(value)));
            else if (isLong) std::snprintf(expected, sizeof expected, format, static_cast<unsigned long>(value));
            else std::snprintf(expected, sizeof expected, format, value);
#pragma GCC diagnostic pop
            EXPECT_EQ(std::string(expected), TlvCustomValueFormat::FormatInteger(format, value)) << format << " " << value;
        }
    }

    // Floats are widened to double for snprintf, as any variadic call does. FormatFloat must match
    // printf on signed zero, # keeping the point, %g trimming and exponent forms.
    const char* floatFormats[] = {"%f", "%5.2f", "%-10.1f|", "%+e", "%E", "%.0f", "%#.0f", "%#.0e", "%g", "%G",
                                  "%.3g", "%#g", "%#.3g", "%010.3f", "% .4e", "%.10g", "%.0g", "%12.4G%%"};
    const float floats[] = {0.0f, -0.0f, 1.0f, -1.5f, 3.14159f, 100000.0f, 1234567.0f, 0.0001f, 0.00001234f,
                            1e30f, -2.5e-20f, 9.9999f};
    for (const char* format : floatFormats) {
        for (const float value : floats) {
            char expected[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
            std::snprintf(expected, sizeof expected, format, static_cast<double>(value));
#pragma GCC diagnostic pop
            EXPECT_EQ(std::string(expected), TlvCustomValueFormat::FormatFloat(format, value)) << format << " " << value;
        }
    }
}

// Parse refuses string, pointer, count-writing and star arguments and a second conversion. It also
// refuses h, ll, l on floats, a width or precision of 100, + or 0 with %c, unknown letters, text
// without a conversion and a lone or trailing percent. Both formatters then return an empty text.
TEST(CustomValueFormat, RefusedFormatsGiveNoText) {
    const char* refused[] = {"%s", "%n", "%*d", "%d %d", "%p", "%hd", "%lld", "%lf", "%", "abc", "%5", "%.*f",
                             "%100d", "%.100f", "%+c", "%05c", "%q", "%d%"};
    for (const char* format : refused) {
        EXPECT_FALSE(TlvCustomValueFormat::Parse(format).has_value()) << format;
        EXPECT_EQ("", TlvCustomValueFormat::FormatInteger(format, 5)) << format;
        EXPECT_EQ("", TlvCustomValueFormat::FormatFloat(format, 5.0f)) << format;
    }
    // A conversion of the other kind.
    EXPECT_EQ("", TlvCustomValueFormat::FormatInteger("%f", 5));
    EXPECT_EQ("", TlvCustomValueFormat::FormatFloat("%d", 5.0f));
    // Numbers are written in the C form whatever the locale.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // This runs only where the German locale can be set. The formatter and a float line's
        // display, holding the bytes the edit test stores for 1.5, must both write a dot, and "C"
        // is restored afterwards.
        EXPECT_EQ("1.50", TlvCustomValueFormat::FormatFloat("%.2f", 1.5f));
        EXPECT_EQ("1.500", DataLine(Line::kFloat, 4, Line::kFloatDisplay, {0x3F, 0xC0, 0, 0}).GetValueText());
        std::setlocale(LC_ALL, "C");
    }
}

}  // namespace
