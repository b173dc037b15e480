/*
 * Checks that model items survive being written to clipboard bytes and read back, and that the
 * model's class registry covers both framework and model classes. `RoundTrip` clones each item
 * into a writing bundle and serializes it. It then reads the bytes into a fresh bundle using
 * `ModelBundleClasses()` and the fixture's context. `First` then pulls the first item of a list by
 * mask and downcasts it. The round-trip test sets many fields on a mixed unit, an analog point and
 * a digital point, then compares every pasted value, including two that are expected to come back
 * at their defaults.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "model/TlvModelClasses.h"

using modeltest::ModelTest;

namespace {

class ModelArchive : public ModelTest {
protected:
    // The items copied through clipboard bytes, read back with the model's registry.
    std::unique_ptr<TlvCopyPasteItems> RoundTrip(std::initializer_list<const TlvSelkinItem*> items) {
        TlvCopyPasteItems bundle;
        bundle.SetLists(std::make_unique<TlvItemListsManager>(2));
        // Each item goes into the list chosen by its own type mask, as a clone, so the bundle
        // holds copies while the test keeps the originals.
        for (const TlvSelkinItem* item : items) bundle.GetLists()->GetListForMask(item->GetTypeMask())->Add(item->CloneItem());
        const auto bytes = bundle.WriteClipboardBytes();
        EXPECT_FALSE(bytes.empty());
        auto pasted = std::make_unique<TlvCopyPasteItems>();
        // The reading bundle gets its own lists manager, built like the writer's, before the bytes
        // are read into it.
        pasted->SetLists(std::make_unique<TlvItemListsManager>(2));
        // The registry decides which stored classes can be recreated, and the context pointer ends
        // up on the pasted objects, which the unit check `GetContext() == &context` relies on.
        EXPECT_EQ(pasted->ReadClipboardBytes(bytes, ModelBundleClasses(), &context), 1);
        return pasted;
    }

    template <typename T>
    static const T* First(const TlvCopyPasteItems& bundle, const TlvTypeMask& mask) {
        const TlvSelkinItemList* list = bundle.GetLists()->GetListForMask(mask);
        // Yields nullptr when the list is missing, empty, or its first item is not a `T`, so each
        // caller asserts non-null before reading fields.
        return list && list->GetCount() > 0 ? dynamic_cast<const T*>(list->GetAt(0)) : nullptr;
    }
};

}  // namespace

TEST_F(ModelArchive, UnitsAndPointsRoundTripThroughTheClipboardForm) {
    auto unit = MakeUnit<TlvDigitalAnalogIoUnit>("Mixer", 3, modeltest::kMixed512);
    unit->SetDescription("hall 2");
    unit->SetFahrenheit(false);
    unit->SetControllerPort(8);
    unit->SetSerialAddress(0x1234);
    unit->SetIpPort(2002);
    unit->SetAddressValue(0x0A000001);
    unit->SetPrimaryAddress("10.0.0.1");
    unit->SetSecondaryAddress("backup.example");
    unit->SetWatchdogEnabled(true);
    unit->SetWatchdogSeconds(2.5f);
    unit->SetCachedPidLoopCount(96);
    unit->SetModuleRebuildPending(true);
    // A made-up tree handle: after pasting, the group node must read back as nullptr.
    unit->SetGroupTreeItem(TlvUnitGroupNode::Points, reinterpret_cast<TlvTreeItem>(0x5));
    // Digital input point 7 at position 64 with module definition 620. With 512 points on 16
    // modules (32 per module), position 64 falls in module slot 2, which the check
    // `GetModuleSlot(2).value == 620` confirms.
    ASSERT_EQ(unit->AssignPointSlot(TlvModelMasks::kDigitalInputPoint, 7, 64, 620), 1);

    auto analog = MakePoint<TlvAnalogPoint>("Temp", 4, 3, 33, TlvModelMasks::kAnalogInputPoint, 12);
    analog->SetUnits("Degrees C");
    analog->SetDefaultEnabled(true);
    analog->SetDefaultValue(21.5f);
    analog->SetCustomScalingValues({1, 2, 3, 4});
    analog->SetReservedFloats({5, 6});
    analog->SetCoefficients({0.1f, 0.2f, 0.3f, 0.4f});
    analog->SetOptionAValue2(7);
    analog->SetOptionCEnabled(true);
    analog->SetOptionCValue(-9);
    analog->SetRecordFlag(false);

    // A mask given by its raw first word rather than a named constant, so the exact five words
    // must survive the trip.
    auto digital = MakePoint<TlvDigitalPoint>("Pulse", 7, 3, 64, TlvTypeMask(0x30020000u, 0, 0, 0, 0), 700);
    digital->SetDefaultState(1);
    digital->SetWatchdogState(2);
    digital->SetPeriod(1.5f);
    digital->SetPercent(25);
    digital->SetInitialDelay(0.25f);
    digital->SetPulseCount(12);
    digital->SetInvertPulse(true);

    auto pasted = RoundTrip({unit.get(), analog.get(), digital.get()});
    const auto* u = First<TlvDigitalAnalogIoUnit>(*pasted, TlvModelMasks::kIoUnits);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetName(), "Mixer");
    EXPECT_EQ(u->GetDescription(), "hall 2");
    EXPECT_FALSE(u->GetFahrenheit());
    EXPECT_EQ(u->GetControllerPort(), 8);
    EXPECT_EQ(u->GetSerialAddress(), 0x1234);
    EXPECT_EQ(u->GetIpPort(), 2002);
    EXPECT_EQ(u->GetAddressValue(), 0x0A000001u);
    EXPECT_EQ(u->GetPrimaryAddress(), "10.0.0.1");
    EXPECT_EQ(u->GetSecondaryAddress(), "backup.example");
    EXPECT_TRUE(u->GetWatchdogEnabled());
    EXPECT_FLOAT_EQ(u->GetWatchdogSeconds(), 2.5f);
    EXPECT_EQ(u->GetPidLoopCount(), 96);
    EXPECT_EQ(u->GetTypeKey(), modeltest::kMixed512);
    // Both counts come from the shipped type definition that `MakeUnit` applied, not from setters
    // here.
    EXPECT_EQ(u->GetPointCount(), 512);
    EXPECT_EQ(u->GetModuleCount(), 16);
    EXPECT_EQ(u->GetPointSlot(64).value, 7);
    EXPECT_EQ(u->GetModuleSlot(2).value, 620);
    EXPECT_EQ(u->GetContext(), &context);
    // Not archived: the rebuild flag and the tree's group nodes.
    EXPECT_FALSE(u->GetModuleRebuildPending());
    EXPECT_EQ(u->GetGroupTreeItem(TlvUnitGroupNode::Points), nullptr);

    const auto* a = First<TlvAnalogPoint>(*pasted, TlvModelMasks::kAnalogPoints);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetUnits(), "Degrees C");
    EXPECT_TRUE(a->GetDefaultEnabled());
    EXPECT_FLOAT_EQ(a->GetDefaultValue(), 21.5f);
    EXPECT_EQ(a->GetCustomScalingValues(), (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(a->GetReservedFloats(), (std::array<float, 2>{5, 6}));
    EXPECT_EQ(a->GetCoefficients(), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(a->GetOptionAValue2(), 7);
    EXPECT_TRUE(a->GetOptionCEnabled());
    EXPECT_EQ(a->GetOptionCValue(), -9);
    EXPECT_FALSE(a->GetRecordFlag());
    EXPECT_EQ(a->GetIoUnitId(), 3);
    EXPECT_EQ(a->GetPointIndex(), 33);
    EXPECT_EQ(a->GetModuleDefinitionId(), 12);

    const auto* d = First<TlvDigitalPoint>(*pasted, TlvModelMasks::kDigitalPoints);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTypeMask(), TlvTypeMask(0x30020000u, 0, 0, 0, 0));
    EXPECT_EQ(d->GetDefaultState(), 1);
    EXPECT_EQ(d->GetWatchdogState(), 2);
    EXPECT_FLOAT_EQ(d->GetPeriod(), 1.5f);
    EXPECT_FLOAT_EQ(d->GetPercent(), 25);
    EXPECT_FLOAT_EQ(d->GetInitialDelay(), 0.25f);
    EXPECT_EQ(d->GetPulseCount(), 12);
    EXPECT_TRUE(d->GetInvertPulse());
}

// Each listed class must be creatable from the model registry. The size check proves the model
// adds entries beyond the framework bundle's own set.
TEST(ModelClasses, BundleRegistryHoldsTheFrameworkAndModelClasses) {
    const TlvClassRegistry registry = ModelBundleClasses();
    for (const TlvRuntimeClass* cls :
         {&TlvIoUnit::StaticClass(), &TlvDigitalIoUnit::StaticClass(), &TlvAnalogIoUnit::StaticClass(),
          &TlvDigitalAnalogIoUnit::StaticClass(), &TlvIoPoint::StaticClass(), &TlvAnalogPoint::StaticClass(),
          &TlvDigitalPoint::StaticClass(), &TlvSelkinItem::StaticClass(), &TlvCopyPasteItems::StaticClass()})
        EXPECT_TRUE(registry.Contains(*cls)) << cls->name;
    EXPECT_GT(registry.Size(), TlvCopyPasteItems::BundleClasses().Size());
}
