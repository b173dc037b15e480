/*
 * Converts hex text to a quadlet and writes one table row to the device as its kind requires.
 */
#include "send/engine/SendFieldTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/util/ConversionUtils.h"

// Only the first 8 characters are converted. The four bytes start at zero and are joined most
// significant first, so "0A0B" gives 0x0A0B0000.
std::uint32_t HexTextWord(std::string_view text) {
    std::uint8_t bytes[4] = {};
    HexTextToBytes(text.substr(0, 8), 8, bytes);
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

int SendOneField(TlvFrellIoMemMap& client, std::uint32_t address, SendFieldKind kind, std::uint16_t width,
                 const SendFieldValue& value) {
    switch (kind) {
        case SendFieldKind::Word:
            return client.WriteQuadlet(address, value.word);
        case SendFieldKind::Flag:
            return client.WriteQuadlet(address, value.word != 0 ? 1u : 0u);
        case SendFieldKind::HexWord:
            return client.WriteQuadlet(address, HexTextWord(value.text));
        case SendFieldKind::Bytes: {
            const std::uint8_t bytes[4] = {std::uint8_t(value.word >> 24), std::uint8_t(value.word >> 16),
                                           std::uint8_t(value.word >> 8), std::uint8_t(value.word)};
            // Only the low width bytes are sent: width 2 with word 0x12345678 writes 0x56, 0x78.
            const std::uint16_t count = std::min<std::uint16_t>(width, 4);
            return client.WriteBlock(address, count, bytes + (4 - count));
        }
        case SendFieldKind::Text: {
            if (width == 0) return kMemMapSuccess;
            const std::vector<std::uint8_t> zeros(width, 0);
            const int cleared = client.WriteBlock(address, width, zeros.data());
            if (value.text.empty()) return cleared;
            // One byte of the field is kept for the zero. A width of 1 leaves no room for
            // characters, so only the clearing result is returned.
            const std::size_t chars = std::min<std::size_t>(value.text.size(), width - 1u);
            if (chars == 0) return cleared;
            return client.WriteBlock(address, static_cast<std::uint16_t>(chars), value.text.data());
        }
    }
    // Reached only for a kind value outside the enum.
    return kMemMapIndexOutOfRange;
}
