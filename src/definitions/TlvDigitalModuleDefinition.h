#pragma once
// One digital module kind ("morvdins.def" for inputs, "morvdouts.def" for outputs): a record
// count line, then one line of 7 comma-separated fields per record, all required:
//
//   1 id (decimal): 600 to 699 DC modules, 700 to 799 AC modules; 699 is the generic point
//     and 605 the input module whose channels pair up as quadrature counters
//   2 module type code (hex): as the device reports it (0 for modules that report none)
//   3 unit mask (64-bit hex): the unit types that accept the module
//   4 name: "module: point type description"
//   5 channel count (decimal, low 8 bits): the channels of one module; on a unit with one
//     point per position, 2 makes a point take an even position and the one after it
//   6 feature mask (hex): the feature bits the module supports (input bits 0x3FF, output
//     bits 0x10000 TPO and 0x20000 pulse train)
//   7 module form (decimal, 1 or 2; anything else fails the record): where the module may be
//     placed: 1 by the unit type's module-position mask, 2 by its input-position mask on unit
//     types with a bit of 0xB0000330

#include <cstdint>

#include "definitions/TlvIoModuleDefinition.h"

class TlvDigitalModuleDefinition : public TlvIoModuleDefinition {
    TLV_DECLARE_CLASS(TlvDigitalModuleDefinition)

public:
    TlvDigitalModuleDefinition() = default;

    std::uint32_t GetModuleTypeCode() const noexcept { return m_moduleTypeCode; }
    // Word 0: the feature bits; the other words 0.
    const TlvTypeMask& GetFeatureMask() const noexcept { return m_featureMask; }
    std::int32_t GetModuleForm() const noexcept { return m_moduleForm; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    std::uint32_t m_moduleTypeCode = 0;
    TlvTypeMask m_featureMask;
    std::int32_t m_moduleForm = 1;
};

class TlvDigitalModuleDefinitionList : public TlvDefinitionList<TlvDigitalModuleDefinition> {};
