#pragma once
// A simulated device with an open client, and the request log in a form that reads well in a
// failed expectation: "R F0100030 51" (read, address, length) or "W F0380000 4".

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "sim/DeviceSimulator.h"
#include "sim/SimulatorClient.h"

namespace areatest {

inline std::string Req(char kind, std::uint32_t address, unsigned length) {
    char text[32];
    std::snprintf(text, sizeof text, "%c %08X %u", kind, address, length);
    return text;
}
inline std::string R(std::uint32_t address, unsigned length) { return Req('R', address, length); }
inline std::string W(std::uint32_t address, unsigned length) { return Req('W', address, length); }

class SimDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Start());
        ASSERT_EQ(1, testsupport::OpenSimulatorClient(client, device, TlvFrellIoMemMap::kSocketStream,
                                                      1000));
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

    void Unsupported(std::uint32_t first, std::uint32_t last, std::uint8_t rcode = 5) {
        device.SetReadRcode(first, last, rcode);
        device.SetWriteRcode(first, last, rcode);
    }

    devsim::DeviceSimulator device;
    TlvFrellIoMemMap client;  // declared after the device: closed before the device stops
};

}  // namespace areatest
