#include "definitions/TlvTypeMaskDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvTypeMaskDefinition, TlvDefinition, 1)

int TlvTypeMaskDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;
    if (!ReadRecordLine(file, line)) return 0;
    TlvFieldTokenizer fields(line);
    auto f = fields.Next(",");
    std::uint32_t bits = 0;
    if (!f || !Hex32(*f, bits)) return 0;
    if (!(f = fields.Next(","))) return 0;
    const int wordIndex = Decimal(*f);
    if (!MaskWithWord(wordIndex, bits, TlvTypeMask::kWordCount, m_identifierMask))
        m_identifierMask = TlvTypeMask();
    if (!(f = fields.Next("\n"))) return 0;
    m_text = Text(*f);
    SetName(m_text);
    return 1;
}
