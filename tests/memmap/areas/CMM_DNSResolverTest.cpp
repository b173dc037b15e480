/*
 * Checks the DNS resolver area on a simulated device. Read always fetches the retries and timeout
 * words and all six slot addresses, then one list block of four bytes per slot the device
 * answered, so list entry k belongs to the k-th present slot. Write always sends eight requests,
 * the two words and one per slot, and never the list: a present slot takes its list entry and an
 * absent one its own value. Equality and copies handle list entries six and seven and slot
 * presence apart from the other fields.
 */
#include "memmap/areas/CMM_DNSResolver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kList = 0xF8100300;

class DnsAreaTest : public areatest::SimDeviceTest {
protected:
    // Slots the device lacks answer 0xE005 for reads and writes.
    void LackSlots(std::initializer_list<int> missing) {
        for (int i : missing) {
            const std::uint32_t r = CMM_DNSResolver::kSlotReadAddress[static_cast<std::size_t>(i)];
            const std::uint32_t w = CMM_DNSResolver::kSlotWriteAddress[static_cast<std::size_t>(i)];
            // Each slot is one quadlet, so marking r through r + 3 covers exactly its four bytes.
            Unsupported(r, r + 3);
            Unsupported(w, w + 3);
        }
    }

    // This is the prefix of every Read, made whatever the device answers: the two shared words,
    // then all six slots.
    static Log SlotReads() {
        Log log{R(0xF8100100, 4), R(0xF8100104, 4)};
        for (std::uint32_t a : CMM_DNSResolver::kSlotReadAddress) log.push_back(R(a, 4));
        return log;
    }
};

TEST_F(DnsAreaTest, ListEntriesMapToThePresentSlotsOnlyAndTheEthernetSlotsAreProtected) {
    // ETHERNET 1 and the wireless interface only.
    LackSlots({1, 2, 3});
    device.SetQuadlet(0xF8100100, 3);
    device.SetQuadlet(0xF8100104, 5);
    device.SetQuadlet(0xF0300040, 0x08080808);
    device.SetQuadlet(kList, 0x08080808);
    device.SetQuadlet(kList + 4, 0x01010101);
    device.SetQuadlet(kList + 8, 0x09090909);
    device.SetQuadlet(kList + 12, 0x77777777);  // not an entry of this device

    CMM_DNSResolver dns;
    // Slots 1 to 3 fail, so Read reports -13 but still reads a 12-byte list, one entry for each
    // present slot 0, 4 and 5; the word at kList + 12 is never requested.
    EXPECT_EQ(-13, dns.Read(&client));
    Log expected = SlotReads();
    expected.push_back(R(kList, 12));
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(3, dns.retries.value);
    EXPECT_EQ(5, dns.timeout.value);
    EXPECT_EQ(3, dns.PresentSlotCount());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(i == 0 || i >= 4, dns.slots[i].valid) << i;
    EXPECT_EQ(0x01010101u, dns.servers[1].value);
    EXPECT_EQ(0x09090909u, dns.servers[2].value);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(k < 3, dns.servers[k].valid) << k;
    EXPECT_EQ(0u, dns.servers[3].value);

    dns.servers[0].value = 0x0A000005;  // 10.0.0.5
    dns.servers[1].value = 0xC0A80102;
    dns.slots[2].value = 0x0B0B0B0B;    // an absent slot keeps its own value
    device.ClearLog();
    EXPECT_EQ(-13, dns.Write(&client));
    // Slot 0 takes entry 0, and slots 4 and 5 take entries 1 and 2. The absent slots are still
    // written with their own values and refused, so Write also ends with -13.
    EXPECT_EQ((Log{W(0xF8100100, 4), W(0xF8100104, 4), W(0xFFFFF020, 8), W(0xFFFFF098, 4),
                   W(0xFFFFF070, 8), W(0xFFFFF0A0, 4), W(0xF7004014, 4), W(0xF7004018, 4)}),
              Requests());
    // The 8-byte slot write carries the address, then its bitwise complement: 0x0A000005 is
    // followed by F5 FF FF FA.
    EXPECT_EQ((Bytes{0x0A, 0x00, 0x00, 0x05, 0xF5, 0xFF, 0xFF, 0xFA}), WriteData(2));
    EXPECT_EQ((Bytes{0x0B, 0x0B, 0x0B, 0x0B, 0xF4, 0xF4, 0xF4, 0xF4}), WriteData(4));
    EXPECT_EQ(0xC0A80102u, device.GetQuadlet(0xF7004014));
    EXPECT_EQ(0x09090909u, device.GetQuadlet(0xF7004018));
    EXPECT_EQ(0x0B0B0B0Bu, dns.slots[2].value);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(i == 0 || i >= 4, dns.slots[i].valid) << i;
}

TEST_F(DnsAreaTest, TheListBlockFollowsTheNumberOfPresentSlots) {
    struct Case {
        std::initializer_list<int> missing;
        bool listSupported;
        int result;
        int entries;  // list entries read and valid
    };
    const Case cases[] = {
        {{}, true, 1, 6},
        {{1, 3}, true, -13, 4},
        {{0, 1, 2, 3, 4, 5}, true, -13, 0},  // no list request at all
        {{2}, false, -13, 0},                // the list words themselves unsupported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.missing.size() << " missing, list " << c.listSupported);
        // The simulated device persists across cases, so the previous case's unsupported ranges
        // are dropped first.
        device.ClearRcodes();
        LackSlots(c.missing);
        if (!c.listSupported) Unsupported(kList, kList + 0x1F);
        device.ClearLog();

        CMM_DNSResolver dns;
        EXPECT_EQ(c.result, dns.Read(&client));
        const int present = 6 - static_cast<int>(c.missing.size());
        Log expected = SlotReads();
        // With five present slots the list read is 20 bytes; with none it is left out entirely.
        if (present > 0) expected.push_back(R(kList, 4 * present));
        EXPECT_EQ(expected, Requests());
        for (int k = 0; k < 8; ++k) EXPECT_EQ(k < c.entries, dns.servers[k].valid) << k;

        device.ClearLog();
        // Write returns 1 only where every slot is present, since each absent slot's write is
        // refused.
        EXPECT_EQ(c.result == 1 ? 1 : -13, dns.Write(&client));
        EXPECT_EQ(8u, device.RequestCount());  // the list is never written
    }
}

TEST_F(DnsAreaTest, ADeviceWithoutTheAreaGivesNotSupported) {
    Unsupported(0xF8100100, 0xF8100107);
    LackSlots({0, 1, 2, 3, 4, 5});
    CMM_DNSResolver dns;
    // Neither the slots nor the shared words answer, so Read gives 0xE005 and retries and timeout
    // keep their defaults of 1 and 2.
    EXPECT_EQ(0xE005, dns.Read(&client));
    EXPECT_EQ(SlotReads(), Requests());
    EXPECT_EQ(1, dns.retries.value);
    EXPECT_EQ(2, dns.timeout.value);
}

TEST(DnsValues, CompareSkipsListEntriesSixAndSevenWhichCopyStillTakes) {
    CMM_DNSResolver a, b;
    b.servers[6].value = 1;
    b.servers[7].value = 2;
    EXPECT_TRUE(a == b);
    b.servers[5].value = 3;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(2u, a.servers[7].value);

    // Which slots exist is the object's own knowledge, not copied.
    b.slots[0].valid = true;
    b.slots[0].value = 0x0A000005;
    CMM_DNSResolver c(b);
    EXPECT_EQ(0x0A000005u, c.slots[0].value);
    EXPECT_FALSE(c.slots[0].valid);
    EXPECT_EQ(0, c.PresentSlotCount());
}

}  // namespace
