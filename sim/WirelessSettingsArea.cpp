/*
 * Writes a WirelessSettings value into a DeviceSimulator's memory map as quadlets and fixed-width
 * texts, so later reads of the WLAN words, network block 0, the security words, the Ethernet
 * addresses and the legacy mode and ESS ID see these settings.
 */
#include "sim/WirelessSettingsArea.h"

namespace devsim {

void WirelessSettings::ApplyTo(DeviceSimulator& device) const {
    device.SetQuadlet(kWlanWords, enabled ? 1u : 0u);
    device.SetQuadlet(kWlanWords + 4, logging);
    device.SetQuadlet(kWlanWords + 8, timeoutSeconds);
    device.SetQuadlet(kBlock, 1);
    device.SetQuadlet(kBlock + 4, ipAddress);
    device.SetQuadlet(kBlock + 8, subnetMask);
    device.SetText(kNameField, storedName, 34);
    // The words at 72, 76, 80, 84, 88 and 304 of each type.
    struct Words {
        std::int32_t type, w76, w80, cipher, second, wep;
    };
    // WPA2 and 128-bit hex WEP each have their own words; None gets -1 in every slot except the 4
    // at offset 76. The cast below stores -1 as 0xFFFFFFFF.
    const Words words = security == Security::Wpa2        ? Words{2, 2, 1, 16, 16, -1}
                        : security == Security::Wep128Hex ? Words{-1, 4, -1, 4, 4, 0}
                                                          : Words{-1, 4, -1, -1, -1, -1};
    const std::pair<std::uint32_t, std::int32_t> placed[] = {{72, words.type}, {76, words.w76},   {80, words.w80},
                                                             {84, words.cipher}, {88, words.second}, {304, words.wep}};
    for (const auto& [offset, value] : placed) device.SetQuadlet(kBlock + offset, static_cast<std::uint32_t>(value));
    // Each key is written only for its own type; the other key field gets empty text.
    device.SetText(kWpaKeyField, security == Security::Wpa2 ? "\"wpa-secret\"" : "", 64);
    device.SetText(kWepKeyField, security == Security::Wep128Hex ? "00112233445566778899AABBCC" : "", 36);
    // The refused range spans the four bytes of the cipher word. The value written at offset 84
    // stays in memory, but reads of it are answered with the unsupported-area code.
    if (refuseCipherWord) device.SetReadRcode(kCipherWord, kCipherWord + 3, kRcodeUnsupportedArea);
    device.SetQuadlet(kPrimaryIp, primaryIp);
    device.SetQuadlet(kPrimaryIp + 4, primaryMask);
    device.SetQuadlet(kSecondaryIp, secondaryIp);
    device.SetQuadlet(kSecondaryIp + 8, secondaryMask);
    device.SetQuadlet(kLegacyMode, legacyMode);
    device.SetText(kLegacyEssId, legacyEssId, 32);
}

}  // namespace devsim
