#pragma once
// The framework archive: the binary form in which framework objects are stored (the clipboard
// copy of I/O units). Layout:
//  - scalars little-endian (byte, 16-bit word, 32-bit dword; a 64-bit value is two dwords);
//  - strings: byte length < 0xFF as one byte; else 0xFF and a word length < 0xFFFE; else
//    0xFF, 0xFFFF and a dword length; then the bytes;
//  - counts: a word < 0xFFFF; else 0xFFFF and a dword (0xFFFFFFFF escapes to 64 bits);
//  - class records: new class 0xFFFF, schema word, name length word, name bytes; a class seen
//    before is the word 0x8000 | index;
//  - objects: null is the word 0; an object stored before is its index; a new object is its
//    class record followed by its own fields. Classes and objects share one index counter
//    starting at 1; indexes from 0x7FFF on are written as 0x7FFF and a dword (with bit 31 set
//    for a class).
// The reader treats its input as untrusted: every length and count is bounded by the bytes
// left, only registered classes are created, a class must be the one expected, nesting is
// limited, and the first error fails the whole read (sticky; later reads return zero values).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/archive/TlvClassRegistry.h"
#include "framework/archive/TlvPersistent.h"
#include "framework/text/TlvTalvaneString.h"

class TlvArchiveReader;
class TlvArchiveWriter;

class TlvArchive {
public:
    virtual ~TlvArchive() = default;
    bool IsStoring() const noexcept { return m_storing; }
    bool IsLoading() const noexcept { return !m_storing; }
    TlvArchiveWriter& Writer();
    TlvArchiveReader& Reader();

protected:
    explicit TlvArchive(bool storing) : m_storing(storing) {}

private:
    bool m_storing;
};

class TlvArchiveWriter final : public TlvArchive {
public:
    TlvArchiveWriter() : TlvArchive(true) {}

    void WriteByte(std::uint8_t v);
    void WriteWord(std::uint16_t v);
    void WriteDword(std::uint32_t v);
    void WriteInt32(std::int32_t v) { WriteDword(static_cast<std::uint32_t>(v)); }
    // Two dwords, the low half first.
    void WriteQword(std::uint64_t v);
    void WriteInt64(std::int64_t v) { WriteQword(static_cast<std::uint64_t>(v)); }
    void WriteString(std::string_view s);
    void WriteString(const TlvTalvaneString& s) { WriteString(s.view()); }
    void WriteString(const std::string& s) { WriteString(std::string_view(s)); }
    void WriteString(const char* s) { WriteString(std::string_view(s ? s : "")); }
    void WriteCount(std::uint64_t count);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    // A class record: in full the first time, as a back reference afterwards.
    void WriteClass(const TlvRuntimeClass& cls);
    // An object: null, a back reference, or its class record and its Serialize.
    void WriteObject(TlvPersistent* object);

    // A storing Serialize that cannot store what it holds marks the archive failed.
    void Fail(std::string_view reason);
    bool IsOk() const noexcept { return m_ok; }
    const std::string& GetError() const noexcept { return m_error; }

    const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void WriteIndexTag(std::uint32_t index, bool isClass);
    // A dword, or 0xFFFFFFFF and the value in two dwords (low half first) from 0xFFFFFFFF on.
    void WriteDwordOr64(std::uint64_t value);

    std::vector<std::uint8_t> m_bytes;
    std::unordered_map<const void*, std::uint32_t> m_stored;  // classes and objects -> index
    std::uint32_t m_mapCount = 1;
    bool m_ok = true;
    std::string m_error;
};

class TlvArchiveReader final : public TlvArchive {
public:
    // Objects may nest this deep (an object read while reading another counts one level).
    static constexpr int kMaxDepth = 12;

    TlvArchiveReader(std::span<const std::uint8_t> data, const TlvClassRegistry& registry,
                     const TlvAppContext* context = nullptr);
    ~TlvArchiveReader() override;
    TlvArchiveReader(const TlvArchiveReader&) = delete;
    TlvArchiveReader& operator=(const TlvArchiveReader&) = delete;

    // Scalars and strings; on failure (or after an earlier one) they give 0 / empty.
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadDword()); }
    std::uint64_t ReadQword();
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadQword()); }
    TlvTalvaneString ReadString();
    // A count of elements that take at least minBytesEach bytes each; a count larger than the
    // bytes left allow fails the read.
    std::size_t ReadCount(std::size_t minBytesEach = 1);
    bool ReadBytes(std::span<std::uint8_t> out);
    // The next word without consuming it; false at the end of the data.
    bool PeekWord(std::uint16_t& out) const;

    // A class record of the expected class or one derived from it. The schema number goes to
    // *schema, or when schema is null to the object schema (GetObjectSchema).
    const TlvRuntimeClass* ReadClass(const TlvRuntimeClass& expected, int* schema = nullptr);
    // The schema of the last class record read for an object; -1 once taken.
    int GetObjectSchema();

    // Reads an object that becomes the caller's: a new object of the expected class (or a
    // derived one). A null reference is accepted only when allowNull; a reference to an
    // object read before fails (every object has one owner).
    template <typename T>
    bool TakeObject(std::unique_ptr<T>& out, bool allowNull = false) {
        out.reset();
        TlvPersistent* p = nullptr;
        if (!TakeObjectOf(T::StaticClass(), p, allowNull)) return false;
        if (p == nullptr) return true;
        T* typed = dynamic_cast<T*>(p);
        if (typed == nullptr) {
            delete p;
            Fail("object of an unexpected type");
            return false;
        }
        out.reset(typed);
        return true;
    }
    bool TakeObjectOf(const TlvRuntimeClass& expected, TlvPersistent*& out, bool allowNull);

    // Reads an object reference without taking it: a new object stays owned by the reader
    // (until AdoptObject) and a back reference gives the earlier object. Null on null or failure.
    TlvPersistent* ReadObjectRef(const TlvRuntimeClass& expected);
    // Takes ownership of an object that ReadObjectRef gave and nobody has taken yet.
    std::unique_ptr<TlvPersistent> AdoptObject(TlvPersistent* object);

    void Fail(std::string_view reason);
    bool IsOk() const noexcept { return m_ok; }
    const std::string& GetError() const noexcept { return m_error; }
    std::size_t Remaining() const noexcept { return m_data.size() - m_pos; }
    std::size_t Position() const noexcept { return m_pos; }
    const TlvAppContext* Context() const noexcept { return m_context; }

private:
    struct Entry {
        const TlvRuntimeClass* cls = nullptr;   // the class (class entries) or the object's class
        int schema = 0;                          // class entries: schema read for the class
        bool isClass = false;
        bool loading = false;                    // its Serialize is still running
        TlvPersistent* object = nullptr;         // object entries
        std::unique_ptr<TlvPersistent> owned;    // set until somebody takes the object
    };

    bool Need(std::size_t n);
    // The counterpart of the writer's WriteDwordOr64.
    std::uint64_t ReadDwordOr64();
    bool ReadTag(std::uint16_t& wTag, std::uint32_t& obTag);
    // The class of a class tag (a new record or a back reference); null, the read failed, when
    // it is unknown or not the expected class or one derived from it.
    const TlvRuntimeClass* ResolveClass(std::uint16_t wTag, std::uint32_t obTag, const TlvRuntimeClass& expected,
                                        int& schema);
    bool ReadObjectEntry(const TlvRuntimeClass& expected, std::size_t& index);
    bool AddEntry(Entry entry);

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    const TlvClassRegistry& m_registry;
    const TlvAppContext* m_context;
    std::vector<Entry> m_entries;   // index 0 is the null reference
    int m_objectSchema = -1;
    int m_depth = 0;
    bool m_ok = true;
    std::string m_error;
};

// The part of an object that one of its classes stores, preceded by that class's record: the
// layout of a derived class that stores its base part after its own fields, and of a member
// object of a fixed class. Loading checks that the record names the class (or one derived from
// it) and reads nothing more when it does not (the reader has then failed).
template <typename Class>
void SerializeWithClass(TlvArchive& ar, Class& object) {
    if (ar.IsStoring())
        ar.Writer().WriteClass(Class::StaticClass());
    else if (ar.Reader().ReadClass(Class::StaticClass()) == nullptr)
        return;
    object.Class::Serialize(ar);
}
