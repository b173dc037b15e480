// The datagrams the built-in DHCP/BootP server receives on port 67: the option walk stays within
// the received bytes, and a request it accepts leads to replies whose own options walk cleanly.

#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "tools/engine/DhcpPacketCodec.h"

namespace {

const TlvVendorMacPrefix kPrefix({0x02, 0x00, 0x00});

// Every position the walk visits is valid, and the walk ends.
void Walk(std::span<const std::uint8_t> packet) {
    int steps = 0;
    for (int p = FirstDhcpOption(packet); p >= 0; p = NextDhcpOption(packet, p)) {
        FUZZ_CHECK(IsValidDhcpOptionPosition(packet, p));
        FUZZ_CHECK(static_cast<std::size_t>(p) < packet.size());
        FUZZ_CHECK(++steps <= static_cast<int>(packet.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    Walk(datagram);
    for (std::uint8_t code : {kDhcpOptionMessageType, kDhcpOptionHostName, kDhcpOptionRequestedAddress})
        if (const int p = FindDhcpOption(datagram, code); p >= 0) FUZZ_CHECK(IsValidDhcpOptionPosition(datagram, p));
    const auto request = ParseDhcpRequest(datagram, kPrefix);
    if (!request) return 0;
    FUZZ_CHECK(size <= kDhcpPacketBytes);
    std::uint8_t mac[6];
    request->mac.GetBytes(mac);
    FUZZ_CHECK(kPrefix.Matches(mac));
    TlvDhcpUnitRecord record(mac);
    record.transactionId = request->transactionId;
    record.hostName = request->hostName.value_or("");
    record.ipAddress = request->requestedAddress.value_or(CIpv4Address(0xC0000202u));
    for (DhcpReplyKind kind : {DhcpReplyKind::Bootp, DhcpReplyKind::Offer, DhcpReplyKind::Ack}) {
        DhcpPacketBuffer reply;
        BuildDhcpReply(kind, record, reply);
        Walk(reply);
    }
    return 0;
}

// The server's own replies turned into requests (op 1): a BootP one and a DHCP one with a host
// name.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x01, 0x02, 0x03};
    TlvDhcpUnitRecord record(mac);
    record.transactionId = 0xCAFE0001;
    record.ipAddress = CIpv4Address(0xC0000210u);
    record.hostName = "unit-7";
    for (DhcpReplyKind kind : {DhcpReplyKind::Bootp, DhcpReplyKind::Offer}) {
        DhcpPacketBuffer packet;
        BuildDhcpReply(kind, record, packet);
        packet[0] = 1;  // BOOTREQUEST
        seeds.emplace_back(packet.begin(), packet.end());
    }
}
