// The scratch-pad element tables: the texts of every view and the refusals of texts that do not
// parse, the block reads with their flags against the simulator, the write of the ticked
// elements, the string slots' count rules, and the load and store of the tag database's objects.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

#include "memmap/client/DeviceErrorText.h"
#include "model/CVNXStorage.h"
#include "model/TlvScratchPadTable.h"
#include "sim/ScratchPadBehaviour.h"
#include "support/RecordingClock.h"
#include "support/RecordingUiHooks.h"
#include "support/SimulatorClient.h"

namespace {

using namespace scratchpad;
using devsim::ScratchPadBehaviour;
using testsupport::R;
using testsupport::W;

// Creates an empty table of the given kind through the factory; each test makes its own.
std::unique_ptr<TlvScratchPadTable> Make(Kind kind) { return TlvScratchPadTable::Create(kind); }

// One typed text and the view it is typed in, with either the text shown afterwards or the reason
// it was refused.
struct TextCase {
    Kind kind;
    int view;
    const char* typed;
    const char* shown;   // the text after taking it; null: refused
    const char* reason;  // the refusal's reason
};

TEST(ScratchPadTableTest, TextsAreTakenInTheirViewOrRefused) {
    // 2147483648 is one past the largest 32-bit integer. Hex shows eight upper-case digits after
    // "0x ", so 1a becomes 0x 0000001A, and nine digits are out of range. Binary needs 32 digits,
    // all 0 or 1. Floats are refused beyond the float range (1e39), at magnitudes below 1.2e-38
    // such as 1e-50 and -1e-40, and as nan. They are shown shortest, so 0.333333343 becomes
    // 0.33333334. 64-bit hex groups two eight-digit halves.
    const TextCase cases[] = {
        {Kind::Integers, kDecimal, " -17 ", "-17", nullptr},
        {Kind::Integers, kDecimal, "+2147483647", "2147483647", nullptr},
        {Kind::Integers, kDecimal, "2147483648", nullptr, kOutOfRange},
        {Kind::Integers, kDecimal, "12abc", nullptr, kNotANumber},
        {Kind::Integers, kDecimal, "", nullptr, kNotANumber},
        {Kind::Integers, kHex, "0x FFFFFFFF", "0x FFFFFFFF", nullptr},
        {Kind::Integers, kHex, "1a", "0x 0000001A", nullptr},
        {Kind::Integers, kHex, "1FFFFFFFF", nullptr, kOutOfRange},
        {Kind::Integers, kHex, "G1", nullptr, kNotANumber},
        {Kind::Integers, kBinary, "10000000  00000000  00000000  00000001", "10000000  00000000  00000000  00000001",
         nullptr},
        {Kind::Integers, kBinary, "1000000000000000000000000000001", nullptr, kNotBinary},
        {Kind::Integers, kBinary, "20000000000000000000000000000001", nullptr, kNotBinary},
        {Kind::Floats, kDecimal, "0.333333343", "0.33333334", nullptr},
        {Kind::Floats, kDecimal, "-1.5e3", "-1500", nullptr},
        {Kind::Floats, kDecimal, "2.5abc", nullptr, kNotANumber},
        {Kind::Floats, kDecimal, "abc", nullptr, kNotANumber},
        {Kind::Floats, kDecimal, "1e39", nullptr, kOutOfRange},
        {Kind::Floats, kDecimal, "-1e39", nullptr, kOutOfRange},
        {Kind::Floats, kDecimal, "1e-50", nullptr, kOutOfRange},
        {Kind::Floats, kDecimal, "-1e-40", nullptr, kOutOfRange},
        {Kind::Floats, kDecimal, "1.2e-38", "1.2e-38", nullptr},
        {Kind::Floats, kDecimal, "nan", nullptr, kOutOfRange},
        {Kind::Integers64, kDecimal, "9223372036854775807", "9223372036854775807", nullptr},
        {Kind::Integers64, kDecimal, "4294967296", "4294967296", nullptr},
        {Kind::Integers64, kDecimal, "9223372036854775808", nullptr, kOutOfRange},
        {Kind::Integers64, kHex, "FFFFFFFF  FFFFFFFF", "0x FFFFFFFF  FFFFFFFF", nullptr},
        {Kind::Integers64, kHex, "1  00000000", "0x 00000001  00000000", nullptr},
        {Kind::Integers64, kHex, "1 FFFFFFFF FFFFFFFF", nullptr, kOutOfRange},
        {Kind::Strings, kDecimal, "Pump, 1", "Pump, 1", nullptr},
    };
    for (const TextCase& c : cases) {
        auto table = Make(c.kind);
        bool changed = false;
        std::string reason;
        // Element 1 is typed with the tag-database rules off; TakeText fills `changed` and
        // `reason`.
        const bool taken = table->TakeText(1, c.typed, c.view, false, &changed, &reason);
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(c.shown != nullptr, taken) << reason;
        if (taken) {
            EXPECT_EQ(c.shown, table->Text(1, c.view));
            EXPECT_TRUE(table->IsModified(1));
        } else {
            EXPECT_EQ(c.reason, reason);
            EXPECT_FALSE(table->IsModified(1));
            EXPECT_FALSE(changed);
        }
    }
}

TEST(ScratchPadTableTest, ViewsShowOneValueInEachForm) {
    auto integers = Make(Kind::Integers);
    // Null is accepted for both out-arguments. -1 shows as all ones in hex and binary, while
    // element 1, never typed, shows 0.
    ASSERT_TRUE(integers->TakeText(0, "-1", kDecimal, false, nullptr, nullptr));
    EXPECT_EQ("0x FFFFFFFF", integers->Text(0, kHex));
    EXPECT_EQ("11111111  11111111  11111111  11111111", integers->Text(0, kBinary));
    EXPECT_EQ("0", integers->Text(1, kDecimal));
    auto wide = Make(Kind::Integers64);
    ASSERT_TRUE(wide->TakeText(0, "-1", kDecimal, false, nullptr, nullptr));
    EXPECT_EQ("0x FFFFFFFF  FFFFFFFF", wide->Text(0, kHex));
    EXPECT_EQ("-1", wide->Text(0, kDecimal));
    EXPECT_EQ("0x 00000000  00000000", wide->Text(1, kHex));
}

TEST(ScratchPadTableTest, SameValueIsNotModifiedAndStringsCompareCase) {
    auto floats = Make(Kind::Floats);
    // Preset to true so the check sees TakeText clear it: 0.0 equals the element's starting value,
    // so nothing changes.
    bool changed = true;
    ASSERT_TRUE(floats->TakeText(2, "0.0", kDecimal, false, &changed, nullptr));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(floats->IsModified(2));

    auto strings = Make(Kind::Strings);
    ASSERT_TRUE(strings->TakeText(0, "Pump", kDecimal, false, &changed, nullptr));
    EXPECT_TRUE(changed);
    EXPECT_EQ(4, strings->Length(0));
    ASSERT_TRUE(strings->TakeText(0, "Pump", kDecimal, false, &changed, nullptr));
    EXPECT_FALSE(changed);
    // "PUMP" counts as a change from "Pump", so the comparison is case-sensitive.
    ASSERT_TRUE(strings->TakeText(0, "PUMP", kDecimal, false, &changed, nullptr));
    EXPECT_TRUE(changed);

    // At most 128 bytes, never cut; the tag database cannot hold commas and line breaks, and
    // reads a string without its leading blanks.
    std::string reason;
    // 128 bytes pass even with the tag-database rules on, while 129 are refused with kTooLong and
    // the element keeps its 128 a's.
    EXPECT_TRUE(strings->TakeText(1, std::string(128, 'a'), kDecimal, true, nullptr, &reason));
    EXPECT_FALSE(strings->TakeText(1, std::string(129, 'a'), kDecimal, false, nullptr, &reason));
    EXPECT_EQ(kTooLong, reason);
    EXPECT_EQ(std::string(128, 'a'), strings->Text(1, kDecimal));
    // Each text is refused only under the tag-database rules (fourth argument true) and taken
    // without them. The texts hold commas and line breaks, other control characters including NUL
    // and DEL, or leading blanks.
    const std::pair<std::string, const char*> refused[] = {
        {"a,b", kNotInFile}, {"a\rb", kNotInFile}, {"a\nb", kNotInFile},
        {"a\tb", kControlNotInFile}, {std::string("a\0b", 3), kControlNotInFile}, {"a\x7F" "b", kControlNotInFile},
        {"  Pad", kLeadingBlankNotInFile}, {" ", kLeadingBlankNotInFile},
    };
    for (const auto& [text, why] : refused) {
        EXPECT_FALSE(strings->TakeText(2, text, kDecimal, true, nullptr, &reason)) << text;
        EXPECT_EQ(why, reason);
        EXPECT_TRUE(strings->TakeText(2, text, kDecimal, false, nullptr, &reason)) << text;
    }
}

TEST(ScratchPadTableTest, AddressesOfEveryKind) {
    // Integer element 5 is at 0xF0D81000 + 4 × 5 = 0xF0D81014. Element 1024 starts the next block
    // at 0xF0DA0000, and 3072 lies 2048 × 4 = 0x2000 bytes further. Floats follow the same layout
    // from 0xF0DC0000. 64-bit element 3 is 8 × 3 = 0x18 into its block. String slot 1 is at
    // 0xF0D83084, two bytes into the 130-byte slot that starts at 0xF0D83082.
    EXPECT_EQ("0xFFFF F0DA 0000", AddressText(Make(Kind::Integers)->Address(1024)));
    EXPECT_EQ("0xFFFF F0DA 2000", AddressText(Make(Kind::Integers)->Address(3072)));
    EXPECT_EQ(0xF0D81014u, Make(Kind::Integers)->Address(5));
    EXPECT_EQ(0xF0DC0000u, Make(Kind::Floats)->Address(1024));
    EXPECT_EQ(0xF0DC2000u, Make(Kind::Floats)->Address(3072));
    EXPECT_EQ(0xF0DE0018u, Make(Kind::Integers64)->Address(3));
    EXPECT_EQ(0xF0D83084u, Make(Kind::Strings)->Address(1));
}

// --- against the simulator

class ScratchPadDeviceTest : public testsupport::SimulatorClientTest<> {
protected:
    // Records requested sleeps instead of sleeping, so WriteTicked's pause can be checked.
    testsupport::RecordingClock clock;
};

TEST_F(ScratchPadDeviceTest, BlockReadsSetTheFlagsByWhatTheDeviceAnswers) {
    // Elements 5, 1024 and 3073, one in each of the three blocks.
    device.SetQuadlet(ScratchPadBehaviour::kIntegers + 4 * 5, 55);
    device.SetQuadlet(ScratchPadBehaviour::kIntegersSecond, static_cast<std::uint32_t>(-1024));
    device.SetQuadlet(ScratchPadBehaviour::kIntegersThird + 4, 3073);
    auto table = Make(Kind::Integers);
    ASSERT_EQ(1, table->Read(client));
    EXPECT_EQ(10240, table->Listed());
    EXPECT_EQ("55", table->Text(5, kDecimal));
    EXPECT_EQ("-1024", table->Text(1024, kDecimal));
    EXPECT_EQ("3073", table->Text(3073, kDecimal));
    // Three block reads, each cut by the client into requests of 1024 bytes.
    const auto log = Requests();
    // The blocks cover elements 0–1023, 1024–3071 and 3072–10239, which is 4096, 8192 and 28672
    // bytes. That makes 4 + 8 + 28 = 40 requests, with log[4] and log[12] the first requests of
    // blocks two and three.
    ASSERT_EQ(40u, log.size());
    EXPECT_EQ(R(0xF0D81000, 1024), log[0]);
    EXPECT_EQ(R(0xF0DA0000, 1024), log[4]);
    EXPECT_EQ(R(0xF0DA2000, 1024), log[12]);

    // A device without the second block: partly supported, the first block only.
    device.SetReadRcode(ScratchPadBehaviour::kIntegersSecond, ScratchPadBehaviour::kIntegersEnd,
                        devsim::kRcodeUnsupportedArea);
    // Only the first block's 1024 elements are listed, and for integers a partly supported read
    // still counts as a success.
    EXPECT_EQ(kMemMapPartlySupported, table->Read(client));
    EXPECT_TRUE(table->ReadSucceeded(kMemMapPartlySupported));
    EXPECT_EQ(1024, table->Listed());

    // Without the scratch pad at all the read fails.
    device.SetReadRcode(ScratchPadBehaviour::kIntegers, ScratchPadBehaviour::kIntegers + 0xFFF,
                        devsim::kRcodeUnsupportedArea);
    // The second block's refusal is still in place; now the first block is refused as well.
    EXPECT_EQ(kMemMapNotSupported, table->Read(client));
    EXPECT_FALSE(table->ReadSucceeded(kMemMapNotSupported));
}

TEST_F(ScratchPadDeviceTest, ThirdBlockTimingOutFailsTheReadAfterTheSecond) {
    // A short timeout so that the unanswered third block fails quickly; the second block's values,
    // read before it, are kept.
    client.SetTimeout(200);
    device.AddFault({devsim::FaultKind::NoReply, std::nullopt, ScratchPadBehaviour::kIntegersThird,
                     ScratchPadBehaviour::kIntegersEnd, 0, 0});
    device.SetQuadlet(ScratchPadBehaviour::kIntegersSecond + 4, 1025);
    auto table = Make(Kind::Integers);
    EXPECT_EQ(kMemMapTimeout, table->Read(client));
    EXPECT_TRUE(table->HasSecondBlock());
    EXPECT_FALSE(table->HasThirdBlock());
    EXPECT_EQ("1025", table->Text(1025, kDecimal));
}

TEST_F(ScratchPadDeviceTest, TickedElementsAreWrittenOneByOneInOrderThenReadBack) {
    auto table = Make(Kind::Integers);
    ASSERT_EQ(1, table->Read(client));
    ASSERT_TRUE(table->TakeText(3072, "7", kDecimal, false, nullptr, nullptr));
    ASSERT_TRUE(table->TakeText(5, "-2", kDecimal, false, nullptr, nullptr));
    device.ClearLog();
    // The list names 3072 before 5, yet element 5 is written first: one four-byte write per
    // element in element order, then the read-back starting with the first block, with one
    // recorded pause of 250. -2 lands as 0xFFFFFFFE.
    const auto outcome = table->WriteTicked(client, {3072, 5}, clock);
    EXPECT_EQ(1, outcome.writeCode);
    EXPECT_EQ(1, outcome.readCode);
    const auto log = Requests();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(W(0xF0D81014, 4), log[0]);
    EXPECT_EQ(W(0xF0DA2000, 4), log[1]);
    EXPECT_EQ(R(0xF0D81000, 1024), log[2]);
    EXPECT_EQ((std::vector<std::uint32_t>{250}), clock.Sleeps());
    EXPECT_EQ(0xFFFFFFFEu, device.GetQuadlet(0xF0D81014));
    EXPECT_EQ(7u, device.GetQuadlet(0xF0DA2000));

    // A failure stops the writes; nothing is read back.
    device.SetWriteRcode(0xF0D81014, 0xF0D81017, devsim::kRcodeUnsupportedArea);
    device.ClearLog();
    // Element 5's write is refused, so element 6 is never written and no read-back follows.
    const auto failed = table->WriteTicked(client, {5, 6}, clock);
    EXPECT_EQ(kMemMapNotSupported, failed.writeCode);
    EXPECT_EQ((std::vector<std::string>{W(0xF0D81014, 4)}), Requests());
}

TEST_F(ScratchPadDeviceTest, FloatsAnd64BitIntegersGoToTheirAddresses) {
    auto floats = Make(Kind::Floats);
    ASSERT_TRUE(floats->TakeText(1024, "1.5", kDecimal, false, nullptr, nullptr));
    ASSERT_TRUE(floats->TakeText(3072, "-2", kDecimal, false, nullptr, nullptr));
    // Float elements 1024 and 3072 land at the same offsets as the integers, counted from the
    // float base.
    EXPECT_EQ(1, floats->WriteTicked(client, {1024, 3072}, clock).writeCode);
    EXPECT_EQ(1.5F, device.GetFloat(0xF0DC0000));
    EXPECT_EQ(-2.0F, device.GetFloat(0xF0DC2000));

    // 64-bit elements 0 and 1 hold -1 and 2^32, a value that does not fit a 32-bit element.
    ScratchPadBehaviour::SetInteger64(device, 0, -1);
    ScratchPadBehaviour::SetInteger64(device, 1, 4294967296LL);
    auto wide = Make(Kind::Integers64);
    ASSERT_EQ(1, wide->Read(client));
    EXPECT_EQ("0x FFFFFFFF  FFFFFFFF", wide->Text(0, kHex));
    EXPECT_EQ("4294967296", wide->Text(1, kDecimal));
    // The hex view accepts its own "0x " prefix and two-space grouping; the eight bytes are
    // written high byte first at element 3's address.
    ASSERT_TRUE(wide->TakeText(3, "0x 01020304  05060708", kHex, false, nullptr, nullptr));
    device.ClearLog();
    EXPECT_EQ(1, wide->WriteElement(client, 3));
    ASSERT_EQ((std::vector<std::string>{W(0xF0DE0018, 8)}), Requests());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), WriteData(0));
}

TEST_F(ScratchPadDeviceTest, StringSlotsKeepTheCountRulesAndWriteWholeSlots) {
    // Slot counts above 128 (200 and 0xFFFF) read as length 128. Slot 2 keeps its count of 10, but
    // its text stops at the NUL after "abc". Slot 3's bytes 0x01 and 0x7F show as ?.
    const std::string long200(128, 'L');
    ScratchPadBehaviour::SetStringSlot(device, 0, 200, long200);
    ScratchPadBehaviour::SetStringSlot(device, 1, 0xFFFF, "negative");
    ScratchPadBehaviour::SetStringSlot(device, 2, 10, std::string("abc\0defghij", 11));
    ScratchPadBehaviour::SetStringSlot(device, 3, 5, std::string{'a', '\x01', 'b', '\x7F', 'c'});
    auto strings = Make(Kind::Strings);
    ASSERT_EQ(1, strings->Read(client));
    // Eight reads of eight slots (1040 bytes, two requests each).
    const auto log = Requests();
    // Each read fetches eight 130-byte slots, 1040 bytes cut into 1024 and 16. Eight such reads
    // make 16 requests and cover 64 slots, and the third request starts at 0xF0D83000 + 0x410.
    ASSERT_EQ(16u, log.size());
    EXPECT_EQ(R(0xF0D83000, 1024), log[0]);
    EXPECT_EQ(R(0xF0D83410, 1024), log[2]);
    EXPECT_EQ(128, strings->Length(0));
    EXPECT_EQ(long200, strings->Text(0, 0));
    EXPECT_EQ(128, strings->Length(1));
    EXPECT_EQ(10, strings->Length(2));
    EXPECT_EQ("abc", strings->Text(2, 0));
    EXPECT_EQ("a?b?c", strings->Text(3, 0));
    // Unlike the integer table, the string table does not count a partly supported read as a
    // success.
    EXPECT_FALSE(strings->ReadSucceeded(kMemMapPartlySupported));

    ASSERT_TRUE(strings->TakeText(1, "Tank", 0, false, nullptr, nullptr));
    device.ClearLog();
    // The write covers slot 1 whole: 130 bytes from 0xF0D83082, holding a big-endian count of 4 in
    // the first two bytes, then the text, then zeros to the end.
    EXPECT_EQ(1, strings->WriteElement(client, 1));
    ASSERT_EQ((std::vector<std::string>{W(0xF0D83082, 130)}), Requests());
    const auto data = WriteData(0);
    EXPECT_EQ(0, data[0]);
    EXPECT_EQ(4, data[1]);
    EXPECT_EQ('T', data[2]);
    EXPECT_EQ(0, data[129]);
}

// --- the tag database

class ScratchPadStoreTest : public ::testing::Test {
protected:
    TlvDefinitionStore definitions;
    testsupport::RecordingUiHooks ui;
    // Declared after definitions and ui, which it is built from, so both exist before it is
    // constructed.
    CVNXStorage store{definitions, ui};
};

TEST_F(ScratchPadStoreTest, StoreReplacesOnlyTheListedElements) {
    // Adds one stored integer object for a unit and element; the objects of units 7 and 8 are kept
    // apart by Load and Store.
    auto stored = [this](int unit, int index, std::int32_t value) {
        auto object = std::make_unique<TlvScratchPadInteger>(unit, index);
        object->value = value;
        store.Objects<TlvScratchPadInteger>().Add(std::move(object));
    };
    stored(7, 5, 50);
    stored(7, 2000, 20000);
    stored(8, 5, 80);

    auto table = Make(Kind::Integers);
    // Element 5 loads as used with its value. Element 2000, though stored for unit 7, does not
    // load as used, and its object survives both Stores below.
    table->Load(store, 7);
    EXPECT_TRUE(table->IsUsed(5));
    EXPECT_FALSE(table->IsUsed(2000));
    EXPECT_EQ("50", table->Text(5, kDecimal));
    ASSERT_TRUE(table->TakeText(5, "51", kDecimal, false, nullptr, nullptr));
    ASSERT_TRUE(table->TakeText(6, "60", kDecimal, false, nullptr, nullptr));
    // Element 5 is used and modified, while element 6 is modified but unused, so only 6 is
    // reported. NumberList starts with "(" and separates numbers with ", ".
    EXPECT_EQ(std::vector<int>{6}, table->ModifiedUnused());
    EXPECT_EQ("(6", TlvScratchPadTable::NumberList(table->ModifiedUnused()));
    EXPECT_EQ("(3, 7", TlvScratchPadTable::NumberList({3, 7}));
    table->Store(store, 7);

    std::map<int, std::int32_t> unit7;
    for (const auto* object : store.Objects<TlvScratchPadInteger>().OfUnit(7)) unit7[object->index] = object->value;
    // Element 5 carries the new 51 and element 2000 keeps its object. The modified but unused
    // element 6 is not stored, and unit 8's object is untouched.
    EXPECT_EQ((std::map<int, std::int32_t>{{5, 51}, {2000, 20000}}), unit7);
    ASSERT_EQ(1u, store.Objects<TlvScratchPadInteger>().OfUnit(8).size());

    // Unused: the listed element goes, the other stays.
    table->SetUsed(5, false);
    table->Store(store, 7);
    ASSERT_EQ(1u, store.Objects<TlvScratchPadInteger>().OfUnit(7).size());
    EXPECT_EQ(2000, store.Objects<TlvScratchPadInteger>().OfUnit(7).front()->index);
}

TEST_F(ScratchPadStoreTest, StringsStoreTheirTexts) {
    auto table = Make(Kind::Strings);
    // Typed with the tag-database rules on and marked used so that Store writes it; reloading
    // gives back the text and its length of 9.
    ASSERT_TRUE(table->TakeText(63, "Last slot", 0, true, nullptr, nullptr));
    table->SetUsed(63, true);
    table->Store(store, 3);
    auto reloaded = Make(Kind::Strings);
    reloaded->Load(store, 3);
    EXPECT_TRUE(reloaded->IsUsed(63));
    EXPECT_EQ("Last slot", reloaded->Text(63, 0));
    EXPECT_EQ(9, reloaded->Length(63));
}

}  // namespace
