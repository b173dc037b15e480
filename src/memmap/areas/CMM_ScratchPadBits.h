#pragma once
// The scratch-pad bits: the 64-bit bit word the device reads and writes, and the ON and OFF masks
// through which bits are set and cleared (must-on, must-off). Read takes the bit word only; the
// masks are the caller's (Clear leaves them). Write sends the bit word when writeBitWord is set,
// then both masks as one 16-byte block at 0xF0D80400 (ON high, ON low, OFF high, OFF low).

#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_ScratchPadBits : public CMM_Base {
public:
    static constexpr std::uint32_t kBitsAddress = mmaddr::kScratchPadBits;
    static constexpr std::uint32_t kOnMaskAddress = mmaddr::kScratchPadBits + 0x400;
    static constexpr std::uint32_t kOffMaskAddress = mmaddr::kScratchPadBits + 0x408;

    MMValue<std::uint64_t> bits;
    MMValue<std::uint64_t> onMask;
    MMValue<std::uint64_t> offMask;
    std::uint32_t writeBitWord = 0;  // copied, not compared

    CMM_ScratchPadBits() { Clear(); }
    // Compare and Copy: the bit word and both masks.
    CMM_AREA_COPY(CMM_ScratchPadBits)

    int Write(TlvFrellIoMemMap* client) override;

protected:
    void Layout(MMFields& f) override;
};
