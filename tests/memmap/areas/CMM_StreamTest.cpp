/*
 * Checks that a stream area starts from its default values, reads its fourteen quadlets into its
 * fields and writes them back. Both directions must use the same request order, and the word at
 * 0xF03FFFDC is never asked for either way.
 */
#include "memmap/areas/CMM_Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// The fourteen values in address order; the word at 0xF03FFFDC is skipped.
Log Chain(std::string (*req)(std::uint32_t, unsigned)) {
    Log log;
    // The first loop covers six words, 0xF03FFFC4 through 0xF03FFFD8 ((0xD8 − 0xC4) / 4 + 1), and
    // the second covers eight, 0xF03FFFE0 through 0xF03FFFFC, which makes fourteen requests of
    // four bytes each.
    for (std::uint32_t a = 0xF03FFFC4; a <= 0xF03FFFD8; a += 4) log.push_back(req(a, 4));
    for (std::uint32_t a = 0xF03FFFE0; a <= 0xF03FFFFC; a += 4) log.push_back(req(a, 4));
    return log;
}

class StreamAreaTest : public areatest::SimDeviceTest {};

TEST_F(StreamAreaTest, ReadAndWriteTheFourteenValuesInAddressOrder) {
    CMM_Stream s;
    EXPECT_FALSE(s.streaming.value || s.ioMirror.value);
    EXPECT_EQ(1000, s.interval.value);
    EXPECT_EQ(5001, s.port.value);
    EXPECT_EQ(0u, s.dataAddress.value);
    EXPECT_EQ(0, s.dataSize.value);
    for (const auto& t : s.targets) EXPECT_EQ(0u, t.value);

    device.SetQuadlet(0xF03FFFC8, 0xF0100000);
    // The 1 written at 0xF03FFFD0 is what the read turns into a true streaming flag.
    device.SetQuadlet(0xF03FFFD0, 1);
    device.SetQuadlet(0xF03FFFFC, 0xC0A80008);  // target 8, the last quadlet of the area
    ASSERT_EQ(1, s.Read(&client));
    EXPECT_EQ(Chain(areatest::R), Requests());
    EXPECT_EQ(0xF0100000u, s.dataAddress.value);
    EXPECT_TRUE(s.streaming.value);
    EXPECT_EQ(0xC0A80008u, s.targets[7].value);
    EXPECT_EQ(0u, s.targets[6].value);

    s.ioMirror.value = true;
    s.streaming.value = false;
    device.ClearLog();
    ASSERT_EQ(1, s.Write(&client));
    EXPECT_EQ(Chain(areatest::W), Requests());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(0));
    // Request 3 is the word at 0xF03FFFD0, the one that set streaming on the read, so the cleared
    // flag now goes out as four zero bytes.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 0}), WriteData(3));
    // The write sends the target values kept from the read, so the last quadlet of the area ends
    // up holding the same value.
    EXPECT_EQ(0xC0A80008u, device.GetQuadlet(0xF03FFFFC));
}

}  // namespace
