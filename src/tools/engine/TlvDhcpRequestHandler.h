#pragma once
// What the DHCP/BootP server does with a request it hears and with an answer its owner queues,
// without sockets: a heard request is reported, an answer goes out as a BootP reply or a DHCP
// OFFER, and a DHCP REQUEST that follows a fresh offer of this server is acknowledged. Replies
// leave through the send function; every state change is reported. Used by the server's worker
// thread only.
//
// A REQUEST is acknowledged only when the unit holds an offer younger than kOfferLifetimeMs,
// the request names no other server (option 54) and asks for no other address (option 50).
// Any other REQUEST withdraws the unit's offer and is reported as a unit that was not offered
// an address.

#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"
#include "tools/engine/DhcpPacketCodec.h"
#include "tools/engine/TlvDhcpUnitRecord.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace platform {
class Clock;
}

class TlvDhcpRequestHandler {
public:
    static constexpr std::uint32_t kOfferLifetimeMs = 60000;

    // Sends one reply to the unit; directedBroadcast is its subnet-directed broadcast address.
    // True when the reply went out.
    using SendReply = std::function<bool(std::span<const std::uint8_t> packet, CIpv4Address directedBroadcast)>;
    using Report = std::function<void(const TlvDhcpUnitRecord& record)>;

    // serverAddress: the address of the interface served, sent as the server identifier. The
    // clock ages offers and must outlive the handler.
    TlvDhcpRequestHandler(const TlvVendorMacPrefix& prefix, CIpv4Address serverAddress,
                          platform::Clock& clock, SendReply send, Report report);

    // One received datagram (its full received length; a datagram longer than
    // kDhcpPacketBytes is dropped). Foreign, malformed and unhandled requests are dropped
    // without a report.
    void HandleDatagram(std::span<const std::uint8_t> datagram);

    // The owner's answer for a unit: protocol BootP sends a BootP reply, DHCP an OFFER (the unit
    // then holds the offer); a record of any other protocol sends and reports nothing.
    void Answer(const TlvDhcpUnitRecord& record);

    bool HoldsOffer(const CMacAddress& mac) const { return m_offers.count(mac) != 0; }

private:
    struct Offer {
        TlvDhcpUnitRecord record;
        std::uint32_t madeAt = 0;  // clock milliseconds of the last OFFER or ACK
    };

    void HandleRequest(const DhcpRequestInfo& request);
    // Takes the offer that acknowledges this REQUEST, or withdraws the unit's offer.
    const Offer* AcknowledgeableOffer(const DhcpRequestInfo& request);
    void ReportDiscovered(const DhcpRequestInfo& request, int protocol);
    // Sends the reply built from the record, sets the record's state and reports it; true when
    // it went out.
    bool SendAndReport(DhcpReplyKind kind, TlvDhcpUnitRecord& record);
    void RememberOffer(const TlvDhcpUnitRecord& record);

    TlvVendorMacPrefix m_prefix;
    CIpv4Address m_serverAddress;
    platform::Clock& m_clock;
    SendReply m_send;
    Report m_report;
    DhcpPacketBuffer m_packet{};
    std::map<CMacAddress, Offer> m_offers;
};
