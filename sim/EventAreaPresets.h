#pragma once
// Simulated units for the alarm, old digital, serial and Wiegand event pages. Presets only: the
// memory map and per-range answers do the rest.

#include <cstdint>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct EventAreaPresets {
    static constexpr std::uint32_t kAlarms = 0xF1100000;         // + 128 x alarm
    static constexpr std::uint32_t kDigitalEvents = 0xF0D00000;  // + 64 x event
    static constexpr std::uint32_t kDigitalOccurring = 0xF0D10000;  // + event, one byte
    static constexpr std::uint32_t kSerialEvents = 0xF1540000;   // + 116 (112 on type 156) x event
    static constexpr std::uint32_t kWiegandEvents = 0xF1560000;  // + 116 x event
    static constexpr std::uint32_t kScratchPadBits = 0xF0D80000;
    static constexpr std::uint32_t kTimers = 0xF0D40000;         // + 128 x expanded digital event
    static constexpr std::uint32_t kDigitalBank = 0xF0400000;
    static constexpr std::uint32_t kHighDensity = 0xF1808000;    // + 64 x module
    static constexpr std::uint32_t kInteger64 = 0xF0DE0000;      // + 8 x index
    static constexpr std::uint32_t kUnitType = 0xF0300020;
    static constexpr std::uint32_t kShortSerialRecordType = 156;
    static constexpr float kHighLimitOfAlarm3 = 0.0001234f;
    static constexpr float kValueOfAlarm3 = 42.5f;

    // Alarms 3 (deviation alarm enabled, watching analog point 3's value 42.5 as a float, high
    // limit 0.0001234) and 17 (high alarm enabled, watching point 17's value, a NaN). With
    // refuseLow every alarm's low alarm fields answer 0xE005.
    static void Alarms(DeviceSimulator& device, bool refuseLow = false);
    // Events 0 and 2 with trigger and reaction masks; event 2 is occurring.
    static void DigitalEvents(DeviceSimulator& device);
    // The unit type, and events 0 and 3 in records of its size. On type 156 the e-mail flag and
    // the per-event trap words answer 0xE005; elsewhere event 3 has them set.
    static void SerialEvents(DeviceSimulator& device, std::uint32_t unitType);
    // Event 5 (ports mask, strings, low priority, trap disabled).
    static void WiegandEvents(DeviceSimulator& device);
    // The expanded digital events of a unit with count of them (512, 128 or 64; the table beyond
    // answers 0xE005, so the probes of events 511 and 64 tell the count):
    //   event 0: trigger #1 digital points 0..3 on, reaction #1 points 4..7 on, word 0x210000;
    //   event 1: trigger #1 high-density on-latch of module 2, once, word 0x310116;
    //   event 3: trigger #1 64-bit integer 3, trigger #2 OFF mask 2, delay 5000, word 0x1218000,
    //            timing (state 2) with 1500 ms remaining.
    // The sources hold: digital bank 0 0xF, module 2's on-latches 0x100, integer 3 1 23456789.
    static void Timers(DeviceSimulator& device, int count);
    // The scratch-pad bit word 0x12345678 9ABCDEF0.
    static void ScratchPadBits(DeviceSimulator& device);
    // Every event area answers 0xE005 to reads and writes.
    static void RefuseEventAreas(DeviceSimulator& device);
    // The presence scan's second block of alarms (alarms 8 .. 15) cannot be read.
    static void RefuseAlarmScanBlock(DeviceSimulator& device);
    // Alarms, digital, serial (records of the unit's type as set), Wiegand and expanded digital
    // events (the records of Timers, not its sources) of the demo unit; the unit type and the scratch-pad bits stay as they are.
    static void ApplyDemoValues(DeviceSimulator& device);
};

}  // namespace devsim
