#pragma once
// Simulated units for the feature panes of the Inspect window: PID loops with a loop count and
// mixed algorithms, event messages with texts and a GSM copy record, and the e-mail, SNMP and
// streaming areas. Presets only: the memory map and per-range answers do the rest.

#include <cstdint>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct FeaturePanePresets {
    static constexpr std::uint32_t kPidLoopCount = 0xF030011C;
    static constexpr std::uint32_t kPidConfigs = 0xF2100000;  // + 128 * loop
    static constexpr std::uint32_t kPidStatus = 0xF2000000;   // + 80 * loop
    static constexpr std::uint32_t kEventMessages = 0xF1200000;  // + 192 * message
    static constexpr std::uint32_t kSnmpCommunities = 0xF03C0068;  // + 32 * group

    // The count word and every loop below it: algorithm codes cycling through 0, 5, 6, 7, 8, 1,
    // 2, 3 and 4 (loop 0 runs 5), with tuning, scaling and addresses that look like a plant's.
    static void PidLoops(DeviceSimulator& device, std::uint32_t countWord);
    // Messages 3 and 70 with texts (3 active, with a trigger mask and a GSM copy record).
    static void EventMessages(DeviceSimulator& device);
    static void Email(DeviceSimulator& device);
    // Every field; with refuseOneFlag the write flag of community 2 answers 0xE005.
    static void Snmp(DeviceSimulator& device, bool refuseOneFlag = false);
    static void Streaming(DeviceSimulator& device);
    // All of the above for the demo unit (24 PID loops), and the event areas (EventAreaPresets).
    static void ApplyDemoValues(DeviceSimulator& device);
};

}  // namespace devsim
