#pragma once
// Merging pasted items (the item lists of a clipboard bundle, see IoUnitClipboard.h) into the
// open tag database without disturbing what is there. Every pasted item is either matched to
// an equal stored item or added as a new one, with a new id and, where its name is taken, a
// new name ("imp_..."); the references a new item holds (its unit, a PID loop's points, an
// event/reaction's items, a pointer's target) are re-bound through the import list, which
// records for each pasted item its kind, old id and the id that now stands for it. The same
// list lets the merge be undone for one unit.
//
// The merge works on copies: whatever it fetches from the data set it deletes after use, and
// changes reach the store through AddItem and UpdateItem only. The clipboard set is only read.
//
// Use counts: a unit counts each point placed in its table (AssignPointSlot) and each PID loop,
// event/reaction group and event/reaction the merge creates on it, all on the stored unit;
// UndoImport takes back exactly those, so an import followed by its undo leaves every count as
// it was.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TlvTypeMask.h"
#include "framework/text/TlvTalvaneString.h"

class CIoUnitData;
class TlvDefinitionStore;
class TlvEventDefinition;
class TlvEventReaction;
class TlvIoPoint;
class TlvIoUnit;
class TlvPidLoop;
class TlvReactionDefinition;
class TlvTreeSink;

// One pasted item and what stands for it now.
struct TlvImportRecord {
    TlvTypeMask kind;      // the pasted item's type mask; (0, 0x100, 0, 0, 0) for a skipped item
    int oldId = -1;        // the pasted item's id
    int newId = -1;        // the id of the new or matched item; -1 when none
    TlvTalvaneString name; // the pasted item's name
    bool created = false;  // the merge added a new item (else it matched a stored one)
    int ownerUnitId = -1;  // points, PID loops, event/reactions, groups: the unit of the new or matched item
};

// The records of one merge in the order they were made, indexed by old id and by owning unit.
class TlvImportList {
public:
    void Append(TlvImportRecord record);
    // The first record whose kind meets the mask and whose old id is the given one; null when none.
    const TlvImportRecord* Find(const TlvTypeMask& kind, int oldId) const;
    // The records of that owning unit, in order.
    std::vector<const TlvImportRecord*> OfUnit(int unitId) const;
    const std::vector<TlvImportRecord>& Records() const noexcept { return m_records; }

private:
    std::vector<TlvImportRecord> m_records;
    std::unordered_map<int, std::vector<std::size_t>> m_byOldId;
    std::unordered_map<int, std::vector<std::size_t>> m_byOwner;
};

// What every import hands to AddImportedItem.
struct TlvImportOptions {
    int mode = 0;             // 2: imported variables take variable kind 3, else 0
    int referenceValue = -1;  // stored as the new item's parameter
    bool insertInTree = false;
};

class TlvImportMerge {
public:
    static constexpr TlvTypeMask kSkippedKind{0, 0x100, 0, 0, 0};
    // The longest name MakeImportName gives, and its prefix.
    static constexpr int kMaxNameLength = 50;
    static constexpr const char* kNamePrefix = "imp_";

    // set: the pasted item lists (a mode-2 set); tree may be null (nothing is inserted).
    TlvImportMerge(CIoUnitData& data, const TlvDefinitionStore* definitions, TlvTreeSink* tree,
                   const TlvItemListsManager& set, TlvImportList& list);

    TlvImportList& List() noexcept { return m_list; }

    // --- ids, names, records
    // The new id recorded for that kind and old id, or -1.
    int MapImportedId(const TlvTypeMask& kind, int oldId) const;
    // A name that no item bears whose name the kind's items must not share (letter case
    // ignored), as the editors check it: for a PID loop no item of any list, for a point no
    // point of either point list, for any other kind no item of the data set's list for it.
    void MakeImportName(const TlvTypeMask& kind, TlvTalvaneString& name);
    // Stores the copy as a new item (fresh id, unique name, no uses) and records it.
    void AddImportedItem(const TlvSelkinItem& pasted, TlvSelkinItem& copy, const TlvImportOptions& options);
    void RecordImport(const TlvSelkinItem& pasted, const TlvSelkinItem& stored, bool created);
    void RecordSkippedImport(const TlvSelkinItem& item);

    // --- single items
    // A copy of the pasted item added as new.
    void ImportItemCopy(const TlvSelkinItem& pasted, const TlvImportOptions& options);
    // As ImportItemCopy, with the owning unit re-bound.
    void ImportUnitItem(const TlvSelkinItem& pasted, const TlvImportOptions& options);
    // As ImportItemCopy, with a target id of 0 or more re-bound under the target's kind.
    void ImportPointerVariable(const TlvSelkinItem& pasted, const TlvImportOptions& options);

    // --- a unit with everything of it
    // Adds the pasted unit as a new unit with its points (at their own positions), PID loops,
    // groups and event/reactions. The new unit's id; -1 when it could not be stored.
    int ImportIoUnit(const TlvIoUnit& pasted, const TlvImportOptions& options);
    // The pasted unit's points onto the stored unit: the two-position kind first (even
    // positions), then the others.
    void ImportUnitPoints(const TlvIoUnit& pasted, int targetUnitId, bool keepPositions);
    // False when no position fits (nothing recorded).
    bool ImportPoint(const TlvIoPoint& pasted, const TlvIoUnit& pastedUnit, int targetUnitId, bool keepPositions);
    // The pasted unit's PID loops: matched, or imported onto the unit its id maps to. False,
    // ending the pass, when a loop finds no free loop index (the loops before it stay). A new
    // loop's points and the loops it reads are those that now stand for the pasted ones.
    bool ImportUnitPidLoops(const TlvIoUnit& pasted, const TlvImportOptions& options);
    bool ImportPidLoop(const TlvSelkinItem& pasted, const TlvImportOptions& options);
    // The first loop index of the unit that no stored loop of it uses.
    bool FindFreePidLoopIndex(int unitId, int& index);
    void ImportUnitGroups(const TlvIoUnit& pasted, const TlvImportOptions& options);
    bool ImportUnitEventReactions(const TlvIoUnit& pasted, const TlvImportOptions& options);
    bool ImportEventReaction(const TlvSelkinItem& pasted, const TlvImportOptions& options);
    bool FindFreeEventReactionIndex(int unitId, int& index);
    // Second pass: a created event/reaction whose reaction acts on an event/reaction that was
    // imported after it gets that one's new id.
    void FixImportedReactionTargets();

    // 0: the pasted unit cannot be merged into the stored one; 1: same name, every point at
    // its place; 2: same name, points move or are added; 3: another name.
    int ClassifyUnitForImport(const TlvIoUnit& pasted, const TlvIoUnit& stored);
    // The pasted point with that id: from the analog point list when the kind meets
    // (0, 3, 0, 0, 0), else from the digital one; null when absent.
    const TlvIoPoint* FindPastedPoint(const TlvTypeMask& slotKind, int id) const;
    // Removes what the merge created for that unit: its new points (freeing their positions),
    // groups (clearing their table entries), PID loops and event/reactions, taking back the
    // unit's use counts; the unit is stored when anything of it changed.
    void UndoImport(int targetUnitId);

    // --- matching (pasted, stored)
    static bool ImportNamesEqual(const TlvSelkinObject& a, const TlvSelkinObject& b);
    bool ImportSameGroup(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const;
    bool ImportSameEventReaction(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const;
    bool ImportSamePidLoop(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const;
    // withContents: also length (and the initialise-all-same flag); else kind, name and flag.
    static bool ImportSameTable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored, bool withContents);
    static bool ImportSameVariable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored);
    bool ImportSamePointer(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const;
    static bool ImportSameStringTable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored);

private:
    // The pasted items of a kind that belong to the pasted unit, in list order.
    std::vector<const TlvSelkinItem*> PastedOfUnit(const TlvTypeMask& kind, int pastedUnitId) const;
    // The data set's copies of a list, in walk order.
    std::vector<std::unique_ptr<TlvSelkinItem>> StoredItems(const TlvTypeMask& kind);
    // Records the first stored item the test accepts; false when none does.
    template <typename Match>
    bool MatchStored(const TlvSelkinItem& pasted, const TlvTypeMask& kind, Match match);
    std::unique_ptr<TlvIoUnit> FetchUnit(int unitId) const;
    bool IsImportNameUsed(const TlvTypeMask& kind, const TlvTalvaneString& name) const;
    // The target's input and setpoint that read a PID loop: the pasted loop's references
    // mapped to the loops' new ids (-1, none, for a loop not imported yet). True when one
    // changed.
    bool MapLoopSources(const TlvPidLoop& pasted, TlvPidLoop& target) const;
    // One use more (or less) of the stored unit.
    void CountUseOnUnit(int unitId, bool add);
    void InsertInTree(TlvSelkinItem& stored);
    const TlvEventDefinition* EventDefinitionOf(const TlvEventReaction& er) const;
    const TlvReactionDefinition* ReactionDefinitionOf(const TlvEventReaction& er) const;

    CIoUnitData& m_data;
    const TlvDefinitionStore* m_definitions;
    TlvTreeSink* m_tree;
    const TlvItemListsManager& m_set;
    TlvImportList& m_list;
};
