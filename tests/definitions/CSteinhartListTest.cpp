/*
 * Tests the list of Steinhart curves. It checks loading a count line followed by
 * semicolon-separated curve lines, looking a curve up by index, name and coefficients, and the
 * float comparison behind the coefficient lookup. Most cases load text written to a temporary file
 * into a fresh list. Ulps builds neighbours a given number of representable floats away, so
 * tolerances can be tested unit by unit. The last lookup test reloads a list that is already full,
 * to show that new text replaces the old curves.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "definitions/CSteinhartList.h"
#include "tests/definitions/DefinitionTestSupport.h"

namespace {

// Works on the float's bit pattern as a signed 32-bit integer, so a positive count grows the
// magnitude for either sign: Ulps(-1000.0f, -2) moves toward zero, and Ulps(max, -1) is the
// largest float below max.
float Ulps(float value, int units) {
    return std::bit_cast<float>(std::bit_cast<std::int32_t>(value) + units);
}

// The folder is a local, so the file lives only as long as this one Load call; the return value is
// Load's own.
int LoadText(CSteinhartList& list, const std::string& text) {
    deftest::TempFolder folder;
    folder.Write("curves.def", text);
    return list.Load(folder.Str() + "/curves.def");
}

// loaded is what Load returns and count is what the list keeps; the first case shows that a file
// holding fewer curves than it announces returns 0 but keeps the curve it did read.
TEST(SteinhartList, CountLineAndCurveLines) {
    const struct {
        std::string text;
        int loaded;
        int count;
    } cases[] = {
        {"2\n1;2;3;4;One\n", 0, 1},                            // announces two, holds one
        {"0\n", 0, 0},
        {"-3\n1;2;3;4;One\n", 0, 0},
        {"2147483647\n1;2;3;4;One\n", 0, 0},
        {"99999999999999\n1;2;3;4;One\n", 0, 0},               // overflows: refused, nothing allocated
        {"1\n1;2;3;4\n", 0, 0},                                 // no name
        {"1 curve follows\n1;;2;3;4;One\n", 1, 1},              // text after the count; merged separators
        {"1\r\n1;2;3;4;One\r\n", 1, 1},
        {"1\n" + std::string(300, '1') + ";2;3;4;Long\n", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        CSteinhartList list;
        EXPECT_EQ(LoadText(list, c.text), c.loaded) << c.text;
        EXPECT_EQ(list.GetCount(), c.count) << c.text;
    }
    CSteinhartList list;
    // An empty path loads nothing and reports failure.
    EXPECT_EQ(list.Load(""), 0);
}

TEST(SteinhartList, LookUpsAndReloading) {
    CSteinhartList list;
    // The fixture holds three curves, so indexes 3 and -1 fall just outside 0..2 on each side.
    ASSERT_EQ(list.Load(deftest::Fixture("curves.def")), 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_FLOAT_EQ(list.GetAt(0)->a, 1.0e-3f);
    EXPECT_FLOAT_EQ(list.GetAt(0)->d, 1.0e-7f);

    // Names are compared exactly against the trimmed stored text, so padding or a different case
    // finds nothing.
    EXPECT_EQ(list.FindByName("Curve One"), list.GetAt(0));   // stored trimmed
    EXPECT_EQ(list.FindByName("  Curve One  "), nullptr);
    EXPECT_EQ(list.FindByName("curve one"), nullptr);

    const SteinhartCurve& one = *list.GetAt(0);
    // The first of two curves with the same coefficients; one or two units off still match.
    EXPECT_EQ(list.FindByCoefficients(one.a, one.b, one.c, one.d), &one);
    EXPECT_EQ(list.FindByCoefficients(Ulps(one.a, 2), Ulps(one.b, -1), one.c, Ulps(one.d, 2)), &one);
    // A 1% change in a is far more than two units, so no curve matches.
    EXPECT_EQ(list.FindByCoefficients(one.a * 1.01f, one.b, one.c, one.d), nullptr);
    // Near zero the absolute tolerance decides, whatever the signs.
    const SteinhartCurve& nearZero = *list.GetAt(2);
    EXPECT_EQ(list.FindByCoefficients(1.0e-8f, nearZero.b, nearZero.c, nearZero.d), &nearZero);

    // Loading again replaces the earlier three curves rather than appending to them.
    ASSERT_EQ(LoadText(list, "1\n5;6;7;8;Other\n"), 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.FindByName("Curve One"), nullptr);
}

TEST(SteinhartList, AlmostEqualFloat) {
    // The tolerance is the float epsilon; the last argument allows two units.
    constexpr float kTolerance = 1.1920929e-7f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinities and NaN never compare equal here, not even an infinity with itself.
    EXPECT_FALSE(AlmostEqualFloat(inf, inf, kTolerance, 2));
    EXPECT_FALSE(AlmostEqualFloat(nan, nan, kTolerance, 2));
    EXPECT_FALSE(AlmostEqualFloat(1.0f, nan, kTolerance, 2));
    // These differ by 2e-8, below the tolerance, so opposite signs still match; 1 and -1 are far
    // apart and do not.
    EXPECT_TRUE(AlmostEqualFloat(1.0e-8f, -1.0e-8f, kTolerance, 2));
    EXPECT_FALSE(AlmostEqualFloat(1.0f, -1.0f, kTolerance, 2));
    EXPECT_TRUE(AlmostEqualFloat(1000.0f, Ulps(1000.0f, 2), kTolerance, 2));
    EXPECT_FALSE(AlmostEqualFloat(1000.0f, Ulps(1000.0f, 3), kTolerance, 2));
    EXPECT_TRUE(AlmostEqualFloat(-1000.0f, Ulps(-1000.0f, -2), kTolerance, 2));
    // The largest finite float matches its neighbour one unit below.
    EXPECT_TRUE(AlmostEqualFloat(std::numeric_limits<float>::max(), Ulps(std::numeric_limits<float>::max(), -1),
                                 kTolerance, 2));
}

}  // namespace
