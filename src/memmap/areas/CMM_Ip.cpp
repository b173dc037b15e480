/*
 * Declares the four IP settings as protected fields: they are read from one fixed set of addresses
 * and written to the column that m_interface selects.
 */
#include "memmap/areas/CMM_Ip.h"

#include <iterator>

int CMM_Ip::WriteInterface(TlvFrellIoMemMap* client, int interfaceNumber) {
    // The column is switched only for this one write; setting it back to 1 afterwards keeps every
    // later Layout on ETHERNET 1.
    m_interface = interfaceNumber;
    const int result = CMM_Base::Write(client);
    m_interface = 1;
    return result;
}

void CMM_Ip::Layout(MMFields& f) {
    static const char* const kLabels[] = {"IP Address", "Subnet Mask", "Gateway", "DNS Server"};
    MMValue<std::uint32_t>* const values[] = {&ipAddress, &subnetMask, &gateway, &dnsServer};
    const auto& writeAt = m_interface == 2 ? kEthernet2WriteAddress : kEthernet1WriteAddress;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        f.Protected(kReadAddress[i], writeAt[i], kLabels[i], *values[i], mm::Rw | mm::Ip4);
    }
}
