#pragma once
// What the writers of a unit's feature records share: the unit's object of a kind in the data
// store's array, and the word pairs of flags.

#include "model/CVNXStorage.h"

// The first object of the kind that belongs to the unit; null when there is none.
template <class T>
const T* FirstObjectOfUnit(const CVNXStorage& storage, int unitId) {
    for (const auto& entry : storage.Objects<T>().Entries())
        if (entry && OwnerUnitIdOf(*entry) == unitId) return entry.get();
    return nullptr;
}

inline const char* EnabledWord(int flag) { return flag ? "Enabled" : "Disabled"; }
inline const char* YesWord(int flag) { return flag ? "Yes" : "No"; }
