/*
 * Copies a WirelessStatus into the memory map: address, mask and cipher into the configuration
 * block, then the MAC, state, BSSID, name, radio figures and counters into the status block.
 */
#include "sim/WirelessStatusArea.h"

namespace devsim {

void WirelessStatus::ApplyTo(DeviceSimulator& device) const {
    device.SetQuadlet(kConfigBlock + 4, ipAddress);
    device.SetQuadlet(kConfigBlock + 8, subnetMask);
    device.SetQuadlet(kConfigBlock + 84, cipher);
    device.SetBytes(kStatusBlock + 2, mac);
    device.SetQuadlet(kStatusBlock + 8, state);
    device.SetBytes(kStatusBlock + 14, bssid);
    device.SetText(kStatusBlock + 20, networkName, 32);
    const std::uint32_t s = kStatusBlock + 52;
    device.SetQuadlet(s, frequencyMhz);
    device.SetQuadlet(s + 4, receiveKbps);
    device.SetQuadlet(s + 8, transmitKbps);
    device.SetQuadlet(s + 12, snrDb);
    // Negative figures are stored as two's complement, so -55 becomes 0xFFFFFFC9.
    device.SetQuadlet(s + 16, static_cast<std::uint32_t>(signalDbm));
    device.SetQuadlet(s + 20, static_cast<std::uint32_t>(noiseDbm));
    // Counter k lands at s + 24 + 4k, so the seventeen counters fill offsets 76 through 140 of the
    // status block.
    for (std::uint32_t k = 0; k < counters.size(); ++k) device.SetQuadlet(s + 24 + 4 * k, counters[k]);
}

}  // namespace devsim
