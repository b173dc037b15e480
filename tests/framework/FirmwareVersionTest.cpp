/*
 * Tests the firmware version helpers: formatting a packed 32-bit version, parsing version text
 * into a comparable key, the comparisons built on that key, reading fields of a firmware image
 * file, and filling a device-type choice list. The FirmwareFile fixture makes a fresh temporary
 * directory for each test and removes it afterwards, so the images that Image writes never outlive
 * their test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/util/FirmwareVersion.h"

namespace {

// Packs one byte each from the top, major first and revision in the low byte, which is the layout
// FormatFirmwareVersion reads.
constexpr std::uint32_t Packed(unsigned major, unsigned minor, unsigned release, unsigned revision) {
    return major << 24 | minor << 16 | release << 8 | revision;
}

TEST(FirmwareVersion, FormatsReleaseMajorMinorRevision) {
    // Release 0, 1, 2 and 3 give the letters A, B, R and S, and revision 0 to 25 gives a to z. A
    // release of 4 or a revision of 26 prints '?'.
    EXPECT_EQ(FormatFirmwareVersion(Packed(9, 1, 2, 0)), "R9.1a");
    EXPECT_EQ(FormatFirmwareVersion(Packed(10, 0, 1, 3)), "B10.0d");
    EXPECT_EQ(FormatFirmwareVersion(Packed(255, 255, 3, 25)), "S255.255z");
    EXPECT_EQ(FormatFirmwareVersion(Packed(1, 2, 4, 26)), "?1.2?");
    EXPECT_EQ(FormatFirmwareVersion(0), "A0.0a");
}

TEST(FirmwareVersion, ParseKeyIgnoresReleaseLetterAndAllowsSpaces) {
    // The key holds major in the top byte, minor in the next byte, and the revision letter's
    // character code in the low byte. The release letter is left out, so "A9.1a" and "S9.1a" share
    // a key.
    const std::uint32_t key = 9u << 24 | 1u << 16 | 'a';
    EXPECT_EQ(ParseVersionText("R9.1a"), key);
    EXPECT_EQ(ParseVersionText("R 9 . 1 a"), key);
    EXPECT_EQ(ParseVersionText("S9.1a trailing"), key);
    // Each text fails on one rule: no revision letter, an unknown release letter, a leading blank,
    // a comma, no major, a lowercase release letter, an uppercase revision letter, or nothing at
    // all.
    for (const char* bad : {"R9.1", "X9.1a", " R9.1a", "R9,1a", "R.1a", "r9.1a", "R9.1A", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ParseVersionText(bad), 0u);
        EXPECT_FALSE(IsValidVersionText(bad));
    }
    EXPECT_TRUE(IsValidVersionText("A0.0a"));
}

TEST(FirmwareVersion, Comparisons) {
    // The minor number outranks the revision letter, so 9.2a is greater than 9.1z.
    EXPECT_TRUE(IsVersionGreater("R9.2a", "R9.1z"));
    EXPECT_FALSE(IsVersionGreater("R9.1z", "R9.2a"));
    EXPECT_TRUE(IsVersionLess("R9.1z", "R10.0a"));
    EXPECT_TRUE(VersionEquals("A9.1a", "S9.1a"));
    EXPECT_TRUE(IsVersionGreaterOrEqual("A9.1a", "S9.1a"));
    EXPECT_TRUE(IsVersionGreaterOrEqual("R9.1b", "R9.1a"));
    EXPECT_FALSE(IsVersionGreaterOrEqual("R9.1a", "R9.1b"));
}

class FirmwareFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX and creates the directory. A failed assertion ends SetUp
        // before dir_ is set.
        std::string pattern = (std::filesystem::temp_directory_path() / "fwXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // An image of `size` bytes (zeros) with the given bytes at offset 1010.
    std::string Image(std::size_t size, std::vector<unsigned char> at1010 = {}) {
        std::string bytes(size, '\0');
        // Bytes that would fall past size are dropped, so images shorter than 1010 + n can be
        // made.
        for (std::size_t i = 0; i < at1010.size() && 1010 + i < size; ++i) bytes[1010 + i] = static_cast<char>(at1010[i]);
        const std::string path = (dir_ / ("image" + std::to_string(count_++))).string();
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
    int count_ = 0;
};

TEST_F(FirmwareFile, CodeAtOffset1010MustMatchTheDeviceType) {
    EXPECT_FALSE(IsFirmwareFileIncompatible(100, Image(2048, {0, 99})));
    EXPECT_TRUE(IsFirmwareFileIncompatible(100, Image(2048, {0, 98})));
    EXPECT_FALSE(IsFirmwareFileIncompatible(94, Image(1012, {0, 93})));
    EXPECT_FALSE(IsFirmwareFileIncompatible(124, Image(2048, {0, 123})));
    // Type 78 accepts code 121 and refuses 77, so the accepted code is not always the type minus
    // one.
    EXPECT_FALSE(IsFirmwareFileIncompatible(78, Image(2048, {0, 121})));
    EXPECT_TRUE(IsFirmwareFileIncompatible(78, Image(2048, {0, 77})));
    // The code is big-endian 16-bit: 0x0163 is not 99.
    EXPECT_TRUE(IsFirmwareFileIncompatible(100, Image(2048, {1, 99})));
    // Types outside the table, odd types and the codes 0 and 255 never match.
    for (int type : {92, 93, 126, 0, -1})
        EXPECT_TRUE(IsFirmwareFileIncompatible(type, Image(2048, {0, static_cast<unsigned char>(type - 1)})));
    EXPECT_TRUE(IsFirmwareFileIncompatible(1, Image(2048, {0, 0})));
    EXPECT_TRUE(IsFirmwareFileIncompatible(256, Image(2048, {0, 255})));
}

TEST_F(FirmwareFile, UnreadableImagesAreIncompatible) {
    // A 1011-byte image ends inside the two-byte code, so it counts as incompatible, as do a
    // missing path and a directory.
    EXPECT_TRUE(IsFirmwareFileIncompatible(100, Image(1011, {0})));
    EXPECT_TRUE(IsFirmwareFileIncompatible(100, (dir_ / "missing").string()));
    EXPECT_TRUE(IsFirmwareFileIncompatible(100, dir_.string()));
}

TEST_F(FirmwareFile, WordAtOffset1012) {
    // The word is four big-endian bytes at 1012. A 1015-byte file lacks the last byte and yields
    // 0, as a missing file does.
    EXPECT_EQ(ReadFirmwareFileWord(Image(1016, {0, 0, 0x12, 0x34, 0x56, 0x78})), 0x12345678u);
    EXPECT_EQ(ReadFirmwareFileWord(Image(1015, {0, 0, 0x12, 0x34, 0x56})), 0u);
    EXPECT_EQ(ReadFirmwareFileWord((dir_ / "missing").string()), 0u);
}

TEST(DeviceTypeList, KindsAndSelection) {
    std::vector<DeviceTypeChoice> items{{"stale", 1}};
    int selected = 7;
    // The stale entry must be cleared. A non-empty list sets the selection to its first entry.
    FillDeviceTypeCombo(1, items, selected);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].deviceType, 100);
    EXPECT_EQ(items[1].deviceType, 98);
    EXPECT_EQ(items[0].model, "QM-157");
    EXPECT_EQ(selected, 0);

    FillDeviceTypeCombo(0, items, selected);
    ASSERT_EQ(items.size(), 18u);
    EXPECT_EQ(items.front().model, "QM-152");
    EXPECT_EQ(items.front().deviceType, 124);
    EXPECT_EQ(items.back().model, "QM-148");
    EXPECT_EQ(items.back().deviceType, 78);

    // Kind 2 yields no entries, and the selection becomes -1.
    FillDeviceTypeCombo(2, items, selected);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(selected, -1);
}

}  // namespace
