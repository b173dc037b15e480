#pragma once
// The device side of the GSM terminal SIM security pane, without any window: one SIM command as
// one trip. A code goes to the command's mailbox, the answer is read after a wait and counts
// when it reads "OK". Change PIN makes two exchanges: the old PIN first (as the SIM lock
// command), then the change, which is sent only when the terminal accepted the old PIN.
//
// The codes are never logged or shown; the exchange wipes them when it ends.

#include <string>
#include <vector>

#include "memmap/client/DeviceOperation.h"
#include "memmap/areas/CMM_NokiaTerminalSimConfig.h"
#include "platform/Clock.h"

namespace simsecurity {

inline constexpr std::uint32_t kAnswerWaitMs = 250;  // between the code and the read of the answer

// The trip's record; performed: every exchange was answered "OK".
struct SimCommandResult : DeviceOperationResult {
    bool performed = false;
};

// codes: the command's code (Change PIN: the new PIN, then the old). Emptied and overwritten
// before the function returns, whatever the outcome.
SimCommandResult SendSimCommand(const DeviceOpener& open, platform::Clock& clock,
                                CMM_NokiaTerminalSimConfig::Command command, std::vector<std::string>& codes);

}  // namespace simsecurity
