/*
 * Gives a simulated unit's memory map the side effects of point requests by installing read and
 * write hooks, and provides preset helpers that write a unit's configuration directly. Every hook
 * goes through ForEachSlot, which turns a request's address range into the table slot numbers it
 * covers, and then reads or writes other map addresses through the DeviceSimulator accessors. The
 * hooks hold no state of their own, so their only shared state is the memory map. PresetDemoUnit
 * fills a sample rack and installs the hooks last.
 */
#include "sim/PointBehaviour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace devsim {

namespace {

constexpr std::uint32_t kRecords4096 = 0xF0100000;
constexpr std::uint32_t kRecords64 = 0xF0C00000;
constexpr std::uint32_t kRead4096 = 0xF0260000;
constexpr std::uint32_t kRead64 = 0xF0A00000;
constexpr std::uint32_t kWrite4096 = 0xF02A0000;
constexpr std::uint32_t kWrite64 = 0xF0B00000;
constexpr std::uint32_t kClear4096 = 0xF01D4000;  // minimum, maximum: 12 bytes a point
constexpr std::uint32_t kClearMin64 = 0xF0F80000;
constexpr std::uint32_t kClearMax64 = 0xF0F80100;
constexpr std::uint32_t kCalc4096 = 0xF01C0000;  // offset, gain: 8 bytes a point
constexpr std::uint32_t kCalcOffset64 = 0xF0E00000;
constexpr std::uint32_t kCalcGain64 = 0xF0E00100;
constexpr std::uint32_t kDigitalArea = 0xF0800000;
constexpr std::uint32_t kDigitalCommands = 0xF0900000;
constexpr std::uint32_t kDigitalClears = 0xF0F00000;  // counter, on-latch (+0x100), off-latch (+0x200)
constexpr std::uint32_t kHddStates = 0xF1808000;
constexpr std::uint32_t kHddCounters = 0xF1809000;
constexpr std::uint32_t kHddLatchClears = 0xF180A000;
constexpr std::uint32_t kHddCounterClears = 0xF180B000;
constexpr std::uint32_t kHddCommands = 0xF180C000;

// Each quadlet slot of [first, first + count * stride) the request touches, with its number.
template <typename F>
void ForEachSlot(const HookCall& call, std::uint32_t first, std::uint32_t stride, std::uint32_t count, F f) {
    // Widened to 64 bits so that first + count * stride cannot wrap near the top of the 32-bit
    // address space.
    const std::uint64_t begin = call.address;
    // A zero-length request is treated as touching its start byte.
    const std::uint64_t end = begin + std::max<std::uint16_t>(call.length, 1);
    // The walk starts at the later of the request start and the table start, and ends at whichever
    // of the two ends comes first.
    for (std::uint64_t a = std::max<std::uint64_t>(begin, first); a < end && a < first + std::uint64_t{count} * stride;
         ++a) {
        // A slot counts only when its first byte lies in the request. With first 0xF0F80000,
        // stride 4, and a read of 8 bytes at 0xF0F80008, f gets 2 and then 3; a read starting at
        // 0xF0F80009 gets only 3.
        if ((a - first) % stride == 0) f(static_cast<std::uint32_t>((a - first) / stride));
    }
}

// A state change of a digital point moves its latches: off to on sets the on-latch, on to off
// the off-latch.
void SetDigitalState(DeviceSimulator& d, std::uint32_t point, bool on) {
    // Each digital point has a 64-byte record: state at +0, on-latch at +4, off-latch at +8.
    const std::uint32_t at = kDigitalArea + 64 * point;
    const bool was = d.GetQuadlet(at) != 0;
    d.SetQuadlet(at, on ? 1 : 0);
    // Latches are only ever set here, never cleared; rewriting the same state leaves them as they
    // are.
    if (on && !was) d.SetQuadlet(at + 4, 1);
    if (!on && was) d.SetQuadlet(at + 8, 1);
}

// The low 32 bits of a high-density module's 64-bit word.
std::uint32_t HddLow(std::uint32_t module, std::uint32_t word) { return kHddStates + 64 * module + 8 * word + 4; }

// Installs the analog hooks of both layouts. The 4096-point and 64-point tables differ only in
// base addresses, strides and counts, so each group of hooks is one loop over small parameter
// structs.
void InstallAnalog(DeviceSimulator& device) {
    // Written output values show in the read area.
    struct Output {
        std::uint32_t write, read;
        std::uint32_t count;
    };
    for (const Output o : {Output{kWrite4096, kRead4096, 4096}, Output{kWrite64, kRead64, 64}}) {
        // Only the first two floats of each written slot are copied. Writing point 3 at kWrite64 +
        // 0xC0 copies it to kRead64 + 0xC0 and kRead64 + 0xC4.
        device.OnWrite(o.write, o.write + 64 * o.count - 1, [o](DeviceSimulator& d, const HookCall& call) {
            ForEachSlot(call, o.write, 64, o.count, [&](std::uint32_t n) {
                d.SetFloat(o.read + 64 * n, d.GetFloat(o.write + 64 * n));
            });
            ForEachSlot(call, o.write + 4, 64, o.count, [&](std::uint32_t n) {
                d.SetFloat(o.read + 64 * n + 4, d.GetFloat(o.write + 64 * n + 4));
            });
            return std::uint8_t{0};
        });
    }

    // Reads of the clear addresses set the minimum or maximum to the current value.
    struct Clear {
        std::uint32_t first, stride, read, count, which;  // which: 8 minimum, 12 maximum
    };
    // In the 4096-point layout, minimum and maximum clears share one 12-byte slot per point at +0
    // and +4. The 64-point layout has two separate 4-byte tables.
    for (const Clear c : {Clear{kClear4096, 12, kRead4096, 4096, 8}, Clear{kClear4096 + 4, 12, kRead4096, 4096, 12},
                          Clear{kClearMin64, 4, kRead64, 64, 8}, Clear{kClearMax64, 4, kRead64, 64, 12}}) {
        device.OnRead(c.first, c.first + c.stride * c.count - 1, [c](DeviceSimulator& d, const HookCall& call) {
            ForEachSlot(call, c.first, c.stride, c.count, [&](std::uint32_t n) {
                // Reading kClear4096 + 4 + 12 * 5 copies point 5's current value, at kRead4096 +
                // 320, into its maximum at kRead4096 + 332.
                d.SetFloat(c.read + 64 * n + c.which, d.GetFloat(c.read + 64 * n));
            });
            return std::uint8_t{0};
        });
    }

    // Reads of the calculate addresses compute a value, store it in the configuration and
    // answer with it.
    struct Calc {
        std::uint32_t first, stride, records, recordBytes, read, count;
        bool gain;
    };
    for (const Calc c : {Calc{kCalc4096, 8, kRecords4096, 192, kRead4096, 4096, false},
                         Calc{kCalc4096 + 4, 8, kRecords4096, 192, kRead4096, 4096, true},
                         Calc{kCalcOffset64, 4, kRecords64, 64, kRead64, 64, false},
                         Calc{kCalcGain64, 4, kRecords64, 64, kRead64, 64, true}}) {
        // BeforeRead rather than OnRead, because the computed result must already be stored at the
        // read address when the read is answered.
        device.BeforeRead(c.first, c.first + c.stride * c.count - 1, [c](DeviceSimulator& d, const HookCall& call) {
            ForEachSlot(call, c.first, c.stride, c.count, [&](std::uint32_t n) {
                const std::uint32_t record = c.records + c.recordBytes * n;
                const float value = d.GetFloat(c.read + 64 * n);
                // Gain reads the record's current gain (+0x10) and upper scaled units (+0x14):
                // gain 1, upper 20 and value 10 give 2.
                const float result = c.gain ? CalculatedGain(d.GetFloat(record + 0x10), d.GetFloat(record + 0x14), value)
                                            : CalculatedOffset(value);
                // The result replaces the record's offset (+0x0C) or gain (+0x10). Because the
                // gain is overwritten, each calculate builds on the previous one.
                d.SetFloat(record + (c.gain ? 0x10 : 0x0C), result);
                // Storing the result in the calculate slot itself is what the client reads back.
                d.SetFloat(c.first + c.stride * n, result);
            });
            return std::uint8_t{0};
        });
    }
}

// Installs the digital hooks: 64-point command and read-to-clear tables, and the bit-mask tables
// of 16 high-density modules.
void InstallDigital(DeviceSimulator& device) {
    device.OnWrite(kDigitalCommands, kDigitalCommands + 64 * 64 - 1, [](DeviceSimulator& d, const HookCall& call) {
        // Each point's command record holds four trigger words: word 0 switches on, word 1 off,
        // word 2 sets counter active (+0x0C) to 1, word 3 sets it to 0.
        for (std::uint32_t word = 0; word < 4; ++word) {
            ForEachSlot(call, kDigitalCommands + 4 * word, 64, 64, [&](std::uint32_t i) {
                // A word acts only when it holds exactly 1. It is not reset afterwards, so
                // rewriting 1 repeats the command.
                if (d.GetQuadlet(kDigitalCommands + 64 * i + 4 * word) != 1) return;
                if (word < 2) SetDigitalState(d, i, word == 0);
                else d.SetQuadlet(kDigitalArea + 64 * i + 0x0C, word == 2 ? 1 : 0);
            });
        }
        return std::uint8_t{0};
    });
    // Three read-to-clear tables of 64 quadlets sit 0x100 apart. Reading kDigitalClears + 0x100 +
    // 4 * 7 clears point 7's on-latch.
    device.OnRead(kDigitalClears, kDigitalClears + 0x300 - 1, [](DeviceSimulator& d, const HookCall& call) {
        // counter data (+0x10), on-latch (+4), off-latch (+8)
        constexpr std::array<std::uint32_t, 3> kCleared{0x10, 0x04, 0x08};
        for (std::uint32_t table = 0; table < 3; ++table) {
            ForEachSlot(call, kDigitalClears + 0x100 * table, 4, 64,
                        [&](std::uint32_t i) { d.SetQuadlet(kDigitalArea + 64 * i + kCleared[table], 0); });
        }
        return std::uint8_t{0};
    });

    // High-density modules: masks set (+4) or clear (+0x0C) state bits, latches follow.
    device.OnWrite(kHddCommands, kHddCommands + 64 * 16 - 1, [](DeviceSimulator& d, const HookCall& call) {
        // Only the low 32 bits of each 64-bit state word are touched. Word +4 sets the mask bits
        // and +0x0C clears them.
        for (const std::uint32_t word : {4u, 0x0Cu}) {
            ForEachSlot(call, kHddCommands + word, 64, 16, [&](std::uint32_t m) {
                const std::uint32_t mask = d.GetQuadlet(kHddCommands + 64 * m + word);
                const std::uint32_t before = d.GetQuadlet(HddLow(m, 0));
                const std::uint32_t after = word == 4 ? before | mask : before & ~mask;
                d.SetQuadlet(HddLow(m, 0), after);
                // Newly set bits go into the on-latch and newly cleared bits into the off-latch.
                // For example, state 0101 with set-mask 0011 becomes 0111 and adds 0010 to the
                // on-latch.
                d.SetQuadlet(HddLow(m, 1), d.GetQuadlet(HddLow(m, 1)) | (after & ~before));
                d.SetQuadlet(HddLow(m, 2), d.GetQuadlet(HddLow(m, 2)) | (before & ~after));
            });
        }
        return std::uint8_t{0};
    });
    // The latch-clear table uses a 32-byte stride per module. Its word +4 clears on-latch bits and
    // +0x0C clears off-latch bits, both in the low half only.
    device.OnWrite(kHddLatchClears, kHddLatchClears + 32 * 16 - 1, [](DeviceSimulator& d, const HookCall& call) {
        for (const std::uint32_t word : {4u, 0x0Cu}) {
            ForEachSlot(call, kHddLatchClears + word, 32, 16, [&](std::uint32_t m) {
                const std::uint32_t mask = d.GetQuadlet(kHddLatchClears + 32 * m + word);
                const std::uint32_t latch = HddLow(m, word == 4 ? 1 : 2);
                d.SetQuadlet(latch, d.GetQuadlet(latch) & ~mask);
            });
        }
        return std::uint8_t{0};
    });
    device.OnRead(kHddCounterClears, kHddCounterClears + 256 * 16 - 1, [](DeviceSimulator& d, const HookCall& call) {
        // 1024 four-byte slots (64 per module) map one-to-one onto the counters, so reading slot s
        // zeroes kHddCounters + 4 * s.
        ForEachSlot(call, kHddCounterClears, 4, 64 * 16,
                    [&](std::uint32_t slot) { d.SetQuadlet(kHddCounters + 4 * slot, 0); });
        return std::uint8_t{0};
    });
}

}  // namespace

float CalculatedOffset(float value) { return -value; }

float CalculatedGain(float gain, float upperScaledUnits, float value) {
    // A zero or non-finite value (NaN or infinity) yields 1 rather than a division result.
    if (value == 0.0f || !std::isfinite(value)) return 1.0f;
    return gain * upperScaledUnits / value;
}

void InstallPointBehaviour(DeviceSimulator& device) {
    InstallAnalog(device);
    InstallDigital(device);
}

void PresetUnitType(DeviceSimulator& device, std::uint32_t unitType) { device.SetQuadlet(0xF0300020, unitType); }

void PresetTemperatureUnits(DeviceSimulator& device, bool fahrenheit) {
    device.SetQuadlet(0xF030004C, fahrenheit ? 1 : 0);
}

std::uint32_t PointRecordAddress(PointLayout layout, int point) {
    return layout == PointLayout::Points4096 ? kRecords4096 + 192u * static_cast<std::uint32_t>(point)
                                             : kRecords64 + 64u * static_cast<std::uint32_t>(point);
}

void PresetPointRecord(DeviceSimulator& device, PointLayout layout, int point, const PointRecordPreset& record) {
    const std::uint32_t at = PointRecordAddress(layout, point);
    device.SetQuadlet(at, record.moduleType);
    device.SetQuadlet(at + 0x04, record.pointType);
    device.SetQuadlet(at + 0x08, record.feature);
    device.SetFloat(at + 0x0C, record.offset);
    device.SetFloat(at + 0x10, record.gain);
    device.SetFloat(at + 0x14, record.upperScaledUnits);
    device.SetFloat(at + 0x18, record.lowerScaledUnits);
    device.SetFloat(at + 0x20, record.filterWeight);
    device.SetFloat(at + 0x24, record.watchdogValue);
    device.SetQuadlet(at + 0x28, record.watchdogEnabled);
    // The field sizes leave room for the terminator, so names are cut to 50 or 15 characters.
    const std::size_t field = layout == PointLayout::Points4096 ? 51 : 16;
    device.SetText(at + 0x30, record.name.substr(0, field - 1), field);
}

void PresetModuleType(DeviceSimulator& device, PointLayout layout, int module, std::uint32_t moduleType) {
    const int perModule = layout == PointLayout::Points4096 ? 64 : 4;
    // The record of channel 0 of module m is point 64m in the 4096-point layout and 4m in the
    // 64-point one.
    device.SetQuadlet(PointRecordAddress(layout, module * perModule), moduleType);
    // kRecords64 + 256m is channel 0's record of the 64-point layout, so a 4096-point preset fills
    // both layouts' module type.
    if (layout == PointLayout::Points4096) device.SetQuadlet(kRecords64 + 256u * static_cast<std::uint32_t>(module), moduleType);
}

std::uint32_t AnalogReadAddress(PointLayout layout, int point) {
    return (layout == PointLayout::Points4096 ? kRead4096 : kRead64) + 64u * static_cast<std::uint32_t>(point);
}

std::uint32_t AnalogWriteAddress(PointLayout layout, int point) {
    return (layout == PointLayout::Points4096 ? kWrite4096 : kWrite64) + 64u * static_cast<std::uint32_t>(point);
}

void PresetAnalogValues(DeviceSimulator& device, PointLayout layout, int point, float value, float counts,
                        float minimum, float maximum, std::int16_t rawCounts) {
    const std::uint32_t at = AnalogReadAddress(layout, point);
    device.SetFloat(at, value);
    device.SetFloat(at + 4, counts);
    device.SetFloat(at + 8, minimum);
    device.SetFloat(at + 12, maximum);
    // Only the 4096-point read area has the 16-bit raw count, stored as the bit pattern of the
    // signed value.
    if (layout == PointLayout::Points4096) device.SetU16(at + 0x24, static_cast<std::uint16_t>(rawCounts));
}

void PresetModuleVersions(DeviceSimulator& device, int module, std::uint32_t loader, std::uint32_t firmware) {
    // The address is deliberately unaligned: module m's loader is at 0xF03A7F06 + 16m and its
    // firmware 4 bytes after it.
    const std::uint32_t at = 0xF03A7F06 + 16u * static_cast<std::uint32_t>(module);
    device.SetQuadlet(at, loader);
    device.SetQuadlet(at + 4, firmware);
}

void PresetDigitalValues(DeviceSimulator& device, int point, std::uint32_t state, std::uint32_t onLatch,
                         std::uint32_t offLatch, std::uint32_t counterActive, std::uint32_t counterData) {
    const std::uint32_t at = kDigitalArea + 64u * static_cast<std::uint32_t>(point);
    device.SetQuadlet(at, state);
    device.SetQuadlet(at + 4, onLatch);
    device.SetQuadlet(at + 8, offLatch);
    device.SetQuadlet(at + 12, counterActive);
    device.SetQuadlet(at + 16, counterData);
}

void PresetHighDensityModule(DeviceSimulator& device, int module, std::uint32_t moduleType, std::uint64_t states,
                             std::uint64_t onLatches, std::uint64_t offLatches) {
    const auto m = static_cast<std::uint32_t>(module);
    device.SetQuadlet(kRecords64 + 256 * m, moduleType);
    const std::array<std::uint64_t, 3> words{states, onLatches, offLatches};
    for (std::uint32_t w = 0; w < 3; ++w) {
        // Each 64-bit word is stored high quadlet first, then low, 8 bytes apart: states,
        // on-latches, off-latches.
        device.SetQuadlet(kHddStates + 64 * m + 8 * w, static_cast<std::uint32_t>(words[w] >> 32));
        device.SetQuadlet(kHddStates + 64 * m + 8 * w + 4, static_cast<std::uint32_t>(words[w]));
    }
}

void PresetDemoUnit(DeviceSimulator& device) {
    constexpr PointLayout k4096 = PointLayout::Points4096;
    PresetUnitType(device, 0x0000003C);
    PresetTemperatureUnits(device, false);
    // The demo rack of the rich sample: module 0 digital inputs, module 1 digital outputs (both
    // standard 4-channel modules, which report module type 0), module 2 a temperature input
    // module (ICTD, module and point type 4), module 3 a 4 to 20 mA output module (type 0xA3).
    constexpr std::uint32_t kIctd = 0x04, kCurrentOutput = 0xA3;
    const std::array<std::uint32_t, 4> modules{0, 0, kIctd, kCurrentOutput};
    for (int m = 0; m < 4; ++m) PresetModuleType(device, k4096, m, modules[static_cast<std::size_t>(m)]);
    const std::array<const char*, 4> inputs{"Pump_Running", "Valve_Open", "Tank_High", "Tank_Low"};
    const std::array<const char*, 4> outputs{"Pump_Start", "Alarm_Horn", "", ""};
    // Channel c's input record is point c and its output record is point module + c, which is one
    // module further on in each layout.
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<std::size_t>(c);
        for (const PointLayout layout : {k4096, PointLayout::Points64}) {
            const int module = layout == k4096 ? 64 : 4;
            PresetPointRecord(device, layout, c, {0, 0x100, 0, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, inputs[i]});
            PresetPointRecord(device, layout, module + c, {0, 0x180, 0, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, outputs[i]});
        }
        // Inputs alternate between off and on, each has its on-latch set, and each counts 120,
        // 240, 360, 480; among the outputs only point 4 is on.
        PresetDigitalValues(device, c, c % 2, 1, c % 2, 1, 120u * static_cast<std::uint32_t>(c + 1));
        PresetDigitalValues(device, 4 + c, c == 0 ? 1 : 0, 0, 0, 0, 0);
    }
    // Point 128 is channel 0 of module 2 in the 4096-point layout, and point 192 is channel 0 of
    // module 3.
    PresetPointRecord(device, k4096, 128, {kIctd, 4, 0, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0, "Tank_Temp"});
    PresetAnalogValues(device, k4096, 128, 21.5f, 21.5f * 100.0f, 18.25f, 24.75f, 2150);
    PresetPointRecord(device, k4096, 129, {kIctd, 4, 0, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0, "Tank_Level"});
    PresetAnalogValues(device, k4096, 129, 19.0f, 1900.0f, 17.5f, 20.25f, 1900);
    PresetPointRecord(device, k4096, 192, {kCurrentOutput, kCurrentOutput, 0, 0.0f, 1.0f, 20.0f, 4.0f, 0.0f, 4.0f, 1, "Flow_Setpoint"});
    PresetAnalogValues(device, k4096, 192, 12.0f, 32768.0f, 4.0f, 20.0f);
    for (int m = 0; m < 4; ++m) PresetModuleVersions(device, m, 0x01020003, 0x02010005);
    // The hooks are installed after all the presets are written.
    InstallPointBehaviour(device);
}

}  // namespace devsim
