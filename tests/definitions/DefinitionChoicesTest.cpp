/*
 * Tests how combo choices are built from the shipped definition store. Modules are picked by a
 * 64-bit unit-type mask and shown either with their full text or with the part after the first
 * colon. Features are picked by a feature mask, optionally led by a "None" entry. Each choice
 * carries its text and its definition, and Texts flattens a list to strings so whole lists compare
 * in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/TlvDefinitionChoices.h"
#include "support/ShippedDefinitions.h"

namespace {

// Keeps the order in which the fill produced the choices.
std::vector<std::string> Texts(const TlvDefinitionChoices& choices) {
    std::vector<std::string> texts;
    for (const TlvDefinitionChoice& choice : choices) texts.push_back(choice.text.str());
    return texts;
}

TEST(DefinitionChoices, ModulesByUnitTypeWithFullOrShortTexts) {
    const TlvDefinitionStore& definitions = testsupport::ShippedDefinitions();
    // With false, each text is the module's full "name: description"; mask 0x1 selects these six
    // output modules.
    const TlvDefinitionChoices outputs = FillComboByUnitMask(definitions.DigitalOutputModules(), 0x1, false);
    EXPECT_EQ(Texts(outputs), (std::vector<std::string>{"DC Output 5-60 VDC: DC Output", "DC Output 5-200 VDC: DC Output",
                                                        "Relay Output: Dry Contact", "AC Output 12-140 VAC: AC Output",
                                                        "AC Output 24-280 VAC: AC Output", "Generic: Digital Output"}));
    // Each choice points at the store's own definition; the first one is module 600.
    EXPECT_EQ(outputs.front().definition, definitions.DigitalOutputModules().FindById(600));
    // The high half of the unit type counts too; texts after the first ':' for module layouts.
    const auto high = FillComboByUnitMask(definitions.DigitalOutputModules(), std::uint64_t{0x80000000}, true);
    // The space after the colon is kept, and two modules with the same short text both appear.
    EXPECT_EQ(Texts(high), (std::vector<std::string>{" DC Output", " Dry Contact", " 32-Channel DC Output",
                                                     " 32-Channel DC Output", " 4-Channel DC Output", " AC Output",
                                                     " Digital Output"}));
    // Mask 0x2000000 selects twenty analog input modules, while 0x1 selects none of them.
    EXPECT_EQ(FillComboByUnitMask(definitions.AnalogInputModules(), 0x2000000, false).size(), 20u);
    EXPECT_TRUE(FillComboByUnitMask(definitions.AnalogInputModules(), 0x1, false).empty());
    // A text with no colon comes back whole.
    EXPECT_EQ(DescriptionAfterColon(TlvTalvaneString("no colon")).str(), "no colon");
}

TEST(DefinitionChoices, FeaturesByMaskWithOrWithoutTheEmptyEntry) {
    const TlvDefinitionStore& definitions = testsupport::ShippedDefinitions();
    struct Case {
        std::uint32_t mask;
        bool includeEmpty;
        std::vector<std::string> texts;
    } cases[] = {
        {0x301, true, {"None", "Counter", "On-Time Totalizer", "Off-Time Totalizer"}},
        {0x3, false, {"Counter", "Quadrature Counter"}},
        {0, true, {"None"}},
        {0, false, {}},
    };
    // includeEmpty puts "None" first, so mask 0 gives just "None" or an empty list; 0x301 picks
    // three features and 0x3 picks two.
    for (const Case& c : cases)
        EXPECT_EQ(Texts(FillComboByFeatureMask(definitions.DigitalInputFeatures(), c.mask, c.includeEmpty)), c.texts)
            << c.mask;
    EXPECT_EQ(Texts(FillComboByFeatureMask(definitions.DigitalOutputFeatures(), 0x30000, true)),
              (std::vector<std::string>{"None", "TPO", "Pulse Train"}));
}

}  // namespace
