/*
 * Turns the selected unit rows and address rows into the ordered runs that a send walks.
 * BuildSendPlan picks between two cases: a walk over the units, or the addresses of one unit. The
 * unit walk goes through AddUnitRuns, which all units share along with one index of the address
 * list.
 */
#include "send/engine/SendPlan.h"

#include <memory>

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "send/engine/SendUnitKinds.h"

namespace {

// The stored unit itself (a copy would hold its point tables); null when there is none.
const TlvIoUnit* UnitById(const CVNXStorage& store, int id) {
    // A missing list manager or unit list gives null. An item under the id that is not a TlvIoUnit
    // also gives null, through the dynamic_cast.
    const TlvItemListsManager* lists = store.GetIoUnitData().GetItemLists();
    const TlvSelkinItemList* units = lists ? lists->GetListForMask(TlvModelMasks::kIoUnits) : nullptr;
    return units ? dynamic_cast<const TlvIoUnit*>(units->FindById(id)) : nullptr;
}

// The address list is walked once for all the units, through the index.
void AddUnitRuns(const CVNXStorage& store, TlvUnitEntriesIndex& index, const TlvIoUnit& unit,
                 std::vector<SendPlanEntry>& plan) {
    // Marks where this unit's runs start, so the empty-line flag lands only on a unit that added
    // runs. A non-serial unit with no address entries adds nothing and gets no empty line.
    const std::size_t first = plan.size();
    if (SendUnitKinds::IsSerial(unit)) {
        plan.push_back({unit.GetId(), "", 0, false});
    } else {
        const std::string own(unit.GetPrimaryAddress().view());
        bool ownUsed = false;
        for (const TlvIPAddress* entry : index.ObjectsOfUnit(store.Objects<TlvIPAddress>(), unit.GetId())) {
            const bool isOwn = entry->GetAddress() == own;
            // Only repeats of the unit's own address are dropped; other addresses may repeat.
            // Example: entries A, own, own, B give runs A, own, B.
            if (isOwn && ownUsed) continue;
            plan.push_back({unit.GetId(), entry->GetAddress(), unit.GetIpPort(), false});
            if (isOwn) ownUsed = true;
        }
    }
    if (plan.size() > first) plan.back().emptyLineAfter = true;
}

}  // namespace

std::vector<SendPlanEntry> BuildSendPlan(const CVNXStorage& store, std::span<const int> selectedUnitIds,
                                         std::span<const std::string> selectedAddresses) {
    std::vector<SendPlanEntry> plan;
    // Example: two units give the unit walk even when addresses are selected, and those addresses
    // are ignored. One unit and no addresses also gives the unit walk.
    if (selectedUnitIds.size() > 1 || (selectedUnitIds.size() == 1 && selectedAddresses.empty())) {
        TlvUnitEntriesIndex index;
        for (const int id : selectedUnitIds)
            if (const TlvIoUnit* unit = UnitById(store, id)) AddUnitRuns(store, index, *unit, plan);
        return plan;
    }
    // Reached with no unit selected, whether or not addresses are.
    if (selectedUnitIds.size() != 1) return plan;
    const TlvIoUnit* unit = UnitById(store, selectedUnitIds.front());
    if (!unit) return plan;
    if (SendUnitKinds::IsSerial(*unit)) {
        // A serial unit has one road whatever address rows are selected.
        plan.push_back({unit->GetId(), "", 0, false});
        return plan;
    }
    for (const std::string& address : selectedAddresses)
        plan.push_back({unit->GetId(), address.substr(0, kSendAddressMaxChars), unit->GetIpPort(), false});
    return plan;
}
