/*
 * Takes the unit out of the data set first, so an unknown id returns 0 with nothing touched. Then
 * it removes the points its slots name, the items of five lists whose owner id is the unit, and
 * from the store the feature objects, memory-map tags, assembly instances and the device
 * connection bearing the unit's name.
 */
#include "model/IoUnitRemoval.h"

#include <tuple>
#include <type_traits>
#include <vector>

#include "model/CAssemblyInstance.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"

namespace {

// Maps TlvOwningArray<T> to T; only that specialization is defined, so any other element type in
// the tuple fails to compile.
template <class>
struct ArrayElement;
template <class T>
struct ArrayElement<TlvOwningArray<T>> {
    using type = T;
};

// The fold calls DeleteOfUnit once on the store's array of each element type of the tuple, in
// tuple order; the tuple is passed as a type only and never built.
template <class... Arrays>
void DeleteFeatureObjects(CVNXStorage& store, int unitId, std::type_identity<std::tuple<Arrays...>>) {
    (store.Objects<typename ArrayElement<Arrays>::type>().DeleteOfUnit(unitId), ...);
}

// The owner unit id of an item of the lists that hold unit-owned items; -1 for another item.
int OwnerOf(const TlvSelkinItem& item) {
    if (const auto* point = dynamic_cast<const TlvIoPoint*>(&item)) return point->GetIoUnitId();
    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&item)) return loop->ioUnitId;
    if (const auto* er = dynamic_cast<const TlvEventReaction*>(&item)) return er->ioUnitId;
    if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(&item)) return group->ioUnitId;
    return -1;
}

// Removes every item of the list that the unit owns.
void RemoveOwnedItems(CIoUnitData& data, const TlvTypeMask& list, int unitId) {
    // The ids of the whole walk are gathered first and removed afterwards, so the
    // GetFirstItem/GetNextItem walk never runs over a list that changes under it.
    std::vector<int> ids;
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, list, false); item; data.GetNextItem(item, list, false))
        if (OwnerOf(*item) == unitId) ids.push_back(item->GetId());
    for (const int id : ids) {
        std::unique_ptr<TlvSelkinItem> gone;
        data.RemoveItemById(gone, id, list);
    }
}

}  // namespace

int RemoveIoUnitWithDependents(CVNXStorage& store, int unitId, std::unique_ptr<TlvIoUnit>* removed) {
    CIoUnitData& data = store.GetIoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    data.RemoveItemById(item, unitId, TlvModelMasks::kIoUnits);
    auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    if (!unit) return 0;

    // Each named point is removed from the list of its slot's mask and the slot is cleared, so the
    // unit handed back names no point that is gone.
    for (int i = 0; i < unit->GetPointSlotCount(); ++i) {
        const TypeMaskWithValue slot = unit->GetPointSlot(i);
        if (slot.IsFree()) continue;
        std::unique_ptr<TlvSelkinItem> point;
        data.RemoveItemById(point, slot.value, slot.mask);
        unit->SetPointSlot(i, TypeMaskWithValue{});
    }
    // This catches items that name the unit without a slot; points already removed through the
    // slots are no longer found here.
    for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints,
                                    TlvModelMasks::kPidLoops, TlvModelMasks::kEventReactions,
                                    TlvModelMasks::kEventReactionGroups})
        RemoveOwnedItems(data, list, unitId);

    DeleteFeatureObjects(store, unitId, std::type_identity<TlvFeatureArrays>{});
    store.MemMapTags().DeleteOfUnit(unitId);
    // Closed up, not left as empty entries: an empty entry still counts as an instance held.
    store.AssemblyInstances().RemoveIf([unitId](const CAssemblyInstance& i) { return i.GetIoUnitId() == unitId; });
    // The unit's device connection bears its name.
    TlvOwningArray<TlvDeviceConnection>& connections = store.Connections();
    // Only the first connection whose name equals the unit's exactly is deleted.
    for (int i = 0; i < connections.GetSize(); ++i)
        if (const TlvDeviceConnection* connection = connections.GetAt(i);
            connection != nullptr && connection->GetName() == unit->GetName().str()) {
            connections.DeleteAt(i);
            break;
        }
    if (removed) *removed = std::move(unit);
    return 1;
}
