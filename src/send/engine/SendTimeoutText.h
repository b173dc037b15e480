#pragma once
// The send dialog's request time-out as the user typed it: a signed decimal integer from 0 to
// 10000000 ms, checked by the rule and with the messages of the edit-box integer validator
// without a label (blanks around the text are ignored).

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::int32_t kSendTimeoutMinMs = 0;
inline constexpr std::int32_t kSendTimeoutMaxMs = 10000000;

// True with the value stored; false with the message the user is shown (value untouched).
bool ParseSendTimeout(std::string_view text, std::int32_t* value, std::string* message);
