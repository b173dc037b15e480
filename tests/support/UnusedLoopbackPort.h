#pragma once
// A loopback port on which nothing listens: bound by the system and released again.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// type: SOCK_STREAM or SOCK_DGRAM. 0 when no port could be had.
inline int UnusedLoopbackPort(int type = SOCK_STREAM) {
    const int probe = ::socket(AF_INET, type, 0);
    if (probe < 0) return 0;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof in;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&in), &length) == 0;
    ::close(probe);
    return bound ? ntohs(in.sin_port) : 0;
}

}  // namespace testsupport
