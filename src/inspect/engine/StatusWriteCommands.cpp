/*
 * Runs the status write pane's device commands and decides what the pane shows afterwards.
 * RunDeviceCommand opens one client with the time-out from CommandTimeoutOverride and asks
 * CheckCommandAllowed on that client. It then sends the code (or the loader-mode guard), reads the
 * command result word and turns it into the box and status texts. A refusal ends the trip with the
 * refusal box and the performing status, and a failed open gives a connect box instead. The
 * unit-type tables below decide which devices take which commands.
 */
#include "inspect/engine/StatusWriteCommands.h"

#include "inspect/engine/pages/FeatureRows.h"

#include "memmap/areas/CMM_StatusWrite.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/UnitTypes.h"

namespace statuswrite {

namespace {

constexpr CommandLine kLines[] = {
    {"TalvaneQXR Device", 0},
    {"    Restart Device from powerup", 5},
    {"    Store configuration to flash", 3},
    {"    Erase configuration from flash", 4},
    {"    Reset to defaults and Restart Device", 2},
    {"microSD", 0},
    {"    Store configuration and IP settings to microSD", 13},
    {"    Erase configuration and IP settings from microSD", 14},
    {"    Erase firmware from microSD", 15},
    {"    Erase strategy from microSD", 16},
    {"Other", 0},
    {"    Switch to loader mode", kLoaderModeCode},
    {"    Clear Digital Events - Expanded configuration", 10},
    {"    Clear Digital Events - Old configuration", 6},
    {"    Clear Alarm Events configuration", 7},
    {"    Clear PPP configuration", 8},
    {"    Clear E-mail configuration", 9},
    {"    Clear PID Loops configuration", 11},
    {"    Clear Data Logging samples", 12},
    {"    Send powerup clear", 1},
};

constexpr std::uint32_t kNoPppOrEmailTypes[] = {92, 98, 100};
constexpr std::uint32_t kMicroSdTypes[] = {78, 102, 104, 106, 108, 110, 120, 122, 124};
constexpr std::uint32_t kLoaderModeTypes[] = {131, 138, 140, 146, 147, 148, 151, 152, 403};
constexpr int kLongCommandTimeoutMs = 10000;
constexpr std::int32_t kRedundantDownload = 3;

bool IsMicroSd(std::int32_t code) { return code >= 13 && code <= 16; }
bool IsStoreOrErase(std::int32_t code) { return code == 3 || code == 4 || IsMicroSd(code); }

CommandCheck Refuse(std::string box) {
    CommandCheck check;
    check.allowed = false;
    check.box = std::move(box);
    return check;
}

}  // namespace

std::span<const CommandLine> CommandLines() { return kLines; }

// Only store and erase codes (3, 4 and 13 to 16) get an override, and it is never shorter than
// 10000 ms: a connection time-out of 3000 gives 10000, while one of 15000 keeps 15000.
std::optional<int> CommandTimeoutOverride(std::int32_t code, int connectionTimeoutMs) {
    if (!IsStoreOrErase(code)) return std::nullopt;
    return connectionTimeoutMs >= kLongCommandTimeoutMs ? connectionTimeoutMs : kLongCommandTimeoutMs;
}

std::string PerformingStatus(const std::string& name) { return "Performing command - " + name; }

std::string StatusLineText(const std::string& message) {
    std::string out = message;
    for (const char* pair : {"\n\n", "\r\r"}) {
        // The search resumes three characters on, past the inserted " - ", so "A\n\nB" becomes "A
        // - B" and "\n\n\n\n" becomes " -  - ".
        for (auto at = out.find(pair); at != std::string::npos; at = out.find(pair, at + 3)) out.replace(at, 2, " - ");
    }
    return out;
}

CommandCheck CheckCommandAllowed(TlvFrellIoMemMap& client, std::int32_t code, std::int32_t downloadMethod) {
    std::uint32_t unitType = 0;
    // A unit whose type cannot be read is not held back.
    if (client.ReadQuadlet(kUnitTypeAddress, &unitType) != kMemMapSuccess) return {};
    // The checks run in this order and the first refusal wins, so a code is judged by unit type
    // before firmware or download method.
    if ((code == 8 || code == 9) && IsUnitTypeIn(kNoPppOrEmailTypes, unitType)) {
        return Refuse(code == 8 ? "PPP Configuration is not supported by this device"
                                : "E-mail Configuration is not supported by this device");
    }
    if (IsMicroSd(code)) {
        if (!IsUnitTypeIn(kMicroSdTypes, unitType)) return Refuse("microSD operations are not supported by this device");
        std::uint32_t version = 0;
        // A firmware version that cannot be read refuses with an empty box, so no text is shown
        // for it.
        if (client.ReadQuadlet(mmaddr::kFirmwareVersion, &version) != kMemMapSuccess)
            return Refuse({});  // refused without a word
        // Only the top byte of the version word is compared: 0x08FFFFFF gives 8 and is refused,
        // while 0x09000000 gives 9 and passes.
        if ((version >> 24) < 9)
            return Refuse("microSD operations require firmware version R9.0a or greater.\r\rOperation aborted.");
    }
    if (code == kLoaderModeCode && !IsUnitTypeIn(kLoaderModeTypes, unitType))
        return Refuse("Switch To Loader Mode is not supported by this device");
    // The redundant download method blocks store and erase codes only on the microSD unit types.
    if (IsStoreOrErase(code) && IsUnitTypeIn(kMicroSdTypes, unitType) && downloadMethod == kRedundantDownload) {
        return Refuse(
            "This device is part of a redundant system and should be managed only by the redundancy management "
            "tool.");
    }
    return {};
}

CommandOutcome RunDeviceCommand(const feature::FeatureDevice& device, std::int32_t code, const std::string& name,
                                std::int32_t downloadMethod, std::optional<std::uint32_t> guard) {
    CommandOutcome outcome;
    // The icon stays Warning for a missing guard and for a refusal; it becomes Information only
    // once a command was sent.
    outcome.icon = platform::MessageIcon::Warning;
    if (code == kLoaderModeCode && !guard) {
        // Without its guard value the switch is never sent.
        outcome.box = "Switch To Loader Mode needs the setting \"Loader Mode Guard Value\".";
        outcome.status = PerformingStatus(name);
        return outcome;
    }
    // Without a connection the time-out passed on is 0, so a store or erase code still gets 10000
    // ms.
    const int connectionTimeout = device.connection ? static_cast<int>(device.connection->GetTimeout()) : 0;
    const std::optional<int> timeout = CommandTimeoutOverride(code, connectionTimeout);
    std::string status;  // the trip puts the code's text in the record's status
    OpenRunClose<TlvFrellIoMemMap>(
        OpenerFor(device, DeviceOpenOptions(timeout)),
        [&](TlvFrellIoMemMap& client) {
            const CommandCheck check = CheckCommandAllowed(client, code, downloadMethod);
            if (!check.allowed) {
                outcome.box = check.box;
                status = PerformingStatus(name);
                // A refusal still returns success, so the trip counts as opened and the pane gets
                // the refusal box with failed left false.
                return kMemMapSuccess;
            }
            // A command may take longer than its time-out: its answer is read past and the result
            // word still tells the outcome, so a late answer does not end the trip here.
            client.SetEndAfterLostRequest(false);
            const int sent = code == kLoaderModeCode ? CMM_StatusWrite::SendLoaderModeCommand(&client, guard)
                                                     : CMM_StatusWrite::SendCommand(&client, code);
            outcome.sent = true;
            const std::string success = name + "\n\nCommand successfully performed.";
            // The message starts as a failure naming the send's error. It is replaced below only
            // by the result word's text or by a successful send.
            std::string message = name + "\n\nCommand failed - " + feature::ErrorText(sent) + ".";
            std::int32_t result = 0;
            if (CMM_StatusWrite::ReadCommandResult(&client, &result) == kMemMapSuccess) {
                // A zero result word means success only when the send itself succeeded; after a
                // failed send, the send's error text stays.
                if (result == 0) {
                    if (sent == kMemMapSuccess) message = success;
                } else if (result == CMM_StatusWrite::kResultNoMicroSdCard) {
                    message = name + "\n\nCommand failed - microSD card not inserted.";
                } else if (result == CMM_StatusWrite::kResultMicroSdNotSupported) {
                    message = name + "\n\nCommand failed - microSD not supported by this device.";
                } else {
                    message = name + "\n\nCommand failed - error " + feature::FormatDecimal(result) + ".";
                }
            } else if (sent == kMemMapSuccess) {
                message = success;
            }
            outcome.box = message;
            // Failure is judged by comparing texts: any message other than the success text marks
            // the outcome failed.
            outcome.failed = message != success;
            outcome.icon = platform::MessageIcon::Information;
            status = StatusLineText(message);
            return kMemMapSuccess;
        },
        outcome);
    // openResult is success whenever the client opened, even if the command was refused or failed;
    // otherwise it is the open's code.
    outcome.openResult = outcome.opened ? kMemMapSuccess : outcome.code;
    if (outcome.opened) {
        outcome.status = status;
    } else {
        // Without a connection there is no name to give: the text of -7 says why.
        outcome.box = device.connection ? "Cannot connect to " + device.connection->GetName() + "."
                                        : feature::ErrorText(kMemMapNotConnected);
        outcome.status = StatusLineText(outcome.box);
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace statuswrite
