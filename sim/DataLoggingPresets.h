#pragma once
// Simulated units for the data logging page: log points in use, the values they log, the
// e-mail words, and devices that answer part of the area only. Presets only: the memory map and
// per-range answers do the rest.

#include <cstdint>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct DataLoggingPresets {
    static constexpr std::uint32_t kTable = 0xF3000000;  // + 28 x log point
    static constexpr std::uint32_t kEmailEnabled = 0xF3000700;
    static constexpr std::uint32_t kEntriesPerEmail = 0xF3000704;
    // The values logged: analog points 48, 49 and 51 of the 64-point area.
    static constexpr std::uint32_t kFloatLogged = 0xF0A00C00;    // log point 0
    static constexpr std::uint32_t kIntegerLogged = 0xF0A00C40;  // log point 1
    static constexpr std::uint32_t kAnalogLogged = 0xF0A00CC0;   // log point 3
    static constexpr std::int32_t kIntegerValue = -1234;
    static constexpr float kAnalogValue = 21.5f;
    static constexpr std::int32_t kEntries = 25;

    static constexpr std::uint32_t Record(std::uint32_t logPoint) { return kTable + 28 * logPoint; }

    // Log points 0 (a float, a NaN now, logged every second), 1 (an integer, once) and 3 (a
    // float, every 5 s), each with trigger masks; e-mail on with 25 entries per e-mail. The
    // scratch-pad bits stay as they are (EventAreaPresets::ScratchPadBits sets a word).
    static void LogPoints(DeviceSimulator& device);
    // 0xF3000704 answers 0xE005 to reads and writes.
    static void RefuseEntriesPerEmail(DeviceSimulator& device);
    // Log point 1's format word holds 0x70, none of the three formats.
    static void OddFormat(DeviceSimulator& device);
};

}  // namespace devsim
