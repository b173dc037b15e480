#pragma once
// Opens a protocol client on the device simulator and completes the connect, as the program's
// opening functions do.

#include <cstdint>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"

namespace testsupport {

// socketType: TlvFrellIoMemMap::kSocketStream (TCP) or kSocketDatagram (UDP). Returns the
// result of the last PollConnect; the request time-out is timeoutMs.
inline int OpenSimulatorClient(TlvFrellIoMemMap& client, const devsim::DeviceSimulator& device,
                               int socketType = TlvFrellIoMemMap::kSocketStream,
                               std::uint32_t timeoutMs = 1000, bool clearPowerUp = false) {
    const int port = socketType == TlvFrellIoMemMap::kSocketDatagram ? device.UdpPort() : device.TcpPort();
    client.OpenEthernet("127.0.0.1", port, static_cast<int>(timeoutMs), clearPowerUp, socketType);
    int result;
    do {
        result = client.PollConnect();
    } while (result == kMemMapNotConnected);
    client.SetTimeout(timeoutMs);
    return result;
}

}  // namespace testsupport
