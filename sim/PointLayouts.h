#pragma once
// The two point layouts a simulated device can have. Devices of the newer generation keep
// 4096 point records of 192 bytes at 0xF0100000 with their analog read area at 0xF0260000;
// older ones only have the 64-point tables at 0xF0C00000 .. 0xF0E00100, and answer 0xE005 for
// every address of the 4096-point regions, the layout probes at 0xF0100000 and 0xF0260000
// among them. The 64-point tables answer in both layouts (newer devices keep them too).

#include <cstdint>

#include "sim/DeviceSimulator.h"

namespace devsim {

enum class PointLayout { Points4096, Points64 };

// The regions that exist only in the 4096-point layout.
struct AddressRange {
    std::uint32_t first;
    std::uint32_t last;
};
inline constexpr AddressRange kPoints4096Regions[] = {
    {0xF0100000, 0xF01BFFFF},  // configuration records, 192 bytes each
    {0xF01C0000, 0xF01C7FFF},  // calculate offset and gain, 8 bytes a point
    {0xF01D4000, 0xF01DFFFF},  // clear minimum and maximum, 12 bytes a point
    {0xF0260000, 0xF029FFFF},  // analog point read areas, 64 bytes each
    {0xF02A0000, 0xF02DFFFF},  // TPO periods and load-cell words, 64 bytes a point
};

// Makes the device answer as one with the given layout: for Points64 the 4096-point regions
// answer reads and writes with 0xE005; Points4096 makes them answer normally again. Later
// answer rules of a test still take precedence over this one.
void SetPointLayout(DeviceSimulator& device, PointLayout layout);

}  // namespace devsim
