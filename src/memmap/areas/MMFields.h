#pragma once
// The field declarations of the memory-map area classes: the value type MMValue, the field
// flags, the field kinds, and MMFields, the visitor that an area's Layout declares its fields
// to. How a kind is converted is MMCodec.h; the loops and the folding of results are CMM_Base.
//
// Layout runs with a different MMFields visitor for each operation (Read, Write, Clear, the
// listing of the panes). Every declaration is carried out as it is visited: during a Read the
// request of a field goes out when Layout reaches it, so a later declaration may use what an
// earlier one just read (a watched address, a module type that decides whether further fields
// exist).
//
// Field flags (mm::): Rd read by Read, Wr sent by Write, Cmp taken by Compare, Cpy taken by Copy,
// Keep left alone by Clear, MinusOneNa (a quadlet read as -1 means "not available": valid
// false). Rw = Rd|Wr|Cmp|Cpy (the default) and Ro = Rd|Cpy cover most fields; a field that is
// written but not compared is Rd|Wr|Cpy, and so on. Ip4, Hex and Secret only tell panes how to
// show a value; a Secret field (password, key, community string, PIN) is shown as kSecretMask.
//
// Shapes beyond a plain chain:
//   f.When(cond).Long(...)        the next field takes part in Read/Write only when cond holds
//                                 (evaluated right then, so it may test values just read);
//                                 Clear, Compare and Copy always include it.
//   f.SupportedIf(cond).Long(...) when cond is false Read/Write fold 0xE005 for the field
//                                 without a request (a field a unit type lacks).
//   f.Block(address, length); ... f.EndBlock();
//                                 Read fetches the area as one block request and decodes every
//                                 field lying inside it by its offset (valid when the block read
//                                 returned 1; after 0xE005/0xE007 they keep their defaults);
//                                 Write still writes the fields one by one.
//   f.Protected(readAt, writeAt, ...)  a quadlet that is written as 8 bytes: the value, then
//                                 its bitwise complement (the protected IP-settings form).
//   f.Local("...", member, flags, def) state that is not a device value (masks of a presence
//                                 scan, a derived kind) but takes part in Clear/Compare/Copy.
//   f.OnRead(fn), f.OnWrite(fn)   run fn at this point of a running Read (Write) chain, e.g.
//                                 to derive a value from one just read, or to rebuild a word
//                                 before it is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TlvFrellIoMemMap;
class CMM_Base;

// A device value in host form and its valid flag: true when the last read or write of the
// value succeeded; Clear sets it false.
template <class T>
struct MMValue {
    T value{};
    bool valid = false;
};

namespace mm {
inline constexpr unsigned Rd = 1u << 0;          // Read reads the field
inline constexpr unsigned Wr = 1u << 1;          // Write sends the field
inline constexpr unsigned Cmp = 1u << 2;         // Compare compares the value
inline constexpr unsigned Cpy = 1u << 3;         // Copy copies the value
inline constexpr unsigned Keep = 1u << 4;        // Clear leaves the value and its flag alone
inline constexpr unsigned MinusOneNa = 1u << 5;  // a quadlet read as -1 is "not available"
inline constexpr unsigned Ip4 = 1u << 8;         // shown as a dotted IPv4 address
inline constexpr unsigned Hex = 1u << 9;         // shown in hexadecimal
inline constexpr unsigned Secret = 1u << 10;     // a secret: shown as kSecretMask, never as is
inline constexpr unsigned Rw = Rd | Wr | Cmp | Cpy;
inline constexpr unsigned Ro = Rd | Cpy;

// What panes show in place of a Secret field's value, whatever its length.
inline constexpr const char* kSecretMask = "********";
}  // namespace mm

// How a field travels to and from the device.
enum class MMKind : std::uint8_t {
    Long,           // quadlet, std::int32_t
    Dword,          // quadlet, std::uint32_t
    Float,          // quadlet, IEEE single
    Word,           // 2 bytes big-endian, std::uint16_t
    Byte,           // 1 byte, std::uint8_t
    Bool,           // n bytes: true when any byte is non-zero; written as n-1 zeros and 0 or 1
    Int64,          // 8 bytes, high quadlet first, std::uint64_t
    String,         // n bytes, zero-padded text, std::string
    Bytes,          // n bytes as they stand, std::array<std::uint8_t, n>
    BytesReversed,  // n bytes in reverse order, std::array<std::uint8_t, n>
    Protected,      // read as a quadlet, written as 8 bytes: value then complement; std::uint32_t
    Local,          // no device access
};

// The kind a host type travels as when nothing else is said (the single-field reads and writes
// of CMM_Base): the fixed-width kinds.
template <class T>
inline constexpr bool kMMHasKind = false;
template <class T>
inline constexpr MMKind kMMKindOf = MMKind::Local;
#define MM_KIND_OF(T, K)                          \
    template <>                                   \
    inline constexpr bool kMMHasKind<T> = true;   \
    template <>                                   \
    inline constexpr MMKind kMMKindOf<T> = MMKind::K;
MM_KIND_OF(std::int32_t, Long)
MM_KIND_OF(std::uint32_t, Dword)
MM_KIND_OF(float, Float)
MM_KIND_OF(std::uint16_t, Word)
MM_KIND_OF(std::uint8_t, Byte)
MM_KIND_OF(std::uint64_t, Int64)
#undef MM_KIND_OF

// A field label; with arg >= 0 the text is a printf format taking that number ("Filter %d").
struct MMLabel {
    const char* text = "";
    int arg = -1;
    MMLabel(const char* t) : text(t) {}  // NOLINT: labels are written as plain literals
    MMLabel(const char* t, int a) : text(t), arg(a) {}
    std::string Text() const;
};

// One field as the panes list it (DescribeFields). value points into the area object and is of
// the host type that MMKind names; it stays valid while the area object lives.
struct MMFieldInfo {
    std::string label;
    MMKind kind = MMKind::Long;
    std::uint32_t address = 0;       // where it is read
    std::uint32_t writeAddress = 0;  // where it is written (differs only for Protected fields)
    std::uint16_t width = 0;         // bytes on the device
    unsigned flags = 0;
    const void* value = nullptr;
    bool valid = false;
    bool holds = true;  // its When holds in the present state (false only in DescribeDeclarations)
};

// A read link that has just been carried out, as an observer of ReadFields sees it.
struct MMReadLink {
    MMKind kind;
    std::uint32_t address;
    std::uint16_t width;
    unsigned flags;
    const void* value;
    bool valid;
};

// The visitor handed to Layout. Declarations are carried out in order for the operation that
// runs (see the top of this file). Default flags are mm::Rw and default values zero/empty.
class MMFields {
public:
    enum class Mode { Read, Write, Clear, List };

    void Long(std::uint32_t address, MMLabel label, MMValue<std::int32_t>& v,
              unsigned flags = mm::Rw, std::int32_t def = 0);
    void Dword(std::uint32_t address, MMLabel label, MMValue<std::uint32_t>& v,
               unsigned flags = mm::Rw, std::uint32_t def = 0);
    void Float(std::uint32_t address, MMLabel label, MMValue<float>& v, unsigned flags = mm::Rw,
               float def = 0.0f);
    void Word(std::uint32_t address, MMLabel label, MMValue<std::uint16_t>& v,
              unsigned flags = mm::Rw, std::uint16_t def = 0);
    void Byte(std::uint32_t address, MMLabel label, MMValue<std::uint8_t>& v,
              unsigned flags = mm::Rw, std::uint8_t def = 0);
    void Bool(std::uint32_t address, std::uint16_t width, MMLabel label, MMValue<bool>& v,
              unsigned flags = mm::Rw, bool def = false);
    void Int64(std::uint32_t address, MMLabel label, MMValue<std::uint64_t>& v,
               unsigned flags = mm::Rw, std::uint64_t def = 0);
    void String(std::uint32_t address, std::uint16_t width, MMLabel label,
                MMValue<std::string>& v, unsigned flags = mm::Rw, std::string_view def = {});
    void Protected(std::uint32_t readAddress, std::uint32_t writeAddress, MMLabel label,
                   MMValue<std::uint32_t>& v, unsigned flags = mm::Rw, std::uint32_t def = 0);

    template <std::size_t N>
    void Bytes(std::uint32_t address, MMLabel label, MMValue<std::array<std::uint8_t, N>>& v,
               unsigned flags = mm::Rw, const std::array<std::uint8_t, N>& def = {}) {
        static_assert(N > 0 && N <= 0xFFFF);
        Declare(Decl{MMKind::Bytes, address, address, static_cast<std::uint16_t>(N), flags,
                     &v.value, &v.valid, &OpsOf<std::array<std::uint8_t, N>>::ops, label,
                     &def});
    }
    template <std::size_t N>
    void BytesReversed(std::uint32_t address, MMLabel label,
                       MMValue<std::array<std::uint8_t, N>>& v, unsigned flags = mm::Rw,
                       const std::array<std::uint8_t, N>& def = {}) {
        static_assert(N > 0 && N <= 0xFFFF);
        Declare(Decl{MMKind::BytesReversed, address, address, static_cast<std::uint16_t>(N),
                     flags, &v.value, &v.valid, &OpsOf<std::array<std::uint8_t, N>>::ops,
                     label, &def});
    }

    // Object state that is not a device value; flags choose Compare (mm::Cmp), Copy (mm::Cpy)
    // and Clear (cleared to def unless mm::Keep). An MMValue member also gets its flag cleared.
    template <class T>
    void Local(MMLabel label, T& v, unsigned flags = 0, std::type_identity_t<T> def = T{}) {
        Declare(Decl{MMKind::Local, 0, 0, 0, flags, &v, nullptr, &OpsOf<T>::ops, label, &def});
    }
    template <class T>
    void Local(MMLabel label, MMValue<T>& v, unsigned flags = 0,
               std::type_identity_t<T> def = T{}) {
        Declare(Decl{MMKind::Local, 0, 0, 0, flags, &v.value, &v.valid, &OpsOf<T>::ops, label,
                     &def});
    }

    // The next declaration takes part in Read and Write only when cond holds.
    MMFields& When(bool cond);
    // The next declaration: when cond is false, Read and Write fold 0xE005 for it instead of
    // sending a request.
    MMFields& SupportedIf(bool cond);

    // Read fetches [address, address + length) in one request; fields inside it are decoded
    // from that block until EndBlock. A pending When(false) skips the block read. Other
    // operations ignore both.
    void Block(std::uint32_t address, std::uint16_t length);
    void EndBlock();

    // Runs fn at this point of a Read (Write) whose chain has not stopped.
    template <class Fn>
    void OnRead(Fn&& fn) {
        if (m_mode == Mode::Read && !m_stopped) fn();
    }
    template <class Fn>
    void OnWrite(Fn&& fn) {
        if (m_mode == Mode::Write && !m_stopped) fn();
    }

    Mode GetMode() const { return m_mode; }
    bool Reading() const { return m_mode == Mode::Read; }
    bool Writing() const { return m_mode == Mode::Write; }
    // True once a Read or Write link has stopped the chain.
    bool Stopped() const { return m_stopped; }

private:
    friend class CMM_Base;

    struct Ops {
        bool (*equal)(const void* a, const void* b);
        void (*assign)(void* dst, const void* src);
    };
    template <class T>
    struct OpsOf {
        static bool Equal(const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        }
        static void Assign(void* dst, const void* src) {
            *static_cast<T*>(dst) = *static_cast<const T*>(src);
        }
        static constexpr Ops ops{&Equal, &Assign};
    };

    struct Decl {
        MMKind kind;
        std::uint32_t address;
        std::uint32_t writeAddress;
        std::uint16_t width;
        unsigned flags;
        void* value;
        bool* valid;
        const Ops* ops;
        MMLabel label;
        const void* def;  // of the value's type; a std::string_view for String fields
    };
    // A field as Compare and Copy pair it with the same field of another object.
    struct Ref {
        void* value;
        const Ops* ops;
        unsigned flags;
        bool* valid;
    };

    MMFields(Mode mode, CMM_Base& area, TlvFrellIoMemMap* client);

    void Declare(const Decl& d);
    void DoRead(const Decl& d);
    void DoWrite(const Decl& d);
    void DoClear(const Decl& d);
    bool DecodeFromBlock(const Decl& d);

    Mode m_mode;
    CMM_Base& m_area;
    TlvFrellIoMemMap* m_client;
    bool m_stopped = false;
    int m_when = -1;       // -1 none pending, else the pending condition
    int m_supported = -1;  // -1 none pending, else the pending condition

    bool m_blockActive = false;
    bool m_blockOk = false;
    std::uint32_t m_blockAddress = 0;
    std::vector<std::uint8_t> m_block;

    std::vector<Ref>* m_refs = nullptr;                    // Clear: every field, in order
    std::vector<MMFieldInfo>* m_infos = nullptr;           // List
    bool m_everyDeclaration = false;  // List: every declaration, whatever When decides
    const std::function<void(const MMReadLink&)>* m_observer = nullptr;  // Read
};
