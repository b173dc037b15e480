/*
 * Converts between IPv4 addresses in host byte order and stored socket addresses, and looks up
 * host texts through getaddrinfo. The base resolver's Resolve is built on Lookup, and the system
 * resolver's Lookup on its own Resolve, so a subclass that overrides only Lookup still gets a
 * working Resolve, and neither path recurses.
 */
#include "platform/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"

namespace platform {

ResolvedAddress ResolvedAddress::FromIpv4(std::uint32_t ipv4, std::uint16_t port) {
    ResolvedAddress entry;
    entry.family = AF_INET;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    // sockaddr_in keeps the address and port in network byte order, so both are converted here and
    // converted back in Ipv4; 0x7F000001 is stored as 127.0.0.1.
    in.sin_addr.s_addr = htonl(ipv4);
    in.sin_port = htons(port);
    std::memcpy(&entry.address, &in, sizeof in);
    entry.length = sizeof in;
    return entry;
}

std::uint32_t ResolvedAddress::Ipv4() const {
    // An entry of another family, or one shorter than a whole sockaddr_in (such as one whose
    // answer carried no address and so has length 0), reads as 0.
    if (family != AF_INET || length < sizeof(sockaddr_in)) return 0;
    sockaddr_in in;
    std::memcpy(&in, &address, sizeof in);
    return ntohl(in.sin_addr.s_addr);
}

void HostResolver::Pause(std::uint32_t ms) { SleepMs(ms); }

int HostResolver::Resolve(const std::string& host, std::vector<ResolvedAddress>& out) {
    // A Lookup gives no reason, so every failure it reports becomes EAI_NONAME.
    return Lookup(host, out) ? 0 : EAI_NONAME;
}

bool SystemHostResolver::Lookup(const std::string& host, std::vector<ResolvedAddress>& out) {
    return Resolve(host, out) == 0;
}

int SystemHostResolver::Resolve(const std::string& host, std::vector<ResolvedAddress>& out) {
    out.clear();
    addrinfo* list = nullptr;
    // Zeroed hints rather than none: without hints the C library adds AI_ADDRCONFIG, which hides
    // IPv4 answers (even for "localhost") on a machine whose only IPv4 address is loopback.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // On failure no list was made and out stays empty, as cleared above.
    if (const int failure = ::getaddrinfo(host.c_str(), nullptr, &hints, &list); failure != 0) return failure;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        ResolvedAddress resolved;
        resolved.family = entry->ai_family;
        if (entry->ai_addr) {
            // The length is capped at the size of sockaddr_storage, so the copy never runs past
            // the end of address.
            resolved.length = static_cast<socklen_t>(
                std::min<std::size_t>(entry->ai_addrlen, sizeof resolved.address));
            std::memcpy(&resolved.address, entry->ai_addr, resolved.length);
        }
        out.push_back(resolved);
    }
    ::freeaddrinfo(list);
    return 0;
}

HostResolver& SystemResolver() {
    static SystemHostResolver resolver;
    return resolver;
}

}  // namespace platform
