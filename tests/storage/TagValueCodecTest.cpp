/*
 * Checks the tag value codecs against the C library: the float, integer and hex writers must give
 * printf's text, and the readers follow atoi- and atof-style parsing, with out-of-range integers
 * clamped. Locale-sensitive checks run under C and again under a German locale, so a codec that
 * followed the process locale would fail. Single-precision float writers are also swept over raw
 * bit patterns to prove their text reads back to the same float in as few digits as needed.
 */
#include "storage/TagValueCodec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Runs the body in the C locale and again under a German locale (comma as decimal point),
// where the system has one; the codecs must not notice.
template <typename Body>
void InBothLocales(Body body) {
    std::setlocale(LC_ALL, "C");
    body("C");
    // Two spellings of the German UTF-8 locale are tried since systems name it differently; when
    // neither exists setlocale returns null and the second pass is skipped without failing.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8")) body("de_DE");
    std::setlocale(LC_ALL, "C");
}

template <typename... Args>
std::string CPrintf(const char* format, Args... args) {
    // The expected text is made under LC_NUMERIC C, so it keeps a dot even inside the German pass;
    // the current name is copied first because the string setlocale returns may be overwritten by
    // the next call.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string keep = saved ? saved : "C";
    std::setlocale(LC_NUMERIC, "C");
    // Big enough for the longest expected text, %f of 1.5e300: 301 integer digits, a point and six
    // decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    std::setlocale(LC_NUMERIC, keep.c_str());
    return buffer;
}

// Turns an append-style writer, taking a string and a value, into one returning the text, so it
// compares directly with CPrintf.
template <typename Append, typename T>
std::string Written(Append append, T value) {
    std::string out;
    append(out, value);
    return out;
}

// Signed zeros, values near the sixth decimal, a double denormal, huge magnitudes and values that
// began as floats, so rounding, sign and exponent width all get checked.
const double kFloats[] = {0.0, -0.0, 0.5, -1.25, 1.0 / 3.0, 2001.0, 123456.789, 0.0000005, 0.0000015,
                          1e-7, 1e15, 1.5e300, -3.4028234663852886e38, 4.9e-324, 2.5, 0.1f,
                          static_cast<double>(3.14159274f), 1e20, 9.9999995e-7};

TEST(TagValueCodecTest, FloatWritersMatchCPrintf) {
    InBothLocales([](const char* locale) {
        for (double v : kFloats) {
            EXPECT_EQ(Written(tagvalue::AppendFixed, v), CPrintf("%f", v)) << v << " " << locale;
            EXPECT_EQ(Written(tagvalue::AppendExponent, v), CPrintf("%e", v)) << v << " " << locale;
        }
        const double inf = std::numeric_limits<double>::infinity();
        EXPECT_EQ(Written(tagvalue::AppendFixed, inf), "inf");
        EXPECT_EQ(Written(tagvalue::AppendFixed, -inf), "-inf");
        EXPECT_EQ(Written(tagvalue::AppendExponent, std::nan("")), "nan");
    });
}

TEST(TagValueCodecTest, IntegerAndHexWritersMatchCPrintf) {
    const std::int32_t ints[] = {0, 1, -1, 2001, INT32_MAX, INT32_MIN};
    const std::uint32_t words[] = {0, 1, 0x1F, 0xC0000000u, 0xFFFFFFFFu, 0x0000ABCDu};
    const std::int64_t longs[] = {0, -1, INT64_MAX, INT64_MIN, 1234567890123LL};
    InBothLocales([&](const char*) {
        for (auto v : ints) EXPECT_EQ(Written(tagvalue::AppendInt, v), CPrintf("%d", v));
        for (auto v : longs) EXPECT_EQ(Written(tagvalue::AppendInt64, v), CPrintf("%lld", static_cast<long long>(v)));
        for (auto v : words) {
            // AppendHex writes upper case without padding and AppendHexLower lower case;
            // AppendHex8 always gives eight upper-case digits, which both %08X and %8.8X describe
            // for a 32-bit value.
            EXPECT_EQ(Written(tagvalue::AppendHex, v), CPrintf("0x%X", v));
            EXPECT_EQ(Written(tagvalue::AppendHexLower, v), CPrintf("0x%x", v));
            EXPECT_EQ(Written(tagvalue::AppendHex8, v), CPrintf("0x%08X", v));
            EXPECT_EQ(Written(tagvalue::AppendHex8, v), CPrintf("0x%8.8X", v));
        }
        for (std::uint64_t v : {std::uint64_t{0}, std::uint64_t{0x1F}, ~std::uint64_t{0}, std::uint64_t{0x0123456789ABCDEF}})
            EXPECT_EQ(Written(tagvalue::AppendHex64, v), CPrintf("0x%016llX", static_cast<unsigned long long>(v)));
    });
}

TEST(TagValueCodecTest, IntegerReadersFollowAtoiAndSaturate) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Leading whitespace and one sign are skipped, and reading stops at the first non-digit
    // ("12.9" gives 12, "  -17x" gives -17). Text without digits gives 0. Values past the range
    // clamp, so "2147483648" gives INT32_MAX instead of wrapping to INT32_MIN.
    const Case cases[] = {{"0", 0},          {"2001", 2001},     {"  -17x", -17}, {"+8", 8},
                          {"abc", 0},        {"", 0},            {"- 5", 0},      {"12.9", 12},
                          {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
                          {"-2147483649", INT32_MIN}, {"99999999999999999999", INT32_MAX}, {"\t\n 7", 7}};
    InBothLocales([&](const char*) {
        for (const Case& c : cases) EXPECT_EQ(tagvalue::ReadInt(c.text), c.value) << c.text;
    });
    EXPECT_EQ(tagvalue::ReadInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(tagvalue::ReadInt64("9223372036854775808"), INT64_MAX);
    EXPECT_EQ(tagvalue::ReadInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(tagvalue::ReadInt64("-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(tagvalue::ReadInt64(" 1234567890123,"), 1234567890123LL);
}

TEST(TagValueCodecTest, HexRuleNeedsALowerCaseX) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Text holding a lower-case x reads as hex, so "1fx" gives 0x1F; otherwise it reads as
    // decimal, so "1F" gives 1 and "0X1F" gives 0. Too many digits clamp to 0xFFFFFFFF, and both
    // "-1" and "-0x1" give 0xFFFFFFFF.
    const Case cases[] = {{"0x1F", 31},        {"1F", 1},          {"0X1F", 0},           {"0x", 0},
                          {"0xC0000000", 0xC0000000u}, {"0xffffffff", 0xFFFFFFFFu}, {"0x123456789", 0xFFFFFFFFu},
                          {"  0x10", 16},      {"1fx", 0x1F},      {"x", 0},              {"-0x1", 0xFFFFFFFFu},
                          {"31", 31},          {"-1", 0xFFFFFFFFu}, {"0x0000000a", 10}};
    for (const Case& c : cases) EXPECT_EQ(tagvalue::ReadHex(c.text), c.value) << c.text;
}

TEST(TagValueCodecTest, FloatReaderFollowsAtofInTheCLocale) {
    InBothLocales([](const char* locale) {
        EXPECT_EQ(tagvalue::ReadFloat("0.500000"), 0.5) << locale;
        EXPECT_EQ(tagvalue::ReadFloat("  -1.25e+02xyz"), -125.0);
        EXPECT_EQ(tagvalue::ReadFloat("1,5"), 1.0);  // a comma is no decimal point here
        EXPECT_EQ(tagvalue::ReadFloat("+.5"), 0.5);
        EXPECT_EQ(tagvalue::ReadFloat("abc"), 0.0);
        // A second sign ends the number before any digit, so "--1" gives 0, while "1e" with no
        // exponent digits keeps the 1.
        EXPECT_EQ(tagvalue::ReadFloat("--1"), 0.0);
        EXPECT_EQ(tagvalue::ReadFloat("1e"), 1.0);
        // Hex floats take a binary exponent, as strtod does: 0x1p3 is 1 × 2^3 = 8.
        EXPECT_EQ(tagvalue::ReadFloat("0x1p3"), 8.0);
        EXPECT_EQ(tagvalue::ReadFloat("0x"), 0.0);
        EXPECT_TRUE(std::isinf(tagvalue::ReadFloat("1e999")));
        EXPECT_TRUE(std::isinf(tagvalue::ReadFloat("-inf")));
        EXPECT_TRUE(std::isnan(tagvalue::ReadFloat("nan")));
        EXPECT_EQ(tagvalue::ReadFloat("1e-999"), 0.0);
        EXPECT_EQ(tagvalue::ReadFloat("1e-99999"), 0.0);
        EXPECT_TRUE(std::isinf(tagvalue::ReadFloat("1e99999")));
    });
}

TEST(TagValueCodecTest, WrittenFloatsReadBackToTheSameText) {
    for (double v : kFloats) {
        // Narrowed to float first, since the text only has to bring back the float; the second
        // write must then match the first exactly.
        const std::string fixed = Written(tagvalue::AppendFixed, static_cast<double>(static_cast<float>(v)));
        const float back = static_cast<float>(tagvalue::ReadFloat(fixed));
        EXPECT_EQ(Written(tagvalue::AppendFixed, static_cast<double>(back)), fixed) << v;
        const std::string exp = Written(tagvalue::AppendExponent, static_cast<double>(static_cast<float>(v)));
        EXPECT_EQ(Written(tagvalue::AppendExponent, static_cast<double>(static_cast<float>(tagvalue::ReadFloat(exp)))), exp);
    }
}

// "%f" stays wherever it reads back to the same float, so files that kept their floats are
// written byte for byte; where its six decimals drop or round the float, the shortest
// fixed-point text that reads back takes its place.
TEST(TagValueCodecTest, FixedFloatsKeepTheirValue) {
    struct Case {
        float value;
        const char* text;
    };
    // 123456.789f keeps plain %f because six decimals already read back to it. 1e-7f shows the
    // fallback: %f would give 0.000000, so the shortest fixed text that reads back, 0.0000001, is
    // written instead.
    const Case cases[] = {
        {0.5f, "0.500000"},
        {-16777215.0f, "-16777215.000000"},
        {123456.789f, "123456.789062"},
        {3.40282347e+38f, "340282346638528859811704183484516925440.000000"},
        {1e-7f, "0.0000001"},
        {-0.0000015f, "-0.0000015"},
        {1.00000012f, "1.0000001"},
        {0.1234567f, "0.1234567"},
        {1.17549435e-38f, "0.000000000000000000000000000000000000011754944"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    InBothLocales([&](const char* locale) {
        for (const Case& c : cases) {
            const std::string text = Written(tagvalue::AppendFloatFixed, c.value);
            EXPECT_EQ(text, c.text) << locale;
            EXPECT_EQ(static_cast<float>(tagvalue::ReadFloat(text)), c.value) << text;
        }
    });
    // Every float of a wide sweep (denormals included) reads back.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        float value;
        // memcpy reinterprets the bits as a float; starting at 1 includes the smallest denormal,
        // and stopping below 0x7F800000, the bit pattern of single-precision infinity, keeps every
        // value positive and finite.
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = Written(tagvalue::AppendFloatFixed, value);
        ASSERT_EQ(static_cast<float>(tagvalue::ReadFloat(text)), value) << text;
    }
}

// "%e" stays wherever it keeps the float; elsewhere the text takes the fewest further digits
// that read back to it, so a float that eight significant digits keep is not written with nine.
TEST(TagValueCodecTest, ExponentFloatsKeepTheirValueInTheFewestDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // 1.00000012f needs a seventh decimal because %e's 1.000000e+00 would read back as 1.0f. The
    // largest float likewise becomes 3.4028235e+38, while 0.1234567f keeps plain %e.
    const Case cases[] = {
        {0.5f, "5.000000e-01"},
        {1.00000012f, "1.0000001e+00"},
        {0.1234567f, "1.234567e-01"},
        {3.40282347e+38f, "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    InBothLocales([&](const char* locale) {
        for (const Case& c : cases) EXPECT_EQ(Written(tagvalue::AppendFloatExponent, c.value), c.text) << locale;
    });
    // Every float of a wide sweep reads back, and one fewer digit would not have.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = Written(tagvalue::AppendFloatExponent, value);
        ASSERT_EQ(static_cast<float>(tagvalue::ReadFloat(text)), value) << text;
        // The text is d.ddd…e±xx, so find('e') minus 2 counts the digits after the point; the
        // sweep makes only positive values, so no sign shifts the count.
        const int digits = static_cast<int>(text.find('e')) - 2;  // after the point
        // Six digits is plain %e, kept whenever it reads back; only a longer text must show that
        // one digit fewer would lose the float.
        if (digits > 6) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", digits - 1, static_cast<double>(value));
            EXPECT_NE(static_cast<float>(tagvalue::ReadFloat(shorter)), value) << text;
        }
    }
}

TEST(TagValueCodecTest, BoolAndIpv4) {
    // Among the cases only TRUE and true read as true: a trailing blank or "1" gives false, and
    // BoolWord writes upper case.
    EXPECT_TRUE(tagvalue::ReadBool("TRUE"));
    EXPECT_TRUE(tagvalue::ReadBool("true"));
    EXPECT_FALSE(tagvalue::ReadBool("TRUE "));
    EXPECT_FALSE(tagvalue::ReadBool("1"));
    EXPECT_STREQ(tagvalue::BoolWord(true), "TRUE");

    EXPECT_EQ(tagvalue::ReadIpv4("127.0.0.1"), 0x7F000001u);
    EXPECT_EQ(tagvalue::ReadIpv4("010.001.000.009"), 0x0A010009u);  // leading zeros are decimal
    EXPECT_EQ(tagvalue::ReadIpv4("255.255.255.255"), 0xFFFFFFFFu);
    // Rejected: too few or too many parts, a part above 255, trailing text, a host name, an empty
    // part, and four digits in a part even when the value fits.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "host.example", "1..2.3", "0001.2.3.4"})
        EXPECT_FALSE(tagvalue::ReadIpv4(bad).has_value()) << bad;
}

}  // namespace
