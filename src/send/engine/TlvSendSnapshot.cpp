/*
 * Before the worker job starts, copies everything a send reads from the store for the units of a
 * plan, so the worker reads only the TlvSendSnapshot. TakeSendSnapshot builds one StoreByUnit
 * lookup, then calls SnapshotOf once for each distinct plan unit. SnapshotOf copies the unit, its
 * serial connection route, its slot points, PID loops, memory-map tags, assembly instances and
 * feature objects, each item detached from the store. The snapshot then records which feature
 * arrays hold any entries at all and clones the four module definition lists. The CopyOf overloads
 * deep-copy what agents and assembly instances own.
 */
#include "send/engine/TlvSendSnapshot.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/TlvModelMasks.h"
#include "send/engine/SendUnitKinds.h"

namespace {

// A copy of a stored object for the worker.
std::unique_ptr<TlvSNMPAgent> CopyOf(const TlvSNMPAgent& agent);
std::unique_ptr<CAssemblyInstance> CopyOf(const CAssemblyInstance& instance);

template <class T>
std::unique_ptr<T> CopyOf(const T& object) {
    // An IP address entry is rebuilt from its unit id and address rather than copy-constructed.
    if constexpr (std::is_same_v<T, TlvIPAddress>) {
        return std::make_unique<TlvIPAddress>(object.GetIoUnitId(), object.GetAddress());
    } else {
        // A feature class without a copy constructor stops the build here.
        static_assert(std::is_copy_constructible_v<T>, "a feature class the send snapshot cannot copy");
        return std::make_unique<T>(object);
    }
}

// The agent owns its community and host slots: each is copied.
std::unique_ptr<TlvSNMPAgent> CopyOf(const TlvSNMPAgent& agent) {
    // The agent is built for its owning unit, then each field is copied over.
    auto copy = std::make_unique<TlvSNMPAgent>(agent.ownerUnitId);
    copy->used = agent.used;
    copy->authenticationTrap = agent.authenticationTrap;
    copy->coldStartTrap = agent.coldStartTrap;
    copy->sysContact = agent.sysContact;
    copy->sysLocation = agent.sysLocation;
    copy->sysName = agent.sysName;
    // Empty slots stay empty at the same index, so slot positions match the stored agent.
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
    // Members are copied by position, and a null member stays null, so member numbers match the
    // stored instance.
    for (int n = 0; n < instance.GetMemberCount(); ++n) {
        const CAssemblyMember* member = instance.GetMember(n);
        copy->AddMember(member ? std::make_unique<CAssemblyMember>(*member) : nullptr);
    }
    return copy;
}

template <class T>
std::unique_ptr<T> Detached(std::unique_ptr<TlvSelkinItem> item) {
    // SetContext(nullptr) cuts the copy's link to the store; nothing is changed when As yields no
    // T.
    auto typed = CIoUnitData::As<T>(std::move(item));
    if (typed) typed->SetContext(nullptr);
    return typed;
}

// What the snapshots of many units look up by unit, gathered in one walk of each array and
// list, not one per unit: a send of every unit of a large database would otherwise be
// quadratic in the file.
struct StoreByUnit {
    // try_emplace keeps the first connection of a name; a later connection with the same name is
    // ignored.
    explicit StoreByUnit(const CVNXStorage& store) {
        for (const auto& connection : store.Connections().Entries())
            if (connection) connections.try_emplace(connection->GetName(), connection.get());
        // Without the lists or the PID loop list, no unit gets loops.
        if (const TlvItemListsManager* lists = store.GetIoUnitData().GetItemLists())
            if (const TlvSelkinItemList* list = lists->GetListForMask(TlvModelMasks::kPidLoops))
                for (const TlvSelkinItem* item : *list)
                    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(item)) loops[loop->ioUnitId].push_back(loop);
    }

    // The first connection of the name (letter case counts), as CVNXStorage::FindDeviceConnection.
    const TlvDeviceConnection* Connection(const std::string& name) const {
        const auto it = connections.find(name);
        return it == connections.end() ? nullptr : it->second;
    }

    TlvUnitEntriesIndex entries;
    std::unordered_map<std::string, const TlvDeviceConnection*> connections;
    // Each loop is filed under its ioUnitId; units without loops have no key.
    std::unordered_map<int, std::vector<const TlvPidLoop*>> loops;  // in list order
};

template <class T>
void CopyUnitObjects(StoreByUnit& byUnit, const TlvOwningArray<T>& array, int unitId,
                     std::vector<std::unique_ptr<T>>& out) {
    for (T* object : byUnit.entries.ObjectsOfUnit(array, unitId)) out.push_back(CopyOf(*object));
}

TlvSendUnitSnapshot SnapshotOf(const CVNXStorage& store, StoreByUnit& byUnit, const DeviceAccessSettings& settings,
                               const TlvIoUnit& stored) {
    TlvSendUnitSnapshot snap;
    const int id = stored.GetId();
    const CIoUnitData& data = store.GetIoUnitData();

    // The copy comes from the stored unit itself, detached so the worker never reaches the store
    // through it.
    auto unit = Detached<TlvIoUnit>(stored.CloneItem());
    // The PID loop count needs the definitions; it is looked up here, where they may be read.
    unit->SetCachedPidLoopCount(stored.GetPidLoopCount());
    snap.unit = std::move(unit);

    // Only serial units look up a connection. Others keep hasConnection false, which UnitOpener
    // never reads for them.
    if (SendUnitKinds::IsSerial(stored)) {
        if (const TlvDeviceConnection* connection = byUnit.Connection(std::string(stored.GetName().view()))) {
            snap.hasConnection = true;
            snap.connectionRoute = RouteOf(*connection, settings);
            snap.connectionTimeoutMs = static_cast<int>(connection->GetTimeout());
        }
    }

    // A negative slot count gives an empty vector. Slots are indexed by slot number, and free or
    // empty slots stay null, so positions match the unit's slots.
    snap.slotPoints.resize(static_cast<std::size_t>(std::max(0, stored.GetPointSlotCount())));
    for (int p = 0; p < stored.GetPointSlotCount(); ++p) {
        const TypeMaskWithValue slot = stored.GetPointSlot(p);
        if (slot.IsFree() || slot.mask.IsEmpty()) continue;
        const bool digital = PointKindBits::IsDigital(slot.mask);
        std::unique_ptr<TlvSelkinItem> item;
        // The digital kind bits choose which point list the slot's value is looked up in.
        data.GetItemById(item, slot.value, digital ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints);
        snap.slotPoints[static_cast<std::size_t>(p)] = Detached<TlvIoPoint>(std::move(item));
    }

    if (const auto loops = byUnit.loops.find(id); loops != byUnit.loops.end())
        for (const TlvPidLoop* loop : loops->second) snap.pidLoops.push_back(Detached<TlvPidLoop>(loop->CloneItem()));

    CopyUnitObjects(byUnit, store.MemMapTags(), id, snap.memMapTags);
    CopyUnitObjects(byUnit, store.AssemblyInstances(), id, snap.assemblyInstances);
    // As CVNXStorage::CountAssemblyMembers: the members of all the unit's instances.
    snap.assemblyMemberCount = 0;
    for (const CAssemblyInstance* instance : byUnit.entries.ObjectsOfUnit(store.AssemblyInstances(), id))
        snap.assemblyMemberCount += instance->GetMemberCount();
    // Expands over each vector in the features tuple. The element type is taken from
    // vector<unique_ptr<T>>, so each vector is filled from the store's array of T.
    std::apply([&](auto&... copies) {
        (CopyUnitObjects(byUnit, store.Objects<typename std::decay_t<decltype(copies)>::value_type::element_type>(), id,
                         copies),
         ...);
    }, snap.features);
    return snap;
}

// Maps TlvOwningArray<T> to T, so StoreHasEntries can name each feature array's element type from
// TlvFeatureArrays.
template <class Array>
struct ElementOf;
template <class T>
struct ElementOf<TlvOwningArray<T>> {
    using type = T;
};

// The fold sets has[I] for each feature array: true when the store holds any object of that type,
// for any unit.
template <std::size_t... I>
void StoreHasEntries(const CVNXStorage& store, std::array<bool, CVNXStorage::kFeatureArrayCount>& has,
                     std::index_sequence<I...>) {
    ((has[I] = store.Objects<typename ElementOf<std::tuple_element_t<I, TlvFeatureArrays>>::type>().GetSize() > 0),
     ...);
}

}  // namespace

const TlvSendUnitSnapshot* TlvSendSnapshot::Unit(int unitId) const {
    const auto it = m_units.find(unitId);
    // Null for a unit that has no snapshot.
    return it == m_units.end() ? nullptr : &it->second;
}

TlvSendSnapshot TakeSendSnapshot(const CVNXStorage& store, const DeviceAccessSettings& settings,
                                 std::span<const SendPlanEntry> plan) {
    TlvSendSnapshot snapshot;
    StoreByUnit byUnit(store);
    const TlvItemListsManager* lists = store.GetIoUnitData().GetItemLists();
    const TlvSelkinItemList* units = lists ? lists->GetListForMask(TlvModelMasks::kIoUnits) : nullptr;
    std::set<int> done;
    for (const SendPlanEntry& entry : plan) {
        // A unit with several address runs is copied once; for example, unit 5 with three
        // addresses gets one snapshot.
        if (!done.insert(entry.unitId).second) continue;
        // The stored unit itself: the snapshot makes the one copy the send keeps.
        const auto* unit = units ? dynamic_cast<const TlvIoUnit*>(units->FindById(entry.unitId)) : nullptr;
        // A unit no longer in the store gets no entry; RunSendPlan then skips its runs.
        if (unit) snapshot.m_units.emplace(entry.unitId, SnapshotOf(store, byUnit, settings, *unit));
    }

    // These flags cover the whole store, not only the units of the plan.
    StoreHasEntries(store, snapshot.m_storeHas, std::make_index_sequence<CVNXStorage::kFeatureArrayCount>());
    snapshot.m_storeHasMemMapTags = store.MemMapTags().GetSize() > 0;
    snapshot.m_storeHasAssemblyInstances = store.AssemblyInstances().GetSize() > 0;

    const TlvDefinitionStore& definitions = store.Definitions();
    // The module definitions are cloned so the worker need not read the store's definitions.
    snapshot.m_analogInputs = definitions.AnalogInputModules().Clone();
    snapshot.m_analogOutputs = definitions.AnalogOutputModules().Clone();
    snapshot.m_digitalInputs = definitions.DigitalInputModules().Clone();
    snapshot.m_digitalOutputs = definitions.DigitalOutputModules().Clone();
    return snapshot;
}
