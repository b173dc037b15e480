/*
 * Turns a signal-to-noise reading into five coloured bars, a quality word and a status line, using
 * the configured thresholds and checking them from the highest down, so the first one reached
 * decides the result.
 */
#include "inspect/engine/WifiSignalQuality.h"

namespace wifi_status {

SignalBars SignalBarsOf(std::uint32_t snrDb, const std::array<std::int32_t, 5>& thresholds) {
    const auto reached = [&](int k) { return snrDb >= static_cast<std::uint32_t>(thresholds[k]); };
    constexpr BarColour G = BarColour::Green, Y = BarColour::Yellow, R = BarColour::Red, N = BarColour::Grey;
    SignalBars result;
    // A reading below thresholds[0] keeps the default all-grey bars and the word "Bad".
    const char* word = "Bad";
    if (reached(4)) {
        result.bars = {G, G, G, G, G};
        word = "Excellent";
    } else if (reached(3)) {
        result.bars = {G, G, G, G, N};
        word = "Good";
    } else if (reached(2)) {
        result.bars = {G, G, G, N, N};
        word = "Good";
    } else if (reached(1)) {
        result.bars = {Y, Y, N, N, N};
        word = "Fair";
    } else if (reached(0)) {
        result.bars = {R, N, N, N, N};
        word = "Poor";
    }
    result.text = std::string("Signal Quality:  ") + word + "  (" + std::to_string(snrDb) + " dB)";
    return result;
}

std::string ThresholdLabel(std::int32_t threshold) { return ">= " + std::to_string(threshold); }

}  // namespace wifi_status
