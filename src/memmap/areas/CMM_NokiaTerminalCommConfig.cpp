/*
 * Gives the text forms of the terminal's command word, bearer connection numbers and on/off
 * values, and lays out the communication settings as six device fields plus a local command flag.
 * After a write, OnWriteDone sends the reset command to the command word, with commandValid passed
 * to record the outcome of that write.
 */
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"

const char* CMM_NokiaTerminalCommConfig::CommandText(std::uint32_t command) {
    static const char* const kTexts[] = {"None", "Force Terminal To Reset",
                                         "Read Bearer Connection Config From Terminal",
                                         "Write Bearer Connection Config To Terminal"};
    return TableText(kTexts, command);
}

std::string CMM_NokiaTerminalCommConfig::BearerConnectionText(std::int32_t connection) {
    // Connections are numbered from 0 in the field and from 1 in the text: 2 gives "WAP Bearer
    // Connection 3", while a negative value or 5 and above gives an empty string.
    if (connection < 0 || connection >= kBearerConnections) return {};
    return "WAP Bearer Connection " + std::to_string(connection + 1);
}

const char* CMM_NokiaTerminalCommConfig::EnabledText(std::int32_t value) {
    // Only 0 and 1 have a text; any other value, such as 2 or -1, gives an empty string rather
    // than counting as on.
    return value == 0 ? "Disabled" : value == 1 ? "Enabled" : "";
}

const char* CMM_NokiaTerminalCommConfig::YesNoText(std::int32_t value) {
    return value == 0 ? "No" : value == 1 ? "Yes" : "";
}

bool CMM_NokiaTerminalCommConfig::OnWriteDone(TlvFrellIoMemMap* client) {
    return WriteField(client, kCommandAddress, kCommandResetTerminal, &commandValid);
}

void CMM_NokiaTerminalCommConfig::Layout(MMFields& f) {
    f.Long(kBase + 0x00, "CSD Number Authentication", csdNumberAuthentication);
    f.Long(kBase + 0x04, "Incoming CHAP Authentication", incomingChapAuthentication);
    f.String(kBase + 0x08, 28, "Incoming CHAP Username", incomingChapUsername);
    f.String(kBase + 0x24, 16, "Incoming CHAP Password", incomingChapPassword,
             mm::Rw | mm::Secret);
    f.Long(kBase + 0x34, "WAP Bearer Default Connection", defaultConnection);
    f.Long(kBase + 0x38, "GPRS Always Online", gprsAlwaysOnline);
    f.Local("Command Word", commandValid);
}
