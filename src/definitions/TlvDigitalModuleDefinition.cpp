#include "definitions/TlvDigitalModuleDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvDigitalModuleDefinition, TlvIoModuleDefinition, 1)

int TlvDigitalModuleDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;
    if (!ReadRecordLine(file, line)) return 0;
    TlvFieldTokenizer fields(line);
    auto f = fields.Next(",");
    if (!f) return 0;
    SetId(Decimal(*f));
    if (!(f = fields.Next(",")) || !Hex32(*f, m_moduleTypeCode)) return 0;
    std::uint64_t unitKey = 0;
    if (!(f = fields.Next(",")) || !Hex64(*f, unitKey)) return 0;
    SetTypeMask(UnitMaskFromKey(unitKey));
    if (!(f = fields.Next(","))) return 0;
    SetName(Text(*f));
    if (!(f = fields.Next(","))) return 0;
    SetChannelCount(static_cast<std::uint8_t>(Decimal(*f)));
    std::uint32_t features = 0;
    if (!(f = fields.Next(",")) || !Hex32(*f, features)) return 0;
    m_featureMask = TlvTypeMask(features, 0, 0, 0, 0);
    if (!(f = fields.Next(",\n"))) return 0;
    m_moduleForm = Decimal(*f);
    return m_moduleForm == 1 || m_moduleForm == 2 ? 1 : 0;
}
