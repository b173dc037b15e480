#pragma once
// The communication settings of the GSM terminal attached to the device. Single instance.
//
// The device moves settings between its memory map and the terminal on command: the command
// word (kCommandAddress) right after this area. Write ends with command 1 so that
// the terminal restarts with the new settings. The CHAP password is a device secret: kept as a
// field, never logged.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_NokiaTerminalCommConfig : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF0334200;
    static constexpr std::uint32_t kCommandAddress = 0xF033423C;  // a quadlet
    // Values of the command word.
    static constexpr std::uint32_t kCommandNone = 0;
    static constexpr std::uint32_t kCommandResetTerminal = 1;
    static constexpr std::uint32_t kCommandReadBearers = 2;   // terminal -> memory map
    static constexpr std::uint32_t kCommandWriteBearers = 3;  // memory map -> terminal
    static constexpr int kBearerConnections = 5;

    MMValue<std::int32_t> csdNumberAuthentication;     // 0 "Disabled", 1 "Enabled"
    MMValue<std::int32_t> incomingChapAuthentication;  // 0 "Disabled", 1 "Enabled"
    MMValue<std::string> incomingChapUsername;
    MMValue<std::string> incomingChapPassword;
    MMValue<std::int32_t> defaultConnection;  // bearer connection 0 .. 4
    MMValue<std::int32_t> gprsAlwaysOnline;   // 0 "No", 1 "Yes"
    // The last write of the command word worked.
    bool commandValid = false;

    CMM_NokiaTerminalCommConfig() { Clear(); }
    // Compare and Copy: the six values.
    CMM_AREA_COPY(CMM_NokiaTerminalCommConfig)

    // "None", "Force Terminal To Reset", "Read Bearer Connection Config From Terminal",
    // "Write Bearer Connection Config To Terminal"; "" for other values.
    static const char* CommandText(std::uint32_t command);
    // "WAP Bearer Connection 1" .. "WAP Bearer Connection 5" for 0 .. 4; "" otherwise.
    static std::string BearerConnectionText(std::int32_t connection);
    // "Disabled" / "Enabled" for 0 / 1, "No" / "Yes" for 0 / 1; "" otherwise.
    static const char* EnabledText(std::int32_t value);
    static const char* YesNoText(std::int32_t value);

protected:
    void Layout(MMFields& f) override;
    bool OnWriteDone(TlvFrellIoMemMap* client) override;
};
