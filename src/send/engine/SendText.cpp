/*
 * Formats printf-style report lines into a std::string. It measures the text first, then writes
 * into a buffer of exactly that size.
 */
#include "send/engine/SendText.h"

#include <cstdarg>
#include <cstdio>

std::string SendText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring vsnprintf consumes args, so the writing call needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    // A zero length, or a negative one from a formatting error, leaves the string empty.
    if (needed > 0) {
        // The +1 is room for the terminating null that vsnprintf writes; the next resize drops it.
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return text;
}

std::string IndexOutOfRangeText(const char* kind, int index) {
    return SendText("    %s %d not sent: index out of range.", kind, index);
}
