#pragma once
// Hand-built BOOTP/DHCP requests and a reader of reply fields, for the server's tests.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace dhcptest {

// A locally administered prefix, so no test address belongs to a real maker.
inline constexpr std::array<std::uint8_t, 6> kUnitMac = {0x02, 0x56, 0x4E, 0x00, 0x00, 0x01};
inline constexpr std::array<std::uint8_t, 6> kForeignMac = {0x02, 0x11, 0x22, 0x00, 0x00, 0x01};
inline constexpr const char* kTestPrefix = "02-56-4E";

// A BOOTREQUEST with the given options after the magic cookie, zero-padded to `length` bytes
// (at least the options' end).
inline std::vector<std::uint8_t> Request(std::initializer_list<std::uint8_t> options,
                                         const std::array<std::uint8_t, 6>& mac = kUnitMac,
                                         std::uint32_t xid = 0x11223344, std::size_t length = 300) {
    std::vector<std::uint8_t> p(240, 0);
    p[0] = 1;  // BOOTREQUEST
    p[1] = 1;  // Ethernet
    p[2] = 6;
    p[4] = static_cast<std::uint8_t>(xid >> 24);
    p[5] = static_cast<std::uint8_t>(xid >> 16);
    p[6] = static_cast<std::uint8_t>(xid >> 8);
    p[7] = static_cast<std::uint8_t>(xid);
    std::copy(mac.begin(), mac.end(), p.begin() + 28);
    p[236] = 0x63;
    p[237] = 0x82;
    p[238] = 0x53;
    p[239] = 0x63;
    p.insert(p.end(), options);
    if (p.size() < length) p.resize(length, 0);
    return p;
}

inline std::vector<std::uint8_t> Address(std::uint8_t code, std::uint8_t a, std::uint8_t b,
                                         std::uint8_t c, std::uint8_t d) {
    return {code, 4, a, b, c, d};
}

// A DHCP message of the type with optional extra options (already encoded) and the end option.
inline std::vector<std::uint8_t> Dhcp(std::uint8_t type, std::vector<std::uint8_t> extra = {},
                                      const std::array<std::uint8_t, 6>& mac = kUnitMac,
                                      std::uint32_t xid = 0x11223344) {
    auto p = Request({53, 1, type}, mac, xid, 0);
    p.insert(p.end(), extra.begin(), extra.end());
    p.push_back(255);
    if (p.size() < 300) p.resize(300, 0);
    return p;
}

inline std::vector<std::uint8_t> HostNameOption(const std::string& name) {
    std::vector<std::uint8_t> o{12, static_cast<std::uint8_t>(name.size())};
    o.insert(o.end(), name.begin(), name.end());
    return o;
}

inline std::uint32_t Quad(const std::vector<std::uint8_t>& p, std::size_t at) {
    return std::uint32_t{p[at]} << 24 | std::uint32_t{p[at + 1]} << 16 | std::uint32_t{p[at + 2]} << 8 | p[at + 3];
}

// The options of a reply from byte 240 up to and including the end option.
inline std::vector<std::uint8_t> ReplyOptions(const std::vector<std::uint8_t>& reply) {
    std::vector<std::uint8_t> o;
    for (std::size_t i = 240; i < reply.size();) {
        o.push_back(reply[i]);
        if (reply[i] == 255) break;
        if (reply[i] == 0 || i + 1 >= reply.size()) {
            ++i;
            continue;
        }
        const std::size_t n = reply[i + 1];
        o.insert(o.end(), reply.begin() + static_cast<long>(i) + 1,
                 reply.begin() + static_cast<long>(std::min(reply.size(), i + 2 + n)));
        i += 2 + n;
    }
    return o;
}

}  // namespace dhcptest
