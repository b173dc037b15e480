#include "model/IoUnitPaste.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "framework/objects/TlvCopyPasteItems.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitChecks.h"
#include "model/IoUnitClipboard.h"
#include "model/ModelTestSupport.h"
#include "model/TlvIPAddress.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvClipboardConnection.h"
#include "model/TlvPidLoop.h"
#include "support/MemoryClipboard.h"
#include "support/RecordingUiHooks.h"

namespace {

using Masks = TlvModelMasks;

class IoUnitPaste : public modeltest::StoreModelTest {
protected:
    IoUnitPaste() { context.tree = &tree; }

    void AddLoop(const char* name, int id, int unit, std::uint8_t index, int inputSource, int input,
                 int setpointSource, int setpoint, int output, const TlvTypeMask& outputMask) {
        TlvPidLoop loop(1, &context);
        loop.SetName(name);
        loop.SetId(id);
        loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop.ioUnitId = unit;
        loop.loopIndex = index;
        loop.inputSource = inputSource;
        loop.input = static_cast<std::uint32_t>(input);
        loop.setpointSource = setpointSource;
        loop.setpoint = static_cast<std::uint32_t>(setpoint);
        loop.outputPointId = output;
        loop.outputTypeMask = outputMask;
        loop.gain = 2.5f;
        data.AddItem(&loop);
    }

    // Tank (1, mixed): Level (analog 10, position 0), Flow (analog 11, position 1), Pump
    // (digital output 20, position 32); loops L1 (30: input Level, setpoint from L2, output
    // Pump) and L2 (31: input Flow, setpoint from the host, no output); a tag; an event/reaction
    // group named in its group table. TANK_1 (2) stands beside it.
    void BuildTank() {
        auto tank = MakeUnit<TlvDigitalAnalogIoUnit>("Tank", 1, modeltest::kMixed512);
        tank->SetPrimaryAddress("10.0.0.5");
        tank->SetEventReactionGroupId(0, 77);
        data.AddItem(tank.get());
        data.AddItem(MakeUnit<TlvDigitalAnalogIoUnit>("TANK_1", 2, modeltest::kMixed512).get());
        const int analogType = TypeFor(1, PointKind::AnalogInput, 1);
        const int digitalType = TypeFor(1, PointKind::DigitalOutput, 32);
        Place(*MakePoint<TlvAnalogPoint>("Level", 10, 1, 0, Masks::kAnalogInputPoint, analogType));
        Place(*MakePoint<TlvAnalogPoint>("Flow", 11, 1, 1, Masks::kAnalogInputPoint, analogType));
        Place(*MakePoint<TlvDigitalPoint>("Pump", 20, 1, 32, Masks::kDigitalOutputPoint, digitalType));
        AddLoop("L1", 30, 1, 0, TlvPidLoop::kFromPoint, 10, TlvPidLoop::kFromPidLoop, 31, 20, Masks::kDigitalOutputPoint);
        AddLoop("L2", 31, 1, 1, TlvPidLoop::kFromPoint, 11, TlvPidLoop::kFromHost, 11, -1, TlvTypeMask());
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(1);
        tag->SetAddress(0xF0D82000u);
        tag->SetValueType(TlvMemMapTag::kInt32);
        tag->SetIntValue(42);
        store.MemMapTags().Add(std::move(tag));
        // Ids handed out from here on are new.
        for (const TlvTypeMask& mask : {Masks::kIoUnits, Masks::kAnalogPoints, Masks::kDigitalPoints, Masks::kPidLoops})
            for (int id = 0; id < 100;) data.GetNextId(id, mask);
    }

    // The first point type of the kind that the unit takes at the position.
    int TypeFor(int unitId, PointKind kind, int position) {
        const TlvDefinitionStore& definitions = modeltest::ShippedDefinitions();
        auto unit = Fetch<TlvIoUnit>(unitId, Masks::kIoUnits);
        const std::uint64_t key = unit->GetTypeKey();
        const auto* unitType = definitions.IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key),
                                                                      static_cast<std::uint32_t>(key >> 32));
        const auto fits = [&](int id) {
            return CheckPointType(definitions, *unit, *unitType, kind, id, 0).Ok() &&
                   CheckPointPlacement(definitions, *unit, *unitType, kind, id, position, id, nullptr).Ok();
        };
        if (IsDigitalKind(kind)) {
            const auto& list = IsOutputKind(kind) ? definitions.DigitalOutputModules() : definitions.DigitalInputModules();
            for (int i = 0; const auto* d = list.GetAt(i); ++i)
                if (fits(d->GetId())) return d->GetId();
        } else {
            const auto& list = IsOutputKind(kind) ? definitions.AnalogOutputModules() : definitions.AnalogInputModules();
            for (int i = 0; const auto* d = list.GetAt(i); ++i)
                if (fits(d->GetId())) return d->GetId();
        }
        ADD_FAILURE() << "no point type fits";
        return -1;
    }

    std::unique_ptr<TlvCopyPasteItems> Bundle(int unitId = 1) {
        auto unit = Fetch<TlvIoUnit>(unitId, Masks::kIoUnits);
        return CollectIoUnitBundle(*unit, data, &store);
    }
    void CopyToClipboard(int unitId = 1) { Fetch<TlvIoUnit>(unitId, Masks::kIoUnits)->CopyToClipboard(); }

    int Count(const TlvTypeMask& mask) {
        int count = 0;
        data.GetItemCount(count, mask, false);
        return count;
    }
    // Units, points, loops, tags and addresses: what a paste that pastes nothing leaves alone.
    std::vector<int> Sizes() {
        return {Count(Masks::kIoUnits), Count(Masks::kAnalogPoints), Count(Masks::kDigitalPoints),
                Count(Masks::kPidLoops), store.MemMapTags().GetSize(), store.Objects<TlvIPAddress>().GetSize()};
    }
    template <typename T>
    std::unique_ptr<T> ByName(const char* name, const TlvTypeMask& mask) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemByName(item, name, mask);
        return CIoUnitData::As<T>(std::move(item));
    }
};

TEST_F(IoUnitPaste, NumberedNamesStayWithinTheLongestName) {
    const std::string fifty(50, 'A');
    struct Case {
        std::string base;
        std::set<std::string> used;
        std::string expected;
    };
    const Case cases[] = {
        {"Tank", {}, "Tank"},
        {"Tank", {"Tank", "Tank_1"}, "Tank_2"},
        {fifty, {fifty}, std::string(48, 'A') + "_1"},
        {fifty, {fifty, std::string(48, 'A') + "_1"}, std::string(48, 'A') + "_2"},
        // The name the file gives it: a comma is written as a blank, and that name must be free.
        {"Serial,Rack", {}, "Serial Rack"},
        {"Serial,Rack", {"Serial Rack"}, "Serial Rack_1"},
    };
    for (const Case& c : cases) {
        std::set<std::string> used = c.used;
        const auto name = MakePasteName(c.base, [&used](const TlvTalvaneString& n) { return used.count(n.str()) != 0; });
        EXPECT_EQ(name.str(), c.expected) << c.base;
    }
    // Two-digit counters shorten the base once more.
    std::set<std::string> used{fifty};
    for (int n = 1; n <= 9; ++n) used.insert(std::string(48, 'A') + "_" + std::to_string(n));
    EXPECT_EQ(MakePasteName(fifty, [&used](const TlvTalvaneString& n) { return used.count(n.str()) != 0; }).str(),
              std::string(47, 'A') + "_10");
}

TEST_F(IoUnitPaste, AUnitPastesWithNewIdsFreeNamesAndReboundReferences) {
    BuildTank();
    // An event/reaction, which is not copied, refers to Level and to L1.
    for (const auto& [id, mask] : {std::pair{10, Masks::kAnalogPoints}, std::pair{30, Masks::kPidLoops}}) {
        std::unique_ptr<TlvSelkinItem> item;
        ASSERT_EQ(data.GetItemById(item, id, mask), 1);
        item->AddReference(500);
        data.UpdateItem(item.get());
    }
    auto bundle = Bundle();
    const auto first = PasteIoUnitBundle(*bundle, data, store, &tree);
    ASSERT_EQ(first.outcome, IoUnitPasteOutcome::Pasted) << first.refusal;

    // Names compare without regard to case: TANK_1 makes Tank_1 used.
    auto unit = Fetch<TlvIoUnit>(first.unitId, Masks::kIoUnits);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetName().str(), "Tank_2");
    EXPECT_NE(first.unitId, 1);
    EXPECT_EQ(unit->GetEventReactionGroupId(0), -1);

    auto level = ByName<TlvIoPoint>("Level_1", Masks::kAnalogPoints);
    auto flow = ByName<TlvIoPoint>("Flow_1", Masks::kAnalogPoints);
    auto pump = ByName<TlvIoPoint>("Pump_1", Masks::kDigitalPoints);
    ASSERT_TRUE(level && flow && pump);
    EXPECT_NE(level->GetId(), 10);
    EXPECT_EQ(level->GetIoUnitId(), first.unitId);
    EXPECT_EQ(pump->GetIoUnitId(), first.unitId);
    EXPECT_EQ(unit->GetPointSlot(0).value, level->GetId());
    EXPECT_EQ(unit->GetPointSlot(1).value, flow->GetId());
    EXPECT_EQ(unit->GetPointSlot(32).value, pump->GetId());

    auto l1 = ByName<TlvPidLoop>("L1_1", Masks::kPidLoops);
    auto l2 = ByName<TlvPidLoop>("L2_1", Masks::kPidLoops);
    ASSERT_TRUE(l1 && l2);
    EXPECT_EQ(l1->ioUnitId, first.unitId);
    EXPECT_EQ(l1->input, static_cast<std::uint32_t>(level->GetId()));
    EXPECT_EQ(l1->setpoint, static_cast<std::uint32_t>(l2->GetId()));
    EXPECT_EQ(l1->outputPointId, pump->GetId());  // a digital output follows its copy too
    EXPECT_EQ(l1->gain, 2.5f);
    EXPECT_EQ(l2->input, static_cast<std::uint32_t>(flow->GetId()));
    EXPECT_EQ(l2->setpoint, 11u);  // a host value is no point id
    EXPECT_EQ(l2->outputPointId, -1);
    // Nothing of the database refers to the copies but the unit's own points and loops.
    EXPECT_EQ(level->GetTotalReferenceCount(), 0);
    EXPECT_EQ(l1->GetTotalReferenceCount(), 0);
    EXPECT_EQ(unit->GetTotalReferenceCount(), 5);

    // The address entry carries the unit's own address; the tag its new unit.
    const auto addresses = store.Objects<TlvIPAddress>().OfUnit(first.unitId);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0]->GetAddress(), "10.0.0.5");
    const auto tags = store.MemMapTags().OfUnit(first.unitId);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->GetIntValue(), 42);
    // The tree got the unit's node and the stored unit keeps its handle.
    ASSERT_FALSE(tree.insertedIds.empty());
    EXPECT_EQ(tree.insertedIds.back(), first.unitId);
    EXPECT_NE(unit->GetTreeItem(), nullptr);

    // A second paste of the same bundle bytes: the next free counters.
    auto again = ReadIoUnitClipboardBundle(Bundle()->WriteClipboardBytes(), &context);
    ASSERT_NE(again, nullptr);
    const auto second = PasteIoUnitBundle(*again, data, store, &tree);
    ASSERT_EQ(second.outcome, IoUnitPasteOutcome::Pasted);
    EXPECT_NE(second.unitId, first.unitId);
    EXPECT_EQ(Fetch<TlvIoUnit>(second.unitId, Masks::kIoUnits)->GetName().str(), "Tank_3");
    EXPECT_NE(ByName<TlvIoPoint>("Level_2", Masks::kAnalogPoints), nullptr);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(IoUnitPaste, BundlesThatFailACheckPasteNothing) {
    BuildTank();
    using Mutation = std::function<void(TlvCopyPasteItems&)>;
    const auto loops = [](TlvCopyPasteItems& b) { return b.GetLists()->GetListForMask(Masks::kPidLoops); };
    const auto loopAt = [loops](TlvCopyPasteItems& b, int i) { return dynamic_cast<TlvPidLoop*>(loops(b)->GetAt(i)); };
    const std::pair<const char*, Mutation> cases[] = {
        {"a slot of no point's kind",
         [](TlvCopyPasteItems& b) {
             auto* unit = dynamic_cast<TlvIoUnit*>(b.GetLists()->GetListForMask(Masks::kIoUnits)->GetAt(0));
             unit->SetPointSlot(0, TypeMaskWithValue{TlvTypeMask(0, 1, 0x00020000, 0, 0), unit->GetPointSlot(0).value});
         }},
        {"a tab in the unit's description (the file could not keep it: every later save would fail)",
         [](TlvCopyPasteItems& b) {
             auto* unit = dynamic_cast<TlvIoUnit*>(b.GetLists()->GetListForMask(Masks::kIoUnits)->GetAt(0));
             unit->SetDescription(TlvTalvaneString("Tank\tfarm"));
         }},
        {"a tab in a loop's description",
         [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->SetDescription(TlvTalvaneString("Loop\t1")); }},
        {"two loops with one id", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 1)->SetId(loopAt(b, 0)->GetId()); }},
        {"input of an unknown kind", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->inputSource = 7; }},
        {"output from another loop", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->outputSource = 2; }},
        // The file writes these as words that read back as 0 or 1 (or a named algorithm).
        {"a mode of neither kind", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->mode = 2; }},
        {"initialising on neither", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->initializeOn = 131073; }},
        {"a communication flag of neither", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->communicationEnabled = -1; }},
        {"an algorithm the file does not name", [loopAt](TlvCopyPasteItems& b) { loopAt(b, 0)->algorithm = 9; }},
        {"an object that is no tag",
         [](TlvCopyPasteItems& b) { b.GetObjects().Add(std::make_unique<TlvPidLoop>()); }},
    };
    const auto before = Sizes();
    for (const auto& [name, mutate] : cases) {
        auto bundle = Bundle();
        mutate(*bundle);
        EXPECT_EQ(PasteIoUnitBundle(*bundle, data, store, &tree).outcome, IoUnitPasteOutcome::Invalid) << name;
        EXPECT_EQ(Sizes(), before) << name;
    }

    // A bundle without a unit pastes nothing and is no error.
    TlvCopyPasteItems empty;
    empty.SetLists(std::make_unique<TlvItemListsManager>(2));
    EXPECT_EQ(PasteIoUnitBundle(empty, data, store, &tree).outcome, IoUnitPasteOutcome::Nothing);
    EXPECT_EQ(Sizes(), before);
}

// The editors take finite numbers only, and the file would keep "nan" or "inf": a bundle with
// another in any floating-point field the file writes pastes nothing, naming the item and field.
TEST_F(IoUnitPaste, NumbersThatAreNotFinitePasteNothing) {
    BuildTank();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    using Mutation = std::function<void(TlvCopyPasteItems&)>;
    const auto item = [](TlvCopyPasteItems& b, const TlvTypeMask& list, int id) {
        return b.GetLists()->GetListForMask(list)->FindById(id);
    };
    const auto analog = [item](TlvCopyPasteItems& b) { return dynamic_cast<TlvAnalogPoint*>(item(b, Masks::kAnalogPoints, 11)); };
    const auto loop = [item](TlvCopyPasteItems& b, int id) { return dynamic_cast<TlvPidLoop*>(item(b, Masks::kPidLoops, id)); };
    const std::pair<std::string, Mutation> cases[] = {
        {"I/O unit \"Tank\": its watchdog time is not a finite number.",
         [item](TlvCopyPasteItems& b) { dynamic_cast<TlvIoUnit*>(item(b, Masks::kIoUnits, 1))->SetWatchdogSeconds(inf); }},
        {"Point \"Flow\": its full scale is not a finite number.",
         [analog](TlvCopyPasteItems& b) { analog(b)->SetFullScale(-inf); }},
        {"Point \"Flow\": its upper scaled value is not a finite number.",
         [analog](TlvCopyPasteItems& b) { analog(b)->SetCustomScalingValues({0, 1, 2, nan}); }},
        {"Point \"Flow\": its default value is not a finite number.",
         [analog](TlvCopyPasteItems& b) { analog(b)->SetDefaultValue(nan); }},
        {"Point \"Pump\": its period is not a finite number.",
         [item](TlvCopyPasteItems& b) {
             dynamic_cast<TlvDigitalPoint*>(item(b, Masks::kDigitalPoints, 20))->SetPeriod(nan);
         }},
        {"PID loop \"L1\": its gain is not a finite number.", [loop](TlvCopyPasteItems& b) { loop(b, 30)->gain = inf; }},
        {"PID loop \"L2\": its setpoint initial value is not a finite number.",
         [loop](TlvCopyPasteItems& b) { loop(b, 31)->setpoint = TlvPidLoop::FloatBits(nan); }},
        {"PID loop \"L2\": its setpoint high range is not a finite number.",
         [loop](TlvCopyPasteItems& b) {
             loop(b, 30)->setpointSource = TlvPidLoop::kFromHost;  // the older kind is read by no loop
             loop(b, 31)->SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
             loop(b, 31)->setpointHighRange = -inf;
         }},
        {"I/O unit \"Tank\": the value of its float memory-map tag at 0xF0D82000 is not a finite number.",
         [](TlvCopyPasteItems& b) {
             auto* tag = dynamic_cast<TlvMemMapTag*>(b.GetObjects().GetAt(0));
             tag->SetValueType(TlvMemMapTag::kFloat);
             tag->SetFloatValue(nan);
         }},
    };
    const auto before = Sizes();
    for (const auto& [refusal, mutate] : cases) {
        auto bundle = Bundle();
        mutate(*bundle);
        const IoUnitPasteResult result = PasteIoUnitBundle(*bundle, data, store, &tree);
        EXPECT_EQ(result.outcome, IoUnitPasteOutcome::Invalid) << refusal;
        EXPECT_EQ(result.refusal, refusal);
        EXPECT_EQ(Sizes(), before) << refusal;
    }
    // An input's bits are a number only when it comes from the host: a reference that names
    // none (bits that read as NaN) pastes.
    auto bundle = Bundle();
    loop(*bundle, 31)->setpointSource = TlvPidLoop::kFromPoint;
    loop(*bundle, 31)->setpoint = TlvPidLoop::kNoReference;
    const IoUnitPasteResult pasted = PasteIoUnitBundle(*bundle, data, store, &tree);
    EXPECT_EQ(pasted.outcome, IoUnitPasteOutcome::Pasted) << pasted.refusal;
}

TEST_F(IoUnitPaste, ASlotWhosePointIsMissingIsCleared) {
    BuildTank();
    auto bundle = Bundle();
    TlvSelkinItemList* digital = bundle->GetLists()->GetListForMask(Masks::kDigitalPoints);
    digital->RemoveById(20);
    // A loop that drives the missing point names a point outside the pasted unit: refused.
    EXPECT_EQ(PasteIoUnitBundle(*bundle, data, store, &tree).outcome, IoUnitPasteOutcome::Invalid);
    // Without that reference the unit pastes, its slot cleared.
    auto* l1 = dynamic_cast<TlvPidLoop*>(bundle->GetLists()->GetListForMask(Masks::kPidLoops)->FindById(30));
    l1->outputPointId = -1;
    l1->outputTypeMask = TlvTypeMask();
    const auto result = PasteIoUnitBundle(*bundle, data, store, &tree);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    auto unit = Fetch<TlvIoUnit>(result.unitId, Masks::kIoUnits);
    EXPECT_TRUE(unit->GetPointSlot(32).IsFree());
    EXPECT_EQ(ByName<TlvPidLoop>("L1_1", Masks::kPidLoops)->outputPointId, -1);
}

TEST_F(IoUnitPaste, TheClipboardCommandRefusesBrokenBytesWithOneMessage) {
    BuildTank();
    CopyToClipboard();
    const std::vector<std::uint8_t> good = clipboard.formats[TlvCopyPasteItems::kClipboardFormat];
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> garbled = good;
    for (std::size_t i = good.size() / 3; i < good.size(); ++i) garbled[i] = 0xFF;
    const std::vector<std::uint8_t> foreign{'h', 'e', 'l', 'l', 'o'};
    const auto before = Sizes();
    const std::vector<std::uint8_t>* broken[] = {&truncated, &garbled, &foreign};
    for (const std::vector<std::uint8_t>* bytes : broken) {
        ui.shown.clear();
        clipboard.formats[TlvCopyPasteItems::kClipboardFormat] = *bytes;
        EXPECT_EQ(PasteIoUnitFromClipboard(clipboard, context, ui).outcome, IoUnitPasteOutcome::Invalid);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, kInvalidClipboardUnitText);
        EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(Sizes(), before);
    }

    // Another format on the clipboard: nothing, no message.
    ui.shown.clear();
    clipboard.formats.clear();
    clipboard.formats["text"] = foreign;
    EXPECT_EQ(PasteIoUnitFromClipboard(clipboard, context, ui).outcome, IoUnitPasteOutcome::Nothing);
    EXPECT_TRUE(ui.shown.empty());

    clipboard.formats[TlvCopyPasteItems::kClipboardFormat] = good;
    EXPECT_EQ(PasteIoUnitFromClipboard(clipboard, context, ui).outcome, IoUnitPasteOutcome::Pasted);
    EXPECT_EQ(Count(Masks::kIoUnits), before[0] + 1);
}

// Clipboard data that no copy of a unit makes: objects a copy never puts in its arrays stop the
// read at once, before they are built (each costs the data a few bytes, its object far more);
// loops of another unit are left out of the paste, and the paste says so.
TEST_F(IoUnitPaste, CraftedBundlesAreRefusedOrPastedWithoutWalkingThemOverAndOver) {
    BuildTank();
    const auto bytesOf = [](TlvCopyPasteItems& bundle) { return bundle.WriteClipboardBytes(); };
    const std::function<void(TlvCopyPasteItems&)> crafted[] = {
        // Empty object arrays (four bytes each) where the tags go.
        [](TlvCopyPasteItems& bundle) {
            for (int n = 0; n < 200000; ++n) bundle.GetObjects().Add(std::make_unique<TlvObjectArray>());
        },
        // A second device connection.
        [](TlvCopyPasteItems& bundle) {
            TlvSerialConnection connection;
            connection.SetName("Tank");
            for (int n = 0; n < 2; ++n)
                bundle.GetUnitObjects().Add(std::make_unique<TlvClipboardConnection>(connection));
        },
    };
    for (const auto& craft : crafted) {
        auto bundle = Bundle();
        craft(*bundle);
        const std::vector<std::uint8_t> bytes = bytesOf(*bundle);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(ReadIoUnitClipboardBundle(bytes, &context), nullptr);
    }

    auto bundle = Bundle();
    TlvSelkinItemList* loops = bundle->GetLists()->GetListForMask(Masks::kPidLoops);
    for (int n = 0; n < 100000; ++n) {
        auto loop = std::make_unique<TlvPidLoop>(1, &context);
        loop->SetName(TlvTalvaneString("Foreign_" + std::to_string(n)));
        loop->SetId(1000 + n);
        loop->SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop->ioUnitId = 2;
        loops->Add(std::move(loop));
    }
    clipboard.formats[TlvCopyPasteItems::kClipboardFormat] = bytesOf(*bundle);
    ui.shown.clear();
    const auto result = PasteIoUnitFromClipboard(clipboard, context, ui);
    ASSERT_EQ(result.outcome, IoUnitPasteOutcome::Pasted) << result.refusal;
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "100000 PID loops of other I/O units were left out of the paste.");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
    // The unit's own loops came along.
    EXPECT_TRUE(ByName<TlvPidLoop>("L1_1", Masks::kPidLoops));
    EXPECT_TRUE(ByName<TlvPidLoop>("L2_1", Masks::kPidLoops));
}

}  // namespace
