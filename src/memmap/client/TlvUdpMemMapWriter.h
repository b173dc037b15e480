#pragma once
// Writes the IP settings of a unit that has just been given an address and restarts it, over
// UDP, without the full protocol client: each setting is one write-block request in one
// datagram, answered by a 12-byte write response. It runs on the DHCP/BootP server's worker
// thread; a stop event set by another thread ends a wait within one 100 ms slice (at once when
// the event has a wait handle).
//
// Request operations return one of the Result values (0 means the device accepted the write).

#include <cstdint>

#include "framework/util/CIpv4Address.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceCommand.h"

namespace platform {
class StopEvent;
}
struct sockaddr_in;

class TlvUdpMemMapWriter {
public:
    enum Result : int {
        kOk = 0,            // the device answered with response code 0
        kSocketFailure = 1, // no socket, or a send, wait or receive failed
        kStopped = 2,       // the stop event was set
        kDeviceError = 3,   // the device answered with an error response code
        kNoReply = 4,       // no matching reply within the reply time-out
    };

    // Device addresses of the network settings (protected write form: value, then its
    // one's complement) and of the command word.
    static constexpr std::uint32_t kIpAddressSetting = mmaddr::kEthernet1IpSetting;
    static constexpr std::uint32_t kSubnetMaskSetting = mmaddr::kEthernet1MaskSetting;
    static constexpr std::uint32_t kGatewaySetting = mmaddr::kEthernet1GatewaySetting;
    static constexpr std::uint32_t kDnsServerSetting = mmaddr::kEthernet1DnsSetting;
    static constexpr std::uint32_t kCommandWord = mmaddr::kCommandWord;

    static constexpr std::uint32_t kDefaultReplyTimeoutMs = 20000;
    static constexpr int kReplyBytes = 12;

    // The stop event (or null) must outlive the writer.
    explicit TlvUdpMemMapWriter(const platform::StopEvent* stopEvent = nullptr);
    ~TlvUdpMemMapWriter();
    TlvUdpMemMapWriter(const TlvUdpMemMapWriter&) = delete;
    TlvUdpMemMapWriter& operator=(const TlvUdpMemMapWriter&) = delete;

    // 0 when a UDP socket connected to address:port is open (also when one already was: then
    // nothing else is done); 1 when it cannot be created or connected.
    int Open(CIpv4Address address, std::uint16_t port);
    void Close();
    bool IsOpen() const { return m_socket >= 0; }

    // How long each request waits for its reply; negative values count as 0.
    void SetReplyTimeout(int ms);

    int WriteIpAddress(CIpv4Address value) { return WriteIpSetting(kIpAddressSetting, value); }
    int WriteSubnetMask(CIpv4Address value) { return WriteIpSetting(kSubnetMaskSetting, value); }
    int WriteGateway(CIpv4Address value) { return WriteIpSetting(kGatewaySetting, value); }
    int WriteDnsServer(CIpv4Address value) { return WriteIpSetting(kDnsServerSetting, value); }

    int SendPowerUpClear() { return SendCommand(DeviceCommand::ClearPowerUp); }
    int SendRestart() { return SendCommand(DeviceCommand::Restart); }

private:
    static constexpr int kRequestBufferBytes = 128;
    static constexpr int kReplyBufferBytes = 256;
    static constexpr int kWaitSliceMs = 100;

    enum class WaitOutcome { Readable, Idle, Stopped, Failed };

    int WriteIpSetting(std::uint32_t address, CIpv4Address value);
    int SendCommand(DeviceCommand command);
    // Builds a write-block request with the next transaction label; returns its length.
    int BuildWriteRequest(std::uint32_t address, const std::uint8_t* data, std::uint16_t length);
    std::uint8_t NextTransactionLabel();
    int SendAndWaitReply(int length);
    // Waits at most one slice for the socket to become readable or the stop event to be set.
    WaitOutcome WaitReadable();
    bool IsStopSet() const;
    static void FillSockAddr(std::uint32_t ip, std::uint16_t port, sockaddr_in* address);
    static std::uint32_t GetElapsedTicks(std::uint32_t start);

    int m_socket = -1;
    std::uint8_t m_request[kRequestBufferBytes] = {};
    std::uint8_t m_reply[kReplyBufferBytes] = {};
    std::uint8_t m_transactionLabel = 0;  // label of the last request, 0..63
    const platform::StopEvent* m_stopEvent = nullptr;
    std::uint32_t m_replyTimeoutMs = kDefaultReplyTimeoutMs;
};
