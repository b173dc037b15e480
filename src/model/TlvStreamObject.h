#pragma once
// A unit's streaming and I/O mirroring settings. With the default data area the address text is
// ignored (address 0 goes to the device); otherwise it holds 8 hexadecimal digits.

#include <array>
#include <cstdint>
#include <string>

class TlvStreamObject {
public:
    static constexpr int kTargets = 8;

    explicit TlvStreamObject(int ownerUnitId) : ownerUnitId(ownerUnitId) {}

    int ownerUnitId;
    int used = 0;
    int streamingEnabled = 0;
    int mirroringEnabled = 0;
    int useDefaultDataArea = 1;
    int intervalMs = 1000;
    int port = 5001;
    int dataSize = 0;
    std::array<std::uint32_t, kTargets> targets{};   // IPv4, host byte order
    std::string dataAddress;

    bool operator==(const TlvStreamObject&) const = default;
};
