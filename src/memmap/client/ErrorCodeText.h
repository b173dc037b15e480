#pragma once
// How a result code reads for the user where DeviceErrorText.h has no text of its own for it:
// a system error number passed through as a result (a socket or serial port failure) reads as
// the system's own text with the code, for example "Connection refused (0x6F)", a failed name
// look-up as the resolver's own text with the code, for example "Name or service not known
// (0x10002)"; any other code keeps the hexadecimal form. FormatDeviceErrorText gives these texts
// too, so every window shows a code the same way.

#include <string>

#include "memmap/client/DeviceErrorText.h"

// A system error number: positive, and within the range the system gives error numbers in.
constexpr int kSystemErrorLimit = 4096;
constexpr bool IsSystemErrorResult(int result) { return result > kMemMapSuccess && result < kSystemErrorLimit; }

// A system error number or a failed look-up as "<the system's text> (0x%X)", any other code as
// "0x%X" of the code taken as an unsigned 32-bit value (-17 reads 0xFFFFFFEF).
std::string ErrorCodeText(int code);

// The text of a result: its own text where it has one, else ErrorCodeText. Shows nothing: the
// warning that goes with -26 is ZantisWarningText().
std::string DeviceErrorText(int code);
