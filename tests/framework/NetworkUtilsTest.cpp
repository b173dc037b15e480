/*
 * Tests host resolution, address text, and the text checks for domain names, host names, IPv4
 * addresses and host-or-address input. FakeResolver answers from a map and logs each name asked,
 * so a test can show whether ResolveHost used the resolver at all. ExpectCheck runs a check over a
 * table of texts, each paired with the exact message expected or with nullptr for acceptance.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <map>

#include "framework/util/NetworkUtils.h"
#include "platform/HostResolver.h"

namespace {

using platform::ResolvedAddress;

class FakeResolver : public platform::HostResolver {
public:
    std::map<std::string, std::vector<ResolvedAddress>> names;
    // The names in the order they were looked up.
    std::vector<std::string> asked;

    bool Lookup(const std::string& name, std::vector<ResolvedAddress>& out) override {
        asked.push_back(name);
        // out is cleared first, so a failed lookup leaves no stale addresses.
        out.clear();
        auto it = names.find(name);
        if (it == names.end()) return false;
        out = it->second;
        return true;
    }
};

TEST(ResolveHost, DottedAddressNeedsNoLookup) {
    FakeResolver resolver;
    EXPECT_EQ(ResolveHost("10.1.2.3", resolver), 0x0A010203u);
    // Leading zeros are read as decimal: 010 is 10.
    EXPECT_EQ(ResolveHost("010.001.002.003", resolver), 0x0A010203u);
    EXPECT_TRUE(resolver.asked.empty());
}

TEST(ResolveHost, TakesTheLastIpv4EntryOfTheAnswer) {
    FakeResolver resolver;
    ResolvedAddress v6;
    v6.family = AF_INET6;
    // The answer's last IPv4 entry wins (0x0A000002), and IPv6 entries are skipped. An answer with
    // none, or a failed lookup, gives 0.
    resolver.names["unit"] = {ResolvedAddress::FromIpv4(0x0A000001u), v6, ResolvedAddress::FromIpv4(0x0A000002u), v6};
    resolver.names["v6only"] = {v6};
    resolver.names["empty"] = {};
    EXPECT_EQ(ResolveHost("unit", resolver), 0x0A000002u);
    EXPECT_EQ(ResolveHost("v6only", resolver), 0u);
    EXPECT_EQ(ResolveHost("empty", resolver), 0u);
    EXPECT_EQ(ResolveHost("missing", resolver), 0u);
    // A text that fails the dotted check is a name for the resolver.
    EXPECT_EQ(ResolveHost("1.2.3.999", resolver), 0u);
    EXPECT_EQ(resolver.asked.back(), "1.2.3.999");
}

TEST(Ipv4ToText, DottedDecimal) {
    EXPECT_EQ(Ipv4ToText(0), "0.0.0.0");
    // The most significant byte is printed first: 0xC0A8010A gives 192.168.1.10.
    EXPECT_EQ(Ipv4ToText(0xC0A8010Au), "192.168.1.10");
}

struct CheckCase {
    std::string text;
    const char* message;  // nullptr: accepted
};

void ExpectCheck(bool (*check)(const std::string&, std::string&), const std::vector<CheckCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text);
        // The sentinel shows whether the check wrote a message at all.
        std::string error = "untouched";
        const bool accepted = check(c.text, error);
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(error, c.message);
        }
    }
}

TEST(ValidateDomainName, Messages) {
    ExpectCheck(ValidateDomainName,
                {
                    {"", nullptr},
                    {"example.com", nullptr},
                    {"a" + std::string(254, 'b'), nullptr},
                    {std::string(256, 'a'), "Domain Name must be no more than 255 characters"},
                    {"1abc", "First character in Domain Name must be alphabetic"},
                    {"-", "First character in Domain Name must be alphabetic"},
                    {"abc.", "Last character in Domain Name must not be - or ."},
                    {"abc-", "Last character in Domain Name must not be - or ."},
                    {"a_b", "Invalid character in Domain Name"},
                    {"_ab", "Invalid character in Domain Name"},
                    {"ab\xE9", "Invalid character in Domain Name"},
                });
    std::string error = "kept";
    EXPECT_TRUE(ValidateDomainName("ok", error));
    // An accepted domain name leaves the caller's message untouched.
    EXPECT_EQ(error, "kept");
}

TEST(ValidateHostName, Messages) {
    ExpectCheck(ValidateHostName,
                {
                    {"", nullptr},
                    {"9host", nullptr},
                    {"host.", nullptr},
                    {".host", nullptr},
                    {std::string(255, 'h'), nullptr},
                    {"a", "Host Name can not be one character"},
                    {"-", "Host Name can not be one character"},
                    {std::string(256, 'h'), "Host Name must be no more than 255 characters"},
                    {"host-", "Last character in Host Name must not be -"},
                    {"ho st", "Invalid character in Host Name"},
                    {"host_-", "Invalid character in Host Name"},
                });
}

TEST(ValidateIpv4Text, MessageOfTheFirstFaultFromTheLeft) {
    ExpectCheck(ValidateIpv4Text,
                {
                    {"1.2.3.4", nullptr},
                    {"010.001.000.009", nullptr},
                    {"1..3.4", "Invalid format for IP Address."},
                    {"1.2.3.300", "Field value error in IP Address."},
                    {"1.2.3.a", "Invalid character in IP Address."},
                    {"1.2.3:4", "Invalid character in IP Address."},
                    {"1.2.3.1234", "Field width error in IP Address."},
                    {"1.2.3", "Invalid format for IP Address."},
                    {"1.2.3.4.", "Invalid format for IP Address."},
                    {"1.2.3.4.5", "Invalid format for IP Address."},
                    {"", "Invalid format for IP Address."},
                    {"300.2.3.x", "Field value error in IP Address."},
                    {"1.2.3.4x", "Invalid character in IP Address."},
                });
    std::string error = "stale";
    EXPECT_TRUE(ValidateIpv4Text("1.2.3.4", error));
    // Unlike the domain check, acceptance clears the message.
    EXPECT_EQ(error, "");
}

TEST(ValidateHostOrAddress, LiteralsThenHostName) {
    // IPv6 literals and dotted text may carry a '%' suffix. Text that is not such a literal falls
    // back to the host-name rules, whose messages are reported.
    ExpectCheck(ValidateHostOrAddress,
                {
                    {"fe80::1%12", nullptr},
                    {"::1", nullptr},
                    {"1.2.3.4%x", nullptr},
                    {"1.2.3.999", nullptr},  // not an address, but a valid host name
                    {"unit-7.plant", nullptr},
                    {"fe80::1%eth0_x", nullptr},
                    {std::string(300, 'a'), "Host Name must be no more than 255 characters"},
                    {"bad name", "Invalid character in Host Name"},
                    {"fe80::1_x", "Invalid character in Host Name"},
                });
}

}  // namespace
