#pragma once
// The texts of the device tools' own result codes (the device locator's, the serial firmware
// transfer's) with a short name and a sentence for the user; any other code is a device result
// and reads as the protocol client's text for it.

#include <string>

struct ToolErrorText {
    std::string name;     // a few words ("Search Cancelled")
    std::string message;  // the sentence shown to the user
};

namespace tool_errors {

// The device locator's codes (TlvDeviceLocator).
inline constexpr int kNoInterface = -30001;     // no IPv4 interface up besides loopback
inline constexpr int kSocketFailed = -30002;    // the UDP socket could not be made or bound
inline constexpr int kSendFailed = -30003;      // not one request could be sent
inline constexpr int kSearchCancelled = -30004;
inline constexpr int kReceiveFailed = -30005;

// The serial firmware transfer's codes.
inline constexpr int kTransferRetry = -9;       // a failure worth another attempt
inline constexpr int kTransferFailed = -8616;
inline constexpr int kTransferAborted = -13051;
// The device has no transfer block of this program (or answers it with something else).
inline constexpr int kTransferNotAccepted = -30010;

}  // namespace tool_errors

// The table's entry for the code; otherwise the name "Error" and FormatDeviceErrorText's text.
ToolErrorText DescribeToolError(int code);
