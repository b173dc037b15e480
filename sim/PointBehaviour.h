#pragma once
// How a simulated unit's analog and digital points act on the requests of the Inspect panes:
// written output values appear in the read areas, reads of the clear and calculate addresses
// act on the point, the digital command words switch states and counters (latches follow the
// state), the read-to-clear words clear counters and latches, and high-density modules take
// their bit masks. Everything acts on the memory map, so a test presets and checks the memory
// and the log as for any other request.
//
// Presets describe a unit: its type code, temperature units, module types and point records in
// either layout, digital values, module versions.

#include <cstdint>
#include <string_view>

#include "sim/DeviceSimulator.h"
#include "sim/PointLayouts.h"

namespace devsim {

// Installs the hooks of both layouts (a unit answers with one of them, SetPointLayout).
void InstallPointBehaviour(DeviceSimulator& device);

// The value the unit stores when asked to calculate the offset of a point: minus the current
// scaled value, so that the present signal reads 0. Gain: the current gain times
// upper scaled units / current value (1 when the value is 0).
float CalculatedOffset(float value);
float CalculatedGain(float gain, float upperScaledUnits, float value);

// --- presets --------------------------------------------------------------------------------
void PresetUnitType(DeviceSimulator& device, std::uint32_t unitType);
void PresetTemperatureUnits(DeviceSimulator& device, bool fahrenheit);

// One point record of the layout; name is written as a zero-terminated text cut to the
// layout's field (50 characters in the 4096-point layout, 15 in the 64-point one).
struct PointRecordPreset {
    std::uint32_t moduleType = 0;
    std::uint32_t pointType = 0;
    std::uint32_t feature = 0;
    float offset = 0.0f;
    float gain = 1.0f;
    float upperScaledUnits = 0.0f;
    float lowerScaledUnits = 0.0f;
    float filterWeight = 0.0f;
    float watchdogValue = 0.0f;
    std::uint32_t watchdogEnabled = 0;
    std::string_view name;
};
std::uint32_t PointRecordAddress(PointLayout layout, int point);
void PresetPointRecord(DeviceSimulator& device, PointLayout layout, int point, const PointRecordPreset& record);

// The analog read area of a point (scaled value, counts, minimum, maximum; raw counts in the
// 4096-point layout) and its TPO period.
std::uint32_t AnalogReadAddress(PointLayout layout, int point);
std::uint32_t AnalogWriteAddress(PointLayout layout, int point);
void PresetAnalogValues(DeviceSimulator& device, PointLayout layout, int point, float value, float counts,
                        float minimum, float maximum, std::int16_t rawCounts = 0);

// The module type of module m in the layout's record of its channel 0; in the 4096-point layout
// also in the 64-point module table (0xF0C00000 + 256m), which newer units keep as well.
void PresetModuleType(DeviceSimulator& device, PointLayout layout, int module, std::uint32_t moduleType);

// Loader and firmware versions of module m, at the unit's unaligned 0xF03A7F06/0A + 16m.
void PresetModuleVersions(DeviceSimulator& device, int module, std::uint32_t loader, std::uint32_t firmware);

// The five words of a point of the 64-point digital area (state, on-latch, off-latch, counter
// active, counter data).
void PresetDigitalValues(DeviceSimulator& device, int point, std::uint32_t state, std::uint32_t onLatch,
                         std::uint32_t offLatch, std::uint32_t counterActive, std::uint32_t counterData);

// A high-density module: its type in the 64-point module table and its 64-bit words.
void PresetHighDensityModule(DeviceSimulator& device, int module, std::uint32_t moduleType, std::uint64_t states,
                             std::uint64_t onLatches = 0, std::uint64_t offLatches = 0);

// The demo unit, laid out as the rich sample's demo rack: digital input and output modules,
// a temperature input and a current output module in the 4096-point layout, module types the
// point panes take as standard modules, values that look alive, and the point behaviour
// installed.
void PresetDemoUnit(DeviceSimulator& device);

}  // namespace devsim
