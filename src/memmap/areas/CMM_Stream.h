#pragma once
// The device's streaming and I/O mirroring settings: whether it streams a block of its memory
// map, how often, which block, to which UDP port and eight targets, and whether I/O mirroring
// is on. Single instance.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Stream : public CMM_Base {
public:
    static constexpr std::uint32_t kMirrorAddress = mmaddr::kStreamArea;
    static constexpr std::uint32_t kDataAddressAddress = 0xF03FFFC8;
    static constexpr std::uint32_t kSizeAddress = 0xF03FFFCC;
    static constexpr std::uint32_t kStreamingAddress = 0xF03FFFD0;
    static constexpr std::uint32_t kIntervalAddress = 0xF03FFFD4;
    static constexpr std::uint32_t kPortAddress = 0xF03FFFD8;
    static constexpr std::uint32_t kTargetAddress = 0xF03FFFE0;  // + 4 * k
    static constexpr int kTargets = 8;

    MMValue<bool> ioMirror;
    MMValue<std::uint32_t> dataAddress;  // memory-map address of the data, low 32 bits
    MMValue<std::int32_t> dataSize;      // bytes
    MMValue<bool> streaming;
    MMValue<std::int32_t> interval;      // milliseconds, 1000
    MMValue<std::int32_t> port;          // UDP, 5001
    std::array<MMValue<std::uint32_t>, kTargets> targets;  // IPv4

    CMM_Stream() { Clear(); }
    CMM_AREA_COPY(CMM_Stream)

protected:
    void Layout(MMFields& f) override;
};
