/*
 * Implements the base for named, numbered objects that carry a reference count, a tree item and an
 * application context. They can be copied, cloned, exported to a packed record and stored in an
 * archive. The record holds the name as zero-terminated bytes from offset 0, then the id at offset
 * 51 and the count at offset 55, both little-endian. Changes to the name or id made through
 * SetName, SetId, CopyFrom, assignment or loading call KeysChanged, which passes the object to
 * OnKeysChanged of its owner list when one is set.
 */
#include "framework/TlvSelkinObject.h"

#include <algorithm>
#include <cstring>

#include "framework/TlvArchive.h"
#include "framework/TlvSelkinObjectList.h"

TLV_IMPLEMENT_SERIAL(TlvSelkinObject, TlvPersistent, 2)

namespace {

void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // Stores the value little-endian whatever the host order: 0x01020304 becomes the bytes 04 03
    // 02 01.
    for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetInt32(std::span<const std::uint8_t> record, std::size_t offset) {
    std::uint32_t v = 0;
    // Walks from the highest byte down so that each shift moves the bytes already read upward,
    // undoing PutInt32.
    for (std::size_t i = 4; i-- > 0;) v = (v << 8) | record[offset + i];
    return static_cast<std::int32_t>(v);
}

}  // namespace

// The owner list is not taken from other, and no KeysChanged is sent from here.
TlvSelkinObject::TlvSelkinObject(const TlvSelkinObject& other)
    : TlvPersistent(other),
      m_name(other.m_name),
      m_id(other.m_id),
      m_referenceCount(other.m_referenceCount),
      m_treeItem(other.m_treeItem),
      m_context(other.m_context) {}

TlvSelkinObject::TlvSelkinObject(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : m_context(context) {
    // A record shorter than kRecordObjectSize leaves every field at its default.
    if (record.size() < kRecordObjectSize) return;
    const auto* name = reinterpret_cast<const char*>(record.data());
    // strnlen stops at kRecordNameMax, so a name with no terminating zero is cut off there.
    m_name = TlvTalvaneString(name, static_cast<int>(strnlen(name, kRecordNameMax)));
    m_id = GetInt32(record, 51);
    m_referenceCount = GetInt32(record, 55);
}

TlvSelkinObject& TlvSelkinObject::operator=(const TlvSelkinObject& other) {
    // The qualified call runs this class's CopyFrom without virtual dispatch.
    if (this != &other) TlvSelkinObject::CopyFrom(other);
    return *this;
}

TlvSelkinObject::~TlvSelkinObject() = default;

void TlvSelkinObject::KeysChanged() {
    if (m_ownerList != nullptr) m_ownerList->OnKeysChanged(*this);
}

TlvSelkinObject& TlvSelkinObject::SetId(int id) {
    // An unchanged id sends no notification, whereas SetName notifies on every call.
    if (id != m_id) {
        m_id = id;
        KeysChanged();
    }
    return *this;
}

void TlvSelkinObject::SetName(const TlvTalvaneString& name) {
    m_name = name;
    KeysChanged();
}

TlvSelkinObject& TlvSelkinObject::CopyFrom(const TlvSelkinObject& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_id = other.m_id;
    m_referenceCount = other.m_referenceCount;
    // The owner list stays this object's own, and that list is the one notified.
    m_treeItem = other.m_treeItem;
    m_context = other.m_context;
    KeysChanged();
    return *this;
}

// No bound is kept, so decrementing below zero gives a negative count.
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
    // At most kRecordNameMax name bytes are written, then a zero: a 3-character name fills bytes 0
    // to 2 and byte 3 becomes 0.
    const std::size_t n = std::min<std::size_t>(m_name.str().size(), kRecordNameMax);
    std::memcpy(record.data(), m_name.c_str(), n);
    record[n] = 0;
    PutInt32(record, 51, m_id);
    PutInt32(record, 55, m_referenceCount);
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
        // All three fields are read before any is assigned, so a failed read leaves the object
        // unchanged and sends no notification.
        if (!r.IsOk()) return;
        m_name = std::move(name);
        m_id = id;
        m_referenceCount = count;
        KeysChanged();
    }
}
