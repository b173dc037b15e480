/*
 * Turns a result code into a short name and a sentence for the user: codes in the tools' own table
 * get their fixed texts, and any other code gets the name "Error" with the message
 * FormatDeviceErrorText writes for it.
 */
#include "tools/engine/DescribeToolError.h"

#include <array>

#include "memmap/client/DeviceErrorText.h"

namespace {

struct Entry {
    int code;
    const char* name;
    const char* message;
};

// DescribeToolError searches this table in order, so a code listed twice would show its first
// entry.
constexpr std::array kEntries{
    Entry{tool_errors::kNoInterface, "No Network Interface",
          "No network interface of this computer is up. Connect the computer to the network and try again."},
    Entry{tool_errors::kSocketFailed, "Socket Error",
          "The search could not open its network socket."},
    Entry{tool_errors::kSendFailed, "Send Error",
          "The search requests could not be sent on any network interface."},
    Entry{tool_errors::kSearchCancelled, "Search Cancelled", "The search was cancelled."},
    Entry{tool_errors::kReceiveFailed, "Receive Error",
          "The answers to the search could not be received."},
    Entry{tool_errors::kTransferRetry, "Transfer Interrupted",
          "The transfer was interrupted. It may succeed when it is tried again."},
    Entry{tool_errors::kTransferFailed, "Transfer Failed", "The firmware transfer failed."},
    Entry{tool_errors::kTransferAborted, "Transfer Aborted", "The firmware transfer was aborted."},
    Entry{tool_errors::kTransferNotAccepted, "Firmware Not Accepted",
          "This device does not accept firmware from this program."},
};

}  // namespace

ToolErrorText DescribeToolError(int code) {
    for (const Entry& entry : kEntries)
        if (entry.code == code) return {entry.name, entry.message};
    // The message starts empty and FormatDeviceErrorText fills it through the pointer.
    ToolErrorText text{"Error", {}};
    FormatDeviceErrorText(code, &text.message);
    return text;
}
