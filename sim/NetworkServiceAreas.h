#pragma once
// Presets of a simulated unit's network service areas: network security, Modbus, the DNS
// resolver and the real-time clock, each with the variants a unit may answer (fields of newer
// firmware refused, resolver slots missing, no clock at all). Tests and the screen captures use
// them; command words are recorded by DeviceCommandBehaviour.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"

namespace devsim {

class NetworkServiceAreas {
public:
    // Network security (0xF03A0000 .. 0xF03A007F, FTP login texts at 0xF03D0000 / 0xF03D0040).
    static constexpr std::uint32_t kSecurityBase = 0xF03A0000;
    static constexpr std::uint32_t kFtpUser = 0xF03D0000;
    static constexpr std::uint32_t kFtpPassword = 0xF03D0040;
    static constexpr std::uint32_t kControlEnginePort = 0xF03A0074;
    static constexpr std::uint32_t kEtherNetIp = 0xF03A0078;
    static constexpr std::uint32_t kHttps = 0xF03A007C;
    static constexpr std::uint32_t kFirstWordValue = 0x55;  // the word without a row
    // Modbus float format.
    static constexpr std::uint32_t kModbusFormat = 0xF0390000;
    // DNS resolver.
    static constexpr std::uint32_t kDnsRetries = 0xF8100100;
    static constexpr std::uint32_t kDnsTimeout = 0xF8100104;
    static constexpr std::uint32_t kDnsServerList = 0xF8100300;
    // The six DNS server slots as they are read and written (the ETHERNET slots protected, 8 bytes).
    static constexpr std::uint32_t kDnsSlotRead[6] = {0xF0300040, 0xFFFFF098, 0xFFFFF070,
                                                      0xFFFFF0A0, 0xF7004014, 0xF7004018};
    static constexpr std::uint32_t kDnsSlotWrite[6] = {0xFFFFF020, 0xFFFFF098, 0xFFFFF070,
                                                       0xFFFFF0A0, 0xF7004014, 0xF7004018};
    // The clock text.
    static constexpr std::uint32_t kClock = 0xF0350000;
    static constexpr std::size_t kClockBytes = 23;

    struct Security {
        // The control engine port, HTTPS, the FTP texts and EtherNet/IP refused as unsupported
        // (a unit of older firmware).
        bool refuseNewerFields = false;
        std::string ftpUser = "operator";
        std::string ftpPassword = "plant-secret";
    };
    static void ApplySecurity(DeviceSimulator& device, const Security& preset);

    static void ApplyModbus(DeviceSimulator& device, std::uint32_t format);

    struct Dns {
        int presentSlots = 2;              // the first n slots answer, the others are refused
        bool refuseRetries = false;
        std::int32_t retries = 3;
        std::int32_t timeout = 5;
        std::vector<std::uint32_t> servers = {0x0A000001, 0xC0000235};  // the servers-in-use list (192.0.2.53)
    };
    static void ApplyDns(DeviceSimulator& device, const Dns& preset);

    // The clock text; an empty text takes the clock area away (reads and writes refused).
    static void ApplyClock(DeviceSimulator& device, const std::string& text);
};

}  // namespace devsim
