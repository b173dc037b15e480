/*
 * Checks SerialAddressList::Parse on comma-separated serial addresses. Fields are trimmed and
 * empty ones skipped, and each must be a number from 0 to 255. At most 256 may be given, and
 * Message returns the text for each refusal, or an empty text for Ok and Empty.
 */
#include "tools/engine/SerialAddressList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = SerialAddressList::Result;

TEST(SerialAddressListTest, SplitsTrimsSkipsEmptyFieldsAndRefuses) {
    std::string many;
    // 257 fields from 0 to 255 and then 0, each followed by a comma, which is one over the limit.
    // The last case cuts at the comma before the final "0," and keeps exactly 256 fields.
    for (int i = 0; i < 257; ++i) many += std::to_string(i % 256) + ",";
    struct Case {
        std::string text;
        R result;
        std::vector<int> addresses;
        std::string message;
    } const cases[] = {
        {"0", R::Ok, {0}, ""},
        {" 1 ,, 2 ", R::Ok, {1, 2}, ""},
        {"255,3,", R::Ok, {255, 3}, ""},
        {"", R::Empty, {}, ""},
        {" , ,, ", R::Empty, {}, ""},
        {"1,300,2", R::Invalid, {}, "An invalid serial address of 300 has been entered."},
        {"-1", R::Invalid, {}, "An invalid serial address of -1 has been entered."},
        {"1,x7", R::Invalid, {}, "An invalid serial address of x7 has been entered."},
        {"99999999999", R::Invalid, {}, "An invalid serial address of 99999999999 has been entered."},
        {many, R::TooMany, {}, "At most 256 serial addresses can be entered."},
        {many.substr(0, many.rfind(',', many.size() - 2)), R::Ok, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const SerialAddressList list = SerialAddressList::Parse(c.text);
        EXPECT_EQ(list.result, c.result);
        if (c.result == R::Ok) {
            // An Ok case with no listed addresses stands for the 256-field text, so only its count
            // is checked.
            if (c.addresses.empty()) {
                EXPECT_EQ(list.addresses.size(), 256u);
            } else {
                EXPECT_EQ(list.addresses, c.addresses);
            }
        }
        EXPECT_EQ(list.Message(), c.message);
    }
}

}  // namespace
