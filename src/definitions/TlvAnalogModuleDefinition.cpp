#include "definitions/TlvAnalogModuleDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvAnalogModuleDefinition, TlvIoModuleDefinition, 1)

int TlvAnalogModuleDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;
    if (!ReadRecordLine(file, line)) return 0;
    TlvFieldTokenizer fields(line);
    std::optional<std::string_view> f;
    auto next = [&](std::string_view delimiters = ",") { return bool(f = fields.Next(delimiters)); };

    if (!next()) return 0;
    m_pointTypeCode = Decimal(*f);
    if (!next()) return 0;
    SetId(Decimal(*f));
    if (!next() || !Hex32(*f, m_moduleTypeCode)) return 0;
    std::uint64_t unitKey = 0;
    if (!next() || !Hex64(*f, unitKey)) return 0;
    m_unitTypeMask = UnitMaskFromKey(unitKey);
    if (!next() || !Hex32(*f, m_rangeCode)) return 0;
    if (!next()) return 0;
    SetName(Text(*f));
    if (!next()) return 0;
    m_unitsText = Text(*f);
    for (float& value : m_rangeValues) {
        if (!next()) return 0;
        value = Float(*f);
    }
    if (!next()) return 0;
    SetChannelCount(static_cast<std::uint8_t>(Decimal(*f)));
    if (!next() || !Hex32(*f, m_channelMask)) return 0;
    if (!next()) return 0;
    m_scalableFlag = Decimal(*f);
    for (std::size_t i = 0; i < m_extendedParameters.size(); ++i) {
        if (!next(i + 1 == m_extendedParameters.size() ? ",\n" : ",")) return 0;
        m_extendedParameters[i] = Float(*f);
    }
    return 1;
}
