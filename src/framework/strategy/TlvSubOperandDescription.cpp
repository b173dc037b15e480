/*
 * Clones and archives a sub-operand description. Its own text is written first, then the base
 * operand description with that class's record.
 */
#include "framework/strategy/TlvSubOperandDescription.h"

#include <utility>

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvSubOperandDescription, TlvOperandDescription, 2)

std::unique_ptr<TlvOperandDescription> TlvSubOperandDescription::Clone() const {
    return std::make_unique<TlvSubOperandDescription>(*this);
}

void TlvSubOperandDescription::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        ar.Writer().WriteString(m_subOperandText);
        SerializeWithClass<TlvOperandDescription>(ar, *this);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    TlvTalvaneString text = r.ReadString();
    SerializeWithClass<TlvOperandDescription>(ar, *this);
    if (!r.IsOk()) return;
    m_subOperandText = std::move(text);
    // The four numbers are never archived. A load therefore resets them to 0, -1, 0, -1, matching
    // a new object, whatever values they held before.
    m_numbers[0] = 0;
    m_numbers[1] = -1;
    m_numbers[2] = 0;
    m_numbers[3] = -1;
}
