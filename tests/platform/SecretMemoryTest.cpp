#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/SecretMemory.h"

namespace {

// The text's own buffer holds zeros afterwards, not merely an empty text over the old bytes;
// both the short form kept inside the string and a heap buffer.
TEST(SecretMemory, WipesTheTextsBufferAndEmptiesIt) {
    for (const std::string& secret : {std::string("pin"), std::string(200, 'k')}) {
        std::string text = secret;
        const char* bytes = text.data();
        platform::WipeSecret(text);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(text.data(), bytes) << "the buffer is kept, so what is wiped is what held the secret";
        EXPECT_TRUE(std::all_of(bytes, bytes + secret.size(), [](char c) { return c == '\0'; })) << secret.size();
    }
}

}  // namespace
