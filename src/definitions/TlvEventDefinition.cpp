/*
 * Reads one event record and provides the two field readers that event and reaction records share.
 */
#include "definitions/TlvEventDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvEventDefinition, TlvDefinition, 1)

int TlvEventDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    if (!fields.ReadRecordLine(file) || !fields.Decimal(m_eventCode) || !ReadIdField(fields) ||
        !EventReactionFields::ReadUnitKinds(fields, m_unitKindMask) || !ReadNameField(fields) ||
        !ReadWordMask(fields, 4, m_operandMask) || !fields.Text(m_operandLabel) || !fields.Decimal(m_valueKind))
        return 0;
    // The unit kinds must be read before this call, since IsAnalog tests them to decide whether a
    // tenth field follows.
    return EventReactionFields::ReadLastLabel(fields, IsAnalog(), m_valueLabel, m_valueTypeFlag) ? 1 : 0;
}

namespace EventReactionFields {

bool ReadUnitKinds(TlvRecordFields& fields, TlvTypeMask& unitKinds) {
    std::uint32_t bits = 0;
    if (!fields.Hex(bits)) return false;
    unitKinds = TlvTypeMask(0, 0, bits, 0, 0);
    return true;
}

bool ReadLastLabel(TlvRecordFields& fields, bool analog, TlvTalvaneString& label, std::int32_t& valueTypeFlag) {
    // Analog records end the label at a comma so the flag can follow; digital records let it run
    // to the line end.
    if (!fields.Text(label, analog ? "," : ",\n")) return false;
    return !analog || fields.Decimal(valueTypeFlag, ",\n");
}

}  // namespace EventReactionFields
