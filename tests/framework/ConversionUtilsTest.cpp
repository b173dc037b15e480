/*
 * Exercises the conversion helpers through fixed input and output pairs: 32-character bit texts
 * and their spaced form, temperature scales, division and point renumbering, hex text to and from
 * bytes, fields of a delimited line, and a few small conversions. A second block checks the name
 * search over an object list. Failing calls are checked to leave their out arguments at a
 * sentinel, so callers can rely on a refused parse not clobbering a previous value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "framework/util/ConversionUtils.h"

namespace {

// The length is checked before any character: 31 or 33 characters fail, and out keeps its
// sentinel.
TEST(BitString, ParseNeedsExactly32Characters) {
    std::uint32_t out = 0xDEADBEEF;
    EXPECT_FALSE(ParseBitString(std::string(31, '1'), out));
    EXPECT_FALSE(ParseBitString(std::string(33, '1'), out));
    EXPECT_EQ(out, 0xDEADBEEFu);

    // The first character is the most significant bit, so a leading '1' gives 0x80000000.
    ASSERT_TRUE(ParseBitString("1" + std::string(31, '0'), out));
    EXPECT_EQ(out, 0x80000000u);
    // A character that is not '1', here 'x', reads as a zero bit.
    ASSERT_TRUE(ParseBitString(std::string(32, 'x'), out));
    EXPECT_EQ(out, 0u);
    ASSERT_TRUE(ParseBitString(std::string(31, '0') + "1", out));
    EXPECT_EQ(out, 1u);
}

TEST(BitString, FormatGroupsOfEight) {
    EXPECT_EQ(FormatBitString(0), "00000000  00000000  00000000  00000000");
    EXPECT_EQ(FormatBitString(1), "00000000  00000000  00000000  00000001");
    EXPECT_EQ(FormatBitString(0xFFFFFFFFu), "11111111  11111111  11111111  11111111");
    // 0x80A5000F prints its bytes 80, A5, 00 and 0F most significant first, eight digits each,
    // joined by two spaces: 4 * 8 + 3 * 2 = 38 characters.
    EXPECT_EQ(FormatBitString(0x80A5000Fu), "10000000  10100101  00000000  00001111");

    // The grouped text is not a bit text: 38 characters.
    std::uint32_t out = 7;
    EXPECT_FALSE(ParseBitString(FormatBitString(5), out));
}

TEST(Temperature, Conversions) {
    EXPECT_FLOAT_EQ(CelsiusToFahrenheit(100), 212);
    EXPECT_FLOAT_EQ(CelsiusToFahrenheit(-40), -40);
    EXPECT_FLOAT_EQ(FahrenheitToCelsius(32), 0);
    EXPECT_FLOAT_EQ(FahrenheitToCelsius(212), 100);
}

// The quotient and remainder follow C++ truncation: -5 / 4 gives -1 rem -1, not the floored -2 rem
// 3.
TEST(PointNumbering, DivModTruncatesAndRefusesZero) {
    int q = 99, r = 99;
    ASSERT_TRUE(DivMod(-5, 4, q, r));
    EXPECT_EQ(q, -1);
    EXPECT_EQ(r, -1);
    q = r = 99;
    EXPECT_FALSE(DivMod(5, 0, q, r));
    // INT_MIN / -1 would overflow int, so it is refused like a zero divisor, and q and r keep 99.
    EXPECT_FALSE(DivMod(INT_MIN, -1, q, r));
    EXPECT_EQ(q, 99);
    EXPECT_EQ(r, 99);
    // 2 * 16 + 3 = 35: the module times the points per module, plus the channel.
    EXPECT_EQ(LinearIndex(2, 3, 16), 35);
}

TEST(PointNumbering, RemapKeepsModuleAndChannel) {
    int out = -7;
    // 5 with 4 per module splits into module 1, channel 1, and is rebuilt with 16 per module as 1
    // * 16 + 1 = 17.
    ASSERT_TRUE(RemapPointIndex(5, 4, 16, out));
    EXPECT_EQ(out, 17);
    ASSERT_TRUE(RemapPointIndex(35, 16, 4, out));
    EXPECT_EQ(out, 11);  // module 2, channel 3 (the channel is not clipped)
    out = -7;
    EXPECT_FALSE(RemapPointIndex(5, 0, 16, out));
    // INT_MAX with 1 per module is module INT_MAX, and rebuilding it with 2 per module overflows,
    // so the call refuses and out keeps -7.
    EXPECT_FALSE(RemapPointIndex(INT_MAX, 1, 2, out));
    EXPECT_EQ(out, -7);
}

TEST(HexText, BytesToText) {
    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00};
    // Each byte becomes two uppercase digits, and the count limits how many bytes are read; zero
    // bytes give an empty text.
    EXPECT_EQ(BytesToHexText(bytes, 2), "0AFF");
    EXPECT_EQ(BytesToHexText(bytes, 3), "0AFF00");
    EXPECT_EQ(BytesToHexText(bytes, 0), "");
}

TEST(HexText, TextToBytes) {
    struct Case {
        const char* text;
        int textLength;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"0aff", 4, {0x0A, 0xFF}},
        {"0af", 3, {0x0A, 0x0F}},
        {"0aff", 3, {0x0A, 0xFF}},
        {"1G", 2, {0x01}},
        {"GG", 2, {0x00}},
        {"-1", 2, {0xFF}},  // as strtoul reads it
        {" 7", 2, {0x07}},
        {"0x", 2, {0x00}},
        {"ab", 6, {0xAB, 0x00, 0x00}},
        {"ab", 0, {}},
    };
    // Each pair of characters fills one byte. An odd last digit stands alone ("0af" gives 0A 0F),
    // and the shown pairs read as a base-16 prefix ("1G" gives 01). A textLength past the text
    // gives zero bytes ("ab" with 6 gives AB 00 00).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One extra 0xEE guard byte follows the expected bytes, so any write beyond them shows up.
        std::vector<std::uint8_t> out(c.bytes.size() + 1, 0xEE);
        HexTextToBytes(c.text, c.textLength, out.data());
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes);
        EXPECT_EQ(out.back(), 0xEE) << "wrote past (textLength + 1) / 2 bytes";
    }
}

// Field numbers start at 1, and 0 or a number past the last field gives an empty text. A quoted
// field keeps its quotes and the delimiters inside them. With the last argument true, the text
// runs from the field to the end of the line.
TEST(DelimitedField, QuotesKeepDelimiters) {
    const char* line = "a,\"b,c\",d";
    EXPECT_EQ(GetDelimitedField(line, 1, ',', false), "a");
    EXPECT_EQ(GetDelimitedField(line, 2, ',', false), "\"b,c\"");
    EXPECT_EQ(GetDelimitedField(line, 3, ',', false), "d");
    EXPECT_EQ(GetDelimitedField(line, 4, ',', false), "");
    EXPECT_EQ(GetDelimitedField(line, 0, ',', false), "");
    EXPECT_EQ(GetDelimitedField(line, 2, ',', true), "\"b,c\",d");
}

TEST(DelimitedField, BlanksLineFeedsAndEmptyFields) {
    // Blanks are trimmed on both sides, and a field of blanks only is empty.
    EXPECT_EQ(GetDelimitedField("x,  y  ,z", 2, ',', false), "y");
    EXPECT_EQ(GetDelimitedField("x,y   ,z", 2, ',', false), "y");
    EXPECT_EQ(GetDelimitedField("x,   ,z", 2, ',', false), "");
    EXPECT_EQ(GetDelimitedField("x,\ty\t,z", 2, ',', false), "\ty\t");  // only blanks are removed
    EXPECT_EQ(GetDelimitedField("a,,c", 2, ',', false), "");
    EXPECT_EQ(GetDelimitedField("a,,c", 3, ',', false), "c");
    // A trailing line feed ends the line, so "b" loses it and field 3 does not exist.
    EXPECT_EQ(GetDelimitedField("a,b\n", 2, ',', false), "b");
    EXPECT_EQ(GetDelimitedField("a,b\n", 3, ',', false), "");
    EXPECT_EQ(GetDelimitedField("a,\"b\nc\",d", 2, ',', false), "\"b");  // a line feed ends a quoted field
    // With the last argument true, later delimiters, blanks and even the line feed stay in the
    // result.
    EXPECT_EQ(GetDelimitedField("a;b, c;d", 2, ';', true), "b, c;d");
    EXPECT_EQ(GetDelimitedField("a,b c\n", 2, ',', true), "b c\n");
    EXPECT_EQ(GetDelimitedField("", 1, ',', false), "");
    // The NUL ends the line even though the view is 6 characters long, so field 3 is empty.
    EXPECT_EQ(GetDelimitedField(std::string_view("a,b\0,c", 6), 3, ',', false), "");
}

TEST(SmallConversions, DistanceColourAndTemperatureTypes) {
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5.0);
    // The difference is taken without int overflow: INT_MAX - INT_MIN = 4294967295.
    EXPECT_DOUBLE_EQ(PointDistance(INT_MIN, 0, INT_MAX, 0), 4294967295.0);
    // The low and high bytes of the lower three are exchanged and the top byte is cleared, so
    // applying the swap twice restores a value whose top byte is zero.
    EXPECT_EQ(SwapRedBlue(0xFF123456u), 0x00563412u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEFu)), 0x00ABCDEFu);
    for (int type : {4, 5, 8, 10, 14, 17, 18, 19, 23, 24, 30, 31, 32, 33, 46, 48, 92, 93, 94, 188})
        EXPECT_TRUE(IsTemperaturePointType(type)) << type;
    // The neighbours of accepted types, such as 187 and 189 around 188, and a negative type are
    // all rejected.
    for (int type : {0, 1, 6, 9, 95, 187, 189, -4})
        EXPECT_FALSE(IsTemperaturePointType(type)) << type;
}

}  // namespace

#include "framework/objects/TlvSelkinObjectList.h"

namespace {

TEST(FindObjectByName, FirstExactMatchFromTheHead) {
    TlvSelkinObjectList<TlvSelkinObject> list(TlvObjectListBase::kSortNone);
    // Two objects share "name", so the search must return the one added first (id 1).
    for (auto [name, id] : {std::pair{"name", 1}, {"other", 2}, {"name", 3}}) {
        auto object = std::make_unique<TlvSelkinObject>();
        object->SetName(name);
        object->SetId(id);
        list.Add(std::move(object));
    }
    TlvSelkinObject* found = FindObjectByName(list, "name");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetId(), 1);
    // The match is exact and case-sensitive, so neither a different case nor a prefix matches.
    EXPECT_EQ(FindObjectByName(list, "Name"), nullptr);
    EXPECT_EQ(FindObjectByName(list, "nam"), nullptr);

    // The search also takes a plain vector of pointers and passes over its null entry.
    std::vector<TlvSelkinObject*> plain{nullptr, list.GetAt(1)};
    EXPECT_EQ(FindObjectByName(plain, "other"), list.GetAt(1));
}

}  // namespace
