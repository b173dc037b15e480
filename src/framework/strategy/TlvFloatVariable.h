#pragma once
// A strategy variable holding one single-precision float (archive schema 2: the value as an
// IEEE single, then the variable part).

#include "framework/strategy/TlvScalarVariable.h"

class TlvFloatVariable : public TlvScalarVariable<float> {
    TLV_DECLARE_CLASS(TlvFloatVariable)

public:
    // Type name "Float", type mask word 3 = 0x10; the parameter is set last (an item of mode 0
    // refuses -1 and keeps its initial -1).
    explicit TlvFloatVariable(float value = 0.0f, int mode = 1, int kind = 0, int initMode = 0, int parameter = -1,
                              const TlvAppContext* context = nullptr);
    TlvFloatVariable(const TlvFloatVariable&) = default;
    // The variable part, type name and mask as the constructor sets them, the value at 228.
    TlvFloatVariable(std::span<const std::uint8_t> record, const TlvAppContext* context);
    TlvFloatVariable& operator=(const TlvFloatVariable&) = default;

    // "%-1.7g": at most seven significant digits.
    bool FormatValue(TlvTalvaneString& out, TlvTalvaneString* error = nullptr) const override;
    void WriteReportLine(TlvReportDocument& report, bool withDescription) const;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
};
