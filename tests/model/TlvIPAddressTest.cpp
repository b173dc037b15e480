/*
 * Tests an I/O unit's IP address entry. Dotted text is converted without a name look-up, a number
 * is kept as dotted text, empty text is refused, and names go through a host resolver. The
 * resolver here answers from a table and logs each name it is asked for, so tests can show whether
 * a look-up happened and how often.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/TlvIPAddress.h"

namespace {

// Answers look-ups from a table and records every name it was asked for.
class RecordingResolver : public platform::HostResolver {
public:
    std::map<std::string, std::vector<platform::ResolvedAddress>> answers;
    std::vector<std::string> asked;

    // Every call is logged before the answer. A name outside the table gives false with out
    // emptied.
    bool Lookup(const std::string& host, std::vector<platform::ResolvedAddress>& out) override {
        asked.push_back(host);
        out.clear();
        const auto it = answers.find(host);
        if (it == answers.end()) return false;
        out = it->second;
        return true;
    }
};

}  // namespace

TEST(TlvIPAddress, DottedAddressIsConvertedWithoutALookup) {
    RecordingResolver resolver;
    const TlvIPAddress address(3, "10.0.0.5");
    EXPECT_EQ(address.GetResolvedAddressText(resolver), "10.0.0.5");
    EXPECT_EQ(address.GetResolvedAddress(resolver), 0x0A000005u);
    EXPECT_TRUE(resolver.asked.empty());
    EXPECT_EQ(address.GetIoUnitId(), 3);
}

TEST(TlvIPAddress, BuiltFromANumberHoldsItsDottedText) {
    // The bytes of 0xC0A80001, from the high byte down, are 192, 168, 0 and 1.
    const TlvIPAddress address(3, std::uint32_t{0xC0A80001});
    EXPECT_EQ(address.GetAddress(), "192.168.0.1");
    EXPECT_EQ(address.CopyAddressTo(), "192.168.0.1");
}

TEST(TlvIPAddress, EmptySetAddressIsRefused) {
    TlvIPAddress address(3, "plc-7");
    EXPECT_FALSE(address.SetAddress(""));
    EXPECT_FALSE(address.SetAddress(nullptr));
    EXPECT_EQ(address.GetAddress(), "plc-7");
    EXPECT_TRUE(address.SetAddress("10.1.1.1"));
    EXPECT_EQ(address.GetAddress(), "10.1.1.1");
}

// When a name has two answers, the last one is used: 10.0.0.2.
TEST(TlvIPAddress, NamesResolveToTheLastIpv4Answer) {
    RecordingResolver resolver;
    resolver.answers["plc-7"] = {platform::ResolvedAddress::FromIpv4(0x0A000001),
                                 platform::ResolvedAddress::FromIpv4(0x0A000002)};
    resolver.answers["broadcast"] = {platform::ResolvedAddress::FromIpv4(0xFFFFFFFF)};
    const TlvIPAddress named(3, "plc-7");
    EXPECT_EQ(named.GetResolvedAddressText(resolver), "10.0.0.2");
    EXPECT_EQ(named.CopyResolvedAddressTo(resolver), "10.0.0.2");
    EXPECT_EQ(named.GetResolvedAddress(resolver), 0x0A000002u);
    EXPECT_EQ(named.GetAddress(), "plc-7");  // kept as entered

    // The all-ones address comes back whole both from a resolver answer and from dotted text.
    EXPECT_EQ(TlvIPAddress(3, "broadcast").GetResolvedAddress(resolver), 0xFFFFFFFFu);
    EXPECT_EQ(TlvIPAddress(3, "255.255.255.255").GetResolvedAddress(resolver), 0xFFFFFFFFu);
}

TEST(TlvIPAddress, UnresolvableNameGivesItsTextAndNoAddress) {
    RecordingResolver resolver;
    const TlvIPAddress address(3, "nowhere");
    EXPECT_EQ(address.GetResolvedAddressText(resolver), "nowhere");
    EXPECT_EQ(address.GetResolvedAddress(resolver), std::nullopt);
    // Each call above looks the name up again; no earlier answer is reused.
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{"nowhere", "nowhere"}));
    // A serial unit's first address is empty: nothing to resolve, and no look-up.
    resolver.asked.clear();
    EXPECT_EQ(TlvIPAddress(3, "").GetResolvedAddress(resolver), std::nullopt);
    EXPECT_TRUE(resolver.asked.empty());
}
