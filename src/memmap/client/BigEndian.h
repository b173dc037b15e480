#pragma once
// Device memory-map values are big-endian: quadlets, 16-bit fields and IEEE single floats whose
// bits form a quadlet. These helpers read and write them at any byte offset (fields need not be
// aligned).

#include <bit>
#include <cstdint>

inline std::uint16_t LoadBigEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

inline void StoreBigEndian16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value >> 8);
    bytes[1] = static_cast<std::uint8_t>(value);
}

inline void StoreBigEndian32(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

// The four bytes at bytes + offset, most significant first, taken as an IEEE single.
inline float UnpackBigEndianFloat(const std::uint8_t* bytes, int offset) {
    return std::bit_cast<float>(LoadBigEndian32(bytes + offset));
}

// The float's bits stored most significant byte first at bytes + offset.
inline void PackBigEndianFloat(std::uint8_t* bytes, int offset, float value) {
    StoreBigEndian32(bytes + offset, std::bit_cast<std::uint32_t>(value));
}
