/*
 * Turns a device result code into the text the user sees. Fixed texts cover the local failures and
 * the device response codes. A system error or a failed name look-up gets the system's own text
 * followed by the code in hex, and any other code reads as the hex alone. The file also holds the
 * single copy of the refusal warning for the newer controller family, and the operation layer
 * compares message text against it to hold back a repeated warning.
 */
#include "memmap/client/ErrorCodeText.h"

#include <netdb.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A null return means the code has no fixed text; codes absent here, such as -11 or -17, fall
// through to ErrorCodeText.
const char* TextOf(int code) {
    switch (code) {
    case -2: return "Timeout";
    case -3: return "Cannot access sockets interface";
    case -4: return "Cannot create socket";
    case -5: return "Cannot connect socket";
    case -6: return "Bad response from I/O Unit";
    case -7: return "Not connected to I/O Unit yet";
    case -8: return "The computer is out of memory";
    case -9: return "Communication error";
    case -23: return "The serial port is in use";
    case -24: return "Mismatched serial CRC";
    case -25: return "Serial timeout";
    case -26: return "Use Quillo Manage to access ZANTIS devices";
    case 0xE001: return "Undefined I/O Unit command";
    case 0xE002: return "Invalid point type";
    case 0xE003: return "Invalid float";
    case 0xE004: return "PUC expected";
    case 0xE005: return "The I/O Unit does not support this area.";
    case 0xE006: return "Invalid command length";
    case 0xE007: return "Undefined error E007";
    case 0xE008: return "The I/O Unit is busy";
    case 0xE009: return "Cannot erase I/O Unit flash memory";
    case 0xE00A: return "Cannot program I/O Unit flash memory";
    case 0xE00B: return "Downloaded image too small";
    case 0xE00C: return "Image CRC mismatch";
    case 0xE00D: return "Image length mismatch";
    case 0xE00E: return "Brain feature not implemented";
    case 0xE00F: return "Brain communication watchdog timeout";
    default: return nullptr;
    }
}

}  // namespace

std::string ErrorCodeText(int code) {
    char hex[16];
    // The code is printed as an unsigned 32-bit value, so a negative code reads as its
    // two's-complement hex rather than with a minus sign.
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
    const char* system = nullptr;
    char buffer[256];
    if (IsSystemErrorResult(code)) {
        // The GNU form returns the text, which need not be the buffer.
        system = ::strerror_r(code, buffer, sizeof buffer);
    } else if (IsMemMapLookupError(code)) {
        // Undoes MemMapLookupError: a stored 0x10002 gives back the resolver's code -2, the
        // negative form gai_strerror takes.
        system = ::gai_strerror(kMemMapLookupErrorBase - code);
    } else {
        return hex;
    }
    // A null text from the system call falls back to a generic phrase; either way the hex code
    // follows in parentheses.
    return std::string(system ? system : "Unknown error") + " (" + hex + ")";
}

std::string DeviceErrorText(int code) {
    if (const char* known = TextOf(code)) return known;
    return ErrorCodeText(code);
}

void FormatDeviceErrorText(int code, std::string* text) {
    if (text) *text = DeviceErrorText(code);
}

// Built once on first use as a function-local static and returned by reference, so every caller
// gets the same text that the refusal warning filter matches against.
const std::string& ZantisWarningText() {
    static const std::string text =
        "You have attempted to access an Talvane Quillo ZANTIS device. You must use Quillo Manage "
        "instead, which is built into Quillo ZANTIS devices. To open Quillo Manage, type "
        "\"https://\" followed by the device's host name or IP address (for example "
        "https://192.168.1.10) into the address bar of any web browser.";
    return text;
}
