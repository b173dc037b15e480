#pragma once
// The result space of every device operation and the texts the user sees for it.
//
//   1                    success
//   0xE000 + n (1..15)   the device answered with response code n
//   -1 .. -26            a local failure (named below)
//   0x10000 + n          a name look-up failed with the resolver's code -n (getaddrinfo's EAI_)
//   other positive       a system error number (errno), passed through unchanged

#include <string>

enum MemMapResult : int {
    kMemMapSuccess = 1,
    kMemMapWrongWriteResponse = -1,
    kMemMapIndexOutOfRange = -1,      // the same code: an index outside an area, an operation
                                      // the area's layout or state does not allow
    kMemMapTimeout = -2,
    kMemMapNoSocketsInterface = -3,
    kMemMapCannotCreateSocket = -4,   // no host given, socket not created / not non-blocking
    kMemMapCannotConnect = -5,
    kMemMapBadResponse = -6,
    kMemMapNotConnected = -7,         // connect pending; no or unknown device connection
    kMemMapOutOfMemory = -8,
    kMemMapCommunicationError = -9,   // no open socket or serial port; unknown transport
    kMemMapCountOutOfRange = -11,
    kMemMapFirstIndexOutOfRange = -12,
    kMemMapPartlySupported = -13,
    kMemMapSendIncomplete = -14,
    kMemMapUnexpectedWait = -15,
    kMemMapPeerClosed = -16,
    kMemMapWrongLength = -17,
    kMemMapReceiveFailed = -18,
    kMemMapWrongReadResponse = -19,
    kMemMapLabelMismatch = -20,
    kMemMapComPortOutOfRange = -22,
    kMemMapSerialPortInUse = -23,
    kMemMapSerialCrcMismatch = -24,
    kMemMapSerialTimeout = -25,
    kMemMapZantisDevice = -26,        // a newer controller family this program must not manage

    // Device answers the program acts on.
    kMemMapNotSupported = 0xE005,     // the unit does not support this area
    kMemMapUndefinedError = 0xE007,   // what some units answer for an address they lack
};

// The device answered, wholly or in part: success, or an area of which the device supports
// only some words (those it answered hold what it said).
constexpr bool DeviceAnswered(int code) { return code == kMemMapSuccess || code == kMemMapPartlySupported; }

// 0xE000 + the device's response code.
constexpr int kMemMapDeviceErrorBase = 0xE000;
constexpr int MemMapDeviceError(int rcode) { return kMemMapDeviceErrorBase + rcode; }

// The device answered the request, with its data or a response code: what a probe needs to tell
// one layout or count from another. Anything else (a time-out, a broken or lost answer) tells
// nothing.
constexpr bool DeviceResponded(int code) {
    return code == kMemMapSuccess || (code > kMemMapDeviceErrorBase && code <= kMemMapDeviceErrorBase + 0xF);
}

// A failed name look-up: the resolver's own code (a small negative EAI_ number) as a result
// that no other failure uses.
constexpr int kMemMapLookupErrorBase = 0x10000;
constexpr int kMemMapLookupErrorLimit = kMemMapLookupErrorBase + 0x1000;
constexpr int MemMapLookupError(int resolverCode) {
    return kMemMapLookupErrorBase + (resolverCode < 0 ? -resolverCode : resolverCode);
}
constexpr bool IsMemMapLookupError(int result) {
    return result > kMemMapLookupErrorBase && result < kMemMapLookupErrorLimit;
}

// The answers of a device that lacks an address: a chain of reads goes on after them.
constexpr bool IsMemMapNotSupported(int result) {
    return result == kMemMapNotSupported || result == kMemMapUndefinedError;
}

// A request that got no answer: a time-out, a communication or socket failure (-2, -9, -14,
// -16, -18, -25) or a system error number. Later requests on the same road would wait in vain.
constexpr bool IsMemMapConnectionLoss(int result) {
    switch (result) {
        case kMemMapTimeout:
        case kMemMapCommunicationError:
        case kMemMapSendIncomplete:
        case kMemMapPeerClosed:
        case kMemMapReceiveFailed:
        case kMemMapSerialTimeout:
            return true;
        default:
            // A system error number passes through as a positive result below the device codes.
            return result > kMemMapSuccess && result < kMemMapDeviceErrorBase;
    }
}

// Stores the text of a result in *text; a null pointer does nothing. A system error number or a
// failed name look-up reads as the system's own text with the code (ErrorCodeText.h); other results without a text
// of their own read as "0x%X" of the code taken as an unsigned 32-bit value (-17 reads
// 0xFFFFFFEF). Shows nothing: the warning that goes with -26 is ZantisWarningText().
void FormatDeviceErrorText(int code, std::string* text);

// The warning that the opener shows once when it refuses a device with -26.
const std::string& ZantisWarningText();
