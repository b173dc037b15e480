#pragma once
// What the DHCP/BootP server knows about one unit that asked for an address: its hardware
// address (the key), the last transaction id, the settings it is given and where it stands.
// A plain value: commands, the offer table and every report carry their own copy.

#include <cstdint>
#include <string>

#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"

// Unit states. The server sets Discovered, IpAssigned, Offered, Assigned, TimedOut and Error;
// its owner sets Mapped. Acked and StoredToFlash have texts but no operation enters them.
enum DhcpUnitState : int {
    kDhcpStateNotDetermined = -1,
    kDhcpStateDiscovered = 0,
    kDhcpStateMapped = 1,
    kDhcpStateIpAssigned = 2,
    kDhcpStateOffered = 3,
    kDhcpStateAcked = 4,
    kDhcpStateAssigned = 5,
    kDhcpStateStoredToFlash = 6,
    kDhcpStateTimedOut = 7,
    kDhcpStateError = 8,
};

enum DhcpProtocol : int {
    kDhcpProtocolNotDetermined = -1,
    kDhcpProtocolBootp = 0,
    kDhcpProtocolDhcp = 1,
};

// The short text of a state (a list's "Status" column), "(error)" for an unknown number.
std::string DhcpStateText(int state);
// The long text of a state (a status line), "(error)" for an unknown number.
std::string DhcpStateMessage(int state);
// "Not yet determined", "BootP", "DHCP", or "(error)".
std::string DhcpProtocolText(int protocol);

struct TlvDhcpUnitRecord {
    static constexpr std::uint32_t kInfiniteLease = 0xFFFFFFFF;

    TlvDhcpUnitRecord() = default;
    // A record for the unit whose six hardware address bytes (a request's chaddr) are given.
    explicit TlvDhcpUnitRecord(const std::uint8_t* chaddr) : mac(chaddr) {}

    std::string StateText() const { return DhcpStateText(state); }
    std::string StateMessage() const { return DhcpStateMessage(state); }
    std::string ProtocolText() const { return DhcpProtocolText(protocol); }

    CMacAddress mac;
    std::uint32_t transactionId = 0;  // xid of the unit's last request, echoed in replies
    std::uint32_t leaseTime = kInfiniteLease;  // seconds, option 51
    CIpv4Address ipAddress;         // yiaddr
    CIpv4Address subnetMask;        // option 1
    CIpv4Address gateway;           // option 3, and giaddr of a BootP reply
    CIpv4Address dnsServer;         // option 6
    CIpv4Address serverIdentifier;  // option 54: the address of the interface the reply left by
    std::string hostName;           // option 12 of a request, or the owner's mapped name
    int protocol = kDhcpProtocolNotDetermined;
    int state = kDhcpStateNotDetermined;
};
