#pragma once
// The typed views of the raw memory-map browser: bytes read from the device shown as elements
// of one of eight types, and texts turned back into bytes. Multi-byte values are big-endian
// (64-bit values most significant byte first, a float the IEEE single of its big-endian word).
// Every number is parsed and formatted in the C locale with fixed-width types; an entry
// outside its type's 32- or 64-bit range, with more than blanks after its number, or a float
// that is not finite, is refused (a Byte entry is a 32-bit hexadecimal
// number of which the low 8 bits are stored).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace raw_memory {

constexpr int kBufferBytes = 1024;

enum Type : int {
    kByte = 0,
    kInt32 = 1,
    kHex32 = 2,
    kBinary32 = 3,
    kInt64 = 4,
    kHex64 = 5,
    kFloat = 6,
    kString = 7,
    kTypeCount = 8,
};

struct TypeInfo {
    const char* text;  // the type box's entry
    int elementSize;   // bytes (the string type: 1, its length is in bytes)
    int maxLength;
    int editKind;      // name/value list edit kind of the value cell
    int editParameter; // its parameter (the string type: the length)
};

// The type's row; a type outside 0..7 gives the row of type 2.
const TypeInfo& TypeOf(int type);
// The type whose entry text equals the text; -1 when none.
int TypeFromText(std::string_view text);

// Elements shown for a length: the length, for the string type always 1.
int ElementCount(int type, int length);
// Bytes read and written for a length: length x element size (the string type: the length).
int ByteLength(int type, int length);

// The address of the address text: one to eight hexadecimal digits, with an optional "0x"
// before them and blanks around. None for any other text (no digits, more than eight, anything
// else in between): an address is never made up from part of a text.
std::optional<std::uint32_t> ParseAddressText(std::string_view text);
// Whether the text can still become an address as the user types it (every text that
// ParseAddressText takes, and the beginnings of those: empty, "0x", blanks).
bool IsAddressTextPrefix(std::string_view text);
// "%d" of the length text (1 without a number, 0 gives 1), then cut to the type's maximum as
// an unsigned number, so that a negative entry becomes the maximum.
int ParseLengthText(std::string_view text, int type);

// The text of element i of the bytes read (bytes holds the read's byte length). The string
// type shows the bytes up to the first zero, control bytes as '?'.
std::string FormatElement(int type, std::span<const std::uint8_t> bytes, int element);

// Writes the element's bytes for the text into out (the element's size; the string type:
// the whole length, zero-padded). False, out unchanged, when the text does not parse.
bool ParseElement(int type, std::string_view text, std::span<std::uint8_t> out);

}  // namespace raw_memory
