/*
 * Implements a strategy variable that holds one float. It can be built from arguments, from a
 * packed record whose value sits at kRecordValueOffset, or from an archive, and it can be written
 * back to a record, an archive or a report line. Both shown constructors set the type name and
 * type mask first. Archive loading reads the value, then the base variable part, and assigns
 * m_value only after both reads succeed, so a failed load keeps the old value.
 */
#include "framework/TlvFloatVariable.h"

#include <bit>

#include "framework/TlvArchive.h"
#include "framework/TlvPackedRecord.h"
#include "framework/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvFloatVariable, TlvSelkinVariable, 2)

TlvFloatVariable::TlvFloatVariable(float value, int mode, int kind, int initMode, int parameter,
                                   const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context), m_value(value) {
    SetClassIdentity();
    SetParameter(parameter);
}

TlvFloatVariable::TlvFloatVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    SetClassIdentity();
    // A record shorter than kRecordSize leaves m_value at its default instead of reading past the
    // end of the span.
    if (record.size() >= kRecordSize) m_value = tlv_record::GetFloat(record, kRecordValueOffset);
}

void TlvFloatVariable::SetClassIdentity() {
    SetTypeName("Float");
    SetTypeMask(TlvTypeMask(0, 0, 0, 0x10, 0));
}

bool TlvFloatVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    // Gives up to seven significant digits: 0.1f prints as 0.1 and 1234567.0f as 1234567.
    out.Format("%-1.7g", static_cast<double>(m_value));
    out.TrimRight(" ");
    return true;
}

void TlvFloatVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    // %10g keeps only six significant digits, so 1234567 appears in the report as 1.23457e+06 even
    // though FormatValue shows all seven.
    const auto line = TlvTalvaneString::Formatted("%-50s %s    %-5s %10g %5d        %2d", GetName().c_str(), "FLOAT",
                                                  InitModeWord(GetInitMode()), static_cast<double>(m_value),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvFloatVariable::CloneItem() const { return std::make_unique<TlvFloatVariable>(*this); }

void TlvFloatVariable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        // The raw bit pattern goes out as a little-endian dword, so loading restores the value bit
        // for bit.
        ar.Writer().WriteDword(std::bit_cast<std::uint32_t>(m_value));
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const float value = std::bit_cast<float>(r.ReadDword());
    if (!r.IsOk()) return;
    SerializeVariablePart(ar);
    if (r.IsOk()) m_value = value;
}

void TlvFloatVariable::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutFloat(record, kRecordValueOffset, m_value);
}
