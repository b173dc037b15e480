#pragma once
// The name of the first item of one kind, in the store's order, that a test picks: the shared walk
// of the "which item uses this" questions asked before a delete or a change of kind.

#include <functional>
#include <memory>
#include <string>

#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TlvTypeMask.h"
#include "model/CIoUnitData.h"

// Empty when no item of the list is an Item the test picks.
template <typename Item>
std::string FirstItemWhere(CIoUnitData& data, const TlvTypeMask& list, const std::function<bool(const Item&)>& picks) {
    std::unique_ptr<TlvSelkinItem> item;
    for (data.GetFirstItem(item, list, false); item; data.GetNextItem(item, list, false))
        if (const auto* found = dynamic_cast<const Item*>(item.get()); found != nullptr && picks(*found))
            return found->GetName().str();
    return {};
}
