#pragma once
// The presence scan of the indexed event, alarm, message and log areas: before one instance is
// read, the whole table is fetched in blocks and every instance that the area's own rule finds
// configured gets its bit in a mask (bit i in word i / 32, bit i % 32). The scan is complete
// when every block read worked; the dialogs trust the mask only then.
//
// Each block read goes through the area's ReadField, so it is folded like any field: a
// block the device does not support (0xE005, 0xE007) sets no bits and the scan goes on; any
// other failure stops the scan and, with it, the area's Read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CMM_Base;
class TlvFrellIoMemMap;

// How a table lies in the memory map and how it is fetched.
struct PresenceTable {
    std::uint32_t base = 0;             // address of record 0
    std::uint32_t recordBytes = 0;      // stride of the records
    std::uint32_t recordsPerBlock = 0;  // records fetched by one block read
    std::uint32_t blocks = 0;           // block reads of one scan
};

// True when the record (recordBytes bytes of a fetched block) counts as configured.
using PresenceRule = bool (*)(const std::uint8_t* record);

// The largest block one scan reads (1024 bytes: what one request carries over Ethernet).
inline constexpr std::uint32_t kPresenceBlockMax = 1024;

// Zeroes the mask, reads the table block by block and sets the bit of every configured record;
// complete is true when every block read returned 1. Returns true (stop) on the first failure
// that is not "not supported"; the area's status word then holds its code. Records whose bit
// lies past the mask are not marked. A table whose blocks exceed kPresenceBlockMax is refused
// without a request (stop, status -11: element count out of range).
bool RunPresenceScan(CMM_Base& area, TlvFrellIoMemMap* client, const PresenceTable& table,
                     PresenceRule configured, std::span<std::uint32_t> mask, bool& complete);

// The bit of instance i of a presence mask; false outside the mask.
bool PresenceBit(std::span<const std::uint32_t> mask, int i);

// True when any of the length bytes is non-zero.
bool AnyByteSet(const std::uint8_t* bytes, std::size_t length);
