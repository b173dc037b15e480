#pragma once
// The list of items: a typed object list that also knows the kinds it holds (its type mask),
// the next free id of its items and the tree node that shows it as a group.

#include <memory>

#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TlvSelkinObjectList.h"
#include "framework/objects/TlvTypeMask.h"

// The filter of FindFirst/FindNext: with useMask set only items whose mask equals it.
struct TlvItemFilter {
    bool useMask = false;
    TlvTypeMask mask;
};

class TlvSelkinItemList : public TlvSelkinObjectList<TlvSelkinItem> {
public:
    TlvSelkinItemList(const TlvTypeMask& mask, int sortMode);
    TlvSelkinItemList(const TlvTypeMask& mask, int sortMode, int nextFreeId, TlvTreeItem groupTreeItem);

    const TlvTypeMask& GetTypeMask() const noexcept { return m_mask; }
    void SetTypeMask(const TlvTypeMask& mask) noexcept { m_mask = mask; }
    int GetNextFreeId() const noexcept { return m_nextFreeId; }
    void SetNextFreeId(int id) noexcept { m_nextFreeId = id; }
    // Hands out the next free id and advances it.
    int TakeNextFreeId() noexcept { return m_nextFreeId++; }
    TlvTreeItem GetGroupTreeItem() const noexcept { return m_groupTreeItem; }
    void SetGroupTreeItem(TlvTreeItem item) noexcept { m_groupTreeItem = item; }

    // The stored walk, skipping items whose mask is not equal to the filter's when it is used.
    TlvSelkinItem* FindFirst(const TlvItemFilter& filter);
    TlvSelkinItem* FindNext(const TlvItemFilter& filter);
    // Backwards from the stored position: the item there or the nearest one before it that
    // passes the filter (the position moves past it), or null at the head.
    TlvSelkinItem* FindPrev(const TlvItemFilter& filter);
    // Puts the stored position on the first item with the id and steps once past it, forwards
    // (direction 0) or backwards (any other value); without such an item the position is at
    // the end, where every walk gives null until it is restarted.
    void SetPositionAtId(int id, int direction);
    // The number of items; with the filter's mask the number of items whose mask equals it,
    // counted with the stored walk (which ends at the end of the list).
    int CountItems(const TlvItemFilter& filter);

    void ResetReferenceCounts() override;

    // With the mask, next free id and group tree item; items cloned with the item clone.
    std::unique_ptr<TlvSelkinItemList> Clone() const {
        return std::unique_ptr<TlvSelkinItemList>(static_cast<TlvSelkinItemList*>(CloneList().release()));
    }

    // Storing: item list version 2, the mask (class record and words), the next free id, then
    // the object-list part. Loading upgrades masks of older versions: a mask sharing a bit with
    // (0,0,0,0x6038,0) gains 0x2000 in word 3, one sharing a bit with (0,0,0,0x8003,0) gains
    // 0x8000. A failed load changes nothing.
    void Serialize(TlvArchive& ar) override;

protected:
    std::unique_ptr<TlvObjectListBase> NewEmptyLike() const override;
    void TakeStoredFieldsOf(const TlvObjectListBase& other) override;

private:
    TlvTypeMask m_mask;
    int m_nextFreeId = 0;
    TlvTreeItem m_groupTreeItem = nullptr;
};
