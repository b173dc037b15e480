/*
 * Builds the choice lists behind name combos as pairs of display text and definition, in list
 * order. Module definitions are kept when their unit mask shares a bit with a 64-bit unit type,
 * optionally showing only the text after the colon of their "module: range" name. Digital features
 * are kept when the first word of their mask meets a given mask.
 */
#include "definitions/TlvDefinitionChoices.h"

namespace {

// The 64-bit unit type is split in two: its low half is tested against mask word 2 and its high
// half against word 4, and other words are ignored. For example, 0x100000000 matches only a mask
// with bit 0 set in word 4.
bool SharesUnitBit(const TlvTypeMask& unitMask, std::uint64_t unitType64) {
    return (unitMask.GetWord(2) & static_cast<std::uint32_t>(unitType64)) != 0 ||
           (unitMask.GetWord(4) & static_cast<std::uint32_t>(unitType64 >> 32)) != 0;
}

template <typename List, typename UnitMaskOf>
TlvDefinitionChoices ByUnitMask(const List& list, std::uint64_t unitType64, bool descriptionOnly,
                                UnitMaskOf unitMaskOf) {
    TlvDefinitionChoices choices;
    for (auto* definition : list) {
        if (!SharesUnitBit(unitMaskOf(*definition), unitType64)) continue;
        choices.push_back({descriptionOnly ? DescriptionAfterColon(definition->GetName()) : definition->GetName(),
                           definition});
    }
    return choices;
}

}  // namespace

TlvTalvaneString DescriptionAfterColon(const TlvTalvaneString& name) {
    const std::string& text = name.str();
    const std::size_t colon = text.find(':');
    // A name without a colon is returned whole. "AI: 4-20 mA" gives " 4-20 mA", so the space after
    // the colon is kept.
    return colon == std::string::npos ? name : TlvTalvaneString(text.substr(colon + 1).c_str());
}

TlvDefinitionChoices FillComboByUnitMask(const TlvDigitalModuleDefinitionList& list, std::uint64_t unitType64,
                                         bool descriptionOnly) {
    return ByUnitMask(list, unitType64, descriptionOnly,
                      [](const TlvDigitalModuleDefinition& d) -> const TlvTypeMask& { return d.GetTypeMask(); });
}

TlvDefinitionChoices FillComboByUnitMask(const TlvAnalogModuleDefinitionList& list, std::uint64_t unitType64,
                                         bool descriptionOnly) {
    return ByUnitMask(list, unitType64, descriptionOnly,
                      [](const TlvAnalogModuleDefinition& d) -> const TlvTypeMask& { return d.GetUnitTypeMask(); });
}

TlvDefinitionChoices FillComboByFeatureMask(const TlvDigitalFeatureDefinitionList& list, std::uint32_t mask,
                                            bool includeEmpty) {
    TlvDefinitionChoices choices;
    for (auto* definition : list) {
        const std::uint32_t word = definition->GetTypeMask().GetWord(0);
        // includeEmpty also admits features whose first mask word is 0, which no mask could match
        // otherwise.
        if ((word & mask) != 0 || (includeEmpty && word == 0)) choices.push_back({definition->GetName(), definition});
    }
    return choices;
}
