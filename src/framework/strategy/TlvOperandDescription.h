#pragma once
// The description of one operand of an external subroutine: the kind of item it takes, a
// number and three texts.

#include <cstdint>
#include <memory>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"
#include "framework/objects/TlvTypeMask.h"

class TlvOperandDescription : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvOperandDescription)

public:
    TlvOperandDescription() = default;
    TlvOperandDescription(const TlvOperandDescription&) = default;
    TlvOperandDescription& operator=(const TlvOperandDescription&) = default;
    ~TlvOperandDescription() override = default;

    const TlvTypeMask& GetTypeMask() const noexcept { return m_typeMask; }
    void SetTypeMask(const TlvTypeMask& mask) noexcept { m_typeMask = mask; }
    int GetNumber() const noexcept { return m_number; }
    void SetNumber(int number) noexcept { m_number = number; }
    const TlvTalvaneString& GetText1() const noexcept { return m_text1; }
    const TlvTalvaneString& GetText2() const noexcept { return m_text2; }
    const TlvTalvaneString& GetText3() const noexcept { return m_text3; }
    void SetTexts(const TlvTalvaneString& text1, const TlvTalvaneString& text2, const TlvTalvaneString& text3) {
        m_text1 = text1;
        m_text2 = text2;
        m_text3 = text3;
    }

    // A heap copy of the object's own class.
    virtual std::unique_ptr<TlvOperandDescription> Clone() const;

    void SetContext(const TlvAppContext* context) override { m_typeMask.SetContext(context); }
    // Schema 3: the mask (class record and words), the number and the three texts; schema 2
    // and below hold only the first text (the others stay empty).
    void Serialize(TlvArchive& ar) override;

private:
    TlvTypeMask m_typeMask;
    std::int32_t m_number = 0;
    TlvTalvaneString m_text1;
    TlvTalvaneString m_text2;
    TlvTalvaneString m_text3;
};
