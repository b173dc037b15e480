/*
 * Writes preset values for a simulated unit's network security, Modbus, DNS and clock areas
 * straight into the simulator's memory. Through Refuse, it marks the ranges that a unit of the
 * chosen variant lacks as unsupported for both reads and writes. Each Apply function stands alone
 * and touches only its own area.
 */
#include "sim/NetworkServiceAreas.h"

namespace devsim {

namespace {

void Refuse(DeviceSimulator& device, std::uint32_t first, std::uint32_t last) {
    device.SetReadRcode(first, last, kRcodeUnsupportedArea);
    device.SetWriteRcode(first, last, kRcodeUnsupportedArea);
}

}  // namespace

void NetworkServiceAreas::ApplySecurity(DeviceSimulator& device, const Security& preset) {
    const std::uint32_t ports[] = {kFirstWordValue, 2001, 502, 161, 21, 8080};  // .. 0xF03A0014
    for (std::uint32_t i = 0; i < 6; ++i) device.SetQuadlet(kSecurityBase + 4 * i, ports[i]);
    // Ten address and mask pairs at 8-byte steps from offset 0x20; only the first pair gets
    // values, and the other nine are cleared.
    for (std::uint32_t k = 0; k < 10; ++k) {
        device.SetQuadlet(kSecurityBase + 0x20 + 8 * k, k == 0 ? 0xC0A80100 : 0);  // 192.168.1.0
        device.SetQuadlet(kSecurityBase + 0x24 + 8 * k, k == 0 ? 0xFFFFFF00 : 0);
    }
    device.SetQuadlet(kSecurityBase + 0x70, 0);
    device.SetQuadlet(kControlEnginePort, 22001);
    device.SetQuadlet(kEtherNetIp, 1);
    device.SetQuadlet(kHttps, 0);
    device.SetText(kFtpUser, preset.ftpUser, 64);
    device.SetText(kFtpPassword, preset.ftpPassword, 64);
    if (preset.refuseNewerFields) {
        Refuse(device, kControlEnginePort, kHttps + 3);  // control engine, EtherNet/IP, HTTPS
        Refuse(device, kFtpUser, kFtpPassword + 63);
    }
}

void NetworkServiceAreas::ApplyModbus(DeviceSimulator& device, std::uint32_t format) {
    device.SetQuadlet(kModbusFormat, format);
}

void NetworkServiceAreas::ApplyDns(DeviceSimulator& device, const Dns& preset) {
    device.SetQuadlet(kDnsRetries, static_cast<std::uint32_t>(preset.retries));
    device.SetQuadlet(kDnsTimeout, static_cast<std::uint32_t>(preset.timeout));
    if (preset.refuseRetries) Refuse(device, kDnsRetries, kDnsRetries + 3);
    // Servers fill the list at 4-byte steps, as many as are given, whatever the slot count.
    for (std::size_t i = 0; i < preset.servers.size(); ++i)
        device.SetQuadlet(kDnsServerList + 4 * static_cast<std::uint32_t>(i), preset.servers[i]);
    for (int i = 0; i < 6; ++i) {
        // A present slot takes the server of the same index if there is one and is left as it was
        // otherwise; presentSlots 2 with two servers fills slots 0 and 1 and refuses slots 2 to 5.
        if (i < preset.presentSlots) {
            if (i < static_cast<int>(preset.servers.size()))
                device.SetQuadlet(kDnsSlotRead[i], preset.servers[static_cast<std::size_t>(i)]);
            continue;
        }
        Refuse(device, kDnsSlotRead[i], kDnsSlotRead[i] + 3);
        // Only the protected ETHERNET slots are written as 8 bytes; a wider refusal would take
        // the neighbouring field (the wireless network name after the last slot) with it.
        const std::uint32_t writeBytes = (i == 0 || i == 2) ? 8 : 4;
        Refuse(device, kDnsSlotWrite[i], kDnsSlotWrite[i] + writeBytes - 1);
    }
}

void NetworkServiceAreas::ApplyClock(DeviceSimulator& device, const std::string& text) {
    // An empty text removes the clock: all 23 bytes are refused instead of written.
    if (text.empty()) {
        Refuse(device, kClock, kClock + kClockBytes - 1);
        return;
    }
    device.SetText(kClock, text, kClockBytes);
}

}  // namespace devsim
