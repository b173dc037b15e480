/*
 * Binds the port event to the Wiegand table; the indexed constructor selects a record and then
 * clears again.
 */
#include "memmap/areas/CMM_WiegandEvent.h"

CMM_WiegandEvent::CMM_WiegandEvent() : CMM_PortEvent(kTableAddress, "Wiegand Ports Mask") {
    Clear();
}

CMM_WiegandEvent::CMM_WiegandEvent(int index) : CMM_WiegandEvent() {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}
