#pragma once
// What the event/reaction list and the group names dialogs change in the open tag database,
// without a window: the slots of a unit and the texts of their rows, moving an event/reaction to
// another free slot, deleting one, and naming, renaming and removing the groups of 16 slots.
// Every change is stored at once, keeps the tree in step and marks the document modified; the
// hooks reach the document, the tree and the window that wants to hear of a unit's reference
// count (each may be empty).
//
// A slot is free when no event/reaction of the unit has its index. A group item is named by
// the unit's group table; names of groups are unique across the tag database, ignoring case, and
// no other item bears one.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/objects/TlvTypeMask.h"

class CIoUnitData;
class TlvDefinitionStore;
class TlvEventReaction;
class TlvEventReactionGroup;
class TlvIoUnit;
class TlvSelkinObject;
class TlvTreeSink;

struct EventReactionEditHooks {
    TlvTreeSink* tree = nullptr;
    // The document's position hook, asked before an item is placed at a slot: non-zero cancels.
    std::function<int(const TlvTypeMask& kind, int ioUnitId, int index)> checkPosition;
    // The document's name hook, asked before a name is given: non-zero refuses.
    std::function<int(const std::string& name, const TlvTypeMask& kind)> checkName;
    // Told after an item was removed from the data set.
    std::function<void(const TlvSelkinObject& removed)> objectRemoved;
    // Marks the document modified (and its data changed).
    std::function<void()> markModified;
    // Told after the unit's own reference count changed.
    std::function<void(int ioUnitId)> unitReferenceCountChanged;
};

class EventReactionEditing {
public:
    static constexpr int kSlotsPerGroup = 16;
    // The cells of a row: number, group name, name, event, reaction, reference count,
    // description.
    static constexpr int kColumnCount = 7;
    using RowTexts = std::array<std::string, kColumnCount>;
    static constexpr const char* kNotUsed = "Not Used";
    // Told when an event/reaction that another one uses is to be deleted.
    static constexpr const char* kStillReferencedText =
        "You cannot delete an event/reaction with a\nreference count greater than zero.\n";
    static constexpr const char* kTypeUnknown = "Type Unknown";

    // Done: something was stored. Nothing: there was nothing to do (or a look-up failed).
    // Refused: a document hook said no. Referenced: the item is in use. NameUsed: another group
    // bears the name. Failed: the data set refused the change (nothing is lost).
    enum class Result { Done, Nothing, Refused, Referenced, NameUsed, Failed };

    EventReactionEditing(CIoUnitData& data, const TlvDefinitionStore* definitions, EventReactionEditHooks hooks = {});

    EventReactionEditHooks& Hooks() { return m_hooks; }

    // --- copies from the data set; null when not stored
    std::unique_ptr<TlvIoUnit> Unit(int ioUnitId) const;
    std::unique_ptr<TlvEventReaction> EventReaction(int id) const;
    std::unique_ptr<TlvEventReactionGroup> Group(int id) const;

    // --- slots and rows
    // Whether the unit is stored and has event/reactions (its event/reaction flag).
    bool HasEventReactions(int ioUnitId) const;
    // The id of the event/reaction in each of the unit's slots (-1 free); empty for a unit that
    // is not stored or has no event/reactions. An event/reaction outside the slots is not shown.
    std::vector<int> SlotIds(int ioUnitId);
    // The first free slot from start (below 0: 0) towards the top (upward) or the bottom, the
    // search wrapping around the ends; -1 when none is free.
    static int FindFreeSlot(const std::vector<int>& slotIds, bool upward, int start);
    // The cells of the unit's slot; er is the event/reaction in it or null for a free slot. An
    // empty cell is one blank.
    RowTexts RowTextsOf(const TlvIoUnit& unit, int slot, const TlvEventReaction* er) const;
    // The name of the group the unit's table names for group index g; empty when none.
    std::string GroupName(const TlvIoUnit& unit, int groupIndex) const;
    // The name of the unit's type; empty for a type without definition, kTypeUnknown for a unit
    // that is not stored.
    std::string TypeText(int ioUnitId) const;

    // --- the list's changes
    // Moves the event/reaction to the nearest free slot above (upward) or below its own,
    // wrapping around the ends and jumping over occupied slots. Done with its new slot in
    // target. When the data set refuses the event/reaction in its new slot, it is put back in
    // its old one (same id, its node again in the tree) and the result is Failed.
    Result Move(int eventReactionId, bool upward, int& target);
    // Deletes an event/reaction that nothing refers to, with the references it holds and one
    // reference of its unit. Done with the event/reaction its reaction acted on (or -1) in
    // reactionTarget.
    Result Delete(int eventReactionId, int& reactionTarget);
    // Removes the name of the unit's group g (the event/reactions stay); Referenced while the
    // group item is in use, Nothing for a group without a name.
    Result DeleteGroup(int ioUnitId, int groupIndex);

    // --- group names
    // "E/Rs000 to 015" for group 0.
    static std::string GroupEntryText(int groupIndex);
    // Stores the name typed for group g, whose stored name was storedName: nothing when it
    // equals it exactly; an empty name removes a named group (as DeleteGroup); a name another
    // group bears (ignoring case) is NameUsed; else a new group item is made for an unnamed
    // group, or the group item renamed.
    Result SaveGroupName(int ioUnitId, int groupIndex, const std::string& storedName, const std::string& newName);
    // Whether a group other than ownId bears the name, ignoring case (all units), or an item of
    // another list does (the file reader refuses a group whose name is used).
    bool IsGroupNameTaken(const std::string& name, int ownId);

private:
    Result CreateGroup(TlvIoUnit& unit, int groupIndex, const std::string& name);
    Result RenameGroup(int groupId, const std::string& name);
    void InsertNode(TlvSelkinObject& object);
    void DeleteNode(const TlvSelkinObject& object);
    void Modified();
    void UnitReferenceCountChanged(int ioUnitId);

    CIoUnitData& m_data;
    const TlvDefinitionStore* m_definitions;
    EventReactionEditHooks m_hooks;
};
