/*
 * Writes the unit's scratch-pad entries through the context's client, one request per entry.
 * Strings, integers, floats and 64-bit integers share SendEntries. It skips and notes out-of-range
 * indices, counts successes and writes a count line when the store holds that kind; each kind
 * supplies only its write as a lambda. Bits items are sent in two steps, the bits word and then
 * its masks, and count as good only when both succeed.
 */
#include "send/engine/ScratchPadSenders.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "memmap/client/DeviceAddresses.h"
#include "send/engine/SendText.h"
#include "send/engine/TlvSendContext.h"
#include "send/engine/TlvSendSnapshot.h"

namespace {

constexpr int kStrings = 64;
// The integer and float tables hold 10240 elements each: indices 0..1023 lie in the first block
// and 1024..10239 in the second.
constexpr int kValues = 10240;    // integers and floats
constexpr int kFirstBlock = 1024; // elements in the first block; the rest follow at the second
constexpr int k64BitValues = 1024;

// Where a 32-bit scratch-pad element lies: the first block, or the second from its start.
std::uint32_t ElementAddress(int index, std::uint32_t first, std::uint32_t second) {
    // Index 10 lies at first + 40. Index 1030 lies at second + 4 * 6 = second + 24.
    return index < kFirstBlock ? first + 4u * static_cast<std::uint32_t>(index)
                               : second + 4u * static_cast<std::uint32_t>(index - kFirstBlock);
}

// The unit's entries of one kind: each in range is written by `write` (its result); an entry
// outside 0..limit-1 is counted and named. Then the count line when the store has entries.
template <class T, class Write>
void SendEntries(TlvSendContext& ctx, int limit, const char* kind, const char* line, Write write) {
    int good = 0, total = 0;
    for (const auto& entry : ctx.Unit().Objects<T>()) {
        ++total;
        if (entry->index < 0 || entry->index >= limit) {
            // An out-of-range entry is only noted, not failed. It still counts in the total, so
            // the count line shows it as not configured.
            ctx.Note(IndexOutOfRangeText(kind, entry->index));  // counted by the line below
            continue;
        }
        const int r = ctx.Check(write(*entry));
        if (ctx.ShouldStop()) return;
        if (r == kMemMapSuccess) ++good;
    }
    // The count line depends on the store holding that kind, not on this unit having any.
    if (ctx.Snapshot().StoreHas<T>()) ctx.CountLine(line, good, total);
}

}  // namespace

void SendScratchPadStrings(TlvSendContext& ctx) {
    SendEntries<TlvScratchPadString>(
        ctx, kStrings, "Scratch Pad String", "  %d of %d Scratch Pad Strings successfully configured.",
        [&](const TlvScratchPadString& s) {
            std::array<TlvScratchPadStringSlot, 1> slot{};
            // A text longer than the slot is cut to the slot size, and length records the copied
            // count. The zero-initialised slot leaves any remaining bytes zero.
            const std::size_t length = std::min<std::size_t>(s.text.size(), slot[0].text.size());
            slot[0].length = static_cast<std::uint16_t>(length);
            std::memcpy(slot[0].text.data(), s.text.data(), length);
            return ctx.Client().WriteScratchPadStrings(s.index, 1, slot);
        });
}

void SendScratchPadIntegers(TlvSendContext& ctx) {
    SendEntries<TlvScratchPadInteger>(
        ctx, kValues, "Scratch Pad Integer", "  %d of %d Scratch Pad Integers successfully configured.",
        [&](const TlvScratchPadInteger& v) {
            return ctx.Client().WriteQuadlet(
                ElementAddress(v.index, mmaddr::kScratchPadIntegers, mmaddr::kScratchPadIntegersHigh),
                static_cast<std::uint32_t>(v.value));
        });
}

void SendScratchPadFloats(TlvSendContext& ctx) {
    SendEntries<TlvScratchPadFloat>(
        ctx, kValues, "Scratch Pad Float", "  %d of %d Scratch Pad Floats successfully configured.",
        [&](const TlvScratchPadFloat& v) {
            return ctx.Client().WriteFloat(
                ElementAddress(v.index, mmaddr::kScratchPadFloats, mmaddr::kScratchPadFloatsHigh), v.value);
        });
}

void SendScratchPad64BitIntegers(TlvSendContext& ctx) {
    SendEntries<TlvScratchPad64BitInteger>(
        ctx, k64BitValues, "Scratch Pad 64-Bit Integer", "  %d of %d Scratch Pad 64-Bit Integers successfully configured.",
        [&](const TlvScratchPad64BitInteger& v) {
            const std::array<std::int64_t, 1> value{v.value};
            return ctx.Client().WriteScratchPad64BitIntegers(v.index, 1, value);
        });
}

void SendScratchPadBits(TlvSendContext& ctx) {
    int good = 0, total = 0;
    for (const auto& entry : ctx.Unit().Objects<TlvScratchPadBitsObject>()) {
        ++total;
        // The two 32-bit halves join high first: bitsHigh 0x1 and bitsLow 0x2 give
        // 0x0000000100000002.
        const std::uint64_t bits = std::uint64_t(entry->bitsHigh) << 32 | entry->bitsLow;
        int r = ctx.Check(ctx.Client().WriteScratchPadBits(bits));
        if (ctx.ShouldStop()) return;
        // When the bits write fails, the masks are not written and the item is not counted.
        if (r != kMemMapSuccess) continue;
        r = ctx.Check(ctx.Client().WriteScratchPadBitMasks(entry->onMaskHigh, entry->onMaskLow, entry->offMaskHigh,
                                                           entry->offMaskLow));
        if (ctx.ShouldStop()) return;
        if (r == kMemMapSuccess) ++good;
    }
    if (ctx.Snapshot().StoreHas<TlvScratchPadBitsObject>())
        ctx.CountLine("  %d of %d Scratch Pad Bits items successfully configured.", good, total);
}
