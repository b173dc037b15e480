/*
 * Tests the raw-memory codec's text handling. Typed length and address texts are parsed and
 * bounded, elements are shown from big-endian byte buffers, and edited texts are parsed back into
 * bytes or refused. Each test builds a table of cases and checks them in a loop, naming the type's
 * display text on failure. Float conversion is also checked under a locale whose decimal separator
 * is a comma, to show that the codec's float texts keep the point.
 */
#include "inspect/engine/RawMemoryCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <vector>

namespace {

using namespace raw_memory;

// Lengths are counted in elements of the chosen type, and the expectations fit a cap of 1024
// bytes: 2000 bytes gives 1024, 2000 Int64 gives 128 (128 × 8), and 300 floats gives 256 (256 ×
// 4).
TEST(RawMemoryCodec, LengthAndAddressTexts) {
    struct LengthCase {
        const char* text;
        int type;
        int expected;
    };
    // Unparsable, zero and empty texts give the minimum of 1, while negative and overflowing texts
    // give the type's maximum. " 12x" gives 12, so a leading space and trailing junk do not stop
    // the count.
    for (const LengthCase c : {LengthCase{"2000", kByte, 1024}, LengthCase{"2000", kInt64, 128}, LengthCase{"0", kByte, 1},
                               LengthCase{"abc", kFloat, 1}, LengthCase{"-5", kInt32, 256}, LengthCase{"-5", kString, 1024},
                               LengthCase{"300", kFloat, 256}, LengthCase{" 12x", kHex64, 12},
                               LengthCase{"99999999999999999999999", kByte, 1024}, LengthCase{"", kByte, 1}})
        EXPECT_EQ(c.expected, ParseLengthText(c.text, c.type)) << c.text << " as " << TypeOf(c.type).text;

    // An address is the whole text or nothing: a pasted "0x" form keeps all eight digits.
    const struct {
        // Text as the user pastes or types it, including blanks, line ends and an optional 0x or
        // 0X prefix.
        const char* text;
        // nullopt where the text is not a whole address; more than eight hex digits, inner blanks,
        // a sign or a non-hex letter are refused.
        std::optional<std::uint32_t> address;
        bool prefix;  // may still become one while typed
    } addresses[] = {
        {"f0300020", 0xF0300020u, true},  {"0xF0300020", 0xF0300020u, true}, {"  0x1234\r\n", 0x1234u, true},
        {"0X0", 0u, true},                {"", std::nullopt, true},          {"0x", std::nullopt, true},
        {"xyz", std::nullopt, false},     {"123456789", std::nullopt, false}, {"0xF03000201", std::nullopt, false},
        {"F030 0020", std::nullopt, false}, {"0x-1", std::nullopt, false},   {"1234g", std::nullopt, false},
    };
    // Each text is checked twice: as a finished address and as something still being typed. "" and
    // "0x" are prefixes but not yet addresses.
    for (const auto& c : addresses) {
        EXPECT_EQ(c.address, ParseAddressText(c.text)) << c.text;
        EXPECT_EQ(c.prefix, IsAddressTextPrefix(c.text)) << c.text;
    }

    // 256 floats of 4 bytes are 1024 bytes. A string counts as one element spanning the whole
    // 16-byte length.
    EXPECT_EQ(1024, ByteLength(kFloat, 256));
    EXPECT_EQ(1, ElementCount(kString, 16));
    EXPECT_EQ(16, ByteLength(kString, 16));
    // Types are looked up by their display text, and an unknown text gives -1.
    EXPECT_EQ(kHex32, TypeFromText("32-Bit Integer (Hex)"));
    EXPECT_EQ(-1, TypeFromText("Word"));
}

// The buffer holds four 32-bit big-endian words. An element index is scaled by the type's size:
// Int32 element 2 is bytes 8–11 (FFFFFFFE = -2), and float element 3 is bytes 12–15 (3FC00000 =
// 1.5).
TEST(RawMemoryCodec, ElementsShownFromBigEndianBytes) {
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                             0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xC0, 0x00, 0x00};
    struct Case {
        int type;
        int element;
        const char* text;
    };
    // Hex32 element 4 would start at byte 16, past the buffer, so it is shown as an empty text.
    // Binary and Hex64 texts split their bytes or words with two spaces.
    for (const Case c : {Case{kByte, 8, "FF"}, Case{kInt32, 2, "-2"}, Case{kHex32, 0, "01020304"},
                         Case{kBinary32, 0, "00000001  00000010  00000011  00000100"},
                         Case{kInt64, 0, "72623859790382856"}, Case{kHex64, 0, "01020304  05060708"},
                         Case{kFloat, 3, "1.5"}, Case{kHex32, 4, ""}})
        EXPECT_EQ(c.text, FormatElement(c.type, bytes, c.element)) << TypeOf(c.type).text;

    // A string element ends at its first zero byte.
    const std::vector<std::uint8_t> abc = {'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ("ABC", FormatElement(kString, abc, 0));
    // With no zero byte, all 16 bytes are shown, and the non-printable 0x07 appears as '?'.
    std::vector<std::uint8_t> full(16, 'x');
    full[3] = 0x07;
    EXPECT_EQ("xxx?xxxxxxxxxxxx", FormatElement(kString, full, 0));
}

// Each text is parsed into one element's bytes in big-endian order, or refused as a whole. Values
// one past a type's range (2147483648 for Int32, 9223372036854775808 for Int64) and non-finite
// floats are refused.
TEST(RawMemoryCodec, TextsParsedBackOrRefused) {
    struct Case {
        int type;
        const char* text;
        std::vector<std::uint8_t> bytes;  // empty: refused
    };
    const Case cases[] = {
        {kByte, "1ff", {0xFF}},
        {kByte, "zz", {}},
        {kInt32, "-2", {0xFF, 0xFF, 0xFF, 0xFE}},
        {kInt32, "2147483648", {}},
        {kHex32, "deadBEEF", {0xDE, 0xAD, 0xBE, 0xEF}},
        {kHex32, "100000000", {}},
        {kBinary32, "00000001  00000010  00000011  00000100", {1, 2, 3, 4}},
        {kBinary32, "1111111111111111111111111111111", {}},  // 31 digits
        {kBinary32, "2000000000000000000000000000000x", {0, 0, 0, 0}},
        {kInt64, "-1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {kInt64, "9223372036854775808", {}},
        {kHex64, "01020304  05060708", {1, 2, 3, 4, 5, 6, 7, 8}},
        {kHex64, "0102030405060708", {1, 2, 3, 4, 5, 6, 7, 8}},
        {kHex64, "                  ", {}},
        {kFloat, "1.5", {0x3F, 0xC0, 0x00, 0x00}},
        {kFloat, "abc", {}},
        {kFloat, "1e999", {}},
        // A number with more after it is another number than the one it starts with.
        {kInt32, "1e39", {}},
        {kInt32, " 12 ", {0, 0, 0, 12}},
        {kInt64, "-1e39", {}},
        {kHex32, "1F zz", {}},
        {kFloat, "1.5x", {}},
        {kFloat, "inf", {}},
        {kFloat, "nan", {}},
    };
    // out is zeroed each time, and only its first elementSize bytes are handed to the parser and
    // compared.
    for (const Case& c : cases) {
        std::array<std::uint8_t, 8> out{};
        const bool ok = ParseElement(c.type, c.text, std::span(out.data(), TypeOf(c.type).elementSize));
        EXPECT_EQ(!c.bytes.empty(), ok) << TypeOf(c.type).text << " " << c.text;
        if (ok) {
            EXPECT_EQ(c.bytes, std::vector<std::uint8_t>(out.begin(), out.begin() + TypeOf(c.type).elementSize)) << c.text;
        }
    }
    // The 0xAA fill shows that a string parse writes every byte of the span. A longer text is cut
    // to the span, and a shorter one is padded with zeros, even over bytes left by the previous
    // parse.
    std::array<std::uint8_t, 6> text;
    text.fill(0xAA);
    ASSERT_TRUE(ParseElement(kString, "ABCDEFGH", text));
    EXPECT_EQ((std::array<std::uint8_t, 6>{'A', 'B', 'C', 'D', 'E', 'F'}), text);
    ASSERT_TRUE(ParseElement(kString, "AB", text));
    EXPECT_EQ((std::array<std::uint8_t, 6>{'A', 'B', 0, 0, 0, 0}), text);
}

// The numeric locale is switched for the whole process. It is restored only when the test gets
// past the skip, which happens only if the switch succeeded.
TEST(RawMemoryCodec, FloatsIgnoreTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text returned by setlocale may be overwritten by the next call, so it is copied before
    // switching.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    const std::vector<std::uint8_t> bytes = {0x3F, 0xC0, 0x00, 0x00};
    EXPECT_EQ("1.5", FormatElement(kFloat, bytes, 0));
    std::array<std::uint8_t, 4> out{};
    EXPECT_TRUE(ParseElement(kFloat, "2.25", out));
    // 2.25 as a big-endian IEEE single is 40100000.
    EXPECT_EQ((std::array<std::uint8_t, 4>{0x40, 0x10, 0, 0}), out);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
