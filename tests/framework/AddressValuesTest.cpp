/*
 * Checks the IPv4 and MAC address helpers: parsing and validating text, formatting, equality and
 * ordering. For IPv4, the free parser and the validity check must refuse exactly the same texts,
 * and a refused text yields 0. For MAC addresses, the tests fix the dash-separated text form,
 * case-insensitive comparison, and an order that weighs bytes 2..5 before bytes 0..1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"

namespace {

TEST(Ipv4Address, ParsesDottedTextMostSignificantFirst) {
    EXPECT_EQ(ParseIpv4Address("10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(ParseIpv4Address("255.255.255.255"), 0xFFFFFFFFu);
    // Leading zeros are decimal, never octal, and agree with IsValidIpv4Text.
    EXPECT_EQ(ParseIpv4Address("010.001.000.009"), 0x0A010009u);
    EXPECT_TRUE(IsValidIpv4Text("010.001.000.009"));
}

TEST(Ipv4Address, ParserAndCheckRefuseTheSameTexts) {
    for (const char* text : {"256.1.1.1", "1.2.3", "", "1.2.3.", "1.2.3.256", "1.2.3.4.5", "1.2:.3.4", "1.2.3.0004",
                             " 1.2.3.4", "1.2.3.4 ", "1..2.3", "-1.2.3.4", "1.2.3.4\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsValidIpv4Text(text));
        EXPECT_EQ(ParseIpv4Address(text), 0u);
    }
    EXPECT_TRUE(IsValidIpv4Text("1.2.3.4"));
}

TEST(Ipv4Address, FormatsWithoutLeadingZeros) {
    EXPECT_EQ(FormatIpv4Address(0xC0A80102u), "192.168.1.2");
    EXPECT_EQ(FormatIpv4Address(0), "0.0.0.0");
    EXPECT_EQ(FormatIpv4Address(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(CIpv4Address("010.001.000.009").ToString(), "10.1.0.9");
}

TEST(Ipv4Address, ComparesAsUnsignedNumbers) {
    const CIpv4Address high("128.0.0.1"), low("127.255.255.255");
    // Compare returns exactly 1, -1 or 0, not just any value of the right sign.
    EXPECT_EQ(high.Compare(low), 1);
    EXPECT_EQ(low.Compare(high), -1);
    EXPECT_EQ(high.Compare(CIpv4Address(0x80000001u)), 0);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(high == "128.0.0.1");
    EXPECT_TRUE(high == 0x80000001u);

    CIpv4Address a;
    EXPECT_EQ(a.GetValue(), 0u);
    a = "1.2.3.4";
    EXPECT_EQ(a.GetValue(), 0x01020304u);
    // Assigning refused text resets the value to 0, unlike ParseMacAddress below, which leaves its
    // target unchanged.
    a = "not an address";
    EXPECT_EQ(a.GetValue(), 0u);
}

TEST(MacAddress, TextCheck) {
    // Six groups of exactly two hex digits, separated by dashes; hex letters may be in either
    // case.
    EXPECT_TRUE(IsValidMacAddressText("00-0a-FF-10-20-30"));
    EXPECT_FALSE(IsValidMacAddressText("00:0A:FF:10:20:30"));
    EXPECT_FALSE(IsValidMacAddressText("00-0A-FF-10-20-3"));
    EXPECT_FALSE(IsValidMacAddressText("00-0A-FF-10-20-300"));
    EXPECT_FALSE(IsValidMacAddressText("00-0A-FG-10-20-30"));
    EXPECT_FALSE(IsValidMacAddressText("000-A-FF-10-20-30"));
}

TEST(MacAddress, ParseAndFormatRoundTrip) {
    CMacAddress mac;
    ASSERT_TRUE(ParseMacAddress("01-23-45-67-89-ab", mac));
    std::uint8_t bytes[6];
    mac.GetBytes(bytes);
    const std::uint8_t expected[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    EXPECT_TRUE(std::equal(bytes, bytes + 6, expected));
    EXPECT_EQ(mac.ToString(), "01-23-45-67-89-AB");
    EXPECT_EQ(FormatMacAddress(expected), "01-23-45-67-89-AB");
    EXPECT_TRUE(mac == expected);

    // A refused text leaves the target as it was.
    EXPECT_FALSE(ParseMacAddress("01:23:45:67:89:AB", mac));
    EXPECT_EQ(mac.ToString(), "01-23-45-67-89-AB");
    // The constructor gives all zeros for refused text, while the parse call above keeps the
    // earlier value.
    EXPECT_EQ(CMacAddress("junk").ToString(), "00-00-00-00-00-00");
}

TEST(MacAddress, EqualsTextIgnoresCase) {
    const CMacAddress mac("0A-BC-DE-F0-12-34");
    EXPECT_TRUE(mac.EqualsText("0a-bc-de-f0-12-34"));
    EXPECT_TRUE(mac == "0A-BC-DE-F0-12-34");
    EXPECT_FALSE(mac.EqualsText("0A-BC-DE-F0-12-35"));
    EXPECT_FALSE(mac.EqualsText("0A:BC:DE:F0:12:34"));
}

TEST(MacAddress, OrderIsHighBytesFirstThenLowPair) {
    struct Case {
        const char* smaller;
        const char* larger;
    } cases[] = {
        {"00-00-01-00-00-00", "00-00-00-00-00-01"},  // byte 5 outweighs byte 2
        {"01-00-00-00-00-00", "00-01-00-00-00-00"},  // byte 1 outweighs byte 0
        {"FF-FF-00-00-00-00", "00-00-01-00-00-00"},  // bytes 2..5 outweigh bytes 0..1
        {"00-00-00-00-00-7F", "00-00-00-00-00-80"},  // unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smaller);
        const CMacAddress a(c.smaller), b(c.larger);
        EXPECT_EQ(a.Compare(b), -1);
        EXPECT_EQ(b.Compare(a), 1);
        EXPECT_TRUE(a < b);
        // Each case also checks that an address compares equal to itself.
        EXPECT_EQ(a.Compare(a), 0);
    }
}

}  // namespace
