/*
 * Tests RunPresenceScan, which reads a table of fixed-size records from a simulated device block
 * by block, tests each record with a predicate and sets one bit per configured record in a
 * caller's mask. It also tests PresenceBit, and checks that the indexed event areas refuse an
 * index at or past their count. BareArea supplies an area with no fields, so the request log holds
 * only the scan's reads, and the area's status records how the scan ended. Each test arranges
 * memory, rcodes or faults on the fixture's simulator, runs the scan, then compares the request
 * log, the mask words, the complete flag and the area status.
 */
#include "memmap/areas/PresenceScan.h"

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PresenceScanSupport.h"
#include "memmap/areas/CMM_AlarmEvent.h"
#include "memmap/areas/CMM_DataLogging.h"
#include "memmap/areas/CMM_DigitalEvent.h"
#include "memmap/areas/CMM_EventMsg.h"
#include "memmap/areas/CMM_SerialEvent.h"
#include "memmap/areas/CMM_Timer.h"
#include "memmap/areas/CMM_WiegandEvent.h"
#include "memmap/client/DeviceErrorText.h"

namespace {

using areatest::Log;
using areatest::R;
using areatest::ScanReads;

// An area with no fields of its own: only the scan's requests reach the device.
class BareArea : public CMM_Base {
public:
    BareArea() { Clear(); }

protected:
    // Declares no fields, so nothing but RunPresenceScan's own block reads can appear in the log.
    void Layout(MMFields&) override {}
};

// Records of 8 bytes, 4 per block; a record counts when its first byte is non-zero.
constexpr std::uint32_t kBase = 0xF2400000;
// The fields are base, record bytes, records per block and block count, as the wide table below
// bears out (1 × 32 × 3 = 96 records). Here each block is 8 × 4 = 32 bytes, three blocks read 96
// bytes, and the 12 records fit in one 32-bit mask word: record n sits at kBase + 8n, in block n /
// 4.
constexpr PresenceTable kTable{kBase, 8, 4, 3};
// Passed as a plain function pointer; it sees the record's bytes from its first byte, so only byte
// 0 of each record decides.
bool FirstByteSet(const std::uint8_t* record) { return record[0] != 0; }

class PresenceScanTest : public areatest::SimDeviceTest {};

TEST_F(PresenceScanTest, MarksConfiguredRecordsBlockByBlock) {
    // Records 0, 5 and 11 fall in blocks 0, 1 and 2, so every block contributes a bit: the
    // expected mask is 1 + 32 + 2048 = 0x821.
    for (std::uint32_t n : {0u, 5u, 11u}) device.SetBytes(kBase + 8 * n, std::array<std::uint8_t, 1>{1});
    // Record 6 gets a non-zero second byte only, so the predicate rejects it and bit 6 must stay
    // clear.
    device.SetBytes(kBase + 8 * 6 + 1, std::array<std::uint8_t, 1>{1});  // not the tested byte

    BareArea area;
    // Starting from all ones shows the scan clears the bits of unconfigured records instead of
    // only setting bits.
    std::array<std::uint32_t, 1> mask{0xFFFFFFFF};  // zeroed by the scan
    bool complete = false;
    // A false return means the scan ran to its end; the failure test below gets true when the scan
    // stops.
    EXPECT_FALSE(RunPresenceScan(area, &client, kTable, &FirstByteSet, mask, complete));
    EXPECT_EQ(ScanReads(kBase, 32, 3), Requests());
    EXPECT_EQ((1u << 0) | (1u << 5) | (1u << 11), mask[0]);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(PresenceBit(mask, 11));
    EXPECT_FALSE(PresenceBit(mask, 6));
    // Index 32 lies past the single mask word and -1 lies before it; both read as absent.
    EXPECT_FALSE(PresenceBit(mask, 32));
    EXPECT_FALSE(PresenceBit(mask, -1));
}

// Block 1 (records 4–7) answers with an rcode, so record 5 is lost while records 1 and 9 in blocks
// 0 and 2 still count: 2 + 512 = 0x202. All three reads are still made, because this answer does
// not stop the scan.
TEST_F(PresenceScanTest, AnUnsupportedBlockSetsNoBitsAndLeavesTheScanIncomplete) {
    for (std::uint32_t n : {1u, 5u, 9u}) device.SetBytes(kBase + 8 * n, std::array<std::uint8_t, 1>{1});
    device.SetReadRcode(kBase + 32, kBase + 63, 7);

    BareArea area;
    // Starts the status afresh, so NotSupported and NothingSucceeded below reflect this scan
    // alone.
    area.ResetStatus();
    std::array<std::uint32_t, 1> mask{};
    bool complete = true;
    EXPECT_FALSE(RunPresenceScan(area, &client, kTable, &FirstByteSet, mask, complete));
    EXPECT_EQ(ScanReads(kBase, 32, 3), Requests());
    EXPECT_EQ((1u << 1) | (1u << 9), mask[0]);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(area.NotSupported());
    // Blocks 0 and 2 were answered, so some read succeeded.
    EXPECT_FALSE(area.NothingSucceeded());
}

// A block that gets no reply ends the scan: block 2 is never asked for, the area keeps the
// client's time-out code -2, and the scan returns true with complete false.
TEST_F(PresenceScanTest, AFailureStopsTheScanWithItsCode) {
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    noReply.first = noReply.last = kBase + 32;
    device.AddFault(noReply);

    // The usual time-out: a shorter one could run out on an answered request of a busy machine.
    BareArea area;
    std::array<std::uint32_t, 1> mask{};
    bool complete = true;
    EXPECT_TRUE(RunPresenceScan(area, &client, kTable, &FirstByteSet, mask, complete));
    EXPECT_EQ(-2, area.GetStatus());
    // The simulator's log can trail the client, so the test waits until both requests are logged
    // before comparing.
    ASSERT_TRUE(device.WaitForRequests(2, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((Log{R(kBase, 32), R(kBase + 32, 32)}), Requests());
    EXPECT_FALSE(complete);
}

// With 96 one-byte records and a one-word span, only bits 0–31 are set; storage[1], just past the
// span, stays 0 even though records 32–95 are configured.
TEST_F(PresenceScanTest, BitsPastTheMaskAndOversizedBlocksAreNeverWritten) {
    device.Fill(kBase, 96, 1);  // every record configured
    BareArea area;
    std::array<std::uint32_t, 2> storage{0, 0};
    // The span covers the first word only; the second word checks that nothing past the span is
    // written.
    std::span<std::uint32_t> firstWordOnly(storage.data(), 1);
    bool complete = false;
    const PresenceTable wide{kBase, 1, 32, 3};  // 96 records for a 32-bit mask
    EXPECT_FALSE(RunPresenceScan(area, &client, wide, &FirstByteSet, firstWordOnly, complete));
    EXPECT_EQ(0xFFFFFFFFu, storage[0]);
    EXPECT_EQ(0u, storage[1]);

    // Clears the first scan's reads, so the emptiness check below sees only the second scan.
    device.ClearLog();
    // A single record of 1025 bytes makes a 1025-byte block, which the scan refuses before sending
    // any request.
    const PresenceTable tooBig{kBase, 1025, 1, 1};
    EXPECT_TRUE(RunPresenceScan(area, &client, tooBig, &FirstByteSet, firstWordOnly, complete));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(kMemMapCountOutOfRange, area.GetStatus());  // -11, element count out of range
}

// Every indexed event area refuses the index equal to its count, in Read and Write, also when
// the object is a copy, without a request.
TEST_F(PresenceScanTest, EveryEventAreaRefusesAnIndexPastItsTable) {
    // make builds an area at an index; copy copy-constructs through the concrete type; count is
    // the size of that area's table.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CMM_Base>(int index)> make;
        std::function<std::unique_ptr<CMM_Base>(const CMM_Base&)> copy;
        int count;
    };
    // The null pointer only carries the type T; the returned lambda downcasts the base reference
    // and calls T's copy constructor, so each area's own copy path is tested.
    auto copyOf = [](auto* typeTag) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        return [](const CMM_Base& other) -> std::unique_ptr<CMM_Base> {
            return std::make_unique<T>(static_cast<const T&>(other));
        };
    };
    const std::vector<Case> cases{
        {"alarm", [](int i) { return std::make_unique<CMM_AlarmEvent>(i); },
         copyOf(static_cast<CMM_AlarmEvent*>(nullptr)), 64},
        {"digital", [](int i) { return std::make_unique<CMM_DigitalEvent>(i, 128); },
         copyOf(static_cast<CMM_DigitalEvent*>(nullptr)), 128},
        {"expanded", [](int i) { return std::make_unique<CMM_Timer>(i, 64); },
         copyOf(static_cast<CMM_Timer*>(nullptr)), 64},
        {"serial", [](int i) { return std::make_unique<CMM_SerialEvent>(i); },
         copyOf(static_cast<CMM_SerialEvent*>(nullptr)), 32},
        {"wiegand", [](int i) { return std::make_unique<CMM_WiegandEvent>(i); },
         copyOf(static_cast<CMM_WiegandEvent*>(nullptr)), 32},
        {"message", [](int i) { return std::make_unique<CMM_EventMsg>(i); },
         copyOf(static_cast<CMM_EventMsg*>(nullptr)), 128},
        {"logging", [](int i) { return std::make_unique<CMM_DataLogging>(i); },
         copyOf(static_cast<CMM_DataLogging*>(nullptr)), 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Index count - 1 is the last valid one and must be accepted as given.
        auto last = c.make(c.count - 1);
        EXPECT_EQ(c.count - 1, last->GetIndex());
        auto copy = c.copy(*last);
        // SetIndex refuses count with -1 and leaves the copy's index unchanged.
        EXPECT_EQ(-1, copy->SetIndex(static_cast<std::uint32_t>(c.count)));
        EXPECT_EQ(c.count - 1, copy->GetIndex());

        // Built with the index equal to the count, the area holds no index; the copy below must
        // carry that state over.
        auto beyond = c.make(c.count);  // refused by SetIndex: no index at all
        auto beyondCopy = c.copy(*beyond);
        for (CMM_Base* area : {beyond.get(), beyondCopy.get()}) {
            EXPECT_EQ(-1, area->Read(&client));
            EXPECT_EQ(-1, area->Write(&client));
        }
        // Refusal happens before any request reaches the device.
        EXPECT_TRUE(Requests().empty());
    }
    // Index 64 equals the count 64, so ReadStatus is refused the same way, without a request.
    CMM_Timer status(64, 64);
    EXPECT_EQ(-1, status.ReadStatus(&client));
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
