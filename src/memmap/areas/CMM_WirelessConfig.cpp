/*
 * Maps the legacy mode word and the 32-byte ESS ID text, and names the two known mode values.
 */
#include "memmap/areas/CMM_WirelessConfig.h"

const char* CMM_WirelessConfig::ModeText(std::int32_t value) {
    if (value == kModeRemoteStation) return "Remote Station, Default";
    if (value == kModeAccessPoint) return "Central Access Point (AP)";
    return "Unknown";
}

void CMM_WirelessConfig::Layout(MMFields& f) {
    f.Long(kModeAddress, "Mode", mode);
    f.String(kEssIdAddress, kEssIdBytes, "ESS ID", essId);
}
