#include "platform/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace platform {

bool SystemHostResolver::LookupIpv4(const std::string& name, std::vector<ResolvedAddress>& out) {
    out.clear();
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return false;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        ResolvedAddress address;
        address.family = entry->ai_family;
        if (entry->ai_family == AF_INET && entry->ai_addr && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in in;
            std::memcpy(&in, entry->ai_addr, sizeof in);
            address.ipv4 = ntohl(in.sin_addr.s_addr);
        }
        out.push_back(address);
    }
    freeaddrinfo(list);
    return true;
}

HostResolver& SystemResolver() {
    static SystemHostResolver resolver;
    return resolver;
}

}  // namespace platform
