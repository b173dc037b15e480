#pragma once
// The device commands of the status write pane, as core code: the list of command lines, the
// gating of a command by unit type, firmware and download method (CheckCommandAllowed), the
// time-out a command is opened with, and the run of one command, which returns the texts the
// pane shows (a box and the status line) after the job. No Qt here; no command asks for a
// confirmation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "inspect/engine/FeatureFlows.h"
#include "platform/UiHooks.h"

namespace statuswrite {

// A line of the command list: a heading (code 0) or a command. The loader-mode line carries
// kLoaderModeCode; what goes out is the guard value of its setting.
struct CommandLine {
    const char* text;
    std::int32_t code;
};
inline constexpr std::int32_t kLoaderModeCode = -1;
std::span<const CommandLine> CommandLines();

// Commands that store or erase in flash or on the microSD card wait at least 10000 ms for their
// answer; nullopt: the connection's own time-out.
std::optional<int> CommandTimeoutOverride(std::int32_t code, int connectionTimeoutMs);

// Whether the command may be sent, on an open client. A refusal carries the box text (empty for
// none).
struct CommandCheck {
    bool allowed = true;
    std::string box;
};
// downloadMethod: the strategy download method as last read (3: redundant).
CommandCheck CheckCommandAllowed(TlvFrellIoMemMap& client, std::int32_t code, std::int32_t downloadMethod);

// What the pane shows after a command: the box (with its icon; empty text: none) and the status
// (the trip's status text).
struct CommandOutcome : DeviceOperationResult {
    std::string box;
    platform::MessageIcon icon = platform::MessageIcon::Information;
    bool sent = false;
    bool failed = false;  // the command failed or the device was not reached: the status is an error
    int openResult = 1;  // the connection's open (-26: the refusal warning was shown)
};

// Runs one command: opens the client on the device's connection (with the time-out override),
// checks it, sends it and reads the command result word. name: the line's text without its
// leading blanks. guard: the loader-mode guard value, when set.
CommandOutcome RunDeviceCommand(const feature::FeatureDevice& device, std::int32_t code, const std::string& name,
                                std::int32_t downloadMethod, std::optional<std::uint32_t> guard);

// The status line while a command runs; a command that is not sent leaves it so.
std::string PerformingStatus(const std::string& name);

// "\n\n" as " - " (and "\r\r" likewise), for the status line.
std::string StatusLineText(const std::string& message);

}  // namespace statuswrite
