#pragma once
// A protocol client on the device simulator: opening it as the program's opening functions do,
// a fixture holding both, and the request log in a form that reads well in a failed
// expectation: "R F0100030 51" (read, address, length) or "W F0380000 4".

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"

namespace testsupport {

// socketType: TlvFrellIoMemMap::kSocketStream (TCP) or kSocketDatagram (UDP). Returns the
// result of completing the open; the request time-out is timeoutMs.
inline int OpenSimulatorClient(TlvFrellIoMemMap& client, const devsim::DeviceSimulator& device,
                               int socketType = TlvFrellIoMemMap::kSocketStream,
                               std::uint32_t timeoutMs = 1000, bool clearPowerUp = false) {
    const int port = socketType == TlvFrellIoMemMap::kSocketDatagram ? device.UdpPort() : device.TcpPort();
    client.OpenEthernet("127.0.0.1", port, static_cast<int>(timeoutMs), clearPowerUp, socketType);
    const int result = client.PollUntilConnected();
    client.SetTimeout(timeoutMs);
    return result;
}

// Opens over TCP and reads the power-up flag, as the program's opening does, so that a silent
// unit (which accepts the connection but drops it at the first request) fails the open.
inline int OpenAndReadPowerUp(TlvFrellIoMemMap& client, const devsim::DeviceSimulator& device) {
    int result = OpenSimulatorClient(client, device, TlvFrellIoMemMap::kSocketStream, 300);
    std::uint32_t flag = 0;
    if (result == 1) result = client.ReadPowerUpClearFlag(&flag);
    return result;
}

inline std::string Req(char kind, std::uint32_t address, unsigned length) {
    char text[32];
    std::snprintf(text, sizeof text, "%c %08X %u", kind, address, length);
    return text;
}
inline std::string R(std::uint32_t address, unsigned length) { return Req('R', address, length); }
inline std::string W(std::uint32_t address, unsigned length) { return Req('W', address, length); }

// A started simulator and a client opened on it (TCP or UDP), the log cleared of the open.
template <typename Client = TlvFrellIoMemMap, int SocketType = TlvFrellIoMemMap::kSocketStream>
class SimulatorClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        ASSERT_EQ(1, OpenSimulatorClient(client, device, SocketType));
        device.ClearLog();
    }

    // The requests seen since the last ClearLog, in order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log()) {
            out.push_back(Req(r.kind == devsim::RequestKind::Read    ? 'R'
                              : r.kind == devsim::RequestKind::Write ? 'W'
                                                                     : '?',
                              r.address, r.length));
        }
        return out;
    }

    // The data of the n-th logged write.
    std::vector<std::uint8_t> WriteData(std::size_t n) const {
        const auto log = device.Log();
        return n < log.size() ? log[n].data : std::vector<std::uint8_t>{};
    }

    devsim::DeviceSimulator device;
    Client client;  // declared after the device: closed before the device stops
};

}  // namespace testsupport
