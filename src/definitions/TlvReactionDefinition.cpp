/*
 * Reads one comma-separated reaction record in field order; a missing field fails it with 0.
 */
#include "definitions/TlvReactionDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvReactionDefinition, TlvDefinition, 1)

int TlvReactionDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    if (!fields.ReadRecordLine(file) || !fields.Decimal(m_reactionCode) || !ReadIdField(fields) ||
        !EventReactionFields::ReadUnitKinds(fields, m_unitKindMask) || !ReadNameField(fields) ||
        !fields.Decimal(m_secondNumber) || !ReadWordMask(fields, 4, m_operandMask) ||
        !fields.Text(m_operandLabel) || !fields.Decimal(m_fourthNumber) || !fields.Decimal(m_valueKind) ||
        !fields.Text(m_valueLabel) || !fields.Decimal(m_secondValueKind))
        return 0;
    // Must follow the unit kinds read above, since IsAnalog decides whether the line holds field
    // 14.
    return EventReactionFields::ReadLastLabel(fields, IsAnalog(), m_endpointLabel, m_valueTypeFlag) ? 1 : 0;
}
