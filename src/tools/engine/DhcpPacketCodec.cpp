/*
 * Encodes and decodes the built-in server's DHCP and BootP packets in fixed-size buffers.
 * FirstDhcpOption, NextDhcpOption and FindDhcpOption walk the options from offset 240, each step
 * checked by IsValidDhcpOptionPosition, so no read leaves the received bytes. ParseDhcpRequest
 * reads the fixed header from a zeroed copy and the options from the datagram itself.
 * BuildDhcpReply fills a zeroed buffer with header fields from the unit record, then the options,
 * then the end option.
 */
#include "tools/engine/DhcpPacketCodec.h"

#include <algorithm>
#include <cstring>

#include "memmap/client/BigEndian.h"

namespace {

// Byte offsets of the fixed header fields; options follow the four cookie bytes, at
// kDhcpOptionsOffset.
constexpr std::size_t kOpOffset = 0;
constexpr std::size_t kHtypeOffset = 1;
constexpr std::size_t kHlenOffset = 2;
constexpr std::size_t kXidOffset = 4;
constexpr std::size_t kYiaddrOffset = 16;
constexpr std::size_t kGiaddrOffset = 24;
constexpr std::size_t kChaddrOffset = 28;
constexpr std::size_t kCookieOffset = 236;

constexpr std::uint8_t kBootRequest = 1;
constexpr std::uint8_t kBootReply = 2;
constexpr std::uint8_t kHtypeEthernet = 1;
constexpr std::uint8_t kEthernetAddressBytes = 6;
constexpr std::uint8_t kMagicCookie[4] = {0x63, 0x82, 0x53, 0x63};
constexpr std::size_t kMaxHostNameBytes = 255;

int Length(std::span<const std::uint8_t> packet) { return static_cast<int>(packet.size()); }

// The 4-byte value of an option, when the option is there with length 4.
std::optional<CIpv4Address> FindAddressOption(std::span<const std::uint8_t> packet, std::uint8_t code) {
    const int p = FindDhcpOption(packet, code);
    // FindDhcpOption returns only valid positions, so the length byte and, when it is 4, the four
    // data bytes lie within the packet; an address option of any other length counts as absent.
    if (p < 0 || packet[p + 1] != 4) return std::nullopt;
    return CIpv4Address(LoadBigEndian32(&packet[p + 2]));
}

// Appends one option at *position; the caller's layout guarantees the room.
void PutOption(DhcpPacketBuffer& out, std::size_t& position, std::uint8_t code,
               const std::uint8_t* data, std::size_t length) {
    out[position++] = code;
    out[position++] = static_cast<std::uint8_t>(length);
    std::memcpy(&out[position], data, length);
    position += length;
}

void PutAddressOption(DhcpPacketBuffer& out, std::size_t& position, std::uint8_t code,
                      std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreBigEndian32(bytes, value);
    PutOption(out, position, code, bytes, sizeof bytes);
}

}  // namespace

bool IsValidDhcpOptionPosition(std::span<const std::uint8_t> packet, int position) {
    const int length = Length(packet);
    if (position < 0 || position >= length) return false;
    const std::uint8_t code = packet[position];
    // The end option has no length byte, so it is valid even as the last received byte.
    if (code == kDhcpOptionEnd) return true;
    if (position + 1 >= length) return false;
    if (code == kDhcpOptionPad) return true;
    // An option of length 4 at 300 is valid only when the packet is longer than 306 bytes.
    return position + 2 + packet[position + 1] < length;
}

int FirstDhcpOption(std::span<const std::uint8_t> packet) {
    const int first = static_cast<int>(kDhcpOptionsOffset);
    return IsValidDhcpOptionPosition(packet, first) ? first : -1;
}

int NextDhcpOption(std::span<const std::uint8_t> packet, int position) {
    if (!IsValidDhcpOptionPosition(packet, position)) return -1;
    const std::uint8_t code = packet[position];
    if (code == kDhcpOptionEnd) return -1;
    // A pad is one byte; any other option is code, length byte and data, so length 4 at 250 moves
    // on to 256.
    const int next = code == kDhcpOptionPad ? position + 1 : position + 2 + packet[position + 1];
    // When the following position is invalid the walk ends with -1 instead of stepping onto
    // unchecked bytes.
    return IsValidDhcpOptionPosition(packet, next) ? next : -1;
}

int FindDhcpOption(std::span<const std::uint8_t> packet, std::uint8_t code) {
    for (int p = FirstDhcpOption(packet); p >= 0; p = NextDhcpOption(packet, p)) {
        // The search stops at the end option, so a matching option after it is never found.
        if (packet[p] == kDhcpOptionEnd) return -1;
        if (packet[p] == code) return p;
    }
    return -1;
}

std::optional<DhcpRequestInfo> ParseDhcpRequest(std::span<const std::uint8_t> datagram,
                                                const TlvVendorMacPrefix& prefix) {
    // Checked before the copy, which keeps the copy inside the 548-byte buffer.
    if (datagram.size() > kDhcpPacketBytes) return std::nullopt;
    // The fixed header is read from a zeroed copy, so a short datagram reads zeros there; the
    // options are walked within the received length only.
    DhcpPacketBuffer header{};
    std::copy(datagram.begin(), datagram.end(), header.begin());
    if (header[kOpOffset] != kBootRequest || header[kHtypeOffset] != kHtypeEthernet ||
        !prefix.Matches(&header[kChaddrOffset]))
        return std::nullopt;

    DhcpRequestInfo request;
    request.mac = CMacAddress(&header[kChaddrOffset]);
    request.transactionId = LoadBigEndian32(&header[kXidOffset]);

    const int type = FindDhcpOption(datagram, kDhcpOptionMessageType);
    // Only a one-byte option 53 sets the type; any other length leaves it empty and the request
    // counts as BootP.
    if (type >= 0 && datagram[type + 1] == 1) request.messageType = datagram[type + 2];

    const int name = FindDhcpOption(datagram, kDhcpOptionHostName);
    // The name runs for the option's length byte, with no terminator expected; a zero-length
    // option leaves hostName empty.
    if (name >= 0 && datagram[name + 1] > 0)
        request.hostName.emplace(reinterpret_cast<const char*>(&datagram[name + 2]), datagram[name + 1]);

    request.requestedAddress = FindAddressOption(datagram, kDhcpOptionRequestedAddress);
    request.serverIdentifier = FindAddressOption(datagram, kDhcpOptionServerIdentifier);
    return request;
}

void BuildDhcpReply(DhcpReplyKind kind, const TlvDhcpUnitRecord& record, DhcpPacketBuffer& out) {
    // Zeroing first leaves every field not set below, and all bytes after the end option, at 0,
    // since every reply is the full 548 bytes.
    out.fill(0);
    out[kOpOffset] = kBootReply;
    out[kHtypeOffset] = kHtypeEthernet;
    out[kHlenOffset] = kEthernetAddressBytes;
    StoreBigEndian32(&out[kXidOffset], record.transactionId);
    StoreBigEndian32(&out[kYiaddrOffset], record.ipAddress.GetValue());
    // DHCP replies leave giaddr at 0.
    if (kind == DhcpReplyKind::Bootp) StoreBigEndian32(&out[kGiaddrOffset], record.gateway.GetValue());
    record.mac.GetBytes(&out[kChaddrOffset]);
    std::memcpy(&out[kCookieOffset], kMagicCookie, sizeof kMagicCookie);

    std::size_t p = kDhcpOptionsOffset;
    // BootP replies carry no message type, lease time or server identifier.
    if (kind != DhcpReplyKind::Bootp) {
        const std::uint8_t type = kind == DhcpReplyKind::Offer ? kDhcpOffer : kDhcpAck;
        PutOption(out, p, kDhcpOptionMessageType, &type, 1);
    }
    PutAddressOption(out, p, kDhcpOptionSubnetMask, record.subnetMask.GetValue());
    PutAddressOption(out, p, kDhcpOptionRouter, record.gateway.GetValue());
    PutAddressOption(out, p, kDhcpOptionDnsServer, record.dnsServer.GetValue());
    if (kind != DhcpReplyKind::Bootp) {
        PutAddressOption(out, p, kDhcpOptionLeaseTime, record.leaseTime);
        PutAddressOption(out, p, kDhcpOptionServerIdentifier, record.serverIdentifier.GetValue());
    }
    // At most 240 + 3 + 5 * 6 bytes so far: a 255-byte host name and the end option still fit.
    if (kind == DhcpReplyKind::Offer && !record.hostName.empty()) {
        // Longer names are cut to 255 bytes, the most one length byte can state.
        const std::size_t n = std::min(record.hostName.size(), kMaxHostNameBytes);
        PutOption(out, p, kDhcpOptionHostName,
                  reinterpret_cast<const std::uint8_t*>(record.hostName.data()), n);
    }
    // p is one past the last option written, so the end option follows it directly and the bytes
    // after it stay zero.
    out[p] = kDhcpOptionEnd;
}
