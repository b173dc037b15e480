/*
 * Maps the nine configuration words onto consecutive 32-bit addresses from kBase, in member order:
 * the enable flag as a 4-byte boolean and the other eight as plain integers.
 */
#include "memmap/areas/CMM_BrevantConfig.h"

void CMM_BrevantConfig::Layout(MMFields& f) {
    f.Bool(kBase + 0x00, 4, "Enable Interface", enableInterface);
    f.Long(kBase + 0x04, "Serial Port", serialPort);
    f.Long(kBase + 0x08, "Intercharacter Delay", intercharacterDelay);
    f.Long(kBase + 0x0C, "Keep-alive Timeout", keepAliveTimeout);
    f.Long(kBase + 0x10, "Alarm Limit For Retries", alarmLimitForRetries);
    f.Long(kBase + 0x14, "Pass-through Timeout", passThroughTimeout);
    f.Long(kBase + 0x18, "Max # Cycles", maxCycles);
    f.Long(kBase + 0x1C, "Delay Between Commands", delayBetweenCommands);
    // Offsets step by 4 bytes, so this ninth word, Stabilize Time, sits at kBase + 0x20.
    f.Long(kBase + 0x20, "Stabilize Time", stabilizeTime);
}
