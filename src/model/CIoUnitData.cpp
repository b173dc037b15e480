/*
 * Implements the item store over a TlvItemListsManager made on demand. ListFor maps a type mask to
 * one list, and each operation goes through it, failing with 0 when there is no list set or no
 * list for the mask. Items enter as clones (AddItem) and leave either as clones (CopyOf) or as
 * unlinked originals (the removals). UpdateItem changes stored items in place. Several operations
 * reposition a list's stored walk through SetPosition and GetNextObject, so a caller walking with
 * GetNextItem depends on the order of calls.
 */
#include "model/CIoUnitData.h"

#include "framework/text/AsciiCase.h"
#include "model/TlvModelMasks.h"

// The lists, and every stored item with them, are released along with the data set.
CIoUnitData::~CIoUnitData() { DeleteLists(); }

int CIoUnitData::CreateItemLists() {
    // Existing lists and their items are kept; 1 is returned only when the lists are created now.
    if (m_lists) return 0;
    m_lists = std::make_unique<TlvItemListsManager>(0);
    return 1;
}

void CIoUnitData::DeleteLists() { m_lists.reset(); }

TlvSelkinItemList* CIoUnitData::ListFor(const TlvTypeMask& mask) const {
    // Without a list set this gives null, so every list operation returns 0 before
    // CreateItemLists.
    return m_lists ? m_lists->GetListForMask(mask) : nullptr;
}

std::unique_ptr<TlvSelkinItem> CIoUnitData::CopyOf(const TlvSelkinItem* item) const {
    return item != nullptr ? item->CloneItem() : nullptr;
}

int CIoUnitData::AddItem(const TlvSelkinItem* item) {
    if (item == nullptr) return 0;
    TlvSelkinItemList* list = ListFor(item->GetTypeMask());
    if (list == nullptr) return 0;
    std::unique_ptr<TlvSelkinItem> copy = item->CloneItem();
    if (!copy) return 0;
    if (m_context != nullptr) copy->SetContext(m_context);
    // The pointer is taken before the move, because copy is empty afterwards.
    TlvSelkinItem* stored = copy.get();
    list->Add(std::move(copy));
    // The walk that placed the item stopped past the item it went in front of.
    list->SetPosition(stored);
    list->GetNextObject();
    list->GetNextObject();
    return 1;
}

int CIoUnitData::UpdateItem(const TlvSelkinItem* item) {
    if (item == nullptr) return 0;
    TlvSelkinItemList* list = ListFor(item->GetTypeMask());
    TlvSelkinItem* stored = list != nullptr ? list->FindById(item->GetId()) : nullptr;
    if (stored == nullptr) return 0;
    // Compared before AssignFrom overwrites the stored name. A change of letter case alone is not
    // a rename, so the item keeps its place in the list.
    const bool renamed = stored->GetName().CompareNoCase(item->GetName()) != 0;
    // A refused copy returns 0 before the context is set or the list is resorted.
    if (stored->AssignFrom(*item) == 0) return 0;
    if (m_context != nullptr) stored->SetContext(m_context);
    // Walks and name look-ups must agree after a rename.
    if (renamed) list->Resort(stored);
    return 1;
}

int CIoUnitData::RemoveItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    TlvSelkinItem* found = list->FindById(id);
    // The walk is set even when nothing is found. A found item has the walk stepped past it before
    // it is unlinked, so the position is not left on it.
    list->SetPosition(found);
    if (found != nullptr) {
        list->GetNextObject();
        // The caller now owns the unlinked item.
        out = list->Remove(found);
    }
    return 1;
}

int CIoUnitData::RemoveItemByName(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name,
                                  const TlvTypeMask& mask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    TlvSelkinItem* found = list->FindByExactName(name);
    list->SetPosition(found);
    if (found != nullptr) {
        list->GetNextObject();
        out = list->Remove(found);
    }
    return 1;
}

int CIoUnitData::HasItems(const TlvTypeMask& mask) const {
    const TlvSelkinItemList* list = ListFor(mask);
    // 0 for a missing list and for an empty one.
    return list != nullptr && !list->IsEmpty() ? 1 : 0;
}

int CIoUnitData::GetItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) const {
    out.reset();
    const TlvSelkinItemList* list = ListFor(mask);
    const TlvSelkinItem* found = list != nullptr ? list->FindById(id) : nullptr;
    if (found == nullptr) return 0;
    out = CopyOf(found);
    // 0 also when cloning the found item fails.
    return out ? 1 : 0;
}

int CIoUnitData::GetItemByName(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name,
                               const TlvTypeMask& mask) const {
    out.reset();
    const TlvSelkinItemList* list = ListFor(mask);
    const TlvSelkinItem* found = list != nullptr ? list->FindByName(name) : nullptr;
    if (found == nullptr) return 0;
    out = CopyOf(found);
    return out ? 1 : 0;
}

int CIoUnitData::GetItemByNameInAnyList(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name) const {
    out.reset();
    const TlvSelkinItem* found = FindItemByName(name);
    if (found == nullptr) return 0;
    out = CopyOf(found);
    return out ? 1 : 0;
}

TlvSelkinItem* CIoUnitData::FindItemByName(const TlvTalvaneString& name) const {
    if (!m_lists) return nullptr;
    for (int i = 0; i < m_lists->GetCount(); ++i)
        if (TlvSelkinItem* found = m_lists->GetAt(i)->FindByName(name)) return found;
    return nullptr;
}

bool CIoUnitData::IsNameUsedOutside(const TlvTalvaneString& name, const TlvTypeMask& ownList) const {
    if (!m_lists) return false;
    // When no list answers the mask, own is null and every list counts as outside.
    const TlvSelkinItemList* own = ListFor(ownList);
    for (int i = 0; i < m_lists->GetCount(); ++i)
        if (const TlvSelkinItemList* list = m_lists->GetAt(i); list != own && list->FindByName(name) != nullptr)
            return true;
    return false;
}

bool CIoUnitData::IsEventReactionName(const TlvTalvaneString& name) const {
    return IsNameUsed(name, TlvModelMasks::kEventReactions, true) != 0 ||
           IsNameUsed(name, TlvModelMasks::kEventReactionGroups, true) != 0;
}

int CIoUnitData::GetFirstItem(std::unique_ptr<TlvSelkinItem>& out, const TlvTypeMask& mask, bool exactMask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    // FindFirst finding nothing gives a null copy: out stays empty, yet the result is 1.
    out = CopyOf(list->FindFirst({exactMask, mask}));
    return 1;
}

int CIoUnitData::GetNextItem(std::unique_ptr<TlvSelkinItem>& out, const TlvTypeMask& mask, bool exactMask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    out = CopyOf(list->FindNext({exactMask, mask}));
    return 1;
}

int CIoUnitData::GetItemAfter(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask, bool exactMask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    // SetPositionAtId puts the walk at the item with the id, and FindNext (FindPrev below) looks
    // from there. The second argument is 0 here and 1 in GetItemBefore.
    list->SetPositionAtId(id, 0);
    out = CopyOf(list->FindNext({exactMask, mask}));
    return 1;
}

int CIoUnitData::GetItemBefore(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask, bool exactMask) {
    out.reset();
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    list->SetPositionAtId(id, 1);
    out = CopyOf(list->FindPrev({exactMask, mask}));
    return 1;
}

int CIoUnitData::GetItemCount(int& count, const TlvTypeMask& mask, bool exactMask) {
    count = 0;
    if (!m_lists) return 0;
    // When lists exist but none answers the mask, the result is 1 with count 0.
    if (TlvSelkinItemList* list = ListFor(mask)) count = list->CountItems({exactMask, mask});
    return 1;
}

int CIoUnitData::GetNextId(int& id, const TlvTypeMask& mask) {
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    // Taking the id consumes it, so two calls never give the same id.
    id = list->TakeNextFreeId();
    return 1;
}

int CIoUnitData::IsNameUsed(const TlvTalvaneString& name, const TlvTypeMask& mask, bool ignoreCase) const {
    // The method is const, yet it moves the walk through the non-const list that ListFor returns.
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    TlvSelkinItem* found = ignoreCase ? list->FindByName(name) : list->FindByExactName(name);
    list->SetPosition(found);
    if (found == nullptr) return 0;
    list->GetNextObject();
    return 1;
}

bool CIoUnitData::NameStartsWithLetter(const TlvTalvaneString& name) {
    if (name.IsEmpty()) return false;
    // The character is lowercased and then checked against a-z, so digits, underscore and
    // non-ASCII first characters give false.
    const char c = AsciiToLower(name.GetAt(0));
    return c >= 'a' && c <= 'z';
}

int CIoUnitData::GetListTreeItem(TlvTreeItem& handle, const TlvTypeMask& mask) const {
    const TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    // handle is written only when the mask picks a list.
    handle = list->GetGroupTreeItem();
    return 1;
}

int CIoUnitData::SetListTreeItem(TlvTreeItem handle, const TlvTypeMask& mask) {
    TlvSelkinItemList* list = ListFor(mask);
    if (list == nullptr) return 0;
    // The list keeps the given handle as its group node.
    list->SetGroupTreeItem(handle);
    return 1;
}
