#pragma once
// A display name for a bit pattern of a type mask ("morvbitmskid.def"): a record count line,
// then one line per record:
//
//   1 bits (hex, up to ",")
//   2 word index (decimal, up to ","): the bits go to that word (0 to 4); any other index
//     leaves the mask empty, and the record is still accepted
//   3 name (the rest of the line, commas included): also the definition's text
//
// A mask's name is that of the first identifier, in file order, that shares a bit with it.

#include "definitions/TlvDefinition.h"
#include "framework/objects/TlvTypeMask.h"

class TlvTypeMaskDefinition : public TlvDefinition {
    TLV_DECLARE_CLASS(TlvTypeMaskDefinition)

public:
    TlvTypeMaskDefinition() = default;

    const TlvTalvaneString& GetText() const noexcept { return m_text; }
    const TlvTypeMask& GetIdentifierMask() const noexcept { return m_identifierMask; }

    int ReadFromFile(TlvDefinitionFile& file) override;

private:
    TlvTalvaneString m_text;
    TlvTypeMask m_identifierMask;
};
