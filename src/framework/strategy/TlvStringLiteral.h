#pragma once
// A string literal of a control strategy: an item holding a counted byte string.

#include "framework/text/TlvPavexString.h"
#include "framework/objects/TlvSelkinItem.h"

class TlvStringLiteral : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvStringLiteral)

public:
    // The archive reader makes literals with item mode 0 and an empty value.
    explicit TlvStringLiteral(int mode = 0, const TlvAppContext* context = nullptr) : TlvSelkinItem(mode, context) {}
    TlvStringLiteral(const TlvStringLiteral&) = default;
    TlvStringLiteral& operator=(const TlvStringLiteral&) = default;

    const TlvPavexString& GetValue() const noexcept { return m_value; }
    void SetValue(const TlvPavexString& value) { m_value = value; }

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 2: the class record of TlvPavexString and the value, then the item part.
    void Serialize(TlvArchive& ar) override;

private:
    TlvPavexString m_value;
};
