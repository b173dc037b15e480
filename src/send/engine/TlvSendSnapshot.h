#pragma once
// Everything one Send or Clear Flash reads of the tag database, copied on the GUI thread before
// the job starts: the data store is a GUI-thread object, and the worker that talks to the
// devices never touches it. For each planned unit: a copy of the unit, for a serial unit the
// road of the stored device connection that bears its name, the points of its point slots,
// its PID loops, memory-map tags, assembly instances and every feature object of it; for the
// whole send: per feature list whether the store holds any entry (several report lines depend
// on it) and copies of the module definitions the point senders look up.
//
// The copies are detached from the model context, so nothing reached through them leads back
// into the store.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/DeviceRoute.h"
#include "model/CVNXStorage.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPidLoop.h"
#include "send/engine/SendPlan.h"

namespace send_detail {

template <class Arrays>
struct CopiesOf;
template <class... T>
struct CopiesOf<std::tuple<TlvOwningArray<T>...>> {
    using type = std::tuple<std::vector<std::unique_ptr<T>>...>;
};

template <class T, class Tuple>
struct IndexIn;
template <class T, class... Rest>
struct IndexIn<T, std::tuple<TlvOwningArray<T>, Rest...>> : std::integral_constant<std::size_t, 0> {};
template <class T, class U, class... Rest>
struct IndexIn<T, std::tuple<TlvOwningArray<U>, Rest...>>
    : std::integral_constant<std::size_t, 1 + IndexIn<T, std::tuple<Rest...>>::value> {};

}  // namespace send_detail

// Copies of a unit's objects of every feature array, in the arrays' order.
using TlvSendFeatureCopies = send_detail::CopiesOf<TlvFeatureArrays>::type;

struct TlvSendUnitSnapshot {
    std::unique_ptr<TlvIoUnit> unit;

    // Serial units: whether the store holds a connection of the unit's name, its road (none for
    // a connection without one) and its own time-out.
    bool hasConnection = false;
    std::optional<DeviceRoute> connectionRoute;
    int connectionTimeoutMs = 0;

    // One entry per point slot of the unit: the point standing there, null for an empty slot.
    std::vector<std::unique_ptr<TlvIoPoint>> slotPoints;
    // The unit's PID loops (both kinds), memory-map tags and assembly instances in store order.
    std::vector<std::unique_ptr<TlvPidLoop>> pidLoops;
    std::vector<std::unique_ptr<TlvMemMapTag>> memMapTags;
    std::vector<std::unique_ptr<CAssemblyInstance>> assemblyInstances;
    int assemblyMemberCount = 0;
    TlvSendFeatureCopies features;

    // The unit's objects of one feature class, in store order (empty entries skipped).
    template <class T>
    const std::vector<std::unique_ptr<T>>& Objects() const {
        return std::get<std::vector<std::unique_ptr<T>>>(features);
    }
};

class TlvSendSnapshot {
public:
    TlvSendSnapshot() = default;
    TlvSendSnapshot(TlvSendSnapshot&&) = default;
    TlvSendSnapshot& operator=(TlvSendSnapshot&&) = default;

    // Null for a unit that was not planned or is gone from the store.
    const TlvSendUnitSnapshot* Unit(int unitId) const;

    // Whether the store's array of that feature class holds any entry.
    template <class T>
    bool StoreHas() const {
        return m_storeHas[send_detail::IndexIn<T, TlvFeatureArrays>::value];
    }
    bool StoreHasMemMapTags() const { return m_storeHasMemMapTags; }
    bool StoreHasAssemblyInstances() const { return m_storeHasAssemblyInstances; }

    // Copies of the store's module definition lists.
    using AnalogModules = TlvSelkinObjectList<TlvAnalogModuleDefinition>;
    using DigitalModules = TlvSelkinObjectList<TlvDigitalModuleDefinition>;
    const AnalogModules& AnalogInputModules() const { return *m_analogInputs; }
    const AnalogModules& AnalogOutputModules() const { return *m_analogOutputs; }
    const DigitalModules& DigitalInputModules() const { return *m_digitalInputs; }
    const DigitalModules& DigitalOutputModules() const { return *m_digitalOutputs; }

private:
    friend TlvSendSnapshot TakeSendSnapshot(const CVNXStorage&, const DeviceAccessSettings&,
                                            std::span<const SendPlanEntry>);

    std::map<int, TlvSendUnitSnapshot> m_units;
    std::array<bool, CVNXStorage::kFeatureArrayCount> m_storeHas{};
    bool m_storeHasMemMapTags = false;
    bool m_storeHasAssemblyInstances = false;
    std::unique_ptr<AnalogModules> m_analogInputs;
    std::unique_ptr<AnalogModules> m_analogOutputs;
    std::unique_ptr<DigitalModules> m_digitalInputs;
    std::unique_ptr<DigitalModules> m_digitalOutputs;
};

// Runs on the thread that owns the store (the GUI thread). Every unit the plan names once.
TlvSendSnapshot TakeSendSnapshot(const CVNXStorage& store, const DeviceAccessSettings& settings,
                                 std::span<const SendPlanEntry> plan);
