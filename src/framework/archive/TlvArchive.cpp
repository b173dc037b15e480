/*
 * Implements the archive writer and reader. The writer appends little-endian bytes and gives each
 * class and object it stores an index from one shared counter starting at 1, so storing the same
 * pointer again writes only a back reference. The reader mirrors this with an entry table whose
 * index 0 is the null reference. It appends an entry for each new class record or object in the
 * order the writer numbered them, so back references resolve by position. On both sides the first
 * error is kept, and once an error is set, reads give zeros.
 */
#include "framework/archive/TlvArchive.h"

#include <cassert>
#include <cstring>

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// The class bit of a 16-bit tag; ReadTag moves it to bit 31 so that both tag forms test it through
// kBigClassTag.
constexpr std::uint16_t kClassTag = 0x8000;
// Indexes from here up are written as this word followed by a full dword, so index 0x7FFF itself
// already takes six bytes.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// The writer stops numbering here, and the reader stops appending entries, so indexes stay below
// this bound.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFEu;
// Longest class name a record may carry.
constexpr std::uint16_t kMaxClassNameLength = 63;

}  // namespace

void TlvPersistent::Serialize(TlvArchive&) {}

const TlvRuntimeClass& TlvPersistent::StaticClass() {
    static const TlvRuntimeClass info{"CObject", 0, false, nullptr, nullptr};
    return info;
}

TlvArchiveWriter& TlvArchive::Writer() {
    // The cast depends on the storing flag matching the class: the writer passes true to the base
    // and the reader passes false.
    assert(m_storing);
    return static_cast<TlvArchiveWriter&>(*this);
}

TlvArchiveReader& TlvArchive::Reader() {
    assert(!m_storing);
    return static_cast<TlvArchiveReader&>(*this);
}

// ---------------------------------------------------------------- writer

void TlvArchiveWriter::WriteByte(std::uint8_t v) { m_bytes.push_back(v); }

void TlvArchiveWriter::WriteWord(std::uint16_t v) {
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void TlvArchiveWriter::WriteDword(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void TlvArchiveWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void TlvArchiveWriter::WriteQword(std::uint64_t v) {
    WriteDword(static_cast<std::uint32_t>(v));
    WriteDword(static_cast<std::uint32_t>(v >> 32));
}

void TlvArchiveWriter::WriteDwordOr64(std::uint64_t value) {
    // 0xFFFFFFFF is the escape, so only values up to 0xFFFFFFFE fit in one dword. The escape value
    // itself takes twelve bytes: the escape dword and then a qword.
    if (value < 0xFFFFFFFFu) {
        WriteDword(static_cast<std::uint32_t>(value));
        return;
    }
    WriteDword(0xFFFFFFFFu);
    WriteQword(value);
}

void TlvArchiveWriter::WriteString(std::string_view s) {
    const std::uint64_t n = s.size();
    // A length of 10 takes one byte. A length of 300 becomes 0xFF and the word 0x012C. From 0xFFFE
    // on, 0xFF and 0xFFFF are followed by the long form. The reader rejects the word 0xFFFE as a
    // wide-string marker, so it is never written as a length.
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else {
        WriteByte(0xFF);
        if (n < 0xFFFE) {
            WriteWord(static_cast<std::uint16_t>(n));
        } else {
            WriteWord(0xFFFF);
            WriteDwordOr64(n);
        }
    }
    WriteBytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

void TlvArchiveWriter::WriteCount(std::uint64_t count) {
    // The count 0xFFFF itself must escape, because the reader takes that word as the escape.
    if (count < 0xFFFF) {
        WriteWord(static_cast<std::uint16_t>(count));
        return;
    }
    WriteWord(0xFFFF);
    WriteDwordOr64(count);
}

void TlvArchiveWriter::WriteIndexTag(std::uint32_t index, bool isClass) {
    // Class index 5 becomes the word 0x8005. Object index 0x9000 becomes 0x7FFF and then the dword
    // 0x00009000, and class index 0x9000 becomes 0x7FFF and then 0x80009000.
    if (index < kBigObjectTag) {
        WriteWord(static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDword(isClass ? (kBigClassTag | index) : index);
    }
}

void TlvArchiveWriter::WriteClass(const TlvRuntimeClass& cls) {
    // Classes are keyed by the address of their runtime class, objects by their own address, so
    // both share one map and one counter.
    if (const auto it = m_stored.find(&cls); it != m_stored.end()) {
        WriteIndexTag(it->second, true);
        return;
    }
    const std::string_view name(cls.name);
    WriteWord(kNewClassTag);
    WriteWord(cls.schema);
    WriteWord(static_cast<std::uint16_t>(name.size()));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    if (m_mapCount >= kMaxMapCount) {
        Fail("too many objects for one archive");
        return;
    }
    m_stored.emplace(&cls, m_mapCount++);
}

void TlvArchiveWriter::WriteObject(TlvPersistent* object) {
    if (object == nullptr) {
        WriteWord(kNullTag);
        return;
    }
    if (const auto it = m_stored.find(object); it != m_stored.end()) {
        WriteIndexTag(it->second, false);
        return;
    }
    // The class record takes its index before the object: in a fresh archive the first object's
    // class gets 1 and the object gets 2, matching the reader's entry order.
    WriteClass(object->GetRuntimeClass());
    if (m_mapCount >= kMaxMapCount) {
        Fail("too many objects for one archive");
        return;
    }
    // The object is numbered before its Serialize runs, so a reference to it from inside its own
    // fields is written as a back reference.
    m_stored.emplace(object, m_mapCount++);
    object->Serialize(*this);
}

void TlvArchiveWriter::Fail(std::string_view reason) {
    // Only the first reason is kept; later failures just keep m_ok false.
    if (m_ok) m_error = reason;
    m_ok = false;
}

// ---------------------------------------------------------------- reader

TlvArchiveReader::TlvArchiveReader(std::span<const std::uint8_t> data, const TlvClassRegistry& registry,
                                   const TlvAppContext* context)
    : TlvArchive(false), m_data(data), m_registry(registry), m_context(context) {
    // Keeps entry indexes aligned with the writer, whose counter starts at 1.
    m_entries.emplace_back();  // index 0: the null reference
}

TlvArchiveReader::~TlvArchiveReader() = default;

void TlvArchiveReader::Fail(std::string_view reason) {
    if (m_ok) m_error = reason;
    m_ok = false;
}

bool TlvArchiveReader::Need(std::size_t n) {
    if (!m_ok) return false;
    // Every read checks its size here first, so no read goes past the data; after one failure
    // every later Need is false.
    if (n > Remaining()) {
        Fail("archive ends too early");
        return false;
    }
    return true;
}

std::uint8_t TlvArchiveReader::ReadByte() {
    if (!Need(1)) return 0;
    return m_data[m_pos++];
}

std::uint16_t TlvArchiveReader::ReadWord() {
    if (!Need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::uint32_t TlvArchiveReader::ReadDword() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
    m_pos += 4;
    return v;
}

bool TlvArchiveReader::ReadBytes(std::span<std::uint8_t> out) {
    if (!Need(out.size())) return false;
    // memcpy is skipped for an empty span, whose data pointer may be null.
    if (!out.empty()) std::memcpy(out.data(), m_data.data() + m_pos, out.size());
    m_pos += out.size();
    return true;
}

bool TlvArchiveReader::PeekWord(std::uint16_t& out) const {
    // Unlike Need, a short input here does not fail the archive.
    if (!m_ok || Remaining() < 2) return false;
    out = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    return true;
}

std::uint64_t TlvArchiveReader::ReadQword() {
    const std::uint64_t low = ReadDword();
    const std::uint64_t high = ReadDword();
    // If the first dword fails, the second gives 0 as well, so the result is 0.
    return low | (high << 32);
}

std::uint64_t TlvArchiveReader::ReadDwordOr64() {
    const std::uint64_t n = ReadDword();
    return n == 0xFFFFFFFFu ? ReadQword() : n;
}

TlvTalvaneString TlvArchiveReader::ReadString() {
    std::uint64_t n = ReadByte();
    if (n == 0xFF) {
        n = ReadWord();
        if (n == 0xFFFE) {
            Fail("wide-character strings are not supported");
            return {};
        }
        if (n == 0xFFFF) n = ReadDwordOr64();
    }
    // The length is checked against the bytes left before the string is built, so a huge stored
    // length fails without allocating.
    if (!Need(n)) return {};
    TlvTalvaneString s(std::string(reinterpret_cast<const char*>(m_data.data() + m_pos), static_cast<std::size_t>(n)));
    m_pos += static_cast<std::size_t>(n);
    return s;
}

std::size_t TlvArchiveReader::ReadCount(std::size_t minBytesEach) {
    std::uint64_t n = ReadWord();
    if (n == 0xFFFF) n = ReadDwordOr64();
    if (!m_ok) return 0;
    if (minBytesEach == 0) minBytesEach = 1;
    // Dividing avoids overflow in n * minBytesEach: with 100 bytes left and 4 bytes each, counts
    // up to 25 pass and 26 fails.
    if (n > Remaining() / minBytesEach) {
        Fail("count larger than the data");
        return 0;
    }
    return static_cast<std::size_t>(n);
}

bool TlvArchiveReader::AddEntry(Entry entry) {
    if (m_entries.size() >= kMaxMapCount) {
        Fail("too many objects in the archive");
        return false;
    }
    m_entries.push_back(std::move(entry));
    return true;
}

bool TlvArchiveReader::ReadTag(std::uint16_t& wTag, std::uint32_t& obTag) {
    wTag = ReadWord();
    if (wTag == kBigObjectTag)
        obTag = ReadDword();
    else
        obTag = (static_cast<std::uint32_t>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
    return m_ok;
}

const TlvRuntimeClass* TlvArchiveReader::ResolveClass(std::uint16_t wTag, std::uint32_t obTag,
                                                      const TlvRuntimeClass& expected, int& schema) {
    const TlvRuntimeClass* cls = nullptr;
    if (wTag == kNewClassTag) {
        const std::uint16_t storedSchema = ReadWord();
        const std::uint16_t nameLength = ReadWord();
        if (!m_ok) return nullptr;
        // The name is capped at kMaxClassNameLength bytes and at the bytes left before it is
        // viewed in place.
        if (nameLength > kMaxClassNameLength || !Need(nameLength)) {
            Fail("bad class name");
            return nullptr;
        }
        const std::string_view name(reinterpret_cast<const char*>(m_data.data() + m_pos), nameLength);
        m_pos += nameLength;
        cls = m_registry.Find(name);
        if (cls == nullptr) {
            Fail("unknown class " + std::string(name));
            return nullptr;
        }
        // A class that is not versionable loads only the exact schema it was registered with.
        if (!cls->versionable && storedSchema != cls->schema) {
            Fail("unsupported schema of class " + std::string(name));
            return nullptr;
        }
        Entry e;
        e.cls = cls;
        e.isClass = true;
        e.schema = storedSchema;
        // The class entry is appended at the same position the writer numbered it, so later 0x8000
        // | index references find it.
        if (!AddEntry(std::move(e))) return nullptr;
        schema = storedSchema;
    } else {
        const std::uint32_t index = obTag & ~kBigClassTag;
        // Index 0 is the null entry, and an object entry cannot stand in for a class.
        if (index == 0 || index >= m_entries.size() || !m_entries[index].isClass) {
            Fail("bad class reference");
            return nullptr;
        }
        schema = m_entries[index].schema;
        cls = m_entries[index].cls;
    }
    // The expected-class check applies to both new records and back references.
    if (!cls->IsDerivedFrom(expected)) {
        Fail(std::string("class ") + cls->name + " where " + expected.name + " was expected");
        return nullptr;
    }
    return cls;
}

const TlvRuntimeClass* TlvArchiveReader::ReadClass(const TlvRuntimeClass& expected, int* schema) {
    std::uint16_t wTag = 0;
    std::uint32_t obTag = 0;
    if (!ReadTag(wTag, obTag)) return nullptr;
    // Object tags, null included, lack the class bit and are rejected here.
    if (!(obTag & kBigClassTag)) {
        Fail("object where a class was expected");
        return nullptr;
    }
    int s = 0;
    const TlvRuntimeClass* cls = ResolveClass(wTag, obTag, expected, s);
    if (cls == nullptr) return nullptr;
    // Without a schema pointer the number waits in m_objectSchema for the object's Serialize to
    // take it with GetObjectSchema.
    if (schema != nullptr)
        *schema = s;
    else
        m_objectSchema = s;
    return cls;
}

int TlvArchiveReader::GetObjectSchema() {
    const int s = m_objectSchema;
    // It resets to -1 so that a second call cannot see a stale schema.
    m_objectSchema = -1;
    return s;
}

bool TlvArchiveReader::ReadObjectEntry(const TlvRuntimeClass& expected, std::size_t& index) {
    index = 0;
    std::uint16_t wTag = 0;
    std::uint32_t obTag = 0;
    if (!ReadTag(wTag, obTag)) return false;
    if (!(obTag & kBigClassTag)) {
        // A null tag succeeds with index 0; TakeObjectOf and ReadObjectRef decide whether null is
        // allowed.
        if (obTag == kNullTag) return true;
        if (obTag >= m_entries.size() || m_entries[obTag].isClass) {
            Fail("bad object reference");
            return false;
        }
        // A back reference may name an object whose Serialize is still running; only its class is
        // checked here.
        if (!m_entries[obTag].object->IsKindOf(expected)) {
            Fail("reference to an object of an unexpected class");
            return false;
        }
        index = obTag;
        return true;
    }
    int schema = 0;
    const TlvRuntimeClass* cls = ResolveClass(wTag, obTag, expected, schema);
    if (cls == nullptr) return false;
    if (cls->create == nullptr) {
        Fail(std::string("class ") + cls->name + " cannot be created");
        return false;
    }
    // Depth counts only objects whose Serialize is running, so a chain of twelve nested new
    // objects is the most accepted.
    if (m_depth >= kMaxDepth) {
        Fail("objects nested too deep");
        return false;
    }
    Entry e;
    e.cls = cls;
    e.owned = cls->create();
    e.object = e.owned.get();
    e.loading = true;
    // The context is set before Serialize so that loading code can use it.
    e.object->SetContext(m_context);
    TlvPersistent* object = e.object;
    // The entry is added before Serialize runs, so nested back references to this object resolve
    // to it.
    if (!AddEntry(std::move(e))) return false;
    const std::size_t myIndex = m_entries.size() - 1;
    m_objectSchema = schema;
    ++m_depth;
    object->Serialize(*this);
    --m_depth;
    // The loading flag is cleared even when Serialize failed; the entry then stays owned by the
    // reader.
    m_entries[myIndex].loading = false;
    if (!m_ok) return false;
    index = myIndex;
    return true;
}

bool TlvArchiveReader::TakeObjectOf(const TlvRuntimeClass& expected, TlvPersistent*& out, bool allowNull) {
    out = nullptr;
    std::size_t index = 0;
    if (!ReadObjectEntry(expected, index)) return false;
    if (index == 0) {
        if (!allowNull) Fail("null object where an object was expected");
        return allowNull;
    }
    Entry& e = m_entries[index];
    // An empty owned means another caller already took the object, and loading means the reference
    // came from inside the object's own Serialize.
    if (!e.owned || e.loading) {
        Fail("object referenced twice");
        return false;
    }
    // The entry keeps its object pointer, so later back references still resolve but cannot take
    // the object again.
    out = e.owned.release();
    return true;
}

TlvPersistent* TlvArchiveReader::ReadObjectRef(const TlvRuntimeClass& expected) {
    std::size_t index = 0;
    if (!ReadObjectEntry(expected, index)) return nullptr;
    // For a null tag this is entry 0, whose object is null.
    return m_entries[index].object;
}

std::unique_ptr<TlvPersistent> TlvArchiveReader::AdoptObject(TlvPersistent* object) {
    if (object == nullptr) return nullptr;
    // Linear search over every entry; the object is handed over only if the reader still owns it
    // and its Serialize has finished.
    for (auto& e : m_entries) {
        if (e.object == object && !e.isClass) {
            if (!e.owned || e.loading) break;
            return std::move(e.owned);
        }
    }
    Fail("object cannot be taken");
    return nullptr;
}
