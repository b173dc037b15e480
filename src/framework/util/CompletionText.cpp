/*
 * Substitutes the local time for each "%c" by a plain character scan, so no other '%' is
 * interpreted.
 */
#include "framework/util/CompletionText.h"

std::string FormatCompletionText(std::string_view text, std::time_t when) {
    std::tm local{};
    char stamp[128] = {};
    // If localtime_r fails the stamp stays empty and each "%c" is removed.
    if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%c", &local);
    std::string out;
    out.reserve(text.size() + sizeof stamp);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'c') {
            out += stamp;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FormatCompletionText(std::string_view text) { return FormatCompletionText(text, std::time(nullptr)); }
