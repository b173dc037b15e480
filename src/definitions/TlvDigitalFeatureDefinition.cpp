#include "definitions/TlvDigitalFeatureDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvDigitalFeatureDefinition, TlvDefinition, 1)

int TlvDigitalFeatureDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;
    if (!ReadRecordLine(file, line)) return 0;
    TlvFieldTokenizer fields(line);
    auto f = fields.Next(",");
    std::uint32_t code = 0;
    if (!f || !Hex32(*f, code)) return 0;
    SetId(static_cast<int>(code));
    m_typeMask = TlvTypeMask(code, 0, 0, 0, 0);
    if (!(f = fields.Next(",\n"))) return 0;
    SetName(Text(*f));
    if ((f = fields.Next(",\n"))) m_firstText = Text(*f);
    if ((f = fields.Next(",\n"))) m_secondText = Text(*f);
    return 1;
}
