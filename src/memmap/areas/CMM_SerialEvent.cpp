/*
 * Binds the port-event layout to the serial-event table. Before every read or write it reads the
 * unit type and picks a 112- or 116-byte record size.
 */
#include "memmap/areas/CMM_SerialEvent.h"

#include "memmap/client/UnitTypes.h"

CMM_SerialEvent::CMM_SerialEvent() : CMM_PortEvent(kTableAddress, "Serial Ports Mask") {
    Clear();
}

CMM_SerialEvent::CMM_SerialEvent(int index) : CMM_SerialEvent() {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_SerialEvent::TakeRecordSize(TlvFrellIoMemMap* client) {
    bool shortRecord = false;
    const int result = ReadUnitTypeIn(client, kShortSerialEventUnitTypes, &shortRecord);
    if (result != kMemMapSuccess) return Fail(result);
    recordSize = shortRecord ? kShortRecordBytes : kFullRecordBytes;
    // False lets the chain go on; only a failed unit-type read stops it.
    return false;
}

bool CMM_SerialEvent::OnReadStart(TlvFrellIoMemMap* client) {
    // Because of the short-circuit, a failed unit-type read skips the presence scan, and the scan
    // always uses the record size just chosen.
    return TakeRecordSize(client) || CMM_PortEvent::OnReadStart(client);
}

bool CMM_SerialEvent::OnWriteStart(TlvFrellIoMemMap* client) { return TakeRecordSize(client); }
