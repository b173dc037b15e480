#include <gtest/gtest.h>
#include <sys/socket.h>

#include "platform/HostResolver.h"

namespace {

// A numeric name is answered by the resolver itself, without any name service.
TEST(SystemHostResolver, AnswersNumericNamesInHostByteOrder) {
    std::vector<platform::ResolvedAddress> entries;
    ASSERT_TRUE(platform::SystemResolver().LookupIpv4("127.0.0.2", entries));
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.family, AF_INET);
        EXPECT_EQ(entry.ipv4, 0x7F000002u);
    }
}

}  // namespace
