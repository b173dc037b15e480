#pragma once
// One of the 32 serial events (records at 0xF1540000): the serial-module ports whose received
// text is watched, the pattern it must match and the reaction (see CMM_PortEvent). Read and
// Write first read the I/O unit's type code: the units of kShortSerialEventUnitTypes keep 112-byte records without the
// e-mail flag and the per-event trap words, every other type 116-byte records.

#include "memmap/areas/CMM_PortEvent.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_SerialEvent : public CMM_PortEvent {
public:
    static constexpr std::uint32_t kTableAddress = mmaddr::kSerialEvents;

    CMM_SerialEvent();
    explicit CMM_SerialEvent(int index);
    CMM_AREA_COPY_FROM(CMM_SerialEvent, CMM_PortEvent)

protected:
    bool OnReadStart(TlvFrellIoMemMap* client) override;
    bool OnWriteStart(TlvFrellIoMemMap* client) override;

private:
    // Reads the unit type (not folded into the area) and sets the record size; true (stop) with
    // the read's code in the status word when the read failed.
    bool TakeRecordSize(TlvFrellIoMemMap* client);
};
