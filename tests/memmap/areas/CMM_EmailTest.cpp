/*
 * Checks CMM_Email against a simulated device. A new object holds the device defaults, and both
 * Read and Write make six requests in layout order. Texts the device refuses keep their defaults,
 * while the other fields still read. Each TEST_F uses the device and client from SimDeviceTest.
 * Requests() returns the log of their exchanges, and ClearLog() empties it.
 */
#include "memmap/areas/CMM_Email.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;

class EmailAreaTest : public areatest::SimDeviceTest {};

// port.valid is false on a new object, so no field counts as valid until it is read. == compares
// the field values, so changing one text makes the copy differ.
TEST(EmailValues, ClearedObjectHoldsTheDeviceDefaults) {
    CMM_Email e;
    EXPECT_EQ(0u, e.server.value);
    EXPECT_EQ(25, e.port.value);
    EXPECT_EQ("", e.to.value);
    EXPECT_EQ(CMM_Email::kDefaultSender, e.from.value);
    EXPECT_FALSE(e.from.value.empty());
    EXPECT_EQ("Ethernet IO Message $!_seqid_", e.subject.value);
    EXPECT_EQ(15000, e.timeout.value);
    EXPECT_FALSE(e.port.valid);

    CMM_Email copy(e);
    EXPECT_TRUE(copy == e);
    copy.to.value = "ops@example.net";
    EXPECT_TRUE(copy != e);
}

TEST_F(EmailAreaTest, ReadAndWriteTheSixFieldsInLayoutOrder) {
    // The three 50-byte texts sit back to back: 0x08 + 50 = 0x3A and 0x3A + 50 = 0x6C. The timeout
    // lies at 0xA0, past the subject's last byte at 0x9D.
    device.SetQuadlet(0xF1300000, 0xC0A80001);
    device.SetQuadlet(0xF1300004, 587);
    device.SetText(0xF1300008, "plant@example.net", 50);
    // Without a zero inside the field, all 50 bytes must come back as the text.
    device.SetText(0xF130006C, std::string(50, 's'), 50);  // no terminating zero
    device.SetQuadlet(0xF13000A0, 30000);

    CMM_Email e;
    ASSERT_EQ(1, e.Read(&client));
    EXPECT_EQ((Log{R(0xF1300000, 4), R(0xF1300004, 4), R(0xF1300008, 50), R(0xF130003A, 50),
                   R(0xF130006C, 50), R(0xF13000A0, 4)}),
              Requests());
    EXPECT_EQ(0xC0A80001u, e.server.value);
    EXPECT_EQ(587, e.port.value);
    EXPECT_EQ("plant@example.net", e.to.value);
    EXPECT_EQ("", e.from.value);  // the device's empty sender replaces the default
    EXPECT_EQ(std::string(50, 's'), e.subject.value);
    EXPECT_EQ(30000, e.timeout.value);

    // The 60-character subject is longer than its 50-byte field. WriteData(4) is the fifth write,
    // the subject's.
    e.subject.value = std::string(60, 'x');
    device.ClearLog();
    ASSERT_EQ(1, e.Write(&client));
    EXPECT_EQ((Log{W(0xF1300000, 4), W(0xF1300004, 4), W(0xF1300008, 50), W(0xF130003A, 50),
                   W(0xF130006C, 50), W(0xF13000A0, 4)}),
              Requests());
    EXPECT_EQ(std::vector<std::uint8_t>(50, 'x'), WriteData(4));  // cut to the field
}

TEST_F(EmailAreaTest, UnsupportedTextsKeepTheirDefaultsAndGiveMinus13) {
    // The refused range covers exactly the three texts, from 0x08 to 0x9D. All six requests are
    // still sent, and the three quadlets succeed, so the result is the partial -13.
    Unsupported(0xF1300008, 0xF130009F);
    CMM_Email e;
    EXPECT_EQ(-13, e.Read(&client));
    EXPECT_EQ(6u, device.RequestCount());
    EXPECT_EQ(CMM_Email::kDefaultSender, e.from.value);
    EXPECT_EQ(CMM_Email::kDefaultSubject, e.subject.value);
    EXPECT_FALSE(e.to.valid || e.from.valid || e.subject.valid);
    EXPECT_TRUE(e.server.valid && e.port.valid && e.timeout.valid);
}

}  // namespace
