/*
 * Turns the terminal's status codes into display texts and lays out its nine read-only fields from
 * kBase. Link and auto-PIN treat any non-zero value as on. The lock and registration statuses are
 * looked up by index in fixed tables. The SIM PIN lock maps only 0, 1 and 3, with no text for 2.
 * Area code and cell ID are 16-bit words that share the quadlet at 0x2C, at offsets 0x2C and 0x2E.
 */
#include "memmap/areas/CMM_NokiaTerminalStatus.h"

const char* CMM_NokiaTerminalStatus::LinkText(std::int32_t value) {
    // Only 0 reads as Down; for example, -1 and 2 both give Up.
    return value != 0 ? "Up" : "Down";
}

const char* CMM_NokiaTerminalStatus::AutoPinText(std::int32_t value) {
    return value != 0 ? "Enabled" : "Disabled";
}

const char* CMM_NokiaTerminalStatus::LockStatusText(std::int32_t status) {
    static const char* const kTexts[] = {"PIN Required",           "PIN2 Required",
                                         "PUK Required",           "PUK2 Required",
                                         "Security Code Required", "No Code Required",
                                         "No SIM",                 "SIM Not Ready"};
    // The table order is the device's code order, so 5 gives "No Code Required" and 6 gives "No
    // SIM".
    return TableText(kTexts, status);
}

const char* CMM_NokiaTerminalStatus::RegistrationText(std::int32_t status) {
    static const char* const kTexts[] = {"Not Reg, Not Searching", "Registered Home",
                                         "Not Reg, Searching",     "Denied",
                                         "Unknown",                "Roaming"};
    // For example, 1 gives "Registered Home" and 5 gives "Roaming"; both home and roaming are
    // registered states.
    return TableText(kTexts, status);
}

const char* CMM_NokiaTerminalStatus::SimPinLockText(std::int32_t value) {
    switch (value) {
    case 0: return "Disabled";
    case 1: return "Enabled";
    case 3: return "Can't read, SIM locked";
    default: return "";
    }
}

void CMM_NokiaTerminalStatus::Layout(MMFields& f) {
    f.Long(kBase + 0x00, "Comm Link With Nokia Terminal", link, mm::Ro);
    f.String(kBase + 0x04, 24, "IMEI", imei, mm::Ro);
    f.Long(kBase + 0x1C, "Signal Strength (dbm)", signalStrength, mm::Ro);
    f.Long(kBase + 0x20, "Terminal Auto PIN Enabled", autoPin, mm::Ro);
    f.Long(kBase + 0x24, "Lock Status", lockStatus, mm::Ro);
    f.Long(kBase + 0x28, "Network Registration Status", registrationStatus, mm::Ro);
    f.Word(kBase + 0x2C, "Network Area Code", areaCode, mm::Ro);
    f.Word(kBase + 0x2E, "Network Cell ID", cellId, mm::Ro);
    f.Long(kBase + 0x30, "SIM PIN Lock Enabled", simPinLock, mm::Ro);
}
