#pragma once
// One address of an I/O unit's address list: a host name or a dotted IPv4 address, kept as it
// was entered (the tag database reader stores it as read) and resolved only when asked for. The
// first entry of a unit in the data store carries the unit's own address; every further entry
// names another device that shares the unit's configuration.
//
// Resolution follows the one rule of the program: a dotted address is converted directly,
// anything else is looked up and the last IPv4 answer is taken. A look-up blocks the caller.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/HostResolver.h"

class TlvIPAddress {
public:
    TlvIPAddress(int ownerUnitId, std::string address) : m_ownerUnitId(ownerUnitId), m_address(std::move(address)) {}
    TlvIPAddress(int ownerUnitId, const char* address)
        : m_ownerUnitId(ownerUnitId), m_address(address ? address : "") {}
    // An IPv4 address in host byte order; the text becomes its dotted form.
    TlvIPAddress(int ownerUnitId, std::uint32_t address);
    TlvIPAddress(const TlvIPAddress&) = delete;
    TlvIPAddress& operator=(const TlvIPAddress&) = delete;

    int GetIoUnitId() const noexcept { return m_ownerUnitId; }
    const std::string& GetAddress() const noexcept { return m_address; }
    // The address text as entered.
    std::string CopyAddressTo() const { return m_address; }
    // False, with nothing changed, for an empty text.
    bool SetAddress(const char* text);

    // The dotted text of the address: a dotted text unchanged, else the look-up's answer, else
    // (nothing resolved) the text unchanged.
    std::string GetResolvedAddressText(platform::HostResolver& resolver = platform::SystemResolver()) const;
    std::string CopyResolvedAddressTo(platform::HostResolver& resolver = platform::SystemResolver()) const {
        return GetResolvedAddressText(resolver);
    }
    // The address in host byte order; empty when the text is no dotted address and does not
    // resolve. 255.255.255.255 is an address like any other.
    std::optional<std::uint32_t> GetResolvedAddress(platform::HostResolver& resolver = platform::SystemResolver()) const;

private:
    int m_ownerUnitId;
    std::string m_address;
};
