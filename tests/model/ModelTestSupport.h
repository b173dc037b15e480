#pragma once
// Helpers of the model tests: the shipped definitions (loaded once), a model context over a
// data set with its lists, a tree that records what it is asked, and units and points made
// the way the unit and point dialogs make them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "framework/archive/TlvArchive.h"
#include "framework/util/ProgramFolders.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "support/MemoryClipboard.h"
#include "support/RecordingUiHooks.h"
#include "support/ShippedDefinitions.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

namespace modeltest {

// An object as an older program stored it: its class record (name and schema as that program
// wrote them) and the fields the body writes, stored as the archive stores any object.
class OldForm : public TlvPersistent {
public:
    OldForm(const TlvRuntimeClass& cls, std::function<void(TlvArchiveWriter&)> body)
        : m_cls(cls), m_body(std::move(body)) {}
    const TlvRuntimeClass& GetRuntimeClass() const override { return m_cls; }
    void Serialize(TlvArchive& ar) override { m_body(ar.Writer()); }

private:
    const TlvRuntimeClass& m_cls;
    std::function<void(TlvArchiveWriter&)> m_body;
};

// Shipped unit types used by the tests.
inline constexpr std::uint64_t kDigital16 = 0x1;             // 16 points, 16 modules, not modular
inline constexpr std::uint64_t kDigitalRack64 = 0x2000;      // 64 points on 16 modules, modular
inline constexpr std::uint64_t kAnalogRack64 = 0x4000;       // 64 points on 16 modules, 8 PID loops
inline constexpr std::uint64_t kMixed512 = 0x80000000;       // 512 points on 16 modules, 96 PID loops
inline constexpr std::uint64_t kNewStyle32 = 0x4000000;      // word 2 bit 0x04000000 only: 32 points
inline constexpr std::uint64_t kHighWordType = 0x100000000;  // word 4 only: no points

// Shipped digital module definitions: one channel; two channels (quadrature pairs).
inline constexpr int kDcInput = 600;
inline constexpr int kQuadratureInput = 606;

using testsupport::ShippedDefinitions;

// Records the tree calls; inserted nodes get handles 0x1000, 0x1001, ...
class RecordingTree : public TlvTreeSink {
public:
    std::vector<int> insertedIds;
    std::vector<std::string> texts;
    void InsertObjectNode(TlvSelkinObject* object) override {
        insertedIds.push_back(object->GetId());
        object->SetTreeItem(reinterpret_cast<TlvTreeItem>(static_cast<std::uintptr_t>(0x1000 + insertedIds.size() - 1)));
    }
    void SetItemText(TlvTreeItem, const TlvTalvaneString& text) override { texts.push_back(text.str()); }
    std::vector<TlvTreeItem> deleted;
    void DeleteObjectNode(TlvTreeItem item) override { deleted.push_back(item); }
};

// The five words of a mask, as a failed comparison prints them.
inline std::array<std::uint32_t, TlvTypeMask::kWordCount> MaskWords(const TlvTypeMask& mask) {
    return {mask.GetWord(0), mask.GetWord(1), mask.GetWord(2), mask.GetWord(3), mask.GetWord(4)};
}

inline TlvTypeMask UnitMask(std::uint64_t key) {
    return TlvTypeMask(0, 0, static_cast<std::uint32_t>(key), 0, static_cast<std::uint32_t>(key >> 32));
}

// A model context over a data set with its lists and the shipped definitions.
class ModelTest : public ::testing::Test {
protected:
    TlvModelContext context;
    CIoUnitData data;
    RecordingTree tree;

    ModelTest() {
        context.SetDefinitions(&ShippedDefinitions());
        context.AttachIoUnitData(&data);
        data.CreateItemLists();
    }

    // A unit of the kind with the counts of its type's definition and fresh tables.
    template <typename Unit>
    std::unique_ptr<Unit> MakeUnit(const char* name, int id, std::uint64_t typeKey) {
        auto unit = std::make_unique<Unit>(1, 8, 0, false, 0.5f, true, false, &context);
        unit->SetName(name);
        unit->SetId(id);
        unit->SetTypeMask(UnitMask(typeKey));
        unit->SetTypeKey(typeKey);
        if (const auto* d = ShippedDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(typeKey),
                                                                             static_cast<std::uint32_t>(typeKey >> 32))) {
            unit->SetPointCount(d->GetPointCount());
            unit->SetModuleCount(d->GetModuleCount());
            unit->SetEventReactionCount(d->GetEventReactionCount());
            if (d->GetEventReactionCount() != 0) {
                unit->SetHasEventReactionGroups(true);
                unit->AllocEventReactionGroupIds(d->GetEventReactionCount());
            }
        }
        unit->AllocPointSlots(unit->GetPointCount(), true);
        return unit;
    }

    template <typename Point>
    std::unique_ptr<Point> MakePoint(const char* name, int id, int unitId, int position, const TlvTypeMask& mask,
                                     int moduleDefinitionId = -1) {
        auto point = std::make_unique<Point>(name, unitId, position, nullptr, 1, &context);
        point->SetId(id);
        point->SetTypeMask(mask);
        point->SetModuleDefinitionId(moduleDefinitionId);
        return point;
    }

    // Stores the point and records it in its stored unit, as the point dialogs do.
    void Place(const TlvIoPoint& point) {
        ASSERT_EQ(data.AddItem(&point), 1);
        std::unique_ptr<TlvSelkinItem> item;
        ASSERT_EQ(data.GetItemById(item, point.GetIoUnitId(), TlvModelMasks::kIoUnits), 1);
        auto* unit = dynamic_cast<TlvIoUnit*>(item.get());
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->AssignPointSlot(point.GetTypeMask(), point.GetId(), point.GetPointIndex(),
                                        point.GetModuleDefinitionId()), 1);
        ASSERT_EQ(data.UpdateItem(unit), 1);
    }

    template <typename T>
    std::unique_ptr<T> Fetch(int id, const TlvTypeMask& mask) {
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, id, mask);
        return CIoUnitData::As<T>(std::move(item));
    }

    // The names of a list in walk order.
    std::vector<std::string> Names(const TlvTypeMask& mask) {
        std::vector<std::string> names;
        std::unique_ptr<TlvSelkinItem> item;
        for (data.GetFirstItem(item, mask, false); item; data.GetNextItem(item, mask, false))
            names.push_back(item->GetName().str());
        return names;
    }
};

// The model over a data store, with recorded messages and a clipboard in memory (copy and
// paste of units).
class StoreModelTest : public ModelTest {
protected:
    StoreModelTest() {
        context.ui = &ui;
        context.clipboard = &clipboard;
        context.store = &store;
    }

    testsupport::RecordingUiHooks ui;
    testsupport::MemoryClipboard clipboard;
    CVNXStorage store{ShippedDefinitions(), ui};
};

}  // namespace modeltest
