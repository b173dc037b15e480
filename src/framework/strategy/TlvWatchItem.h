#pragma once
// An entry of a watch list: two texts, a number, a type mask, ten numbers and a list of texts.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"
#include "framework/objects/TlvTypeMask.h"

class TlvWatchItem : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvWatchItem)

public:
    static constexpr int kNumberCount = 10;

    TlvWatchItem() = default;
    TlvWatchItem(const TlvWatchItem&) = default;
    TlvWatchItem& operator=(const TlvWatchItem& other) {
        CopyFrom(other);
        return *this;
    }
    ~TlvWatchItem() override = default;

    const TlvTalvaneString& GetFirstText() const noexcept { return m_firstText; }
    void SetFirstText(const TlvTalvaneString& text) { m_firstText = text; }
    const TlvTalvaneString& GetSecondText() const noexcept { return m_secondText; }
    void SetSecondText(const TlvTalvaneString& text) { m_secondText = text; }
    int GetNumber() const noexcept { return m_number; }
    void SetNumber(int number) noexcept { m_number = number; }
    const TlvTypeMask& GetTypeMask() const noexcept { return m_typeMask; }
    void SetTypeMask(const TlvTypeMask& mask) noexcept { m_typeMask = mask; }
    // The ten numbers (index 0 to 9); 0 outside.
    int GetValue(int index) const noexcept {
        return index >= 0 && index < kNumberCount ? m_values[static_cast<std::size_t>(index)] : 0;
    }
    void SetValue(int index, int value) noexcept {
        if (index >= 0 && index < kNumberCount) m_values[static_cast<std::size_t>(index)] = value;
    }
    const std::vector<TlvTalvaneString>& GetTexts() const noexcept { return m_texts; }
    std::vector<TlvTalvaneString>& GetTexts() noexcept { return m_texts; }
    int GetLastNumber() const noexcept { return m_lastNumber; }
    void SetLastNumber(int number) noexcept { m_lastNumber = number; }

    // Copies every field; copying an object onto itself changes nothing.
    virtual TlvWatchItem& CopyFrom(const TlvWatchItem& other);
    virtual std::unique_ptr<TlvWatchItem> Clone() const;

    void SetContext(const TlvAppContext* context) override { m_typeMask.SetContext(context); }
    // Schema 1: both texts, the number, the mask (class record and words), the ten numbers,
    // the text list (count, then each text). The last number is not stored.
    void Serialize(TlvArchive& ar) override;

private:
    TlvTalvaneString m_firstText;
    TlvTalvaneString m_secondText;
    std::int32_t m_number = -1;
    TlvTypeMask m_typeMask;
    std::array<std::int32_t, kNumberCount> m_values{0, 0, -1, -1, -1, -1, -1, 1, 0, 0};
    std::vector<TlvTalvaneString> m_texts;
    std::int32_t m_lastNumber = 0;
};
