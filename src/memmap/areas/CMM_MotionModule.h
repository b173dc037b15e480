#pragma once
// The motion module area of module position N (0 .. 15): module type and information block and
// port A's serial settings and end-of-message list. A new module talks at 115200 baud, even
// parity, 8 data bits and 2 stop bits (the defaults); Read takes what the device holds.

#include <cstdint>

#include "memmap/areas/CMM_SerialPortModuleBase.h"

class CMM_MotionModule : public CMM_SerialPortModuleBase {
public:
    static constexpr std::int32_t kModuleTypeCode = 248;

    // 1 when the position holds a motion module (type 248 with a subtype other than 0), else 0.
    static std::int32_t KindOf(std::int32_t moduleType, std::uint8_t subtype) {
        return PortAModuleKind(kModuleTypeCode, moduleType, subtype);
    }

    CMM_MotionModule() { Clear(); }
    explicit CMM_MotionModule(int index) : CMM_SerialPortModuleBase(index) { Clear(); }
    // Compare: port A's seven values and its EOM list. Copy: everything.
    CMM_AREA_COPY_FROM(CMM_MotionModule, CMM_SerialPortModuleBase)

protected:
    void Layout(MMFields& f) override;
};
