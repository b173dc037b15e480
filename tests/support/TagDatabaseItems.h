#pragma once
// Units, points, PID loops and event/reactions stored in the open tag database the way the
// dialogs make them, and the labels of its tree. A fixture mixes it in and names the data set,
// the model context, the definitions and the open document it works on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "definitions/TlvDefinitionStore.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

namespace testsupport {

class TagDatabaseItems {
protected:
    virtual ~TagDatabaseItems() = default;

    // The I/O unit data set of the open tag database.
    virtual CIoUnitData& Data() = 0;
    virtual TlvModelContext& ItemContext() = 0;
    virtual const TlvDefinitionStore& ItemDefinitions() = 0;
    // The open tag database; null while none is.
    virtual CTalvaneMorvDoc* Doc() = 0;

    CTalvaneMorvTree& Tree() { return *Doc()->GetTree(); }

    int NextId(const TlvTypeMask& list) {
        int id = 0;
        Data().GetNextId(id, list);
        return id;
    }

    // A unit of the type with its definition's counts, stored (without a node).
    template <typename Unit>
    std::unique_ptr<Unit> AddUnit(const char* name, std::uint64_t typeKey) {
        auto unit = std::make_unique<Unit>(1, 8, 0, false, 0.5f, true, false, &ItemContext());
        unit->SetName(name);
        unit->SetId(NextId(TlvModelMasks::kIoUnits));
        unit->SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(typeKey), 0,
                                      static_cast<std::uint32_t>(typeKey >> 32)));
        unit->SetTypeKey(typeKey);
        if (const auto* d = ItemDefinitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(typeKey),
                                                                        static_cast<std::uint32_t>(typeKey >> 32))) {
            unit->SetPointCount(d->GetPointCount());
            unit->SetModuleCount(d->GetModuleCount());
            unit->SetEventReactionCount(d->GetEventReactionCount());
        }
        unit->AllocPointSlots(unit->GetPointCount(), true);
        Data().AddItem(unit.get());
        return unit;
    }

    // A point stored and recorded in its unit, as the point dialogs do.
    template <typename Point>
    std::unique_ptr<Point> AddPoint(const char* name, int unitId, int position, const TlvTypeMask& mask,
                                    int moduleDefinitionId = -1) {
        const TlvTypeMask list = Meets(mask, TlvModelMasks::kAnalogPoints) ? TlvModelMasks::kAnalogPoints
                                                                           : TlvModelMasks::kDigitalPoints;
        auto point = std::make_unique<Point>(TlvTalvaneString(name), unitId, position, nullptr, 1, &ItemContext());
        point->SetId(NextId(list));
        point->SetTypeMask(mask);
        point->SetModuleDefinitionId(moduleDefinitionId);
        Data().AddItem(point.get());
        auto unit = UnitCopy(unitId);
        unit->AssignPointSlot(mask, point->GetId(), position, moduleDefinitionId);
        Data().UpdateItem(unit.get());
        return point;
    }

    std::unique_ptr<TlvPidLoop> AddLoop(const char* name, int unitId, int index, const TlvTypeMask& kind) {
        auto loop = std::make_unique<TlvPidLoop>(1, &ItemContext());
        loop->SetName(name);
        loop->SetId(NextId(TlvModelMasks::kPidLoops));
        loop->SetTypeMask(kind);
        loop->ioUnitId = unitId;
        loop->loopIndex = static_cast<std::uint8_t>(index);
        Data().AddItem(loop.get());
        return loop;
    }

    std::unique_ptr<TlvEventReaction> AddEventReaction(const char* name, int unitId, int index) {
        auto er = std::make_unique<TlvEventReaction>(1, &ItemContext());
        er->SetName(name);
        er->SetId(NextId(TlvModelMasks::kEventReactions));
        er->SetTypeMask(TlvTypeMask(0, 0x8, 0, 0, 0));
        er->ioUnitId = unitId;
        er->index = static_cast<std::uint8_t>(index);
        Data().AddItem(er.get());
        return er;
    }

    std::unique_ptr<TlvIoUnit> UnitCopy(int id) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, TlvModelMasks::kIoUnits);
        return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }

    static bool Meets(const TlvTypeMask& a, const TlvTypeMask& b) { return a.Intersects(b); }

    // The labels of an item's children.
    std::vector<std::string> ChildTexts(TlvTreeItem item) {
        std::vector<std::string> texts;
        for (TlvTreeItem c = Tree().GetChildItem(item); c; c = Tree().GetNextSiblingItem(c))
            texts.push_back(Tree().GetItemText(c).str());
        return texts;
    }
    TlvTreeItem Child(TlvTreeItem item, const std::string& text) {
        for (TlvTreeItem c = Tree().GetChildItem(item); c; c = Tree().GetNextSiblingItem(c))
            if (Tree().GetItemText(c).str() == text) return c;
        return nullptr;
    }
    TlvTreeItem UnitsNode() { return Tree().GetChildItem(Doc()->GetDocumentNode()); }
};

}  // namespace testsupport
