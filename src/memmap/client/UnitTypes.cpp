/*
 * Two helpers read one quadlet through the client: ReadUnitTypeIn reads the unit type and tests it
 * against a set, ProbeQuadlet only notes whether the read succeeded. Both pass the read's result
 * back unchanged.
 */
#include "memmap/client/UnitTypes.h"

#include "memmap/client/TlvFrellIoMemMap.h"

int ReadUnitTypeIn(TlvFrellIoMemMap* client, UnitTypeSet set, bool* inSet) {
    if (!client) return kMemMapCommunicationError;
    std::uint32_t type = 0;
    const int result = client->ReadQuadlet(kUnitTypeAddress, &type);
    if (result == kMemMapSuccess && inSet) *inSet = IsUnitTypeIn(set, type);
    return result;
}

int ProbeQuadlet(TlvFrellIoMemMap* client, std::uint32_t address, bool* present) {
    // Cleared before the client check, so every failure leaves it false.
    if (present) *present = false;
    if (!client) return kMemMapCommunicationError;
    std::uint32_t value = 0;
    const int result = client->ReadQuadlet(address, &value);
    if (result == kMemMapSuccess && present) *present = true;
    return result;
}
