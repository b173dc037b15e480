/*
 * Builds string tables from defaults, from a copy or from a packed record, and cuts values to the
 * width. It also writes report lines, writes controller download text pass by pass, archives the
 * table and exports it to a packed record. The table owns one heap value that every element starts
 * from. Copy construction clones that value, while assignment copies into the value the table
 * already owns, so no two tables share one.
 */
#include "framework/strategy/TlvStringTable.h"

#include <ostream>

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvStringTable, TlvSelkinTable, 3)

namespace {

// Builds a one-byte counted string holding a zero byte, so m_value is never null after any
// constructor runs.
std::unique_ptr<TlvPavexString> OneZeroByte() {
    const char zero = 0;
    return std::make_unique<TlvPavexString>(&zero, 1);
}

}  // namespace

TlvStringTable::TlvStringTable(int mode, int kind, int initMode, int parameter, const TlvAppContext* context)
    : TlvSelkinTable(mode, kind, initMode, parameter, context), m_value(OneZeroByte()) {
    SetClassIdentity();
}

TlvStringTable::TlvStringTable(const TlvStringTable& other)
    : TlvSelkinTable(other), m_width(other.m_width), m_value(other.m_value->Clone()) {
    SetTypeName("String Table");
}

TlvStringTable::TlvStringTable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinTable(record, context), m_value(OneZeroByte()) {
    SetTypeName("String Table");
    // A record shorter than the full text field keeps width 0 and the one-zero-byte value, while
    // the table part already read from it stays.
    if (record.size() < kRecordSize) return;
    m_width = tlv_record::GetUint16(record, kRecordWidthOffset);
    const std::string_view text = tlv_record::GetText(record, kRecordTextOffset, kRecordTextField);
    // The bytes are taken raw, not unescaped, and they are assigned directly, so they are not cut
    // to m_width as SetValue would cut them.
    if (!text.empty()) *m_value = TlvPavexString(text.data(), static_cast<std::uint16_t>(text.size()));
}

TlvStringTable& TlvStringTable::operator=(const TlvStringTable& other) {
    if (this == &other) return *this;
    TlvSelkinTable::operator=(other);
    *m_value = *other.m_value;
    m_width = other.m_width;
    return *this;
}

TlvStringTable::~TlvStringTable() = default;

void TlvStringTable::SetClassIdentity() {
    SetTypeName("String Table");
    SetTypeMask(TlvTypeMask(0, 0, 0, 0x800, 0));
}

void TlvStringTable::FormatWidth(TlvTalvaneString& out) const { out.Format("%u", static_cast<unsigned>(m_width)); }

// Example: with width 4, "ABCDEF" is stored as "ABCD". With width 0, the stored value becomes
// empty.
void TlvStringTable::SetValue(const TlvPavexString& value) { *m_value = value.Left(m_width); }

bool TlvStringTable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    // Returns true whether or not text was produced, so the result cannot tell an unshown value
    // from an empty one.
    if (GetInitAllSame()) m_value->ToText(out);
    return true;
}

void TlvStringTable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    // Columns are: name padded to 50, width, element count, DWNLD or RUN, security and total
    // references. There is no line break, so AppendReportLine is told to add one.
    const auto line = TlvTalvaneString::Formatted("%-50s  %3d %7d  %-5s    %2d       %3d", GetName().c_str(),
                                                  static_cast<int>(m_width), GetLength(), InitModeWord(GetInitMode()),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

int TlvStringTable::WriteDownload(std::ostream& out, int pass) {
    // A failed stream gives 0 before anything is written. An id below -1 counts as done (1) with
    // nothing written.
    if (!out) return 0;
    if (GetId() < -1) return 1;

    const char* name = GetName().c_str();
    const unsigned length = static_cast<unsigned>(GetLength());
    const unsigned width = m_width;
    // The highest index, length minus 1, is what the generated FOR line takes. For example, a
    // table of length 10 gives 9.
    const int lastElement = GetLength() - 1;
    // The table holds one value, so every element starts from it.
    TlvTalvaneString text;
    m_value->ToText(text);
    const bool controllerTable = GetKind() == 1;
    // Lines go out one by one: a long table never builds its whole text in memory.
    TlvTalvaneString line;
    const auto emit = [&out, &line]() { out << line.view(); };

    switch (pass) {
        case 0:
            if (controllerTable) {
                // Kind 1 tables are declared in pass 0 with bit 31 set on the security level.
                // Security 2 becomes 0x80000002, which %d prints as -2147483646.
                const auto security = static_cast<std::int32_t>(GetSecurity() | 0x80000000u);
                line.Format("%u %u %d $TABLE {%s \n", length, width, static_cast<int>(security), name);
                emit();
            }
            break;
        case 2:
            if (!controllerTable) {
                line.Format("%u %u %d $TABLE {%s \n", length, width, static_cast<int>(GetSecurity()), name);
                emit();
            }
            break;
        case 3:
            line.Format("{%s ,\n", name);
            emit();
            break;
        case 5:
            // Pass 5 applies only to tables that are not kind 1 and have init mode 1. The all-same
            // case emits one loop; otherwise one line goes out per element, and the loop stops
            // once the stream fails.
            if (controllerTable || GetInitMode() != 1) break;
            if (GetInitAllSame()) {
                line.Format("%d FOR\n \" %s\"\n I {%s $TABLE@ $MOVE\nNEXT\n", lastElement, text.c_str(), name);
                emit();
            } else {
                for (unsigned j = 0; j < length && out; ++j) {
                    line.Format("\" %s\"\n %u {%s $TABLE@ $MOVE\n", text.c_str(), j, name);
                    emit();
                }
            }
            break;
        case 6:
            // Pass 6 is for init mode 0. The all-same case emits a single text that defines
            // _TABLEINIT, calls it and then forgets it; otherwise it emits one line per element.
            if (controllerTable || GetInitMode() != 0) break;
            if (GetInitAllSame()) {
                line.Format(": _TABLEINIT %d FOR\n\" %s\"\n I {%s $TABLE@ $MOVE\nNEXT ;\n_TABLEINIT\nFORGET _TABLEINIT\n",
                            lastElement, text.c_str(), name);
                emit();
            } else {
                for (unsigned i = 0; i < length && out; ++i) {
                    line.Format(" %u {%s $TABLE@ $INN\n%s\n", i, name, text.c_str());
                    emit();
                }
            }
            break;
        case 7:
            // The local declaration goes out for every kind and init mode.
            line.Format("%u %u L$TABLE {%s\n", length, width, name);
            emit();
            break;
        default:
            break;
    }
    // Unknown passes, and passes skipped because of the kind or init mode, still return 1.
    return 1;
}

std::unique_ptr<TlvSelkinItem> TlvStringTable::CloneItem() const { return std::make_unique<TlvStringTable>(*this); }

void TlvStringTable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteWord(m_width);
        w.WriteObject(m_value.get());
        SerializeTablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    // Schema 2 and below hold no value object, although the width word is always read first. The
    // width and value are committed only after the table part reads cleanly.
    const int schema = r.GetObjectSchema();
    const std::uint16_t width = r.ReadWord();
    std::unique_ptr<TlvPavexString> value;
    if (schema > 2 && !r.TakeObject(value)) return;
    SerializeTablePart(ar);
    if (!r.IsOk()) return;
    m_width = width;
    // A missing value object leaves the current value in place, so m_value stays non-null.
    if (value) m_value = std::move(value);
}

void TlvStringTable::ExportRecord(std::span<std::uint8_t> record) const {
    // A record that is too small is left untouched, including its table part. The text is written
    // through ToText, so bytes after a zero byte are not exported.
    if (record.size() < kRecordSize) return;
    TlvSelkinTable::ExportRecord(record);
    tlv_record::PutUint16(record, kRecordWidthOffset, m_width);
    TlvTalvaneString text;
    m_value->ToText(text);
    tlv_record::PutText(record, kRecordTextOffset, kRecordTextField, text.view());
}
