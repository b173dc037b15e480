/*
 * Checks that the system resolver answers a numeric IPv4 name with full IPv4 entries. It also
 * checks that ResolvedAddress::Ipv4 gives the address only when the family is AF_INET and the
 * length covers a whole sockaddr_in, and gives 0 otherwise.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/HostResolver.h"

namespace {

using platform::ResolvedAddress;

// A numeric name is answered by the resolver itself, without any name service.
TEST(SystemHostResolver, AnswersNumericNamesWithWholeIpv4Entries) {
    std::vector<ResolvedAddress> entries;
    ASSERT_TRUE(platform::SystemResolver().Lookup("127.0.0.2", entries));
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.family, AF_INET);
        EXPECT_EQ(entry.length, sizeof(sockaddr_in));
        EXPECT_EQ(entry.Ipv4(), 0x7F000002u);
    }
}

TEST(ResolvedAddress, Ipv4ViewOnlyOfWholeIpv4Entries) {
    const ResolvedAddress v4 = ResolvedAddress::FromIpv4(0x0A000102u, 2001);
    EXPECT_EQ(v4.Ipv4(), 0x0A000102u);
    EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in*>(&v4.address)->sin_port), 2001);

    ResolvedAddress cut = v4;
    // One byte short of a whole sockaddr_in is enough for Ipv4 to return 0.
    cut.length = sizeof(sockaddr_in) - 1;
    ResolvedAddress otherFamily = v4;
    otherFamily.family = AF_INET6;
    EXPECT_EQ(cut.Ipv4(), 0u);
    EXPECT_EQ(otherFamily.Ipv4(), 0u);
}

}  // namespace
