#pragma once
// The codes a device takes in its command word (mmaddr::kCommandWord), named once. Other layers
// name a command, never its number. The status write area's command list (CMM_StatusWrite) is
// the one place that offers further codes, chosen by the user.

#include <cstdint>

enum class DeviceCommand : std::uint32_t {
    ClearPowerUp = 1,   // the device leaves its waiting state after a restart
    ClearSettings = 2,  // every setting back to its factory value
    StoreToFlash = 3,   // the running configuration into flash
    ClearFlash = 4,     // the stored configuration erased
    Restart = 5,
};

constexpr std::uint32_t DeviceCommandCode(DeviceCommand command) { return static_cast<std::uint32_t>(command); }
