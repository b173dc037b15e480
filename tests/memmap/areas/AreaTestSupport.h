#pragma once
// A simulated device with an open client, and the request log in a form that reads well in a
// failed expectation: "R F0100030 51" (read, address, length) or "W F0380000 4".

#include <gtest/gtest.h>

#include <cstdint>

#include "support/SimulatorClient.h"

namespace areatest {

using testsupport::Req;
using testsupport::R;
using testsupport::W;

class SimDeviceTest : public testsupport::SimulatorClientTest<> {
protected:
    void Unsupported(std::uint32_t first, std::uint32_t last, std::uint8_t rcode = 5) {
        device.SetReadRcode(first, last, rcode);
        device.SetWriteRcode(first, last, rcode);
    }
};

}  // namespace areatest
