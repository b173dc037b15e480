/*
 * Stores a string literal item as a TlvPavexString class record, then the string's fields, then
 * the item part. Loading checks that record, reads into a temporary and replaces m_value only if
 * every read succeeded.
 */
#include "framework/TlvStringLiteral.h"

#include "framework/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvStringLiteral, TlvSelkinItem, 2)

std::unique_ptr<TlvSelkinItem> TlvStringLiteral::CloneItem() const {
    return std::make_unique<TlvStringLiteral>(*this);
}

void TlvStringLiteral::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        ar.Writer().WriteClass(TlvPavexString::StaticClass());
        m_value.Serialize(ar);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    int valueSchema = 0;
    if (r.ReadClass(TlvPavexString::StaticClass(), &valueSchema) == nullptr) return;
    TlvPavexString value;
    value.Serialize(ar);
    if (!r.IsOk()) return;
    SerializeItemPart(ar);
    if (r.IsOk()) m_value = std::move(value);
}
