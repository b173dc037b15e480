#pragma once
// A simulated I/O unit speaking the memory-map protocol (IEEE 1394 block transactions) over TCP
// and UDP on the loopback interface, on ports the system picks. Tests preset its sparse memory
// map, make ranges answer with device error codes, install side-effect hooks, inject faults and
// read back the ordered log of the requests it saw.
//
// One server thread serves every connection and datagram. Start, Stop and the destructor belong
// to the owning thread; every other public function is thread-safe. Hooks run on the server
// thread with the simulator locked and may call any public function but those three.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace devsim {

// Transaction codes of the block transactions.
inline constexpr std::uint8_t kTcodeWriteBlockRequest = 1;
inline constexpr std::uint8_t kTcodeWriteResponse = 2;
inline constexpr std::uint8_t kTcodeReadBlockRequest = 5;
inline constexpr std::uint8_t kTcodeReadBlockResponse = 7;
inline constexpr std::size_t kRequestHeaderBytes = 16;
inline constexpr std::size_t kWriteResponseBytes = 12;

// Response codes a device answers with (0 = complete).
inline constexpr std::uint8_t kRcodeUndefinedCommand = 1;
inline constexpr std::uint8_t kRcodeUnsupportedArea = 5;
inline constexpr std::uint8_t kRcodeUndefinedError = 7;

enum class RequestKind { Read, Write, Other };
enum class Transport { Tcp, Udp, Direct };

// One request as the simulator saw it.
struct LoggedRequest {
    std::chrono::steady_clock::time_point time;
    Transport transport = Transport::Direct;
    RequestKind kind = RequestKind::Other;
    std::uint8_t label = 0;
    std::uint8_t tcode = 0;
    std::uint32_t address = 0;      // lower 32 bits of the device address
    std::uint16_t length = 0;       // the request's data length field
    std::vector<std::uint8_t> data; // write data
};

// What a hook is told about the request being served.
struct HookCall {
    RequestKind kind;
    std::uint32_t address;
    std::uint16_t length;
    std::span<const std::uint8_t> data;  // write data (empty for reads)
};

class DeviceSimulator;

// A side effect. Returns the response code to answer with (0 = carry on normally).
using Hook = std::function<std::uint8_t(DeviceSimulator& device, const HookCall& call)>;

enum class FaultKind {
    NoReply,          // the request is swallowed
    Delay,            // the reply goes out after delayMs
    WrongLabel,       // the reply carries the next label
    WrongTcode,       // the reply carries tcode (default: 2 for reads, 7 for writes)
    ShortResponse,    // the last `bytes` bytes of the reply are cut off
    LongResponse,     // `bytes` zero bytes are appended to the reply
    LengthMismatch,   // the read reply's length field is off by lengthDelta, the data unchanged
    SplitSegments,    // TCP: the reply goes out in segments of segmentBytes, segmentGapMs apart
    CloseConnection,  // TCP: the connection is closed instead of answering (UDP: no reply)
};

// A fault applied to matching requests: those of the given kind (any when unset) whose range
// touches [first, last], after `skip` matching requests went through normally, for `times`
// requests (0 = for ever). The first rule that matches a request is used.
struct FaultRule {
    FaultKind kind = FaultKind::NoReply;
    std::optional<RequestKind> onlyKind{};
    std::uint32_t first = 0;
    std::uint32_t last = 0xFFFFFFFF;
    std::size_t skip = 0;
    std::size_t times = 1;
    std::uint32_t delayMs = 0;
    std::size_t bytes = 4;
    int lengthDelta = -4;
    std::optional<std::uint8_t> tcode{};
    std::size_t segmentBytes = 5;
    std::uint32_t segmentGapMs = 1;
};

// The answer to one request packet, with the transport-level handling a fault asks for.
struct Reply {
    std::vector<std::uint8_t> bytes;  // empty with noReply
    bool noReply = false;
    bool closeConnection = false;
    std::uint32_t delayMs = 0;
    std::size_t segmentBytes = 0;     // 0 = one piece
    std::uint32_t segmentGapMs = 0;
};

struct SimulatorOptions {
    bool tcp = true;
    bool udp = true;
    std::uint16_t tcpPort = 0;  // 0: the system picks
    std::uint16_t udpPort = 0;
    std::string bindAddress = "127.0.0.1";
};

class DeviceSimulator {
public:
    DeviceSimulator();
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    // Binds the sockets and starts the server thread. False (with errorText) when a socket
    // cannot be bound or the simulator already runs.
    bool Start(const SimulatorOptions& options = {});
    // Stops the server thread and closes every socket; the memory map and the log stay.
    void Stop();
    bool IsRunning() const;
    std::uint16_t TcpPort() const;
    std::uint16_t UdpPort() const;
    std::string ErrorText() const;

    // --- memory map (sparse, byte-addressable, zero where never written) --------------------
    void SetBytes(std::uint32_t address, std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> GetBytes(std::uint32_t address, std::size_t length) const;
    void Fill(std::uint32_t address, std::size_t length, std::uint8_t value);
    void SetQuadlet(std::uint32_t address, std::uint32_t value);
    std::uint32_t GetQuadlet(std::uint32_t address) const;
    void SetU16(std::uint32_t address, std::uint16_t value);
    std::uint16_t GetU16(std::uint32_t address) const;
    void SetFloat(std::uint32_t address, float value);
    float GetFloat(std::uint32_t address) const;
    // Writes the text; with fieldBytes 0 a terminating zero follows it, else the text is cut or
    // zero-padded to exactly fieldBytes.
    void SetText(std::uint32_t address, std::string_view text, std::size_t fieldBytes = 0);
    // The bytes up to the first zero, at most maxBytes.
    std::string GetText(std::uint32_t address, std::size_t maxBytes) const;
    // Forgets the whole memory map.
    void ClearMemory();

    // --- answers ------------------------------------------------------------------------------
    // Requests touching [first, last] answer with rcode (the latest rule wins); writes answered
    // with an error store nothing.
    void SetReadRcode(std::uint32_t first, std::uint32_t last, std::uint8_t rcode);
    void SetWriteRcode(std::uint32_t first, std::uint32_t last, std::uint8_t rcode);
    void ClearRcodes();
    // Off by default: a read answered with an error carries no data (length field 0). On: it
    // carries the data area it asked for, its length field equal to the request's, as some
    // devices answer.
    void SetErrorRepliesCarryData(bool on);

    // --- hooks (side effects) -------------------------------------------------------------------
    // Runs after a successful write touching [first, last] stored its data.
    void OnWrite(std::uint32_t first, std::uint32_t last, Hook hook);
    // Runs before a read touching [first, last] takes its data.
    void BeforeRead(std::uint32_t first, std::uint32_t last, Hook hook);
    // Runs after a read touching [first, last] took its data (a read that clears a value).
    void OnRead(std::uint32_t first, std::uint32_t last, Hook hook);
    void ClearHooks();

    // --- faults -------------------------------------------------------------------------------
    void AddFault(const FaultRule& rule);
    // After n more requests, every request is logged but not answered.
    void StopAnsweringAfter(std::size_t n);
    void ClearFaults();  // also answers again
    // While set and answering false, every request is logged and the connection closed (a
    // datagram goes unanswered), as a unit that is restarting. Called with the simulator locked,
    // before anything else the request would do; it may change the memory map.
    void SetAvailability(std::function<bool()> answering);

    // --- log ----------------------------------------------------------------------------------
    std::vector<LoggedRequest> Log() const;
    // The requests logged since the last call (or Start or ClearLog), taken out of the log.
    std::vector<LoggedRequest> TakeLog();
    // Requests handled since Start or ClearLog, logged or not.
    std::size_t RequestCount() const;
    // Keeping the log can be switched off for long runs (benchmarks); counting goes on.
    void EnableLog(bool enabled);
    void ClearLog();
    // Waits until at least n requests were logged; false after the time-out.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

    // --- connections --------------------------------------------------------------------------
    std::size_t AcceptedConnections() const;  // TCP connections accepted since Start
    std::size_t OpenConnections() const;      // TCP connections open now
    // Closes every TCP connection (as a restarting device does).
    void CloseAllConnections();

    // --- frames -------------------------------------------------------------------------------
    // The request handler every front end uses: one whole request packet in, the reply out.
    // Logs the request and applies answers, hooks and faults.
    Reply HandleRequest(std::span<const std::uint8_t> packet, Transport transport);
    // How many bytes the request packet starting with these bytes needs in all; 0 while fewer
    // than 16 bytes are known.
    static std::size_t RequestPacketLength(std::span<const std::uint8_t> start);

private:
    class Server;
    struct RangeRcode {
        std::uint32_t first, last;
        std::uint8_t rcode;
    };
    struct RangeHook {
        std::uint32_t first, last;
        Hook hook;
    };
    struct ActiveFault {
        FaultRule rule;
        std::size_t seen = 0;
        std::size_t applied = 0;
    };
    using Page = std::vector<std::uint8_t>;

    std::uint8_t* BytePointer(std::uint32_t address, bool create);
    std::uint8_t ByteAt(std::uint32_t address) const;
    std::uint8_t RcodeFor(const std::vector<RangeRcode>& rules, std::uint32_t address,
                          std::uint16_t length) const;
    std::uint8_t RunHooks(const std::vector<RangeHook>& hooks, const HookCall& call);
    const FaultRule* MatchFault(RequestKind kind, std::uint32_t address, std::uint16_t length);

    mutable std::recursive_mutex m_mutex;
    mutable std::condition_variable_any m_logChanged;
    std::map<std::uint32_t, Page> m_pages;
    std::vector<RangeRcode> m_readRcodes, m_writeRcodes;
    std::vector<RangeHook> m_writeHooks, m_beforeReadHooks, m_afterReadHooks;
    std::vector<ActiveFault> m_faults;
    std::optional<std::size_t> m_answersLeft;
    std::function<bool()> m_answering;
    std::vector<LoggedRequest> m_log;
    std::string m_errorText;
    std::size_t m_requestCount = 0;
    bool m_logEnabled = true;
    bool m_errorRepliesCarryData = false;

    std::unique_ptr<Server> m_server;
};

}  // namespace devsim
