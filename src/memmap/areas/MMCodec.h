#pragma once
// One codec per field kind: how many bytes a kind takes on the device, and how a value in host
// form (the type MMKind names) is decoded from and encoded to those bytes. The block decoder of a
// Read, the single-field reads and writes and the areas' own reads all convert through these, so
// each kind is converted in one place, and the "-1 means not available" rule is applied here
// only.

#include <cstdint>

#include "memmap/areas/MMFields.h"

namespace mm {

// Bytes a read of the kind fetches. width is the declared width; it counts for the kinds of n
// bytes (Bool, String, Bytes, BytesReversed) only. A Protected field reads its quadlet: 4.
std::uint16_t ReadWidth(MMKind kind, std::uint16_t width);
// Bytes a write of the kind sends. A Protected field sends value and complement: 8.
std::uint16_t WriteWidth(MMKind kind, std::uint16_t width);

// Stores the value that ReadWidth(kind, width) bytes hold. Returns whether the value is
// available: false only for a quadlet (Long, Dword, Protected) that reads -1 under MinusOneNa.
// Nothing for Local.
bool Decode(MMKind kind, unsigned flags, const std::uint8_t* bytes, std::uint16_t width,
            void* value);
// Fills WriteWidth(kind, width) bytes with the device form of the value. Nothing for Local.
void Encode(MMKind kind, const void* value, std::uint16_t width, std::uint8_t* bytes);

}  // namespace mm
