/*
 * Reads one feature record: a hex code that becomes both the id and word 0 of the type mask, a
 * required name and two optional texts.
 */
#include "definitions/TlvDigitalFeatureDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvDigitalFeatureDefinition, TlvDefinition, 1)

int TlvDigitalFeatureDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;
    std::uint32_t code = 0;
    if (!fields.ReadRecordLine(file) || !fields.Hex(code)) return 0;
    SetId(static_cast<int>(code));
    m_typeMask = TlvTypeMask(code, 0, 0, 0, 0);
    if (!ReadNameField(fields, ",\n")) return 0;
    // The two texts are optional.
    fields.Text(m_firstText, ",\n");
    fields.Text(m_secondText, ",\n");
    return 1;
}
