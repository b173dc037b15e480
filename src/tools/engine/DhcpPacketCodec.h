#pragma once
// The DHCP/BootP messages of the built-in server as bytes: the option walk over a received
// request, the parse of a request into what the server acts on, and the three replies (BootP
// reply, DHCP OFFER, DHCP ACK). Pure functions over byte buffers; no sockets.
//
// A request is read within its received length only. Bytes of the fixed header that a short
// datagram lacks read as zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"
#include "tools/engine/TlvDhcpUnitRecord.h"
#include "tools/engine/TlvVendorMacPrefix.h"

// Every message the server reads or writes fits in this many bytes; replies are always this long
// and a longer datagram is not a request the server takes.
inline constexpr std::size_t kDhcpPacketBytes = 548;
inline constexpr std::size_t kDhcpOptionsOffset = 240;

using DhcpPacketBuffer = std::array<std::uint8_t, kDhcpPacketBytes>;

// Option codes and message types the server knows.
inline constexpr std::uint8_t kDhcpOptionPad = 0;
inline constexpr std::uint8_t kDhcpOptionSubnetMask = 1;
inline constexpr std::uint8_t kDhcpOptionRouter = 3;
inline constexpr std::uint8_t kDhcpOptionDnsServer = 6;
inline constexpr std::uint8_t kDhcpOptionHostName = 12;
inline constexpr std::uint8_t kDhcpOptionRequestedAddress = 50;
inline constexpr std::uint8_t kDhcpOptionLeaseTime = 51;
inline constexpr std::uint8_t kDhcpOptionMessageType = 53;
inline constexpr std::uint8_t kDhcpOptionServerIdentifier = 54;
inline constexpr std::uint8_t kDhcpOptionEnd = 255;

inline constexpr std::uint8_t kDhcpDiscover = 1;
inline constexpr std::uint8_t kDhcpOffer = 2;
inline constexpr std::uint8_t kDhcpRequest = 3;
inline constexpr std::uint8_t kDhcpAck = 5;

// The option walk. Positions count from the start of the message; -1 means none. A position is
// valid when it lies within the received bytes and holds the end option, a pad with a byte
// after it, or an option whose length byte and data lie within the received bytes with at
// least one byte after the data.
bool IsValidDhcpOptionPosition(std::span<const std::uint8_t> packet, int position);
int FirstDhcpOption(std::span<const std::uint8_t> packet);
// The valid position after an option; -1 after the end option or an invalid position.
int NextDhcpOption(std::span<const std::uint8_t> packet, int position);
// The position of the first option with that code before the end option; -1 when none.
int FindDhcpOption(std::span<const std::uint8_t> packet, std::uint8_t code);

// What the server takes from an accepted request.
struct DhcpRequestInfo {
    CMacAddress mac;                  // chaddr
    std::uint32_t transactionId = 0;  // xid
    // The value of option 53 of length 1. None (no option 53, or one of another length) makes it
    // a BootP request; every value, 0 included, is a DHCP message type.
    std::optional<std::uint8_t> messageType;
    std::optional<std::string> hostName;  // option 12 with at least one byte
    std::optional<CIpv4Address> requestedAddress;  // option 50 of length 4
    std::optional<CIpv4Address> serverIdentifier;  // option 54 of length 4
};

// The request, when the datagram is a BOOTREQUEST for Ethernet (op 1, htype 1) whose client
// hardware address begins with the prefix and that is at most kDhcpPacketBytes long; nothing
// otherwise.
std::optional<DhcpRequestInfo> ParseDhcpRequest(std::span<const std::uint8_t> datagram,
                                                const TlvVendorMacPrefix& prefix);

enum class DhcpReplyKind { Bootp, Offer, Ack };

// Builds the reply for the record's unit in the buffer (zeroed first): the record's xid,
// address and MAC, and the options of the kind (subnet mask, router, DNS server; DHCP replies
// add message type, lease time and server identifier; an OFFER adds a non-empty host name, cut
// to 255 characters). A BootP reply carries the gateway in giaddr, DHCP replies 0.
void BuildDhcpReply(DhcpReplyKind kind, const TlvDhcpUnitRecord& record, DhcpPacketBuffer& out);
