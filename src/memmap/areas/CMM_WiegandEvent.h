#pragma once
// One of the 32 Wiegand events (116-byte records at 0xF1560000): the Wiegand ports whose card
// data is watched, the pattern it must match and the reaction (see CMM_PortEvent).

#include "memmap/areas/CMM_PortEvent.h"

class CMM_WiegandEvent : public CMM_PortEvent {
public:
    static constexpr std::uint32_t kTableAddress = 0xF1560000;

    CMM_WiegandEvent();
    explicit CMM_WiegandEvent(int index);
    CMM_AREA_COPY_FROM(CMM_WiegandEvent, CMM_PortEvent)
};
