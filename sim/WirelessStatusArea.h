#pragma once
// The wireless LAN status of a simulated unit: the first network block of the wireless
// configuration (addresses and cipher, 0xF7004000) and the status block (0xF7003000) with the
// state, the access point, the radio figures and the seventeen traffic counters. Apply again
// between reads to change what the next read sees. The defaults are a connected interface at
// 35 dB on channel 6, as the demo unit shows.

#include <array>
#include <cstdint>
#include <string>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct WirelessStatus {
    static constexpr std::uint32_t kConfigBlock = 0xF7004000;
    static constexpr std::uint32_t kStatusBlock = 0xF7003000;

    std::uint32_t ipAddress = 0xC0A8010A;  // 192.168.1.10
    std::uint32_t subnetMask = 0xFFFFFF00;
    std::uint32_t cipher = 16;  // WPA2 (AES)
    std::array<std::uint8_t, 6> mac{0x02, 0x00, 0x00, 0x01, 0x02, 0x03};
    std::uint32_t state = 7;  // connected
    std::array<std::uint8_t, 6> bssid{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::string networkName = "PlantFloor";
    std::uint32_t frequencyMhz = 2437;
    std::uint32_t receiveKbps = 54000;
    std::uint32_t transmitKbps = 48000;
    std::uint32_t snrDb = 35;
    std::int32_t signalDbm = -55;
    std::int32_t noiseDbm = -90;
    std::array<std::uint32_t, 17> counters{2, 3, 1, 0, 12000, 11000, 3400000, 2900000, 4, 1, 0, 0, 0, 0, 0, 0, 0};

    // Writes both blocks into the memory map.
    void ApplyTo(DeviceSimulator& device) const;
};

}  // namespace devsim
