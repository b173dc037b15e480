#pragma once
// The serial module area of module position N (0 .. 15): module type and information block,
// the settings and end-of-message lists of ports A and B, and the mode of operation byte at
// 0xF03A8400 + N.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_SerialPortModuleBase.h"

class CMM_SerialModule : public CMM_SerialPortModuleBase {
public:
    static constexpr std::uint32_t kModeBase = 0xF03A8400;  // + N

    // Module kinds: 0 not a serial module; 1 and 3 for types 240 and 243, 2 and 4 for type
    // 241, the higher one when the subtype is not 0. Mode of Operation applies to kind 4, the
    // hardware flow control to kind 3.
    static std::int32_t KindOf(std::int32_t moduleType, std::uint8_t subtype);

    Port portB;
    MMValue<std::uint8_t> modeOfOperation;  // 0 two-wire, else four-wire

    CMM_SerialModule() { Clear(); }
    explicit CMM_SerialModule(int index) : CMM_SerialPortModuleBase(index) { Clear(); }
    // Compare: both ports' seven values and EOM lists (not the mode byte). Copy: everything.
    CMM_AREA_COPY_FROM(CMM_SerialModule, CMM_SerialPortModuleBase)

    // "2-Wire" for 0, "4-Wire" for any other value.
    static std::string GetModeOfOperationText(std::uint8_t mode);

protected:
    void Layout(MMFields& f) override;
};
