#pragma once
// The SIM security commands of the GSM terminal. Each field is a command mailbox: writing a code
// text there asks the terminal to carry out that command, and reading it back gives the answer
// ("OK" when the command was performed). The codes (PIN, PUK) are device secrets: the area keeps
// none of its own, holds them only as fields and never logs them. Single instance.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "memmap/areas/CMM_Base.h"

class CMM_NokiaTerminalSimConfig : public CMM_Base {
public:
    enum Command : int {
        kSendPinCode,
        kSendPukCode,
        kEnableAutoPin,
        kDisableAutoPin,
        kEnableSimLock,
        kDisableSimLock,
        kChangePinCode,  // the two codes of the change joined as "old:new"
        kCommandCount
    };
    static constexpr std::uint32_t kFirstAddress = 0xF0334100;

    // The mailbox texts in address order.
    std::array<MMValue<std::string>, kCommandCount> codes;

    CMM_NokiaTerminalSimConfig() { Clear(); }
    // Compare and Copy: the seven texts.
    CMM_AREA_COPY(CMM_NokiaTerminalSimConfig)

    // Where a command's field lies, its width (16 bytes; 32 for "Change PIN Code") and the
    // command's name ("Send PIN Code" ...).
    static std::uint32_t CommandAddress(Command command);
    static std::uint16_t CommandWidth(Command command);
    static const char* CommandName(Command command);
    // The text of "Change PIN Code": "%s:%s" of the old and the new code.
    static std::string ChangePinText(std::string_view oldCode, std::string_view newCode);

    // Clear, then read the command's field into *text (not into the member). -1 without a
    // request for a command outside the list.
    int ReadCommand(TlvFrellIoMemMap* client, Command command, std::string* text);
    // Write text to the command's field (not the member's text). -1 as above.
    int WriteCommand(TlvFrellIoMemMap* client, Command command, std::string_view text);

    int ReadSendPinCode(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kSendPinCode, t);
    }
    int WriteSendPinCode(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kSendPinCode, t);
    }
    int ReadSendPukCode(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kSendPukCode, t);
    }
    int WriteSendPukCode(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kSendPukCode, t);
    }
    int ReadEnableAutoPin(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kEnableAutoPin, t);
    }
    int WriteEnableAutoPin(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kEnableAutoPin, t);
    }
    int ReadDisableAutoPin(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kDisableAutoPin, t);
    }
    int WriteDisableAutoPin(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kDisableAutoPin, t);
    }
    int ReadEnableSimLock(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kEnableSimLock, t);
    }
    int WriteEnableSimLock(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kEnableSimLock, t);
    }
    int ReadDisableSimLock(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kDisableSimLock, t);
    }
    int WriteDisableSimLock(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kDisableSimLock, t);
    }
    int ReadChangePinCode(TlvFrellIoMemMap* c, std::string* t) {
        return ReadCommand(c, kChangePinCode, t);
    }
    int WriteChangePinCode(TlvFrellIoMemMap* c, std::string_view t) {
        return WriteCommand(c, kChangePinCode, t);
    }

protected:
    void Layout(MMFields& f) override;

private:
    static bool Listed(Command command) { return command >= 0 && command < kCommandCount; }
};
