/*
 * Implements the strategy table: its length, index and init-all-same fields, which the setters
 * keep consistent with each other. In the packed record these fields sit after the variable part's
 * fields; in the archive they come before the variable part. Loading validates all three in locals
 * and commits them only after the variable part has also read well.
 */
#include "framework/strategy/TlvSelkinTable.h"

#include <ostream>

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinTable, TlvSelkinVariable, 2)

TlvSelkinTable::TlvSelkinTable(int mode, int kind, int initMode, int parameter, const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context) {
    SetParameter(parameter);
}

TlvSelkinTable::TlvSelkinTable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    if (record.size() < kRecordSize) return;
    m_length = tlv_record::GetInt32(record, kRecordLengthOffset);
    m_index = tlv_record::GetInt32(record, kRecordIndexOffset);
    // Any nonzero word becomes 1, so the flag field holds only 0 or 1.
    m_initAllSame = tlv_record::GetInt32(record, kRecordInitAllSameOffset) != 0 ? 1 : 0;
}

bool TlvSelkinTable::SetLength(int length) {
    if (length < 0 || length > kMaxLength) return false;
    m_length = length;
    // Shrinking the table below the index resets the index. For example, index 7 after
    // SetLength(5) becomes 0. Length 0 also leaves index 0, the one index kept without an element.
    if (m_index >= m_length) m_index = 0;
    return true;
}

bool TlvSelkinTable::SetIndex(int index) {
    // With length 0 every index is refused.
    if (index < 0 || index >= m_length) return false;
    m_index = index;
    return true;
}

void TlvSelkinTable::FormatLength(TlvTalvaneString& out) const { out.Format("%d", static_cast<int>(m_length)); }

int TlvSelkinTable::WriteDownload(std::ostream& out, int pass) {
    if (!out) return 0;
    // Only pass 3 writes text. The other passes still return 1 as long as the stream is usable.
    if (pass == 3) out << '}' << GetName().view() << " ,\n";
    return 1;
}

std::unique_ptr<TlvSelkinItem> TlvSelkinTable::CloneItem() const { return std::make_unique<TlvSelkinTable>(*this); }

// Derived tables call this after writing their own fields, so the archive carries a TlvSelkinTable
// class record ahead of this part.
void TlvSelkinTable::SerializeTablePart(TlvArchive& ar) { SerializeWithClass<TlvSelkinTable>(ar, *this); }

void TlvSelkinTable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(m_length);
        w.WriteInt32(m_index);
        w.WriteInt32(m_initAllSame);
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const std::int32_t length = r.ReadInt32();
    const std::int32_t index = r.ReadInt32();
    const std::int32_t initAllSame = r.ReadInt32();
    if (!r.IsOk()) return;
    if (length < 0 || length > kMaxLength) return r.Fail("table length out of range");
    // Index 0 is accepted even for an empty table, matching the state SetLength leaves.
    if (index != 0 && (index < 0 || index >= length)) return r.Fail("table index out of range");
    if (initAllSame != 0 && initAllSame != 1) return r.Fail("bad table initialisation flag");
    SerializeVariablePart(ar);
    if (!r.IsOk()) return;
    m_length = length;
    m_index = index;
    m_initAllSame = initAllSame;
}

void TlvSelkinTable::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutInt32(record, kRecordLengthOffset, m_length);
    tlv_record::PutInt32(record, kRecordIndexOffset, m_index);
    tlv_record::PutInt32(record, kRecordInitAllSameOffset, m_initAllSame);
}
