/*
 * Reads one bit-pattern name record into the definition.
 */
#include "definitions/TlvTypeMaskDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvTypeMaskDefinition, TlvDefinition, 1)

int TlvTypeMaskDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    std::uint32_t bits = 0;
    std::int32_t wordIndex = 0;
    if (!fields.ReadRecordLine(file) || !fields.Hex(bits) || !fields.Decimal(wordIndex)) return 0;
    // A bad word index gives an empty mask; the record stays.
    if (!MaskWithWord(wordIndex, bits, TlvTypeMask::kWordCount, m_identifierMask)) m_identifierMask = TlvTypeMask();
    // A newline alone ends the field, keeping commas in the name.
    if (!fields.Text(m_text, "\n")) return 0;
    SetName(m_text);
    return 1;
}
