/*
 * Builds the item list on the typed object list: filtered walks that share the list's one stored
 * position, positioning by id, counting, and an archive form that wraps the object-list part with
 * the mask and the next free id. Loading reads the mask, the id and every element into locals and
 * commits them only when the archive is still ok.
 */
#include "framework/objects/TlvSelkinItemList.h"

#include "framework/archive/TlvArchive.h"

namespace {
constexpr std::int32_t kItemListVersion = 2;
}

TlvSelkinItemList::TlvSelkinItemList(const TlvTypeMask& mask, int sortMode)
    : TlvSelkinObjectList<TlvSelkinItem>(sortMode), m_mask(mask) {}

TlvSelkinItemList::TlvSelkinItemList(const TlvTypeMask& mask, int sortMode, int nextFreeId, TlvTreeItem groupTreeItem)
    : TlvSelkinObjectList<TlvSelkinItem>(sortMode), m_mask(mask), m_nextFreeId(nextFreeId), m_groupTreeItem(groupTreeItem) {}

// Used by CloneList, so a clone keeps the mask, sort mode, next free id and group tree item;
// CloneList then adds the cloned elements.
std::unique_ptr<TlvObjectListBase> TlvSelkinItemList::NewEmptyLike() const {
    return std::make_unique<TlvSelkinItemList>(m_mask, GetSortMode(), m_nextFreeId, m_groupTreeItem);
}

// Called by AppendFrom: only the mask and the next free id are taken, the group tree item stays
// this list's, and a source of another list class gives nothing.
void TlvSelkinItemList::TakeStoredFieldsOf(const TlvObjectListBase& other) {
    if (const auto* o = dynamic_cast<const TlvSelkinItemList*>(&other)) {
        m_mask = o->m_mask;
        m_nextFreeId = o->m_nextFreeId;
    }
}

// The test is equality, not intersection: an item whose mask has one bit more than the filter's is
// skipped.
TlvSelkinItem* TlvSelkinItemList::FindFirst(const TlvItemFilter& filter) {
    TlvSelkinItem* item = GetFirstObject();
    while (item != nullptr && filter.useMask && !(item->GetTypeMask() == filter.mask)) item = GetNextObject();
    return item;
}

TlvSelkinItem* TlvSelkinItemList::FindNext(const TlvItemFilter& filter) {
    TlvSelkinItem* item = GetNextObject();
    while (item != nullptr && filter.useMask && !(item->GetTypeMask() == filter.mask)) item = GetNextObject();
    return item;
}

TlvSelkinItem* TlvSelkinItemList::FindPrev(const TlvItemFilter& filter) {
    // PrevObject returns the item at the stored position and then steps back; from the head it
    // moves the position to the end.
    TlvSelkinItem* item = GetPrevObject();
    while (item != nullptr && filter.useMask && !(item->GetTypeMask() == filter.mask)) item = GetPrevObject();
    return item;
}

// Example with ids 3, 7, 9 in list order: direction 0 leaves the position on 9, any other value on
// 3.
void TlvSelkinItemList::SetPositionAtId(int id, int direction) {
    TlvSelkinItem* item = FindById(id);
    SetPosition(item);
    if (item == nullptr) return;
    if (direction == 0)
        GetNextObject();
    else
        GetPrevObject();
}

int TlvSelkinItemList::CountItems(const TlvItemFilter& filter) {
    if (!filter.useMask) return GetCount();
    int count = 0;
    // Counting runs the stored walk to its end, so a caller's own walk must be restarted
    // afterwards.
    for (TlvSelkinItem* item = FindFirst(filter); item != nullptr; item = FindNext(filter)) ++count;
    return count;
}

void TlvSelkinItemList::ResetReferenceCounts() {
    for (TlvSelkinItem* item : *this) item->ResetReferences();
}

void TlvSelkinItemList::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(kItemListVersion);
        m_mask.StoreWithClass(w);
        w.WriteInt32(m_nextFreeId);
        StoreObjectPart(w);
        return;
    }
    auto& r = ar.Reader();
    (void)r.ReadInt32();  // item list version: every version has the same layout
    TlvTypeMask mask;
    mask.LoadWithClass(r);
    // Lists written before the up-timer and pointer kinds existed.
    if (mask.Intersects(TlvTypeMask(0, 0, 0, 0x6038, 0))) mask |= TlvTypeMask(0, 0, 0, 0x2000, 0);
    if (mask.Intersects(TlvTypeMask(0, 0, 0, 0x8003, 0))) mask |= TlvTypeMask(0, 0, 0, 0x8000, 0);
    const std::int32_t nextFreeId = r.ReadInt32();
    int sortMode = 0;
    std::vector<std::unique_ptr<TlvSelkinObject>> elements;
    // Nothing is assigned before this check, so a failed read keeps the old mask, next free id and
    // elements.
    if (!r.IsOk() || !LoadObjectPart(r, sortMode, elements)) return;
    m_mask = mask;
    m_nextFreeId = nextFreeId;
    CommitObjectPart(sortMode, elements);
}
