#pragma once
// An array of the data store that owns its objects: the objects of one kind for all units of
// the open tag database, in the order they were added. Entries may be empty: a configuration
// dialog replaces a unit's objects by deleting them (their entries stay, empty, until the
// tag database closes) and appending the new ones. An object belongs to the unit whose id it
// carries; its position means nothing, and every walk skips empty entries.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// The owner unit id of a stored object, whichever way its class names it.
template <class T>
int OwnerUnitIdOf(const T& object) {
    if constexpr (requires { object.GetIoUnitId(); })
        return object.GetIoUnitId();
    else if constexpr (requires { object.ownerUnitId; })
        return object.ownerUnitId;
    else
        return object.GetId();
}

template <class T>
class TlvOwningArray {
public:
    TlvOwningArray() = default;
    TlvOwningArray(const TlvOwningArray&) = delete;
    TlvOwningArray& operator=(const TlvOwningArray&) = delete;

    // Appends the object (an empty pointer makes an empty entry); returns its index.
    int Add(std::unique_ptr<T> object) {
        m_entries.push_back(std::move(object));
        return static_cast<int>(m_entries.size()) - 1;
    }
    int GetSize() const noexcept { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const noexcept { return m_entries.empty(); }
    // The object at that index; null for an empty entry or an index outside the array.
    T* GetAt(int index) const noexcept {
        if (index < 0 || index >= GetSize()) return nullptr;
        return m_entries[static_cast<std::size_t>(index)].get();
    }
    // Deletes the object at that index and leaves its entry empty.
    void DeleteAt(int index) {
        if (index >= 0 && index < GetSize()) m_entries[static_cast<std::size_t>(index)].reset();
    }
    // Deletes the object at that index and puts the new one in its place.
    void ReplaceAt(int index, std::unique_ptr<T> object) {
        if (index >= 0 && index < GetSize()) m_entries[static_cast<std::size_t>(index)] = std::move(object);
    }
    // Deletes every object and empties the array (no empty entries remain).
    void DeleteAll() { m_entries.clear(); }

    // The objects of that unit, in array order.
    std::vector<T*> OfUnit(int unitId) const {
        std::vector<T*> out;
        for (const auto& entry : m_entries)
            if (entry && OwnerUnitIdOf(*entry) == unitId) out.push_back(entry.get());
        return out;
    }
    // Deletes the objects of that unit, leaving their entries empty.
    void DeleteOfUnit(int unitId) {
        for (auto& entry : m_entries)
            if (entry && OwnerUnitIdOf(*entry) == unitId) entry.reset();
    }

    // Deletes the objects the predicate picks and closes up the array behind them.
    template <class Pick>
    void RemoveIf(Pick pick) {
        std::erase_if(m_entries, [&pick](const std::unique_ptr<T>& entry) { return entry && pick(*entry); });
    }

    // Every entry, empty ones included.
    const std::vector<std::unique_ptr<T>>& Entries() const noexcept { return m_entries; }

private:
    std::vector<std::unique_ptr<T>> m_entries;
};

// The entries of owning arrays grouped by their owner unit, each array walked once, at its first
// look-up: a store holds the objects of all units mixed, and a large database tens of thousands
// per array, so a walk of the array per unit would make a pass over the units quadratic. For
// one pass that changes no array (a save, a send's snapshot).
class TlvUnitEntriesIndex {
public:
    // The indexes of the entries of the array that belong to the unit, in array order.
    template <class T>
    const std::vector<int>& EntriesOfUnit(const TlvOwningArray<T>& array, int unitId) {
        auto [at, added] = m_entries.try_emplace(&array);
        if (added) {
            const auto& entries = array.Entries();
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i]) at->second[OwnerUnitIdOf(*entries[i])].push_back(static_cast<int>(i));
        }
        const auto unit = at->second.find(unitId);
        return unit == at->second.end() ? m_none : unit->second;
    }

    // The objects of the array that belong to the unit, in array order.
    template <class T>
    std::vector<T*> ObjectsOfUnit(const TlvOwningArray<T>& array, int unitId) {
        std::vector<T*> out;
        for (const int index : EntriesOfUnit(array, unitId)) out.push_back(array.GetAt(index));
        return out;
    }

private:
    std::unordered_map<const void*, std::unordered_map<int, std::vector<int>>> m_entries;
    const std::vector<int> m_none{};
};
