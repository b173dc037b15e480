#pragma once
// The base of every memory-map area class: a typed mirror of one device memory-map area
// (point configuration, PID loops, events, communication features ...), read and written
// through an open TlvFrellIoMemMap that the caller owns.
//
// AN AREA IS DECLARED AS DATA. A derived class holds its device values as MMValue<T> members
// (the value in host form plus its valid flag) and lists them once, in the order of the area's
// read chain, in its Layout function. That one list drives Read, Write, Clear, Compare, Copy
// and the field listing of the panes; the base owns the loops, the typed accessors and the
// folding of the request results.
//
// Layout runs with a different MMFields visitor for each operation. Every declaration is
// carried out as it is visited: during a Read the request of a field goes out when Layout
// reaches it, so a later declaration may use what an earlier one just read (a watched address,
// a module type that decides whether further fields exist).
//
//   class CMM_Email : public CMM_Base {
//   public:
//       MMValue<std::uint32_t> server;            // one member per device value
//       MMValue<std::int32_t> port;
//       MMValue<std::string> to;
//       MMValue<std::int32_t> timeout;
//
//       CMM_Email() { Clear(); }                  // constructors end with Clear()
//       CMM_AREA_COPY(CMM_Email)                  // copy, assignment, Compare, Copy, == and !=
//
//   protected:
//       void Layout(MMFields& f) override {
//           f.Dword (0xF1300000,     "Server IP Address", server, mm::Rw | mm::Ip4);
//           f.Long  (0xF1300004,     "Port Number", port, mm::Rw, 25);          // default 25
//           f.String(0xF1300008, 50, "TO: E-mail Address", to);
//           f.Long  (0xF13000A0,     "Timeout (milliseconds)", timeout, mm::Rw, 15000);
//       }
//   };
//
// That is the whole class: Read is Clear, ResetStatus and the four reads in order; Write is
// ResetStatus and the four writes; the result follows the folding rule below.
//
// Indexed areas pass their maximum index to the base and compute addresses from GetIndex():
//
//       CMM_CANModule() : CMM_Base(15) { Clear(); }
//       explicit CMM_CANModule(int index) : CMM_Base(15) { SetIndex(index); Clear(); }
//       void Layout(MMFields& f) override {
//           const std::uint32_t r = RecordAddress(0xF03A9000, 44);   // base + 44 * index
//           f.Long(r + 0x00, "Port Number", portNumber, mm::Rw, 22500 + 2 * IndexOr(0));
//           ...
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
//
// Steps that are not fields (presence scans, unit-type probes, command words, values derived
// after the chain) go into the hooks OnReadStart / OnWriteStart (after Clear and ResetStatus,
// before the fields) and OnReadDone / OnWriteDone (after a chain that did not stop). Each returns
// true to stop the operation with the status word (Fail(code) sets it). An area whose Read does
// not fit at all overrides Read and still uses ReadFields / WriteFields and the typed accessors.
//
// Rules: constructors end with Clear(). Layout declares the same fields in the same order
// whatever the object's state (a field that comes and goes is declared with When, not inside a
// C++ if), because Compare and Copy pair the fields of two objects by position. Read and Write
// return -1 before any request when the instance index lies above the maximum index; a copy
// keeps the maximum index of its original.
//
// Result folding. Each typed accessor makes one client call and folds its result: 1 marks the
// field valid; 0xE005 and 0xE007 (address not supported) mark it invalid and the chain goes on;
// any other result stops the chain. The operation returns the stopping code, else 1 when every
// link worked, 0xE005 when no link worked because none was supported, -13 when some were.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

// The device address result codes of the folding rule.
inline constexpr int kNotSupported = 0xE005;
inline constexpr int kUndefinedError = 0xE007;
inline constexpr int kPartlySupported = -13;
inline constexpr int kIndexOutOfRange = -1;
inline constexpr int kOutOfMemory = -8;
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
    enum class Mode { Read, Write, Clear, Collect, List };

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
        if (mode_ == Mode::Read && !stopped_) fn();
    }
    template <class Fn>
    void OnWrite(Fn&& fn) {
        if (mode_ == Mode::Write && !stopped_) fn();
    }

    Mode GetMode() const { return mode_; }
    bool Reading() const { return mode_ == Mode::Read; }
    bool Writing() const { return mode_ == Mode::Write; }
    // True once a Read or Write link has stopped the chain.
    bool Stopped() const { return stopped_; }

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
    struct Ref {
        void* value;
        const Ops* ops;
    };

    MMFields(Mode mode, CMM_Base& area, TlvFrellIoMemMap* client);

    void Declare(const Decl& d);
    void DoRead(const Decl& d);
    void DoWrite(const Decl& d);
    void DoClear(const Decl& d);
    bool DecodeFromBlock(const Decl& d);

    Mode mode_;
    CMM_Base& area_;
    TlvFrellIoMemMap* client_;
    bool stopped_ = false;
    int when_ = -1;       // -1 none pending, else the pending condition
    int supported_ = -1;  // -1 none pending, else the pending condition
    unsigned collectFlag_ = 0;

    bool blockActive_ = false;
    bool blockOk_ = false;
    std::uint32_t blockAddress_ = 0;
    std::vector<std::uint8_t> block_;

    std::vector<Ref> refs_;                               // Collect
    std::vector<MMFieldInfo>* infos_ = nullptr;           // List
    const std::function<void(const MMReadLink&)>* observer_ = nullptr;  // Read
};

class CMM_Base {
public:
    virtual ~CMM_Base();
    // Areas copy through Copy (see CMM_AREA_COPY), never member by member.
    CMM_Base(const CMM_Base&) = delete;
    CMM_Base& operator=(const CMM_Base&) = delete;

    // --- instance ------------------------------------------------------------------------------
    std::int32_t GetIndex() const { return index_; }
    // Stores the index unless it is above the maximum index (unsigned comparison; -1 as the
    // maximum accepts any index). 1 when stored, -1 when refused (the old index stays).
    int SetIndex(std::uint32_t index);
    std::int32_t GetMaxIndex() const { return maxIndex_; }
    // True when the instance index lies above the maximum index (Read and Write return -1).
    bool IndexAboveMax() const {
        return static_cast<std::uint32_t>(index_) > static_cast<std::uint32_t>(maxIndex_);
    }

    // --- outcome of the last operation ---------------------------------------------------------
    std::int32_t GetStatus() const { return status_; }
    bool NothingSucceeded() const { return nothingSucceeded_; }
    bool NotSupported() const { return notSupported_; }
    // Nothing-succeeded flag true, not-supported flag false; the status word stays.
    void ResetStatus();
    // Folds one result into the area: 1 sets *valid and counts as success; 0xE005/0xE007 clear
    // *valid and mark the area partly unsupported; anything else clears *valid and returns true
    // (stop). valid may be null.
    bool FoldResult(int result, bool* valid);
    // 1, 0xE005 when nothing was supported, -13 when part was.
    int GetFinalResult() const;
    // Takes status, both flags, instance index and maximum index.
    void CopyBaseState(const CMM_Base& other);

    // --- standard operations, driven by Layout ---------------------------------------------------
    // Index test (-1), Clear, ResetStatus, OnReadStart, the fields marked mm::Rd, OnReadDone;
    // the stopping code, else GetFinalResult.
    virtual int Read(TlvFrellIoMemMap* client);
    // Index test (-1), ResetStatus, OnWriteStart, the fields marked mm::Wr, OnWriteDone.
    virtual int Write(TlvFrellIoMemMap* client);
    // Every declared value to its default, every valid flag false (fields marked mm::Keep
    // excepted). The base state is not touched.
    void Clear();
    // The fields of the area with their addresses and current values, for the panes.
    std::vector<MMFieldInfo> DescribeFields() const;

    // --- typed field accessors ----------------------------------------------------------------------
    // One client call each; the result goes into the status word and through FoldResult, whose
    // stop is returned. Converting reads leave the destination unchanged on failure.
    bool ReadFieldBlock(TlvFrellIoMemMap* client, std::uint32_t address, void* data, int length,
                        bool* valid);
    bool WriteFieldBlock(TlvFrellIoMemMap* client, std::uint32_t address, const void* data,
                         int length, bool* valid);
    bool ReadFieldBlockReversed(TlvFrellIoMemMap* client, std::uint32_t address, void* data,
                                int length, bool* valid);
    bool WriteFieldBlockReversed(TlvFrellIoMemMap* client, std::uint32_t address,
                                 const void* data, int length, bool* valid);
    bool ReadFieldLong(TlvFrellIoMemMap* client, std::uint32_t address, std::int32_t* value,
                       bool* valid);
    bool WriteFieldLong(TlvFrellIoMemMap* client, std::uint32_t address, std::int32_t value,
                        bool* valid);
    bool ReadFieldDword(TlvFrellIoMemMap* client, std::uint32_t address, std::uint32_t* value,
                        bool* valid);
    bool WriteFieldDword(TlvFrellIoMemMap* client, std::uint32_t address, std::uint32_t value,
                         bool* valid);
    bool ReadFieldFloat(TlvFrellIoMemMap* client, std::uint32_t address, float* value,
                        bool* valid);
    bool WriteFieldFloat(TlvFrellIoMemMap* client, std::uint32_t address, float value,
                         bool* valid);
    bool ReadFieldWord(TlvFrellIoMemMap* client, std::uint32_t address, std::uint16_t* value,
                       bool* valid);
    bool WriteFieldWord(TlvFrellIoMemMap* client, std::uint32_t address, std::uint16_t value,
                        bool* valid);
    bool ReadFieldByte(TlvFrellIoMemMap* client, std::uint32_t address, std::uint8_t* value,
                       bool* valid);
    bool WriteFieldByte(TlvFrellIoMemMap* client, std::uint32_t address, std::uint8_t value,
                        bool* valid);
    bool ReadFieldBool(TlvFrellIoMemMap* client, std::uint32_t address, bool* value, int length,
                       bool* valid);
    bool WriteFieldBool(TlvFrellIoMemMap* client, std::uint32_t address, bool value, int length,
                        bool* valid);
    bool ReadFieldInt64(TlvFrellIoMemMap* client, std::uint32_t address, std::uint64_t* value,
                        bool* valid);
    bool WriteFieldInt64(TlvFrellIoMemMap* client, std::uint32_t address, std::uint64_t value,
                         bool* valid);
    bool ReadFieldString(TlvFrellIoMemMap* client, std::uint32_t address, std::string* value,
                         int length, bool* valid);
    bool WriteFieldString(TlvFrellIoMemMap* client, std::uint32_t address,
                          std::string_view value, int length, bool* valid);
    // The command word of the GSM terminal areas, a quadlet at 0xF033423C.
    bool WriteCommitFlag(TlvFrellIoMemMap* client, std::uint32_t value, bool* valid);

    static constexpr std::uint32_t kCommitFlagAddress = 0xF033423C;

protected:
    // maxIndex -1 accepts any index (single-instance areas). copiesIndex: whether Copy takes the
    // other object's instance index.
    explicit CMM_Base(std::int32_t maxIndex = -1, bool copiesIndex = true);
    // The copy constructor's part of the base: the initial state, but the other object's table
    // size, so a copy can never address past its table.
    struct CopyLimitsTag {};
    static constexpr CopyLimitsTag kCopyLimits{};
    CMM_Base(const CMM_Base& other, CopyLimitsTag);

    // The fields of the area, in the order of its read chain (see the top of this file).
    virtual void Layout(MMFields& f) = 0;

    // Hooks of the standard Read and Write; each returns true to stop the operation with the
    // status word (use Fail to set it). The defaults do nothing.
    virtual bool OnReadStart(TlvFrellIoMemMap* client);
    virtual bool OnReadDone(TlvFrellIoMemMap* client);
    virtual bool OnWriteStart(TlvFrellIoMemMap* client);
    virtual bool OnWriteDone(TlvFrellIoMemMap* client);

    // The chains on their own, for areas that write Read or Write themselves. Each returns the
    // stop of the chain. The observer sees every read link after it was carried out.
    bool ReadFields(TlvFrellIoMemMap* client,
                    const std::function<void(const MMReadLink&)>* observer = nullptr);
    bool WriteFields(TlvFrellIoMemMap* client);

    // Field-wise Compare and Copy over the fields marked mm::Cmp / mm::Cpy. The other object
    // must be of the same class. CopyFields also takes the instance index when the class copies
    // it; neither touches valid flags or the maximum index.
    bool CompareFields(const CMM_Base& other) const;
    void CopyFields(const CMM_Base& other);

    void SetMaxIndex(std::int32_t maxIndex) { maxIndex_ = maxIndex; }
    // Sets the nothing-succeeded flag again, so that the reads made so far (presence scans,
    // scratch-pad bits) do not count as the area's success.
    void MarkNothingSucceeded() { nothingSucceeded_ = true; }
    // Stores a local failure in the status word; returns true (stop).
    bool Fail(int code) {
        status_ = code;
        return true;
    }
    // Stores a result in the status word without folding it (a probe whose result the area
    // reports but does not count).
    void SetStatus(int code) { status_ = code; }

    // base + stride * instance index: the record of this instance in a table at base. An index
    // above the maximum (e.g. -1 unset) gives record 0; Read and Write refuse such an index
    // before any request, so only Clear and the listing see that address.
    std::uint32_t RecordAddress(std::uint32_t base, std::uint32_t stride) const {
        return base + stride * static_cast<std::uint32_t>(IndexOr(0));
    }
    // The instance index, or fallback when the index is above the maximum (e.g. -1 unset).
    std::int32_t IndexOr(std::int32_t fallback) const { return IndexAboveMax() ? fallback : index_; }

private:
    friend class MMFields;
    bool RunLayout(MMFields& f) const;
    bool Folded(int result, bool* valid) {
        status_ = result;
        return FoldResult(result, valid);
    }

    std::int32_t status_ = 1;
    bool nothingSucceeded_ = true;
    bool notSupported_ = false;
    std::int32_t index_ = -1;
    std::int32_t maxIndex_ = -1;
    bool copiesIndex_ = true;
};

// The copy members of an area class X that follows the standard set: the copy constructor
// (Clear, then Copy; the copy keeps the other object's maximum index and starts with all valid
// flags false), operator= (Copy unless self; the base state stays), Compare, Copy and the
// comparison operators. A class whose Compare or Copy needs more than its mm::Cmp / mm::Cpy
// fields writes these members itself. CMM_AREA_COPY_FROM names the direct base of a class that
// stands on an intermediate area class; that class passes the tag on to CMM_Base:
//     Mid(const Mid& other, CMM_Base::CopyLimitsTag tag) : CMM_Base(other, tag) {}
#define CMM_AREA_COPY_FROM(X, Base)                                        \
    X(const X& other) : Base(other, CMM_Base::kCopyLimits) {               \
        Clear();                                                           \
        Copy(other);                                                       \
    }                                                                      \
    X& operator=(const X& other) {                                         \
        if (this != &other) Copy(other);                                   \
        return *this;                                                      \
    }                                                                      \
    bool Compare(const X& other) const { return CompareFields(other); }    \
    void Copy(const X& other) { CopyFields(other); }                       \
    bool operator==(const X& other) const { return Compare(other); }       \
    bool operator!=(const X& other) const { return !Compare(other); }
#define CMM_AREA_COPY(X) CMM_AREA_COPY_FROM(X, CMM_Base)

// --- shared byte-order and value functions ------------------------------------------------------

// True when all eight exponent bits are set (NaN or infinity); panes then show "NaN".
bool IsNaN(float value);
// dst[i] = src[length - 1 - i]: device byte order to host order and back.
void CopyBytesReversed(void* dst, const void* src, unsigned length);
// *dst = any byte non-zero.
void BytesToBool(bool* dst, const std::uint8_t* src, unsigned length);
// length - 1 zero bytes and a last byte 1 or 0; nothing for length 0.
void FillBoolBytes(std::uint8_t* dst, bool value, unsigned length);
// Zero-fills length bytes, then copies at most length characters of the text.
void CopyTextZeroPadded(std::uint8_t* dst, std::string_view text, unsigned length);
// The bytes up to the first zero byte, at most length.
std::string TextFromBytes(const std::uint8_t* src, unsigned length);

// --- texts of device codes ----------------------------------------------------------------------
// A code whose texts are a table indexed from 0: texts[code], else fallback.
template <std::size_t N, std::integral Code>
const char* TableText(const char* const (&texts)[N], Code code, const char* fallback = "") {
    return std::cmp_greater_equal(code, 0) && std::cmp_less(code, N)
               ? texts[static_cast<std::size_t>(code)]
               : fallback;
}
// A code without a text, shown as the device's signed quadlet in angle brackets: "<-1>".
std::string UnknownCodeText(std::int32_t code);
// texts[code], else UnknownCodeText of the code.
template <std::size_t N, std::integral Code>
std::string TableTextOrCode(const char* const (&texts)[N], Code code) {
    return std::cmp_greater_equal(code, 0) && std::cmp_less(code, N)
               ? std::string(texts[static_cast<std::size_t>(code)])
               : UnknownCodeText(static_cast<std::int32_t>(code));
}

// --- unit-type probes ---------------------------------------------------------------------------
// The I/O unit's type code is the quadlet at 0xF0300020. Each probe reads it, returns the read's
// result and, only when that is 1, sets *inSet (after a failed read it is left as it was). The
// probes do not fold into any area's status.

inline constexpr std::uint32_t kUnitTypeAddress = 0xF0300020;

bool IsControlEngineUnitType(std::uint32_t unitType);
bool UsesShortPppStatesUnitType(std::uint32_t unitType);
bool IsNewerFamilyUnitType(std::uint32_t unitType);
bool IsUnitTypeSetC(std::uint32_t unitType);
bool IsUnitTypeSetD(std::uint32_t unitType);
bool IsPppStatusFlagUnitType(std::uint32_t unitType);

int ReadIsControlEngineUnit(TlvFrellIoMemMap* client, bool* inSet);
int ReadUsesShortPppStates(TlvFrellIoMemMap* client, bool* inSet);
int ReadIsNewerFamilyUnit(TlvFrellIoMemMap* client, bool* inSet);
int ReadIsUnitTypeSetC(TlvFrellIoMemMap* client, bool* inSet);
int ReadIsUnitTypeSetD(TlvFrellIoMemMap* client, bool* inSet);
int ReadIsPppStatusFlagUnit(TlvFrellIoMemMap* client, bool* inSet);

// Set *present false, read one quadlet, set it true when the read worked; return the result.
int ProbeQuadletF1001000(TlvFrellIoMemMap* client, bool* present);
int ProbeQuadletF0100000(TlvFrellIoMemMap* client, bool* present);
