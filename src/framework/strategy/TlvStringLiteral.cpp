/*
 * Clones and archives a string literal. The value goes out with its class record, then the item
 * part. Loading reads the value into a local and assigns it only when both reads succeeded.
 */
#include "framework/strategy/TlvStringLiteral.h"

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvStringLiteral, TlvSelkinItem, 2)

std::unique_ptr<TlvSelkinItem> TlvStringLiteral::CloneItem() const {
    return std::make_unique<TlvStringLiteral>(*this);
}

void TlvStringLiteral::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        SerializeWithClass(ar, m_value);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    TlvPavexString value;
    SerializeWithClass(ar, value);
    if (!r.IsOk()) return;
    SerializeItemPart(ar);
    if (r.IsOk()) m_value = std::move(value);
}
