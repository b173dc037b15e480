/*
 * Resolves the entered address text only when asked: a dotted text is converted directly, and
 * anything else goes to the given resolver.
 */
#include "model/TlvIPAddress.h"

#include "framework/util/CIpv4Address.h"
#include "framework/util/NetworkUtils.h"

TlvIPAddress::TlvIPAddress(int ownerUnitId, std::uint32_t address)
    : m_ownerUnitId(ownerUnitId), m_address(FormatIpv4Address(address)) {}

bool TlvIPAddress::SetAddress(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    m_address = text;
    return true;
}

std::string TlvIPAddress::GetResolvedAddressText(platform::HostResolver& resolver) const {
    // A dotted text skips the look-up, so no resolver call blocks; a name that does not resolve
    // falls back to the text itself.
    if (IsValidIpv4Text(m_address)) return m_address;
    const std::optional<std::uint32_t> address = TryResolveHost(m_address, resolver);
    return address ? FormatIpv4Address(*address) : m_address;
}

std::optional<std::uint32_t> TlvIPAddress::GetResolvedAddress(platform::HostResolver& resolver) const {
    return TryResolveHost(m_address, resolver);
}
