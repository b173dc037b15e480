#pragma once
// The four IP settings of one Ethernet interface (address, subnet mask, gateway, DNS server;
// IPv4 as 32-bit numbers, first octet in the high byte). Single instance.
//
// The settings are read as quadlets of ETHERNET 1 and written in the device's protected form:
// each value's four bytes followed by those of its bitwise complement, as one 8-byte block, so
// that the device takes only a complete, consistent write. WriteEthernet1 and WriteEthernet2
// choose the interface; there is no plain Write.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Ip : public CMM_Base {
public:
    static constexpr std::array<std::uint32_t, 4> kReadAddress{0xFFFFF028, 0xFFFFF02C,
                                                               0xFFFFF030, 0xFFFFF034};
    static constexpr std::array<std::uint32_t, 4> kEthernet1WriteAddress{
        mmaddr::kEthernet1IpSetting, mmaddr::kEthernet1MaskSetting,
        mmaddr::kEthernet1GatewaySetting, mmaddr::kEthernet1DnsSetting};
    static constexpr std::array<std::uint32_t, 4> kEthernet2WriteAddress{
        mmaddr::kEthernet2Ip, mmaddr::kEthernet2Mask, mmaddr::kEthernet2Gateway,
        mmaddr::kEthernet2Dns};

    MMValue<std::uint32_t> ipAddress;
    MMValue<std::uint32_t> subnetMask;
    MMValue<std::uint32_t> gateway;
    MMValue<std::uint32_t> dnsServer;

    CMM_Ip() { Clear(); }
    CMM_AREA_COPY(CMM_Ip)

    // The four protected writes in the order address, mask, gateway, DNS server.
    int WriteEthernet1(TlvFrellIoMemMap* client) { return WriteInterface(client, 1); }
    int WriteEthernet2(TlvFrellIoMemMap* client) { return WriteInterface(client, 2); }

protected:
    void Layout(MMFields& f) override;

private:
    using CMM_Base::Write;
    int WriteInterface(TlvFrellIoMemMap* client, int interfaceNumber);
    int m_interface = 1;  // the column the next write uses
};
