#pragma once
// The built-in DHCP/BootP server through which units without an IP address get one. It listens
// on UDP port 67 of the one interface the user chose and answers only units whose hardware
// address begins with the vendor MAC prefix, and never on its own initiative: every request is
// reported to the owner (the IP assignment window), which decides the address and queues the
// answer. A DHCP client that was sent an offer is acknowledged when it requests that address.
// The owner can also have a unit's settings stored in the unit: they are written into its memory
// map over UDP and the unit is restarted.
//
// One worker thread does all network input and output; the owner's thread only queues commands.
// Reports are called on the worker thread with a copy of the unit's record; the callee must hand
// it to its own thread without waiting for that thread, since Stop waits for the worker.
//
// Calling order: construct, Initialize, Start; QueueAnswer and QueueStoreSettings from the owner's
// thread; Stop or destroy (both join the worker before anything is freed). Start works again
// after Stop.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "framework/util/CIpv4Address.h"
#include "platform/StopEvent.h"
#include "tools/engine/DhcpPacketCodec.h"
#include "tools/engine/TlvDhcpUnitRecord.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace platform {
class Clock;
}
class TlvDhcpRequestHandler;

struct TlvDhcpServerSettings {
    // The interface served; requests that arrive by any other interface are dropped unseen.
    std::string interfaceName;
    // "XX-XX-XX": the per-user setting "Vendor MAC Prefix" (group "Defaults"), as
    // TlvVendorMacPrefix::ReadSetting gives it. There is no default: while it is unset the server
    // does not start.
    std::string vendorMacPrefix;
    // The file the settings are kept in, named when the prefix is missing (Settings::Location).
    std::string settingsLocation;
    std::uint16_t serverPort = 67;   // 0: a port the system picks (tests)
    std::uint16_t clientPort = 68;
    std::uint16_t devicePort = 2001;  // where a unit's settings are stored
    // With a port other than 0, each reply goes once to this address and port instead of the
    // two broadcasts (tests without privileges).
    CIpv4Address unicastReplyAddress;
    std::uint16_t unicastReplyPort = 0;
    // Ages the offers; null: the real clock. Must outlive the server.
    platform::Clock* clock = nullptr;
};

class TlvDhcpBootpServer {
public:
    using ReportCallback = std::function<void(TlvDhcpUnitRecord record)>;

    static constexpr int kDefaultStoreTimeoutMs = 20000;

    TlvDhcpBootpServer(ReportCallback report, TlvDhcpServerSettings settings);
    ~TlvDhcpBootpServer();
    TlvDhcpBootpServer(const TlvDhcpBootpServer&) = delete;
    TlvDhcpBootpServer& operator=(const TlvDhcpBootpServer&) = delete;

    // True (also when already initialised).
    bool Initialize();
    // Opens the port-67 socket on the chosen interface and starts the worker; true at once when
    // already running. On failure, false with a text for the user in *reason.
    bool Start(std::string* reason = nullptr);
    // Ends the worker (also in the middle of a store, which then ends as failed) and joins it,
    // then closes the socket. Nothing when not running.
    void Stop();
    bool IsRunning() const { return m_running; }

    // Queues the answer for a unit: the record carries the MAC address, transaction id, protocol
    // (BootP or DHCP; any other sends nothing) and the settings to give.
    void QueueAnswer(const TlvDhcpUnitRecord& record);
    // Queues storing the record's settings in the unit at its IP address, each request waiting
    // up to replyTimeoutMs for its reply.
    void QueueStoreSettings(const TlvDhcpUnitRecord& record, int replyTimeoutMs = kDefaultStoreTimeoutMs);

    // While running: the port listened on and the served interface's address (the server
    // identifier of DHCP replies).
    std::uint16_t ListeningPort() const { return m_listeningPort; }
    CIpv4Address ServerAddress() const { return m_serverAddress; }

    // The text shown when opening the server's port failed with the system error number.
    static std::string PortFailureText(int error, std::uint16_t port);
    // The first sentence of every port failure text.
    static const char* const kServerNeededText;

private:
    struct Command {
        enum class Kind { Answer, StoreSettings } kind;
        TlvDhcpUnitRecord record;
        int replyTimeoutMs = 0;
    };

    bool CheckSettings(std::string& reason);
    bool OpenSocket(std::string& reason);
    void CloseSocket();
    void Run();
    void RunQueuedCommands();
    void ReceiveOne();
    bool SendReply(std::span<const std::uint8_t> packet, CIpv4Address directedBroadcast);
    bool SendTo(std::span<const std::uint8_t> packet, std::uint32_t address, std::uint16_t port);
    void StoreSettings(TlvDhcpUnitRecord record, int replyTimeoutMs);
    void Queue(Command command);

    ReportCallback m_report;
    TlvDhcpServerSettings m_settings;
    platform::Clock& m_clock;

    bool m_initialized = false;
    bool m_running = false;
    TlvVendorMacPrefix m_prefix;
    CIpv4Address m_serverAddress;
    unsigned m_interfaceIndex = 0;
    std::uint16_t m_listeningPort = 0;
    int m_socket = -1;

    std::thread m_worker;
    platform::StopEvent m_stop;
    // Set while commands wait; the worker polls its handle with the socket and the stop event.
    platform::StopEvent m_commandsQueued;
    std::mutex m_queueMutex;
    std::deque<Command> m_queue;

    // The worker's alone while it runs.
    std::unique_ptr<TlvDhcpRequestHandler> m_handler;
    std::uint8_t m_receiveBuffer[kDhcpPacketBytes] = {};
};
