/*
 * Resolves a host name through getaddrinfo into fixed-size address entries, and hands out one
 * process-wide resolver whose Pause sleeps between attempts.
 */
#include "memmap/client/SocketAddressResolver.h"

#include <netdb.h>

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"

void SocketAddressResolver::Pause(std::uint32_t ms) { platform::SleepMs(ms); }

bool SystemSocketAddressResolver::Resolve(const char* host,
                                          std::vector<ResolvedSocketAddress>& entries) {
    // Cleared first, so a failed lookup leaves no entries from an earlier call. Any getaddrinfo
    // error becomes false, and its code is not kept.
    entries.clear();
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, nullptr, &list) != 0) return false;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        ResolvedSocketAddress resolved;
        resolved.family = entry->ai_family;
        if (entry->ai_addr) {
            // Clamped to the entry's storage so a longer address cannot overrun it. An entry
            // without an address is still added, its address left as constructed.
            resolved.length = static_cast<socklen_t>(
                std::min<std::size_t>(entry->ai_addrlen, sizeof resolved.address));
            std::memcpy(&resolved.address, entry->ai_addr, resolved.length);
        }
        entries.push_back(resolved);
    }
    ::freeaddrinfo(list);
    return true;
}

SocketAddressResolver& SystemSocketResolver() {
    // A function-local static: built once, on the first call, and shared by every later caller.
    static SystemSocketAddressResolver resolver;
    return resolver;
}
