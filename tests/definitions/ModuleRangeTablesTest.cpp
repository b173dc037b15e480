/*
 * Tests the built-in per-module range tables. These cover the point-type labels a module offers
 * and its channel count, the description of a point type on a given channel, labels back to codes,
 * and the minimum and maximum of a point type. Ranges come from the tables or, for some modules,
 * from definition records loaded from a fixture file. The module code chooses among several
 * tables, and the tests take a code from each of them. Outputs are seeded with stale values so
 * that a call leaving them untouched, or failing to clear them, is caught.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/ModuleRangeTables.h"
#include "definitions/TlvAnalogModuleDefinition.h"
#include "tests/definitions/DefinitionTestSupport.h"

namespace {

TEST(ModuleRangeTables, PointTypeListFollowsTheChannelMaskAndTableOrder) {
    std::vector<std::string> list{"left over"};
    // The seed of -1 shows that every call writes the channel count, including the unknown module
    // at the end.
    int channels = -1;
    // The list follows table order, not code order: 0x0C comes before 0x0B and 0x07, and an
    // Unknown entry leads.
    FillPointTypeCombo(0x4B, 3, list, &channels);
    EXPECT_EQ(list, (std::vector<std::string>{"Unknown (0x00)", "+/- 10 VDC (0x0C)", "+/- 5 VDC (0x0B)",
                                              "0 to 10 VDC (0x07)", "0 to 5 VDC (0x06)"}));
    EXPECT_EQ(channels, 8);

    // This table offers 31 entries and has no leading Unknown entry.
    FillPointTypeCombo(0x55, 0, list, &channels);
    ASSERT_EQ(list.size(), 31u);
    EXPECT_EQ(list.front(), "1000 Ohm @ 70F Ni RTD (0xB6)");
    EXPECT_EQ(list[15], "0 to 80 Ohms - Auto (0xA3)");
    EXPECT_EQ(list.back(), "0 to 10 Ohms - Fixed (0x90)");
    EXPECT_EQ(channels, 8);

    // The channel matters here. Channel 1 of 0x0B offers only the filter entry and reports 2
    // channels, while channel 2 of 0x0C offers the mV/V rows.
    FillPointTypeCombo(0x0B, 1, list, &channels);
    EXPECT_EQ(list, std::vector<std::string>{"Filter of 1st channel"});
    EXPECT_EQ(channels, 2);
    FillPointTypeCombo(0x0C, 2, list, &channels);
    EXPECT_EQ(list.front(), "+/- 4 mV/V Fast (0x22)");

    FillPointTypeCombo(0xCF, 5, list, &channels);  // analog output table
    EXPECT_EQ(list, (std::vector<std::string>{"Unknown (0x00)", "0 to 5 VDC (0x90)", "0 to 10 VDC (0x91)",
                                              "+/- 5 VDC (0x92)", "+/- 10 VDC (0x93)", "4 to 20 mA (0x94)",
                                              "0 to 20 mA (0x95)"}));
    EXPECT_EQ(channels, 8);
    FillPointTypeCombo(0xE1, 0, list, &channels);  // digital table
    EXPECT_EQ(list, std::vector<std::string>{"Digital Output (0x180)"});
    EXPECT_EQ(channels, 32);

    // A code found in no table empties the list and reports 0 channels.
    FillPointTypeCombo(0x12345, 0, list, &channels);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(channels, 0);
}

// Each case passes module, channel and point type. The same point type can read differently by
// module and channel: 0xB7 on module 0x49 has a text only on channels 14 and 15, and channel 66
// reads as channel 2. Codes at 0x200 and above are described without a hex suffix. A point type
// that exists for another module gives only " (0x..)" or a bare phase prefix.
TEST(ModuleRangeTables, Descriptions) {
    const struct {
        int module, channel, pointType;
        const char* text;
    } cases[] = {
        {0x49, 15, 0xB7, "1sec ABS Energy - Total (0xB7)"},
        {0x49, 14, 0xB7, "1sec Energy - Total (0xB7)"},
        {0x49, 12, 0xB7, ""},                                // a total uses channels 14 and 15 only
        {0x49, 18, 0xB7, ""},
        {0x49, 12, 0xB6, "1 second Energy (0xB6)"},
        {0x49, 14, 0xB6, "1 second Energy (0xB6)"},
        {0x48, 13, 0xB9, ""},
        {0x49, 2, 0x5A, "Phase A: True Power (0x5A)"},
        {0x49, 66, 0x5A, "Phase A: True Power (0x5A)"},     // channels count modulo 64
        {0x53, 7, 0x5A, "Phase B: Apparent Power (0x5A)"},
        {0x49, 5, 0x5A, "Phase B: "},
        {0x52, 8, 0xB7, "Phase C: Total Watts (0xB7)"},
        {0x0B, 0, 0x22, "+/- 2 mV/V Fast (0x22)"},
        {0x0C, 0, 0x24, "+/- 4 mV/V Slow (0x24)"},
        {0x0C, 0, 0x26, ""},
        {0x0C, 3, 0x22, "Filter of 1st channel"},
        {0x203, 0, 0x203, "4 - 20 mA"},                      // legacy modules carry no code suffix
        {0x217, 0, 0x217, "Type S Thermocouple"},
        {0x215, 0, 0x215, "Unknown"},
        {0x12, 0, 0x0C, "+/- 10 VDC (0x0C)"},
        {0x12, 0, 0x00, "Unknown (0x00)"},
        {0x12, 0, 0x215, "Unknown (0x215)"},
        {0x10, 0, 0x0F, "0 to 400 Ohms, Lead Compensated (0x0F)"},
        {0x12, 0, 0x0F, " (0x0F)"},
        {0x2B, 0, 0x44, "20Hz Min, 0.1s Refresh (0x44)"},
        {0x12, 0, 0x4F, "0 to 14 pH (0x4F)"},
        {0xB9, 0, 0x83, "High-Speed TPO (0x83)"},
        {0xCF, 0, 0x97, "Disabled / High Z (0x97)"},
        {0x55, 0, 0x97, "0 to 800 Ohms - Fixed (0x97)"},
        {0x12, 0, 0x97, " (0x97)"},
        {0x55, 0, 0xB5, "1000 Ohm @  0C Ni RTD (0xB5)"},
        {0x55, 0, 0xA3, "0 to 80 Ohms - Auto (0xA3)"},
        {0xA3, 0, 0xA3, "4 to 20 mA Dual (0xA3)"},
        {0xA9, 0, 0xA9, "TPO Output, DC (0xA9)"},
        {0x12, 0, 0xB6, "0 to 7500 Watts (0xB6)"},
        {0x12, 0, 0x100, "Digital Input (0x100)"},
    };
    // The stale seed proves an empty expected text was written, not left over.
    for (const auto& c : cases) {
        std::string text = "stale";
        GetPointTypeDescription(c.module, c.channel, c.pointType, &text);
        EXPECT_EQ(text, c.text) << std::hex << c.module << " " << c.channel << " " << c.pointType;
    }
}

// The look-up depends on the module. The same resistance label gives 0x0F for 0x0E but -1 for
// 0x10, and the filter label maps to 0x24 only for 0x0C. 0x12 still finds a catalogue label such
// as 0xBC.
TEST(ModuleRangeTables, LabelsBackToPointTypes) {
    EXPECT_EQ(GetPointTypeFromLabel(0x0B, "+/- 2 mV/V Slow (0x24)"), 0x24);
    EXPECT_EQ(GetPointTypeFromLabel(0x0C, "+/- 4 mV/V Fast (0x22)"), 0x22);
    EXPECT_EQ(GetPointTypeFromLabel(0x0C, "Filter of 1st channel"), 0x24);
    EXPECT_EQ(GetPointTypeFromLabel(0x12, "Filter of 1st channel"), -1);
    EXPECT_EQ(GetPointTypeFromLabel(0x0E, "0 to 25 Ohms, Lead Compensated (0x0F)"), 0x0F);
    EXPECT_EQ(GetPointTypeFromLabel(0x10, "0 to 25 Ohms, Lead Compensated (0x0F)"), -1);
    EXPECT_EQ(GetPointTypeFromLabel(0x12, "Temperature (0xBC)"), 0xBC);
}

// The boolean changes the count for 0x49 (16 against 14). For a module in no table, the second
// argument is returned unchanged (0x999 gives 7). For the special table, 0xF8 gives 1 whatever the
// second argument is.
TEST(ModuleRangeTables, ChannelCounts) {
    EXPECT_EQ(GetModuleChannelCount(0x49, 4, true), 16);
    EXPECT_EQ(GetModuleChannelCount(0x49, 4, false), 14);
    EXPECT_EQ(GetModuleChannelCount(0x4E, 1, true), 32);   // analog input table
    EXPECT_EQ(GetModuleChannelCount(0x4F, 1, false), 8);   // analog input table before thermocouples
    EXPECT_EQ(GetModuleChannelCount(0x0E, 1, false), 2);
    EXPECT_EQ(GetModuleChannelCount(0x55, 1, false), 8);   // RTD table
    EXPECT_EQ(GetModuleChannelCount(0xCF, 1, false), 8);   // output table
    EXPECT_EQ(GetModuleChannelCount(0xE0, 1, false), 32);  // digital table
    EXPECT_EQ(GetModuleChannelCount(0x00, 1, false), 4);
    EXPECT_EQ(GetModuleChannelCount(0xF8, 9, false), 1);   // special table
    EXPECT_EQ(GetModuleChannelCount(0x999, 7, false), 7);
}

TEST(ModuleRangeTables, RangesFromTablesAndDefinitions) {
    TlvAnalogModuleDefinitionList definitions;
    // Load returns 1 on success; the later cases for module 0x66 depend on this file.
    ASSERT_EQ(definitions.Load(deftest::Fixture("tc_ranges.def")), 1);

    // Fahrenheit converts only temperature ranges taken from definitions, as F = C × 9/5 + 32. For
    // example, 0..700 gives 32..1292, and -270 gives -486 + 32 = -454. Table ranges and resistance
    // ranges stay as they are.
    const struct {
        int module, pointType;
        bool fahrenheit;
        bool found;
        float minimum, maximum;
    } cases[] = {
        {0x12, 0x07, false, true, 0.0f, 10.0f},
        {0x12, 0x07, true, true, 0.0f, 10.0f},           // table ranges are never converted
        {0x25, 0x4F, false, true, 15.4f, -1.4f},
        {0x0B, 0x55, false, true, -100.0f, 100.0f},      // load cells
        {0xCF, 0x94, false, true, 4.0f, 20.0f},
        {0x66, 0x05, false, true, 0.0f, 700.0f},         // first definition in file order
        {0x66, 0x05, true, true, 32.0f, 1292.0f},
        {0x66, 0x08, true, true, -454.0f, 2501.6f},
        {0x66, 0x13, false, false, 0, 0},                // no definition for it
        {0x55, 0x90, true, true, 0.0f, 10.0f},           // resistance: never converted
        {0x55, 0xB1, true, true, -328.0f, 1562.0f},      // RTD temperature
        {0x99, 0x05, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The seeds 123 and 456 must survive every miss, showing a failed look-up writes neither
        // output.
        float minimum = 123.0f, maximum = 456.0f;
        EXPECT_EQ(GetPointTypeRange(c.module, c.pointType, c.fahrenheit, &definitions, &minimum, &maximum), c.found)
            << std::hex << c.module << " " << c.pointType;
        EXPECT_FLOAT_EQ(minimum, c.found ? c.minimum : 123.0f);
        EXPECT_FLOAT_EQ(maximum, c.found ? c.maximum : 456.0f);
    }
    float minimum = 0, maximum = 0;
    // Without a definition list, module 0x66 has no source for its range, so the look-up fails.
    EXPECT_FALSE(GetPointTypeRange(0x66, 0x05, false, nullptr, &minimum, &maximum));
}

TEST(ModuleRangeTables, LegacyRanges) {
    float minimum = 0, maximum = 0;
    // The legacy range 0..700 converts to 32..1292 when Fahrenheit is asked for.
    ASSERT_TRUE(GetLegacyPointTypeRange(0x205, true, &minimum, &maximum));
    EXPECT_FLOAT_EQ(minimum, 32.0f);
    EXPECT_FLOAT_EQ(maximum, 1292.0f);
    // The Fahrenheit flag leaves a non-temperature range unchanged.
    ASSERT_TRUE(GetLegacyPointTypeRange(0x20F, true, &minimum, &maximum));  // not a temperature
    EXPECT_FLOAT_EQ(minimum, 28.0f);
    EXPECT_FLOAT_EQ(maximum, 140.0f);
    // The 9.0 seed checks that a failed legacy look-up leaves the outputs untouched.
    minimum = maximum = 9.0f;
    EXPECT_FALSE(GetLegacyPointTypeRange(0x215, false, &minimum, &maximum));
    EXPECT_FLOAT_EQ(minimum, 9.0f);
}

}  // namespace
