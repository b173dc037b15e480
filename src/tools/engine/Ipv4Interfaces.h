#pragma once
// The IPv4 addresses of this computer's network interfaces, from which the user picks the one on
// which the DHCP/BootP server serves. Lists the network namespace of the calling thread.

#include <string>
#include <vector>

#include "framework/util/CIpv4Address.h"

struct Ipv4InterfaceInfo {
    std::string name;         // e.g. "eth0"
    unsigned index = 0;       // the system's interface index
    CIpv4Address address;
    CIpv4Address mask;
    CIpv4Address broadcast;   // 0.0.0.0 when the interface has none (loopback, point-to-point)
    bool up = false;
};

// One entry per IPv4 address, in the system's order (an interface with two addresses appears
// twice); empty when the list cannot be read.
std::vector<Ipv4InterfaceInfo> ListIpv4Interfaces();
