/*
 * Tests copying an I/O unit to the clipboard, using the fixture's memory clipboard and recording
 * UI hooks, and reading the bytes back with ReadIoUnitClipboardBundle. The fixture puts units,
 * analog points, PID loops and memory-map tags into the store, copies one unit, and compares the
 * bundle's 17 lists and its object list by name. The cases cover a unit on its own, the points,
 * loops and other units that a unit's loops reach, each clipboard failure's message, and bytes cut
 * short or changed, which must read as nothing or as a bundle that can be written again.
 */
#include "model/IoUnitClipboard.h"

#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/CVNXStorage.h"
#include "model/TlvPidLoop.h"
#include "support/MemoryClipboard.h"
#include "support/RecordingUiHooks.h"

using modeltest::ModelTest;

namespace {

// Builds model objects in the store of StoreModelTest; each helper adds one kind of object, so a
// test can state its layout in a few calls.
class IoUnitClipboard : public modeltest::StoreModelTest {
protected:
    void AddUnit(const char* name, int id, std::uint64_t type) {
        // The kDigital16 type key builds a digital unit; any other key builds an analog unit.
        if (type == modeltest::kDigital16)
            data.AddItem(MakeUnit<TlvDigitalIoUnit>(name, id, type).get());
        else
            data.AddItem(MakeUnit<TlvAnalogIoUnit>(name, id, type).get());
    }
    void AddAnalogPoint(const char* name, int id, int unit, int position) {
        // Every point made here is an analog input point at the given position on the given unit.
        Place(*MakePoint<TlvAnalogPoint>(name, id, unit, position, TlvModelMasks::kAnalogInputPoint, 12));
    }
    void AddLoop(const char* name, int id, int unit, int input, int setpointSource, int setpoint, int outputSource,
                 int output) {
        TlvPidLoop loop(1, &context);
        loop.SetName(name);
        loop.SetId(id);
        loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop.ioUnitId = unit;
        loop.input = static_cast<std::uint32_t>(input);
        // When a source is kFromHost, the matching number is a host value and not a point
        // reference. It pulls no point into a copy even when it equals a point's id, as b1 shows
        // below.
        loop.setpointSource = setpointSource;
        loop.setpoint = static_cast<std::uint32_t>(setpoint);
        loop.outputSource = outputSource;
        loop.outputPointId = output;
        data.AddItem(&loop);
    }
    void AddTag(int unit, std::uint32_t address) {
        // Tags go into the store's own memory-map list, not among data's items, and carry only
        // their unit id and address here.
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(unit);
        tag->SetAddress(address);
        store.MemMapTags().Add(std::move(tag));
    }

    // Alpha (1): points a0 (10), a1 (11); loops L1 (a0 in and out, setpoint from the host with
    // the bits of b1's id) and L2 (input b0 of Beta, setpoint a1, output from the host naming
    // b1). Beta (2): points b0 (20), b1 (21), loop L3 on b1. Tags of both units, interleaved.
    void BuildTwoUnits() {
        AddUnit("Alpha", 1, modeltest::kAnalogRack64);
        AddUnit("Beta", 2, modeltest::kAnalogRack64);
        // a1 is added before a0, yet the copied list has a0 first, so the bundle does not simply
        // follow the order in which points were added.
        AddAnalogPoint("a1", 11, 1, 1);
        AddAnalogPoint("a0", 10, 1, 0);
        AddAnalogPoint("b0", 20, 2, 0);
        AddAnalogPoint("b1", 21, 2, 1);
        AddLoop("L1", 30, 1, 10, TlvPidLoop::kFromHost, 21, TlvPidLoop::kFromPoint, 10);
        AddLoop("L2", 31, 1, 20, TlvPidLoop::kFromPoint, 11, TlvPidLoop::kFromHost, 21);
        // L3 belongs to Beta and reaches no point of Alpha, so copying Alpha leaves it out.
        AddLoop("L3", 32, 2, 21, TlvPidLoop::kFromHost, 0, TlvPidLoop::kFromHost, -1);
        AddTag(1, 0x100);
        AddTag(2, 0x200);
        // The tags interleave the units, so the copy must pick out one unit's tags while keeping
        // the store's order.
        AddTag(1, 0x300);
    }

    // Returns the bytes the memory clipboard holds for the bundle format after the copy. If the
    // unit is missing, the EXPECT fails and whatever that format held before is returned.
    std::vector<std::uint8_t> CopyUnit(int id) {
        auto unit = Fetch<TlvIoUnit>(id, TlvModelMasks::kIoUnits);
        EXPECT_NE(unit, nullptr);
        if (unit) unit->CopyToClipboard();
        return clipboard.formats[TlvCopyPasteItems::kClipboardFormat];
    }

    // The names of each of the 17 lists of a bundle, in list order.
    static std::vector<std::vector<std::string>> ListNames(const TlvCopyPasteItems& bundle) {
        std::vector<std::vector<std::string>> out;
        // Walks every list by position, so the result has one inner vector per list, empty lists
        // included.
        for (int i = 0; i < bundle.GetLists()->GetCount(); ++i) {
            out.emplace_back();
            const TlvSelkinItemList& list = *bundle.GetLists()->GetAt(i);
            for (int k = 0; k < list.GetCount(); ++k) out.back().push_back(list.GetAt(k)->GetName().str());
        }
        return out;
    }
    static std::vector<std::string> Names(const TlvCopyPasteItems& bundle, const TlvTypeMask& mask) {
        std::vector<std::string> out;
        // The list for the mask is dereferenced without a check, so the mask must map to a list of
        // the bundle.
        const TlvSelkinItemList& list = *bundle.GetLists()->GetListForMask(mask);
        for (int k = 0; k < list.GetCount(); ++k) out.push_back(list.GetAt(k)->GetName().str());
        return out;
    }
};

TEST_F(IoUnitClipboard, AUnitWithoutPointsGivesOneItemAndNothingElse) {
    AddUnit("Lone", 5, modeltest::kDigital16);
    // This tag belongs to unit 6, not 5, so it must stay out of the copy.
    AddTag(6, 0x100);
    const auto bytes = CopyUnit(5);
    auto bundle = ReadIoUnitClipboardBundle(bytes, &context);
    ASSERT_NE(bundle, nullptr);
    // Only list 0 holds the unit; the other sixteen lists stay empty.
    auto expected = std::vector<std::vector<std::string>>(17);
    expected[0] = {"Lone"};
    EXPECT_EQ(ListNames(*bundle), expected);
    EXPECT_TRUE(bundle->GetObjects().IsEmpty());
    // No message was shown, which is how the copy's success shows here.
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(IoUnitClipboard, TheCopyCarriesPointsLoopsAndThePointsAndUnitsTheLoopsUse) {
    BuildTwoUnits();
    const auto bytes = CopyUnit(1);
    auto bundle = ReadIoUnitClipboardBundle(bytes, &context);
    ASSERT_NE(bundle, nullptr);

    // Beta comes along because L2 reads b0 of Beta.
    EXPECT_EQ(Names(*bundle, TlvModelMasks::kIoUnits), (std::vector<std::string>{"Alpha", "Beta"}));
    // a0 once although its slot and both ends of L1 name it; b1 is named only by host values.
    EXPECT_EQ(Names(*bundle, TlvModelMasks::kAnalogPoints), (std::vector<std::string>{"a0", "a1", "b0"}));
    // L3 is Beta's own loop and is not copied with Alpha.
    EXPECT_EQ(Names(*bundle, TlvModelMasks::kPidLoops), (std::vector<std::string>{"L1", "L2"}));
    EXPECT_TRUE(Names(*bundle, TlvModelMasks::kDigitalPoints).empty());
    // Only this unit's tags, in the store's order.
    ASSERT_EQ(bundle->GetObjects().GetCount(), 2);
    EXPECT_EQ(dynamic_cast<const TlvMemMapTag*>(bundle->GetObjects().GetAt(0))->GetAddress(), 0x100u);
    EXPECT_EQ(dynamic_cast<const TlvMemMapTag*>(bundle->GetObjects().GetAt(1))->GetAddress(), 0x300u);

    // What reads back writes the same bytes again: every object came through whole.
    EXPECT_EQ(bundle->WriteClipboardBytes(), bytes);

    // A second copy replaces the first.
    CopyUnit(2);
    // sets counts clipboard writes: two copies make two writes, and the format now holds Beta's
    // bundle.
    EXPECT_EQ(clipboard.sets, 2);
    auto second = ReadIoUnitClipboardBundle(clipboard.formats[TlvCopyPasteItems::kClipboardFormat], &context);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Names(*second, TlvModelMasks::kPidLoops), (std::vector<std::string>{"L3"}));
}

TEST_F(IoUnitClipboard, FailuresAreToldWithTheirOwnText) {
    AddUnit("Lone", 5, modeltest::kDigital16);
    struct Case {
        platform::ClipboardResult result;
        const char* text;
    } cases[] = {
        {platform::ClipboardResult::FormatNotRegistered, "Clipboard format could not be registered"},
        {platform::ClipboardResult::CannotOpen, "Could not open clipboard"},
        {platform::ClipboardResult::CannotAllocate, "Could not allocate clipboard structure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui.shown.clear();
        // failWith makes the memory clipboard fail with this result. Each result must show its own
        // message, once, with an error icon.
        clipboard.failWith = c.result;
        CopyUnit(5);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, c.text);
        EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Error);
    }
    ui.shown.clear();
    // With no clipboard at all, the copy reports the same text as a clipboard that cannot be
    // opened, and nothing is written.
    context.clipboard = nullptr;
    CopyUnit(5);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Could not open clipboard");
    EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(IoUnitClipboard, DamagedBytesReadNothing) {
    BuildTwoUnits();
    const auto bytes = CopyUnit(1);
    // The copy must be over 100 bytes, so that the stride below gives many cut points.
    ASSERT_GT(bytes.size(), 100u);
    // Cut anywhere (a spread of lengths and the last few).
    const std::size_t stride = bytes.size() / 150 + 1;
    // The step is stride until within 8 bytes of the end, then 1, so each of the last lengths is
    // also tried. Every proper prefix must read as null.
    for (std::size_t n = 0; n < bytes.size(); n += n + 8 < bytes.size() ? stride : 1)
        ASSERT_EQ(ReadIoUnitClipboardBundle(std::span(bytes).first(n), &context), nullptr) << "length " << n;

    // Garbled bytes either read as some whole bundle, which writes again, or read nothing.
    for (std::size_t at = 0; at < bytes.size(); at += stride) {
        auto garbled = bytes;
        // XOR with a value that depends on the position, truncated to a byte, so different bits
        // change at different offsets.
        garbled[at] ^= static_cast<std::uint8_t>(0x5A + at);
        // A changed byte may still parse. In that case, writing the bundle again must give bytes,
        // which shows the bundle was read whole.
        if (auto bundle = ReadIoUnitClipboardBundle(garbled, &context)) {
            EXPECT_FALSE(bundle->WriteClipboardBytes().empty());
        }
    }

    // A unit counting more points than its type has.
    TlvCopyPasteItems over;
    // A bundle built by hand, bypassing the copy, so that its unit can claim 65 points.
    over.SetLists(std::make_unique<TlvItemListsManager>(2));
    auto unit = MakeUnit<TlvAnalogIoUnit>("Over", 9, modeltest::kAnalogRack64);
    // 65 points on a type that has fewer: the write succeeds, but the reader must refuse the
    // bundle.
    unit->SetPointCount(65);
    unit->AllocPointSlots(65, false);
    over.GetLists()->GetListForMask(TlvModelMasks::kIoUnits)->Add(std::move(unit));
    const auto overBytes = over.WriteClipboardBytes();
    ASSERT_FALSE(overBytes.empty());
    EXPECT_EQ(ReadIoUnitClipboardBundle(overBytes, &context), nullptr);
}

}  // namespace
