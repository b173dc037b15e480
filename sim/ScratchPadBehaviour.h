#pragma once
// The scratch pad of a simulated unit: a string slot as the device holds it (count, characters),
// the device's own handling of the ON and OFF masks (a write at 0xF0D80400 sets the ON bits and
// clears the OFF bits of the bit word), and demo values in every table for trying the pages.

#include <cstdint>
#include <string_view>

#include "sim/DeviceSimulator.h"

namespace devsim {

class ScratchPadBehaviour {
public:
    static constexpr std::uint32_t kBits = 0xF0D80000;
    static constexpr std::uint32_t kMasks = 0xF0D80400;
    static constexpr std::uint32_t kIntegers = 0xF0D81000;
    static constexpr std::uint32_t kIntegersSecond = 0xF0DA0000;
    static constexpr std::uint32_t kIntegersThird = 0xF0DA2000;
    static constexpr std::uint32_t kIntegersEnd = 0xF0DA8FFF;
    static constexpr std::uint32_t kFloats = 0xF0D82000;
    static constexpr std::uint32_t kFloatsSecond = 0xF0DC0000;
    static constexpr std::uint32_t kFloatsThird = 0xF0DC2000;
    static constexpr std::uint32_t kIntegers64 = 0xF0DE0000;
    static constexpr std::uint32_t kStrings = 0xF0D83000;
    static constexpr std::uint32_t kStringSlotBytes = 130;

    // Slot n's count word (taken as given, also above 128 or negative) and its characters.
    static void SetStringSlot(DeviceSimulator& device, int slot, std::uint16_t count, std::string_view bytes);
    static void SetInteger64(DeviceSimulator& device, int element, std::int64_t value);
    // A 16-byte write of the masks sets the ON bits and clears the OFF bits of the bit word.
    static void ApplyMaskWrites(DeviceSimulator& device);
    static void ApplyDemoValues(DeviceSimulator& device);
};

}  // namespace devsim
