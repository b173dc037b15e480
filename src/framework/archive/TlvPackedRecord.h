#pragma once
// Field access for the fixed-layout packed records that the framework items export and read
// back: integers in the machine's (little-endian) byte order at byte offsets, and zero-
// terminated text fields of a fixed size. Every access is bounds-checked by the caller's
// record size test; these helpers assume the field lies inside the record.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tlv_record {

inline void PutUint32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint32_t GetUint32(std::span<const std::uint8_t> record, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = (v << 8) | record[offset + i];
    return v;
}

inline void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t v) {
    PutUint32(record, offset, static_cast<std::uint32_t>(v));
}

inline std::int32_t GetInt32(std::span<const std::uint8_t> record, std::size_t offset) {
    return static_cast<std::int32_t>(GetUint32(record, offset));
}

inline void PutFloat(std::span<std::uint8_t> record, std::size_t offset, float v) {
    PutUint32(record, offset, std::bit_cast<std::uint32_t>(v));
}

inline float GetFloat(std::span<const std::uint8_t> record, std::size_t offset) {
    return std::bit_cast<float>(GetUint32(record, offset));
}

inline void PutUint16(std::span<std::uint8_t> record, std::size_t offset, std::uint16_t v) {
    record[offset] = static_cast<std::uint8_t>(v);
    record[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint16_t GetUint16(std::span<const std::uint8_t> record, std::size_t offset) {
    return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

// Fills a text field of fieldSize bytes: all zero, then at most fieldSize - 1 bytes of the
// text (a longer text is cut), so the field always ends in a terminator.
inline void PutText(std::span<std::uint8_t> record, std::size_t offset, std::size_t fieldSize,
                    std::string_view text) {
    std::memset(record.data() + offset, 0, fieldSize);
    const std::size_t n = std::min(text.size(), fieldSize - 1);
    if (n != 0) std::memcpy(record.data() + offset, text.data(), n);
}

// The text of a field up to its first zero byte; a field without one gives all its bytes.
inline std::string_view GetText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t fieldSize) {
    const auto* p = reinterpret_cast<const char*>(record.data() + offset);
    return {p, strnlen(p, fieldSize)};
}

}  // namespace tlv_record
