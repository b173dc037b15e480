#pragma once
// A numeric literal of a control strategy: an item with no fields of its own.

#include "framework/objects/TlvSelkinItem.h"

class TlvNumericLiteral : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvNumericLiteral)

public:
    // The archive reader makes literals with item mode 0.
    explicit TlvNumericLiteral(int mode = 0, const TlvAppContext* context = nullptr)
        : TlvSelkinItem(mode, context) {}
    TlvNumericLiteral(const TlvNumericLiteral&) = default;
    TlvNumericLiteral& operator=(const TlvNumericLiteral&) = default;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 2: nothing of its own, then the item part.
    void Serialize(TlvArchive& ar) override;
};
