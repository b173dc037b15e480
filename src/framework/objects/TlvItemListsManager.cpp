/*
 * Builds a fixed set of item lists and finds the list for a type mask. One table gives each
 * group's mask and its slot in mode 0 and in mode 2, and the constructor fills the slots from that
 * table. Mode 1 builds its two lists directly. Lookup walks the lists in index order.
 */
#include "framework/objects/TlvItemListsManager.h"

namespace {

// A row with mode0Index -1 appears only in mode 2; mode2Index is always a slot.
struct ListRow {
    TlvTypeMask mask;
    int mode0Index;   // -1: not in mode 0
    int mode2Index;
};

// The groups of item kinds and their places in the two main modes.
constexpr ListRow kRows[] = {
    {{0, 0, 0, 0x6038, 0}, 0, 1},                // numeric variables and timers
    {{0, 0, 0, 0x40, 0}, 1, 3},                  // string variables
    {{0, 0, 0, 0x10700, 0}, 2, 2},               // further variable kinds
    {{0, 0, 0, 0x800, 0}, 3, 4},                 // string tables
    {TlvTypeMask::AllUnitTypes(), 4, 0},         // I/O units
    {TlvTypeMask::DigitalPointList(), 5, 5},     // digital points
    {TlvTypeMask::AnalogPointList(), 6, 6},      // analog points
    {TlvTypeMask::PidLoops(), 7, 7},             // PID loops
    {TlvTypeMask::EventReactions(), 8, 8},       // event/reactions
    {TlvTypeMask::EventReactionGroups(), 9, 11}, // event/reaction groups
    {{0, 0x100, 0, 0, 0}, 10, 12},
    {{0, 0, 0, 0x80000000u, 0}, 11, 13},         // pointer variables
    {{0, 0, 0, 0x1000, 0}, 12, 14},
    {{0, 0, 0, 0x40000, 0}, 13, 15},
    {{0, 0x400, 0, 0, 0}, 14, 16},
    {{0, 0, 0, 0x8003, 0}, -1, 9},
    {{0, 0, 0, 0x4, 0}, -1, 10},
};

// Passed as the sort mode of every list built here.
constexpr int kSortByName = 1;

}  // namespace

TlvItemListsManager::TlvItemListsManager(int mode) : m_mode(mode) {
    if (mode == 0 || mode == 2) {
        // The table's indices cover 0 to 14 for mode 0 and 0 to 16 for mode 2, each exactly once,
        // so no slot stays null.
        m_lists.resize(mode == 0 ? 15 : 17);
        for (const ListRow& row : kRows) {
            const int index = mode == 0 ? row.mode0Index : row.mode2Index;
            if (index >= 0) m_lists[static_cast<std::size_t>(index)] = std::make_unique<TlvSelkinItemList>(row.mask, kSortByName);
        }
    } else if (mode == 1) {
        // Same masks as the two mode-2-only rows, in the same order.
        m_lists.push_back(std::make_unique<TlvSelkinItemList>(TlvTypeMask(0, 0, 0, 0x8003, 0), kSortByName));
        m_lists.push_back(std::make_unique<TlvSelkinItemList>(TlvTypeMask(0, 0, 0, 0x4, 0), kSortByName));
    }
}

TlvItemListsManager::~TlvItemListsManager() {
    for (auto& list : m_lists) list.reset();
}

TlvSelkinItemList* TlvItemListsManager::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_lists[static_cast<std::size_t>(index)].get();
}

TlvSelkinItemList* TlvItemListsManager::GetListForMask(const TlvTypeMask& mask) const {
    // Example: word 3 = 0x80000008 would first match the list with 0x6038 through bit 0x8. With
    // the pointer bit present, it searches with 0x80000000 alone.
    const TlvTypeMask& search = mask.Intersects(kPointerMask) ? kPointerMask : mask;
    for (const auto& list : m_lists)
        if (list->GetTypeMask().Intersects(search)) return list.get();
    return nullptr;
}
