#pragma once
// Host-name lookup behind an interface, so that code resolving names can be tested without
// touching the network's name service.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ResolvedAddress {
    int family = 0;          // AF_INET, AF_INET6, ...
    std::uint32_t ipv4 = 0;  // the address in host byte order when family is AF_INET
};

class HostResolver {
public:
    virtual ~HostResolver() = default;
    // Asks for the IPv4 addresses of a name; the entries come in the resolver's own order.
    // False when the lookup failed (out is then empty).
    virtual bool LookupIpv4(const std::string& name, std::vector<ResolvedAddress>& out) = 0;
};

// The system's resolver (getaddrinfo). Blocks the calling thread until it answers.
class SystemHostResolver final : public HostResolver {
public:
    bool LookupIpv4(const std::string& name, std::vector<ResolvedAddress>& out) override;
};

// The process-wide system resolver; it holds no state.
HostResolver& SystemResolver();

}  // namespace platform
