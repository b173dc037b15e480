#pragma once
// The description of a sub-operand of an external subroutine: an operand description with one
// more text and four numbers.

#include <cstdint>
#include <memory>

#include "framework/strategy/TlvOperandDescription.h"

class TlvSubOperandDescription : public TlvOperandDescription {
    TLV_DECLARE_CLASS(TlvSubOperandDescription)

public:
    TlvSubOperandDescription() = default;
    TlvSubOperandDescription(const TlvSubOperandDescription&) = default;
    TlvSubOperandDescription& operator=(const TlvSubOperandDescription&) = default;

    const TlvTalvaneString& GetSubOperandText() const noexcept { return m_subOperandText; }
    void SetSubOperandText(const TlvTalvaneString& text) { m_subOperandText = text; }
    // The four numbers (index 0 to 3); 0 outside.
    int GetSubNumber(int index) const noexcept { return index >= 0 && index < 4 ? m_numbers[index] : 0; }
    void SetSubNumber(int index, int value) noexcept {
        if (index >= 0 && index < 4) m_numbers[index] = value;
    }

    std::unique_ptr<TlvOperandDescription> Clone() const override;
    // Schema 2: the sub-operand text, then the class record of TlvOperandDescription and its
    // part. The four numbers are not stored; a loaded object has 0, -1, 0, -1.
    void Serialize(TlvArchive& ar) override;

private:
    TlvTalvaneString m_subOperandText;
    std::int32_t m_numbers[4] = {0, -1, 0, -1};
};
