/*
 * Implements the scratch-pad tables as three instantiations of one numeric template plus a string
 * table, all handed out by Create. Each numeric kind supplies a traits struct with its value type,
 * element count, block addresses and its text, parse, read and write routines. NumericTable
 * therefore holds only the values, while the base class holds the used and modified marks and the
 * extended-block flags. Edited text flows through TakeText into the values. Read fills the values
 * from the device, WriteElement and WriteElements send them back, and Load and Store move them to
 * and from the CVNXStorage lists.
 */
#include "model/TlvScratchPadTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/util/ConversionUtils.h"
#include "model/IoUnitChecks.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "model/CVNXStorage.h"
#include "model/TlvScratchPadString.h"
#include "model/TlvScratchPadValue.h"

using namespace scratchpad;

namespace scratchpad {

// Splits the address into its upper and lower 16 bits, each shown as four upper-case hex digits
// after a fixed prefix: 0x00120034 gives "0xFFFF 0012 0034".
std::string AddressText(std::uint32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "0xFFFF %4.4X %4.4X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFF));
    return text;
}

}  // namespace scratchpad

namespace {

// Only space and tab count as blanks, so any other whitespace, such as a line break, makes a
// number text refuse to parse.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Removes blanks anywhere in the text, not only at the ends, so hex and binary texts may be
// grouped: "00FF 00FF" becomes "00FF00FF".
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!IsBlank(c)) out.push_back(c);
    return out;
}

// A signed decimal within [low, high]: blanks around it and one leading sign allowed.
bool ParseSigned(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value, std::string* reason) {
    // Trims first because from_chars accepts a leading '-' but neither blanks nor '+'.
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Refuses an empty text, and a second '+' left after one was removed, as in "++5", as not a
    // number.
    if (text.empty() || text.front() == '+') {
        *reason = kNotANumber;
        return false;
    }
    std::int64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // When every character was taken as a digit but the value overflows int64, the refusal is out
    // of range rather than not a number.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        *reason = kOutOfRange;
        return false;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        *reason = kNotANumber;
        return false;
    }
    // Applies the caller's range: for 32-bit integers "2147483648" parses as an int64 but is
    // refused here as out of range.
    if (parsed < low || parsed > high) {
        *reason = kOutOfRange;
        return false;
    }
    value = parsed;
    return true;
}

// Hexadecimal digits (blanks anywhere, an "0x" in front) of at most maxDigits.
bool ParseHex(std::string_view text, int maxDigits, std::uint64_t& value, std::string* reason) {
    // Leading zeros do not count towards maxDigits: with 8 allowed, "0x 0000 FFFF FFFF" passes,
    // while "1 0000 0000" has 9 significant digits and is out of range.
    std::string digits = WithoutBlanks(text);
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.erase(0, 2);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        *reason = kNotANumber;
        return false;
    }
    // npos means the digits are all zeros, which skips the digit count and parses as 0.
    const auto significant = digits.find_first_not_of('0');
    if (significant != std::string::npos && static_cast<int>(digits.size() - significant) > maxDigits) {
        *reason = kOutOfRange;
        return false;
    }
    std::uint64_t parsed = 0;
    // Callers pass 8 or 16 as maxDigits, so a text that passed the count fits in 64 bits and the
    // result of from_chars is not inspected.
    std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
    value = parsed;
    return true;
}

// Eight upper-case hex digits, zero-padded: 255 gives "000000FF".
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%8.8X", static_cast<unsigned>(value));
    return text;
}

// --- the three numeric kinds -----------------------------------------------------------------

struct IntegerTraits {
    using Value = std::int32_t;
    using Object = TlvScratchPadInteger;
    static constexpr Kind kKind = Kind::Integers;
    static constexpr int kCount = kTableElements;
    static constexpr std::array<std::uint32_t, 3> kBlocks{kIntegers, kIntegersSecond, kIntegersThird};

    // The hex and binary views show the two's-complement bit pattern of the value: -1 shows as "0x
    // FFFFFFFF".
    static std::string Text(Value v, int view) {
        const auto word = static_cast<std::uint32_t>(v);
        if (view == kHex) return "0x " + Hex8(word);
        if (view == kBinary) return FormatBitString(word);
        return std::to_string(v);
    }
    static bool Parse(std::string_view text, int view, Value& v, std::string* reason) {
        // A hex text is taken as the raw 32-bit pattern with no sign, so "0x FFFFFFFF" reads back
        // as -1.
        if (view == kHex) {
            std::uint64_t word = 0;
            if (!ParseHex(text, 8, word, reason)) return false;
            v = static_cast<Value>(static_cast<std::uint32_t>(word));
            return true;
        }
        if (view == kBinary) {
            // The binary view needs exactly 32 digits of 0 and 1 once blanks are removed; anything
            // else is refused before ParseBitString is asked.
            const std::string digits = WithoutBlanks(text);
            std::uint32_t word = 0;
            if (digits.size() != 32 || digits.find_first_not_of("01") != std::string::npos ||
                !ParseBitString(digits, word)) {
                *reason = kNotBinary;
                return false;
            }
            v = static_cast<Value>(word);
            return true;
        }
        std::int64_t parsed = 0;
        // Parses as int64 with the int32 limits, so the narrowing cast below cannot lose bits.
        if (!ParseSigned(text, std::numeric_limits<Value>::min(), std::numeric_limits<Value>::max(), parsed, reason))
            return false;
        v = static_cast<Value>(parsed);
        return true;
    }
    static int ReadArray(TlvFrellIoMemMap& c, std::uint32_t a, int n, Value* v) {
        return c.ReadQuadletArray(a, static_cast<std::uint16_t>(n), v);
    }
    static int Write(TlvFrellIoMemMap& c, std::uint32_t a, Value v) {
        return c.WriteQuadlet(a, static_cast<std::uint32_t>(v));
    }
    static bool Differs(Value a, Value b) { return a != b; }
};

struct FloatTraits {
    using Value = float;
    using Object = TlvScratchPadFloat;
    static constexpr Kind kKind = Kind::Floats;
    static constexpr int kCount = kTableElements;
    static constexpr std::array<std::uint32_t, 3> kBlocks{kFloats, kFloatsSecond, kFloatsThird};

    // Formats the float widened to double with eight significant digits and ignores the view
    // argument. A formatting failure yields an empty text.
    static std::string Text(Value v, int) {
        // "%1.8g" in the C locale.
        char text[64];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::general, 8);
        return error == std::errc() ? std::string(text, end) : std::string();
    }
    static bool Parse(std::string_view text, int, Value& v, std::string* reason) {
        text = Trimmed(text);
        // One leading '+' is removed because from_chars does not accept it. The general format
        // also refuses hex floats such as "0x1p3".
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        double parsed = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
        // An empty or only partly consumed text is not a number even when from_chars reported
        // overflow: "1e999x" is not a number, while "1e999" is out of range.
        if (text.empty() || end != text.data() + text.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            *reason = kNotANumber;
            return false;
        }
        // Besides a double overflow, a parsed value that FloatHoldsValue rejects is also out of
        // range, checked before the narrowing cast.
        if (error == std::errc::result_out_of_range || !FloatHoldsValue(parsed)) {
            *reason = kOutOfRange;
            return false;
        }
        v = static_cast<float>(parsed);
        return true;
    }
    static int ReadArray(TlvFrellIoMemMap& c, std::uint32_t a, int n, Value* v) {
        return c.ReadFloatArray(a, static_cast<std::uint16_t>(n), v);
    }
    static int Write(TlvFrellIoMemMap& c, std::uint32_t a, Value v) { return c.WriteFloat(a, v); }
    // A NaN differs from everything.
    static bool Differs(Value a, Value b) { return !(a == b); }
};

struct Integer64Traits {
    using Value = std::int64_t;
    using Object = TlvScratchPad64BitInteger;
    static constexpr Kind kKind = Kind::Integers64;
    static constexpr int kCount = kElements64;
    static constexpr std::array<std::uint32_t, 1> kBlocks{kIntegers64};

    static std::string Text(Value v, int view) {
        if (view == kHex) {
            const auto word = static_cast<std::uint64_t>(v);
            // Shows the high word and then the low word with two blanks between them: 1 gives "0x
            // 00000000  00000001". ParseHex strips those blanks, so the text reads back unchanged.
            return "0x " + Hex8(static_cast<std::uint32_t>(word >> 32)) + "  " + Hex8(static_cast<std::uint32_t>(word));
        }
        return std::to_string(v);
    }
    static bool Parse(std::string_view text, int view, Value& v, std::string* reason) {
        if (view == kHex) {
            std::uint64_t word = 0;
            // Up to 16 significant hex digits are taken as the raw 64-bit pattern, so sixteen F's
            // read back as -1.
            if (!ParseHex(text, 16, word, reason)) return false;
            v = static_cast<Value>(word);
            return true;
        }
        // There is no binary branch here, so any view other than hex parses as decimal, matching
        // Text.
        return ParseSigned(text, std::numeric_limits<Value>::min(), std::numeric_limits<Value>::max(), v, reason);
    }
    static int Write(TlvFrellIoMemMap& c, std::uint32_t a, Value v) {
        // Eight bytes, the most significant first.
        std::uint8_t bytes[8];
        const auto word = static_cast<std::uint64_t>(v);
        // Byte i takes bits 63-8i and below: 0x0102030405060708 is sent as 01, 02, ... 08.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(word >> (56 - 8 * i));
        return c.WriteBlock(a, sizeof bytes, bytes);
    }
    static bool Differs(Value a, Value b) { return a != b; }
};

template <class Traits>
class NumericTable final : public TlvScratchPadTable {
public:
    using Value = typename Traits::Value;
    // The base class sizes the used and modified marks to the same count as m_values, so Index(e)
    // is in range in all three vectors for any Valid element.
    NumericTable() : TlvScratchPadTable(Traits::kCount), m_values(static_cast<std::size_t>(Traits::kCount)) {}

    Kind GetKind() const override { return Traits::kKind; }
    std::unique_ptr<TlvScratchPadTable> Clone() const override { return std::make_unique<NumericTable>(*this); }

    std::uint32_t Address(int e) const override {
        const auto& b = Traits::kBlocks;
        // Single-block kinds use 8-byte elements from one base. The other kinds use 4-byte
        // elements, the first 1024 from the first base and all later ones offset from the second:
        // element 5 gives b[0] + 20 and element 1030 gives b[1] + 24.
        if constexpr (Traits::kBlocks.size() == 1) {
            return b[0] + 8 * static_cast<std::uint32_t>(e);
        } else {
            if (e < kFirstBlockElements) return b[0] + 4 * static_cast<std::uint32_t>(e);
            return b[1] + 4 * static_cast<std::uint32_t>(e - kFirstBlockElements);
        }
    }

    std::string Text(int e, int view) const override {
        return Valid(e) ? Traits::Text(m_values[Index(e)], view) : std::string();
    }

    bool TakeText(int e, std::string_view text, int view, bool, bool* changed, std::string* reason) override {
        // The changed flag is cleared before any check, so a refusal reports no change. An invalid
        // element returns false without setting a reason.
        if (changed) *changed = false;
        std::string ignored;
        if (!Valid(e)) return false;
        Value v{};
        // When no reason pointer is given, parse errors go to a local sink. A failed parse leaves
        // the value and the marks untouched.
        if (!Traits::Parse(text, view, v, reason ? reason : &ignored)) return false;
        // Only a differing value sets the modified mark, so retyping the same number changes
        // nothing. A float NaN always counts as a change.
        if (Traits::Differs(v, m_values[Index(e)])) {
            m_values[Index(e)] = v;
            SetModified(e);
            if (changed) *changed = true;
        }
        return true;
    }

    // Unlike TakeText, Clear marks the element modified even when it already held zero.
    void Clear(int e) override {
        if (!Valid(e)) return;
        m_values[Index(e)] = Value{};
        SetModified(e);
    }

    int Read(TlvFrellIoMemMap& client) override {
        if constexpr (Traits::kBlocks.size() == 1) {
            // The 64-bit kind reads all 1024 elements in one call and never touches the block
            // flags.
            return client.ReadScratchPad64BitIntegers(0, kElements64, m_values);
        } else {
            // The flags are reset so that after a failure they name exactly the blocks that
            // answered. Values of blocks not read keep what the table held before.
            m_second = m_third = false;
            const auto& b = Traits::kBlocks;
            // A failure of the first block returns its code unchanged, with both flags false.
            int result = Traits::ReadArray(client, b[0], kFirstBlockElements, m_values.data());
            if (result != kMemMapSuccess) return result;
            // Reads elements 1024..3071, which is 2048 values, into the part of the vector that
            // follows the first block.
            result = Traits::ReadArray(client, b[1], kSecondBlockEnd - kFirstBlockElements,
                                       m_values.data() + kFirstBlockElements);
            if (result == kMemMapSuccess) {
                m_second = true;
                // Reads the remaining 7168 elements, 3072..10239.
                result = Traits::ReadArray(client, b[2], kTableElements - kSecondBlockEnd,
                                           m_values.data() + kSecondBlockEnd);
                if (result == kMemMapSuccess) {
                    m_third = true;
                    return result;
                }
            }
            // A later block that is not supported becomes the partly-supported code, and Listed
            // then shows 1024 or 3072 rows from the flags. Any other failure code passes through
            // unchanged.
            return result == kMemMapNotSupported ? kMemMapPartlySupported : result;
        }
    }

    int WriteElement(TlvFrellIoMemMap& client, int e) const override {
        // An invalid element returns the index error without sending a request.
        if (!Valid(e)) return kMemMapIndexOutOfRange;
        return Traits::Write(client, Address(e), m_values[Index(e)]);
    }

    void TakeValues(const TlvScratchPadTable& read) override {
        // The read table must be of this same instantiation, normally a Clone. Only values and
        // flags are taken, so the page's used and modified marks survive a read.
        const auto& other = static_cast<const NumericTable&>(read);
        m_values = other.m_values;
        m_second = other.m_second;
        m_third = other.m_third;
    }

    void Load(const CVNXStorage& store, int unitId) override {
        // Bounded by Listed, so an integer or float table that never read the device takes only
        // elements 0..1023 and skips stored objects with higher indexes. Every element loaded
        // becomes used.
        const int listed = Listed();
        for (const auto* object : store.Objects<typename Traits::Object>().OfUnit(unitId)) {
            if (object->index < 0 || object->index >= listed) continue;
            m_values[Index(object->index)] = object->value;
            m_modified[Index(object->index)] = object->modified != 0;
            m_used[Index(object->index)] = 1;
        }
    }

    void Store(CVNXStorage& store, int unitId) const override {
        auto& list = store.Objects<typename Traits::Object>();
        const int listed = Listed();
        for (int i = 0; i < list.GetSize(); ++i) {
            const auto* object = list.GetAt(i);
            // Only this unit's objects within the listed range are deleted. Objects of other
            // units, and objects with higher indexes, are kept.
            if (object && object->ownerUnitId == unitId && object->index >= 0 && object->index < listed) list.DeleteAt(i);
        }
        for (int e = 0; e < listed; ++e) {
            if (!m_used[Index(e)]) continue;
            auto object = std::make_unique<typename Traits::Object>(unitId, e);
            object->value = m_values[Index(e)];
            object->modified = m_modified[Index(e)];
            list.Add(std::move(object));
        }
    }

private:
    std::vector<Value> m_values;
};

// --- strings ---------------------------------------------------------------------------------

class StringTable final : public TlvScratchPadTable {
public:
    // m_lengths keeps the length the device reported, which can differ from the size of the stored
    // text.
    StringTable() : TlvScratchPadTable(kStringSlots), m_texts(kStringSlots), m_lengths(kStringSlots) {}

    Kind GetKind() const override { return Kind::Strings; }
    std::unique_ptr<TlvScratchPadTable> Clone() const override { return std::make_unique<StringTable>(*this); }
    std::uint32_t Address(int e) const override {
        // Slots lie kStringSlotBytes apart and the added 2 lands on the characters: slot 1 gives
        // kStrings + 132.
        return kStrings + 2 + kStringSlotBytes * static_cast<std::uint32_t>(e);
    }

    std::string Text(int e, int) const override {
        if (!Valid(e)) return {};
        std::string shown = m_texts[Index(e)];
        for (char& c : shown) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes below 0x20 and in 0x7F..0x9F show as '?', so "A\tB" shows as "A?B". Bytes from
            // 0xA0 up pass through as Latin-1.
            if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) c = '?';
        }
        return shown;
    }

    bool TakeText(int e, std::string_view text, int, bool configuration, bool* changed, std::string* reason) override {
        if (changed) *changed = false;
        if (!Valid(e)) return false;
        std::string ignored;
        std::string& why = reason ? *reason : ignored;
        // The 128-byte limit applies to every edit, and exactly 128 is allowed. The three checks
        // that follow apply only to texts going into the tag database file, and the first one that
        // matches gives the reason.
        if (text.size() > static_cast<std::size_t>(kStringBytes)) {
            why = kTooLong;
            return false;
        }
        if (configuration && text.find_first_of(",\r\n") != std::string_view::npos) {
            why = kNotInFile;
            return false;
        }
        if (configuration && HasControlCharacter(text)) {
            why = kControlNotInFile;
            return false;
        }
        if (configuration && !text.empty() && text.front() == ' ') {
            why = kLeadingBlankNotInFile;
            return false;
        }
        // Compares against the stored text, not the device length, and sets the length to the size
        // of the new text.
        if (text != m_texts[Index(e)]) {
            m_texts[Index(e)] = std::string(text);
            m_lengths[Index(e)] = static_cast<int>(text.size());
            SetModified(e);
            if (changed) *changed = true;
        }
        return true;
    }

    void Clear(int e) override {
        if (!Valid(e)) return;
        m_texts[Index(e)].clear();
        m_lengths[Index(e)] = 0;
        SetModified(e);
    }

    int Length(int e) const override { return Valid(e) ? m_lengths[Index(e)] : 0; }
    bool IsEmpty(int e) const override { return !Valid(e) || m_texts[Index(e)].empty(); }
    // Strings accept only full success, so the partly-supported code counts as a failure for them.
    bool ReadSucceeded(int code) const override { return code == kMemMapSuccess; }

    int Read(TlvFrellIoMemMap& client) override {
        // Eight requests of eight slots cover all 64 slots. A failing request returns at once,
        // leaving earlier slots updated and later ones as they were.
        constexpr int kPerRead = 8;
        std::array<TlvScratchPadStringSlot, kPerRead> slots{};
        for (int first = 0; first < kStringSlots; first += kPerRead) {
            const int result = client.ReadScratchPadStrings(first, kPerRead, slots);
            if (result != kMemMapSuccess) return result;
            for (int i = 0; i < kPerRead; ++i) {
                const TlvScratchPadStringSlot& slot = slots[static_cast<std::size_t>(i)];
                // The length is read as signed 16-bit, and a negative count or one over 128 is
                // clamped to 128. The text stops at the first NUL within the count, while
                // m_lengths keeps the count: length 5 with bytes "ab\0cd" gives text "ab" and
                // Length 5.
                int count = static_cast<std::int16_t>(slot.length);
                if (count < 0 || count > kStringBytes) count = kStringBytes;
                const auto* bytes = reinterpret_cast<const char*>(slot.text.data());
                const auto end = std::find(bytes, bytes + count, '\0');
                m_texts[Index(first + i)].assign(bytes, end);
                m_lengths[Index(first + i)] = count;
            }
        }
        return kMemMapSuccess;
    }

    int WriteElement(TlvFrellIoMemMap& client, int e) const override {
        if (!Valid(e)) return kMemMapIndexOutOfRange;
        // The slot is zero-initialised, so bytes past the text are zero. The length field is the
        // copied count, at most 128.
        std::array<TlvScratchPadStringSlot, 1> slot{};
        const std::string& text = m_texts[Index(e)];
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(kStringBytes));
        slot[0].length = static_cast<std::uint16_t>(count);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), count, slot[0].text.begin());
        return client.WriteScratchPadStrings(e, 1, slot);
    }

    void TakeValues(const TlvScratchPadTable& read) override {
        // Takes texts and lengths only. Strings have no block flags, and the marks stay the
        // page's.
        const auto& other = static_cast<const StringTable&>(read);
        m_texts = other.m_texts;
        m_lengths = other.m_lengths;
    }

    void Load(const CVNXStorage& store, int unitId) override {
        for (const TlvScratchPadString* object : store.Objects<TlvScratchPadString>().OfUnit(unitId)) {
            // Uses Valid rather than Listed, since all 64 slots are always listed.
            if (!Valid(object->index)) continue;
            m_texts[Index(object->index)] = object->text;
            m_lengths[Index(object->index)] = static_cast<int>(object->text.size());
            m_modified[Index(object->index)] = object->modified != 0;
            m_used[Index(object->index)] = 1;
        }
    }

    void Store(CVNXStorage& store, int unitId) const override {
        auto& list = store.Objects<TlvScratchPadString>();
        for (int i = 0; i < list.GetSize(); ++i) {
            const auto* object = list.GetAt(i);
            // Deletes this unit's objects with valid slot indexes. Each used slot then gets a new
            // object whose length is set from the text, not from the device count.
            if (object && object->GetId() == unitId && Valid(object->index)) list.DeleteAt(i);
        }
        for (int e = 0; e < kStringSlots; ++e) {
            if (!m_used[Index(e)]) continue;
            auto object = std::make_unique<TlvScratchPadString>(unitId, e);
            object->text = m_texts[Index(e)];
            object->length = static_cast<int>(object->text.size());
            object->modified = m_modified[Index(e)];
            list.Add(std::move(object));
        }
    }

private:
    std::vector<std::string> m_texts;
    std::vector<int> m_lengths;
};

}  // namespace

// Every Kind has a case, so the trailing nullptr is reached only for a value outside the
// enumeration.
std::unique_ptr<TlvScratchPadTable> TlvScratchPadTable::Create(Kind kind) {
    switch (kind) {
        case Kind::Integers:
            return std::make_unique<NumericTable<IntegerTraits>>();
        case Kind::Floats:
            return std::make_unique<NumericTable<FloatTraits>>();
        case Kind::Integers64:
            return std::make_unique<NumericTable<Integer64Traits>>();
        case Kind::Strings:
            return std::make_unique<StringTable>();
    }
    return nullptr;
}

int TlvScratchPadTable::Listed() const {
    const Kind kind = GetKind();
    if (kind != Kind::Integers && kind != Kind::Floats) return Count();
    // Read sets the third flag only after the second, so both flags give 10240 rows and the second
    // alone gives 3072. Neither flag gives 1024, which is what a table that never read the device
    // shows.
    if (m_second && m_third) return kTableElements;
    return m_second ? kSecondBlockEnd : kFirstBlockElements;
}

// Numeric tables accept whatever DeviceAnswered accepts; StringTable overrides this to accept full
// success only.
bool TlvScratchPadTable::ReadSucceeded(int code) const { return DeviceAnswered(code); }

int TlvScratchPadTable::WriteElements(TlvFrellIoMemMap& client, std::vector<int> ticked,
                                      std::vector<int>* notWritten) const {
    // ticked is a copy, so sorting it and removing duplicates leaves the caller's vector alone:
    // {7, 3, 7} is written as 3 and then 7.
    std::sort(ticked.begin(), ticked.end());
    ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
    for (auto element = ticked.begin(); element != ticked.end(); ++element) {
        const int code = WriteElement(client, *element);
        if (code == kMemMapSuccess) continue;
        // notWritten is filled only on a connection loss, with the failing element and all
        // elements after it. It is left untouched on success and on other failures.
        if (notWritten && IsMemMapConnectionLoss(code)) notWritten->assign(element, ticked.end());
        return code;
    }
    return kMemMapSuccess;
}

TlvScratchPadTable::WriteOutcome TlvScratchPadTable::WriteTicked(TlvFrellIoMemMap& client, std::vector<int> ticked,
                                                                 platform::Clock& clock, std::uint32_t settleMs) {
    WriteOutcome outcome;
    outcome.writeCode = WriteElements(client, std::move(ticked));
    // The read happens only when every write succeeded; otherwise readCode stays 0.
    if (!outcome.Wrote()) return outcome;
    // The settle wait comes before the read-back, which replaces this table's values and block
    // flags with the device's.
    clock.Sleep(settleMs);
    outcome.readCode = Read(client);
    return outcome;
}

std::vector<int> TlvScratchPadTable::ModifiedUnused() const {
    std::vector<int> out;
    const int listed = Listed();
    // Only listed elements are checked, so modified marks beyond the listed rows are never
    // reported.
    for (int e = 0; e < listed; ++e)
        if (!m_used[Index(e)] && m_modified[Index(e)]) out.push_back(e);
    return out;
}

std::string TlvScratchPadTable::NumberList(const std::vector<int>& numbers) {
    if (numbers.empty()) return {};
    std::string text = "(";
    for (const int n : numbers) text += std::to_string(n) + ", ";
    // Each number is followed by ", " and the last two characters are cut, leaving the closing
    // parenthesis to the caller's format.
    text.resize(text.size() - 2);
    return text;
}
