/*
 * Reads one three-line I/O unit record and answers lookups on it. The owning list builds each
 * definition with the header's interface count, which bounds the interface texts that ReadFromFile
 * takes. The list also finds definitions by their 64-bit key.
 */
#include "definitions/TlvIoUnitAddressDefinition.h"

TLV_IMPLEMENT_SERIAL(TlvIoUnitAddressDefinition, TlvDefinition, 1)

TlvIoUnitAddressDefinition::TlvIoUnitAddressDefinition(int interfaceCount)
    : m_interfaceCount(interfaceCount > 0 ? interfaceCount : 0) {}

TlvTalvaneString TlvIoUnitAddressDefinition::GetInterfaceText(int index) const {
    // Checks the index against the header's count and against the eight stored slots, so
    // interfaces from 8 on yield empty text.
    if (index < 0 || index >= m_interfaceCount || index >= static_cast<int>(m_interfaceTexts.size())) return {};
    return m_interfaceTexts[static_cast<std::size_t>(index)];
}

int TlvIoUnitAddressDefinition::GetModuleOfPoint(int point) const noexcept {
    if (point < 0 || point >= m_pointCount || m_moduleCount <= 0) return -1;
    // 32 points over 4 modules gives 8 per module, so point 17 is in module 2; 3 points over 4
    // modules gives 0 per module and so -1.
    const int perModule = m_pointCount / m_moduleCount;
    if (perModule <= 0) return -1;
    return point / perModule;
}

int TlvIoUnitAddressDefinition::ReadFromFile(TlvDefinitionFile& file) {
    TlvRecordFields fields;

    // Line 1: key, code, name and two texts.
    std::uint32_t code = 0;
    // Each ReadRecordLine replaces the line, so any fields left unread on a line are dropped.
    if (!fields.ReadRecordLine(file) || !fields.Hex(m_typeKey, ";") || !fields.Hex(code, ";")) return 0;
    SetCode(code);
    if (!ReadNameField(fields, ";") || !fields.Text(m_firstText, ";") || !fields.Text(m_secondText, ";\n")) return 0;

    // Line 2: the interface mask and one text per interface it names.
    std::int32_t interfaceMask = 0;
    if (!fields.ReadRecordLine(file) || !fields.Decimal(interfaceMask, ";")) return 0;
    m_interfaceMask = static_cast<std::uint8_t>(interfaceMask);
    const int named = m_interfaceCount < 8 ? m_interfaceCount : 8;
    for (int i = 0; i < 8; ++i) {
        TlvTalvaneString& text = m_interfaceTexts[static_cast<std::size_t>(i)];
        // Each set bit below the limit takes the next field in bit order, and every other slot is
        // emptied so no text from an earlier read survives. For example, mask 5 with 3 interfaces
        // reads texts 0 and 2.
        if (i >= named || !((m_interfaceMask >> i) & 1u))
            text.Empty();
        else if (!fields.Text(text, ";\n"))
            return 0;
    }

    // Line 3: counts, masks and the small numbers.
    if (!fields.ReadRecordLine(file) || !fields.Decimal(m_pointCount, ";") || !fields.Decimal(m_moduleCount, ";"))
        return 0;
    for (std::uint32_t* word : {&m_positionMask1, &m_positionMask2, &m_positionMask3, &m_featureMask, &m_fifthWord})
        if (!fields.Hex(*word, ";")) return 0;
    std::int32_t pidLoops = 0;
    std::int32_t lastByte = 0;
    if (!fields.Decimal(m_eventReactionCount, ";") || !fields.Decimal(pidLoops, ";")) return 0;
    m_pidLoopCount = static_cast<std::uint8_t>(pidLoops);
    if (!fields.Decimal(lastByte, ";\n")) return 0;
    m_lastByte = static_cast<std::uint8_t>(lastByte);
    // Lets blank lines separate records.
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
        // Advances only when another entry follows, so a miss leaves the last entry's position.
        if (index && std::next(it) != end()) ++*index;
    }
    return nullptr;
}
