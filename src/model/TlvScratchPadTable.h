#pragma once
// The element tables of the scratch-pad table pages (32-bit integers, floats, 64-bit integers,
// strings): per element its value, a used mark and a modified mark; the texts of each view and
// the reading of an edited text back (refused with a reason, never guessed); the block reads of
// the device with their extended-block flags; the write of the ticked elements, one request each
// in ascending order up to the first failure, the settle wait and the read-back; the load from
// and the store into the tag database's scratch-pad lists.
//
// A device job works on a Clone and the page takes the values read with TakeValues. No Qt here.
//
//   integers, floats: 0..1023 in the first block, 1024..3071 in the second, 3072..10239 in the
//     third. A failed first block fails the read; 0xE005 on a later block reads as -13 (partly
//     supported) with the flags telling how far the device answered; other failures are returned.
//   64-bit integers: 1024 elements, one read; strings: 64 slots read 8 at a time.
//
// The configuration lists integers and floats 0..1023 only (no device is read); the store
// replaces the unit's objects of the listed elements and leaves those of other elements alone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "memmap/client/DeviceAddresses.h"

class CVNXStorage;
class TlvFrellIoMemMap;

namespace scratchpad {

// The value views (the integer page's combo order; the 64-bit page uses Decimal and Hex).
enum View : int { kDecimal = 0, kHex = 1, kBinary = 2 };

enum class Kind { Integers, Floats, Integers64, Strings };

inline constexpr int kTableElements = 10240;
inline constexpr int kFirstBlockElements = 1024;
inline constexpr int kSecondBlockEnd = 3072;
inline constexpr int kElements64 = 1024;
inline constexpr int kStringSlots = 64;
inline constexpr int kStringBytes = 128;

inline constexpr std::uint32_t kIntegers = mmaddr::kScratchPadIntegers;
inline constexpr std::uint32_t kIntegersSecond = mmaddr::kScratchPadIntegersHigh;
inline constexpr std::uint32_t kIntegersThird = mmaddr::kScratchPadIntegersThird;
inline constexpr std::uint32_t kFloats = mmaddr::kScratchPadFloats;
inline constexpr std::uint32_t kFloatsSecond = mmaddr::kScratchPadFloatsHigh;
inline constexpr std::uint32_t kFloatsThird = mmaddr::kScratchPadFloatsThird;
inline constexpr std::uint32_t kIntegers64 = mmaddr::kScratchPad64;
inline constexpr std::uint32_t kStrings = mmaddr::kScratchPadStrings;
inline constexpr std::uint32_t kStringSlotBytes = 130;

// Reasons of a refused text.
inline constexpr const char* kNotANumber = "not a number";
inline constexpr const char* kOutOfRange = "out of range";
inline constexpr const char* kNotBinary = "not 32 binary digits";
inline constexpr const char* kTooLong = "too long";
inline constexpr const char* kNotLatin1 = "has characters that the device cannot hold";
inline constexpr const char* kNotInFile = "has a comma or a line break, which the tag database cannot hold";
// The tag database reads a string with its leading blanks removed.
inline constexpr const char* kLeadingBlankNotInFile = "begins with a blank, which the tag database does not keep";
inline constexpr const char* kControlNotInFile =
    "has a tab or another control character, which the tag database cannot hold";

// "0xFFFF %4.4X %4.4X" of an address.
std::string AddressText(std::uint32_t address);

}  // namespace scratchpad

class TlvScratchPadTable {
public:
    // What a write of the ticked elements came to: the first failing write's code (1 when all
    // succeeded, also with none ticked) and, after a successful write, the read-back's code.
    struct WriteOutcome {
        int writeCode = 1;
        int readCode = 0;
        bool Wrote() const { return writeCode == 1; }
    };

    static std::unique_ptr<TlvScratchPadTable> Create(scratchpad::Kind kind);
    virtual ~TlvScratchPadTable() = default;

    virtual scratchpad::Kind GetKind() const = 0;
    virtual std::unique_ptr<TlvScratchPadTable> Clone() const = 0;
    // Element numbers the table holds (10240, 1024 or 64).
    int Count() const { return static_cast<int>(m_used.size()); }
    // Rows a page lists: integers and floats by the extended-block flags (the configuration
    // never reads, so it lists 1024); the others all.
    int Listed() const;
    // The address the Address column shows (for strings the characters' address).
    virtual std::uint32_t Address(int element) const = 0;

    // --- values
    // The value text in a view (strings: the text, non-printable bytes as '?').
    virtual std::string Text(int element, int view) const = 0;
    // Reads an edited text (Latin-1 bytes) in a view. False with the reason when it does not
    // parse; otherwise the element takes the value and its modified mark when the value differs
    // (changed tells which). configuration: the text goes into the tag database file.
    virtual bool TakeText(int element, std::string_view text, int view, bool configuration, bool* changed,
                          std::string* reason) = 0;
    // Value 0 (strings: empty), modified.
    virtual void Clear(int element) = 0;
    // Strings: the count the last read gave (0 for the other kinds).
    virtual int Length(int /*element*/) const { return 0; }
    // Whether the element's value text is empty (strings only can be).
    virtual bool IsEmpty(int /*element*/) const { return false; }

    bool IsUsed(int element) const { return Valid(element) && m_used[Index(element)] != 0; }
    void SetUsed(int element, bool used) {
        if (Valid(element)) m_used[Index(element)] = used ? 1 : 0;
    }
    bool IsModified(int element) const { return Valid(element) && m_modified[Index(element)] != 0; }
    bool HasSecondBlock() const { return m_second; }
    bool HasThirdBlock() const { return m_third; }
    bool Valid(int element) const { return element >= 0 && element < Count(); }

    // --- device (the client is open)
    virtual int Read(TlvFrellIoMemMap& client) = 0;
    // Whether a read result counts as success (1, and -13 except for strings).
    virtual bool ReadSucceeded(int code) const;
    // Writes one element with one request.
    virtual int WriteElement(TlvFrellIoMemMap& client, int element) const = 0;
    // The ticked elements in ascending order up to the first failure: that failure's code, 1
    // when all succeeded (also with none ticked). When the failure is a request left unanswered,
    // notWritten (when given) gets that element and the ones after it.
    int WriteElements(TlvFrellIoMemMap& client, std::vector<int> ticked, std::vector<int>* notWritten = nullptr) const;
    // WriteElements; when all succeeded the settle wait on the clock, then Read.
    WriteOutcome WriteTicked(TlvFrellIoMemMap& client, std::vector<int> ticked, platform::Clock& clock,
                             std::uint32_t settleMs = 250);
    // Values, lengths and flags of a table that was read.
    virtual void TakeValues(const TlvScratchPadTable& read) = 0;

    // --- configuration
    // The unit's stored objects of the listed elements: values, used marks.
    virtual void Load(const CVNXStorage& store, int unitId) = 0;
    // Deletes the unit's stored objects of the listed elements and appends a copy of every used
    // listed element in ascending order; objects of other elements stay.
    virtual void Store(CVNXStorage& store, int unitId) const = 0;
    // The listed elements that are modified but not used, in ascending order.
    std::vector<int> ModifiedUnused() const;
    // "(3, 7" of the question ("%s)" closes it); empty for none.
    static std::string NumberList(const std::vector<int>& numbers);

protected:
    explicit TlvScratchPadTable(int count)
        : m_used(static_cast<std::size_t>(count)), m_modified(static_cast<std::size_t>(count)) {}
    static std::size_t Index(int element) { return static_cast<std::size_t>(element); }
    void SetModified(int element) { m_modified[Index(element)] = 1; }
    void CopyMarks(const TlvScratchPadTable& other) {
        m_used = other.m_used;
        m_modified = other.m_modified;
        m_second = other.m_second;
        m_third = other.m_third;
    }

    std::vector<std::uint8_t> m_used;
    std::vector<std::uint8_t> m_modified;
    bool m_second = false;
    bool m_third = false;
};
