#pragma once
// Device addresses as users type, store and see them: resolution of a dotted address or host
// name to a number, the text of a number, and the checks the address and name fields run before
// a dialog accepts them. A check returns true when it accepts; on refusal it returns false and
// puts the message for the user into `error`.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class HostResolver;
}

// The IPv4 address in host byte order: a dotted address is converted directly, anything else is
// looked up and the last IPv4 entry of the answer is taken. Empty when the text is empty, is no
// dotted address and does not resolve, or resolves to no IPv4 entry. A lookup blocks the
// calling thread.
std::optional<std::uint32_t> TryResolveHost(const std::string& hostOrAddress, platform::HostResolver& resolver);

// The same with 0 for "not resolved".
std::uint32_t ResolveHost(const std::string& hostOrAddress, platform::HostResolver& resolver);
std::uint32_t ResolveHost(const std::string& hostOrAddress);

// Dotted-decimal text of an address in host byte order.
std::string Ipv4ToText(std::uint32_t address);

// Letters, digits, '-' and '.', beginning with a letter, not ending with '-' or '.', at most
// 255 characters; empty is accepted. `error` is untouched on acceptance.
bool ValidateDomainName(const std::string& name, std::string& error);

// Letters, digits, '-' and '.', not ending with '-', not one character, at most 255
// characters; empty is accepted. `error` is untouched on acceptance.
bool ValidateHostName(const std::string& name, std::string& error);

// A dotted IPv4 address; `error` is emptied first.
bool ValidateIpv4Text(const std::string& text, std::string& error);

// An IPv6 or IPv4 address literal (a '%' zone suffix allowed), else a host name.
bool ValidateHostOrAddress(const std::string& text, std::string& error);
