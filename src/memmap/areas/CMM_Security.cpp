/*
 * Lays out the security area in the member order the header gives: service ports, web port and
 * HTTPS switch, the FTP login texts with the password marked Secret, ten address/mask filter
 * pairs, then the broadcast and EtherNet/IP switches.
 */
#include "memmap/areas/CMM_Security.h"

void CMM_Security::Layout(MMFields& f) {
    f.Long(kFirstPortAddress, "Port", firstPort, mm::Rw, 80);
    f.Long(kMemMapPortAddress, "TalvaneQXR", memMapPort, mm::Rw, 2001);
    f.Long(kModbusPortAddress, "Modbus", modbusPort, mm::Rw, 502);
    f.Long(kSnmpPortAddress, "SNMP", snmpPort, mm::Rw, 161);
    f.Long(kFtpPortAddress, "FTP", ftpPort, mm::Rw, 21);
    f.Long(kControlEnginePortAddress, "Control Engine", controlEnginePort, mm::Rw, 22001);
    f.Long(kWebServerPortAddress, "TCP Listen Port", webServerPort);
    f.Long(kHttpsAddress, "HTTPS", https, mm::Rw, 1);
    f.String(kFtpUserAddress, kFtpTextBytes, "FTP Username", ftpUserName);
    f.String(kFtpPasswordAddress, kFtpTextBytes, "FTP Password", ftpPassword,
             mm::Rw | mm::Secret);
    for (int k = 0; k < kFilters; ++k) {
        // Each filter takes 8 bytes. Filter 9 is at 0xF03A0068 and its mask at 0xF03A006C, ending
        // at 0xF03A0070, which is kBroadcastAddress.
        const std::uint32_t at = kFilterAddress + 8u * static_cast<std::uint32_t>(k);
        auto& filter = filters[static_cast<std::size_t>(k)];
        f.Dword(at, MMLabel("Filter %d - Address", k), filter.address, mm::Rw | mm::Ip4);
        f.Dword(at + 4, MMLabel("Filter %d - Mask", k), filter.mask, mm::Rw | mm::Ip4);
    }
    f.Bool(kBroadcastAddress, 4, "Stop incoming broadcasts", stopIncomingBroadcasts);
    f.Long(kEtherNetIpAddress, "EtherNet/IP Protocol", etherNetIp, mm::Rw, 1);
}
