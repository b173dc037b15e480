#pragma once
// A strategy variable holding one signed 32-bit integer (archive schema 2: the value, then the
// variable part).

#include "framework/strategy/TlvScalarVariable.h"

class TlvIntegerVariable : public TlvScalarVariable<std::int32_t> {
    TLV_DECLARE_CLASS(TlvIntegerVariable)

public:
    // Type name "Integer", type mask word 3 = 0x8; the parameter is set last.
    explicit TlvIntegerVariable(std::int32_t value = 0, int mode = 1, int kind = 0, int initMode = 0,
                                int parameter = -1, const TlvAppContext* context = nullptr);
    TlvIntegerVariable(const TlvIntegerVariable&) = default;
    TlvIntegerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvIntegerVariable& operator=(const TlvIntegerVariable&) = default;

    // Signed decimal, or "%#010x" when the context asks for integers in hexadecimal.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
};
