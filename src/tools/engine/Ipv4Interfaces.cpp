/*
 * Walks the getifaddrs list once and keeps one entry per IPv4 address, converting each socket
 * address to a host-order CIpv4Address.
 */
#include "tools/engine/Ipv4Interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

CIpv4Address AddressOf(const sockaddr* address) {
    // A null or non-IPv4 address, such as a missing netmask, gives a default CIpv4Address.
    if (address == nullptr || address->sa_family != AF_INET) return CIpv4Address();
    return CIpv4Address(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
}

}  // namespace

std::vector<Ipv4InterfaceInfo> ListIpv4Interfaces() {
    std::vector<Ipv4InterfaceInfo> list;
    ifaddrs* all = nullptr;
    // A failed read gives the empty list.
    if (::getifaddrs(&all) != 0) return list;
    for (const ifaddrs* a = all; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || a->ifa_name == nullptr) continue;
        Ipv4InterfaceInfo info;
        info.name = a->ifa_name;
        // Gives 0 when the name has no index.
        info.index = ::if_nametoindex(a->ifa_name);
        info.address = AddressOf(a->ifa_addr);
        info.mask = AddressOf(a->ifa_netmask);
        // ifa_broadaddr is read only under IFF_BROADCAST; otherwise broadcast keeps its default.
        if (a->ifa_flags & IFF_BROADCAST) info.broadcast = AddressOf(a->ifa_broadaddr);
        info.up = (a->ifa_flags & IFF_UP) != 0;
        list.push_back(std::move(info));
    }
    ::freeifaddrs(all);
    return list;
}
