/*
 * Lays out each of the four ports' control function, logging flag and mode, and turns those values
 * into display texts. Function and logging form an 8-byte pair per port, and the modes sit in a
 * separate array of 4-byte words. Mode texts are found by searching kModes for the code, and the
 * other two words index small text arrays.
 */
#include "memmap/areas/CMM_CommPortControl.h"

// Every RS485 code follows Rs485ModeCode: for example, 2-wire with termination and no bias gives
// 20000 + 4850 + 1 = 24851. All eight codes that function can produce are listed here.
const std::array<CMM_CommPortControl::ModeChoice, 10> CMM_CommPortControl::kModes{{
    {0, "None"},
    {232, "RS232"},
    {24850, "2-wire RS485 - No Termination, No Bias"},
    {24852, "2-wire RS485 - No Termination, Bias"},
    {24851, "2-wire RS485 - Termination, No Bias"},
    {24853, "2-wire RS485 - Termination, Bias"},
    {44850, "4-wire RS485 - No Termination, No Bias"},
    {44852, "4-wire RS485 - No Termination, Bias"},
    {44851, "4-wire RS485 - Termination, No Bias"},
    {44853, "4-wire RS485 - Termination, Bias"},
}};

void CMM_CommPortControl::Layout(MMFields& f) {
    // The device is read and written port by port: function, logging, mode.
    for (int n = 0; n < kPorts; ++n) {
        const auto u = static_cast<std::uint32_t>(n);
        Port& p = ports[u];
        // For port 2 the function is at 0xF0310410, logging at 0xF0310414 and the mode at
        // 0xF0311108. Port 0 defaults to PPP and the other ports to None.
        f.Long(kControlBase + 8 * u, {"Control Function For Communication Port %d", n},
               p.controlFunction, mm::Rw, n == 0 ? kFunctionPpp : kFunctionNone);
        f.Long(kControlBase + 8 * u + 4, {"Logging For Communication Port %d", n}, p.logging);
        f.Long(kModeBase + 4 * u, {"Mode For Communication Port %d", n}, modes[u], mm::Rw,
               kModeRs232);
    }
}

std::string CMM_CommPortControl::GetControlFunctionText(std::int32_t value) {
    // Ties the text order to the constants: the function value is used directly as an index into
    // kTexts.
    static_assert(kFunctionNone == 0 && kFunctionPpp == 1 && kFunctionM2M == 2);
    static const char* const kTexts[] = {"None", "PPP", "Nokia - M2M"};
    return TableText(kTexts, value);
}

std::string CMM_CommPortControl::GetLoggingText(std::int32_t value) {
    static const char* const kTexts[] = {"Disabled", "Enabled"};
    return TableText(kTexts, value);
}

std::string CMM_CommPortControl::GetModeText(std::int32_t code) {
    for (const auto& m : kModes) {
        if (m.code == code) return m.text;
    }
    // A code not found in kModes gives an empty text.
    return {};
}
