/*
 * Tests the number-text helpers: IsNumberText's shape check for four kinds, and the range checks
 * for signed, unsigned, 64-bit, float and hexadecimal text. Decimal and float range checks trim
 * the caller's string in place, so Accepts hands each check a copy of its own. Hex checks take a
 * const string and leave it as given.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/util/NumberTextChecks.h"

namespace {

// Runs a range check, which trims the text it is given, on a text of its own.
template <typename Check, typename Min, typename Max>
bool Accepts(Check check, const char* text, Min min, Max max) {
    // A copy keeps the trimming off the literal and lets one helper serve every check.
    TlvTalvaneString own(text);
    return check(own, min, max);
}

// Only the shape is checked. Kind 0 allows digits, kind 1 a single leading sign, kind 2 float
// forms, and kind 3 hex with an optional 0x prefix. Surrounding whitespace is ignored, while inner
// blanks and empty or blank text fail. Incomplete forms such as "-", "." and "1e" pass, and
// unknown kinds fail.
TEST(IsNumberText, PerKind) {
    struct Case {
        const char* text;
        int kind;
        bool passes;
    } cases[] = {
        // unsigned
        {"007", 0, true}, {"-7", 0, false}, {"   ", 0, false}, {"", 0, false}, {" 12\t\r\n", 0, true},
        {"1 2", 0, false},
        // signed
        {"-12", 1, true}, {"+12", 1, true}, {"-", 1, true}, {"1-2", 1, false}, {"--1", 1, false},
        {"+-1", 1, false}, {"1.5", 1, false}, {"1e5", 1, false},
        // float
        {"1.5e-3", 2, true}, {"-1.5E+3", 2, true}, {".5", 2, true}, {"5.", 2, true}, {"1.e3", 2, true},
        {"-1e-5", 2, true}, {".", 2, true}, {"1e", 2, true}, {"-1e+", 2, true},
        {"1e5.2", 2, false}, {"1.2.3", 2, false}, {"e5", 2, false}, {".e5", 2, false}, {"1e-5-", 2, false},
        {"1e5e5", 2, false}, {"1-", 2, false}, {"--1", 2, false}, {"0x1", 2, false},
        // hexadecimal
        {"0x1F", 3, true}, {"0X1f", 3, true}, {"FF", 3, true}, {"0x", 3, true}, {"1e5", 3, true},
        {"x1", 3, false}, {"1x", 3, false}, {"0x0x1", 3, false}, {"-1", 3, false}, {"0g", 3, false},
        // unknown kinds
        {"1", 4, false}, {"1", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' kind " << c.kind);
        EXPECT_EQ(IsNumberText(c.text, c.kind), c.passes);
    }
}

TEST(DecimalRangeChecks, WriteBackAndRange) {
    struct Case {
        const char* text;
        bool accepted;
    } signedCases[] = {
        {"12", true},          {"-12", true},        {"0", true},         {"012", false},
        {"+5", false},         {"-0", false},        {"-", false},        {"100", false},
        {"2147483647", false},  // above 99
    };
    for (const auto& c : signedCases) EXPECT_EQ(Accepts(IsSignedTextInRange, c.text, -50, 99), c.accepted) << c.text;

    // 32-bit limits, independent of the width of long.
    EXPECT_TRUE(Accepts(IsSignedTextInRange, "2147483647", INT32_MIN, INT32_MAX));
    // One past either limit is refused.
    EXPECT_FALSE(Accepts(IsSignedTextInRange, "2147483648", INT32_MIN, INT32_MAX));
    EXPECT_TRUE(Accepts(IsSignedTextInRange, "-2147483648", INT32_MIN, INT32_MAX));
    EXPECT_FALSE(Accepts(IsSignedTextInRange, "-2147483649", INT32_MIN, INT32_MAX));

    EXPECT_TRUE(Accepts(IsUnsignedTextInRange, "4294967295", 0, 4294967295u));
    EXPECT_FALSE(Accepts(IsUnsignedTextInRange, "4294967296", 0, 4294967295u));
    // The unsigned check refuses a minus sign.
    EXPECT_FALSE(Accepts(IsUnsignedTextInRange, "-1", 0, 4294967295u));
    EXPECT_FALSE(Accepts(IsUnsignedTextInRange, "7", 8, 9));

    EXPECT_TRUE(Accepts(IsInt64TextInRange, "-9223372036854775808", INT64_MIN, INT64_MAX));
    EXPECT_FALSE(Accepts(IsInt64TextInRange, "-9223372036854775809", INT64_MIN, INT64_MAX));
    EXPECT_TRUE(Accepts(IsInt64TextInRange, "9223372036854775807", INT64_MIN, INT64_MAX));
    // 4294967296 is one past the upper bound.
    EXPECT_FALSE(Accepts(IsInt64TextInRange, "4294967296", 0, 4294967295LL));
}

TEST(DecimalRangeChecks, TrimTheCallersTextWhateverTheResult) {
    TlvTalvaneString text("  12 ");
    EXPECT_TRUE(IsSignedTextInRange(text, 0, 100));
    EXPECT_EQ(text, "12");

    // The text is trimmed even though the leading zero then rejects it.
    text = "\t012\n";
    EXPECT_FALSE(IsUnsignedTextInRange(text, 0, 100));
    EXPECT_EQ(text, "012");

    text = " 1.50 ";
    EXPECT_TRUE(IsFloatTextInRange(text, 0, 2));
    EXPECT_EQ(text, "1.50");
}

TEST(FloatRangeCheck, NoWriteBackButAWholeNumber) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"1.50", true}, {"+2", true}, {"1e0", true}, {".5", true}, {"1.", true}, {"-1.5e-3", true},
        {"-2.5", true}, {"2.0001", false}, {"-3", false}, {"1e", false}, {".", false}, {"-", false},
        {"-1e+", false}, {"1e50", false}, {"-1e50", false}, {"1e-50", true}, {"-1e-50", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Accepts(IsFloatTextInRange, c.text, -2.5f, 2.0f), c.accepted) << c.text;
}

TEST(HexRangeChecks, WidthSignAndPrefix) {
    const TlvTalvaneString max32("7fffffff");
    // Hex text is read as a 32-bit two's-complement value: 7fffffff is INT32_MAX.
    EXPECT_TRUE(IsHexTextInRange(max32, 0, 2147483647));
    EXPECT_EQ(max32, "7fffffff");

    struct Case {
        const char* text;
        bool hex32;      // IsHexTextInRange 0..100
        bool unsigned32; // IsUnsignedHexTextInRange 0..0xFFFFFFFF
    } cases[] = {
        {"ffffffff", false, true},   // -1 as a signed 32-bit value
        {"1ffffffff", false, false}, // does not fit 32 bits
        {"0x", true, true},          // the value 0
        {"0", true, true},
        {"000", true, true},
        {" 0x0064 ", true, true},    // 100
        {"0X65", false, true},       // 101
        {"0x00000000ff", false, true},
        {"x1", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TlvTalvaneString text(c.text);
        EXPECT_EQ(IsHexTextInRange(text, 0, 100), c.hex32);
        EXPECT_EQ(IsUnsignedHexTextInRange(text, 0, 0xFFFFFFFFu), c.unsigned32);
        EXPECT_EQ(text, c.text);
    }
    // ffffffff reads as -1, and 80000000 as INT32_MIN.
    EXPECT_TRUE(IsHexTextInRange(TlvTalvaneString("ffffffff"), -1, -1));
    EXPECT_TRUE(IsHexTextInRange(TlvTalvaneString("80000000"), INT32_MIN, INT32_MIN));
}

TEST(HexRangeChecks, SixtyFourBit) {
    EXPECT_TRUE(IsHexInt64TextInRange(TlvTalvaneString("123456789"), 0, INT64_MAX));
    // 8000000000000000 reads as INT64_MIN, so it fails a range starting at 0. Seventeen digits do
    // not fit, and a bare "0x" is zero.
    EXPECT_FALSE(IsHexInt64TextInRange(TlvTalvaneString("8000000000000000"), 0, INT64_MAX));
    EXPECT_TRUE(IsHexInt64TextInRange(TlvTalvaneString("8000000000000000"), INT64_MIN, INT64_MAX));
    EXPECT_TRUE(IsHexInt64TextInRange(TlvTalvaneString("ffffffffffffffff"), -1, 0));
    EXPECT_FALSE(IsHexInt64TextInRange(TlvTalvaneString("1ffffffffffffffff"), INT64_MIN, INT64_MAX));
    EXPECT_TRUE(IsHexInt64TextInRange(TlvTalvaneString("0x"), 0, 0));
}

}  // namespace
