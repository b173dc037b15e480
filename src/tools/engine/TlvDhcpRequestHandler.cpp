/*
 * Turns received DHCP/BootP datagrams into reports and replies. HandleDatagram parses a datagram
 * and filters it by vendor prefix, then HandleRequest either reports a new unit or acknowledges a
 * REQUEST. Answer sends the owner's BootP reply or OFFER. SendAndReport is the one place a reply
 * is built into the shared m_packet buffer, sent and reported. m_offers, keyed by MAC, holds each
 * sent OFFER or ACK with the clock time it was made, so a later REQUEST can be matched to it.
 */
#include "tools/engine/TlvDhcpRequestHandler.h"

#include <utility>

#include "platform/Clock.h"

TlvDhcpRequestHandler::TlvDhcpRequestHandler(const TlvVendorMacPrefix& prefix, CIpv4Address serverAddress,
                                             platform::Clock& clock, SendReply send, Report report)
    : m_prefix(prefix),
      m_serverAddress(serverAddress),
      m_clock(clock),
      m_send(std::move(send)),
      m_report(std::move(report)) {}

void TlvDhcpRequestHandler::HandleDatagram(std::span<const std::uint8_t> datagram) {
    if (auto request = ParseDhcpRequest(datagram, m_prefix)) HandleRequest(*request);
}

void TlvDhcpRequestHandler::HandleRequest(const DhcpRequestInfo& request) {
    // A request without a message type (option 53) is plain BootP.
    if (!request.messageType) {
        ReportDiscovered(request, kDhcpProtocolBootp);
        return;
    }
    switch (*request.messageType) {
    case kDhcpDiscover:
        ReportDiscovered(request, kDhcpProtocolDhcp);
        break;
    case kDhcpRequest:
        // The record is copied before RememberOffer rewrites the map entry the offer pointer
        // refers to. An ACK that goes out restarts the offer's age; one that fails leaves the old
        // offer in place and reports Error.
        if (const Offer* offer = AcknowledgeableOffer(request)) {
            TlvDhcpUnitRecord record = offer->record;
            record.transactionId = request.transactionId;
            if (SendAndReport(DhcpReplyKind::Ack, record)) RememberOffer(record);
        } else {
            ReportDiscovered(request, kDhcpProtocolDhcp);
        }
        break;
    default:  // DECLINE, RELEASE, INFORM, 0 and the rest are not acted on
        break;
    }
}

const TlvDhcpRequestHandler::Offer* TlvDhcpRequestHandler::AcknowledgeableOffer(const DhcpRequestInfo& request) {
    const auto it = m_offers.find(request.mac);
    if (it == m_offers.end()) return nullptr;
    const Offer& offer = it->second;
    // Unsigned difference: right across the clock's wrap.
    const bool fresh = m_clock.Now() - offer.madeAt < kOfferLifetimeMs;
    const bool forThisServer = !request.serverIdentifier || *request.serverIdentifier == m_serverAddress;
    const bool sameAddress = !request.requestedAddress || *request.requestedAddress == offer.record.ipAddress;
    // Any failed test erases the entry, so a second REQUEST after a refusal finds no offer until
    // the owner answers again.
    if (fresh && forThisServer && sameAddress) return &offer;
    m_offers.erase(it);
    return nullptr;
}

void TlvDhcpRequestHandler::ReportDiscovered(const DhcpRequestInfo& request, int protocol) {
    TlvDhcpUnitRecord record;
    record.mac = request.mac;
    record.transactionId = request.transactionId;
    // BootP discoveries never carry a host name, even when the request had one.
    if (protocol == kDhcpProtocolDhcp && request.hostName) record.hostName = *request.hostName;
    record.protocol = protocol;
    record.state = kDhcpStateDiscovered;
    m_report(record);
}

void TlvDhcpRequestHandler::Answer(const TlvDhcpUnitRecord& answer) {
    TlvDhcpUnitRecord record = answer;
    if (record.protocol == kDhcpProtocolBootp) {
        SendAndReport(DhcpReplyKind::Bootp, record);
    } else if (record.protocol == kDhcpProtocolDhcp) {
        if (SendAndReport(DhcpReplyKind::Offer, record)) RememberOffer(record);
    }
}

bool TlvDhcpRequestHandler::SendAndReport(DhcpReplyKind kind, TlvDhcpUnitRecord& record) {
    // BootP replies carry no server identifier, so the record keeps whatever identifier it already
    // held.
    if (kind != DhcpReplyKind::Bootp) record.serverIdentifier = m_serverAddress;
    BuildDhcpReply(kind, record, m_packet);
    const CIpv4Address directed(record.ipAddress.GetValue() | ~record.subnetMask.GetValue());
    const bool sent = m_send(m_packet, directed);
    if (!sent)
        record.state = kDhcpStateError;
    else if (kind == DhcpReplyKind::Bootp)
        record.state = kDhcpStateIpAssigned;
    else
        record.state = kind == DhcpReplyKind::Offer ? kDhcpStateOffered : kDhcpStateAssigned;
    m_report(record);
    return sent;
}

void TlvDhcpRequestHandler::RememberOffer(const TlvDhcpUnitRecord& record) {
    m_offers[record.mac] = Offer{record, m_clock.Now()};
}
