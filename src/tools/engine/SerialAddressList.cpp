/*
 * Turns a comma-separated text into serial addresses in 0..255, kept in the order entered. Parse
 * reads the fields once and stops at the first refused field or extra address. It then clears
 * addresses and keeps only the details that Message turns into the text for the user.
 */
#include "tools/engine/SerialAddressList.h"

#include <charconv>
#include <string_view>

namespace {

// Only spaces and tabs are cut, so a field holding a carriage return is refused as not a number.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

SerialAddressList SerialAddressList::Parse(const std::string& text) {
    SerialAddressList list;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = Trim(rest.substr(0, comma));
        if (!field.empty()) {
            int value = 0;
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
            // The whole field must be read: "12a" parses 12 but leaves end short, and a value too
            // large for int fails, so both are shown as entered.
            const bool number = error == std::errc() && end == field.data() + field.size();
            if (!number || value < 0 || value > 255) {
                list.result = Result::Invalid;
                list.invalidText = std::string(field);
                list.invalidIsNumber = number;
                list.invalidValue = number ? value : 0;
                list.addresses.clear();
                return list;
            }
            // Checked before the push, so 256 addresses pass and the 257th gives TooMany; skipped
            // empty fields don't count.
            if (list.addresses.size() == kMaxAddresses) {
                list.result = Result::TooMany;
                list.addresses.clear();
                return list;
            }
            list.addresses.push_back(value);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    list.result = list.addresses.empty() ? Result::Empty : Result::Ok;
    return list;
}

std::string SerialAddressList::Message() const {
    switch (result) {
        case Result::Invalid:
            return "An invalid serial address of " +
                   (invalidIsNumber ? std::to_string(invalidValue) : invalidText) + " has been entered.";
        case Result::TooMany:
            return "At most 256 serial addresses can be entered.";
        default:
            return {};
    }
}
