#pragma once
// Name resolution for the protocol client, behind an interface so that tests neither touch the
// name service nor wait out the retry pauses.

#include <sys/socket.h>

#include <cstdint>
#include <vector>

struct ResolvedSocketAddress {
    int family = 0;  // AF_INET, AF_INET6 or any other family the resolver reported
    sockaddr_storage address{};
    socklen_t length = 0;
};

class SocketAddressResolver {
public:
    virtual ~SocketAddressResolver() = default;

    // One lookup of a host text (a name or a numeric address), all families, in the order the
    // resolver gives them. True on success.
    virtual bool Resolve(const char* host, std::vector<ResolvedSocketAddress>& entries) = 0;

    // The pause after a failed attempt.
    virtual void Pause(std::uint32_t ms);
};

// getaddrinfo without hints, and a real sleep between attempts.
class SystemSocketAddressResolver final : public SocketAddressResolver {
public:
    bool Resolve(const char* host, std::vector<ResolvedSocketAddress>& entries) override;
};

// The process-wide system resolver; it holds no state.
SocketAddressResolver& SystemSocketResolver();
