#pragma once
// Texts the point panes share: the status line after a device operation, memory-map addresses
// as the lists and boxes show them, floats that may be NaN, user numbers read in the C locale,
// and device texts made safe to show. No Qt: the panes' core operations use them too.

#include <cstdint>
#include <string>
#include <string_view>

namespace pointpane {

// The completion text with "%c" replaced by the current local date and time.
std::string CompletionStatus(std::string_view text);
// "Error reading area: " or "Error writing area: " followed by the code's text.
std::string ErrorStatus(bool writing, int code);
inline constexpr const char* kAttemptRead = "Attempting to read information...";
inline constexpr const char* kAttemptWrite = "Attempting to write information...";
inline constexpr const char* kWriteNotReadBack = "Write succeeded but read did not";

// "0xFFFF %4.4X %4.4X" (list rows) and "0x%4.4X %4.4X" (address boxes).
std::string RowAddressText(std::uint32_t address);
std::string BoxAddressText(std::uint32_t address);

// A number printed in the C locale with a printf format of one double.
std::string FormatNumber(const char* format, double value);

// "NaN" when IsNaN holds, else the value with that many decimals ("%0.3f", "%0.5f").
std::string FloatText(float value, int decimals);
// "NaN" or "%e".
std::string ExponentText(float value);

// The longest prefix of the text (after leading blanks) that forms a decimal number, in the C
// locale; false (value 0) when there is none.
bool ReadDecimalPrefix(std::string_view text, double* value);
// The same as a float, 0 when there is none.
float DecimalOrZero(std::string_view text);
// The same as a float; false when there is none, or when no float holds it (sent to a device,
// it would be an infinity, or 0 for a value too small).
bool ReadDecimalFloat(std::string_view text, float* value);

// A device text as shown: cut at the first zero and at maxBytes, every byte outside printable
// ASCII and Latin-1 shown as '?'. The bytes themselves are kept by the caller.
std::string ShownDeviceText(std::string_view bytes, std::size_t maxBytes);

}  // namespace pointpane
