#pragma once
// A strategy variable holding one signed 32-bit integer.

#include "framework/TlvSelkinVariable.h"

class TlvIntegerVariable : public TlvSelkinVariable {
    TLV_DECLARE_CLASS(TlvIntegerVariable)

public:
    static constexpr std::size_t kRecordSize = kRecordValueOffset + 4;

    // Type name "Integer", type mask word 3 = 0x8; the parameter is set last.
    explicit TlvIntegerVariable(std::int32_t value = 0, int mode = 1, int kind = 0, int initMode = 0,
                                int parameter = -1, const TlvAppContext* context = nullptr);
    TlvIntegerVariable(const TlvIntegerVariable&) = default;
    TlvIntegerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvIntegerVariable& operator=(const TlvIntegerVariable&) = default;

    std::int32_t GetValue() const noexcept { return m_value; }
    TlvIntegerVariable& SetValue(std::int32_t value) noexcept {
        m_value = value;
        return *this;
    }

    // Signed decimal, or "%#010x" when the context asks for integers in hexadecimal.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 2: the value, then the variable part.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

private:
    void SetClassIdentity();

    std::int32_t m_value = 0;
};
