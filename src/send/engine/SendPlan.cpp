#include "send/engine/SendPlan.h"

#include <memory>

#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "send/engine/SendUnitKinds.h"

namespace {

std::unique_ptr<TlvIoUnit> UnitById(const CVNXStorage& store, int id) {
    std::unique_ptr<TlvSelkinItem> item;
    store.GetIoUnitData().GetItemById(item, id, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

void AddUnitRuns(const CVNXStorage& store, const TlvIoUnit& unit, std::vector<SendPlanEntry>& plan) {
    const std::size_t first = plan.size();
    if (SendUnitKinds::IsSerial(unit)) {
        plan.push_back({unit.GetId(), "", 0, false});
    } else {
        const std::string own(unit.GetPrimaryAddress().view());
        bool ownUsed = false;
        for (const auto& entry : store.Objects<TlvIPAddress>().Entries()) {
            if (!entry || entry->GetIoUnitId() != unit.GetId()) continue;
            const bool isOwn = entry->GetAddress() == own;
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
    if (selectedUnitIds.size() > 1 || (selectedUnitIds.size() == 1 && selectedAddresses.empty())) {
        for (const int id : selectedUnitIds)
            if (const auto unit = UnitById(store, id)) AddUnitRuns(store, *unit, plan);
        return plan;
    }
    if (selectedUnitIds.size() != 1) return plan;
    const auto unit = UnitById(store, selectedUnitIds.front());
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
