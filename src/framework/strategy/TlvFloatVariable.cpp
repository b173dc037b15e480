/*
 * Both constructors hand the type name and the word-3 mask 0x10 to the scalar base. Formatting
 * prints the value with %g, and the report line lays out name, type word, init mode, value,
 * security and reference count in fixed-width columns.
 */
#include "framework/strategy/TlvFloatVariable.h"

#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvFloatVariable, TlvSelkinVariable, 2)

namespace {
constexpr TlvTypeMask kTypeMask(0, 0, 0, 0x10, 0);
}

TlvFloatVariable::TlvFloatVariable(float value, int mode, int kind, int initMode, int parameter,
                                   const TlvAppContext* context)
    : TlvScalarVariable("Float", kTypeMask, value, mode, kind, initMode, parameter, context) {}

TlvFloatVariable::TlvFloatVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvScalarVariable("Float", kTypeMask, record, context) {}

bool TlvFloatVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    // The float is widened to double for the varargs call. For example, 0.1f prints as 0.1 at
    // seven significant digits, not as 0.100000001.
    out.Format("%-1.7g", static_cast<double>(GetValue()));
    out.TrimRight(" ");
    return true;
}

void TlvFloatVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    // Unlike the integer and pointer lines, this takes the value through %10g (six significant
    // digits) rather than FormatValue, so the report can show fewer digits.
    const auto line = TlvTalvaneString::Formatted("%-50s %s    %-5s %10g %5d        %2d", GetName().c_str(), "FLOAT",
                                                  InitModeWord(GetInitMode()), static_cast<double>(GetValue()),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvFloatVariable::CloneItem() const { return std::make_unique<TlvFloatVariable>(*this); }
