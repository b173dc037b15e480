// The strobe and beacon interface: its configuration and its status.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_BrevantConfig.h"
#include "memmap/areas/CMM_BrevantStatus.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

// Each test gets a fresh simulated device and an open client through the shared fixture.
class BrevantAreaTest : public areatest::SimDeviceTest {};

// Builds the expected log of count 4-byte requests at consecutive addresses. For example,
// Quadlets('R', 0xF1570000, 3) gives reads at 0xF1570000, 0xF1570004 and 0xF1570008.
Log Quadlets(char kind, std::uint32_t first, int count) {
    Log out;
    for (int k = 0; k < count; ++k) {
        out.push_back(areatest::Req(kind, first + 4 * static_cast<std::uint32_t>(k), 4));
    }
    return out;
}

TEST_F(BrevantAreaTest, ConfigurationReadsAndWritesNineWordsFlagFirst) {
    // The flag word has only its first byte set and still reads as enabled, because a bool is true
    // when any of its bytes is nonzero.
    device.SetQuadlet(0xF1570000, 0x01000000);
    device.SetQuadlet(0xF1570020, 12);
    CMM_BrevantConfig config;
    ASSERT_EQ(1, config.Read(&client));
    // One request per word in layout order, with the enable flag first.
    EXPECT_EQ(Quadlets('R', 0xF1570000, 9), Requests());
    EXPECT_TRUE(config.enableInterface.value);
    EXPECT_EQ(12, config.stabilizeTime.value);

    config.serialPort.value = 2;
    device.ClearLog();
    ASSERT_EQ(1, config.Write(&client));
    EXPECT_EQ(Quadlets('W', 0xF1570000, 9), Requests());
    // The flag is sent in its normalized device form, with the 1 in the last byte, whatever form
    // it was read in.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1}), WriteData(0));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 2}), WriteData(1));

    CMM_BrevantConfig other;
    // A default object differs from the configuration just read, so the comparison covers the read
    // values. After the assignment the two compare equal.
    EXPECT_TRUE(other != config);
    other = config;
    EXPECT_TRUE(other == config);
}

// The status spans 20 words from 0xF1571000, and several of its words are turned into texts from
// tables.
TEST_F(BrevantAreaTest, StatusTurnsItsTextWordsIntoTexts) {
    device.SetQuadlet(0xF1571000, 5);
    device.SetQuadlet(0xF1571004, 2);
    device.SetQuadlet(0xF1571018, 3);
    device.SetQuadlet(0xF157101C, 17);
    device.SetQuadlet(0xF1571038, 0x00000100);  // strobe active
    device.SetQuadlet(0xF1571048, 99);          // beacon timestamp

    CMM_BrevantStatus status;
    ASSERT_EQ(1, status.Read(&client));
    EXPECT_EQ(Quadlets('R', 0xF1571000, 20), Requests());
    // A nonzero word gives "Yes" and a zero word gives "No", and the zero beacon word still counts
    // as a valid read.
    EXPECT_EQ("Yes", status.active.value);
    EXPECT_EQ("Send Message to BV", status.portObtainedBy.value);
    EXPECT_EQ("Complete", status.filterLogicState.value);
    EXPECT_EQ(17, status.filterCycles.value);
    EXPECT_EQ("Yes", status.strobe.active.value);
    EXPECT_EQ("No", status.beacon.active.value);
    EXPECT_TRUE(status.beacon.active.valid);
    EXPECT_EQ(99, status.beacon.timestamp.value);

    // The value 7 lies outside the port owner table, so it is shown as its number in angle
    // brackets.
    device.SetQuadlet(0xF1571004, 7);
    ASSERT_EQ(1, status.Read(&client));
    EXPECT_EQ("<7>", status.portObtainedBy.value);

    // Status only: nothing is written, and any two objects compare equal.
    CMM_BrevantStatus fresh;
    EXPECT_TRUE(fresh == status);
    EXPECT_FALSE(fresh != status);
    device.ClearLog();
    EXPECT_EQ(1, status.Write(&client));
    EXPECT_EQ(0u, device.RequestCount());

    CMM_BrevantStatus copy(status);
    EXPECT_EQ("<7>", copy.portObtainedBy.value);
    EXPECT_EQ("Yes", copy.strobe.active.value);
    // The copy takes the texts but not the valid flags, which start false.
    EXPECT_FALSE(copy.strobe.active.valid);
}

TEST_F(BrevantAreaTest, UnsupportedStatusWordsLeaveTheirTextsEmpty) {
    // Only one word is unsupported, so the read is partly supported (-13). That text stays empty
    // and invalid while the others are still filled.
    Unsupported(0xF1571018, 0xF157101B);  // only the filter state
    CMM_BrevantStatus status;
    EXPECT_EQ(-13, status.Read(&client));
    EXPECT_EQ("", status.filterLogicState.value);
    EXPECT_FALSE(status.filterLogicState.valid);
    EXPECT_EQ("Unused", status.portObtainedBy.value);

    Unsupported(0xF1571000, 0xF157104F);
    // When every word is unsupported the result is 0xE005, and every text is left empty and
    // invalid.
    EXPECT_EQ(0xE005, status.Read(&client));
    for (const auto* text : {&status.active, &status.portObtainedBy, &status.filterLogicState,
                             &status.strobe.active, &status.beacon.active}) {
        EXPECT_EQ("", text->value);
        EXPECT_FALSE(text->valid);
    }
}

TEST(BrevantStatusTexts, CoverTheTablesAndShowOtherValuesAsNumbers) {
    EXPECT_EQ("Unused", CMM_BrevantStatus::GetPortOwnerText(0));
    EXPECT_EQ("Message Monitor", CMM_BrevantStatus::GetPortOwnerText(1));
    EXPECT_EQ("Pass-through", CMM_BrevantStatus::GetPortOwnerText(3));
    EXPECT_EQ("<4>", CMM_BrevantStatus::GetPortOwnerText(4));
    EXPECT_EQ("Inactive", CMM_BrevantStatus::GetFilterStateText(0));
    EXPECT_EQ("Stabilize", CMM_BrevantStatus::GetFilterStateText(2));
    // The word is shown as the device's signed quadlet, so 0xFFFFFFFF reads as -1.
    EXPECT_EQ("<-1>", CMM_BrevantStatus::GetFilterStateText(0xFFFFFFFFu));
}

}  // namespace
