#pragma once
// The device's network security settings: the ports of its services, the web server port and
// HTTPS switch, the FTP login, the broadcast filter, ten IP address filters and the EtherNet/IP
// switch. Single instance. The FTP password is a device secret: kept as a field, never logged.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Security : public CMM_Base {
public:
    static constexpr std::uint32_t kFirstPortAddress = 0xF03A0000;
    static constexpr std::uint32_t kMemMapPortAddress = 0xF03A0004;
    static constexpr std::uint32_t kModbusPortAddress = 0xF03A0008;
    static constexpr std::uint32_t kSnmpPortAddress = 0xF03A000C;
    static constexpr std::uint32_t kFtpPortAddress = 0xF03A0010;
    static constexpr std::uint32_t kWebServerPortAddress = 0xF03A0014;
    static constexpr std::uint32_t kFilterAddress = 0xF03A0020;  // + 8 * k; the mask follows
    static constexpr std::uint32_t kBroadcastAddress = 0xF03A0070;
    static constexpr std::uint32_t kControlEnginePortAddress = 0xF03A0074;
    static constexpr std::uint32_t kEtherNetIpAddress = 0xF03A0078;
    static constexpr std::uint32_t kHttpsAddress = 0xF03A007C;
    static constexpr std::uint32_t kFtpUserAddress = mmaddr::kLoginUser;
    static constexpr std::uint32_t kFtpPasswordAddress = mmaddr::kLoginPassword;
    static constexpr std::uint16_t kFtpTextBytes = 64;
    static constexpr int kFilters = 10;

    struct Filter {
        MMValue<std::uint32_t> address;
        MMValue<std::uint32_t> mask;
    };

    // Members in the order of the read chain.
    MMValue<std::int32_t> firstPort;          // 80, not shown by the panes
    MMValue<std::int32_t> memMapPort;         // 2001
    MMValue<std::int32_t> modbusPort;         // 502
    MMValue<std::int32_t> snmpPort;           // 161
    MMValue<std::int32_t> ftpPort;            // 21
    MMValue<std::int32_t> controlEnginePort;  // 22001
    MMValue<std::int32_t> webServerPort;      // 0
    MMValue<std::int32_t> https;              // non-zero: enabled; 1
    MMValue<std::string> ftpUserName;
    MMValue<std::string> ftpPassword;
    std::array<Filter, kFilters> filters;
    MMValue<bool> stopIncomingBroadcasts;
    MMValue<std::int32_t> etherNetIp;         // non-zero: enabled; 1

    CMM_Security() { Clear(); }
    CMM_AREA_COPY(CMM_Security)

protected:
    void Layout(MMFields& f) override;
};
