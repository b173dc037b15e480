/*
 * Sets up the identity that the device and module searches read from a simulated unit.
 * DiscoveredUnitNumber derives a distinct MAC, firmware word and type for each index.
 * PresetDiscoveredUnit writes those values into the status area. PresetModuleTypes writes type
 * words at channel 0 of chosen positions.
 */
#include "sim/DiscoveryPresets.h"

namespace devsim {

namespace {
constexpr std::uint32_t kStatus = 0xF0300000;
constexpr std::uint32_t kPoints4096 = 0xF0100000;  // + 192 * (64 * position + channel)
constexpr std::array<std::uint32_t, 4> kTypes{0x7A, 0x98, 0x58, 0x1234};
}  // namespace

DiscoveredUnit DiscoveredUnitNumber(int n) {
    DiscoveredUnit unit;
    // Only the last MAC byte varies, and it holds n + 1 cut to eight bits, so n = 255 gives 0.
    unit.mac = {0x02, 0x00, 0x00, 0x00, 0x10, static_cast<std::uint8_t>(n + 1)};
    // n fills the second byte of the word: n = 1 gives 0x0A010200.
    unit.firmwareWord = 0x0A000200u | (static_cast<std::uint32_t>(n & 0xFF) << 16);
    // The type cycles with period 4: n = 1 gives 0x98, n = 4 gives 0x7A again.
    unit.unitType = kTypes[static_cast<std::size_t>(n) % kTypes.size()];
    return unit;
}

void PresetDiscoveredUnit(DeviceSimulator& device, const DiscoveredUnit& unit) {
    // kStatus + 0x20 is the same address as EventAreaPresets::kUnitType, so this type is what the
    // event presets read as the unit type.
    device.SetQuadlet(kStatus + 0x1C, unit.firmwareWord);
    device.SetQuadlet(kStatus + 0x20, unit.unitType);
    device.SetBytes(kStatus + 0x2E, unit.mac);
}

void PresetModuleTypes(DeviceSimulator& device, std::initializer_list<std::pair<int, std::uint32_t>> modules) {
    // Channel 0 of a position is 192 * 64 * position past the base: position 2 lands at 0xF0100000
    // + 0x6000.
    for (const auto& [position, type] : modules)
        device.SetQuadlet(kPoints4096 + 192u * 64u * static_cast<std::uint32_t>(position), type);
}

}  // namespace devsim
