/*
 * Archives a numeric literal as its item part only. Loading first consumes the object schema,
 * which is read but not used.
 */
#include "framework/strategy/TlvNumericLiteral.h"

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvNumericLiteral, TlvSelkinItem, 2)

std::unique_ptr<TlvSelkinItem> TlvNumericLiteral::CloneItem() const {
    return std::make_unique<TlvNumericLiteral>(*this);
}

void TlvNumericLiteral::Serialize(TlvArchive& ar) {
    if (ar.IsLoading()) (void)ar.Reader().GetObjectSchema();
    SerializeItemPart(ar);
}
