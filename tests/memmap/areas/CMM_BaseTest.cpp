/*
 * Checks the CMM_Base area machinery through small test areas that declare their fields in Layout.
 * Read and Write walk the declared fields as a chain of requests and fold each answer into one
 * result: 1 when all succeed, 0xE005 when none is supported, -13 when some are, while other device
 * errors and time-outs stop the chain. The tests also cover the decoding and encoding of each
 * field kind, index limits, Clear, Compare and Copy, block reads, conditional fields, hooks around
 * the chain, the field listing, and the helpers that turn values into text.
 */
#include "memmap/areas/CMM_Base.h"

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "memmap/areas/CMM_PPP.h"
#include "memmap/areas/CMM_SNMPAgent.h"
#include "memmap/areas/MMCodec.h"
#include "memmap/areas/MMFieldOf.h"

#include "AreaTestSupport.h"

namespace {

using areatest::R;
using areatest::W;
using Bytes = std::vector<std::uint8_t>;

// Four quadlets in a chain, each with a default of its own so untouched fields can be told apart.
class ChainArea : public CMM_Base {
public:
    // The four quadlets of the chain lie at kBase, kBase + 4, kBase + 8 and kBase + 12.
    static constexpr std::uint32_t kBase = 0xF1500000;
    std::array<MMValue<std::int32_t>, 4> v;

    // Clear fills in the declared defaults 100 to 103, which a field keeps when its read never
    // happens or fails.
    ChainArea() { Clear(); }
    CMM_AREA_COPY(ChainArea)

protected:
    void Layout(MMFields& f) override {
        // Each value is read and written, and its default of 100 + k marks it as untouched.
        for (int k = 0; k < 4; ++k) f.Long(kBase + 4 * k, MMLabel("Value %d", k), v[k], mm::Rw, 100 + k);
    }
};

// One field of every kind, in one indexed record of 0x40 bytes (maximum index 15).
class SampleArea : public CMM_Base {
public:
    MMValue<std::int32_t> count;
    MMValue<float> level;
    MMValue<bool> enabled;
    MMValue<std::uint64_t> mask;
    MMValue<std::string> name;
    MMValue<std::uint16_t> year;
    MMValue<std::uint8_t> month;
    MMValue<std::array<std::uint8_t, 6>> mac;
    MMValue<std::int32_t> state;    // read only: neither written nor compared
    MMValue<std::int32_t> retries;  // -1 = not available
    MMValue<std::uint32_t> ip;      // written in the protected form elsewhere
    std::int32_t kind = 0;          // not a device value
    MMValue<std::int32_t> sticky;   // Clear leaves it alone

    // The maximum index is 15. This constructor sets no index, so Read and Write refuse to run
    // until one is set.
    SampleArea() : CMM_Base(15) { Clear(); }
    // The index is set first, and then Clear gives every field its declared default.
    explicit SampleArea(int index) : CMM_Base(15) {
        SetIndex(index);
        Clear();
    }
    CMM_AREA_COPY(SampleArea)

    static std::uint32_t Rec(int n) { return 0xF2000000 + 0x40 * n; }
    // The protected form of the IP address is written in an 8-byte slot per record in a separate
    // table.
    static std::uint32_t IpWrite(int n) { return 0xF2100000 + 8 * n; }

protected:
    void Layout(MMFields& f) override {
        // The record address is the base plus 0x40 per index, so index 3 gives 0xF20000C0.
        const std::uint32_t r = RecordAddress(0xF2000000, 0x40);
        f.Long(r + 0x00, "Count", count, mm::Rw, 7);
        f.Float(r + 0x04, "Level", level, mm::Rw, 1.5f);
        // A 4-byte flag that reads true when any byte is nonzero.
        f.Bool(r + 0x08, 4, "Enabled", enabled);
        f.Int64(r + 0x0C, "Mask", mask);
        f.String(r + 0x14, 8, "Name", name, mm::Rw, "none");
        f.Word(r + 0x1C, "Year", year);
        f.Byte(r + 0x1E, "Month", month);
        // Six bytes are stored in reverse order on the device and only read.
        f.BytesReversed(r + 0x20, "MAC", mac, mm::Ro);
        f.Long(r + 0x28, "State", state, mm::Ro);
        // With MinusOneNa, a read of -1 marks the field not available. The value is still -1 and
        // its valid flag is false.
        f.Long(r + 0x2C, "Retries", retries, mm::Rw | mm::MinusOneNa, 5);
        // Four bytes are read at r + 0x30. The write sends 8 bytes, the value followed by its
        // complement, to the separate write address.
        f.Protected(r + 0x30, RecordAddress(0xF2100000, 8), "IP", ip, mm::Rw | mm::Ip4);
        // A value with no device form. Cmp and Cpy make Compare and Copy take it, and Clear resets
        // it to 3.
        f.Local("Kind", kind, mm::Cmp | mm::Cpy, 3);
        // Keep makes Clear leave both the value and its valid flag untouched.
        f.Long(r + 0x34, "Sticky", sticky, mm::Rw | mm::Keep);
    }
};

class AreaBaseTest : public areatest::SimDeviceTest {};

// ---------------------------------------------------------------------------------------------
// Folding of the link results into the area's result

struct FoldCase {
    const char* name;
    std::function<void(devsim::DeviceSimulator&)> setup;
    // The folded result of Read.
    int result;
    // The number of requests, which shows where a stopping error ended the chain.
    std::size_t requests;
    // The expected valid flag of each value after the read.
    std::array<bool, 4> valid;
    // The expected values: 10 + k when read, and the default 100 + k otherwise.
    std::array<std::int32_t, 4> values;
};

TEST_F(AreaBaseTest, ReadFoldsTheLinkResults) {
    const std::uint32_t b = ChainArea::kBase;
    const FoldCase cases[] = {
        {"every link answers", [](auto&) {}, 1, 4, {true, true, true, true}, {10, 11, 12, 13}},
        {"no link supported", [b](auto& d) { d.SetReadRcode(b, b + 15, 5); }, 0xE005, 4,
         {false, false, false, false}, {100, 101, 102, 103}},
        {"0xE005 and 0xE007 mixed, none supported",
         [b](auto& d) {
             // Codes 5 and 7 both count as not supported, so a mix of them still folds to 0xE005.
             d.SetReadRcode(b, b + 7, 5);
             d.SetReadRcode(b + 8, b + 15, 7);
         },
         0xE005, 4, {false, false, false, false}, {100, 101, 102, 103}},
        {"some links unsupported",
         [b](auto& d) {
             // Some fields answered and some were unsupported, so the result is partly supported
             // (-13). Every request is still sent.
             d.SetReadRcode(b + 4, b + 7, 7);
             d.SetReadRcode(b + 12, b + 15, 5);
         },
         -13, 4, {true, false, true, false}, {10, 101, 12, 103}},
        {"another device error stops the chain", [b](auto& d) { d.SetReadRcode(b + 4, b + 7, 8); },
         0xE008, 2, {true, false, false, false}, {10, 101, 102, 103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes from the previous case are cleared so that each case sees only its own setup.
        device.ClearRcodes();
        for (int k = 0; k < 4; ++k) device.SetQuadlet(b + 4 * k, 10 + k);
        c.setup(device);
        // The log is cleared after the setup so the request count covers only this Read.
        device.ClearLog();
        ChainArea area;
        EXPECT_EQ(c.result, area.Read(&client));
        EXPECT_EQ(c.requests, device.RequestCount());
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.valid[k], area.v[k].valid) << k;
            EXPECT_EQ(c.values[k], area.v[k].value) << k;
        }
    }
}

TEST_F(AreaBaseTest, ATimeOutInTheThirdLinkStopsTheReadWithLaterFieldsAtTheirDefaults) {
    const std::uint32_t b = ChainArea::kBase;
    for (int k = 0; k < 4; ++k) device.SetQuadlet(b + 4 * k, 10 + k);
    devsim::FaultRule noReply;
    noReply.kind = devsim::FaultKind::NoReply;
    // Only the third quadlet gets no reply, so the first two are read before the time-out.
    noReply.first = noReply.last = b + 8;
    device.AddFault(noReply);

    // The usual time-out: a shorter one could run out on an answered request of a busy machine.
    ChainArea area;
    // A time-out gives -2. It is both the result and the area's status, and it ends the chain.
    EXPECT_EQ(-2, area.Read(&client));
    EXPECT_EQ(-2, area.GetStatus());
    // Waits until the device has logged three requests, because it may log the unanswered one
    // after the client gave up.
    ASSERT_TRUE(device.WaitForRequests(3, std::chrono::seconds(5)));  // the device may log after the client gave up
    EXPECT_EQ((std::vector<std::string>{R(b, 4), R(b + 4, 4), R(b + 8, 4)}), Requests());
    // The second value was read before the time-out, the third is invalid at its default 102, and
    // the fourth was never asked for.
    EXPECT_EQ(11, area.v[1].value);
    EXPECT_EQ(102, area.v[2].value);
    EXPECT_FALSE(area.v[2].valid);
    EXPECT_EQ(103, area.v[3].value);
}

TEST_F(AreaBaseTest, WriteFoldsLikeReadAndStillWritesTheSupportedFields) {
    const std::uint32_t b = ChainArea::kBase;
    // Only the second quadlet refuses writes, so the other three are still sent and the result is
    // partly supported.
    device.SetWriteRcode(b + 4, b + 7, 5);
    ChainArea area;
    for (int k = 0; k < 4; ++k) area.v[k].value = 20 + k;
    EXPECT_EQ(-13, area.Write(&client));
    EXPECT_EQ((std::vector<std::string>{W(b, 4), W(b + 4, 4), W(b + 8, 4), W(b + 12, 4)}),
              Requests());
    EXPECT_EQ(23u, device.GetQuadlet(b + 12));
    // Each valid flag records whether that field's write was accepted.
    EXPECT_TRUE(area.v[0].valid);
    EXPECT_FALSE(area.v[1].valid);

    device.SetWriteRcode(b, b + 15, 5);
    // When every write is unsupported the result folds to 0xE005.
    EXPECT_EQ(0xE005, area.Write(&client));
}

// ---------------------------------------------------------------------------------------------
// Conversions of the typed accessors

TEST_F(AreaBaseTest, ReadDecodesEveryKindOfField) {
    const std::uint32_t r = SampleArea::Rec(3);
    // 0xFFFFFFFE is read as the signed value -2.
    device.SetQuadlet(r + 0x00, 0xFFFFFFFE);
    device.SetFloat(r + 0x04, -2.25f);
    // A flag with only its first byte set reads as true.
    device.SetBytes(r + 0x08, Bytes{1, 0, 0, 0});
    // The 8-byte value is taken with the high quadlet first, giving 2^32 + 2.
    device.SetBytes(r + 0x0C, Bytes{0, 0, 0, 1, 0, 0, 0, 2});
    device.SetText(r + 0x14, "ABCDEFGH", 8);  // exactly the width: no terminating zero
    // 0x07E8 is read as the year 2024.
    device.SetU16(r + 0x1C, 0x07E8);
    device.SetBytes(r + 0x1E, Bytes{12});
    // Stored reversed, the bytes 1 to 6 read back as 6 to 1.
    device.SetBytes(r + 0x20, Bytes{1, 2, 3, 4, 5, 6});
    device.SetQuadlet(r + 0x28, 9);
    device.SetQuadlet(r + 0x2C, 0xFFFFFFFF);  // -1: not available
    // The IP address is read from the record itself, 4 bytes at r + 0x30.
    device.SetQuadlet(r + 0x30, 0xC0A80102);

    SampleArea area(3);
    ASSERT_EQ(1, area.Read(&client));
    EXPECT_EQ(-2, area.count.value);
    EXPECT_EQ(-2.25f, area.level.value);
    EXPECT_TRUE(area.enabled.value);
    EXPECT_EQ((std::uint64_t{1} << 32) + 2, area.mask.value);
    EXPECT_EQ("ABCDEFGH", area.name.value);
    EXPECT_EQ(2024, area.year.value);
    EXPECT_EQ(12, area.month.value);
    EXPECT_EQ((std::array<std::uint8_t, 6>{6, 5, 4, 3, 2, 1}), area.mac.value);
    EXPECT_EQ(9, area.state.value);
    EXPECT_EQ(-1, area.retries.value);
    EXPECT_FALSE(area.retries.valid);
    EXPECT_TRUE(area.count.valid && area.name.valid && area.mac.valid && area.ip.valid);
    EXPECT_EQ(0xC0A80102u, area.ip.value);
    // One request per device field, in layout order.
    EXPECT_EQ((std::vector<std::string>{R(r, 4), R(r + 4, 4), R(r + 8, 4), R(r + 0x0C, 8),
                                        R(r + 0x14, 8), R(r + 0x1C, 2), R(r + 0x1E, 1),
                                        R(r + 0x20, 6), R(r + 0x28, 4), R(r + 0x2C, 4),
                                        R(r + 0x30, 4), R(r + 0x34, 4)}),
              Requests());
}

TEST_F(AreaBaseTest, WriteSendsTheWrittenFieldsInTheirDeviceForm) {
    SampleArea area(2);
    area.count.value = 0x01020304;
    area.level.value = 1.0f;
    area.enabled.value = true;
    area.mask.value = 0x1122334455667788ull;
    // The text is longer than its 8-byte field, so only "ABCDEFGH" is sent.
    area.name.value = "ABCDEFGHIJ";  // longer than the field: cut to 8
    area.year.value = 0x07E8;
    area.month.value = 2;
    // MinusOneNa applies only to reads, so -1 is sent as FFFFFFFF.
    area.retries.value = -1;  // written as held
    area.ip.value = 0xC0A80102;
    ASSERT_EQ(1, area.Write(&client));

    const std::uint32_t r = SampleArea::Rec(2);
    // The read-only MAC and state are not sent; the IP address goes to its write address.
    EXPECT_EQ((std::vector<std::string>{W(r, 4), W(r + 4, 4), W(r + 8, 4), W(r + 0x0C, 8),
                                        W(r + 0x14, 8), W(r + 0x1C, 2), W(r + 0x1E, 1),
                                        W(r + 0x2C, 4), W(SampleArea::IpWrite(2), 8),
                                        W(r + 0x34, 4)}),
              Requests());
    EXPECT_EQ((Bytes{1, 2, 3, 4}), WriteData(0));
    // 1.0f is sent as its IEEE single in big-endian order, 0x3F800000.
    EXPECT_EQ((Bytes{0x3F, 0x80, 0, 0}), WriteData(1));
    EXPECT_EQ((Bytes{0, 0, 0, 1}), WriteData(2));
    EXPECT_EQ((Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}), WriteData(3));
    EXPECT_EQ((Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}), WriteData(4));
    EXPECT_EQ((Bytes{0x07, 0xE8}), WriteData(5));
    EXPECT_EQ((Bytes{2}), WriteData(6));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF}), WriteData(7));
    // The complement of 0xC0A80102 is 0x3F57FEFD, and it is sent after the value.
    EXPECT_EQ((Bytes{0xC0, 0xA8, 0x01, 0x02, 0x3F, 0x57, 0xFE, 0xFD}), WriteData(8));

    // A text of exactly the width goes without a zero and reads back whole; a short one is padded.
    area.name.value = "ABCDEFGH";
    area.Write(&client);
    // A fresh area on the same record reads the full 8 characters back without a terminating zero.
    SampleArea back(2);
    back.Read(&client);
    EXPECT_EQ("ABCDEFGH", back.name.value);
    area.name.value = "AB";
    device.ClearLog();
    area.Write(&client);
    EXPECT_EQ((Bytes{'A', 'B', 0, 0, 0, 0, 0, 0}), WriteData(4));
}

TEST_F(AreaBaseTest, AFailedConvertingReadLeavesTheDestinationUnchanged) {
    const std::uint32_t a = 0xF2300000;
    // The address lies outside every field of the area and is set to answer not supported.
    device.SetReadRcode(a, a + 7, 5);
    SampleArea area;
    bool valid = true;
    std::string text = "keep";
    std::uint64_t wide = 42;
    float level = 3.0f;
    // Each overload returns false because an unsupported answer lets the chain go on. The
    // destination is not touched, and the area's status records 0xE005.
    EXPECT_FALSE(area.ReadField(&client, MMKind::String, a, 8, &text, &valid));
    EXPECT_FALSE(area.ReadField(&client, a, &wide, &valid));
    EXPECT_FALSE(area.ReadField(&client, a, &level, &valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ("keep", text);
    EXPECT_EQ(42u, wide);
    EXPECT_EQ(3.0f, level);
    EXPECT_EQ(0xE005, area.GetStatus());
}

TEST_F(AreaBaseTest, AZeroLengthBlockSucceedsWithoutARequest) {
    SampleArea area;
    bool valid = false;
    std::uint8_t byte = 0;
    // A block of length 0 sends no request. The read marks the field valid and returns false, as a
    // success does.
    EXPECT_FALSE(area.ReadField(&client, MMKind::Bytes, 0xF2300000, 0, &byte, &valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(area.WriteField(&client, MMKind::Bytes, 0xF2300000, 0, &byte, &valid));
    EXPECT_EQ(0u, device.RequestCount());
}

// ---------------------------------------------------------------------------------------------
// Instance index

TEST(AreaIndex, SetIndexRefusesIndexesAboveTheMaximum) {
    SampleArea area(4);
    EXPECT_EQ(-1, area.SetIndex(16));
    EXPECT_EQ(4, area.GetIndex());
    // -1 as an unsigned number is far above 15 and is refused.
    EXPECT_EQ(-1, area.SetIndex(static_cast<std::uint32_t>(-1)));  // unsigned comparison
    EXPECT_EQ(4, area.GetIndex());
    EXPECT_EQ(1, area.SetIndex(15));
    EXPECT_EQ(15, area.GetIndex());

    ChainArea single;  // maximum -1 accepts any index
    EXPECT_EQ(1, single.SetIndex(123456));
    EXPECT_EQ(123456, single.GetIndex());
}

TEST_F(AreaBaseTest, AnIndexAboveTheMaximumFailsBeforeAnyRequest) {
    SampleArea unset;  // index -1 lies above 15 as an unsigned number
    // Both calls fail with -1, and no request reaches the device.
    EXPECT_EQ(-1, unset.Read(&client));
    EXPECT_EQ(-1, unset.Write(&client));

    // A copy keeps the maximum of the original, so an index from elsewhere cannot reach past
    // the table through a copy.
    SampleArea original(15);
    // The copy keeps the original's maximum of 15, so 16 is still refused on the copy.
    SampleArea copy(original);
    EXPECT_EQ(15, copy.GetMaxIndex());
    EXPECT_EQ(-1, copy.SetIndex(16));
    EXPECT_EQ(0u, device.RequestCount());
}

// ---------------------------------------------------------------------------------------------
// Clear, Compare, Copy

TEST(AreaValues, ClearSetsDefaultsAndDropsValidFlagsExceptForKeptFields) {
    SampleArea area(1);
    EXPECT_EQ(7, area.count.value);
    EXPECT_EQ(1.5f, area.level.value);
    EXPECT_EQ("none", area.name.value);
    EXPECT_EQ(5, area.retries.value);
    EXPECT_EQ(3, area.kind);

    // The values are changed so that Clear can be seen restoring the defaults.
    area.count = {99, true};
    area.name = {"x", true};
    area.kind = 8;
    area.sticky = {77, true};
    area.Clear();
    EXPECT_EQ(7, area.count.value);
    EXPECT_FALSE(area.count.valid);
    EXPECT_EQ("none", area.name.value);
    EXPECT_EQ(3, area.kind);
    // Because of Keep, Clear left both the value and the valid flag of sticky alone.
    EXPECT_EQ(77, area.sticky.value);
    EXPECT_TRUE(area.sticky.valid);
    EXPECT_EQ(1, area.GetIndex());  // the base state is not touched
}

TEST(AreaValues, CompareTakesTheComparedFieldsOnly) {
    SampleArea a(1), b(2);
    // Neither the instance index nor the valid flags take part in the comparison.
    EXPECT_TRUE(a == b);  // instance index and valid flags are not compared
    b.state.value = 5;    // read only: not compared
    b.count.valid = true;
    EXPECT_TRUE(a == b);
    b.kind = 9;  // a local value marked for Compare
    EXPECT_TRUE(a != b);
    b.kind = a.kind;
    // "None" differs from the default "none" only in case, and that is enough to differ.
    b.name.value = "None";  // texts compare exactly
    EXPECT_FALSE(a == b);

    // Both levels hold NaN, and the areas still differ because NaN never compares equal.
    a.level.value = b.level.value = std::numeric_limits<float>::quiet_NaN();
    b.name.value = a.name.value;
    EXPECT_FALSE(a == b);  // a NaN equals nothing
}

TEST(AreaValues, CopyTakesValuesAndIndexButNotFlagsOrBaseState) {
    SampleArea source(6);
    source.count = {41, true};
    source.state = {2, true};
    source.mac.value = {1, 2, 3, 4, 5, 6};
    source.kind = 4;
    source.sticky.value = 12;

    SampleArea target(1);
    target.count.valid = false;
    // Assignment copies the values, including read-only state, MAC and the local kind, and it
    // copies the index. The target's valid flag is not taken from the source.
    target = source;
    EXPECT_EQ(41, target.count.value);
    EXPECT_FALSE(target.count.valid);
    EXPECT_EQ(2, target.state.value);
    EXPECT_EQ(source.mac.value, target.mac.value);
    EXPECT_EQ(4, target.kind);
    EXPECT_EQ(6, target.GetIndex());
    EXPECT_TRUE(target == source);

    const SampleArea constructed(source);
    EXPECT_EQ(41, constructed.count.value);
    EXPECT_FALSE(constructed.count.valid);  // a copy's flags start false
    EXPECT_EQ(6, constructed.GetIndex());
}

TEST(AreaValues, FoldResultAndFinalResult) {
    SampleArea area;
    bool valid = true;
    area.ResetStatus();
    // An unsupported code returns false, clears the flag and leaves the final result at 0xE005. A
    // later success turns it into -13.
    EXPECT_FALSE(area.FoldResult(0xE007, &valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(0xE005, area.GetFinalResult());
    EXPECT_FALSE(area.FoldResult(1, &valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(-13, area.GetFinalResult());
    // -8 returns true, the answer that ends the chain, and clears the flag. ResetStatus brings the
    // final result back to 1.
    EXPECT_TRUE(area.FoldResult(-8, &valid));
    EXPECT_FALSE(valid);
    area.ResetStatus();
    EXPECT_EQ(1, area.GetFinalResult());
}

// ---------------------------------------------------------------------------------------------
// Block reads, conditional fields, the field listing

// A record read as one 16-byte block, and one field outside it.
class BlockArea : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF2400000;
    MMValue<std::int32_t> a;
    MMValue<float> b;
    MMValue<std::uint16_t> c;
    MMValue<std::string> d;
    MMValue<std::int32_t> outside;
    MMValue<std::int32_t> notRead;

    BlockArea() { Clear(); }
    CMM_AREA_COPY(BlockArea)

protected:
    void Layout(MMFields& f) override {
        // Fields declared between Block and EndBlock are decoded by offset from one 16-byte read.
        // They are still written one by one.
        f.Block(kBase, 16);
        f.Long(kBase + 0x00, "A", a, mm::Rw, 1);
        f.Float(kBase + 0x04, "B", b);
        f.Word(kBase + 0x08, "C", c);
        // The 6-byte text at 0x0A ends exactly at the block's end of 0x10.
        f.String(kBase + 0x0A, 6, "D", d);
        f.EndBlock();
        f.Long(kBase + 0x20, "Outside", outside);
        // Wr without Rd: the field is written, compared and copied, but never read.
        f.Long(kBase + 0x24, "Not read", notRead, mm::Wr | mm::Cmp | mm::Cpy);
    }
};

TEST_F(AreaBaseTest, ABlockIsReadInOneRequestAndDecodedByOffset) {
    const std::uint32_t base = BlockArea::kBase;
    device.SetQuadlet(base, 0x12345678);
    device.SetFloat(base + 4, 0.5f);
    device.SetU16(base + 8, 300);
    device.SetText(base + 0x0A, "abcdef", 6);
    device.SetQuadlet(base + 0x20, 77);

    BlockArea area;
    ASSERT_EQ(1, area.Read(&client));
    // One block read and one read for the field outside it. The write-only field is not read.
    EXPECT_EQ((std::vector<std::string>{R(base, 16), R(base + 0x20, 4)}), Requests());
    EXPECT_EQ(0x12345678, area.a.value);
    EXPECT_EQ(0.5f, area.b.value);
    EXPECT_EQ(300, area.c.value);
    EXPECT_EQ("abcdef", area.d.value);
    EXPECT_TRUE(area.a.valid && area.b.valid && area.c.valid && area.d.valid);
    EXPECT_EQ(77, area.outside.value);

    // The write goes field by field, the write-only field included.
    device.ClearLog();
    ASSERT_EQ(1, area.Write(&client));
    EXPECT_EQ((std::vector<std::string>{W(base, 4), W(base + 4, 4), W(base + 8, 2),
                                        W(base + 0x0A, 6), W(base + 0x20, 4), W(base + 0x24, 4)}),
              Requests());

    // An unsupported block leaves its fields at their defaults.
    device.SetReadRcode(base, base + 15, 5);
    // The block is unsupported but the field outside it answered, so the result is partly
    // supported. The block's fields keep their defaults, for example 1 for a.
    EXPECT_EQ(-13, area.Read(&client));
    EXPECT_EQ(1, area.a.value);
    EXPECT_FALSE(area.a.valid || area.b.valid || area.c.valid || area.d.valid);
    EXPECT_TRUE(area.outside.valid);
}

// A field that exists only for some kinds, a value read at an address just read, and a field
// that a unit type lacks.
class ConditionalArea : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF2500000;
    MMValue<std::int32_t> kind;
    MMValue<std::int32_t> extra;
    MMValue<std::uint32_t> watched;
    MMValue<std::int32_t> current;
    MMValue<std::int32_t> optional;
    std::string derived;
    bool hasOptional = true;

    ConditionalArea() { Clear(); }
    CMM_AREA_COPY(ConditionalArea)

protected:
    void Layout(MMFields& f) override {
        f.Long(kBase, "Kind", kind);
        // When is decided while the chain runs, so it sees the kind read just before. The extra
        // word is read only for kind 11.
        f.When(kind.value == 11).Long(kBase + 4, "Extra", extra);
        f.Dword(kBase + 8, "Watched address", watched);
        // Runs at this point in the chain, after the watched address has been read or has failed.
        f.OnRead([&] { derived = watched.valid ? "watched" : "none"; });
        // The address of this read is the value just read, and the read happens only if that value
        // is valid.
        f.When(watched.valid).Long(watched.value, "Current", current, mm::Ro);
        // When hasOptional is false, the field folds as unsupported without sending a request.
        f.SupportedIf(hasOptional).Long(kBase + 12, "Optional", optional);
    }
};

TEST_F(AreaBaseTest, ConditionalFieldsFollowTheValuesJustRead) {
    const std::uint32_t base = ConditionalArea::kBase;
    device.SetQuadlet(base, 11);
    device.SetQuadlet(base + 8, 0xF2600000);
    device.SetQuadlet(0xF2600000, 55);

    ConditionalArea area;
    ASSERT_EQ(1, area.Read(&client));
    EXPECT_EQ((std::vector<std::string>{R(base, 4), R(base + 4, 4), R(base + 8, 4),
                                        R(0xF2600000, 4), R(base + 12, 4)}),
              Requests());
    EXPECT_EQ(55, area.current.value);
    EXPECT_EQ("watched", area.derived);

    // Another kind has no extra word; an unsupported watched address skips the current value;
    // a field the unit lacks folds as unsupported without a request.
    device.SetQuadlet(base, 4);
    // Code 7 makes the watched address unsupported. The current value is skipped and derived
    // becomes "none".
    device.SetReadRcode(base + 8, base + 11, 7);
    area.hasOptional = false;
    device.ClearLog();
    EXPECT_EQ(-13, area.Read(&client));
    EXPECT_EQ((std::vector<std::string>{R(base, 4), R(base + 8, 4)}), Requests());
    EXPECT_FALSE(area.current.valid);
    EXPECT_FALSE(area.optional.valid);
    EXPECT_EQ("none", area.derived);

    device.ClearLog();
    // Kind 4 skips the extra word on Write too. The read-only current value and the unsupported
    // optional field send nothing.
    area.kind.value = 4;
    EXPECT_EQ(-13, area.Write(&client));
    EXPECT_EQ((std::vector<std::string>{W(base, 4), W(base + 8, 4)}), Requests());
}

// The shape of the event areas: a read that precedes the record and must not count as the
// area's success, a value derived after the chain, and a command word after the write.
class HookArea : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF2700000;
    static constexpr std::uint32_t kPrefix = 0xF0D80000;
    static constexpr std::uint32_t kCommand = 0xF2780000;
    MMValue<std::uint64_t> prefix;
    MMValue<std::int32_t> a;
    MMValue<std::int32_t> b;
    std::int32_t sum = 0;
    bool refuseWrite = false;

    HookArea() { Clear(); }
    CMM_AREA_COPY(HookArea)

protected:
    void Layout(MMFields& f) override {
        // The prefix and the sum are copied but not compared.
        f.Local("Prefix", prefix, mm::Cpy);
        f.Local("Sum", sum, mm::Cpy);
        f.Long(kBase, "A", a);
        f.Long(kBase + 4, "B", b);
    }
    bool OnReadStart(TlvFrellIoMemMap* client) override {
        // ReadField returns true only when the chain must stop, and then the hook stops the Read
        // as well. A successful prefix is otherwise wiped from the tally by MarkNothingSucceeded,
        // so a wholly unsupported record still gives 0xE005.
        if (ReadField(client, kPrefix, &prefix.value, &prefix.valid)) return true;
        MarkNothingSucceeded();
        return false;
    }
    bool OnReadDone(TlvFrellIoMemMap*) override {
        // Runs after the chain, so a and b hold the values just read. It returns false, which
        // leaves the result as the chain left it.
        sum = a.value + b.value;
        return false;
    }
    // When refuseWrite is set, Fail records -1, and its true return stops the write before any
    // request.
    bool OnWriteStart(TlvFrellIoMemMap*) override { return refuseWrite && Fail(-1); }
    bool OnWriteDone(TlvFrellIoMemMap* client) override {
        bool valid = false;
        // After the fields, a command word of 1 is written at kCommand.
        return WriteField(client, kCommand, std::uint32_t{1}, &valid);
    }
};

TEST_F(AreaBaseTest, HooksRunAroundTheFieldChain) {
    const std::uint32_t base = HookArea::kBase;
    device.SetQuadlet(base, 2);
    device.SetQuadlet(base + 4, 3);
    HookArea area;
    ASSERT_EQ(1, area.Read(&client));
    EXPECT_EQ(5, area.sum);
    // The hook's 8-byte prefix read comes before the record's fields.
    EXPECT_EQ((std::vector<std::string>{R(HookArea::kPrefix, 8), R(base, 4), R(base + 4, 4)}), Requests());

    // The read before the record does not make an unsupported record a partly supported one.
    device.SetReadRcode(base, base + 7, 5);
    EXPECT_EQ(0xE005, area.Read(&client));
    // The prefix read succeeded, but it did not make the result partly supported.
    EXPECT_TRUE(area.prefix.valid);

    device.ClearLog();
    ASSERT_EQ(1, area.Write(&client));
    EXPECT_EQ((std::vector<std::string>{W(base, 4), W(base + 4, 4), W(HookArea::kCommand, 4)}),
              Requests());

    area.refuseWrite = true;
    device.ClearLog();
    EXPECT_EQ(-1, area.Write(&client));
    EXPECT_EQ(0u, device.RequestCount());
}

TEST(AreaListing, DescribeFieldsGivesLabelsAddressesAndCurrentValues) {
    SampleArea area(2);
    area.count = {12, true};
    // Each entry carries the label, the address, a pointer to the current value and its valid
    // flag, taken from the same Layout that Read uses.
    const auto fields = area.DescribeFields();
    ASSERT_EQ(12u, fields.size());  // the local value is not listed
    EXPECT_EQ("Count", fields[0].label);
    EXPECT_EQ(SampleArea::Rec(2), fields[0].address);
    EXPECT_EQ(12, *static_cast<const std::int32_t*>(fields[0].value));
    EXPECT_TRUE(fields[0].valid);
    EXPECT_EQ(MMKind::Protected, fields[10].kind);
    // The protected IP address is listed with its separate write address and the Ip4 flag.
    EXPECT_EQ(SampleArea::IpWrite(2), fields[10].writeAddress);
    EXPECT_TRUE(fields[10].flags & mm::Ip4);
    SampleArea unset;  // index -1: listed at record 0, not below the table
    EXPECT_EQ(SampleArea::Rec(0), unset.DescribeFields()[0].address);

    ChainArea chain;
    // The label "Value %d" is filled in with k, so the fourth entry reads "Value 3".
    EXPECT_EQ("Value 3", chain.DescribeFields()[3].label);

    ConditionalArea conditional;  // kind 0: the extra word and the current value are not shown
    EXPECT_EQ(3u, conditional.DescribeFields().size());
}

// A table outside the area names a member and gets the declaration Write sends for it.
MMValue<bool>& CommunityTrap(CMM_SNMPAgent& a) { return a.communities[0].trap; }

TEST(AreaListing, WrittenFieldIsTheDeclarationWriteSendsForAMember) {
    // Found whatever When says now (kind 0 hides the extra word); record 0 of an unset index.
    const MMFieldInfo extra = MMFieldOf<&ConditionalArea::extra>::Written();
    EXPECT_EQ(MMKind::Long, extra.kind);
    EXPECT_EQ(ConditionalArea::kBase + 4, extra.address);
    EXPECT_EQ(SampleArea::Rec(0) + 0x14, MMFieldOf<&SampleArea::name>::Written().address);
    EXPECT_EQ(8, MMFieldOf<&SampleArea::name>::Written().width);

    // A member written in two forms: the nth in the order Write sends them.
    const MMFieldInfo shortForm = MMFieldOf<&CMM_PPP::outgoingPassword, CMM_PPP::kShortForm>::Written();
    const MMFieldInfo longForm = MMFieldOf<&CMM_PPP::outgoingPassword, CMM_PPP::kLongForm>::Written();
    EXPECT_EQ(CMM_PPP::kOutgoingPasswordShort, shortForm.address);
    EXPECT_EQ(CMM_PPP::kShortTextBytes, shortForm.width);
    EXPECT_EQ(CMM_PPP::kOutgoingPasswordLong, longForm.address);
    EXPECT_EQ(CMM_PPP::kLongTextBytes, longForm.width);

    // A member inside a record, picked by a function.
    const MMFieldInfo trap = MMFieldOf<&CommunityTrap>::Written();
    EXPECT_EQ(MMKind::Bool, trap.kind);
    EXPECT_EQ(CMM_SNMPAgent::kCommunityAddress + CMM_SNMPAgent::kCommunityTrapOffset, trap.address);

    // Not written (read only), or no further form: no field.
    EXPECT_EQ(MMKind::Local, MMFieldOf<&SampleArea::state>::Written().kind);
    EXPECT_EQ(0u, MMFieldOf<&SampleArea::state>::Written().address);
    // phoneNumber has no second written form, so asking for form 1 gives address 0.
    EXPECT_EQ(0u, (MMFieldOf<&CMM_PPP::phoneNumber, 1>::Written().address));
}

// ---------------------------------------------------------------------------------------------
// The codec of every field kind, and the value texts

using HostValue = std::variant<std::int32_t, std::uint32_t, float, std::uint16_t, std::uint8_t, bool,
                               std::uint64_t, std::string, std::array<std::uint8_t, 6>>;

struct CodecCase {
    const char* name;
    MMKind kind;
    std::uint16_t declared;  // the width a declaration gives (counts for the n-byte kinds)
    // Such as MinusOneNa, which decides whether a -1 is available.
    unsigned flags;
    Bytes device;            // what the device holds
    HostValue value;         // what it decodes to
    bool available;          // false: the -1 rule marks it not available
    // The bytes a read takes from the device.
    std::uint16_t readWidth;
    // The bytes a write sends. These differ only for Protected, which reads 4 and writes 8.
    std::uint16_t writeWidth;
    // For example, a bool read from any byte is sent back as 0, 0, 0, 1, and a text is sent padded
    // with zeros after its end.
    Bytes written;           // how the value is sent; empty: the same bytes as read
};

TEST(AreaCodec, EveryKindDecodesEncodesAndKnowsItsWidth) {
    using A6 = std::array<std::uint8_t, 6>;
    const CodecCase cases[] = {
        {"long", MMKind::Long, 4, 0, {0xFF, 0xFF, 0xFF, 0xFE}, std::int32_t{-2}, true, 4, 4, {}},
        {"long -1 kept", MMKind::Long, 4, 0, {0xFF, 0xFF, 0xFF, 0xFF}, std::int32_t{-1}, true, 4, 4, {}},
        {"long -1 not available", MMKind::Long, 4, mm::MinusOneNa, {0xFF, 0xFF, 0xFF, 0xFF},
         std::int32_t{-1}, false, 4, 4, {}},
        {"long -2 under the rule", MMKind::Long, 4, mm::MinusOneNa, {0xFF, 0xFF, 0xFF, 0xFE},
         std::int32_t{-2}, true, 4, 4, {}},
        {"dword -1 not available", MMKind::Dword, 4, mm::MinusOneNa, {0xFF, 0xFF, 0xFF, 0xFF},
         std::uint32_t{0xFFFFFFFF}, false, 4, 4, {}},
        {"dword", MMKind::Dword, 4, 0, {0xC0, 0xA8, 0x01, 0x02}, std::uint32_t{0xC0A80102}, true, 4, 4, {}},
        {"float", MMKind::Float, 4, mm::MinusOneNa, {0xC0, 0x10, 0, 0}, -2.25f, true, 4, 4, {}},
        {"word", MMKind::Word, 2, 0, {0x07, 0xE8}, std::uint16_t{2024}, true, 2, 2, {}},
        {"byte", MMKind::Byte, 1, 0, {12}, std::uint8_t{12}, true, 1, 1, {}},
        {"bool, last byte", MMKind::Bool, 4, 0, {0, 0, 0, 1}, true, true, 4, 4, {}},
        {"bool, any byte", MMKind::Bool, 4, 0, {0, 0x80, 0, 0}, true, true, 4, 4, {0, 0, 0, 1}},
        {"bool, none", MMKind::Bool, 2, 0, {0, 0}, false, true, 2, 2, {}},
        {"int64, high quadlet first", MMKind::Int64, 8, 0, {0, 0, 0, 1, 0, 0, 0, 2},
         (std::uint64_t{1} << 32) + 2, true, 8, 8, {}},
        {"text filling its field", MMKind::String, 8, 0, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
         std::string("ABCDEFGH"), true, 8, 8, {}},
        {"text up to its zero", MMKind::String, 5, 0, {'a', 'b', 0, 'c', 'd'}, std::string("ab"),
         true, 5, 5, {'a', 'b', 0, 0, 0}},
        {"bytes", MMKind::Bytes, 6, 0, {1, 2, 3, 4, 5, 6}, A6{1, 2, 3, 4, 5, 6}, true, 6, 6, {}},
        {"bytes reversed", MMKind::BytesReversed, 6, 0, {1, 2, 3, 4, 5, 6}, A6{6, 5, 4, 3, 2, 1},
         true, 6, 6, {}},
        {"protected: value, then its complement", MMKind::Protected, 8, 0, {0xC0, 0xA8, 0x01, 0x02},
         std::uint32_t{0xC0A80102}, true, 4, 8, {0xC0, 0xA8, 0x01, 0x02, 0x3F, 0x57, 0xFE, 0xFD}},
        {"protected -1 not available", MMKind::Protected, 8, mm::MinusOneNa, {0xFF, 0xFF, 0xFF, 0xFF},
         std::uint32_t{0xFFFFFFFF}, false, 4, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.readWidth, mm::ReadWidth(c.kind, c.declared));
        EXPECT_EQ(c.writeWidth, mm::WriteWidth(c.kind, c.declared));
        ASSERT_EQ(c.readWidth, c.device.size());

        HostValue decoded = c.value;
        // The decode target is reset to a value-initialized value of the same type, so a match
        // shows the decoder filled it.
        std::visit([](auto& v) { v = {}; }, decoded);
        // Decode and Encode take untyped pointers to the active alternative.
        void* target = std::visit([](auto& v) -> void* { return &v; }, decoded);
        EXPECT_EQ(c.available, mm::Decode(c.kind, c.flags, c.device.data(), c.declared, target));
        EXPECT_EQ(c.value, decoded);

        // Filled with 0xAA so that any byte the encoder leaves unwritten shows up in the
        // comparison.
        Bytes sent(c.writeWidth, 0xAA);
        const void* source = std::visit([](const auto& v) -> const void* { return &v; }, c.value);
        mm::Encode(c.kind, source, c.declared, sent.data());
        // An empty written column means the value goes back as exactly the bytes it was read from.
        EXPECT_EQ(c.written.empty() ? c.device : c.written, sent);
    }
    // A local value has no device form.
    EXPECT_EQ(0u, mm::ReadWidth(MMKind::Local, 4));
    EXPECT_EQ(0u, mm::WriteWidth(MMKind::Local, 4));
}

TEST(AreaValueText, NaNAndCodeTextsStayInsideTheirTable) {
    EXPECT_TRUE(IsNaN(std::numeric_limits<float>::quiet_NaN()));
    // IsNaN also treats infinity as not a number, while the largest finite float is not.
    EXPECT_TRUE(IsNaN(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(IsNaN(std::numeric_limits<float>::max()));

    static const char* const kTexts[] = {"zero", "one"};
    EXPECT_STREQ("one", TableText(kTexts, 1));
    // An index outside the table, such as 2 or -1, gives an empty text unless a fallback text is
    // passed.
    EXPECT_STREQ("", TableText(kTexts, 2));
    EXPECT_STREQ("", TableText(kTexts, -1));
    EXPECT_STREQ("none", TableText(kTexts, 0xFFFFFFFFu, "none"));
    // 2^32 is rejected instead of wrapping to index 0.
    EXPECT_STREQ("none", TableText(kTexts, std::int64_t{1} << 32, "none"));
    EXPECT_EQ("zero", TableTextOrCode(kTexts, 0u));
    // A value outside the table is shown as its number in angle brackets.
    EXPECT_EQ("<2>", TableTextOrCode(kTexts, 2));
    EXPECT_EQ("<-1>", TableTextOrCode(kTexts, 0xFFFFFFFFu));  // the device's signed quadlet
    EXPECT_EQ("<-2147483648>", UnknownCodeText(std::numeric_limits<std::int32_t>::min()));
}

}  // namespace
