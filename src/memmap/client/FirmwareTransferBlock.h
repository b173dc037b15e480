#pragma once
// The transfer control block through which this program hands a firmware image to a serial
// device (directly or behind a controller's serial port). Both sides include this header: the
// program's TlvSerialFirmwareTransfer and the device simulator. The addresses lie outside every
// area a device otherwise uses, so a device without the block answers them with "unsupported
// area" and never mistakes them for something else.
//
// Header only (the simulator links no program library).
//
// The exchange, every value a big-endian quadlet:
//   1. read kIdentWord and kWindowBytesWord (one 8-byte read): kMagic and the room for an image;
//   2. write kImageSizeWord, kImageCrcWord and kCommandWord (one 12-byte write): the size, the
//      CRC-32 of the image and kCommandBegin;
//   3. write the image from kWindowAddress on;
//   4. read kReceivedCrcWord: the CRC-32 of what the device received;
//   5. write kCommandInstall to kCommandWord, then read kStateWord until it leaves the busy
//      states: kStateReady once the image is installed, anything else a failed install.

#include <array>
#include <cstddef>
#include <cstdint>

namespace fwxfer {

inline constexpr std::uint32_t kBlockAddress = 0xF6A00000;
inline constexpr std::uint32_t kIdentWord = kBlockAddress + 0x00;
inline constexpr std::uint32_t kWindowBytesWord = kBlockAddress + 0x04;
inline constexpr std::uint32_t kImageSizeWord = kBlockAddress + 0x08;
inline constexpr std::uint32_t kImageCrcWord = kBlockAddress + 0x0C;
inline constexpr std::uint32_t kCommandWord = kBlockAddress + 0x10;
inline constexpr std::uint32_t kReceivedCrcWord = kBlockAddress + 0x14;
inline constexpr std::uint32_t kStateWord = kBlockAddress + 0x18;
inline constexpr std::uint32_t kBlockBytes = 0x20;

// The image goes here; the device says how much room it has.
inline constexpr std::uint32_t kWindowAddress = 0xE0000000;
inline constexpr std::uint32_t kWindowLimitBytes = 64u * 1024 * 1024;

inline constexpr std::uint32_t kMagic = 0x5646584Bu;

inline constexpr std::uint32_t kCommandBegin = 1;
inline constexpr std::uint32_t kCommandInstall = 2;

inline constexpr std::uint32_t kStateReady = 0;       // idle, or the image installed
inline constexpr std::uint32_t kStateReceiving = 1;   // begun, image being written
inline constexpr std::uint32_t kStateInstalling = 2;  // install command taken, still busy
inline constexpr std::uint32_t kStateFailed = 3;      // the install did not take the image

// The smallest image: its header fields reach to byte 1016.
inline constexpr std::uint32_t kMinImageBytes = 1016;
inline constexpr std::uint32_t kMaxImageBytes = kWindowLimitBytes;

namespace detail {
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
inline constexpr auto kCrcTable = MakeCrcTable();
}  // namespace detail

// CRC-32 (IEEE 802.3, reflected, as zlib computes it); crc carries on an earlier part.
inline std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = detail::kCrcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace fwxfer
