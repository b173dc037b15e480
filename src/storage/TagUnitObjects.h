#pragma once
// What the writers of a unit's feature records share: the unit's object of a kind in the data
// store's array, and the word pairs of flags.

#include <vector>

#include "model/CVNXStorage.h"
#include "storage/TagFileModel.h"
#include "storage/TagWriteContext.h"

// The objects of the kind in the data store's array that belong to the unit, in array order
// (through the save's index of the array, never a walk of it per unit).
template <class T>
std::vector<T*> ObjectsOfUnit(TagWriteContext& context, int unitId) {
    return context.ObjectsOfUnit(context.Model().storage->template Objects<T>(), unitId);
}

// The first object of the kind that belongs to the unit; null when there is none.
template <class T>
const T* FirstObjectOfUnit(TagWriteContext& context, int unitId) {
    const TlvOwningArray<T>& array = context.Model().storage->template Objects<T>();
    const std::vector<int>& entries = context.EntriesOfUnit(array, unitId);
    return entries.empty() ? nullptr : array.GetAt(entries.front());
}

inline const char* EnabledWord(int flag) { return flag ? "Enabled" : "Disabled"; }
inline const char* YesWord(int flag) { return flag ? "Yes" : "No"; }
