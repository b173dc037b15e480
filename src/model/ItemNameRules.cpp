/*
 * Answers name clashes by looking a name up, as the file writes it, in the lists an item's kind is
 * compared with. HeldIn tests one list and passes over the renamed item when that list is its own,
 * IsNameReadAsUsed picks the lists by kind, and IsItemNameTaken adds the event/reaction lists and
 * the PID loop editor's wider test. CheckItemName puts the writability test before both, and
 * MakeUniqueItemName numbers a base until the caller's test finds it free.
 */
#include "model/ItemNameRules.h"

#include <string>

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "model/TlvModelMasks.h"

namespace {

// Whether an item of the list (other than the own item, when the list is its) holds the name.
bool HeldIn(const TlvItemListsManager& lists, const TlvSelkinItemList* list, const TlvTalvaneString& name,
            const OwnItem& own) {
    if (list == nullptr) return false;
    // The own item counts only when it has an id and its mask leads to this very list; then the
    // search skips that id, so an item never clashes with its own name.
    const bool ownList = own.id != -1 && lists.GetListForMask(own.list) == list;
    return (ownList ? list->FindByNameOtherThan(name, own.id) : list->FindByName(name)) != nullptr;
}

bool HeldInMask(const TlvItemListsManager& lists, const TlvTypeMask& mask, const TlvTalvaneString& name,
                const OwnItem& own) {
    return HeldIn(lists, lists.GetListForMask(mask), name, own);
}

bool HeldInAnyList(const TlvItemListsManager& lists, const TlvTalvaneString& name, const OwnItem& own) {
    for (int i = 0; i < lists.GetCount(); ++i)
        if (HeldIn(lists, lists.GetAt(i), name, own)) return true;
    return false;
}

}  // namespace

NamedItemKind NamedItemKindOf(const TlvTypeMask& mask) {
    // The tests run in this order, so a mask that meets several lists gets the first kind that
    // matches, units before points.
    if (mask.Intersects(TlvModelMasks::kIoUnits)) return NamedItemKind::IoUnit;
    if (mask.Intersects(TlvModelMasks::kDigitalPoints) || mask.Intersects(TlvModelMasks::kAnalogPoints))
        return NamedItemKind::Point;
    if (mask.Intersects(TlvModelMasks::kPidLoops)) return NamedItemKind::PidLoop;
    if (mask.Intersects(TlvModelMasks::kEventReactions) || mask.Intersects(TlvModelMasks::kEventReactionGroups))
        return NamedItemKind::EventReaction;
    return NamedItemKind::Other;
}

bool IsNameReadAsUsed(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own,
                      const TlvTypeMask& otherList) {
    const TlvItemListsManager* lists = data.GetItemLists();
    if (lists == nullptr) return false;
    const TlvTalvaneString written(WrittenItemName(name));
    switch (kind) {
        case NamedItemKind::IoUnit: return HeldInMask(*lists, TlvModelMasks::kIoUnits, written, own);
        case NamedItemKind::Point:
            return HeldInMask(*lists, TlvModelMasks::kDigitalPoints, written, own) ||
                   HeldInMask(*lists, TlvModelMasks::kAnalogPoints, written, own);
        case NamedItemKind::PidLoop: return HeldInMask(*lists, TlvModelMasks::kPidLoops, written, own);
        case NamedItemKind::EventReaction: return HeldInAnyList(*lists, written, own);
        case NamedItemKind::Other: return HeldInMask(*lists, otherList, written, own);
    }
    return false;
}

bool IsItemNameTaken(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own,
                     const TlvTypeMask& otherList) {
    if (IsNameReadAsUsed(data, kind, name, own, otherList)) return true;
    // The PID loop editor keeps a loop's name apart from every item's; an event/reaction's own
    // test covers every list already.
    if (kind == NamedItemKind::PidLoop) {
        const TlvItemListsManager* lists = data.GetItemLists();
        return lists != nullptr && HeldInAnyList(*lists, TlvTalvaneString(WrittenItemName(name)), own);
    }
    if (kind == NamedItemKind::EventReaction) return false;
    // Units, points and other items must also miss the event/reaction and group lists, each tested
    // as an Other list.
    return IsNameReadAsUsed(data, NamedItemKind::Other, name, own, TlvModelMasks::kEventReactions) ||
           IsNameReadAsUsed(data, NamedItemKind::Other, name, own, TlvModelMasks::kEventReactionGroups);
}

ItemNameFault CheckItemName(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own,
                            const TlvTypeMask& otherList) {
    if (!IsWritableItemName(name)) return ItemNameFault::Unwritable;
    if (IsItemNameTaken(data, kind, name, own, otherList)) return ItemNameFault::Taken;
    return ItemNameFault::None;
}

std::string_view ItemNameFaultText(ItemNameFault fault) {
    switch (fault) {
        case ItemNameFault::None: return {};
        case ItemNameFault::Unwritable: return "The name is empty, longer than 50 characters or holds a control character";
        case ItemNameFault::Taken: return "This name is already used";
    }
    return {};
}

TlvTalvaneString MakeUniqueItemName(std::string_view base, const std::function<bool(const TlvTalvaneString&)>& isUsed,
                                    int& counter) {
    const TlvTalvaneString written(WrittenItemName(base));
    // Only a counter of 0 tests the bare base; any other counter skips it, so a caller that passes
    // its counter back goes straight to the next number.
    if (counter == 0 && !isUsed(written)) return written;
    for (int n = counter + 1;; ++n) {
        std::string suffix(1, '_');
        suffix += std::to_string(n);
        // The suffix's length sets how much of the base is kept: with "_12", a 50-character base
        // keeps 47 characters, so the candidate is exactly 50 long.
        const int room = kItemNameMax - static_cast<int>(suffix.size());
        TlvTalvaneString candidate(written.Left(room).str() + suffix);
        if (!isUsed(candidate)) {
            // For base "Pump" with "Pump" and "Pump_1" used and counter 0, this returns "Pump_2"
            // and sets counter to 2; the next call starts at "Pump_3".
            counter = n;
            return candidate;
        }
    }
}
