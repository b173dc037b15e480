#pragma once
// One feature a digital point can have ("morvdinfeat.def" for inputs, "morvdoutfeat.def" for
// outputs): a record count line, then one comma-separated line per record:
//
//   1 feature code (hex, required): the feature's bit in a point's feature word (0 = no
//     feature; input features within 0x3FF, output features 0x10000 TPO, 0x20000 pulse train);
//     it is the definition's id and word 0 of its type mask
//   2 name (required)
//   3 first text (optional): a description of the feature
//   4 second text (optional): the feature as the device numbers it

#include "definitions/TlvDefinition.h"
#include "framework/objects/TlvTypeMask.h"

class TlvDigitalFeatureDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvDigitalFeatureDefinition)

public:
    TlvDigitalFeatureDefinition() = default;

    const TlvTypeMask& GetTypeMask() const noexcept { return m_typeMask; }
    const TlvTalvaneString& GetFirstText() const noexcept { return m_firstText; }
    const TlvTalvaneString& GetSecondText() const noexcept { return m_secondText; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    TlvTypeMask m_typeMask;
    TlvTalvaneString m_firstText;
    TlvTalvaneString m_secondText;
};
