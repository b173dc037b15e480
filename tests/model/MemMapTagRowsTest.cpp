// The memory-map tags dialog's rows without a window: the texts of stored tags, the editor's
// checks in order, and storing rows back (untouched rows keep their tags bit for bit).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/MemMapTagRows.h"

namespace {

using namespace memmaptags;

// Builds a tag from raw type and format integers. For example, type 2 with format 2 lists as a
// hexadecimal 4-byte Int, and type 4 lists as String.
TlvMemMapTag Tag(int unit, std::uint32_t address, int type, const char* description, int format = 0) {
    TlvMemMapTag tag;
    tag.SetIoUnitId(unit);
    tag.SetAddress(address);
    tag.SetValueType(type);
    tag.SetDisplayFormat(format);
    tag.SetDescription(description);
    return tag;
}

TEST(MemMapTagRowsTest, TagsAreListedWithTheirTexts) {
    auto int32Hex = Tag(1, 0xF0D81000, 2, "hex word", 2);
    int32Hex.SetIntValue(255);
    auto int32Dec = Tag(1, 0xF0D81004, 2, "dec word", 1);
    int32Dec.SetIntValue(-12);
    auto int64Hex = Tag(1, 0xF0DE0000, 3, "wide", 0);
    // The value is given as (low, high) 32-bit halves: 0x89ABCDEF low and 0x01234567 high list as
    // 0x0123456789ABCDEF.
    int64Hex.SetInt64Value(0x89ABCDEF, 0x01234567);
    auto int64Dec = Tag(1, 0xF0DE0008, 3, "wide dec", 1);
    // Both halves all ones except the lowest bit gives -2 in decimal.
    int64Dec.SetInt64Value(0xFFFFFFFE, 0xFFFFFFFF);
    // Addresses are listed in upper-case hex without a prefix or leading zeros, so 0xA lists as A;
    // the float 1e-7 lists as 1e-07.
    auto real = Tag(1, 0xA, 1, "tiny");
    real.SetFloatValue(1e-7f);
    auto text = Tag(1, 0xF0D83000, 4, "name");
    text.SetStringValue("Pump 1");

    const struct {
        const TlvMemMapTag& tag;
        std::vector<std::string> texts;
    } cases[] = {
        {int32Hex, {"F0D81000", "0x000000FF", "4-byte Int", "hex word"}},
        {int32Dec, {"F0D81004", "-12", "4-byte Int", "dec word"}},
        {int64Hex, {"F0DE0000", "0x0123456789ABCDEF", "8-byte Int", "wide"}},
        {int64Dec, {"F0DE0008", "-2", "8-byte Int", "wide dec"}},
        {real, {"A", "1e-07", "Float", "tiny"}},
        {text, {"F0D83000", "Pump 1", "String", "name"}},
    };
    for (const auto& c : cases) {
        // RowOf returns an optional; the description, the fourth text, labels a failure.
        const auto row = RowOf(c.tag);
        ASSERT_TRUE(row.has_value()) << c.texts[3];
        EXPECT_EQ(c.texts, (std::vector<std::string>{row->address, row->value, row->type, row->description}));
    }
}

// A tag without a description, or a string tag whose string is empty (the file keeps both as
// a blank), is listed: it can be seen, changed and deleted. Only a tag without a value type the
// list knows is left out.
TEST(MemMapTagRowsTest, EveryTagIsListedButOneOfNoKnownType) {
    auto noDescription = Tag(1, 1, 1, "");
    auto noString = Tag(1, 2, 4, "empty");
    // Type 0 is not a value type the list knows, so RowOf gives no row for it.
    auto noType = Tag(1, 3, 0, "untyped");
    const auto described = RowOf(noDescription);
    ASSERT_TRUE(described);
    EXPECT_EQ("", described->description);
    EXPECT_EQ("Float", described->type);
    const auto empty = RowOf(noString);
    ASSERT_TRUE(empty);
    EXPECT_EQ("", empty->value);
    EXPECT_EQ("String", empty->type);
    EXPECT_FALSE(RowOf(noType));
}

TEST(MemMapTagRowsTest, TheEditorsChecksRunInOrder) {
    // Each row gives the address text, value text, editor type and expected refusal; nullptr with
    // Field::None means accepted. For type 1, hex needs a lower-case 0x and may use all 32 bits
    // (0xFFFFFFFF), while decimal must fit a signed 32-bit int. 3000000000 is refused there but
    // accepted for type 2.
    const struct {
        const char* address;
        const char* value;
        int type;
        const char* message;
        Field focus;
    } cases[] = {
        {"", "", 0, kEnterAddress, Field::Address},
        {"G1", "", 0, kInvalidAddress, Field::Address},
        {"0x", "1", 0, kInvalidAddress, Field::Address},
        {"123456789", "1", 0, kInvalidAddress, Field::Address},
        {"0x10000000", "", 0, kEnterValue, Field::Value},
        {"10", "1.5.", 0, kInvalidFloat, Field::Value},
        {"10", ".", 0, kInvalidFloat, Field::Value},
        {"10", "1e-7", 0, nullptr, Field::None},
        {"10", "-12", 1, nullptr, Field::None},
        {"10", "0x1F", 1, nullptr, Field::None},
        {"10", "0X1F", 1, kInvalidValue, Field::Value},
        {"10", "1F", 1, kInvalidValue, Field::Value},
        {"10", "3000000000", 1, kInvalidValue, Field::Value},
        {"10", "-2147483648", 1, nullptr, Field::None},
        {"10", "0xFFFFFFFF", 1, nullptr, Field::None},
        {"10", "0x100000000", 1, kInvalidValue, Field::Value},
        {"10", "0x", 1, kInvalidValue, Field::Value},
        {"10", "3000000000", 2, nullptr, Field::None},
        {"10", "9223372036854775808", 2, kInvalidValue, Field::Value},
        {"10", "0xFFFFFFFFFFFFFFFF", 2, nullptr, Field::None},
        {"10", "0x10000000000000000", 2, kInvalidValue, Field::Value},
        {"10", "any text", 3, nullptr, Field::None},
        {"10", "a,b", 3, kInvalidValue, Field::Value},
        {"10", "line\nbreak", 3, kInvalidValue, Field::Value},
        // A blank alone is how the file writes an empty string: it would read back empty.
        {"10", " ", 3, kInvalidValue, Field::Value},
        {"10", "  two", 3, nullptr, Field::None},
    };
    // The checks run in order: an empty address is reported before anything about the value, and a
    // bad address before an empty value. The nine-digit 123456789 is refused as an address, while
    // the eight-digit 0x10000000 passes on to the value checks.
    for (const auto& c : cases) {
        // Editor types start at 0 (float, 4-byte int, 8-byte int, string), one below the tag value
        // types that Tag uses.
        const Refusal refusal = CheckEntry(c.address, c.value, c.type);
        // EXPECT_STREQ treats two null pointers as equal, so accepted rows pass with a null
        // message.
        EXPECT_STREQ(c.message, refusal.message) << c.address << " / " << c.value;
        EXPECT_EQ(c.focus, refusal.focus) << c.address << " / " << c.value;
    }
}

TEST(MemMapTagRowsTest, TypedRowsBecomeTagsByTheirTexts) {
    const auto tagOf = [](const char* address, const char* value, int type) {
        // Goes from editor entry to row to tag, as the dialog would, with unit 7 and a fixed
        // description.
        return TagOf(RowOf(Entry{address, value, "d", type}), 7);
    };
    const TlvMemMapTag dec = tagOf("10000000", "-12", 1);
    EXPECT_EQ(0x10000000u, dec.GetAddress());
    EXPECT_EQ(7, dec.GetIoUnitId());
    EXPECT_EQ(TlvMemMapTag::kInt32, dec.GetValueType());
    EXPECT_EQ(-12, dec.GetIntValue());
    // The display format follows how the value was typed: decimal text gives kDecimal, and 0x text
    // gives kHexadecimal.
    EXPECT_EQ(TlvMemMapTag::kDecimal, dec.GetDisplayFormat());

    const TlvMemMapTag hex = tagOf("0x10000000", "0x1F", 1);
    EXPECT_EQ(0x10000000u, hex.GetAddress());
    EXPECT_EQ(31, hex.GetIntValue());
    EXPECT_EQ(TlvMemMapTag::kHexadecimal, hex.GetDisplayFormat());

    // Hex text sets the bits, so 0xFFFFFFFF stored as a 32-bit int reads back as -1.
    EXPECT_EQ(-1, tagOf("1", "0xFFFFFFFF", 1).GetIntValue());
    EXPECT_EQ(-5, tagOf("1", "-5", 2).GetInt64Value());
    // Likewise for 64 bits: a set top bit gives a negative int64.
    EXPECT_EQ(static_cast<std::int64_t>(0x8000000000000001ull), tagOf("1", "0x8000000000000001", 2).GetInt64Value());
    EXPECT_EQ(1e-7f, tagOf("1", "1e-7", 0).GetFloatValue());
    // String values keep their leading and trailing blanks.
    const TlvMemMapTag text = tagOf("1", "  spaced  ", 3);
    EXPECT_EQ(TlvMemMapTag::kString, text.GetValueType());
    EXPECT_EQ("  spaced  ", text.GetStringValue().str());
}

TEST(MemMapTagRowsTest, StoringKeepsUntouchedTagsAndTagsTheListCannotShow) {
    TlvOwningArray<TlvMemMapTag> tags;
    auto hex = Tag(1, 0x20, 2, "hex", 2);
    hex.SetIntValue(255);
    auto tiny = Tag(1, 0x24, 1, "tiny");
    tiny.SetFloatValue(1e-7f);
    auto odd = std::bit_cast<float>(0x7FC00001u);  // a NaN with a payload
    auto nan = Tag(1, 0x28, 1, "nan");
    nan.SetFloatValue(odd);
    tags.Add(std::make_unique<TlvMemMapTag>(hex));
    tags.Add(std::make_unique<TlvMemMapTag>(Tag(2, 0x30, 2, "other unit", 1)));
    tags.Add(std::make_unique<TlvMemMapTag>(tiny));
    tags.Add(std::make_unique<TlvMemMapTag>(Tag(1, 0x2C, 0, "untyped", 1)));  // no value type: not listed
    tags.Add(std::make_unique<TlvMemMapTag>(nan));

    // Only unit 1's typed tags become rows (hex, tiny and nan); the other unit's tag and the
    // untyped tag do not.
    std::vector<Row> rows = RowsOfUnit(tags, 1);
    ASSERT_EQ(3u, rows.size());
    // A new row: address 0x40, value 7, type 1 (4-byte int).
    rows.push_back(RowOf(Entry{"40", "7", "added", 1}));
    StoreRows(tags, 1, rows);

    std::vector<const TlvMemMapTag*> stored;
    for (const auto& entry : tags.Entries()) stored.push_back(entry.get());
    // Six entries, none of them empty. The two tags the rows cannot show come first, then unit 1's
    // three old tags in order, then the added one.
    ASSERT_EQ(6u, stored.size());
    ASSERT_TRUE(std::find(stored.begin(), stored.end(), nullptr) == stored.end());
    EXPECT_EQ("other unit", stored[0]->GetDescription().str());
    EXPECT_EQ(0x2Cu, stored[1]->GetAddress());
    // The untouched hex tag keeps its value and its hexadecimal display format.
    EXPECT_EQ(255, stored[2]->GetIntValue());
    EXPECT_EQ(TlvMemMapTag::kHexadecimal, stored[2]->GetDisplayFormat());
    EXPECT_EQ(1e-7f, stored[3]->GetFloatValue());
    // The NaN payload survives bit for bit, which a trip through text would not give.
    EXPECT_EQ(0x7FC00001u, std::bit_cast<std::uint32_t>(stored[4]->GetFloatValue()));
    EXPECT_EQ(7, stored[5]->GetIntValue());
    EXPECT_EQ(1, stored[5]->GetIoUnitId());

    // Storing no rows removes unit 1's listed tags. The other unit's tag and the untyped tag,
    // which the list never showed, are kept.
    StoreRows(tags, 1, {});
    ASSERT_EQ(2, tags.GetSize());
    EXPECT_EQ(2, tags.GetAt(0)->GetIoUnitId());
    EXPECT_EQ(0x2Cu, tags.GetAt(1)->GetAddress());
}

}  // namespace
