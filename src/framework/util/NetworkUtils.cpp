/*
 * Turns a typed host name or dotted address into an IPv4 number through a resolver, and runs the
 * domain, host and address checks for the dialog fields. A dotted address is converted by
 * CheckIpv4Text before any lookup, so a literal never reaches the resolver. Both name checks share
 * the 7-bit character set below. ValidateHostOrAddress tries address literals first and falls back
 * to the host-name rules, which alone write its error message.
 */
#include "framework/util/NetworkUtils.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "framework/util/CIpv4Address.h"
#include "platform/HostResolver.h"

namespace {

// 7-bit classification: bytes above 127 are neither letters nor digits.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// The set both name checks accept; an underscore, a space or any byte above 127 is refused.
bool IsNameCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.'; }

}  // namespace

std::optional<std::uint32_t> TryResolveHost(const std::string& hostOrAddress, platform::HostResolver& resolver) {
    std::uint32_t address = 0;
    // A dotted address is taken directly, so the resolver is asked only about names.
    if (CheckIpv4Text(hostOrAddress, &address) == Ipv4TextFault::Ok) return address;
    if (hostOrAddress.empty()) return std::nullopt;

    std::vector<platform::ResolvedAddress> entries;
    if (!resolver.Lookup(hostOrAddress, entries)) return std::nullopt;
    // When there are several IPv4 entries the last one wins: for IPv6, A and B the result is B; an
    // answer of only IPv6 entries leaves this empty.
    std::optional<std::uint32_t> last;
    for (const auto& entry : entries)
        if (entry.family == AF_INET) last = entry.Ipv4();
    return last;
}

std::uint32_t ResolveHost(const std::string& hostOrAddress, platform::HostResolver& resolver) {
    return TryResolveHost(hostOrAddress, resolver).value_or(0);
}

std::uint32_t ResolveHost(const std::string& hostOrAddress) {
    return ResolveHost(hostOrAddress, platform::SystemResolver());
}

std::string Ipv4ToText(std::uint32_t address) { return FormatIpv4Address(address); }

bool ValidateDomainName(const std::string& name, std::string& error) {
    // The length goes first, so 255 characters pass and 256 are refused whatever they contain;
    // empty text skips the loop and is accepted.
    if (name.size() >= 256) {
        error = "Domain Name must be no more than 255 characters";
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The character test runs before the position tests, so "_a" reports an invalid character,
        // while "-a" and "1a" report the first-character rule.
        if (!IsNameCharacter(c)) {
            error = "Invalid character in Domain Name";
            return false;
        }
        if (i == 0 && !IsAsciiLetter(c)) {
            error = "First character in Domain Name must be alphabetic";
            return false;
        }
        if (i + 1 == name.size() && (c == '-' || c == '.')) {
            error = "Last character in Domain Name must not be - or .";
            return false;
        }
    }
    return true;
}

bool ValidateHostName(const std::string& name, std::string& error) {
    // Unlike a domain name, a single letter is refused here, and this test runs before the length
    // test.
    if (name.size() == 1) {
        error = "Host Name can not be one character";
        return false;
    }
    if (name.size() >= 256) {
        error = "Host Name must be no more than 255 characters";
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsNameCharacter(c)) {
            error = "Invalid character in Host Name";
            return false;
        }
        // A trailing '.' and a leading digit or '-' are accepted, so "10host." passes.
        if (i + 1 == name.size() && c == '-') {
            error = "Last character in Host Name must not be -";
            return false;
        }
    }
    return true;
}

bool ValidateIpv4Text(const std::string& text, std::string& error) {
    // Cleared even on success, unlike the name checks, so a caller can test the message alone.
    error.clear();
    switch (CheckIpv4Text(text)) {
        case Ipv4TextFault::Ok: return true;
        case Ipv4TextFault::InvalidFormat: error = "Invalid format for IP Address."; break;
        case Ipv4TextFault::FieldValue: error = "Field value error in IP Address."; break;
        case Ipv4TextFault::InvalidCharacter: error = "Invalid character in IP Address."; break;
        case Ipv4TextFault::FieldWidth: error = "Field width error in IP Address."; break;
    }
    return false;
}

bool ValidateHostOrAddress(const std::string& text, std::string& error) {
    // Longer text skips the literal tests and meets the host-name length rule instead.
    if (text.size() <= 255) {
        // Only the part before the first '%' is tried as a literal: "fe80::1%eth0" is tried as
        // "fe80::1"; without a '%', find gives npos and the whole text is kept.
        const std::string literal = text.substr(0, text.find('%'));
        in6_addr v6;
        // inet_pton reads a C string and would stop at an embedded NUL, so such text is kept off
        // this path.
        if (literal.find('\0') == std::string::npos && inet_pton(AF_INET6, literal.c_str(), &v6) == 1) return true;
        if (IsValidIpv4Text(literal)) return true;
    }
    return ValidateHostName(text, error);
}
