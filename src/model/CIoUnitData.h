#pragma once
// The I/O unit data set: the items of the open tag database (I/O units, digital and analog
// points, PID loops, event/reactions and their groups) in the 15 item lists of a mode-0 list
// set, one list per group of kinds, each kept in name order (ignoring case).
//
// Ownership: stored items belong to the lists. Every getter hands out a new copy (the item
// clone) that the caller owns; AddItem stores a copy of what it is given; a stored item
// changes only through UpdateItem. FindItemByName alone gives a stored item itself.
//
// Every operation names its list by a type mask: a mask with bit 0x80000000 of word 3 stands
// for that bit alone, then the first list (in index order) whose mask meets it is the list.
// Results are 1 (success) or 0 (no list set, no list for the mask, nothing found).
//
// Each list has one stored walk position. GetFirstItem starts it, GetNextItem moves it on,
// GetItemAfter/GetItemBefore put it next to an item first; AddItem, IsNameUsed, the removals
// and GetItemCount with an exact mask move it too (a walker restarts after them). The id,
// name and update operations leave it where it is.

#include <memory>

#include "framework/objects/TlvIoUnitStore.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItem.h"

struct TlvAppContext;

class CIoUnitData : public TlvIoUnitStore {
public:
    CIoUnitData() = default;
    CIoUnitData(const CIoUnitData&) = delete;
    CIoUnitData& operator=(const CIoUnitData&) = delete;
    ~CIoUnitData() override;

    // The context given to every item stored (by AddItem and UpdateItem); null leaves the
    // items' own.
    void SetContext(const TlvAppContext* context) noexcept { m_context = context; }
    const TlvAppContext* GetContext() const noexcept { return m_context; }

    // --- the list set
    // Creates the 15 empty lists: 1; 0 when lists exist already (they are kept).
    int CreateItemLists();
    // Deletes the lists with every item, id counter and group node; nothing without lists.
    void DeleteLists();
    TlvItemListsManager* GetItemLists() const noexcept { return m_lists.get(); }

    // --- storing and changing
    // Stores a clone of the item in the list of its own mask, in name order; the caller keeps
    // its object. Neither the id nor the name is checked. Moves the walk of that list.
    virtual int AddItem(const TlvSelkinItem* item);
    // Copies the caller's item into the stored item with its id in the list of its mask, by
    // the stored item's own class (an item of another class is refused); a changed name moves
    // the stored item to its place in name order. The caller keeps its object.
    int UpdateItem(const TlvSelkinItem* item);
    // Unlinks the first item with the id (the exact name) and hands it over: 1 with out set,
    // or 1 with out empty when there is none; 0 without a list. Moves the walk.
    int RemoveItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask);
    int RemoveItemByName(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name, const TlvTypeMask& mask);

    // --- look-ups (copies; the walk stays)
    int HasItems(const TlvTypeMask& mask) const;
    int GetItemById(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask) const override;
    // The name compared ignoring case.
    int GetItemByName(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name, const TlvTypeMask& mask) const;
    // The first list in index order that holds the name.
    int GetItemByNameInAnyList(std::unique_ptr<TlvSelkinItem>& out, const TlvTalvaneString& name) const;
    // The stored item itself (not a copy), searched as GetItemByNameInAnyList; null when none.
    TlvSelkinItem* FindItemByName(const TlvTalvaneString& name) const;
    // Whether an item of a list other than the one the mask picks has the name, compared as
    // FindItemByName does. Moves no walk.
    bool IsNameUsedOutside(const TlvTalvaneString& name, const TlvTypeMask& ownList) const;
    // Whether an event/reaction or an event/reaction group has the name, ignoring case: the file
    // reader refuses one whose name any other item has, so no other item may take it. Moves the
    // walks of those two lists.
    bool IsEventReactionName(const TlvTalvaneString& name) const;

    // --- the walk (copies). With exactMask only items whose mask equals the given one count.
    // 1 with out set, or 1 with out empty at the end; 0 without a list.
    int GetFirstItem(std::unique_ptr<TlvSelkinItem>& out, const TlvTypeMask& mask, bool exactMask);
    int GetNextItem(std::unique_ptr<TlvSelkinItem>& out, const TlvTypeMask& mask, bool exactMask);
    // The item after (before) the item with the id; an unknown id gives an empty out and
    // leaves the walk at its end.
    int GetItemAfter(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask, bool exactMask);
    int GetItemBefore(std::unique_ptr<TlvSelkinItem>& out, int id, const TlvTypeMask& mask, bool exactMask);

    // --- counts, ids, names, tree nodes
    // count = 0 first; 0 without a list set; else 1 with the count (0 when no list matches).
    int GetItemCount(int& count, const TlvTypeMask& mask, bool exactMask);
    // id = the list's id counter, which then grows by one.
    int GetNextId(int& id, const TlvTypeMask& mask);
    // 1 when an item of the list has the name (ignoring case, or exactly). Moves the walk:
    // past the item found, or to the end.
    int IsNameUsed(const TlvTalvaneString& name, const TlvTypeMask& mask, bool ignoreCase) const override;
    // True when the first character is an ASCII letter.
    static bool NameStartsWithLetter(const TlvTalvaneString& name);
    // The list's group node (handle untouched and 0 without a list).
    int GetListTreeItem(TlvTreeItem& handle, const TlvTypeMask& mask) const;
    int SetListTreeItem(TlvTreeItem handle, const TlvTypeMask& mask);

    // A copy handed out, as the class the caller expects; null (the copy deleted) when it is
    // of another class.
    template <typename T>
    static std::unique_ptr<T> As(std::unique_ptr<TlvSelkinItem> item) {
        T* typed = dynamic_cast<T*>(item.get());
        if (typed == nullptr) return nullptr;
        item.release();
        return std::unique_ptr<T>(typed);
    }

private:
    TlvSelkinItemList* ListFor(const TlvTypeMask& mask) const;
    std::unique_ptr<TlvSelkinItem> CopyOf(const TlvSelkinItem* item) const;

    std::unique_ptr<TlvItemListsManager> m_lists;
    const TlvAppContext* m_context = nullptr;
};
