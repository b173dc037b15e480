/*
 * Implements a strategy variable that holds one signed 32-bit integer. It can be built from
 * arguments, from a packed record or from an archive, and it can be written back to each of these
 * and to a report line. The value prints as decimal, or as hexadecimal when the context asks for
 * it, and the report line reuses that same formatting. Loading reads the value before the base
 * variable part and assigns it only when both reads succeed.
 */
#include "framework/TlvIntegerVariable.h"

#include "framework/TlvAppContext.h"
#include "framework/TlvArchive.h"
#include "framework/TlvPackedRecord.h"
#include "framework/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvIntegerVariable, TlvSelkinVariable, 2)

TlvIntegerVariable::TlvIntegerVariable(std::int32_t value, int mode, int kind, int initMode, int parameter,
                                       const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context), m_value(value) {
    SetClassIdentity();
    SetParameter(parameter);
}

TlvIntegerVariable::TlvIntegerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    SetClassIdentity();
    if (record.size() >= kRecordSize) m_value = tlv_record::GetInt32(record, kRecordValueOffset);
}

void TlvIntegerVariable::SetClassIdentity() {
    SetTypeName("Integer");
    SetTypeMask(TlvTypeMask(0, 0, 0, 0x8, 0));
}

bool TlvIntegerVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    const TlvAppContext* context = GetContext();
    // Without a context the value is always decimal. With %#010x the width counts the prefix, so
    // 255 prints as 0x000000ff and -1 as 0xffffffff, while 0 gets no prefix and prints as
    // 0000000000.
    if (context != nullptr && context->integersInHex)
        out.Format("%#010x", static_cast<unsigned>(m_value));
    else
        out.Format("%d", static_cast<int>(m_value));
    return true;
}

void TlvIntegerVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    TlvTalvaneString value;
    // FormatValue returns true on every path, so its result is not checked. A hex value is exactly
    // ten characters and fills the %10s column.
    FormatValue(value);
    const auto line = TlvTalvaneString::Formatted("%-50s %s   %-5s %10s %5d        %2d", GetName().c_str(), "INT",
                                                  InitModeWord(GetInitMode()), value.c_str(),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvIntegerVariable::CloneItem() const {
    return std::make_unique<TlvIntegerVariable>(*this);
}

void TlvIntegerVariable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        ar.Writer().WriteInt32(m_value);
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    // The value is read into a local first, so a truncated archive leaves m_value unchanged.
    const std::int32_t value = r.ReadInt32();
    if (!r.IsOk()) return;
    SerializeVariablePart(ar);
    if (r.IsOk()) m_value = value;
}

void TlvIntegerVariable::ExportRecord(std::span<std::uint8_t> record) const {
    // A buffer shorter than kRecordSize is left untouched, base fields included.
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutInt32(record, kRecordValueOffset, m_value);
}
