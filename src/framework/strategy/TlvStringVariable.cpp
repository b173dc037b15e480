/*
 * Implements the string variable. SetValue, SetWidth and the load check together keep the value no
 * longer than the width. The value goes out as text to report lines and packed records. Unlike the
 * string table, the value is held directly, so the defaulted copy operations copy it.
 */
#include "framework/strategy/TlvStringVariable.h"

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvStringVariable, TlvSelkinVariable, 2)

TlvStringVariable::TlvStringVariable(const TlvPavexString& value, std::uint16_t width, int mode, int kind,
                                     int initMode, int parameter, const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context), m_width(width) {
    SetTypeName("String");
    SetTypeMask(TlvTypeMask(0, 0, 0, 0x40, 0));
    SetValue(value);
    // SetValue runs after m_width has been set in the initialiser list, so the given value is
    // already cut. For example, "HELLO" with width 3 keeps "HEL".
    SetParameter(parameter);
}

TlvStringVariable::TlvStringVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    // A short record leaves width 0 and an empty value.
    if (record.size() < kRecordSize) return;
    m_width = tlv_record::GetUint16(record, kRecordWidthOffset);
    TlvPavexString value;
    // The record text is escaped. If SetFromText refuses it, the value stays empty; otherwise
    // SetValue cuts it to the width just read.
    if (value.SetFromText(TlvTalvaneString(tlv_record::GetText(record, kRecordTextOffset, kRecordTextField))))
        SetValue(value);
}

void TlvStringVariable::FormatWidth(TlvTalvaneString& out) const { out.Format("%u", static_cast<unsigned>(m_width)); }

void TlvStringVariable::SetValue(const TlvPavexString& value) { m_value = value.Left(m_width); }

void TlvStringVariable::SetWidth(int width) {
    m_width = static_cast<std::uint16_t>(width);
    // Only a longer value is cut. Raising the width never pads the value.
    if (m_value.GetLength() > m_width) m_value = m_value.Left(m_width);
}

bool TlvStringVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    m_value.ToText(out);
    return true;
}

void TlvStringVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    // The line already ends in CR LF, so AppendReportLine is told not to add another break.
    const auto line = TlvTalvaneString::Formatted("%-50s %-5s %4d     %2d        %3d\r\n", GetName().c_str(),
                                                  InitModeWord(GetInitMode()), static_cast<int>(m_width),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, true, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvStringVariable::CloneItem() const {
    return std::make_unique<TlvStringVariable>(*this);
}

void TlvStringVariable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteWord(m_width);
        SerializeWithClass(ar, m_value);
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const std::uint16_t width = r.ReadWord();
    TlvPavexString value;
    SerializeWithClass(ar, value);
    if (!r.IsOk()) return;
    // A value longer than its width is reported through r.Fail, and the function returns before
    // the variable part is read.
    if (value.GetLength() > width) return r.Fail("string variable value longer than its width");
    SerializeVariablePart(ar);
    if (!r.IsOk()) return;
    // Width and value are committed only after every part has read cleanly.
    m_width = width;
    m_value = std::move(value);
}

void TlvStringVariable::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutUint16(record, kRecordWidthOffset, m_width);
    TlvTalvaneString text;
    // Export writes FormatValue's text, so a value containing a zero byte is cut there.
    FormatValue(text);
    tlv_record::PutText(record, kRecordTextOffset, kRecordTextField, text.view());
}
