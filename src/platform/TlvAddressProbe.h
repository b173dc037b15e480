#pragma once
// Tells whether some device answers at an IPv4 address, before that address is given to a unit.
// The methods, tried in this order, the first that can be used deciding:
//
//   1. ARP: when the address lies in the subnet of one of this computer's broadcast interfaces
//      and the process may open a packet socket (CAP_NET_RAW);
//   2. ICMP echo: through an unprivileged ICMP socket where net.ipv4.ping_group_range allows it,
//      else through a raw socket (CAP_NET_RAW);
//   3. otherwise a TCP connection to the device port.
//
// Any answer from the address (an ARP or echo reply, an accepted or a refused connection) means
// in use; silence until the time-out means free. A local failure (no route, a socket refused)
// is an error with its reason; callers treat it as free. Blocks the calling thread for at most
// about the time-out: run it as a job.

#include <cstdint>
#include <string>

namespace platform {

class TlvAddressProbe {
public:
    enum Method : unsigned {
        kNoMethod = 0,
        kArp = 1,
        kIcmpEcho = 2,
        kTcpConnect = 4,
        kAllMethods = kArp | kIcmpEcho | kTcpConnect,
    };
    enum class Outcome { InUse, Free, Error };

    struct Result {
        Outcome outcome = Outcome::Error;
        Method method = kNoMethod;  // the method that decided
        std::string reason;         // Error: why the address could not be probed

        bool InUse() const { return outcome == Outcome::InUse; }
    };

    static constexpr int kDefaultTimeoutMs = 1000;

    // address in host byte order; methods: the allowed ones (Method bits).
    static Result Probe(std::uint32_t address, std::uint16_t port, int timeoutMs = kDefaultTimeoutMs,
                        unsigned methods = kAllMethods);

    // "ARP", "ICMP echo", "TCP connection"; "" for kNoMethod.
    static const char* MethodText(Method method);
};

}  // namespace platform
