/*
 * Reads one 18-field record of an analog module definition into the object, in file order. It
 * stops at the first field that fails, leaving the earlier fields set.
 */
#include "definitions/TlvAnalogModuleDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvAnalogModuleDefinition, TlvIoModuleDefinition, 1)

int TlvAnalogModuleDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    if (!fields.ReadRecordLine(file) || !fields.Decimal(m_pointTypeCode) || !ReadIdField(fields) ||
        !fields.Hex(m_moduleTypeCode) || !ReadUnitKey(fields, m_unitTypeMask) || !fields.Hex(m_rangeCode) ||
        !ReadNameField(fields) || !fields.Text(m_unitsText))
        return 0;
    for (float& value : m_rangeValues)
        if (!fields.Float(value)) return 0;
    if (!ReadChannelCountField(fields) || !fields.Hex(m_channelMask) || !fields.Decimal(m_scalableFlag)) return 0;
    // The last extended parameter is read with ",\n" as its delimiters so that it can close the
    // record's line, while each earlier one ends at a comma.
    for (std::size_t i = 0; i < m_extendedParameters.size(); ++i)
        if (!fields.Float(m_extendedParameters[i], i + 1 == m_extendedParameters.size() ? ",\n" : ",")) return 0;
    return 1;
}
