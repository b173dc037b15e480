#include "send/engine/TlvSendSnapshot.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/TlvModelMasks.h"
#include "send/engine/SendUnitKinds.h"

namespace {

// A copy of a stored object for the worker.
std::unique_ptr<TlvSNMPAgent> CopyOf(const TlvSNMPAgent& agent);
std::unique_ptr<CAssemblyInstance> CopyOf(const CAssemblyInstance& instance);

template <class T>
std::unique_ptr<T> CopyOf(const T& object) {
    if constexpr (std::is_same_v<T, TlvIPAddress>) {
        return std::make_unique<TlvIPAddress>(object.GetIoUnitId(), object.GetAddress());
    } else {
        static_assert(std::is_copy_constructible_v<T>, "a feature class the send snapshot cannot copy");
        return std::make_unique<T>(object);
    }
}

// The agent owns its community and host slots: each is copied.
std::unique_ptr<TlvSNMPAgent> CopyOf(const TlvSNMPAgent& agent) {
    auto copy = std::make_unique<TlvSNMPAgent>(agent.ownerUnitId);
    copy->used = agent.used;
    copy->authenticationTrap = agent.authenticationTrap;
    copy->coldStartTrap = agent.coldStartTrap;
    copy->sysContact = agent.sysContact;
    copy->sysLocation = agent.sysLocation;
    copy->sysName = agent.sysName;
    for (std::size_t i = 0; i < agent.communities.size(); ++i)
        if (agent.communities[i]) copy->communities[i] = std::make_unique<TlvCommunityGroup>(*agent.communities[i]);
    for (std::size_t i = 0; i < agent.hosts.size(); ++i)
        if (agent.hosts[i]) copy->hosts[i] = std::make_unique<TlvManagementHost>(*agent.hosts[i]);
    copy->trapPort = agent.trapPort;
    copy->trapVersion = agent.trapVersion;
    return copy;
}

std::unique_ptr<CAssemblyInstance> CopyOf(const CAssemblyInstance& instance) {
    auto copy = std::make_unique<CAssemblyInstance>(instance.GetInstanceId(), instance.GetIoUnitId(), instance.GetName());
    for (int n = 0; n < instance.GetMemberCount(); ++n) {
        const CAssemblyMember* member = instance.GetMember(n);
        copy->AddMember(member ? std::make_unique<CAssemblyMember>(*member) : nullptr);
    }
    return copy;
}

template <class T>
std::unique_ptr<T> Detached(std::unique_ptr<TlvSelkinItem> item) {
    auto typed = CIoUnitData::As<T>(std::move(item));
    if (typed) typed->SetContext(nullptr);
    return typed;
}

template <class T>
void CopyUnitObjects(const TlvOwningArray<T>& array, int unitId, std::vector<std::unique_ptr<T>>& out) {
    for (T* object : array.OfUnit(unitId)) out.push_back(CopyOf(*object));
}

TlvSendUnitSnapshot SnapshotOf(const CVNXStorage& store, const DeviceAccessSettings& settings, const TlvIoUnit& stored) {
    TlvSendUnitSnapshot snap;
    const int id = stored.GetId();
    const CIoUnitData& data = store.GetIoUnitData();

    auto unit = Detached<TlvIoUnit>(stored.CloneItem());
    // The PID loop count needs the definitions; it is looked up here, where they may be read.
    unit->SetCachedPidLoopCount(stored.GetPidLoopCount());
    snap.unit = std::move(unit);

    if (SendUnitKinds::IsSerial(stored)) {
        if (const TlvDeviceConnection* connection = store.FindDeviceConnection(std::string(stored.GetName().view()))) {
            snap.hasConnection = true;
            snap.connectionRoute = RouteOf(*connection, settings);
            snap.connectionTimeoutMs = static_cast<int>(connection->GetTimeout());
        }
    }

    snap.slotPoints.resize(static_cast<std::size_t>(std::max(0, stored.GetPointSlotCount())));
    for (int p = 0; p < stored.GetPointSlotCount(); ++p) {
        const TypeMaskWithValue slot = stored.GetPointSlot(p);
        if (slot.IsFree() || slot.mask.IsEmpty()) continue;
        const bool digital = PointKindBits::IsDigital(slot.mask);
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, slot.value, digital ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints);
        snap.slotPoints[static_cast<std::size_t>(p)] = Detached<TlvIoPoint>(std::move(item));
    }

    // The data set's walk moves a stored position, which a const store does not offer: the
    // loops are read from their list directly.
    if (const TlvItemListsManager* lists = data.GetItemLists()) {
        if (const TlvSelkinItemList* loops = lists->GetListForMask(TlvModelMasks::kPidLoops)) {
            for (const TlvSelkinItem* item : *loops) {
                const auto* loop = dynamic_cast<const TlvPidLoop*>(item);
                if (loop && loop->ioUnitId == id) snap.pidLoops.push_back(Detached<TlvPidLoop>(loop->CloneItem()));
            }
        }
    }

    CopyUnitObjects(store.MemMapTags(), id, snap.memMapTags);
    CopyUnitObjects(store.AssemblyInstances(), id, snap.assemblyInstances);
    snap.assemblyMemberCount = store.CountAssemblyMembers(id);
    std::apply([&](auto&... copies) {
        (CopyUnitObjects(store.Objects<typename std::decay_t<decltype(copies)>::value_type::element_type>(), id, copies),
         ...);
    }, snap.features);
    return snap;
}

template <class Array>
struct ElementOf;
template <class T>
struct ElementOf<TlvOwningArray<T>> {
    using type = T;
};

template <std::size_t... I>
void StoreHasEntries(const CVNXStorage& store, std::array<bool, CVNXStorage::kFeatureArrayCount>& has,
                     std::index_sequence<I...>) {
    ((has[I] = store.Objects<typename ElementOf<std::tuple_element_t<I, TlvFeatureArrays>>::type>().GetSize() > 0),
     ...);
}

}  // namespace

const TlvSendUnitSnapshot* TlvSendSnapshot::Unit(int unitId) const {
    const auto it = m_units.find(unitId);
    return it == m_units.end() ? nullptr : &it->second;
}

TlvSendSnapshot TakeSendSnapshot(const CVNXStorage& store, const DeviceAccessSettings& settings,
                                 std::span<const SendPlanEntry> plan) {
    TlvSendSnapshot snapshot;
    std::set<int> done;
    for (const SendPlanEntry& entry : plan) {
        if (!done.insert(entry.unitId).second) continue;
        std::unique_ptr<TlvSelkinItem> item;
        store.GetIoUnitData().GetItemById(item, entry.unitId, TlvModelMasks::kIoUnits);
        const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        if (unit) snapshot.m_units.emplace(entry.unitId, SnapshotOf(store, settings, *unit));
    }

    StoreHasEntries(store, snapshot.m_storeHas, std::make_index_sequence<CVNXStorage::kFeatureArrayCount>());
    snapshot.m_storeHasMemMapTags = store.MemMapTags().GetSize() > 0;
    snapshot.m_storeHasAssemblyInstances = store.AssemblyInstances().GetSize() > 0;

    const TlvDefinitionStore& definitions = store.Definitions();
    snapshot.m_analogInputs = definitions.AnalogInputModules().Clone();
    snapshot.m_analogOutputs = definitions.AnalogOutputModules().Clone();
    snapshot.m_digitalInputs = definitions.DigitalInputModules().Clone();
    snapshot.m_digitalOutputs = definitions.DigitalOutputModules().Clone();
    return snapshot;
}
