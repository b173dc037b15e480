#pragma once
// The serial address list of the pass-through firmware page: addresses separated by commas,
// blanks around them ignored, empty fields skipped, at most kMaxAddresses of them.

#include <string>
#include <vector>

struct SerialAddressList {
    static constexpr std::size_t kMaxAddresses = 256;

    enum class Result {
        Ok,        // addresses holds the list, in order
        Empty,     // no address at all (an empty text, or blanks and commas only)
        Invalid,   // a field is not a number in 0..255; invalidText is the field as entered
        TooMany,   // more than kMaxAddresses addresses
    };

    Result result = Result::Empty;
    std::vector<int> addresses;
    std::string invalidText;
    int invalidValue = 0;  // the field's value when it is a number
    bool invalidIsNumber = false;

    static SerialAddressList Parse(const std::string& text);
    // The refusal for Invalid and TooMany ("" otherwise).
    std::string Message() const;
};
