#pragma once
// The signal bars of the wireless LAN status pane: five bars and a quality word from the
// signal-to-noise ratio and the five thresholds of the option "SIGNALQUALITY" (defaults 10, 20,
// 30, 40, 50 dB). Compared as unsigned numbers, the highest threshold reached wins. No Qt here.

#include <array>
#include <cstdint>
#include <string>

namespace wifi_status {

enum class BarColour { Green, Yellow, Red, Grey };

struct SignalBars {
    std::array<BarColour, 5> bars{BarColour::Grey, BarColour::Grey, BarColour::Grey, BarColour::Grey,
                                  BarColour::Grey};
    // "Signal Quality:  Good  (30 dB)": two blanks on each side of the quality word.
    std::string text;
};

SignalBars SignalBarsOf(std::uint32_t snrDb, const std::array<std::int32_t, 5>& thresholds);

// ">= %d" under bar k (0 .. 4).
std::string ThresholdLabel(std::int32_t threshold);

}  // namespace wifi_status
