// The text parsers of user entries and device texts: dotted IPv4 and MAC addresses, host and
// domain names, firmware version texts, number checks, bit texts, hex texts and delimited
// fields. The first byte picks the parser, the rest is the text (and, for the range checks, the
// range). Where a parser has a writer, what it accepts must survive the writer unchanged.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/text/TlvTalvaneString.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"
#include "framework/util/ConversionUtils.h"
#include "framework/util/FirmwareVersion.h"
#include "framework/util/NetworkUtils.h"
#include "framework/util/NumberTextChecks.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The first input byte modulo kParserCount picks one of these values, so kParserCount must stay
// last. The order also fixes which byte reaches which parser, and the seeds store these values as
// their first byte.
enum Parser : std::uint8_t {
    kIpv4,
    kMac,
    kNames,
    kVersion,
    kVersionWord,
    kNumberChecks,
    kBitText,
    kHexText,
    kDelimitedField,
    kParserCount
};

void Ipv4(const std::string& text) {
    std::uint32_t value = 0;
    const Ipv4TextFault fault = CheckIpv4Text(text, &value);
    // The boolean check and the fault-reporting check must agree on every text.
    FUZZ_CHECK(IsValidIpv4Text(text) == (fault == Ipv4TextFault::Ok));
    if (fault != Ipv4TextFault::Ok) {
        FUZZ_CHECK(ParseIpv4Address(text) == 0);
        return;
    }
    FUZZ_CHECK(ParseIpv4Address(text) == value);
    std::uint32_t again = 0;
    // Round trip: the formatted form of an accepted value must be accepted again and must give the
    // same value.
    FUZZ_CHECK(CheckIpv4Text(FormatIpv4Address(value), &again) == Ipv4TextFault::Ok && again == value);
    std::string error;
    FUZZ_CHECK(ValidateIpv4Text(text, error));
}

void Mac(const std::string& text) {
    CMacAddress mac;
    const bool parsed = ParseMacAddress(text, mac);
    FUZZ_CHECK(parsed == IsValidMacAddressText(text));
    if (!parsed) return;
    CMacAddress again;
    // EqualsText must accept the original text even where it differs from ToString's spelling, for
    // any spelling difference the parser allows.
    FUZZ_CHECK(ParseMacAddress(mac.ToString(), again) && again == mac && mac.EqualsText(text));
}

void Names(const std::string& text) {
    std::string error;
    (void)ValidateDomainName(text, error);
    (void)ValidateHostName(text, error);
    (void)ValidateHostOrAddress(text, error);
}

void Version(FuzzedDataProvider& in) {
    // The first text takes at most 64 bytes and the rest of the input is the second, so each input
    // compares two versions.
    const std::string a = in.ConsumeRandomLengthString(64);
    const std::string b = in.ConsumeRemainingBytesAsString();
    const std::uint32_t key = ParseVersionText(a);
    // A key of 0 marks an invalid text. With the next check, this means any two invalid texts
    // count as equal versions.
    FUZZ_CHECK(IsValidVersionText(a) == (key != 0));
    FUZZ_CHECK(VersionEquals(a, b) == (key == ParseVersionText(b)));
    FUZZ_CHECK(IsVersionLess(a, b) == IsVersionGreater(b, a));
    FUZZ_CHECK(IsVersionGreaterOrEqual(a, b) == !IsVersionLess(a, b));
}

// A packed word the device reports reads back as the key of its text.
void VersionWord(FuzzedDataProvider& in) {
    const std::uint32_t packed = in.ConsumeIntegral<std::uint32_t>();
    const std::string text = FormatFirmwareVersion(packed);
    // Only words with an index below 4 and a revision below 26 are checked. Their key keeps the
    // top 16 bits and puts 'a' + revision in the low byte. For example, packed 0x09010203 has
    // index 2 and revision 3, and gives key 0x09010064, since 'a' + 3 is 'd', which is 0x64.
    const unsigned index = (packed >> 8) & 0xFF, revision = packed & 0xFF;
    if (index < 4 && revision < 26)
        FUZZ_CHECK(ParseVersionText(text) == ((packed & 0xFFFF0000u) | ('a' + revision)));
}

void NumberChecks(FuzzedDataProvider& in) {
    // kind runs from -1 to 4, so IsNumberText also meets a negative kind.
    const int kind = in.ConsumeIntegralInRange<int>(-1, 4);
    const auto i32 = in.ConsumeIntegral<std::int32_t>(), j32 = in.ConsumeIntegral<std::int32_t>();
    const auto i64 = in.ConsumeIntegral<std::int64_t>(), j64 = in.ConsumeIntegral<std::int64_t>();
    const auto f = in.ConsumeFloatingPoint<float>(), g = in.ConsumeFloatingPoint<float>();
    const std::string text = in.ConsumeRemainingBytesAsString();
    (void)IsNumberText(text, kind);
    // Each range check receives a fresh TlvTalvaneString copy of the text, so no check sees what
    // an earlier one may have left in it.
    TlvTalvaneString t(text);
    (void)IsFloatTextInRange(t, f, g);
    t = TlvTalvaneString(text);
    (void)IsSignedTextInRange(t, i32, j32);
    t = TlvTalvaneString(text);
    (void)IsInt64TextInRange(t, i64, j64);
    t = TlvTalvaneString(text);
    (void)IsUnsignedTextInRange(t, static_cast<std::uint32_t>(i32), static_cast<std::uint32_t>(j32));
    // The three hexadecimal checks share one copy, which must still equal the input once all three
    // have run.
    t = TlvTalvaneString(text);
    (void)IsHexTextInRange(t, i32, j32);
    (void)IsHexInt64TextInRange(t, i64, j64);
    (void)IsUnsignedHexTextInRange(t, static_cast<std::uint32_t>(i32), static_cast<std::uint32_t>(j32));
    FUZZ_CHECK(t.str() == text);  // the hexadecimal checks leave the text alone
    // Whatever a full-range decimal check accepts is a number text of its kind.
    t = TlvTalvaneString(text);
    // The result of this check is compared through t.str(), the text as the check left it, not the
    // raw input.
    if (IsSignedTextInRange(t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
        FUZZ_CHECK(IsNumberText(t.str(), kNumberSigned));
}

void BitText(const std::string& text) {
    // A sentinel value: a rejected text must leave the output untouched.
    std::uint32_t value = 0x5A5A5A5A;
    if (!ParseBitString(text, value)) {
        FUZZ_CHECK(value == 0x5A5A5A5A);
        return;
    }
    std::string digits;
    // FormatBitString's output may hold spaces between digit groups. The spaces are stripped
    // before the text is parsed again.
    for (char c : FormatBitString(value))
        if (c != ' ') digits.push_back(c);
    std::uint32_t again = 0;
    FUZZ_CHECK(ParseBitString(digits, again) && again == value);
}

void HexText(FuzzedDataProvider& in) {
    const std::string text = in.ConsumeRemainingBytesAsString();
    // The buffer is one byte longer than (length + 1) / 2 and filled with 0xEE, so any write past
    // that size shows in the last byte. For example, 5 characters give 4 bytes, the last of which
    // is the guard.
    std::vector<std::uint8_t> out((text.size() + 1) / 2 + 1, 0xEE);
    HexTextToBytes(text, static_cast<int>(text.size()), out.data());
    FUZZ_CHECK(out.back() == 0xEE);  // nothing written past (length + 1) / 2 bytes
    if (!text.empty()) (void)BytesToHexText(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
}

void DelimitedField(FuzzedDataProvider& in) {
    // field may be -1, so a negative field index is tried too.
    const int field = in.ConsumeIntegralInRange<int>(-1, 40);
    const char delimiter = in.ConsumeIntegral<char>();
    const bool toEnd = in.ConsumeBool();
    const std::string line = in.ConsumeRemainingBytesAsString();
    const std::string value = GetDelimitedField(line, field, delimiter, toEnd);
    // Whatever the field, delimiter or toEnd flag, the value returned is never longer than the
    // line it comes from.
    FUZZ_CHECK(value.size() <= line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no parser byte, so there is nothing to run.
    if (size == 0) return 0;
    // The provider sees only the bytes after the parser byte.
    FuzzedDataProvider in(data + 1, size - 1);
    switch (data[0] % kParserCount) {
    case kIpv4: Ipv4(in.ConsumeRemainingBytesAsString()); break;
    case kMac: Mac(in.ConsumeRemainingBytesAsString()); break;
    case kNames: Names(in.ConsumeRemainingBytesAsString()); break;
    case kVersion: Version(in); break;
    case kVersionWord: VersionWord(in); break;
    case kNumberChecks: NumberChecks(in); break;
    case kBitText: BitText(in.ConsumeRemainingBytesAsString()); break;
    case kHexText: HexText(in); break;
    case kDelimitedField: DelimitedField(in); break;
    }
    return 0;
}

// FuzzedDataProvider takes numbers from the end of the input and texts from its start: a seed
// is the parser byte, the text, then the bytes of the numbers.
void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    // numbers defaults to empty, for the parsers that read nothing but a text.
    auto add = [&](Parser parser, const std::string& text, const std::string& numbers = {}) {
        fuzzsupport::Seed seed{parser};
        seed.insert(seed.end(), text.begin(), text.end());
        seed.insert(seed.end(), numbers.begin(), numbers.end());
        seeds.push_back(std::move(seed));
    };
    add(kIpv4, FormatIpv4Address(0xC0A80102));
    add(kIpv4, "010.001.000.009");
    const std::uint8_t macBytes[6] = {0x02, 0x00, 0x00, 0x12, 0x34, 0x56};
    add(kMac, FormatMacAddress(macBytes));
    add(kNames, "unit-7.plant.example");
    add(kNames, "fe80::1%eth0");
    add(kVersion, FormatFirmwareVersion(0x09010200) + "\\ " + FormatFirmwareVersion(0x0A000301));
    // Four bytes that ConsumeIntegral reads from the end of the input to build the packed word.
    add(kVersionWord, "", std::string("\x00\x02\x01\x09", 4));
    // A run of 0x7F bytes at the end of the input, supplying the kind, the integer bounds and the
    // float bounds that NumberChecks takes before its text.
    const std::string ranges(26, '\x7F');
    add(kNumberChecks, "-2147483648", ranges);
    add(kNumberChecks, "0x7FFFFFFF", ranges);
    add(kNumberChecks, "1.5e3", ranges);
    std::string bits;
    for (char c : FormatBitString(0x80000001))
        if (c != ' ') bits.push_back(c);
    add(kBitText, bits);
    add(kHexText, BytesToHexText(macBytes, 6));
    // The provider reads numbers from the end of the input. The last byte, 0x02, gives field -1 +
    // 2 % 42 = 1. The comma byte becomes the delimiter, and the first byte gives toEnd = 1 & 1,
    // which is true.
    add(kDelimitedField, "a,\"b,c\",d\n", std::string("\x01,\x02", 3));
}
