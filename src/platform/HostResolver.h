#pragma once
// Host-name lookup behind an interface, so that code resolving names can be tested without
// touching the network's name service or waiting out retry pauses.

#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One entry of a lookup's answer: its family and the socket address as the resolver gave it.
struct ResolvedAddress {
    int family = 0;  // AF_INET, AF_INET6 or any other family the resolver reported
    sockaddr_storage address{};
    socklen_t length = 0;

    // An AF_INET entry for an address in host byte order.
    static ResolvedAddress FromIpv4(std::uint32_t ipv4, std::uint16_t port = 0);
    // The address in host byte order; 0 unless this is a whole AF_INET entry.
    std::uint32_t Ipv4() const;
};

class HostResolver {
public:
    virtual ~HostResolver() = default;

    // One lookup of a host text (a name or a numeric address), all families, the entries in the
    // resolver's own order. False when the lookup failed (out is then empty).
    virtual bool Lookup(const std::string& host, std::vector<ResolvedAddress>& out) = 0;

    // The same lookup, telling why it failed: 0 when found, else the resolver's own error code
    // (getaddrinfo's EAI_ codes; EAI_SYSTEM leaves the reason in errno). A resolver that gives
    // no reason reports a name that is not known (EAI_NONAME).
    virtual int Resolve(const std::string& host, std::vector<ResolvedAddress>& out);

    // The pause of a caller that asks again after a failed lookup.
    virtual void Pause(std::uint32_t ms);
};

// The system's resolver (getaddrinfo without hints) and a real sleep between attempts. A
// lookup blocks the calling thread until the name service answers.
class SystemHostResolver final : public HostResolver {
public:
    bool Lookup(const std::string& host, std::vector<ResolvedAddress>& out) override;
    int Resolve(const std::string& host, std::vector<ResolvedAddress>& out) override;
};

// The process-wide system resolver; it holds no state.
HostResolver& SystemResolver();

}  // namespace platform
