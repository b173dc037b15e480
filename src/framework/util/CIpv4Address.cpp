/*
 * Converts IPv4 addresses between dotted text and 32-bit host-order numbers, and tests two
 * networks for overlap. CheckIpv4Text is the single parser; ParseIpv4Address and IsValidIpv4Text
 * only map its result to a number or a flag.
 */
#include "framework/util/CIpv4Address.h"

#include <cstdio>

Ipv4TextFault CheckIpv4Text(std::string_view text, std::uint32_t* value) {
    std::uint32_t address = 0;
    int dots = 0;
    int fieldWidth = 0;
    unsigned field = 0;

    auto closeField = [&]() {
        if (fieldWidth == 0) return Ipv4TextFault::InvalidFormat;
        if (field > 255) return Ipv4TextFault::FieldValue;
        address = (address << 8) | field;
        field = 0;
        fieldWidth = 0;
        return Ipv4TextFault::Ok;
    };

    for (char c : text) {
        if (c == '.') {
            ++dots;
            if (auto fault = closeField(); fault != Ipv4TextFault::Ok) return fault;
        } else if (c >= '0' && c <= '9') {
            // The three-digit cap keeps field at 999 or less, so it cannot overflow before the 255
            // test.
            if (++fieldWidth > 3) return Ipv4TextFault::FieldWidth;
            field = field * 10 + static_cast<unsigned>(c - '0');
        } else {
            return Ipv4TextFault::InvalidCharacter;
        }
    }
    if (auto fault = closeField(); fault != Ipv4TextFault::Ok) return fault;
    // A fifth field such as "1.2.3.4.5" closes without fault and is refused only here.
    if (dots != 3) return Ipv4TextFault::InvalidFormat;
    if (value) *value = address;
    return Ipv4TextFault::Ok;
}

std::uint32_t ParseIpv4Address(std::string_view text) {
    std::uint32_t value = 0;
    return CheckIpv4Text(text, &value) == Ipv4TextFault::Ok ? value : 0;
}

std::string FormatIpv4Address(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (value >> 24) & 0xFFu, (value >> 16) & 0xFFu,
                  (value >> 8) & 0xFFu, value & 0xFFu);
    return text;
}

bool IsValidIpv4Text(std::string_view text) { return CheckIpv4Text(text) == Ipv4TextFault::Ok; }

bool NetworksOverlap(std::uint32_t ip, std::uint32_t mask, std::uint32_t otherIp, std::uint32_t otherMask) {
    const auto within = [](std::uint32_t address, std::uint32_t networkIp, std::uint32_t networkMask) {
        return address >= (networkIp & networkMask) && address <= (networkIp | ~networkMask);
    };
    return within(otherIp, ip, mask) || within(ip, otherIp, otherMask);
}
