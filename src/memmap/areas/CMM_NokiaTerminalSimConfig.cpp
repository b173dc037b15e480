/*
 * Places seven SIM command mailboxes one after another from kFirstAddress, 16 bytes apart, and
 * reads or writes one mailbox on request. ReadCommand and WriteCommand check the command and reset
 * the status. They then pass one string field to the device and return either the status of a
 * stopped transfer or the final result. The read text goes to the caller's string, and each
 * mailbox's valid flag is kept in codes.
 */
#include "memmap/areas/CMM_NokiaTerminalSimConfig.h"

std::uint32_t CMM_NokiaTerminalSimConfig::CommandAddress(Command command) {
    // For example, Change PIN Code (6) lies at 0xF0334100 + 96 = 0xF0334160; as the last slot, its
    // 32-byte width overlaps no other mailbox.
    return kFirstAddress + 16u * static_cast<std::uint32_t>(command);
}

std::uint16_t CMM_NokiaTerminalSimConfig::CommandWidth(Command command) {
    return command == kChangePinCode ? 32 : 16;
}

const char* CMM_NokiaTerminalSimConfig::CommandName(Command command) {
    static const char* const kNames[kCommandCount] = {
        "Send PIN Code",   "Send PUK Code",    "Enable Auto PIN", "Disable Auto PIN",
        "Enable SIM Lock", "Disable SIM Lock", "Change PIN Code"};
    return Listed(command) ? kNames[command] : "";
}

std::string CMM_NokiaTerminalSimConfig::ChangePinText(std::string_view oldCode,
                                                      std::string_view newCode) {
    std::string text(oldCode);
    text += ':';
    text += newCode;
    return text;
}

int CMM_NokiaTerminalSimConfig::ReadCommand(TlvFrellIoMemMap* client, Command command,
                                            std::string* text) {
    if (!Listed(command)) return kMemMapIndexOutOfRange;
    Clear();
    ResetStatus();
    std::string answer;
    auto& field = codes[static_cast<std::size_t>(command)];
    if (ReadField(client, MMKind::String, CommandAddress(command), CommandWidth(command), &answer,
                  &field.valid)) {
        return GetStatus();
    }
    // The text is handed over only when the field came back valid and a string was given;
    // otherwise *text keeps what it held.
    if (text && field.valid) *text = std::move(answer);
    return GetFinalResult();
}

int CMM_NokiaTerminalSimConfig::WriteCommand(TlvFrellIoMemMap* client, Command command,
                                             std::string_view text) {
    if (!Listed(command)) return kMemMapIndexOutOfRange;
    ResetStatus();
    auto& field = codes[static_cast<std::size_t>(command)];
    // The view is copied into a std::string because WriteField takes a pointer to one.
    const std::string written(text);
    if (WriteField(client, MMKind::String, CommandAddress(command), CommandWidth(command), &written,
                   &field.valid)) {
        return GetStatus();
    }
    return GetFinalResult();
}

void CMM_NokiaTerminalSimConfig::Layout(MMFields& f) {
    // Every mailbox takes a PIN or PUK code.
    for (int k = 0; k < kCommandCount; ++k) {
        const auto command = static_cast<Command>(k);
        f.String(CommandAddress(command), CommandWidth(command), CommandName(command),
                 codes[static_cast<std::size_t>(k)], mm::Rw | mm::Secret);
    }
}
