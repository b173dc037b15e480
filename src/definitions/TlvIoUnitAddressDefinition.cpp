#include "definitions/TlvIoUnitAddressDefinition.h"

using namespace DefinitionFields;

TLV_IMPLEMENT_SERIAL(TlvIoUnitAddressDefinition, TlvDefinition, 1)

TlvIoUnitAddressDefinition::TlvIoUnitAddressDefinition(int interfaceCount)
    : m_interfaceCount(interfaceCount > 0 ? interfaceCount : 0) {}

TlvTalvaneString TlvIoUnitAddressDefinition::GetInterfaceText(int index) const {
    if (index < 0 || index >= m_interfaceCount || index >= static_cast<int>(m_interfaceTexts.size())) return {};
    return m_interfaceTexts[static_cast<std::size_t>(index)];
}

int TlvIoUnitAddressDefinition::GetModuleOfPoint(int point) const noexcept {
    if (point < 0 || point >= m_pointCount || m_moduleCount <= 0) return -1;
    const int perModule = m_pointCount / m_moduleCount;
    if (perModule <= 0) return -1;
    return point / perModule;
}

int TlvIoUnitAddressDefinition::ReadFromFile(TlvDefinitionFile& file) {
    std::string line;

    // Line 1: key, code, name and two texts.
    if (!ReadRecordLine(file, line)) return 0;
    {
        TlvFieldTokenizer fields(line);
        auto f = fields.Next(";");
        if (!f || !Hex64(*f, m_typeKey)) return 0;
        std::uint32_t code = 0;
        if (!(f = fields.Next(";")) || !Hex32(*f, code)) return 0;
        SetCode(code);
        if (!(f = fields.Next(";"))) return 0;
        SetName(Text(*f));
        if (!(f = fields.Next(";"))) return 0;
        m_firstText = Text(*f);
        if (!(f = fields.Next(";\n"))) return 0;
        m_secondText = Text(*f);
    }

    // Line 2: the interface mask and one text per interface it names.
    if (!ReadRecordLine(file, line)) return 0;
    {
        TlvFieldTokenizer fields(line);
        auto f = fields.Next(";\n");
        if (!f) return 0;
        m_interfaceMask = static_cast<std::uint8_t>(Decimal(*f));
        const int named = m_interfaceCount < 8 ? m_interfaceCount : 8;
        for (int i = 0; i < 8; ++i) {
            if (i >= named || !((m_interfaceMask >> i) & 1u)) {
                m_interfaceTexts[static_cast<std::size_t>(i)].Empty();
                continue;
            }
            if (!(f = fields.Next(";\n"))) return 0;
            m_interfaceTexts[static_cast<std::size_t>(i)] = Text(*f);
        }
    }

    // Line 3: counts, masks and the small numbers.
    if (!ReadRecordLine(file, line)) return 0;
    {
        TlvFieldTokenizer fields(line);
        auto f = fields.Next(";");
        if (!f) return 0;
        m_pointCount = Decimal(*f);
        if (!(f = fields.Next(";"))) return 0;
        m_moduleCount = Decimal(*f);
        for (std::uint32_t* word : {&m_positionMask1, &m_positionMask2, &m_positionMask3, &m_featureMask, &m_fifthWord})
            if (!(f = fields.Next(";")) || !Hex32(*f, *word)) return 0;
        if (!(f = fields.Next(";"))) return 0;
        m_eventReactionCount = Decimal(*f);
        if (!(f = fields.Next(";"))) return 0;
        m_pidLoopCount = static_cast<std::uint8_t>(Decimal(*f));
        if (!(f = fields.Next(";\n"))) return 0;
        m_lastByte = static_cast<std::uint8_t>(Decimal(*f));
    }
    file.SkipWhiteSpace();
    return 1;
}

TlvIoUnitAddressDefinition* TlvIoUnitDefinitionList::FindByMask64(std::uint32_t low, std::uint32_t high,
                                                                   int* index) const {
    if (index) *index = 0;
    for (auto it = begin(); it != end(); ++it) {
        TlvIoUnitAddressDefinition* d = *it;
        const std::uint64_t key = d->GetTypeMask64();
        if (static_cast<std::uint32_t>(key) == low && static_cast<std::uint32_t>(key >> 32) == high) return d;
        if (index && std::next(it) != end()) ++*index;
    }
    return nullptr;
}
