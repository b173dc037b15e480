#pragma once
// Completion texts of device operations ("Analog Point area last read at %c") carry "%c" where
// the local date and time go, in the form strftime's "%c" gives. The text is never used as a
// format: only the "%c" pieces are replaced, every other character is kept as it is.

#include <ctime>
#include <string>
#include <string_view>

// The text with every "%c" replaced by the local date and time of `when`.
std::string FormatCompletionText(std::string_view text, std::time_t when);
// The same with the current time.
std::string FormatCompletionText(std::string_view text);
