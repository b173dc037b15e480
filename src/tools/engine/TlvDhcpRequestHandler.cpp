#include "tools/engine/TlvDhcpRequestHandler.h"

#include <utility>

#include "platform/Clock.h"

TlvDhcpRequestHandler::TlvDhcpRequestHandler(const TlvVendorMacPrefix& prefix, CIpv4Address serverAddress,
                                             platform::Clock& clock, SendReply send, Report report)
    : prefix_(prefix),
      serverAddress_(serverAddress),
      clock_(clock),
      send_(std::move(send)),
      report_(std::move(report)) {}

void TlvDhcpRequestHandler::HandleDatagram(std::span<const std::uint8_t> datagram) {
    if (auto request = ParseDhcpRequest(datagram, prefix_)) HandleRequest(*request);
}

void TlvDhcpRequestHandler::HandleRequest(const DhcpRequestInfo& request) {
    switch (request.messageType) {
    case 0:
        ReportDiscovered(request, kDhcpProtocolBootp);
        break;
    case kDhcpDiscover:
        ReportDiscovered(request, kDhcpProtocolDhcp);
        break;
    case kDhcpRequest:
        if (const Offer* offer = AcknowledgeableOffer(request)) {
            TlvDhcpUnitRecord record = offer->record;
            record.transactionId = request.transactionId;
            if (SendAndReport(DhcpReplyKind::Ack, record)) RememberOffer(record);
        } else {
            ReportDiscovered(request, kDhcpProtocolDhcp);
        }
        break;
    default:  // DECLINE, RELEASE, INFORM and the rest are not acted on
        break;
    }
}

const TlvDhcpRequestHandler::Offer* TlvDhcpRequestHandler::AcknowledgeableOffer(const DhcpRequestInfo& request) {
    const auto it = offers_.find(request.mac);
    if (it == offers_.end()) return nullptr;
    const Offer& offer = it->second;
    // Unsigned difference: right across the clock's wrap.
    const bool fresh = clock_.Now() - offer.madeAt < kOfferLifetimeMs;
    const bool forThisServer = !request.serverIdentifier || *request.serverIdentifier == serverAddress_;
    const bool sameAddress = !request.requestedAddress || *request.requestedAddress == offer.record.ipAddress;
    if (fresh && forThisServer && sameAddress) return &offer;
    offers_.erase(it);
    return nullptr;
}

void TlvDhcpRequestHandler::ReportDiscovered(const DhcpRequestInfo& request, int protocol) {
    TlvDhcpUnitRecord record;
    record.mac = request.mac;
    record.transactionId = request.transactionId;
    if (protocol == kDhcpProtocolDhcp && request.hostName) record.hostName = *request.hostName;
    record.protocol = protocol;
    record.state = kDhcpStateDiscovered;
    report_(record);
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
    if (kind != DhcpReplyKind::Bootp) record.serverIdentifier = serverAddress_;
    BuildDhcpReply(kind, record, packet_);
    const CIpv4Address directed(record.ipAddress.GetValue() | ~record.subnetMask.GetValue());
    const bool sent = send_(packet_, directed);
    if (!sent)
        record.state = kDhcpStateError;
    else if (kind == DhcpReplyKind::Bootp)
        record.state = kDhcpStateIpAssigned;
    else
        record.state = kind == DhcpReplyKind::Offer ? kDhcpStateOffered : kDhcpStateAssigned;
    report_(record);
    return sent;
}

void TlvDhcpRequestHandler::RememberOffer(const TlvDhcpUnitRecord& record) {
    offers_[record.mac] = Offer{record, clock_.Now()};
}
