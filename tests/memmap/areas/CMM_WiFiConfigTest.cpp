/*
 * Checks the Wi-Fi configuration area for one of several numbered blocks. A read asks for three
 * marker words at 0xF8000000, then the block's quadlets and fixed-width texts, then four interface
 * words outside the block. Keys read from the device come back as runs of stars, and a later write
 * leaves the device's keys alone until SetKey gives a new one. The tests also cover the quoting
 * and length limits for the name and keys, the security words each encryption kind writes, the
 * index checks, and which members take part in comparison and copying.
 */
#include "memmap/areas/CMM_WiFiConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "memmap/client/DeviceErrorText.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Builds the expected read log for the block at p. It asks for quadlets at p..p+24, the 34-byte
// name at p+28, quadlets p+64..p+88, the 66-byte WPA key at p+92, four WEP keys and two more
// quadlets. It then asks for the interface words, which never appear in a write log.
Log WifiReads(std::uint32_t p) {
    Log log{R(0xF8000000, 4), R(0xF8000004, 4), R(0xF8000008, 4)};
    for (std::uint32_t o = 0; o <= 24; o += 4) log.push_back(R(p + o, 4));
    log.push_back(R(p + 28, 34));
    for (std::uint32_t o = 64; o <= 88; o += 4) log.push_back(R(p + o, 4));
    log.push_back(R(p + 92, 66));
    // k = 0..3 gives p+160, p+196, p+232 and p+268, 36 bytes apart; the last key ends at p+304,
    // where the next quadlet begins.
    for (std::uint32_t k = 0; k < 4; ++k) log.push_back(R(p + 160 + 36 * k, 36));
    log.push_back(R(p + 304, 4));
    log.push_back(R(p + 308, 4));
    for (std::uint32_t a : {0xF0300034u, 0xF0300038u, 0xFFFFF050u, 0xFFFFF058u})
        log.push_back(R(a, 4));
    return log;
}

// Says which key requests a write log holds. Untouched holds none. MarkersOnly holds the first
// word of each key field. Wep adds a full 36-byte write of WEP key 1, and Wpa adds a 64-byte write
// of the WPA key.
enum class Keys { Untouched, MarkersOnly, Wep, Wpa };

// Unlike the read log, the write log has no interface words, and its key writes depend on keys.
// The WPA key goes out as 64 bytes although it is read as 66.
Log WifiWrites(std::uint32_t p, Keys keys) {
    Log log{W(0xF8000000, 4), W(0xF8000004, 4), W(0xF8000008, 4)};
    for (std::uint32_t o = 0; o <= 24; o += 4) log.push_back(W(p + o, 4));
    log.push_back(W(p + 28, 34));
    for (std::uint32_t o = 64; o <= 88; o += 4) log.push_back(W(p + o, 4));
    if (keys != Keys::Untouched) {
        // When keys change, both key fields first get a four-byte word; the placeholder test shows
        // the field not in use keeps 0xFF, 0, 0, 0 there.
        log.push_back(W(p + 92, 4));
        log.push_back(W(p + 160, 4));
    }
    if (keys == Keys::Wep) log.push_back(W(p + 160, 36));
    if (keys == Keys::Wpa) log.push_back(W(p + 92, 64));
    log.push_back(W(p + 304, 4));
    log.push_back(W(p + 308, 4));
    return log;
}

// Builds a width-byte field holding text and padded with zeros, cutting text that is longer; this
// is the form a fixed-width text write is expected to carry.
Bytes TextField(const std::string& text, std::size_t width) {
    Bytes field(width, 0);
    std::copy_n(text.begin(), std::min(text.size(), width), field.begin());
    return field;
}

class WifiConfigTest : public areatest::SimDeviceTest {
protected:
    // The data of the logged write to address with length, or empty.
    Bytes WrittenAt(std::uint32_t address, unsigned length) const {
        // Only the first write that matches both address and length counts; no match gives an
        // empty vector, which fails any comparison with a real field.
        const auto log = device.Log();
        for (const auto& r : log) {
            if (r.kind == devsim::RequestKind::Write && r.address == address && r.length == length)
                return r.data;
        }
        return {};
    }
};

TEST_F(WifiConfigTest, BlockFiveIsReadWithEachKeyFieldAtItsOwnWidth) {
    const std::uint32_t p = 0xF7005400;
    // Pins down block 5's address, so the expected log below is built from a known base.
    ASSERT_EQ(p, CMM_WiFiConfig::BlockAddress(5));
    device.SetText(p + 28, "Plant-Floor", 34);
    // WEP key 1 fills its 36 bytes; WEP key 2 follows it at once.
    device.SetText(p + 160, std::string(36, 'A'), 36);
    device.SetText(p + 196, "BBBB", 36);
    // A cipher word of -1 is read as kind None, the same -1 the None case writes at offset 84.
    device.SetQuadlet(p + 84, static_cast<std::uint32_t>(-1));
    device.SetQuadlet(0xFFFFF050, 0x0A000001);

    // The first argument is the block index and the second the number of blocks; a lone argument
    // is the count, with index 0.
    CMM_WiFiConfig wifi(5, 6);
    ASSERT_EQ(5, wifi.GetIndex());
    ASSERT_EQ(1, wifi.Read(&client));
    EXPECT_EQ(WifiReads(p), Requests());
    EXPECT_EQ("Plant-Floor", wifi.networkName.value);
    EXPECT_EQ(std::string(36, 'A'), wifi.wepKeys[0].value);
    EXPECT_EQ("BBBB", wifi.wepKeys[1].value);
    EXPECT_EQ(0x0A000001u, wifi.ethernet2Ip.value);
    EXPECT_EQ(CMM_WiFiConfig::kNone, wifi.encryptionKind);
    EXPECT_TRUE(wifi.keyIsText);
    // With kind None no key was masked, so nothing counts as a placeholder.
    EXPECT_FALSE(wifi.KeyIsPlaceholder());
}

TEST_F(WifiConfigTest, AnIndexOutsideTheSixBlocksIsRefusedWithoutARequest) {
    CMM_WiFiConfig outside(6, 6);
    // An index equal to the count is refused at once, so GetIndex reports -1.
    EXPECT_EQ(-1, outside.GetIndex());
    EXPECT_EQ(-1, outside.Read(&client));
    EXPECT_EQ(-1, outside.Write(&client));

    CMM_WiFiConfig many(6, 8);  // more blocks than the device has
    // A count of 8 lets index 6 stand, yet Read and Write still refuse it, so the device's six
    // blocks are checked apart from the table size.
    EXPECT_EQ(6, many.GetIndex());
    EXPECT_EQ(-1, many.Read(&client));
    EXPECT_EQ(-1, many.Write(&client));
    // None of the four refused calls reached the device.
    EXPECT_EQ(0u, device.RequestCount());

    CMM_WiFiConfig first(3);
    EXPECT_EQ(0, first.GetIndex());
    EXPECT_EQ(2, first.GetMaxIndex());
    CMM_WiFiConfig copy(first);
    EXPECT_EQ(2, copy.GetMaxIndex());  // a copy keeps the table size
    // first was built with three blocks, so index 3 is past the copy's maximum of 2.
    EXPECT_EQ(-1, copy.SetIndex(3));
}

TEST_F(WifiConfigTest, AReadKeyIsAPlaceholderThatWriteNeverSends) {
    struct Case {
        std::int32_t cipher;
        std::int32_t kind;
        std::string placeholder;
        bool keyIsText;
        Keys keysAfterNewKey;
        std::string newKey;
        Bytes sentKey;
    };
    const std::uint32_t p = CMM_WiFiConfig::BlockAddress(0);
    // Cipher words 16, 8, 4 and 2 give the kinds WPA2 AES, WPA TKIP, WEP 128 and WEP 64. The
    // placeholder has 15 stars for WPA, 26 for WEP 128 and 10 for WEP 64. Only WPA keys are read
    // as text.
    const Case cases[] = {
        {16, CMM_WiFiConfig::kWpa2Aes, std::string(15, '*'), true, Keys::Wpa, "plant passphrase",
         TextField("\"plant passphrase\"", 64)},
        {8, CMM_WiFiConfig::kWpaTkip, std::string(15, '*'), true, Keys::Wpa, "tkip-key",
         TextField("\"tkip-key\"", 64)},
        {4, CMM_WiFiConfig::kWep128, std::string(26, '*'), false, Keys::Wep,
         "0123456789ABCDEF0123456789", TextField("0123456789ABCDEF0123456789", 36)},
        {2, CMM_WiFiConfig::kWep64, std::string(10, '*'), false, Keys::Wep, "0123456789",
         TextField("0123456789", 36)},
        // A key typed anew is sent whatever its characters, stars too.
        {16, CMM_WiFiConfig::kWpa2Aes, std::string(15, '*'), true, Keys::Wpa, "********",
         TextField("\"********\"", 64)},
        {2, CMM_WiFiConfig::kWep64, std::string(10, '*'), false, Keys::Wep, std::string(10, '*'),
         TextField(std::string(10, '*'), 36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cipher);
        // Each case starts from blank device memory, so no word from the previous kind is left
        // behind.
        device.ClearMemory();
        device.SetQuadlet(p + 84, static_cast<std::uint32_t>(c.cipher));
        device.SetText(p + 92, "device-wpa-key", 66);
        device.SetText(p + 160, "device-wep-key", 36);

        CMM_WiFiConfig wifi(6);
        ASSERT_EQ(1, wifi.Read(&client));
        EXPECT_EQ(c.kind, wifi.encryptionKind);
        // Kinds from kWpaTkip up use wpaKey and the rest WEP key 1; key stays bound to the member,
        // so after SetKey it shows the new value.
        const auto& key = c.kind >= CMM_WiFiConfig::kWpaTkip ? wifi.wpaKey : wifi.wepKeys[0];
        EXPECT_EQ(c.placeholder, key.value);
        EXPECT_EQ(c.keyIsText, wifi.keyIsText);
        EXPECT_TRUE(wifi.KeyIsPlaceholder());

        // Unchanged: both key fields stay as the device has them.
        device.ClearLog();
        ASSERT_EQ(1, wifi.Write(&client));
        // An untouched placeholder sends no key bytes at all, so both device keys survive.
        EXPECT_EQ(WifiWrites(p, Keys::Untouched), Requests());
        EXPECT_EQ("device-wpa-key", device.GetText(p + 92, 66));
        EXPECT_EQ("device-wep-key", device.GetText(p + 160, 36));

        // A copy (the tag database keeps one) is still a placeholder.
        CMM_WiFiConfig copy(wifi);
        EXPECT_TRUE(copy.KeyIsPlaceholder());

        // A new key clears both fields and goes out in the form the flag chooses.
        wifi.SetKey(c.newKey);
        // SetKey marks the key as new even when it is all stars, so a star key can still be sent
        // on purpose.
        EXPECT_EQ(c.newKey, key.value);
        EXPECT_FALSE(wifi.KeyIsPlaceholder());
        device.ClearLog();
        ASSERT_EQ(1, wifi.Write(&client));
        EXPECT_EQ(WifiWrites(p, c.keysAfterNewKey), Requests());
        const bool wpa = c.keysAfterNewKey == Keys::Wpa;
        // A WPA text key goes out in quotes in 64 bytes, for example "tkip-key" as "\"tkip-key\""
        // followed by zeros, while a WEP hex key goes out unquoted in 36.
        EXPECT_EQ(c.sentKey, WrittenAt(wpa ? p + 92 : p + 160, wpa ? 64 : 36));
        // The key field not in use keeps the 0xFF, 0, 0, 0 marker; in the field in use, the full
        // key write that follows covers the marker.
        EXPECT_EQ((Bytes{0xFF, 0, 0, 0}), wpa ? device.GetBytes(p + 160, 4)
                                              : device.GetBytes(p + 92, 4));
    }
}

TEST_F(WifiConfigTest, TheNameGoesOutInQuotesAndALongerNameIsRefused) {
    const std::uint32_t p = CMM_WiFiConfig::BlockAddress(1);
    CMM_WiFiConfig wifi(1, 6);
    wifi.networkName.value = "MyNet";
    ASSERT_EQ(1, wifi.Write(&client));
    EXPECT_EQ(WifiWrites(p, Keys::MarkersOnly), Requests());  // kind None: no key
    // The name is written in quotes, so "MyNet" takes 7 of the 34 bytes.
    EXPECT_EQ(TextField("\"MyNet\"", 34), WrittenAt(p + 28, 34));
    EXPECT_TRUE(wifi.networkName.valid);
    // The quotes exist only in the request, and the member keeps the bare, still valid name.
    EXPECT_EQ("MyNet", wifi.networkName.value);

    wifi.networkName.value = std::string(32, 'n');
    device.ClearLog();
    ASSERT_EQ(1, wifi.Write(&client));
    // 32 characters plus two quotes fill all 34 bytes, leaving no room for a terminating zero.
    EXPECT_EQ("\"" + std::string(32, 'n') + "\"", device.GetText(p + 28, 34));

    wifi.networkName.value = std::string(33, 'n');
    device.ClearLog();
    // At 33 characters the quoted name would need 35 bytes, so Write fails before sending any
    // request.
    EXPECT_EQ(kMemMapCountOutOfRange, wifi.Write(&client));
    EXPECT_EQ(0u, device.RequestCount());
}

TEST_F(WifiConfigTest, AKeyWhoseQuotedFormDoesNotFitIsRefused) {
    struct Case {
        std::int32_t kind;
        bool text;
        std::size_t length;
        bool accepted;
    };
    // Text keys are quoted, so WPA text allows 62 characters (64 bytes) and WEP text allows 34 (36
    // bytes). Unquoted keys may fill their field: a 64-byte WPA key passes and a 37-byte WEP key
    // does not.
    const Case cases[] = {
        {CMM_WiFiConfig::kWpa2Aes, true, 62, true},   {CMM_WiFiConfig::kWpa2Aes, true, 63, false},
        {CMM_WiFiConfig::kWpa2Aes, false, 64, true},  {CMM_WiFiConfig::kWep128, true, 34, true},
        {CMM_WiFiConfig::kWep128, true, 35, false},   {CMM_WiFiConfig::kWep64, false, 37, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.text << " " << c.length);
        CMM_WiFiConfig wifi(6);
        ASSERT_TRUE(wifi.SetEncryptionKind(c.kind));
        wifi.keyIsText = c.text;
        (c.kind >= CMM_WiFiConfig::kWpaTkip ? wifi.wpaKey : wifi.wepKeys[0]).value =
            std::string(c.length, 'k');
        device.ClearLog();
        EXPECT_EQ(c.accepted ? 1 : kMemMapCountOutOfRange, wifi.Write(&client));
        // An accepted write makes 23 requests: 3 markers, 7 quadlets, the name, 7 quadlets, 2 key
        // markers, the key and 2 trailing quadlets.
        EXPECT_EQ(c.accepted ? 23u : 0u, device.RequestCount());
    }
}

TEST_F(WifiConfigTest, EachEncryptionKindPutsItsSecurityWords) {
    struct Case {
        std::int32_t kind;
        const char* text;
        // Words 3 and 4 hold the cipher code, and the word at 304 is 0 only for the WEP kinds.
        std::int32_t words[6];  // offsets 72, 76, 80, 84, 88, 304
    };
    const Case cases[] = {
        {0, "None", {-1, 4, -1, -1, -1, -1}},
        {1, "WEP  (64-bit)", {-1, 4, -1, 2, 2, 0}},
        {2, "WEP  (128-bit)", {-1, 4, -1, 4, 4, 0}},
        {3, "WPA  (TKIP)", {1, 2, 1, 8, 8, -1}},
        {4, "WPA2 (AES)", {2, 2, 1, 16, 16, -1}},
    };
    const std::uint32_t p = CMM_WiFiConfig::BlockAddress(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(c.text, CMM_WiFiConfig::EncryptionKindText(c.kind));
        CMM_WiFiConfig wifi(6);
        ASSERT_TRUE(wifi.SetEncryptionKind(c.kind));
        // Both key fields hold a real key, so whichever field the kind uses has something other
        // than a placeholder to send.
        wifi.wpaKey.value = "k";
        wifi.wepKeys[0].value = "k";
        ASSERT_EQ(1, wifi.Write(&client));
        const std::uint32_t offsets[] = {72, 76, 80, 84, 88, 304};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(static_cast<std::uint32_t>(c.words[i]), device.GetQuadlet(p + offsets[i]))
                << offsets[i];
        }
        // The cipher written at offset 84 maps back to the kind, and -1 gives kind None.
        EXPECT_EQ(c.kind, CMM_WiFiConfig::KindFromCipher(c.words[3]));
    }
    CMM_WiFiConfig wifi(6);
    // Only kinds 0 through 4 exist; a refused kind leaves the object at None.
    EXPECT_FALSE(wifi.SetEncryptionKind(5));
    EXPECT_FALSE(wifi.SetEncryptionKind(-1));
    EXPECT_EQ(CMM_WiFiConfig::kNone, wifi.encryptionKind);
}

TEST(WifiConfigValues, CompareLeavesOutTheInterfaceWordsButNotTheKindOrKeyForm) {
    CMM_WiFiConfig a(6), b(6);
    EXPECT_EQ(300, a.reassociationTimeout.value);
    EXPECT_EQ(4, a.securityWord76.value);
    EXPECT_EQ(-1, a.cipher.value);
    // These interface words are read but never written, and equality ignores them.
    b.ethernet2Ip.value = 0x0A000001;
    b.ethernet2Mask.value = 0xFF000000;
    b.ethernet1Ip.value = 0x0A000002;
    EXPECT_TRUE(a == b);
    b.keyIsText = false;
    EXPECT_TRUE(a != b);
    b.keyIsText = true;
    b.encryptionKind = CMM_WiFiConfig::kWep64;
    EXPECT_TRUE(a != b);

    CMM_WiFiConfig c(2, 4);
    c = b;
    EXPECT_EQ(0x0A000001u, c.ethernet2Ip.value);
    EXPECT_EQ(CMM_WiFiConfig::kWep64, c.encryptionKind);
    // Assignment takes b's whole base state, so c now has six blocks (maximum 5) and index 0
    // instead of its own two of four.
    EXPECT_EQ(5, c.GetMaxIndex());  // the whole base state
    EXPECT_EQ(0, c.GetIndex());
}

}  // namespace
