/*
 * Tests a memory-map tag's defaults, its guarded setters and its archive form. Store writes a lone
 * tag through a TlvArchiveWriter, and DwordAt reads back a little-endian 32-bit word, so the tests
 * can check each fixed field at its byte offset. Round trips go back through a TlvArchiveReader.
 * The last test feeds altered and truncated bytes to see what reading does with values the setters
 * would refuse and with records that end early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/archive/TlvArchive.h"
#include "model/TlvMemMapTag.h"

namespace {

// Calls Serialize on the tag itself, with no object wrapper, so the first field starts at byte 0
// of the result.
std::vector<std::uint8_t> Store(TlvMemMapTag& tag) {
    TlvArchiveWriter w;
    tag.Serialize(w);
    return w.TakeBytes();
}

std::uint32_t DwordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Joins four bytes lowest first; the top byte is widened to uint32_t before its shift so that
    // moving it into bit 31 is not done on a promoted int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

TEST(TlvMemMapTag, NewTagHasNoUnitAndNothingSet) {
    const TlvMemMapTag tag;
    EXPECT_EQ(tag.GetIoUnitId(), -1);
    EXPECT_EQ(tag.GetValueType(), 0);
    EXPECT_EQ(tag.GetDisplayFormat(), 0);
    EXPECT_EQ(tag.GetAddress(), 0u);
    EXPECT_TRUE(tag.GetDescription().IsEmpty());
}

TEST(TlvMemMapTag, GuardedSetters) {
    struct Case {
        const char* what;
        bool (TlvMemMapTag::*set)(int);
        int (TlvMemMapTag::*get)() const;
        int given;
        bool accepted;
        int stored;
    };
    const Case cases[] = {
        {"type 1", &TlvMemMapTag::SetValueType, &TlvMemMapTag::GetValueType, 1, true, 1},
        {"type 4", &TlvMemMapTag::SetValueType, &TlvMemMapTag::GetValueType, 4, true, 4},
        {"type 5", &TlvMemMapTag::SetValueType, &TlvMemMapTag::GetValueType, 5, false, 0},
        {"type 0", &TlvMemMapTag::SetValueType, &TlvMemMapTag::GetValueType, 0, false, 0},
        {"type -1", &TlvMemMapTag::SetValueType, &TlvMemMapTag::GetValueType, -1, false, 0},
        {"format 1", &TlvMemMapTag::SetDisplayFormat, &TlvMemMapTag::GetDisplayFormat, 1, true, 1},
        {"format 2", &TlvMemMapTag::SetDisplayFormat, &TlvMemMapTag::GetDisplayFormat, 2, true, 2},
        {"format 0", &TlvMemMapTag::SetDisplayFormat, &TlvMemMapTag::GetDisplayFormat, 0, false, 0},
        {"format 3", &TlvMemMapTag::SetDisplayFormat, &TlvMemMapTag::GetDisplayFormat, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TlvMemMapTag tag;
        (tag.*c.set)(3 - c.given % 2);  // something else first: a refusal must overwrite it
        // Each setter reports whether it took the value.
        EXPECT_EQ((tag.*c.set)(c.given), c.accepted);
        EXPECT_EQ((tag.*c.get)(), c.stored);
    }

    TlvMemMapTag tag;
    // Any negative id is stored as -1, the no-unit value of a new tag; zero and positive ids are
    // kept as given.
    for (const auto& [given, stored] : {std::pair{-7, -1}, {-1, -1}, {12, 12}, {0, 0}}) {
        tag.SetIoUnitId(given);
        EXPECT_EQ(tag.GetIoUnitId(), stored) << given;
    }
}

TEST(TlvMemMapTag, ChangingTheTypeKeepsTheOtherValues) {
    TlvMemMapTag tag;
    tag.SetValueType(3);
    // The arguments are the low word, then the high word: (2, 1) gives 0x100000002, which the type
    // change that follows must not touch.
    tag.SetInt64Value(2, 1);
    tag.SetValueType(2);
    tag.SetIntValue(-5);
    EXPECT_EQ(tag.GetInt64Value(), 0x100000002LL);
    EXPECT_EQ(tag.GetIntValue(), -5);
}

TEST(TlvMemMapTag, ArchivesTheWideValueHighWordFirstAndReadsItBack) {
    TlvMemMapTag tag;
    tag.SetFloatValue(1.5f);
    tag.SetIoUnitId(8);
    tag.SetInt64Value(2, 1);
    tag.SetIntValue(-3);
    tag.SetAddress(0xF0D80000);
    tag.SetValueType(3);
    tag.SetDisplayFormat(2);
    tag.SetDescription("Batch count");
    tag.SetStringValue("abc");

    const auto bytes = Store(tag);
    // Eight dwords of fixed fields come before the description and string value.
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(DwordAt(bytes, 0), 0x3FC00000u);  // 1.5f
    EXPECT_EQ(DwordAt(bytes, 4), 8u);
    // Each dword is little-endian, but the 64-bit value as a whole is written high word first.
    EXPECT_EQ(DwordAt(bytes, 8), 1u);   // high word
    EXPECT_EQ(DwordAt(bytes, 12), 2u);  // low word
    // -3 in two's complement.
    EXPECT_EQ(DwordAt(bytes, 16), 0xFFFFFFFDu);
    EXPECT_EQ(DwordAt(bytes, 20), 0xF0D80000u);
    EXPECT_EQ(DwordAt(bytes, 24), 3u);
    EXPECT_EQ(DwordAt(bytes, 28), 2u);

    const TlvClassRegistry registry;
    TlvArchiveReader r(bytes, registry);
    TlvMemMapTag back;
    back.Serialize(r);
    ASSERT_TRUE(r.IsOk()) << r.GetError();
    // Zero bytes left shows that reading consumes exactly what writing produced, strings included.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back.GetFloatValue(), 1.5f);
    EXPECT_EQ(back.GetIoUnitId(), 8);
    EXPECT_EQ(back.GetInt64Value(), 0x100000002LL);
    EXPECT_EQ(back.GetIntValue(), -3);
    EXPECT_EQ(back.GetAddress(), 0xF0D80000u);
    EXPECT_EQ(back.GetValueType(), 3);
    EXPECT_EQ(back.GetDisplayFormat(), 2);
    EXPECT_EQ(back.GetDescription(), "Batch count");
    EXPECT_EQ(back.GetStringValue(), "abc");
}

TEST(TlvMemMapTag, ReadingFromOutsideInput) {
    TlvMemMapTag tag;
    tag.SetIoUnitId(8);
    tag.SetDescription("kept");
    auto bytes = Store(tag);

    // Out-of-range values pass the setters' rules.
    auto hostile = bytes;
    // Fills the unit id (offset 4), value type (24) and display format (28) with 0xF0F0F0F0:
    // negative as an id, and out of range for the type and format.
    for (std::size_t i : {4u, 24u, 28u}) hostile[i] = hostile[i + 1] = hostile[i + 2] = hostile[i + 3] = 0xF0;
    const TlvClassRegistry registry;
    {
        TlvArchiveReader r(hostile, registry);
        TlvMemMapTag back;
        back.Serialize(r);
        // The read itself succeeds; only the setters' rules turn the three fields back into -1, 0
        // and 0.
        ASSERT_TRUE(r.IsOk());
        EXPECT_EQ(back.GetIoUnitId(), -1);
        EXPECT_EQ(back.GetValueType(), 0);
        EXPECT_EQ(back.GetDisplayFormat(), 0);
    }
    // A truncated record fails the read and leaves the tag as it was.
    for (std::size_t keep : {std::size_t{3}, std::size_t{20}, bytes.size() - 1}) {
        // Cuts inside the first dword, part way through the fixed fields, and one byte short of
        // the end.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        TlvArchiveReader r(cut, registry);
        TlvMemMapTag target;
        target.SetAddress(0x1234);
        target.Serialize(r);
        EXPECT_FALSE(r.IsOk()) << keep;
        EXPECT_EQ(target.GetAddress(), 0x1234u) << keep;
        // The unit id of 8 lies within the first 20 bytes, yet it is not applied either: a failed
        // read changes no field.
        EXPECT_EQ(target.GetIoUnitId(), -1) << keep;
    }
}
