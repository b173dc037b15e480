/*
 * Fetches an indexed table block by block through the area's ReadField and marks each configured
 * record in a bitmask. It also provides helpers that test one mask bit and check whether any byte
 * of a record is non-zero.
 */
#include "memmap/areas/PresenceScan.h"

#include <algorithm>

#include "memmap/areas/CMM_Base.h"

bool RunPresenceScan(CMM_Base& area, TlvFrellIoMemMap* client, const PresenceTable& table,
                     PresenceRule configured, std::span<std::uint32_t> mask, bool& complete) {
    std::fill(mask.begin(), mask.end(), 0u);
    complete = false;

    // The product is taken in 64 bits so it cannot wrap below the limit. With 64-byte records, 16
    // per block gives 1024 (accepted); 17 per block gives 1088 (refused).
    const std::uint64_t blockBytes = std::uint64_t{table.recordBytes} * table.recordsPerBlock;
    std::array<std::uint8_t, kPresenceBlockMax> block{};
    if (blockBytes > block.size()) {
        // Refused as a length no scan block may have: -11 (element count out of range) goes into
        // the area's status without a request.
        return area.FoldStatus(kMemMapCountOutOfRange, nullptr);
    }

    // With 32 instances per word, a two-word mask covers instances 0 to 63.
    const std::uint64_t maskBits = std::uint64_t{mask.size()} * 32;
    bool allRead = true;
    for (std::uint32_t i = 0; i < table.blocks; ++i) {
        const std::uint32_t address =
            table.base + static_cast<std::uint32_t>(blockBytes) * i;
        bool blockValid = false;
        if (area.ReadField(client, MMKind::Bytes, address,
                           static_cast<std::uint16_t>(blockBytes), block.data(), &blockValid)) {
            // A stop returns at once with complete false; bits from earlier blocks stay set.
            return true;
        }
        if (!blockValid) {
            allRead = false;  // not supported: no bits from this block
            continue;
        }
        for (std::uint32_t j = 0; j < table.recordsPerBlock; ++j) {
            // With 16 records per block, block 2, record 3 is instance 35: bit 3 of word 1.
            const std::uint64_t instance = std::uint64_t{i} * table.recordsPerBlock + j;
            if (instance >= maskBits) break;
            if (configured(block.data() + std::size_t{j} * table.recordBytes)) {
                mask[instance / 32] |= 1u << (instance % 32);
            }
        }
    }
    complete = allRead;
    return false;
}

bool PresenceBit(std::span<const std::uint32_t> mask, int i) {
    // A negative index or one past the last word reads as absent.
    if (i < 0 || static_cast<std::size_t>(i) / 32 >= mask.size()) return false;
    return (mask[static_cast<std::size_t>(i) / 32] >> (i % 32)) & 1u;
}

bool AnyByteSet(const std::uint8_t* bytes, std::size_t length) {
    return std::any_of(bytes, bytes + length, [](std::uint8_t b) { return b != 0; });
}
