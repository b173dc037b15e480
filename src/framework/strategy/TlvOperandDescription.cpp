/*
 * Writes and reads an operand description: the mask with its class record, the number, then the
 * texts. Loading gathers every field into locals and assigns them only while the reader is still
 * ok, so a truncated record leaves the object unchanged.
 */
#include "framework/strategy/TlvOperandDescription.h"

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvOperandDescription, TlvPersistent, 3)

std::unique_ptr<TlvOperandDescription> TlvOperandDescription::Clone() const {
    return std::make_unique<TlvOperandDescription>(*this);
}

void TlvOperandDescription::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        m_typeMask.StoreWithClass(w);
        w.WriteInt32(m_number);
        w.WriteString(m_text1);
        w.WriteString(m_text2);
        w.WriteString(m_text3);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    TlvTypeMask mask;
    mask.LoadWithClass(r);
    const std::int32_t number = r.ReadInt32();
    TlvTalvaneString text1 = r.ReadString();
    TlvTalvaneString text2;
    TlvTalvaneString text3;
    if (schema > 2) {
        text2 = r.ReadString();
        text3 = r.ReadString();
    }
    if (!r.IsOk()) return;
    m_typeMask = mask;
    m_number = number;
    m_text1 = std::move(text1);
    m_text2 = std::move(text2);
    m_text3 = std::move(text3);
}
