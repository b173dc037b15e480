/*
 * Adds an item's description, five-word type mask, security byte, mode and parameter to the
 * framework object, plus reference counting. With referrer id -1, or in mode 0, references count
 * on the item itself; otherwise each referrer id gets its own entry in a lazily created list with
 * its own count. The packed-record constructor and ExportRecord share the offsets defined here.
 * Serialize loads into locals and assigns them only when the reader is still ok.
 */
#include "framework/objects/TlvSelkinItem.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvIoUnitStore.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvReportDocument.h"

// Schema 4, creatable and versionable; loading accepts older schemas by skipping the fields they
// lack.
TLV_IMPLEMENT_SERIAL(TlvSelkinItem, TlvSelkinObject, 4)

namespace {

constexpr std::size_t kDescriptionOffset = 59;
// Five 4-byte mask words occupy bytes 187 to 206, so the security byte follows at 207 and the mode
// dword at 208.
constexpr std::size_t kMaskOffset = 187;
constexpr std::size_t kSecurityOffset = 207;
constexpr std::size_t kModeOffset = 208;

using tlv_record::GetUint32;
using tlv_record::PutUint32;

}  // namespace

TlvSelkinItem::TlvSelkinItem(int mode, const TlvAppContext* context)
    : TlvSelkinObject(context), m_mode(mode) {}

TlvSelkinItem::TlvSelkinItem(const TlvSelkinItem& other)
    : TlvSelkinObject(other),
      m_description(other.m_description),
      m_typeMask(other.m_typeMask),
      m_mode(other.m_mode),
      m_parameter(other.m_parameter),
      m_security(other.m_security) {
    // Copies get their own clones of the referrer entries, not shared ones.
    CopyReferrersOf(other);
}

TlvSelkinItem::TlvSelkinItem(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinObject(record, context) {
    // A record shorter than kRecordItemSize leaves this layer's fields at their defaults.
    if (record.size() < kRecordItemSize) return;
    m_description = TlvTalvaneString(tlv_record::GetText(record, kDescriptionOffset, kRecordDescriptionMax));
    m_typeMask = TlvTypeMask(GetUint32(record, kMaskOffset), GetUint32(record, kMaskOffset + 4),
                             GetUint32(record, kMaskOffset + 8), GetUint32(record, kMaskOffset + 12),
                             GetUint32(record, kMaskOffset + 16));
    m_security = record[kSecurityOffset];
    m_mode = static_cast<std::int32_t>(GetUint32(record, kModeOffset));
}

TlvSelkinItem& TlvSelkinItem::operator=(const TlvSelkinItem& other) {
    if (this == &other) return *this;
    TlvSelkinObject::CopyFrom(other);
    m_description = other.m_description;
    m_typeMask = other.m_typeMask;
    m_security = other.m_security;
    m_mode = other.m_mode;
    m_parameter = other.m_parameter;
    CopyReferrersOf(other);
    return *this;
}

TlvSelkinItem::~TlvSelkinItem() = default;

const TlvSelkinObjectList<TlvSelkinObject>& TlvSelkinItem::GetReferrers() const noexcept {
    // Returned when no list was ever created, so callers always get a list to iterate.
    static const TlvSelkinObjectList<TlvSelkinObject> none(0);
    return m_referrers ? *m_referrers : none;
}

void TlvSelkinItem::CopyReferrersOf(const TlvSelkinItem& other) {
    // A missing or empty source list leaves no list at all rather than an empty one.
    if (!other.m_referrers || other.m_referrers->IsEmpty()) {
        m_referrers.reset();
        return;
    }
    auto copy = std::make_unique<TlvSelkinObjectList<TlvSelkinObject>>(0);
    for (const TlvSelkinObject* e : *other.m_referrers) copy->Add(e->Clone());
    m_referrers = std::move(copy);
}

int TlvSelkinItem::SetParameter(int parameter) noexcept {
    // A parameter of -1 is refused only in mode 0; the old value stays and 0 is returned.
    if (parameter == -1 && m_mode == 0) return 0;
    m_parameter = parameter;
    return 1;
}

void TlvSelkinItem::ResetReferences() {
    m_referrers.reset();
    SetReferenceCount(0);
}

TlvTalvaneString TlvSelkinItem::MakeUniqueName() const {
    // Tries base_0, base_1 and so on. When a candidate is too long, it drops the base's last
    // character, and n keeps counting. With a limit of 8, "Pumpname_0" is too long; then
    // "Pumpnam_1" is too long; then "Pumpna_2" fits.
    TlvTalvaneString base = GetName().IsEmpty() ? TlvTalvaneString("BrisaltItem") : GetName();
    const TlvAppContext* context = GetContext();
    const TlvIoUnitStore* store = context != nullptr ? context->ioUnitData : nullptr;
    for (long long n = 0;; ++n) {
        TlvTalvaneString candidate = base + "_" + TlvTalvaneString(std::to_string(n));
        if (candidate.GetLength() <= kMaxNameLength) {
            // Without a store the first candidate that fits is taken; with one, the name is
            // checked case-insensitively in the list chosen by this item's mask.
            if (store == nullptr || store->IsNameUsed(candidate, m_typeMask, true) == 0) return candidate;
            continue;
        }
        // A base shortened below two characters gives an empty name.
        if (base.GetLength() < 2) return {};
        base.Truncate(base.GetLength() - 1);
    }
}

int TlvSelkinItem::WriteDownload(std::ostream& out, int pass) {
    (void)out;
    (void)pass;
    return 1;
}

int TlvSelkinItem::ReservedQuery() { return 0; }

int TlvSelkinItem::WriteCrossReference(TlvReportDocument* report, bool clear) {
    // Nothing in this program records where an item is used, so the report line always says
    // that the item is not referenced.
    if (clear || report == nullptr) return 1;
    report->AppendText(GetName(), 0, 0);
    const std::uint32_t w3 = m_typeMask.GetWord(3);
    const char* type = nullptr;
    // The first matching test wins: word 3 = 0x108 gives "Integer". With none of these bits set,
    // no type part is written.
    if (w3 & (0x8 | 0x100))
        type = "Integer";
    else if (w3 & (0x10 | 0x200))
        type = "Float";
    else if (w3 & 0x20)
        type = "Down Timer";
    else if (w3 & 0x2000)
        type = "Up Timer";
    if (type != nullptr) report->AppendText(TlvTalvaneString(" - ") + type, 0, 0);
    report->AppendText(" - Not referenced.", 0, 0);
    report->NewLine();
    return 1;
}

int TlvSelkinItem::ReservedStateQuery() { return 0; }

int TlvSelkinItem::AddReference(int referrerId) {
    // Example in mode 1: AddReference(7) twice and AddReference(-1) once leaves entry 7 at 2, the
    // item's own count at 1, and returns 3.
    if (referrerId != -1 && m_mode != 0) {
        if (!m_referrers) m_referrers = std::make_unique<TlvSelkinObjectList<TlvSelkinObject>>(0);
        if (TlvSelkinObject* entry = m_referrers->FindById(referrerId)) {
            entry->IncrementReferenceCount();
        } else {
            auto created = std::make_unique<TlvSelkinObject>();
            created->SetId(referrerId);
            created->IncrementReferenceCount();
            m_referrers->Add(std::move(created));
        }
    } else {
        IncrementReferenceCount();
    }
    return GetTotalReferenceCount();
}

int TlvSelkinItem::RemoveReference(int referrerId) {
    // A removal that was never added is ignored: a count that went below zero would let a
    // later AddReference leave the item looking unreferenced while it is in use.
    if (referrerId != -1 && m_mode != 0) {
        TlvSelkinObject* entry = m_referrers ? m_referrers->FindById(referrerId) : nullptr;
        // Entries that reach zero stay in the list; an unknown id changes nothing.
        if (entry != nullptr && entry->GetReferenceCount() > 0) entry->DecrementReferenceCount();
    } else if (GetReferenceCount() > 0) {
        DecrementReferenceCount();
    }
    return GetTotalReferenceCount();
}

std::unique_ptr<TlvSelkinItem> TlvSelkinItem::CloneItem() const {
    // Goes through the copy constructor, so the clone's referrer entries are its own.
    return std::make_unique<TlvSelkinItem>(*this);
}

int TlvSelkinItem::AssignFrom(const TlvSelkinItem& other) {
    (void)other;
    return 0;
}

int TlvSelkinItem::GetTotalReferenceCount() const {
    int total = GetReferenceCount();
    if (m_referrers)
        for (const TlvSelkinObject* e : *m_referrers) total += e->GetReferenceCount();
    return total;
}

int TlvSelkinItem::GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) {
    (void)attributes;
    return 0;
}

void TlvSelkinItem::ReservedNotify(int argument) { (void)argument; }

void TlvSelkinItem::SerializeItemPart(TlvArchive& ar) { SerializeWithClass<TlvSelkinItem>(ar, *this); }

void TlvSelkinItem::Serialize(TlvArchive& ar) {
    // The load branch reads the same order: description, security, mode, mask with its class
    // record, parameter, then the object part with its class.
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteString(m_description);
        w.WriteByte(m_security);
        w.WriteInt32(m_mode);
        m_typeMask.StoreWithClass(w);
        w.WriteInt32(m_parameter);
        SerializeWithClass<TlvSelkinObject>(ar, *this);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    TlvTalvaneString description = r.ReadString();
    const std::uint8_t security = r.ReadByte();
    std::int32_t mode = m_mode;
    // Mode is stored from schema 3 on; older data keeps the current mode.
    if (schema > 2) mode = r.ReadInt32();
    TlvTypeMask mask;
    mask.LoadWithClass(r);
    std::int32_t parameter = m_parameter;
    // Before schema 4, the current parameter survives only for masks exactly word 3 = 1, 2 or 4;
    // every other mask gets -1.
    if (schema > 3) {
        parameter = r.ReadInt32();
    } else if (!(mask == TlvTypeMask(0, 0, 0, 1, 0) || mask == TlvTypeMask(0, 0, 0, 2, 0) ||
                 mask == TlvTypeMask(0, 0, 0, 4, 0))) {
        parameter = -1;
    }
    SerializeWithClass<TlvSelkinObject>(ar, *this);
    // Any read failure, including in the object part, leaves all of this layer's fields untouched.
    if (!r.IsOk()) return;
    m_description = std::move(description);
    m_security = security;
    m_mode = mode;
    m_typeMask = mask;
    m_parameter = parameter;
}

void TlvSelkinItem::ExportRecord(std::span<std::uint8_t> record) const {
    // A short record is left entirely unwritten, the object part included.
    if (record.size() < kRecordItemSize) return;
    TlvSelkinObject::ExportRecord(record);
    const std::size_t n = std::min<std::size_t>(m_description.str().size(), kRecordDescriptionMax);
    std::memcpy(record.data() + kDescriptionOffset, m_description.c_str(), n);
    // The terminator lands at offset 59 + n, so the field takes up to kRecordDescriptionMax text
    // bytes plus one zero byte.
    record[kDescriptionOffset + n] = 0;
    for (int i = 0; i < TlvTypeMask::kWordCount; ++i)
        PutUint32(record, kMaskOffset + 4 * static_cast<std::size_t>(i), m_typeMask.GetWord(i));
    record[kSecurityOffset] = m_security;
    // The cast keeps the bit pattern, which the record constructor turns back into a signed mode.
    PutUint32(record, kModeOffset, static_cast<std::uint32_t>(m_mode));
}
