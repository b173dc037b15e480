#pragma once
// Which function controls each of a controller's four communication ports (0 .. 3), whether
// the port's traffic is logged, and the port's electrical mode. A single-instance area of
// twelve words: control function and logging at 0xF0310400 + 8 * n and + 4, the mode at
// 0xF0311100 + 4 * n.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_CommPortControl : public CMM_Base {
public:
    static constexpr int kPorts = 4;
    static constexpr std::uint32_t kControlBase = 0xF0310400;  // + 8 * n
    static constexpr std::uint32_t kModeBase = 0xF0311100;     // + 4 * n

    // Control functions.
    static constexpr std::int32_t kFunctionNone = 0;
    static constexpr std::int32_t kFunctionPpp = 1;
    static constexpr std::int32_t kFunctionM2M = 2;
    // Mode codes: RS232, or 20000 (two-wire) / 40000 (four-wire) + 4850, + 1 with termination,
    // + 2 with bias.
    static constexpr std::int32_t kModeNone = 0;
    static constexpr std::int32_t kModeRs232 = 232;
    static std::int32_t Rs485ModeCode(bool fourWire, bool termination, bool bias) {
        return (fourWire ? 40000 : 20000) + 4850 + (termination ? 1 : 0) + (bias ? 2 : 0);
    }

    struct ModeChoice {
        std::int32_t code;
        const char* text;
    };
    static const std::array<ModeChoice, 10> kModes;

    struct Port {
        MMValue<std::int32_t> controlFunction;
        MMValue<std::int32_t> logging;  // 0 disabled, 1 enabled
    };

    std::array<Port, kPorts> ports;
    std::array<MMValue<std::int32_t>, kPorts> modes;

    CMM_CommPortControl() { Clear(); }
    CMM_AREA_COPY(CMM_CommPortControl)

    // The texts of the three words; an empty text for a value without one.
    static std::string GetControlFunctionText(std::int32_t value);
    static std::string GetLoggingText(std::int32_t value);
    static std::string GetModeText(std::int32_t code);

protected:
    void Layout(MMFields& f) override;
};
