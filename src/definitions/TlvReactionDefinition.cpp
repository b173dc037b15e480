#include "definitions/TlvReactionDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvReactionDefinition, TlvDefinition, 1)

int TlvReactionDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;
    if (!ReadRecordLine(file, line)) return 0;
    TlvFieldTokenizer fields(line);
    std::optional<std::string_view> f;
    auto next = [&](std::string_view delimiters = ",") { return bool(f = fields.Next(delimiters)); };

    if (!next()) return 0;
    m_reactionCode = Decimal(*f);
    if (!next()) return 0;
    SetId(Decimal(*f));
    std::uint32_t unitKinds = 0;
    if (!next() || !Hex32(*f, unitKinds)) return 0;
    m_unitKindMask = TlvTypeMask(0, 0, unitKinds, 0, 0);
    if (!next()) return 0;
    SetName(Text(*f));
    if (!next()) return 0;
    m_secondNumber = Decimal(*f);
    if (!next()) return 0;
    const int wordIndex = Decimal(*f);
    std::uint32_t bits = 0;
    if (!next() || !Hex32(*f, bits)) return 0;
    if (!MaskWithWord(wordIndex, bits, 4, m_operandMask)) return 0;
    if (!next()) return 0;
    m_operandLabel = Text(*f);
    if (!next()) return 0;
    m_fourthNumber = Decimal(*f);
    if (!next()) return 0;
    m_valueKind = Decimal(*f);
    if (!next()) return 0;
    m_valueLabel = Text(*f);
    if (!next()) return 0;
    m_secondValueKind = Decimal(*f);
    const bool analog = IsAnalog();
    if (!next(analog ? "," : ",\n")) return 0;
    m_endpointLabel = Text(*f);
    if (analog) {
        if (!next(",\n")) return 0;
        m_valueTypeFlag = Decimal(*f);
    }
    return 1;
}
