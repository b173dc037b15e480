/*
 * Tests CVNXStorage, which owns the per-type object arrays, connections, memory map tags and
 * assembly instances of an open database. It also keeps the program's assembly class list and
 * hands out the I/O unit data set and definitions to an attached context. Arrays are filled with
 * Add and searched by owner unit through OfUnit, which passes over null entries that deletion
 * leaves behind. CloseDatabase empties the database arrays and item lists but keeps the loaded
 * class list. Messages the store shows go to the recording UI hooks, so tests check their text and
 * icon.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ModelTestSupport.h"
#include "framework/util/ProgramFolders.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvModelClasses.h"
#include "model/TlvModelContext.h"
#include "support/RecordingUiHooks.h"

namespace {

// Members are built in declaration order, so store gets references to definitions and ui that
// already exist. Each test starts from an empty store over an empty definition store.
struct StoreFixture : ::testing::Test {
    TlvDefinitionStore definitions;
    testsupport::RecordingUiHooks ui;
    CVNXStorage store{definitions, ui};

    // Adds an alarm event of the unit for each index; returns how many the array then holds.
    int AddAlarms(int unit, std::initializer_list<int> indexes) {
        // Add appends, so the returned size also counts null entries that earlier deletions left
        // in place.
        for (int index : indexes) store.Objects<TlvAlarmEvent>().Add(std::make_unique<TlvAlarmEvent>(unit, index));
        return store.Objects<TlvAlarmEvent>().GetSize();
    }

    std::vector<int> AlarmIndexes(int unit) const {
        std::vector<int> out;
        // The result follows array order, so the replacement test expects the re-added rows in the
        // order they were appended.
        for (const TlvAlarmEvent* alarm : store.Objects<TlvAlarmEvent>().OfUnit(unit)) out.push_back(alarm->GetIndex());
        return out;
    }
};

}  // namespace

TEST_F(StoreFixture, FindDeviceConnectionIsExactAndSkipsEmptyEntries) {
    auto& connections = store.Connections();
    connections.Add(std::make_unique<TlvEthernetConnection>("Line 1", 1000, "10.0.0.1", 2001));
    connections.Add(nullptr);
    connections.Add(std::make_unique<TlvSerialConnection>("Bench", 1000, 1, 2, 115200));
    connections.DeleteAt(0);

    EXPECT_EQ(store.FindDeviceConnection("Line 1"), nullptr);
    ASSERT_NE(store.FindDeviceConnection("Bench"), nullptr);
    EXPECT_EQ(store.FindDeviceConnection("Bench")->GetConnectionType(), 2);
    EXPECT_EQ(store.FindDeviceConnection("bench"), nullptr);
    EXPECT_EQ(store.FindDeviceConnection(""), nullptr);
}

TEST_F(StoreFixture, DialogStyleReplacementLeavesEmptyEntriesAndWalksFindTheNewObjects) {
    AddAlarms(1, {0, 1, 2});
    AddAlarms(2, {0});
    // The dialog deletes the unit's objects and appends copies of the rows marked as used.
    store.Objects<TlvAlarmEvent>().DeleteOfUnit(1);
    // Trace: three unit 1 alarms and one unit 2 alarm give size 4. DeleteOfUnit(1) empties slots 0
    // to 2 without shrinking the array, so two more adds give 6 and slot 0 is null.
    EXPECT_EQ(AddAlarms(1, {1, 5}), 6);
    EXPECT_EQ(store.Objects<TlvAlarmEvent>().GetAt(0), nullptr);
    EXPECT_EQ(AlarmIndexes(1), (std::vector<int>{1, 5}));
    EXPECT_EQ(AlarmIndexes(2), (std::vector<int>{0}));
    EXPECT_TRUE(AlarmIndexes(3).empty());
}

// Each object type here takes its owner unit id as the first constructor argument, except the
// memory map tag, which gets it through SetIoUnitId. For the timer event, the second argument is
// what GetIndex returns.
TEST_F(StoreFixture, EveryArrayMatchesObjectsByTheirOwnerId) {
    store.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(4, "10.0.0.4"));
    store.Objects<TlvEmailObject>().Add(std::make_unique<TlvEmailObject>(4));
    store.Objects<TlvEventMessage>().Add(std::make_unique<TlvEventMessage>(4, 0));
    store.Objects<TlvSerialModule>().Add(std::make_unique<TlvSerialModule>(4, 0, "A", 1));
    store.Objects<TlvScratchPadFloat>().Add(std::make_unique<TlvScratchPadFloat>(4, 9));
    store.Objects<TlvTimerEvent>().Add(std::make_unique<TlvTimerEvent>(4, 511, 512));
    auto tag = std::make_unique<TlvMemMapTag>();
    tag->SetIoUnitId(4);
    store.MemMapTags().Add(std::move(tag));

    EXPECT_EQ(store.Objects<TlvIPAddress>().OfUnit(4).size(), 1u);
    EXPECT_EQ(store.Objects<TlvEmailObject>().OfUnit(4).size(), 1u);
    EXPECT_EQ(store.Objects<TlvEventMessage>().OfUnit(4).size(), 1u);
    EXPECT_EQ(store.Objects<TlvSerialModule>().OfUnit(4).size(), 1u);
    EXPECT_EQ(store.Objects<TlvScratchPadFloat>().OfUnit(4).size(), 1u);
    EXPECT_EQ(store.Objects<TlvTimerEvent>().OfUnit(4).front()->GetIndex(), 511);
    EXPECT_EQ(store.MemMapTags().OfUnit(4).size(), 1u);
    EXPECT_TRUE(store.Objects<TlvEmailObject>().OfUnit(5).empty());
}

TEST_F(StoreFixture, ClosingEmptiesEveryArray) {
    // The item lists and class list are set up first, so the test can show that closing drops the
    // lists but keeps the class names loaded from the program folder.
    ASSERT_EQ(store.GetIoUnitData().CreateItemLists(), 1);
    AddAlarms(1, {0, 1});
    // DeleteAt leaves a null entry, so a size of zero after closing shows that emptied entries are
    // dropped as well.
    store.Objects<TlvAlarmEvent>().DeleteAt(0);
    store.Objects<TlvHARTModule>().Add(std::make_unique<TlvHARTModule>(1, 3));
    store.Objects<TlvSNMPAgent>().Add(std::make_unique<TlvSNMPAgent>(1));
    store.Connections().Add(std::make_unique<TlvEthernetConnection>("10.0.0.1"));
    store.MemMapTags().Add(std::make_unique<TlvMemMapTag>());
    store.AssemblyInstances().Add(std::make_unique<CAssemblyInstance>(100, 1));
    ASSERT_TRUE(store.LoadFormatMembers(GetProgramFolder() + "/" + CAssemblyClassList::kFileName));

    store.CloseDatabase();
    EXPECT_EQ(store.GetIoUnitData().GetItemLists(), nullptr);
    int nonEmpty = 0;
    // Each comparison gives 0 or 1, so the fold counts how many of the three arrays still hold
    // entries.
    std::apply([&](auto&... arrays) { ((nonEmpty += arrays.GetSize() != 0), ...); },
               std::tuple<const TlvOwningArray<TlvAlarmEvent>&, const TlvOwningArray<TlvHARTModule>&,
                          const TlvOwningArray<TlvSNMPAgent>&>(store.Objects<TlvAlarmEvent>(),
                                                               store.Objects<TlvHARTModule>(),
                                                               store.Objects<TlvSNMPAgent>()));
    EXPECT_EQ(nonEmpty, 0);
    EXPECT_TRUE(store.Connections().IsEmpty());
    EXPECT_TRUE(store.MemMapTags().IsEmpty());
    EXPECT_TRUE(store.AssemblyInstances().IsEmpty());
    // Program data stays.
    EXPECT_EQ(store.GetAssemblyClassName(1), "Identity");
}

// CountAssemblyMembers and HasAssemblyInstances go by the second constructor argument. Instances
// 100 and 101 under 1 hold 2 and 1 members, giving 3, while the empty instance under 2 adds
// nothing. FindAssemblyInstance needs both numbers to match.
TEST_F(StoreFixture, AssemblyOperations) {
    EXPECT_EQ(store.CountAssemblyMembers(1), 0);
    EXPECT_FALSE(store.HasAssemblyInstances(1));
    auto first = std::make_unique<CAssemblyInstance>(100, 1, "Inputs");
    first->AddMember(std::make_unique<CAssemblyMember>(0, 8, 1));
    first->AddMember(std::make_unique<CAssemblyMember>(1, 8, 1));
    auto second = std::make_unique<CAssemblyInstance>(101, 1);
    second->AddMember(std::make_unique<CAssemblyMember>(0, 0, 6));
    store.AssemblyInstances().Add(std::make_unique<CAssemblyInstance>(100, 2));
    store.AssemblyInstances().Add(std::move(first));
    store.AssemblyInstances().Add(std::move(second));

    EXPECT_EQ(store.CountAssemblyMembers(1), 3);
    EXPECT_TRUE(store.HasAssemblyInstances(1));
    ASSERT_NE(store.FindAssemblyInstance(100, 1), nullptr);
    EXPECT_EQ(store.FindAssemblyInstance(100, 1)->GetName(), "Inputs");
    EXPECT_EQ(store.FindAssemblyInstance(100, 2)->GetMemberCount(), 0);
    EXPECT_EQ(store.FindAssemblyInstance(102, 1), nullptr);

    // With 3 members, a limit of 4 passes silently. A limit of 3 is already reached, so the check
    // fails and shows one warning naming that limit.
    EXPECT_TRUE(store.CheckAssemblyMemberLimit(4, 1));
    EXPECT_FALSE(store.CheckAssemblyMemberLimit(3, 1));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "The maximum number of Assembly Members (3) for this device has been reached.");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
}

// Class names read as empty until the class list file is loaded, and again after
// DeleteAssemblyClasses. A missing file makes loading fail with one message.
TEST_F(StoreFixture, ClassListLookUpsAndClearing) {
    EXPECT_EQ(store.GetAssemblyClassName(1), "");
    ASSERT_TRUE(store.LoadFormatMembers(GetProgramFolder() + "/" + CAssemblyClassList::kFileName));
    EXPECT_EQ(store.GetAssemblyClassName(0xF6), "Ethernet Link");
    EXPECT_EQ(store.GetAssemblyAttributeName(0xF6, 1), "Interface Speed");
    store.DeleteAssemblyClasses();
    EXPECT_EQ(store.GetAssemblyClassName(0xF6), "");
    EXPECT_FALSE(store.LoadFormatMembers(GetProgramFolder() + "/no-such-file.xml"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Initialization of class list failed.");
}

// The definition store is loaded from the program folder, and the storage looks module definitions
// up in it. One analog lookup covers both the input and output lists, and codes 0 and 208 find
// nothing. The digital lookup returns the very pointer the definition store holds.
TEST(CVNXStorage, ModuleDefinitionsComeFromTheDefinitionStore) {
    TlvDefinitionStore definitions;
    testsupport::RecordingUiHooks ui;
    ASSERT_EQ(definitions.LoadAtStartUp(GetProgramFolder(), ui), 1);
    const CVNXStorage store(definitions, ui);

    EXPECT_EQ(store.FindAnalogModuleDefinition(0), nullptr);
    EXPECT_EQ(store.FindAnalogModuleDefinition(208), nullptr);
    const TlvAnalogModuleDefinition* input = *definitions.AnalogInputModules().begin();
    const TlvAnalogModuleDefinition* output = *definitions.AnalogOutputModules().begin();
    EXPECT_EQ(store.FindAnalogModuleDefinition(input->GetModuleTypeCode())->GetModuleTypeCode(),
              input->GetModuleTypeCode());
    EXPECT_EQ(store.FindAnalogModuleDefinition(output->GetModuleTypeCode())->GetModuleTypeCode(),
              output->GetModuleTypeCode());
    const TlvDigitalModuleDefinition* digital = *definitions.DigitalInputModules().begin();
    EXPECT_EQ(store.FindDigitalModuleDefinition(static_cast<int>(digital->GetModuleTypeCode())), digital);
    EXPECT_EQ(&store.Definitions(), &definitions);
}

// Attach points the context at this store, its data set, its definitions and its UI hooks. Items
// built with the context can then reach other stored items through it.
TEST(CVNXStorage, AttachedContextReachesTheStoreItsDataSetAndDefinitions) {
    testsupport::RecordingUiHooks ui;
    CVNXStorage store(modeltest::ShippedDefinitions(), ui);
    EXPECT_EQ(store.GetIoUnitData().GetItemLists(), nullptr);  // no tag database open yet
    TlvModelContext context;
    store.Attach(context);
    EXPECT_EQ(context.store, &store);
    EXPECT_EQ(context.GetIoUnitData(), &store.GetIoUnitData());
    EXPECT_EQ(context.definitions, &modeltest::ShippedDefinitions());
    EXPECT_EQ(context.ui, &ui);

    // A group stored in the data set writes its unit's name, and is updated in place.
    CIoUnitData& data = store.GetIoUnitData();
    ASSERT_EQ(data.CreateItemLists(), 1);
    TlvDigitalIoUnit unit(1, 8, 0, false, 0.5f, true, false, &context);
    unit.SetName("Boiler");
    unit.SetId(3);
    unit.SetTypeMask(modeltest::UnitMask(modeltest::kDigital16));
    ASSERT_EQ(data.AddItem(&unit), 1);
    TlvEventReactionGroup group(1, &context);
    group.SetName("Start-up");
    group.SetId(0);
    // The group's ioUnitId names unit 3, which is how the download line below gets the unit name
    // "Boiler".
    group.ioUnitId = 3;
    ASSERT_EQ(data.AddItem(&group), 1);

    // GetItemById fills item with an object read from the data set. Changes to it reach the data
    // set only through UpdateItem, as the reread below confirms.
    std::unique_ptr<TlvSelkinItem> item;
    ASSERT_EQ(data.GetItemById(item, 0, TlvModelMasks::kEventReactionGroups), 1);
    auto stored = CIoUnitData::As<TlvEventReactionGroup>(std::move(item));
    ASSERT_NE(stored, nullptr);
    std::ostringstream out;
    EXPECT_EQ(stored->WriteDownload(out, 2), 1);
    EXPECT_EQ(out.str(), "0 %Boiler 0 E/RGroup )Start-up\n");

    stored->firstIndex = 16;
    stored->lastIndex = 31;
    ASSERT_EQ(data.UpdateItem(stored.get()), 1);
    ASSERT_EQ(data.GetItemById(item, 0, TlvModelMasks::kEventReactionGroups), 1);
    const auto again = CIoUnitData::As<TlvEventReactionGroup>(std::move(item));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->firstIndex, 16);
    EXPECT_EQ(again->lastIndex, 31);

    // Another item class under the group's id is refused.
    TlvSelkinItem plain(1);
    plain.SetId(0);
    plain.SetTypeMask(TlvModelMasks::kEventReactionGroups);
    EXPECT_EQ(data.UpdateItem(&plain), 0);
}

// The registry from ModelBundleClasses decides which classes a clipboard bundle may carry.
TEST(CVNXStorage, ClipboardBundlesMayCarryGroupsAndMemoryMapTags) {
    const TlvClassRegistry registry = ModelBundleClasses();
    EXPECT_TRUE(registry.Contains(TlvEventReactionGroup::StaticClass()));
    EXPECT_TRUE(registry.Contains(TlvMemMapTag::StaticClass()));
}
