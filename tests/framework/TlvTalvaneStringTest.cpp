/*
 * Checks TlvTalvaneString's number reformatting, decimal-point insertion, line-break folding,
 * replacement, clamped extraction, case-insensitive comparison and narrowing of wide text against
 * fixed texts. Most tests build a string, call one member and compare the result, streaming the
 * input so a failing row names itself. The locale test restores "C" right after formatting, before
 * its checks.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "framework/text/TlvTalvaneString.h"

// Results are padded with blanks to 14 characters, leading blanks and trailing garbage are
// skipped, and text that starts no number, the empty string included, reads as 0. 123456789 has
// more than seven digits, so it takes an exponent.
TEST(TlvTalvaneString, ReformatGeneralWritesSevenDigitsAndThreeDigitExponents) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"3.14159265", "3.141593      "},
        {"1e20", "1e+020        "},
        {"  -2.5e-7xyz", "-2.5e-007     "},
        {"abc", "0             "},
        {"", "0             "},
        {"123456789", "1.234568e+008 "},
        {"100", "100           "},
    };
    for (const auto& c : cases) {
        TlvTalvaneString s(c.in);
        s.ReformatGeneral();
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

// Results are padded to 20 characters, -0.0004 rounds to -0.000 and keeps its sign, and a longer
// result is kept whole.
TEST(TlvTalvaneString, ReformatFixed3PadsToTwentyAndNeverCuts) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"2.5", "2.500               "},
        {"nothing", "0.000               "},
        {"-0.0004", "-0.000              "},
        {"1e17", "99999998430674944.000"},  // single precision, longer than the width
    };
    for (const auto& c : cases) {
        TlvTalvaneString s(c.in);
        s.ReformatFixed3();
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

// Under the German locale the C library's decimal separator is a comma, so the dots in both
// results show that these members ignore it.
TEST(TlvTalvaneString, NumberTextsIgnoreTheProcessLocale) {
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (set == nullptr) GTEST_SKIP() << "German locale not installed";
    TlvTalvaneString s("2.5");
    s.ReformatFixed3();
    TlvTalvaneString f;
    f.Format("%.2f", 1.25);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(s.str(), "2.500               ");
    EXPECT_EQ(f.str(), "1.25");
}

// A point goes at the end of a plain number or before an exponent letter of either case, and text
// already holding a point stays.
TEST(TlvTalvaneString, EnsureDecimalPoint) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"7", "7.0"}, {"12", "12.0"}, {"6E3", "6.0E3"}, {"1e5", "1.0e5"},
        {"2.5e3", "2.5e3"}, {"abc.def", "abc.def"}, {"", ".0"},
    };
    for (const auto& c : cases) {
        TlvTalvaneString s(c.in);
        s.EnsureDecimalPoint();
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

TEST(TlvTalvaneString, FoldLineBreaksFoldsOnlyPairsAndLeavesTheSource) {
    const TlvTalvaneString s(std::string("a\r\nb\nc\r"));
    EXPECT_EQ(s.FoldLineBreaks().str(), "a b\nc\r");
    EXPECT_EQ(s.str(), "a\r\nb\nc\r");
    // The first CR stands alone and stays, the following CR LF folds to a blank, and the last LF
    // stays.
    EXPECT_EQ(TlvTalvaneString(std::string("\r\r\n\n")).FoldLineBreaks().str(), "\r \n");
}

TEST(TlvTalvaneString, ReplaceCharAndCloneIndependence) {
    TlvTalvaneString s("a*b*");
    s.ReplaceChar('*', ' ');
    EXPECT_EQ(s, "a b ");
    TlvTalvaneString empty;
    empty.ReplaceChar('*', ' ');
    EXPECT_TRUE(empty.IsEmpty());

    auto copy = s.Clone();
    EXPECT_EQ(*copy, s);
    copy->SetAt(0, 'z');
    EXPECT_EQ(s, "a b ");
}

// Out-of-range arguments clamp. A count past the end takes the rest, and a negative count or a
// start past the end gives "". GetAt at the length gives NUL, and Find from beyond the end gives
// -1.
TEST(TlvTalvaneString, ExtractionClampsOutOfRangeArguments) {
    const TlvTalvaneString s("abcdef");
    EXPECT_EQ(s.Left(99), "abcdef");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Mid(4), "ef");
    EXPECT_EQ(s.Mid(9), "");
    EXPECT_EQ(s.Mid(1, 99), "bcdef");
    EXPECT_EQ(s.GetAt(6), '\0');
    EXPECT_EQ(s.Find("cd"), 2);
    EXPECT_EQ(s.Find("cd", 100), -1);
    TlvTalvaneString t("aXbXc");
    EXPECT_EQ(t.Replace("X", "--"), 2);
    EXPECT_EQ(t, "a--b--c");
    // Delete returns the new length: removing up to 100 characters from index 1 of "a--b--c"
    // leaves "a", length 1.
    EXPECT_EQ(t.Delete(1, 100), 1);
}

// Only ASCII letters fold, so the Latin-1 case pair 0xC4 and 0xE4 stays unequal. Bytes compare
// unsigned, which puts 0xE4 after 'z'.
TEST(TlvTalvaneString, CompareNoCaseFoldsAsciiOnlyAndOrdersBytesUnsigned) {
    EXPECT_EQ(TlvTalvaneString("ALPHA").CompareNoCase("alpha"), 0);
    EXPECT_LT(TlvTalvaneString("_x").CompareNoCase("ax"), 0);  // fold to lower case: '_' < 'a'
    EXPECT_NE(TlvTalvaneString("\xC4").CompareNoCase("\xE4"), 0);
    EXPECT_GT(TlvTalvaneString("\xE4").Compare("z"), 0);
}

// U+00E9 fits one Latin-1 byte, while U+20AC lies beyond 0xFF and becomes '?'.
TEST(TlvTalvaneString, WideTextNarrowsToLatin1) {
    EXPECT_EQ(TlvTalvaneString(L"a\u00e9\u20ac").str(), "a\xE9?");
}
