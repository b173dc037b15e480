#pragma once
// A fixed set of item lists, one per group of item kinds, that finds an item's list from its
// type mask. Mode 0 is the store of a tag database (15 lists), mode 2 the set used for the
// clipboard (17 lists), mode 1 two lists; any other mode has none.

#include <memory>
#include <vector>

#include "framework/objects/TlvSelkinItemList.h"
#include "framework/objects/TlvTypeMask.h"

class TlvItemListsManager {
public:
    explicit TlvItemListsManager(int mode);
    TlvItemListsManager(const TlvItemListsManager&) = delete;
    TlvItemListsManager& operator=(const TlvItemListsManager&) = delete;
    ~TlvItemListsManager();

    int GetMode() const noexcept { return m_mode; }
    int GetCount() const noexcept { return static_cast<int>(m_lists.size()); }
    // Null outside 0 .. GetCount() - 1.
    TlvSelkinItemList* GetAt(int index) const;

    // The first list (in index order) sharing a bit with the mask; a mask with the pointer bit
    // (0x80000000 of word 3) searches with that bit alone. Null when no list matches.
    TlvSelkinItemList* GetListForMask(const TlvTypeMask& mask) const;

    // The pointer flag of word 3, which takes precedence in GetListForMask.
    static constexpr TlvTypeMask kPointerMask{0, 0, 0, 0x80000000u, 0};

private:
    int m_mode;
    std::vector<std::unique_ptr<TlvSelkinItemList>> m_lists;
};
