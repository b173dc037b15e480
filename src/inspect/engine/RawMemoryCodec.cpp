/*
 * Converts between raw big-endian memory bytes and the cell texts of a raw-memory grid, one
 * element type at a time. A type constant indexes the type table, which gives the name, the
 * element size and the maximum length. The address and length parsers check what the user types.
 * FormatElement turns one element's bytes into its cell text, and ParseElement writes a cell text
 * back into the bytes, refusing input the type cannot hold.
 */
#include "inspect/engine/RawMemoryCodec.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/util/ConversionUtils.h"

namespace raw_memory {

namespace {

// Rows are indexed by the type constants used in the switches below, so their order must stay as
// it is; each row's element size times its maximum length is 1024 bytes.
constexpr TypeInfo kTypes[kTypeCount] = {
    {"Byte", 1, 1024, 1, 2},
    {"32-Bit Integer", 4, 256, 1, 10},
    {"32-Bit Integer (Hex)", 4, 256, 2, 8},
    {"32-Bit Integer (Binary)", 4, 256, 3, 38},
    {"64-Bit Integer", 8, 128, 1, 20},
    {"64-Bit Integer (Hex)", 8, 128, 2, 18},
    {"Float", 4, 256, 1, 20},
    {"String", 1, 1024, 1, 1024},
};

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r' || text.front() == '\v' || text.front() == '\f'))
        text.remove_prefix(1);
    return text;
}

// Only spaces and tabs are removed, wherever they stand, so "0000 0001" becomes "00000001".
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// Whether only blanks follow the number that ends at `end`: a value typed with more after it
// ("1e39" in an integer cell) is another value than the one it starts with.
bool OnlyBlanksAfter(const char* end, std::string_view text) {
    return SkipBlanks(std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end))).empty();
}

// Hexadecimal digits after blanks and an optional "0x" (as "%x"), blanks after them; false
// without digits, with anything else after them, or beyond 64 bits.
bool ParseHex(std::string_view text, std::uint64_t* value) {
    // The prefix is dropped only when a hex digit follows it, so "0x" alone parses "0" and then
    // fails on the "x". from_chars takes no sign, so "-1" fails, and more than 16 significant
    // digits report out of range.
    text = SkipBlanks(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[2])))
        text.remove_prefix(2);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
    return r.ec == std::errc() && OnlyBlanksAfter(r.ptr, text);
}

// Leading decimal number after blanks, with an optional sign (as "%d"); false without digits
// or beyond 64 bits. whole: false too when anything but blanks follows the number.
bool ParseSigned(std::string_view text, std::int64_t* value, bool whole = false) {
    text = SkipBlanks(text);
    // from_chars accepts '-' but not '+', so a leading plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), *value, 10);
    return r.ec == std::errc() && (!whole || OnlyBlanksAfter(r.ptr, text));
}

// Reads the four bytes at `at`, most significant first; callers check the range before calling.
std::uint32_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void PutBigEndian(std::uint64_t value, std::span<std::uint8_t> out, std::size_t bytes) {
    // Writes the low `bytes` bytes of value, most significant first: 0x12345678 over 4 bytes gives
    // 12 34 56 78.
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

}  // namespace

// A type out of range falls back to the 32-bit hex row.
const TypeInfo& TypeOf(int type) { return kTypes[type >= 0 && type < kTypeCount ? type : kHex32]; }

int TypeFromText(std::string_view text) {
    for (int t = 0; t < kTypeCount; ++t)
        if (text == kTypes[t].text) return t;
    return -1;
}

// A string is one element whose length counts bytes, so ByteLength gives 3 for a string of length
// 3 and 24 for three 64-bit integers.
int ElementCount(int type, int length) { return type == kString ? 1 : length; }

int ByteLength(int type, int length) { return type == kString ? length : length * TypeOf(type).elementSize; }

namespace {

// The address text without its blanks around and its "0x"; none when more than blanks and the
// prefix surround the digits or there are more than eight of them.
std::optional<std::string_view> AddressDigits(std::string_view text) {
    text = SkipBlanks(text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // The prefix is removed even when nothing follows it, so "0x" leaves no digits;
    // IsAddressTextPrefix still accepts this as partly typed text, and ParseAddressText rejects
    // it. " 0xFFFF1234 " leaves "FFFF1234".
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.size() > 8) return std::nullopt;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::uint32_t> ParseAddressText(std::string_view text) {
    const auto digits = AddressDigits(text);
    if (!digits || digits->empty()) return std::nullopt;
    std::uint32_t value = 0;
    // At most eight hex digits always fit in 32 bits, so the result needs no range check.
    std::from_chars(digits->data(), digits->data() + digits->size(), value, 16);
    return value;
}

bool IsAddressTextPrefix(std::string_view text) { return AddressDigits(text).has_value(); }

int ParseLengthText(std::string_view text, int type) {
    const auto max = static_cast<std::uint32_t>(TypeOf(type).maxLength);
    std::int64_t value = 0;
    // This parse does not require the whole text, so "12x" reads as 12. For the 32-bit integer
    // type (maximum 256), "300" and "-4" give 256, while "0" and "abc" give 1.
    if (!ParseSigned(text, &value)) {
        const auto rest = SkipBlanks(text);
        // A number too large to hold is cut to the maximum like any long one.
        if (!rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '-'))
            return static_cast<int>(max);
        return 1;
    }
    if (value == 0) return 1;
    if (value < 0 || value > static_cast<std::int64_t>(max)) return static_cast<int>(max);
    return static_cast<int>(value);
}

std::string FormatElement(int type, std::span<const std::uint8_t> bytes, int element) {
    const TypeInfo& info = TypeOf(type);
    const std::size_t at = static_cast<std::size_t>(element) * static_cast<std::size_t>(info.elementSize);
    // Strings ignore the element index: the text runs from the first byte up to the first zero,
    // with control bytes and 0x7F shown as '?'.
    if (type == kString) {
        std::string text;
        for (const std::uint8_t b : bytes) {
            if (b == 0) break;
            text += b < 0x20 || b == 0x7F ? '?' : static_cast<char>(b);
        }
        return text;
    }
    // An element past the end of the bytes gives an empty text.
    if (element < 0 || at + static_cast<std::size_t>(info.elementSize) > bytes.size()) return {};
    char text[64];
    switch (type) {
    case kByte: std::snprintf(text, sizeof text, "%02X", bytes[at]); break;
    case kInt32: std::snprintf(text, sizeof text, "%d", static_cast<std::int32_t>(Word(bytes, at))); break;
    case kHex32: std::snprintf(text, sizeof text, "%08X", Word(bytes, at)); break;
    case kBinary32: return FormatBitString(Word(bytes, at));
    case kInt64: {
        const std::uint64_t v = static_cast<std::uint64_t>(Word(bytes, at)) << 32 | Word(bytes, at + 4);
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(static_cast<std::int64_t>(v)));
        break;
    }
    // Prints two 8-digit halves with two blanks between them, such as "00000001  FFFFFFFF";
    // ParseElement removes the blanks when it reads this back.
    case kHex64: std::snprintf(text, sizeof text, "%8.8X  %8.8X", Word(bytes, at), Word(bytes, at + 4)); break;
    case kFloat: {
        // Uses the general format with six significant digits, so the word 0x3FC00000 shows as
        // "1.5".
        const auto r = std::to_chars(text, text + sizeof text, std::bit_cast<float>(Word(bytes, at)),
                                     std::chars_format::general, 6);
        return std::string(text, r.ptr);
    }
    default: return {};
    }
    return text;
}

bool ParseElement(int type, std::string_view text, std::span<std::uint8_t> out) {
    const TypeInfo& info = TypeOf(type);
    if (type != kString && out.size() < static_cast<std::size_t>(info.elementSize)) return false;
    switch (type) {
    case kByte: {
        std::uint64_t v = 0;
        // Values up to 0xFFFFFFFF pass this check, and only their low byte is stored: "1FF" stores
        // FF.
        if (!ParseHex(text, &v) || v > 0xFFFFFFFFu) return false;
        out[0] = static_cast<std::uint8_t>(v);
        return true;
    }
    case kInt32: {
        std::int64_t v = 0;
        if (!ParseSigned(text, &v, true) || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return false;
        // The range check above keeps the value within 32 bits, and it is stored as two's
        // complement: "-1" stores FF FF FF FF.
        PutBigEndian(static_cast<std::uint32_t>(v), out, 4);
        return true;
    }
    case kHex32: {
        std::uint64_t v = 0;
        if (!ParseHex(text, &v) || v > 0xFFFFFFFFu) return false;
        PutBigEndian(v, out, 4);
        return true;
    }
    case kBinary32: {
        std::uint32_t v = 0;
        // Blanks and tabs are removed first, so bits may be typed in groups.
        if (!ParseBitString(WithoutBlanks(text), v)) return false;
        PutBigEndian(v, out, 4);
        return true;
    }
    case kInt64: {
        std::int64_t v = 0;
        if (!ParseSigned(text, &v, true)) return false;
        PutBigEndian(static_cast<std::uint64_t>(v), out, 8);
        return true;
    }
    case kHex64: {
        std::uint64_t v = 0;
        if (!ParseHex(WithoutBlanks(text), &v)) return false;
        PutBigEndian(v, out, 8);
        return true;
    }
    case kFloat: {
        auto t = SkipBlanks(text);
        // '+' is stripped because from_chars rejects it; the parsed float's bit pattern is then
        // stored big-endian.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        float v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
        // Infinity and NaN spelt out are no values a user enters (an untouched element keeps
        // what was read).
        if (r.ec != std::errc() || !OnlyBlanksAfter(r.ptr, t) || !std::isfinite(v)) return false;
        PutBigEndian(std::bit_cast<std::uint32_t>(v), out, 4);
        return true;
    }
    case kString: {
        const std::size_t n = std::min({text.size(), out.size(), static_cast<std::size_t>(kBufferBytes)});
        // The buffer is zero-filled first, so everything after the text stays zero: "AB" into 4
        // bytes gives 41 42 00 00. A longer text is cut to fit, with no zero at its end.
        std::fill(out.begin(), out.end(), 0);
        std::memcpy(out.data(), text.data(), n);
        return true;
    }
    default: return false;
    }
}

}  // namespace raw_memory
