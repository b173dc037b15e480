#pragma once
// The wireless settings a simulated unit keeps: the WLAN words (0xF8000000), network block 0 of
// the wireless configuration (0xF7004000) with its name stored in double quotes as the device
// keeps it, the security words of one encryption type, the Ethernet interfaces' addresses that
// the wireless block must not overlap, and the legacy wireless mode and ESS ID (0xF0380024).

#include <cstdint>
#include <string>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct WirelessSettings {
    static constexpr std::uint32_t kWlanWords = 0xF8000000;
    static constexpr std::uint32_t kBlock = 0xF7004000;
    static constexpr std::uint32_t kCipherWord = kBlock + 84;
    static constexpr std::uint32_t kNameField = kBlock + 28;
    static constexpr std::uint32_t kWpaKeyField = kBlock + 92;
    static constexpr std::uint32_t kWepKeyField = kBlock + 160;
    static constexpr std::uint32_t kPrimaryIp = 0xF0300034;
    static constexpr std::uint32_t kSecondaryIp = 0xFFFFF050;
    static constexpr std::uint32_t kLegacyMode = 0xF0380024;
    static constexpr std::uint32_t kLegacyEssId = 0xF0380028;

    enum class Security { None, Wep128Hex, Wpa2 };

    bool enabled = true;
    std::uint32_t logging = 1;
    std::uint32_t timeoutSeconds = 300;
    std::uint32_t ipAddress = 0xC0A8020A;  // 192.168.2.10
    std::uint32_t subnetMask = 0xFFFFFF00;
    std::string storedName = "\"Plant\"";
    Security security = Security::Wpa2;
    bool refuseCipherWord = false;  // the unit does not answer the encryption word (-13)
    std::uint32_t primaryIp = 0xC0A80105;  // 192.168.1.5
    std::uint32_t primaryMask = 0xFFFFFF00;
    std::uint32_t secondaryIp = 0xAC100001;  // 172.16.0.1
    std::uint32_t secondaryMask = 0xFFFF0000;
    std::uint32_t legacyMode = 8;
    std::string legacyEssId = "Yard";

    void ApplyTo(DeviceSimulator& device) const;
};

}  // namespace devsim
