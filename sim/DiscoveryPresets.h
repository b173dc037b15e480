#pragma once
// Units for the device search: each with its own MAC address, firmware word and unit type in the
// status area, and optionally module types at positions of the 4096-point layout (the module
// search reads channel 0 of positions 0..15).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct DiscoveredUnit {
    std::array<std::uint8_t, 6> mac{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    std::uint32_t firmwareWord = 0x0A000201;  // major, minor, release index, revision
    std::uint32_t unitType = 0x7A;
};

// Unit n (0, 1, ...): MAC 02-00-00-00-10-<n + 1>, firmware 10.<n>, types from a small cycle.
DiscoveredUnit DiscoveredUnitNumber(int n);

void PresetDiscoveredUnit(DeviceSimulator& device, const DiscoveredUnit& unit);

// Module types at positions (position, type); the other positions' channel 0 read type 0.
void PresetModuleTypes(DeviceSimulator& device, std::initializer_list<std::pair<int, std::uint32_t>> modules);

}  // namespace devsim
