/*
 * Reads one digital module record, field by field in file order; any field that fails to read
 * fails the whole record.
 */
#include "definitions/TlvDigitalModuleDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvDigitalModuleDefinition, TlvIoModuleDefinition, 1)

int TlvDigitalModuleDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    TlvTypeMask unitTypes;
    std::uint32_t features = 0;
    if (!fields.ReadRecordLine(file) || !ReadIdField(fields) || !fields.Hex(m_moduleTypeCode) ||
        !ReadUnitKey(fields, unitTypes))
        return 0;
    SetTypeMask(unitTypes);
    if (!ReadNameField(fields) || !ReadChannelCountField(fields) || !fields.Hex(features)) return 0;
    m_featureMask = TlvTypeMask(features, 0, 0, 0, 0);
    if (!fields.Decimal(m_moduleForm, ",\n")) return 0;
    // A record that reads completely but has a form other than 1 or 2 still returns 0.
    return m_moduleForm == 1 || m_moduleForm == 2 ? 1 : 0;
}
