#include "app/IoUnitPaste.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/objects/TlvCopyPasteItems.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitClipboard.h"
#include "model/TlvIPAddress.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"
#include "platform/Clipboard.h"
#include "platform/UiHooks.h"

namespace {

using Masks = TlvModelMasks;

// A point of the bundle that one or more slots name (a two-channel point takes two).
struct PlannedPoint {
    std::unique_ptr<TlvIoPoint> point;
    TlvTypeMask listMask;  // the slot's mask, which picks the data set's list
    bool analog = false;
    std::vector<int> slots;
};

// Everything a paste stores, built and checked before anything is stored.
struct PastePlan {
    std::unique_ptr<TlvIoUnit> unit;
    std::vector<PlannedPoint> points;
    std::vector<std::unique_ptr<TlvPidLoop>> loops;
    std::vector<std::unique_ptr<TlvMemMapTag>> tags;
};

// The first item of the list with the id whose mask meets the slot's mask.
const TlvSelkinItem* FindSlotPoint(TlvSelkinItemList& list, int id, const TlvTypeMask& mask) {
    const TlvSelkinItem* found = list.FindById(id);
    if (found && found->GetTypeMask().Intersects(mask)) return found;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TlvSelkinItem* item = list.GetAt(i);
        if (item && item->GetId() == id && item->GetTypeMask().Intersects(mask)) return item;
    }
    return nullptr;
}

// The copied unit: the only one, or with several (a loop's point of another unit brings that
// unit along) the one that owns the bundle's PID loops.
const TlvSelkinItem* PickUnit(TlvSelkinItemList& units, TlvSelkinItemList* loops) {
    if (units.GetCount() == 0) return nullptr;
    if (units.GetCount() > 1 && loops) {
        for (int i = 0; i < loops->GetCount(); ++i) {
            const auto* loop = dynamic_cast<const TlvPidLoop*>(loops->GetAt(i));
            if (!loop) continue;
            if (const TlvSelkinItem* owner = units.FindById(loop->ioUnitId)) return owner;
            break;
        }
    }
    return units.GetAt(0);
}

bool IsKnownSource(std::int32_t source, bool output) {
    return source == TlvPidLoop::kFromPoint || source == TlvPidLoop::kFromHost ||
           (!output && source == TlvPidLoop::kFromPidLoop);
}

// Builds the plan; false when the bundle fails a check. An empty plan unit: nothing to paste.
bool MakePlan(TlvCopyPasteItems& bundle, PastePlan& plan) {
    TlvItemListsManager* lists = bundle.GetLists();
    if (!lists) return true;
    TlvSelkinItemList* units = lists->GetListForMask(Masks::kIoUnits);
    TlvSelkinItemList* loopList = lists->GetListForMask(Masks::kPidLoops);
    const TlvSelkinItem* picked = units ? PickUnit(*units, loopList) : nullptr;
    if (!picked) return true;
    plan.unit = CIoUnitData::As<TlvIoUnit>(picked->CloneItem());
    if (!plan.unit) return false;
    TlvIoUnit& unit = *plan.unit;
    const int oldUnitId = unit.GetId();
    const int slotCount = unit.GetPointSlotCount();

    // Points: each slot's point once; a slot whose point is missing is cleared.
    std::map<std::pair<bool, int>, std::size_t> planned;  // (analog, old id) -> plan.points index
    for (int i = 0; i < slotCount; ++i) {
        const TypeMaskWithValue slot = unit.GetPointSlot(i);
        if (slot.IsFree()) continue;
        TlvSelkinItemList* list = lists->GetListForMask(slot.mask);
        const TlvSelkinItem* item = list ? FindSlotPoint(*list, slot.value, slot.mask) : nullptr;
        if (!item) {
            unit.SetPointSlot(i, TypeMaskWithValue());
            continue;
        }
        const bool analog = list == lists->GetListForMask(Masks::kAnalogPoints);
        if (const auto it = planned.find({analog, slot.value}); it != planned.end()) {
            plan.points[it->second].slots.push_back(i);
            continue;
        }
        auto point = CIoUnitData::As<TlvIoPoint>(item->CloneItem());
        if (!point || point->GetPointIndex() < 0 || point->GetPointIndex() >= slotCount) return false;
        planned[{analog, slot.value}] = plan.points.size();
        plan.points.push_back({std::move(point), slot.mask, analog, {i}});
    }

    // PID loops: the unit's own, unique ids, sources of known kinds.
    if (loopList) {
        std::set<int> ids;
        for (int i = 0; i < loopList->GetCount(); ++i) {
            auto loop = CIoUnitData::As<TlvPidLoop>(loopList->GetAt(i) ? loopList->GetAt(i)->CloneItem() : nullptr);
            if (!loop) return false;
            if (loop->ioUnitId != oldUnitId) continue;
            if (!ids.insert(loop->GetId()).second) return false;
            if (!IsKnownSource(loop->inputSource, false) || !IsKnownSource(loop->setpointSource, false) ||
                !IsKnownSource(loop->outputSource, true))
                return false;
            plan.loops.push_back(std::move(loop));
        }
    }

    // Memory-map tags; empty entries are skipped, anything else is foreign.
    const TlvObjectArray& objects = bundle.GetObjects();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const TlvPersistent* object = objects.GetAt(i);
        if (!object) continue;
        const auto* tag = dynamic_cast<const TlvMemMapTag*>(object);
        if (!tag) return false;
        plan.tags.push_back(std::make_unique<TlvMemMapTag>(*tag));
    }
    return true;
}

// Old id -> new id of the pasted points, by list.
struct PointIdMap {
    std::map<int, int> analog;
    std::map<int, int> digital;

    // A point reference: the analog copy first, else the digital one; unchanged when neither.
    std::int32_t Rebind(std::int32_t id, const TlvTypeMask& kind = TlvTypeMask()) const {
        const bool digitalKind = kind.Intersects(Masks::kDigitalPoints);
        const std::map<int, int>& first = digitalKind ? digital : analog;
        const std::map<int, int>& second = digitalKind ? analog : digital;
        if (const auto it = first.find(id); it != first.end()) return it->second;
        if (const auto it = second.find(id); it != second.end()) return it->second;
        return id;
    }
};

}  // namespace

TlvTalvaneString MakePasteName(const TlvTalvaneString& base,
                               const std::function<bool(const TlvTalvaneString&)>& isUsed) {
    if (!isUsed(base)) return base;
    for (int counter = 1;; ++counter) {
        std::string suffix(1, '_');
        suffix += std::to_string(counter);
        const int room = kPasteNameMax - static_cast<int>(suffix.size());
        TlvTalvaneString candidate(base.Left(room).str() + suffix);
        if (!isUsed(candidate)) return candidate;
    }
}

IoUnitPasteResult PasteIoUnitBundle(TlvCopyPasteItems& bundle, CIoUnitData& data, CVNXStorage& store,
                                    TlvTreeSink* tree) {
    PastePlan plan;
    if (!MakePlan(bundle, plan)) return {IoUnitPasteOutcome::Invalid, -1};
    if (!plan.unit) return {IoUnitPasteOutcome::Nothing, -1};
    if (!data.GetItemLists()) return {IoUnitPasteOutcome::Nothing, -1};
    TlvIoUnit& unit = *plan.unit;

    // The unit: a new id, a free name, its own address entry. No event/reaction group comes
    // along, so its group table names none.
    int unitId = 0;
    data.GetNextId(unitId, Masks::kIoUnits);
    unit.SetId(unitId);
    unit.SetName(MakePasteName(unit.GetName(), [&data](const TlvTalvaneString& name) {
        return data.IsNameUsed(name, Masks::kIoUnits, true) == 1;
    }));
    for (int g = 0; g < unit.GetEventReactionGroupIdCount(); ++g) unit.SetEventReactionGroupId(g, -1);
    store.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(unitId, unit.GetPrimaryAddress().str()));

    // Points, in slot order.
    PointIdMap pointIds;
    const auto pointNameUsed = [&data](const TlvTalvaneString& name) {
        return data.IsNameUsed(name, Masks::kAnalogPoints, true) == 1 ||
               data.IsNameUsed(name, Masks::kDigitalPoints, true) == 1;
    };
    for (PlannedPoint& planned : plan.points) {
        TlvIoPoint& point = *planned.point;
        const int oldId = point.GetId();
        int newId = 0;
        data.GetNextId(newId, planned.listMask);
        point.SetId(newId);
        point.SetIoUnitId(unitId);
        point.SetName(MakePasteName(point.GetName(), pointNameUsed));
        data.AddItem(&point);
        (planned.analog ? pointIds.analog : pointIds.digital)[oldId] = newId;
        for (const int slot : planned.slots) {
            TypeMaskWithValue entry = unit.GetPointSlot(slot);
            entry.value = newId;
            unit.SetPointSlot(slot, entry);
        }
    }

    // PID loops: new ids first, so that a loop's source in another loop follows that copy.
    std::map<int, int> loopIds;
    for (const auto& loop : plan.loops) {
        int newId = 0;
        data.GetNextId(newId, Masks::kPidLoops);
        loopIds[loop->GetId()] = newId;
    }
    const auto rebindLoop = [&loopIds](std::uint32_t reference) {
        const auto it = loopIds.find(static_cast<std::int32_t>(reference));
        return it == loopIds.end() ? reference : static_cast<std::uint32_t>(it->second);
    };
    for (const auto& loop : plan.loops) {
        loop->SetId(loopIds[loop->GetId()]);
        loop->ioUnitId = unitId;
        loop->SetName(MakePasteName(loop->GetName(), [&data](const TlvTalvaneString& name) {
            return data.IsNameUsed(name, Masks::kPidLoops, true) == 1;
        }));
        if (loop->inputSource == TlvPidLoop::kFromPoint)
            loop->input = static_cast<std::uint32_t>(pointIds.Rebind(static_cast<std::int32_t>(loop->input)));
        else if (loop->inputSource == TlvPidLoop::kFromPidLoop)
            loop->input = rebindLoop(loop->input);
        if (loop->setpointSource == TlvPidLoop::kFromPoint)
            loop->setpoint = static_cast<std::uint32_t>(pointIds.Rebind(static_cast<std::int32_t>(loop->setpoint)));
        else if (loop->setpointSource == TlvPidLoop::kFromPidLoop)
            loop->setpoint = rebindLoop(loop->setpoint);
        if (loop->outputSource == TlvPidLoop::kFromPoint && loop->outputPointId != -1)
            loop->outputPointId = pointIds.Rebind(loop->outputPointId, loop->outputTypeMask);
        data.AddItem(loop.get());
    }

    // The unit, then its node with its groups, points and loops; stored again with its handles.
    data.AddItem(&unit);
    if (tree) {
        tree->InsertObjectNode(&unit);
        data.UpdateItem(&unit);
    }

    for (auto& tag : plan.tags) {
        tag->SetIoUnitId(unitId);
        store.MemMapTags().Add(std::move(tag));
    }
    return {IoUnitPasteOutcome::Pasted, unitId};
}

IoUnitPasteResult PasteIoUnitFromClipboard(const platform::Clipboard& clipboard, const TlvModelContext& context,
                                           platform::UiHooks& ui) {
    CIoUnitData* data = context.GetIoUnitData();
    if (!data || !context.store) return {};
    if (!clipboard.HasData(TlvCopyPasteItems::kClipboardFormat)) return {};
    std::vector<std::uint8_t> bytes;
    if (clipboard.GetData(TlvCopyPasteItems::kClipboardFormat, bytes) != platform::ClipboardResult::Ok || bytes.empty())
        return {};
    IoUnitPasteResult result{IoUnitPasteOutcome::Invalid, -1};
    if (auto bundle = ReadIoUnitClipboardBundle(bytes, &context)) result = PasteIoUnitBundle(*bundle, *data, *context.store, context.tree);
    if (result.outcome == IoUnitPasteOutcome::Invalid) ui.Error(kInvalidClipboardUnitText, "Korelix");
    return result;
}
