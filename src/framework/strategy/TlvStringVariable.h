#pragma once
// A strategy variable holding a counted byte string of at most `width` bytes.

#include "framework/text/TlvPavexString.h"
#include "framework/strategy/TlvSelkinVariable.h"

class TlvStringVariable : public TlvSelkinVariable {
    TLV_DECLARE_CLASS(TlvStringVariable)

public:
    static constexpr std::size_t kRecordWidthOffset = kRecordValueOffset;
    static constexpr std::size_t kRecordTextOffset = 230;
    static constexpr std::size_t kRecordTextField = 1024;
    static constexpr std::size_t kRecordSize = kRecordTextOffset + kRecordTextField;

    // Type name "String", type mask word 3 = 0x40; the value is cut to the width; the
    // parameter is set last.
    explicit TlvStringVariable(const TlvPavexString& value = TlvPavexString(), std::uint16_t width = 0, int mode = 1,
                               int kind = 0, int initMode = 0, int parameter = -1,
                               const TlvAppContext* context = nullptr);
    TlvStringVariable(const TlvStringVariable&) = default;
    // The variable part, the width at 228 and the value from the escaped text at 230 (cut to
    // the width). Type name and mask are not set (the record's mask stays).
    TlvStringVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvStringVariable& operator=(const TlvStringVariable&) = default;

    const TlvPavexString& GetValue() const noexcept { return m_value; }
    std::uint16_t GetWidth() const noexcept { return m_width; }
    void FormatWidth(TlvTalvaneString& out) const;

    // Keeps the first min(width, length) bytes of the value; an empty result (empty value or
    // width 0) makes the value empty.
    void SetValue(const TlvPavexString& value);
    // Stores the width and cuts a longer value to it (to nothing for width 0).
    void SetWidth(int width);

    // The value's bytes up to the first zero byte.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 2: width (16 bits), the class record of TlvPavexString and the value, then the
    // variable part. Loading refuses a value longer than the width.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

private:
    std::uint16_t m_width = 0;
    TlvPavexString m_value;
};
