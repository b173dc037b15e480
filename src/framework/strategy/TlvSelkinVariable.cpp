/*
 * Implements the base strategy variable: its kind and initialisation mode, the rules that tie them
 * together and to the item mode, the packed record and the schema-2 archive form. It also holds
 * the default value formatting, the watch attributes and the report lines. Derived variables store
 * their own fields first and then call SerializeVariablePart. That writes a TlvSelkinVariable
 * class record, then the type name, kind and init mode, then the item part. Loading checks ranges
 * and commits only after the item part has read well.
 */
#include "framework/strategy/TlvSelkinVariable.h"

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinVariable, TlvSelkinItem, 2)

TlvSelkinVariable::TlvSelkinVariable(int mode, int kind, int initMode, const TlvAppContext* context)
    : TlvSelkinItem(mode, context), m_kind(kind), m_initMode(initMode) {}

TlvSelkinVariable::TlvSelkinVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinItem(record, context) {
    if (record.size() < kRecordSize) return;
    m_kind = tlv_record::GetInt32(record, kRecordKindOffset);
    m_initMode = tlv_record::GetInt32(record, kRecordInitModeOffset);
}

bool TlvSelkinVariable::SetKind(unsigned kind) {
    // The new init mode is worked out on a copy, so an unknown kind returns false with nothing
    // changed.
    int initMode = m_initMode;
    int mode = 0;
    // Kinds 0 and 2 keep an init mode in their range (0 to 1, 0 to 2), or else fall back to 0.
    // Kinds 1 and 3 force 4 and 3. Kinds 0 and 1 set item mode 1; kinds 2 and 3 set mode 0. For
    // example, kind 2 with init mode 4 ends with init mode 0 and mode 0.
    switch (kind) {
        case 0:
            if (initMode != 0 && initMode != 1) initMode = 0;
            mode = 1;
            break;
        case 1:
            initMode = 4;
            mode = 1;
            break;
        case 2:
            if (initMode < 0 || initMode > 2) initMode = 0;
            mode = 0;
            break;
        case 3:
            initMode = 3;
            mode = 0;
            break;
        default:
            return false;
    }
    m_initMode = initMode;
    SetMode(mode);
    m_kind = static_cast<std::int32_t>(kind);
    return true;
}

bool TlvSelkinVariable::SetInitMode(unsigned mode) {
    bool accepted = false;
    // The accepted pairs are the ones SetKind can produce: 0 and 1 for kinds 0 and 2, 2 only for
    // kind 2, 3 only for kind 3, and 4 only for kind 1.
    switch (mode) {
        case 0:
        case 1: accepted = m_kind == 0 || m_kind == 2; break;
        case 2: accepted = m_kind == 2; break;
        case 3: accepted = m_kind == 3; break;
        case 4: accepted = m_kind == 1; break;
        default: break;
    }
    if (accepted) m_initMode = static_cast<std::int32_t>(mode);
    return accepted;
}

bool TlvSelkinVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    (void)error;
    // The base has no value to show, so it returns empty text and success and never sets error.
    out.Empty();
    return true;
}

std::unique_ptr<TlvSelkinItem> TlvSelkinVariable::CloneItem() const {
    return std::make_unique<TlvSelkinVariable>(*this);
}

int TlvSelkinVariable::GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) {
    // Uses this class's kValueTextId and returns the number of attributes it added.
    attributes.push_back({1, kValueTextId});
    return 1;
}

void TlvSelkinVariable::SerializeVariablePart(TlvArchive& ar) { SerializeWithClass<TlvSelkinVariable>(ar, *this); }

void TlvSelkinVariable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteString(m_typeName);
        w.WriteInt32(m_kind);
        w.WriteInt32(m_initMode);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();  // every schema holds the same fields
    TlvTalvaneString typeName = r.ReadString();
    const std::int32_t kind = r.ReadInt32();
    const std::int32_t initMode = r.ReadInt32();
    if (!r.IsOk()) return;
    // Ranges are checked before the item part is read, so a bad header stops the load without
    // touching this object.
    if (kind < 0 || kind > kMaxKind) return r.Fail("variable kind out of range");
    if (initMode < 0 || initMode > kMaxInitMode) return r.Fail("variable initialisation mode out of range");
    SerializeItemPart(ar);
    if (!r.IsOk()) return;
    m_typeName = std::move(typeName);
    m_kind = kind;
    m_initMode = initMode;
}

void TlvSelkinVariable::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordSize) return;
    TlvSelkinItem::ExportRecord(record);
    tlv_record::PutInt32(record, kRecordKindOffset, m_kind);
    tlv_record::PutInt32(record, kRecordInitModeOffset, m_initMode);
}

void TlvSelkinVariable::AppendReportLine(TlvReportDocument& report, const TlvTalvaneString& line,
                                         bool endsWithBreak, bool withDescription) const {
    report.AppendText(line, 0, 0);
    // When the line does not already end in a break, one is added so that what follows starts on a
    // new line.
    if (!endsWithBreak) report.NewLine();
    if (!withDescription) return;
    const TlvTalvaneString& description = GetDescription();
    // A description that is empty or a single space counts as none and gives one blank line.
    // Otherwise it is indented by a tab and followed by an empty line.
    if (description != " " && !description.IsEmpty())
        report.AppendText(TlvTalvaneString::Formatted("\t%s\r\n\r\n", description.c_str()), 0, 0);
    else
        report.NewLines(1);
}
