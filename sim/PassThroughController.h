#pragma once
// A simulated Ethernet controller whose serial ports lead to a simulated serial device.
//
// The controller is a DeviceSimulator on loopback TCP/UDP. Each serial port has a command area
// (ports 1 to 5 at 0xF032A000 + 0x1000 * (port - 1), port 0 at 0xF0329000) and a data area 0x100
// above it. When a client writes a serial exchange
//   [address (32 bits)][2 (32 bits)][packet length (32 bits)][request packet]
// to a data area while word 0 of the port's command block is 1, the controller sends the
// request to the serial device as a serial frame and leaves the device's answer in the data
// area, behind a 4-byte word holding the answer's length, for the client to read. When the
// device does not answer, the data area holds zeros. Every serial port leads to the same line,
// which may carry more than one device (AddSerialDevice, before Start).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/DeviceSimulator.h"
#include "sim/SerialFrontEnd.h"

namespace devsim {

class PassThroughController {
public:
    static std::uint32_t CommandAddress(int port);
    static std::uint32_t DataAddress(int port) { return CommandAddress(port) + 0x100; }

    // One exchange forwarded to the serial line, with the command block in force.
    struct Exchange {
        int port = 0;  // 0 also for the ports that share port 0's areas
        std::uint32_t baud = 0;
        std::uint32_t mode = 0;  // 'H' two-wire, 'F' four-wire
        std::uint32_t timeoutMs = 0;
        std::uint8_t address = 0;
        bool answered = false;
    };

    explicit PassThroughController(SerialFrontEnd& serialDevice);
    ~PassThroughController();
    PassThroughController(const PassThroughController&) = delete;
    PassThroughController& operator=(const PassThroughController&) = delete;

    // Another device on the serial line, at its own address.
    void AddSerialDevice(SerialFrontEnd& another);

    bool Start(const SimulatorOptions& options = {});
    void Stop();
    DeviceSimulator& Controller() { return m_controller; }
    std::uint16_t TcpPort() const { return m_controller.TcpPort(); }
    std::uint16_t UdpPort() const { return m_controller.UdpPort(); }

    std::vector<Exchange> Exchanges() const;

private:
    std::uint8_t Forward(int port, const HookCall& call);

    std::vector<SerialFrontEnd*> m_serialDevices;
    DeviceSimulator m_controller;
    mutable std::mutex m_mutex;
    std::vector<Exchange> m_exchanges;
};

}  // namespace devsim
