/*
 * Tests TlvPavexString, a length-counted byte string that may contain zero bytes. The cases cover
 * parsing escaped text into bytes, the 65535-byte limit, conversion back to text, copying,
 * equality, and storage through the archive writer and reader. The PavexArchive fixture writes one
 * value with WriteObject and reads it back through a registry that knows only this class.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixtures.h"
#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvClassRegistry.h"
#include "framework/text/TlvPavexString.h"

using fwtest::PavexBytes;

namespace {

// A backslash followed by hex digits gives one byte from at most two digits. A backslash before a
// non-hex character, or at the end of the text, is kept as it is, and a doubled backslash gives
// one backslash.
TEST(TlvPavexString, SetFromTextEscapes) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"AB", "AB"},
        {"a\\41b", "aAb"},
        {"\\4g", std::string("\x04g")},
        {"\\41\\42", "AB"},
        {"\\\\", "\\"},
        {"\\q", "\\q"},
        {"ab\\", "ab\\"},
        {"\\ff", "\xff"},
        {"\\FF", "\xff"},
        {"\\0", std::string(1, '\0')},
        {"\\4", "\x04"},
        {"x\\00y", std::string("x\0y", 3)},
        {"\\4\\41", std::string("\x04\\41")},  // the character after a one-digit escape is taken as it stands
        {"\\\\41", "\\41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TlvPavexString value;
        ASSERT_TRUE(value.SetFromText(c.text));
        EXPECT_EQ(PavexBytes(value), c.bytes);
        ASSERT_NE(value.GetData(), nullptr);
        // The data is zero-terminated one past its length, even when the bytes themselves contain
        // zeros.
        EXPECT_EQ(value.GetData()[value.GetLength()], '\0');
    }
}

TEST(TlvPavexString, SetFromTextLimits) {
    TlvPavexString value("keep", 4);
    // Empty text is accepted and leaves no block at all, not an empty one.
    ASSERT_TRUE(value.SetFromText(""));
    EXPECT_EQ(value.GetLength(), 0);
    EXPECT_EQ(value.GetData(), nullptr);

    // 65535 bytes fit; one more is refused and the value stays.
    value.SetBytes("keep", 4);
    // Before each limit case the value is reset, so a refusal can be seen leaving "keep" in place.
    EXPECT_TRUE(value.SetFromText(TlvTalvaneString(std::string(65535, 'a'))));
    EXPECT_EQ(value.GetLength(), 65535);
    value.SetBytes("keep", 4);
    EXPECT_FALSE(value.SetFromText(TlvTalvaneString(std::string(65536, 'a'))));
    EXPECT_EQ(PavexBytes(value), "keep");
    // Escapes count as the bytes they give.
    std::string escaped;
    // 65535 escapes of three characters each make 196605 characters of text, which still fit
    // because the limit counts the bytes produced.
    for (int i = 0; i < 65535; ++i) escaped += "\\41";
    EXPECT_TRUE(value.SetFromText(TlvTalvaneString(escaped)));
    EXPECT_EQ(value.GetLength(), 65535);
}

// ToText replaces the earlier text and copies only up to the first zero byte; an empty value gives
// empty text.
TEST(TlvPavexString, ToTextStopsAtTheFirstZero) {
    TlvPavexString value("a\0b", 3);
    TlvTalvaneString text("old");
    value.ToText(text);
    EXPECT_EQ(text, "a");

    TlvPavexString noZero("abc", 3);
    noZero.ToText(text);
    EXPECT_EQ(text, "abc");
    TlvPavexString().ToText(text);
    EXPECT_EQ(text, "");
}

TEST(TlvPavexString, SetBytesAssignmentAndCopies) {
    TlvPavexString value("ab", 2);
    // SetBytes with a length of zero, or with null data, leaves the value unchanged.
    value.SetBytes("xyz", 0);
    value.SetBytes(nullptr, 3);
    EXPECT_EQ(PavexBytes(value), "ab");

    // Assigning a default value empties the string and frees its block.
    value = TlvPavexString();
    EXPECT_EQ(value.GetLength(), 0);
    EXPECT_EQ(value.GetData(), nullptr);

    TlvPavexString other("abc", 3);
    value = other;
    const auto& self = value;
    // Self-assignment keeps the content, and each copy owns its own block.
    value = self;
    EXPECT_EQ(PavexBytes(value), "abc");
    EXPECT_NE(value.GetData(), other.GetData());

    // The clone's bytes are separate, so a later change to the source does not reach it.
    const auto clone = other.Clone();
    EXPECT_TRUE(*clone == other);
    EXPECT_NE(clone->GetData(), other.GetData());
    other.SetBytes("zzz", 3);
    EXPECT_EQ(PavexBytes(*clone), "abc");
}

// Equality compares the length and every byte, zeros included.
TEST(TlvPavexString, Equality) {
    EXPECT_TRUE(TlvPavexString() == TlvPavexString());
    EXPECT_FALSE(TlvPavexString("ab", 2) == TlvPavexString("abc", 3));
    EXPECT_FALSE(TlvPavexString("ab", 2) == TlvPavexString("ac", 2));
    EXPECT_TRUE(TlvPavexString("a\0b", 3) == TlvPavexString("a\0b", 3));
    EXPECT_FALSE(TlvPavexString("a", 1) == TlvPavexString());
}

class PavexArchive : public ::testing::Test {
protected:
    std::vector<std::uint8_t> Store(TlvPavexString& value) {
        TlvArchiveWriter writer;
        writer.WriteObject(&value);
        EXPECT_TRUE(writer.IsOk());
        return writer.TakeBytes();
    }
    // ok is true only when the object was taken and the reader reports no error.
    std::unique_ptr<TlvPavexString> Load(const std::vector<std::uint8_t>& bytes, bool* ok = nullptr) {
        TlvClassRegistry registry;
        registry.Register(TlvPavexString::StaticClass());
        TlvArchiveReader reader(bytes, registry);
        std::unique_ptr<TlvPavexString> out;
        const bool taken = reader.TakeObject(out);
        if (ok) *ok = taken && reader.IsOk();
        return out;
    }
};

// 300 bytes of i * 7 cover many byte values. The expected stored form is a class record, a 16-bit
// little-endian length (300 gives 0x2C then 0x01) and then the raw bytes.
TEST_F(PavexArchive, StoresLengthThenRawBytes) {
    std::string bytes(300, '\0');
    for (int i = 0; i < 300; ++i) bytes[i] = static_cast<char>(i * 7);
    TlvPavexString value(bytes.data(), 300);
    const auto stored = Store(value);
    // Class record (0xFFFF, schema, name length, name), then the word length and the bytes.
    const std::string name = "TlvPavexString";
    // The record holds three 16-bit words (marker, schema, name length) and then the name: 6 + 14
    // = 20 bytes, so 322 bytes in all.
    const std::size_t header = 2 + 2 + 2 + name.size();
    ASSERT_EQ(stored.size(), header + 2 + 300);
    // Byte 2 is the low byte of the schema word that follows the two-byte marker.
    EXPECT_EQ(stored[2], 2);  // schema
    EXPECT_EQ(stored[header], 300 & 0xFF);
    EXPECT_EQ(stored[header + 1], 300 >> 8);

    bool ok = false;
    const auto loaded = Load(stored, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(PavexBytes(*loaded), bytes);
    EXPECT_TRUE(*loaded == value);
}

// A loaded empty value holds a non-null block, and this makes it compare unequal to a default
// value, which has none.
TEST_F(PavexArchive, LoadedEmptyValueHoldsABlock) {
    TlvPavexString empty;
    const auto loaded = Load(Store(empty));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLength(), 0);
    EXPECT_NE(loaded->GetData(), nullptr);
    EXPECT_FALSE(*loaded == TlvPavexString());
    // A copy of it is empty without a block.
    EXPECT_TRUE(TlvPavexString(*loaded) == TlvPavexString());
}

// Dropping the last byte leaves the stored length one larger than the bytes present, and the
// reader reports failure.
TEST_F(PavexArchive, LengthBeyondTheDataFailsTheRead) {
    TlvPavexString value("abcdef", 6);
    auto stored = Store(value);
    stored.resize(stored.size() - 1);
    bool ok = true;
    Load(stored, &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
