/*
 * Declares the scratch-pad bit word and its two local masks. Write is replaced so that it can send
 * the bit word on request and then both masks split into 32-bit halves.
 */
#include "memmap/areas/CMM_ScratchPadBits.h"

#include "memmap/client/TlvFrellIoMemMap.h"

namespace {
// Splits a 64-bit mask for the client call: 0x0000000100000002 gives High 1 and Low 2.
std::uint32_t High(std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); }
std::uint32_t Low(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
}  // namespace

void CMM_ScratchPadBits::Layout(MMFields& f) {
    f.Int64(kBitsAddress, "Scratch Pad Bits", bits, mm::Rd | mm::Cmp | mm::Cpy);
    f.Local("ON Mask", onMask, mm::Cmp | mm::Cpy | mm::Keep);
    f.Local("OFF Mask", offMask, mm::Cmp | mm::Cpy | mm::Keep);
    f.Local("Write Bit Word", writeBitWord, mm::Cpy);
}

int CMM_ScratchPadBits::Write(TlvFrellIoMemMap* client) {
    // With no client, the status is left as it was.
    if (client == nullptr) return kMemMapNotConnected;
    ResetStatus();
    if (writeBitWord != 0) {
        const int result = client->WriteScratchPadBits(bits.value);
        FoldStatus(result, nullptr);
        // If the bit-word write fails, the masks are not sent and that failure code is returned.
        if (result != kMemMapSuccess) return result;
    }
    const int result =
        client->WriteScratchPadBitMasks(High(onMask.value), Low(onMask.value), High(offMask.value), Low(offMask.value));
    FoldStatus(result, nullptr);
    return result;
}
