/*
 * Checks the module catalogue's look-ups in both directions. Code-to-text look-ups cover point
 * types, modules and digital features, and text-to-code look-ups cover labels and module names. It
 * also checks conversion between feature bit masks and feature numbers, and the lists the
 * catalogue fills. Each name look-up runs through NameOf. Codes with no row are expected back as
 * "Unknown" with the code in eight zero-padded hex digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/ModuleCatalogue.h"

namespace {

// The text one of the name look-ups gives for a code (it replaces whatever the text held).
std::string NameOf(void (*lookUp)(int, std::string*), int code) {
    // The seed makes a look-up that writes nothing fail the comparison instead of passing on an
    // empty or default string.
    std::string text = "stale";
    lookUp(code, &text);
    return text;
}

// Where a code has more than one row, the first row's text is the expected one. 0x8F is expected
// to fall to the Unknown form even though a row's label mentions it.
TEST(ModuleCatalogue, PointTypeNamesTakeTheFirstRowOfACode) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0x44, "+/- 75 mV (0x44)"},                   // not "20Hz Min, 0.1s Refresh (0x44)"
        {0x45, "0 to 25 kHz (0x45)"},
        {0xA3, "0 to 80 Ohms - Auto (0xA3)"},         // not an output range
        {0xB6, "1000 Ohm @ 70F Ni RTD (0xB6)"},
        {0x90, "0 to 10 Ohms - Fixed (0x90)"},
        {0x100, "Digital Input (0x100)"},
        {0x4F, "0 to 14 pH  (0x4F)"},
        {0x1234, "Unknown (0x00001234)"},
        {0x8F, "Unknown (0x0000008F)"},               // the 16-bit output row carries 0xA3
    };
    // std::hex prints the failing code in the same base as the expected suffixes.
    for (const auto& c : cases) EXPECT_EQ(NameOf(GetPointTypeName, c.code), c.name) << std::hex << c.code;
}

// Matching is exact and case-sensitive, so the lower-case copy gives -1. The code returned comes
// from the matched row, not from the parenthesised text: the "(0x8f)" label gives 0xA3.
TEST(ModuleCatalogue, LabelLookUpIsExactAndHeadingsAreNotPointTypes) {
    EXPECT_EQ(GetPointTypeFromLabelText("Temperature (0xBC)"), 188);
    EXPECT_EQ(GetPointTypeFromLabelText("temperature (0xbc)"), -1);
    EXPECT_EQ(GetPointTypeFromLabelText("4 to 20 mA 16 bit (0x8f)"), 0xA3);
    EXPECT_EQ(GetPointTypeFromLabelText("20Hz Min, 0.1s Refresh (0x44)"), 0x44);
    EXPECT_EQ(GetPointTypeFromLabelText("Digital Output (0x180)"), 0x180);
    EXPECT_EQ(GetPointTypeFromLabelText("----Analog inputs----"), -1);  // code 0xFFFFFFFF
}

TEST(ModuleCatalogue, ModuleNamesAndCodes) {
    EXPECT_EQ(NameOf(GetModuleTypeName, 0), "Dig/none (0x00)");
    EXPECT_EQ(NameOf(GetModuleTypeName, -1), "N/A (-1)");
    EXPECT_EQ(NameOf(GetModuleTypeName, 0x217), "QM-010: Type S");
    EXPECT_EQ(NameOf(GetModuleTypeName, 0x777), "Unknown (0x00000777)");

    // Unlike the label look-up, "Unknown" maps to 0, while an unmatched (here lower-case) name
    // gives -1.
    EXPECT_EQ(GetModuleTypeFromName("Unknown"), 0);
    EXPECT_EQ(GetModuleTypeFromName("QUAD PACK (0x5D0)"), 0x5D0);
    EXPECT_EQ(GetModuleTypeFromName("QM-015 / QM-016"), 0x203);
    EXPECT_EQ(GetModuleTypeFromName("qm-015 / qm-016"), -1);
}

TEST(ModuleCatalogue, FeatureMasksAndNumbers) {
    const struct {
        std::uint32_t mask;
        int number;
    } inputs[] = {{0x401, 0x01}, {0x003, 0}, {0x000, 0}, {0x004, 0}, {0x002, 0x04},
                  {0x010, 0x09}, {0x020, 0x0A}, {0x040, 0x08}, {0x080, 0x0B}, {0x100, 0x02},
                  {0x200, 0x12}, {0x40000001, 0x01}};
    // 0x401 and 0x40000001 both give the same number as bit 0x1 alone, so those extra bits are
    // ignored. Two feature bits together (0x003), no bits, or bit 0x004 all give 0.
    for (const auto& c : inputs) EXPECT_EQ(DigitalFeatureMaskToNumber(c.mask), c.number) << std::hex << c.mask;
    // Every single feature bit survives the round trip.
    for (std::uint32_t bit : {0x1u, 0x2u, 0x10u, 0x20u, 0x40u, 0x80u, 0x100u, 0x200u})
        EXPECT_EQ(DigitalFeatureNumberToMask(DigitalFeatureMaskToNumber(bit)), bit);
    // 0x41 has a name (see FeatureNamesAndLists) but no mask bit, so the reverse conversion gives
    // 0.
    EXPECT_EQ(DigitalFeatureNumberToMask(0x41), 0u);

    EXPECT_EQ(OutputFeatureMaskToNumber(0x10000), 400);
    // Bit 16 gives 400 and bit 17 gives 401. In 0x120000 only bit 17 counts, and in 0x30000 both
    // counted bits are set, which gives 0.
    EXPECT_EQ(OutputFeatureMaskToNumber(0x120000), 401);  // bits above 19 do not count
    EXPECT_EQ(OutputFeatureMaskToNumber(0x30000), 0);
    EXPECT_EQ(OutputFeatureNumberToMask(401), 0x20000u);
    EXPECT_EQ(OutputFeatureNumberToMask(402), 0u);
}

TEST(ModuleCatalogue, FeatureNamesAndLists) {
    EXPECT_EQ(NameOf(GetDigitalFeatureName, 0x190), "TPO  (0x190)");
    EXPECT_EQ(NameOf(GetDigitalFeatureName, 0x41), "Quad. Counter w/Index (0x41)");
    EXPECT_EQ(NameOf(GetDigitalFeatureName, 0x999), "Unknown (0x00000999)");
    EXPECT_EQ(GetDigitalFeatureFromLabel("Period (0x0B)"), 0x0B);
    // The label look-up returns 0, not -1, when nothing matches.
    EXPECT_EQ(GetDigitalFeatureFromLabel("TPO  (0x190)"), 0);  // outputs are not searched

    // The stale entry checks that the fill replaces the list: the exact size shows nothing was
    // appended to it.
    std::vector<std::string> list{"left over"};
    FillDigitalFeatureList(list);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "None (0x00)");
    EXPECT_EQ(list.back(), "Quad. Counter w/Index (0x41)");

    FillLegacyAnalogModuleCombo(list);
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(list[0], "Unknown");
    EXPECT_EQ(list[17], "QM-010: Type R");
    EXPECT_EQ(list[18], "QM-010: Type S");
    EXPECT_EQ(list[22], "----- ANALOG OUTPUTS -----");
}

}  // namespace
