#pragma once
// The serial face of a simulated device: it takes serial request frames
//   [address][2][CRC hi][CRC lo][length hi][length lo][packet]
// hands the packet to a DeviceSimulator's request handler, and answers with a reply frame
//   [2][CRC hi][CRC lo][length hi][length lo][packet]
// (CRC-16/ARC over the frame with its CRC bytes taken as 0). Frames for other addresses and
// frames with a bad CRC are ignored, as a device on a multidrop line ignores them.
//
// The frames come either in process (HandleFrame, used by the simulated pass-through
// controller) or over a pseudo-terminal pair (StartPty): the client opens the terminal side
// like a COM port. A pseudo-terminal carries no ninth bit, so the address byte is recognised by
// the frame around it.
//
// Thread-safe; the pty is served by one thread of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sim/DeviceSimulator.h"

namespace devsim {

// CRC-16/ARC, bit by bit.
std::uint16_t SerialCrc16(std::span<const std::uint8_t> bytes);

// A serial request frame around a packet (as a client sends it).
std::vector<std::uint8_t> MakeSerialRequestFrame(std::uint8_t address,
                                                 std::span<const std::uint8_t> packet);

// Faults of the serial layer, applied to the next replies (after the device's own faults).
enum class SerialFault {
    CorruptReply,     // one packet byte of the reply is flipped after the CRC was computed
    OverclaimLength,  // the reply's length field claims `extra` bytes more than it carries
};

class SerialFrontEnd {
public:
    // Terminal sides of pseudo-terminals are /dev/pts/<n>: a client reaches the one of this
    // front end as COM port ComPortNumber() with this device prefix.
    static constexpr const char* kPtyDevicePrefix = "/dev/pts/";
    // The largest packet a frame may carry: a request header and 1024 data bytes.
    static constexpr std::size_t kMaxPacketBytes = kRequestHeaderBytes + 1024;

    SerialFrontEnd(DeviceSimulator& device, std::uint8_t address);
    ~SerialFrontEnd();
    SerialFrontEnd(const SerialFrontEnd&) = delete;
    SerialFrontEnd& operator=(const SerialFrontEnd&) = delete;

    std::uint8_t Address() const { return m_address; }
    DeviceSimulator& Device() { return m_device; }

    // One whole request frame in; the reply (its bytes a reply frame) out. noReply for a frame
    // that is not for this device, is damaged, or that the device does not answer.
    Reply HandleFrame(std::span<const std::uint8_t> frame);

    // Opens a pseudo-terminal pair and serves its controller side. False with errorText on
    // failure.
    bool StartPty(std::string* errorText = nullptr);
    void Stop();
    std::string TerminalPath() const;  // the side a client opens, e.g. /dev/pts/3
    int ComPortNumber() const;         // with kPtyDevicePrefix: <n> + 1; 0 when not started

    void AddSerialFault(SerialFault fault, std::size_t times = 1, std::size_t extra = 1);
    void ClearSerialFaults();

    // Request frames taken (for this device, intact) and frames ignored.
    std::size_t FramesHandled() const;
    std::size_t FramesIgnored() const;
    // Every request frame taken, in order.
    std::vector<std::vector<std::uint8_t>> Frames() const;

private:
    struct PendingFault {
        SerialFault fault;
        std::size_t times;
        std::size_t extra;
    };

    void Serve();
    void WriteReply(const Reply& reply);

    DeviceSimulator& m_device;
    const std::uint8_t m_address;

    mutable std::mutex m_mutex;
    std::deque<PendingFault> m_faults;
    std::vector<std::vector<std::uint8_t>> m_frames;
    std::size_t m_ignored = 0;

    int m_master = -1;
    int m_terminal = -1;  // kept open so the controller side never sees a hang-up
    int m_wake[2] = {-1, -1};
    std::string m_terminalPath;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace devsim
