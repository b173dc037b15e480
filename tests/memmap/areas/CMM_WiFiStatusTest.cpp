/*
 * Checks the Wi-Fi status area, which reads an 88-byte configuration block and then a 144-byte
 * status block, one request each. It decodes the address, mask and encryption kind from the first
 * block, and the hardware addresses, state, network name, frequency and counters from the second.
 * An error on either block stops the read with a code, keeping what was decoded before it. The
 * legacy wireless area is checked as well: it reads and writes a mode word and a 32-byte network
 * name.
 */
#include "memmap/areas/CMM_WiFiStatus.h"
#include "memmap/areas/CMM_WirelessConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kConfig = 0xF7004000;
constexpr std::uint32_t kStatus = 0xF7003000;

class WifiStatusTest : public areatest::SimDeviceTest {
protected:
    // The words at +4 and +8 come back as ipAddress and subnetMask, and the cipher 16 at +84 as
    // encryption kind 4.
    void PresetConfigBlock() {
        device.SetQuadlet(kConfig + 4, 0xC0A80164);
        device.SetQuadlet(kConfig + 8, 0xFFFFFF00);
        device.SetQuadlet(kConfig + 84, 16);
    }
};

TEST(WifiStatusValues, ChannelOfTheFrequency) {
    // The expected channels fit (f − 2407) / 5 in integer division for the 2.4 GHz values (2484
    // gives 77 / 5 = 15) and (f − 5000) / 5 for the 5 GHz ones. Frequencies of 2407 or below, and
    // those from 4000 to 4999, give 0.
    const std::pair<std::uint32_t, unsigned> cases[] = {
        {2412, 1},  {2462, 11}, {2484, 15}, {5180, 36}, {5825, 165},
        {2407, 0},  {2400, 0},  {0, 0},     {4000, 0},  {4999, 0},
    };
    for (const auto& [frequency, channel] : cases) {
        EXPECT_EQ(channel, CMM_WiFiStatus::ChannelOf(frequency)) << frequency;
    }
    CMM_WiFiStatus s;
    s.figures[CMM_WiFiStatus::kFrequency].value = 2437;
    EXPECT_EQ(6u, s.GetChannel());
}

TEST(WifiStatusValues, StateTextsAndClearedValues) {
    EXPECT_EQ("Disconnected", CMM_WiFiStatus::StateText(0));
    EXPECT_EQ("Inactive", CMM_WiFiStatus::StateText(1));
    EXPECT_EQ("4-Way Handshake", CMM_WiFiStatus::StateText(5));
    EXPECT_EQ("Connected", CMM_WiFiStatus::StateText(7));
    // A state past the known ones reads as "Disconnected", like state 0.
    EXPECT_EQ("Disconnected", CMM_WiFiStatus::StateText(9));

    CMM_WiFiStatus s;
    // The cleared cipher has all bits set, and kind 0 goes with it.
    EXPECT_EQ(0xFFFFFFFFu, s.cipher.value);
    EXPECT_EQ(0, s.encryptionKind);
    EXPECT_EQ("00-00-00-00-00-00", CMM_WiFiStatus::HardwareAddressText(s.macAddress.value));
}

TEST_F(WifiStatusTest, ReadsBothBlocksAndDecodesThem) {
    PresetConfigBlock();
    device.SetBytes(kStatus + 2, Bytes{0x02, 0x00, 0x00, 0x01, 0x02, 0x0F});
    device.SetQuadlet(kStatus + 8, 7);
    device.SetBytes(kStatus + 14, Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    // The name fills its 32 bytes without a zero, and the read must still stop at 32 characters.
    device.SetText(kStatus + 20, std::string(32, 's'), 32);  // no terminating zero
    device.SetQuadlet(kStatus + 52, 2462);
    // The signal level is a signed word, so -48 is stored as 0xFFFFFFD0 and decoded back to -48.
    device.SetQuadlet(kStatus + 68, static_cast<std::uint32_t>(-48));
    device.SetQuadlet(kStatus + 140, 12);

    CMM_WiFiStatus s;
    ASSERT_EQ(1, s.Read(&client));
    EXPECT_EQ((Log{R(kConfig, 88), R(kStatus, 144)}), Requests());
    EXPECT_EQ(0xC0A80164u, s.ipAddress.value);
    EXPECT_EQ(0xFFFFFF00u, s.subnetMask.value);
    EXPECT_EQ(4, s.encryptionKind);
    EXPECT_EQ("02-00-00-01-02-0F", CMM_WiFiStatus::HardwareAddressText(s.macAddress.value));
    EXPECT_EQ("11-22-33-44-55-66", CMM_WiFiStatus::HardwareAddressText(s.bssid.value));
    EXPECT_EQ("Connected", s.GetStateText());
    EXPECT_EQ(std::string(32, 's'), s.networkName.value);
    EXPECT_EQ(11u, s.GetChannel());
    EXPECT_EQ(-48, s.figures[CMM_WiFiStatus::kSignalLevel].value);
    EXPECT_EQ(12, s.figures[CMM_WiFiStatus::kMaxRetriesReached].value);
    EXPECT_TRUE(s.macAddress.valid && s.networkName.valid &&
                s.figures[CMM_WiFiStatus::kMaxRetriesReached].valid);

    CMM_WiFiStatus copy(s);
    EXPECT_EQ(12, copy.figures[CMM_WiFiStatus::kMaxRetriesReached].value);
    // The copy takes the figures, but not the encryption kind decoded from the configuration
    // block.
    EXPECT_EQ(0, copy.encryptionKind);  // not copied
    CMM_WiFiStatus other;
    // A fresh object compares equal to the one filled by the read, so the values read play no part
    // in ==.
    EXPECT_TRUE(other == s);
}

TEST_F(WifiStatusTest, AMissingBlockEndsTheReadWithItsCode) {
    PresetConfigBlock();
    Unsupported(kStatus, kStatus + 143);
    CMM_WiFiStatus s;
    // The configuration block was decoded before the status block failed, so its three values stay
    // set while the status fields stay invalid.
    EXPECT_EQ(0xE005, s.Read(&client));
    EXPECT_EQ(0xC0A80164u, s.ipAddress.value);
    EXPECT_EQ(0xFFFFFF00u, s.subnetMask.value);
    EXPECT_EQ(4, s.encryptionKind);
    EXPECT_FALSE(s.macAddress.valid);

    device.ClearRcodes();
    device.SetReadRcode(kConfig, kConfig + 87, 7);
    device.ClearLog();
    CMM_WiFiStatus t;
    // Device rcode 7 on the first block comes back as 0xE007, and the read stops there.
    EXPECT_EQ(0xE007, t.Read(&client));
    EXPECT_EQ((Log{R(kConfig, 88)}), Requests());  // the status block is not asked
    EXPECT_EQ(0, t.encryptionKind);

    device.ClearRcodes();
    devsim::FaultRule rule;
    rule.first = rule.last = kStatus;
    device.AddFault(rule);
    // The usual time-out: a shorter one could run out on an answered request of a busy machine.
    device.ClearLog();
    // A request the device never answers makes Read return -2.
    EXPECT_EQ(-2, t.Read(&client));
    ASSERT_TRUE(device.WaitForRequests(2, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((Log{R(kConfig, 88), R(kStatus, 144)}), Requests());
}

TEST_F(WifiStatusTest, LegacyWirelessAreaReadsAndWritesModeAndEssId) {
    // The mode word lives at 0xF0380024 and the 32-byte network name right after it at 0xF0380028.
    device.SetQuadlet(0xF0380024, 16);
    device.SetText(0xF0380028, "legacy-net", 32);
    CMM_WirelessConfig w;
    ASSERT_EQ(1, w.Read(&client));
    EXPECT_EQ((Log{R(0xF0380024, 4), R(0xF0380028, 32)}), Requests());
    EXPECT_STREQ("Central Access Point (AP)", CMM_WirelessConfig::ModeText(w.mode.value));
    EXPECT_STREQ("Remote Station, Default", CMM_WirelessConfig::ModeText(0));
    EXPECT_STREQ("Unknown", CMM_WirelessConfig::ModeText(1));
    EXPECT_EQ("legacy-net", w.essId.value);

    w.essId.value = "renamed";
    device.ClearLog();
    ASSERT_EQ(1, w.Write(&client));
    EXPECT_EQ((Log{W(0xF0380024, 4), W(0xF0380028, 32)}), Requests());
    // Write sends the mode and then the name, and the new name reads back as written.
    EXPECT_EQ("renamed", device.GetText(0xF0380028, 32));
}

}  // namespace
