#include "memmap/areas/CMM_SerialEvent.h"

#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/TlvFrellIoMemMap.h"

CMM_SerialEvent::CMM_SerialEvent() : CMM_PortEvent(kTableAddress, "Serial Ports Mask") {
    Clear();
}

CMM_SerialEvent::CMM_SerialEvent(int index) : CMM_SerialEvent() {
    SetIndex(static_cast<std::uint32_t>(index));
    Clear();
}

bool CMM_SerialEvent::TakeRecordSize(TlvFrellIoMemMap* client) {
    if (!client) return Fail(kMemMapCommunicationError);
    std::uint32_t unitType = 0;
    const int result = client->ReadQuadlet(kUnitTypeAddress, &unitType);
    if (result != 1) return Fail(result);
    recordSize = unitType == kShortRecordUnitType ? kShortRecordBytes : kFullRecordBytes;
    return false;
}

bool CMM_SerialEvent::OnReadStart(TlvFrellIoMemMap* client) {
    return TakeRecordSize(client) || CMM_PortEvent::OnReadStart(client);
}

bool CMM_SerialEvent::OnWriteStart(TlvFrellIoMemMap* client) { return TakeRecordSize(client); }
