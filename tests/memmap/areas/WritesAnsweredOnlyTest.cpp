// An area whose values came from a read writes back only what that read got or what was given
// since: a word the device did not answer keeps what the device holds, never a default.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/areas/CMM_Email.h"
#include "memmap/areas/CMM_WiFiConfig.h"

namespace {

class WritesAnsweredOnlyTest : public areatest::SimDeviceTest {
protected:
    std::vector<std::uint32_t> WrittenAddresses() const {
        std::vector<std::uint32_t> written;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) written.push_back(r.address);
        return written;
    }
    static bool Has(const std::vector<std::uint32_t>& list, std::uint32_t address) {
        return std::find(list.begin(), list.end(), address) != list.end();
    }
};

TEST_F(WritesAnsweredOnlyTest, AWordTheReadDidNotGetIsWrittenOnlyWhenGiven) {
    CMM_Email read;
    device.SetQuadlet(CMM_Email::kPortAddress, 2525);
    Unsupported(CMM_Email::kServerAddress, CMM_Email::kServerAddress + 3);
    ASSERT_EQ(kMemMapPartlySupported, read.Read(&client));
    device.ClearRcodes();
    device.SetQuadlet(CMM_Email::kServerAddress, 0x0A000005);

    // A copy takes the values only; the answered marks go with TakeAnswered.
    CMM_Email copy(read);
    copy.TakeAnswered(read);
    copy.SetWritesAnsweredOnly(true);
    device.ClearLog();
    ASSERT_EQ(1, copy.Write(&client));
    std::vector<std::uint32_t> written = WrittenAddresses();
    EXPECT_FALSE(Has(written, CMM_Email::kServerAddress));
    EXPECT_TRUE(Has(written, CMM_Email::kPortAddress));
    EXPECT_EQ(0x0A000005u, device.GetQuadlet(CMM_Email::kServerAddress));

    // Given by the user: written.
    copy.server.value = 0x0A000009;
    copy.MarkAnswered(&copy.server.value);
    device.ClearLog();
    ASSERT_EQ(1, copy.Write(&client));
    EXPECT_EQ(0x0A000009u, device.GetQuadlet(CMM_Email::kServerAddress));

    // Without the mark (a configuration sent from the tag database) every field goes.
    CMM_Email whole(read);
    device.ClearLog();
    ASSERT_EQ(1, whole.Write(&client));
    EXPECT_TRUE(Has(WrittenAddresses(), CMM_Email::kServerAddress));
}

// The encryption words follow the cipher word: when the device did not answer it, neither the
// security words derived from it nor the key fields are written; the rest of the block is.
TEST_F(WritesAnsweredOnlyTest, ACipherTheReadDidNotGetLeavesSecurityAndKeysAsTheDeviceHoldsThem) {
    const std::uint32_t p = CMM_WiFiConfig::BlockAddress(0);
    device.SetQuadlet(p + 72, 2);
    device.SetQuadlet(p + 76, 2);
    device.SetQuadlet(p + 80, 1);
    device.SetQuadlet(p + 84, 16);
    device.SetQuadlet(p + 88, 16);
    device.SetQuadlet(p + 304, static_cast<std::uint32_t>(-1));
    device.SetText(p + 92, "\"secret\"", 66);
    Unsupported(p + 84, p + 87);

    CMM_WiFiConfig read(0, 6);
    ASSERT_EQ(kMemMapPartlySupported, read.Read(&client));
    CMM_WiFiConfig apply(read);
    apply.TakeAnswered(read);
    apply.SetWritesAnsweredOnly(true);
    ASSERT_TRUE(apply.EncryptionKnown() == false);
    apply.reassociationTimeout.value = 120;
    apply.MarkAnswered(&apply.reassociationTimeout.value);
    device.ClearLog();
    apply.Write(&client);

    const std::vector<std::uint32_t> written = WrittenAddresses();
    EXPECT_TRUE(Has(written, CMM_WiFiConfig::kReassociationAddress));
    for (const std::uint32_t untouched : {p + 84, p + 92, p + 160})
        EXPECT_FALSE(Has(written, untouched)) << std::hex << untouched;
    EXPECT_EQ(2u, device.GetQuadlet(p + 72));
    EXPECT_EQ(2u, device.GetQuadlet(p + 76));
    EXPECT_EQ(1u, device.GetQuadlet(p + 80));
    EXPECT_EQ(16u, device.GetQuadlet(p + 88));
    EXPECT_EQ("\"secret\"", device.GetText(p + 92, 66));

    // A kind chosen by the user stands: its words and a typed key go out.
    apply.ChooseEncryptionKind(CMM_WiFiConfig::kWpa2Aes);
    apply.SetKey("new passphrase");
    device.ClearRcodes();
    device.ClearLog();
    EXPECT_EQ(1, apply.Write(&client));
    EXPECT_EQ(16u, device.GetQuadlet(p + 84));
    EXPECT_EQ("\"new passphrase\"", device.GetText(p + 92, 64));
}

}  // namespace
