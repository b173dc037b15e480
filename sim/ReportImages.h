#pragma once
// Memory images of simulated units for the Inspect window's reports and panes: a status page
// (with or without the second Ethernet interface and the wireless interface, counters that read
// "not available", discovery counters with a gap), the digital bank of a 64-point unit, a
// 4096-point analog unit, the data-log samples, the strobe/beacon and GSM terminal status areas
// and high-density digital modules. Each writes into the device's memory map and answer rules.

#include <array>
#include <cstdint>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct StatusPageOptions {
    bool ethernet2 = true;
    bool wireless = true;
    bool countersAvailable = true;  // false: the counters read 0xFFFFFFFF
    bool discoveryGap = false;      // true: module 9's discovery counter is not supported
    std::uint32_t elapsedSeconds = 90061;
    std::uint32_t bootDevice = 0;
    std::uint32_t unitType = 0x98;
};
void PresetStatusPage(DeviceSimulator& device, const StatusPageOptions& options = {});

// Unit type at 0xF0300020; the bank's eight quadlets {1, 0x80000002, 0, 3, 0, 4, 0, 0x20};
// counter p = p; feature code 0x01 on every point.
void PresetDigitalBank(DeviceSimulator& device, std::uint32_t unitType);

// modules 4096-point analog modules of moduleType at positions 0 .. modules - 1 (the
// catalogue gives 0x04 two channels; a type it lacks counts as 64); the other positions answer
// their module type read with 0xE005. Every channel c of module m reads value 100m + c,
// counts 10c, minimum -c, maximum c + 0.5.
void PresetAnalogUnit4096(DeviceSimulator& device, int modules, std::uint32_t moduleType = 0x04);
// The 64-point analog bank at 0xF0600000 (value p, counts 10p, minimum -p, maximum p + 0.5).
void PresetAnalogBank64(DeviceSimulator& device);

// 300 samples; sample i has the type code 102, 100, 120 or 7 by i mod 4.
void PresetDataLog(DeviceSimulator& device);

void PresetBrevantStatus(DeviceSimulator& device);
void PresetGsmTerminalStatus(DeviceSimulator& device);

// High-density digital module n: its type code, states, latches and counters.
struct HighDensityModuleImage {
    std::uint32_t moduleType = 222;  // an input module of 4 points
    std::uint64_t states = 0;
    std::uint64_t onLatches = 0;
    std::uint64_t offLatches = 0;
    std::array<std::uint32_t, 32> counters{};
};
void PresetHighDensityModule(DeviceSimulator& device, int module, const HighDensityModuleImage& image);

}  // namespace devsim
