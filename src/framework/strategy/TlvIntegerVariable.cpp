/*
 * Both constructors pass the type name and the word-3 mask 0x8 to the scalar base. Formatting
 * follows the context's hexadecimal setting, and the report line reuses that formatting so its
 * value column matches what FormatValue gives.
 */
#include "framework/strategy/TlvIntegerVariable.h"

#include "framework/objects/TlvAppContext.h"
#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvIntegerVariable, TlvSelkinVariable, 2)

namespace {
constexpr TlvTypeMask kTypeMask(0, 0, 0, 0x8, 0);
}

TlvIntegerVariable::TlvIntegerVariable(std::int32_t value, int mode, int kind, int initMode, int parameter,
                                       const TlvAppContext* context)
    : TlvScalarVariable("Integer", kTypeMask, value, mode, kind, initMode, parameter, context) {}

TlvIntegerVariable::TlvIntegerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvScalarVariable("Integer", kTypeMask, record, context) {}

bool TlvIntegerVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    const TlvAppContext* context = GetContext();
    // Without a context the value is always decimal. In hex, the cast to unsigned shows the
    // two's-complement bits and the width of 10 includes the 0x prefix: -1 gives 0xffffffff and
    // 255 gives 0x000000ff, while 0 gets no prefix and prints as ten zeros.
    if (context != nullptr && context->integersInHex)
        out.Format("%#010x", static_cast<unsigned>(GetValue()));
    else
        out.Format("%d", static_cast<int>(GetValue()));
    return true;
}

void TlvIntegerVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    TlvTalvaneString value;
    // The result is not checked, since this formatting always returns true.
    FormatValue(value);
    const auto line = TlvTalvaneString::Formatted("%-50s %s   %-5s %10s %5d        %2d", GetName().c_str(), "INT",
                                                  InitModeWord(GetInitMode()), value.c_str(),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvIntegerVariable::CloneItem() const {
    return std::make_unique<TlvIntegerVariable>(*this);
}
