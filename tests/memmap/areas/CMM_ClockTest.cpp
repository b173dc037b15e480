/*
 * Checks the clock area on a simulated device: Read fills the date-time text from one 23-byte
 * field and Write sends it back to the same address. An unsupported field makes Read return 0xE005
 * and leaves the default text marked invalid. Equality compares the text exactly, and copies and
 * assignments carry it.
 */
#include "memmap/areas/CMM_Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

class ClockTest : public areatest::SimDeviceTest {};

TEST_F(ClockTest, ReadsAndWritesTheTwentyThreeCharacterText) {
    device.SetText(0xF0350000, "2024-01-01 00:00:00.01", 23);
    CMM_Clock clock;
    ASSERT_EQ(1, clock.Read(&client));
    EXPECT_EQ("2024-01-01 00:00:00.01", clock.dateTime.value);

    clock.dateTime.value = "2024-02-29 23:59:59.00";
    ASSERT_EQ(1, clock.Write(&client));
    EXPECT_EQ((Log{R(0xF0350000, 23), W(0xF0350000, 23)}), Requests());
    const std::string text = "2024-02-29 23:59:59.00";
    Bytes expected(text.begin(), text.end());
    expected.push_back(0);  // 22 characters: padded to the field
    EXPECT_EQ(expected, WriteData(1));
}

TEST_F(ClockTest, DeviceWithoutClockKeepsTheDefault) {
    Unsupported(0xF0350000, 0xF0350016);
    CMM_Clock clock;
    // A non-default text is set first, so the check below shows that the failed Read put the
    // default back instead of leaving the value alone.
    clock.dateTime.value.assign(1, 'x');
    EXPECT_EQ(0xE005, clock.Read(&client));
    EXPECT_EQ(CMM_Clock::kDefaultText, clock.dateTime.value);
    EXPECT_FALSE(clock.dateTime.valid);
}

TEST(ClockValues, CompareIsExact) {
    CMM_Clock a, b;
    a.dateTime.value = "2024-01-01 00:00:00.00";
    b.dateTime.value = "2024-01-01 00:00:00.01";
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    CMM_Clock c(a);
    EXPECT_EQ("2024-01-01 00:00:00.00", c.dateTime.value);
    EXPECT_FALSE(c.dateTime.valid);
}

}  // namespace
