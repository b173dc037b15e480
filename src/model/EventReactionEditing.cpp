/*
 * Edits a unit's event/reactions and group names by working on copies. Unit, EventReaction and
 * Group fetch fresh copies from the data set, and each change is written back through UpdateItem,
 * AddItem or RemoveItemById. SlotIds builds a unit's slot table by walking the stored
 * event/reactions, and FindFreeSlot searches that table. Move, Delete and the group methods change
 * the data set, then the tree through InsertNode and DeleteNode, then tell the document through
 * the optional hooks. SaveGroupName chooses between DeleteGroup, CreateGroup and RenameGroup from
 * the unit's group table.
 */
#include "model/ItemNameRules.h"
#include "model/EventReactionEditing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "definitions/TlvDefinitionStore.h"
#include "model/CIoUnitData.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

namespace {

constexpr const char* kBlank = " ";

// Table cells never stay empty: an empty text becomes the single blank.
std::string OrBlank(std::string text) { return text.empty() ? std::string(kBlank) : text; }

template <typename T>
std::unique_ptr<T> Copy(const CIoUnitData& data, int id, const TlvTypeMask& kind) {
    std::unique_ptr<TlvSelkinItem> item;
    // A zero result from GetItemById counts as not stored, and the caller gets null.
    if (data.GetItemById(item, id, kind) == 0) return nullptr;
    return CIoUnitData::As<T>(std::move(item));
}

}  // namespace

EventReactionEditing::EventReactionEditing(CIoUnitData& data, const TlvDefinitionStore* definitions,
                                           EventReactionEditHooks hooks)
    : m_data(data), m_definitions(definitions), m_hooks(std::move(hooks)) {}

std::unique_ptr<TlvIoUnit> EventReactionEditing::Unit(int ioUnitId) const {
    return Copy<TlvIoUnit>(m_data, ioUnitId, TlvModelMasks::kIoUnits);
}

std::unique_ptr<TlvEventReaction> EventReactionEditing::EventReaction(int id) const {
    return Copy<TlvEventReaction>(m_data, id, TlvModelMasks::kEventReactions);
}

std::unique_ptr<TlvEventReactionGroup> EventReactionEditing::Group(int id) const {
    return Copy<TlvEventReactionGroup>(m_data, id, TlvModelMasks::kEventReactionGroups);
}

bool EventReactionEditing::HasEventReactions(int ioUnitId) const {
    const auto unit = Unit(ioUnitId);
    return unit && unit->GetHasEventReactionGroups();
}

std::vector<int> EventReactionEditing::SlotIds(int ioUnitId) {
    std::vector<int> slots;
    const auto unit = Unit(ioUnitId);
    if (!unit || !unit->GetHasEventReactionGroups()) return slots;
    // The table has one entry per event/reaction the unit declares, and every entry starts free; a
    // negative count gives an empty table.
    slots.assign(static_cast<std::size_t>(std::max(0, unit->GetEventReactionCount())), -1);
    std::unique_ptr<TlvSelkinItem> item;
    // The walk covers the event/reactions of all units. Only those of this unit whose index lies
    // inside the table are kept, and of two with the same index the later one wins.
    for (m_data.GetFirstItem(item, TlvModelMasks::kEventReactions, false); item;
         m_data.GetNextItem(item, TlvModelMasks::kEventReactions, false)) {
        const auto* er = dynamic_cast<const TlvEventReaction*>(item.get());
        if (er == nullptr || er->ioUnitId != ioUnitId || er->index >= slots.size()) continue;
        slots[er->index] = er->GetId();
    }
    return slots;
}

int EventReactionEditing::FindFreeSlot(const std::vector<int>& slotIds, bool upward, int start) {
    const int count = static_cast<int>(slotIds.size());
    if (count == 0) return -1;
    // A start past either end is pulled back inside. With four slots and start 1, upward tries 1,
    // 0, 3, 2 and downward tries 1, 2, 3, 0.
    const int s = std::clamp(start, 0, count - 1);
    // Upward: s, s-1, .., 0, then N-1, .., s+1. Downward: s, s+1, .., N-1, then 0, .., s-1.
    for (int step = 0; step < count; ++step) {
        // Adding count before the modulo keeps s - step non-negative, which wraps the upward
        // search past slot 0.
        const int slot = upward ? (s - step + count) % count : (s + step) % count;
        if (slotIds[static_cast<std::size_t>(slot)] == -1) return slot;
    }
    return -1;
}

std::string EventReactionEditing::GroupName(const TlvIoUnit& unit, int groupIndex) const {
    const int id = unit.GetEventReactionGroupId(groupIndex);
    // -1 in the group table means the group has no item.
    if (id == -1) return {};
    const auto group = Group(id);
    return group ? group->GetName().str() : std::string();
}

EventReactionEditing::RowTexts EventReactionEditing::RowTextsOf(const TlvIoUnit& unit, int slot,
                                                                const TlvEventReaction* er) const {
    RowTexts cells;
    char number[16];
    // The number is zero-padded to three digits, so slot 7 reads 007.
    std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(slot));
    cells[0] = number;
    // Slot 37 belongs to group 37 / 16 = 2.
    cells[1] = OrBlank(GroupName(unit, slot / kSlotsPerGroup));
    if (er == nullptr) {
        cells[2] = kNotUsed;
        std::fill(cells.begin() + 3, cells.end(), std::string(kBlank));
        return cells;
    }
    cells[2] = OrBlank(er->GetName().str());
    std::string event, reaction;
    if (m_definitions != nullptr) {
        // The family follows the unit's type, not the event/reaction's own kind.
        const auto low = static_cast<std::uint32_t>(unit.GetTypeKey());
        const TlvEventDefinitionList* events = nullptr;
        const TlvReactionDefinitionList* reactions = nullptr;
        if (low & TlvModelMasks::kAnalogUnitTypes.GetWord(2)) {
            events = &m_definitions->AnalogEvents();
            reactions = &m_definitions->AnalogReactions();
        } else if (low & TlvModelMasks::kDigitalUnitTypes.GetWord(2)) {
            events = &m_definitions->DigitalEvents();
            reactions = &m_definitions->DigitalReactions();
        }
        if (events != nullptr)
            if (const auto* definition = events->FindById(er->eventDefinitionId)) event = definition->GetName().str();
        if (reactions != nullptr)
            if (const auto* definition = reactions->FindById(er->reactionDefinitionId))
                reaction = definition->GetName().str();
    }
    cells[3] = OrBlank(event);
    cells[4] = OrBlank(reaction);
    cells[5] = std::to_string(er->GetTotalReferenceCount());
    cells[6] = OrBlank(er->GetDescription().str());
    return cells;
}

std::string EventReactionEditing::TypeText(int ioUnitId) const {
    const auto unit = Unit(ioUnitId);
    if (!unit) return kTypeUnknown;
    // Without definitions the type text is empty rather than kTypeUnknown, which is kept for a
    // unit that is not stored.
    if (m_definitions == nullptr) return {};
    const std::uint64_t key = unit->GetTypeKey();
    // The 64-bit key is passed as its low and high 32-bit halves.
    const auto* type =
        m_definitions->IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32));
    return type ? type->GetName().str() : std::string();
}

void EventReactionEditing::InsertNode(TlvSelkinObject& object) {
    // Without a tree nothing happens, so the stored copy is not rewritten either.
    if (m_hooks.tree == nullptr) return;
    m_hooks.tree->InsertObjectNode(&object);
    // The stored copy keeps the node.
    if (auto* item = dynamic_cast<TlvSelkinItem*>(&object)) m_data.UpdateItem(item);
}

void EventReactionEditing::DeleteNode(const TlvSelkinObject& object) {
    if (m_hooks.tree != nullptr && object.GetTreeItem() != nullptr) m_hooks.tree->DeleteObjectNode(object.GetTreeItem());
}

void EventReactionEditing::Modified() {
    if (m_hooks.markModified) m_hooks.markModified();
}

void EventReactionEditing::UnitReferenceCountChanged(int ioUnitId) {
    if (m_hooks.unitReferenceCountChanged) m_hooks.unitReferenceCountChanged(ioUnitId);
}

EventReactionEditing::Result EventReactionEditing::Move(int eventReactionId, bool upward, int& target) {
    // Target is reset first, so every result other than Done leaves it at -1.
    target = -1;
    const auto er = EventReaction(eventReactionId);
    if (!er) return Result::Nothing;
    const int unitId = er->ioUnitId;
    // The search starts at the item's own slot, which it fills itself when its index lies inside
    // the table. With slots [5, -1, 9, -1] and item 9 at index 2, upward gives 1 and downward
    // gives 3.
    const int slot = FindFreeSlot(SlotIds(unitId), upward, er->index);
    if (slot == -1) return Result::Nothing;
    if (m_hooks.checkPosition && m_hooks.checkPosition(TlvModelMasks::kEventReactions, unitId, slot) != 0)
        return Result::Refused;

    std::unique_ptr<TlvSelkinItem> item;
    m_data.RemoveItemById(item, eventReactionId, TlvModelMasks::kEventReactions);
    auto moving = CIoUnitData::As<TlvEventReaction>(std::move(item));
    if (!moving) return Result::Failed;
    DeleteNode(*moving);
    // The old node was just deleted, so its pointer must not travel with the item when it is added
    // again.
    moving->SetTreeItem(nullptr);
    const std::uint8_t oldIndex = moving->index;
    moving->index = static_cast<std::uint8_t>(slot);
    if (m_data.AddItem(moving.get()) == 0) {
        // Refused in its new slot: back where it was, so nothing is lost.
        moving->index = oldIndex;
        if (m_data.AddItem(moving.get()) != 0) InsertNode(*moving);
        return Result::Failed;
    }
    // Only a stored move marks the document modified and reports its slot.
    InsertNode(*moving);
    Modified();
    target = slot;
    return Result::Done;
}

EventReactionEditing::Result EventReactionEditing::Delete(int eventReactionId, int& reactionTarget) {
    reactionTarget = -1;
    const auto er = EventReaction(eventReactionId);
    if (!er) return Result::Nothing;
    // Any reference blocks the delete; it is checked on the copy before anything is removed, so
    // the data set stays unchanged.
    if (er->GetTotalReferenceCount() >= 1) return Result::Referenced;

    std::unique_ptr<TlvSelkinItem> item;
    m_data.RemoveItemById(item, eventReactionId, TlvModelMasks::kEventReactions);
    const auto removed = CIoUnitData::As<TlvEventReaction>(std::move(item));
    if (!removed) return Result::Nothing;
    DeleteNode(*removed);
    removed->UpdateItemReferences(false);
    // The unit loses the reference the event/reaction held on it; the unit copy is changed and
    // then written back with UpdateItem.
    if (auto unit = Unit(removed->ioUnitId)) {
        unit->RemoveReference(-1);
        m_data.UpdateItem(unit.get());
    }
    UnitReferenceCountChanged(removed->ioUnitId);
    // The removed copy lives until the method returns, so both the reaction target and the hook
    // read a whole object.
    reactionTarget = removed->GetReactionTargetId();
    if (m_hooks.objectRemoved) m_hooks.objectRemoved(*removed);
    Modified();
    return Result::Done;
}

EventReactionEditing::Result EventReactionEditing::DeleteGroup(int ioUnitId, int groupIndex) {
    auto unit = Unit(ioUnitId);
    if (!unit) return Result::Nothing;
    const int groupId = unit->GetEventReactionGroupId(groupIndex);
    if (groupId == -1) return Result::Nothing;
    const auto group = Group(groupId);
    if (!group) return Result::Nothing;
    // A group in use keeps its item, and the unit's table is not touched.
    if (group->GetTotalReferenceCount() >= 1) return Result::Referenced;

    std::unique_ptr<TlvSelkinItem> removed;
    m_data.RemoveItemById(removed, groupId, TlvModelMasks::kEventReactionGroups);
    if (!removed) return Result::Nothing;
    DeleteNode(*removed);
    // The hook hears of the removal before the unit's table entry is cleared and the unit loses
    // the group's reference.
    if (m_hooks.objectRemoved) m_hooks.objectRemoved(*removed);
    unit->SetEventReactionGroupId(groupIndex, -1);
    unit->RemoveReference(-1);
    m_data.UpdateItem(unit.get());
    UnitReferenceCountChanged(ioUnitId);
    Modified();
    return Result::Done;
}

std::string EventReactionEditing::GroupEntryText(int groupIndex) {
    char text[32];
    std::snprintf(text, sizeof text, "E/Rs%03d to %03d", groupIndex * kSlotsPerGroup,
                  groupIndex * kSlotsPerGroup + kSlotsPerGroup - 1);
    return text;
}

bool EventReactionEditing::IsGroupNameTaken(const std::string& name, int ownId) {
    // The file reader refuses a group whose name any item has.
    return IsItemNameTaken(m_data, NamedItemKind::EventReaction, name,
                           OwnItem{ownId, TlvModelMasks::kEventReactionGroups});
}

EventReactionEditing::Result EventReactionEditing::SaveGroupName(int ioUnitId, int groupIndex,
                                                                 const std::string& storedName,
                                                                 const std::string& newName) {
    // The comparison is exact, so a change of letter case alone is not Nothing and goes on to be
    // stored.
    if (newName == storedName) return Result::Nothing;
    auto unit = Unit(ioUnitId);
    if (!unit) return Result::Failed;
    // The group item the table names decides between naming and renaming, so that an item
    // whose name is empty is renamed rather than joined by a second one.
    int groupId = unit->GetEventReactionGroupId(groupIndex);
    // A table id whose group is no longer stored counts as unnamed, so a new item is made rather
    // than a missing one renamed.
    if (groupId != -1 && !Group(groupId)) groupId = -1;
    if (newName.empty()) return groupId == -1 ? Result::Nothing : DeleteGroup(ioUnitId, groupIndex);
    if (IsGroupNameTaken(newName, groupId)) return Result::NameUsed;
    if (m_hooks.checkName && m_hooks.checkName(newName, TlvModelMasks::kEventReactionGroups) != 0)
        return Result::Refused;
    return groupId == -1 ? CreateGroup(*unit, groupIndex, newName) : RenameGroup(groupId, newName);
}

EventReactionEditing::Result EventReactionEditing::CreateGroup(TlvIoUnit& unit, int groupIndex,
                                                               const std::string& name) {
    // A unit whose table was never made gets one now, so that the name can be kept.
    if (!unit.HasEventReactionGroupIds()) unit.AllocEventReactionGroupIds(unit.GetEventReactionCount());
    // Indexes run up to the number of whole groups less one: 64 event/reactions give groups 0 to
    // 3. An index beyond the allocated table is also refused.
    if (groupIndex < 0 || groupIndex >= unit.GetEventReactionCount() / kSlotsPerGroup ||
        groupIndex >= unit.GetEventReactionGroupIdCount())
        return Result::Failed;
    int id = -1;
    // A zero result or an id of -1 means no id could be had.
    if (m_data.GetNextId(id, TlvModelMasks::kEventReactionGroups) == 0 || id == -1) return Result::Failed;
    TlvEventReactionGroup group(1, m_data.GetContext());
    group.SetName(TlvTalvaneString(name));
    group.SetId(id);
    // Group 3 spans indexes 48 to 63; the values are stored as 8-bit bytes.
    group.firstIndex = static_cast<std::uint8_t>(groupIndex * kSlotsPerGroup);
    group.lastIndex = static_cast<std::uint8_t>(groupIndex * kSlotsPerGroup + kSlotsPerGroup - 1);
    group.ioUnitId = unit.GetId();
    // AddItem stores the local group. InsertNode then gives it a node and writes it back with
    // UpdateItem, so the stored group carries the node.
    if (m_data.AddItem(&group) == 0) return Result::Failed;
    InsertNode(group);
    unit.SetEventReactionGroupId(groupIndex, id);
    unit.AddReference(-1);
    m_data.UpdateItem(&unit);
    Modified();
    UnitReferenceCountChanged(unit.GetId());
    return Result::Done;
}

EventReactionEditing::Result EventReactionEditing::RenameGroup(int groupId, const std::string& name) {
    auto group = Group(groupId);
    if (!group) return Result::Failed;
    group->SetName(TlvTalvaneString(name));
    // The tree label changes only once the data set has accepted the new name.
    if (m_data.UpdateItem(group.get()) == 0) return Result::Failed;
    if (m_hooks.tree != nullptr && group->GetTreeItem() != nullptr)
        m_hooks.tree->SetItemText(group->GetTreeItem(), group->GetName());
    Modified();
    return Result::Done;
}
