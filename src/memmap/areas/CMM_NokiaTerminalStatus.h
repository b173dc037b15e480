#pragma once
// The state of the GSM terminal (read only): the link to it, its IMEI, signal strength, PIN and
// lock states, network registration and cell. Single instance.
// A status-only area: there is no Write and any two objects compare equal.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_NokiaTerminalStatus : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF0334000;

    MMValue<std::int32_t> link;  // 0 "Down", non-zero "Up"
    MMValue<std::string> imei;
    MMValue<std::int32_t> signalStrength;  // dBm
    MMValue<std::int32_t> autoPin;         // 0 "Disabled", non-zero "Enabled"
    MMValue<std::int32_t> lockStatus;
    MMValue<std::int32_t> registrationStatus;
    MMValue<std::uint16_t> areaCode;
    MMValue<std::uint16_t> cellId;
    MMValue<std::int32_t> simPinLock;

    CMM_NokiaTerminalStatus() { Clear(); }
    // Compare: always true. Copy: the nine values.
    CMM_AREA_COPY(CMM_NokiaTerminalStatus)

    static const char* LinkText(std::int32_t link);        // "Down" / "Up"
    static const char* AutoPinText(std::int32_t autoPin);  // "Disabled" / "Enabled"
    // "PIN Required" .. "SIM Not Ready" for 0 .. 7; "" otherwise.
    static const char* LockStatusText(std::int32_t status);
    // "Not Reg, Not Searching" .. "Roaming" for 0 .. 5; "" otherwise.
    static const char* RegistrationText(std::int32_t status);
    // "Disabled" (0), "Enabled" (1), "Can't read, SIM locked" (3); "" otherwise.
    static const char* SimPinLockText(std::int32_t value);

protected:
    void Layout(MMFields& f) override;

private:
    using CMM_Base::Write;
};
