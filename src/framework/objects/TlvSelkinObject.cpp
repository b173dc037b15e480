/*
 * Implements the root object: copying, packed-record import and export, and archive loading. Each
 * change of the name or id is made while a KeysChange is alive, so the owning list drops the
 * object from its indexes and counts before the change and re-indexes it after. A name change that
 * only differs in ASCII case is not reported, as the name index ignores case.
 */
#include "framework/objects/TlvSelkinObject.h"

#include <algorithm>
#include <cstring>

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvSelkinObjectList.h"
#include "framework/text/AsciiCase.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinObject, TlvPersistent, 2)

TlvSelkinObject::TlvSelkinObject(const TlvSelkinObject& other)
    : TlvPersistent(other),
      m_name(other.m_name),
      m_id(other.m_id),
      m_referenceCount(other.m_referenceCount),
      m_treeItem(other.m_treeItem),
      m_context(other.m_context) {}

// Record layout: name bytes from offset 0, id at 51, reference count at 55. A new object has no
// owner, so no KeysChange is needed.
TlvSelkinObject::TlvSelkinObject(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : m_context(context) {
    if (record.size() < kRecordObjectSize) return;
    m_name = TlvTalvaneString(tlv_record::GetText(record, 0, kRecordNameMax));
    m_id = tlv_record::GetInt32(record, 51);
    m_referenceCount = tlv_record::GetInt32(record, 55);
}

TlvSelkinObject& TlvSelkinObject::operator=(const TlvSelkinObject& other) {
    // The qualified call runs this class's CopyFrom even when a derived class overrides it.
    if (this != &other) TlvSelkinObject::CopyFrom(other);
    return *this;
}

TlvSelkinObject::~TlvSelkinObject() = default;

// The name and the id order the owner list's indexes: each change of them is made while a
// KeysChange tells the owner (see TlvObjectListBase::KeysChange).
TlvSelkinObject& TlvSelkinObject::SetId(int id) {
    if (id != m_id) {
        const TlvObjectListBase::KeysChange change(*this, false, true);
        m_id = id;
    }
    return *this;
}

void TlvSelkinObject::SetName(const TlvTalvaneString& name) {
    // With both flags false the KeysChange looks up no owner and does nothing, yet the assignment
    // still takes the new case.
    const TlvObjectListBase::KeysChange change(*this, !AsciiEqualNoCase(name.view(), m_name.view()), false);
    m_name = name;
}

TlvSelkinObject& TlvSelkinObject::CopyFrom(const TlvSelkinObject& other) {
    if (this == &other) return *this;
    {
        // The inner block ends the KeysChange right after name and id are set; the fields copied
        // after it are not index keys.
        const TlvObjectListBase::KeysChange change(*this, !AsciiEqualNoCase(other.m_name.view(), m_name.view()),
                                                   other.m_id != m_id);
        m_name = other.m_name;
        m_id = other.m_id;
    }
    m_referenceCount = other.m_referenceCount;
    m_treeItem = other.m_treeItem;
    m_context = other.m_context;
    return *this;
}

// No lower bound: a count of 0 becomes -1.
int TlvSelkinObject::DecrementReferenceCount() { return --m_referenceCount; }
int TlvSelkinObject::IncrementReferenceCount() { return ++m_referenceCount; }
int TlvSelkinObject::GetReferenceCount() const { return m_referenceCount; }

TlvSelkinObject& TlvSelkinObject::SetReferenceCount(int count) {
    m_referenceCount = count;
    return *this;
}

std::unique_ptr<TlvSelkinObject> TlvSelkinObject::Clone() const {
    return std::make_unique<TlvSelkinObject>(*this);
}

void TlvSelkinObject::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordObjectSize) return;
    // Example: a 60-character name writes its first 50 bytes and a terminator at offset 50, the
    // field's last byte; an empty name writes only the terminator at 0.
    const std::size_t n = std::min<std::size_t>(m_name.str().size(), kRecordNameMax);
    std::memcpy(record.data(), m_name.c_str(), n);
    record[n] = 0;
    tlv_record::PutInt32(record, 51, m_id);
    tlv_record::PutInt32(record, 55, m_referenceCount);
}

void TlvSelkinObject::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteString(m_name);
        w.WriteInt32(m_id);
        w.WriteInt32(m_referenceCount);
    } else {
        auto& r = ar.Reader();
        (void)r.GetObjectSchema();
        TlvTalvaneString name = r.ReadString();
        const std::int32_t id = r.ReadInt32();
        const std::int32_t count = r.ReadInt32();
        // The fields are read into locals, so a failed read leaves the object and its list's
        // indexes unchanged.
        if (!r.IsOk()) return;
        const TlvObjectListBase::KeysChange change(*this, !AsciiEqualNoCase(name.view(), m_name.view()), id != m_id);
        m_name = std::move(name);
        m_id = id;
        m_referenceCount = count;
    }
}
