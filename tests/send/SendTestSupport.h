#pragma once
// Helpers of the send tests: an open tag database with units made the way the tag database
// reader makes them, simulators the units point at, and the simulator's request log as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "memmap/client/DeviceErrorText.h"
#include "sim/DeviceSimulator.h"
#include "storage/StorageTestSupport.h"
#include "support/SimulatorClient.h"

namespace sendtest {

// Unit types of the shipped definitions (low word of the type key).
inline constexpr std::uint64_t kMixedType = 0x800000;     // Ethernet, temperature units
inline constexpr std::uint64_t kDigitalType = 0x1;        // Ethernet, no temperature units
inline constexpr std::uint64_t kAnalogType = 0x2000000;   // Ethernet, temperature units
inline constexpr std::uint64_t kSerialType = 0x100;       // serial line

// The requests the simulator logged, as "R F0300020 4" / "W F0380010 4".
inline std::vector<std::string> Requests(const devsim::DeviceSimulator& device) {
    std::vector<std::string> out;
    for (const auto& r : device.Log())
        out.push_back(testsupport::Req(r.kind == devsim::RequestKind::Read ? 'R' : r.kind == devsim::RequestKind::Write ? 'W' : '?',
                                       r.address, r.length));
    return out;
}

// The values written to one address, in order.
inline std::vector<std::uint32_t> WrittenQuadlets(const devsim::DeviceSimulator& device, std::uint32_t address) {
    std::vector<std::uint32_t> out;
    for (const auto& r : device.Log())
        if (r.kind == devsim::RequestKind::Write && r.address == address && r.data.size() >= 4)
            out.push_back(std::uint32_t(r.data[0]) << 24 | std::uint32_t(r.data[1]) << 16 | std::uint32_t(r.data[2]) << 8 |
                          r.data[3]);
    return out;
}

inline std::string ErrorText(int code) {
    std::string text;
    FormatDeviceErrorText(code, &text);
    return text;
}

// A started simulator.
struct Device {
    devsim::DeviceSimulator sim;
    Device() { EXPECT_TRUE(sim.Start()) << sim.ErrorText(); }
};

}  // namespace sendtest
