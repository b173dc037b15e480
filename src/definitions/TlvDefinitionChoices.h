#pragma once
// The entries the point editors offer in their module and feature lists: a text and the
// definition it stands for, in the definition list's order. The windows put them into their
// combo boxes as they are; the rules of which definitions qualify live here.

#include <cstdint>
#include <vector>

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDigitalFeatureDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvDigitalModuleDefinition.h"

struct TlvDefinitionChoice {
    TlvTalvaneString text;
    TlvDefinition* definition = nullptr;
};
using TlvDefinitionChoices = std::vector<TlvDefinitionChoice>;

// The text after a definition name's first ':' (the whole name when it has none).
TlvTalvaneString DescriptionAfterColon(const TlvTalvaneString& name);

// Module definitions whose unit mask (word 2 the low, word 4 the high half of a 64-bit set)
// shares a bit with unitType64. The text is the name, or with descriptionOnly the text after
// its first ':'.
TlvDefinitionChoices FillComboByUnitMask(const TlvDigitalModuleDefinitionList& list, std::uint64_t unitType64,
                                         bool descriptionOnly);
TlvDefinitionChoices FillComboByUnitMask(const TlvAnalogModuleDefinitionList& list, std::uint64_t unitType64,
                                         bool descriptionOnly);

// Feature definitions whose word 0 shares a bit with mask, or with includeEmpty whose word 0
// is 0 (the entry meaning "no feature"); the text is the name.
TlvDefinitionChoices FillComboByFeatureMask(const TlvDigitalFeatureDefinitionList& list, std::uint32_t mask,
                                            bool includeEmpty);
