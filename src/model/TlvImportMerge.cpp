/*
 * Copies items from a pasted set of lists (m_set) into the stored tag database (m_data), giving
 * each copy a new id and a free name and recording old and new ids in a TlvImportList. Later
 * references are translated through that list by MapImportedId, so a referenced item must be
 * imported first: a unit before its points, and points before PID loops and event/reactions.
 * Targets that come later are remapped afterwards, by the second loop pass and by
 * FixImportedReactionTargets. Before anything is created, an item is matched against stored items
 * by the ImportSame* rules; a match is recorded as not created and keeps the stored id.
 * ClassifyUnitForImport rates how well a pasted unit fits a stored one, and UndoImport removes
 * what was created on a unit.
 */
#include "model/TlvImportMerge.h"

#include <algorithm>
#include <string>

#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "framework/strategy/TlvFloatVariable.h"
#include "framework/strategy/TlvIntegerVariable.h"
#include "framework/strategy/TlvPointerVariable.h"
#include "framework/strategy/TlvSelkinTable.h"
#include "framework/strategy/TlvStringTable.h"
#include "framework/strategy/TlvStringVariable.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "model/ItemNameRules.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"

namespace {

// Type masks tested in ImportSameVariable through Intersects, to pick the integer or float value
// comparison before casting.
constexpr TlvTypeMask kIntegerVariableKind{0, 0, 0, 8, 0};
constexpr TlvTypeMask kFloatVariableKind{0, 0, 0, 0x10, 0};

// The unit an item belongs to, for the kinds that belong to one; -1 for the others.
int OwnerUnitOf(const TlvSelkinItem& item) {
    // The kinds are checked in this order. An item of none of the four kinds gives -1, which
    // TlvImportList::Append takes as having no owner.
    if (const auto* point = dynamic_cast<const TlvIoPoint*>(&item)) return point->GetIoUnitId();
    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&item)) return loop->ioUnitId;
    if (const auto* er = dynamic_cast<const TlvEventReaction*>(&item)) return er->ioUnitId;
    if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(&item)) return group->ioUnitId;
    return -1;
}

// Counterpart of OwnerUnitOf; other kinds are left untouched. A unit id of -1 from a failed
// mapping is written as it is.
void SetOwnerUnit(TlvSelkinItem& item, int unitId) {
    if (auto* point = dynamic_cast<TlvIoPoint*>(&item)) point->SetIoUnitId(unitId);
    else if (auto* loop = dynamic_cast<TlvPidLoop*>(&item)) loop->ioUnitId = unitId;
    else if (auto* er = dynamic_cast<TlvEventReaction*>(&item)) er->ioUnitId = unitId;
    else if (auto* group = dynamic_cast<TlvEventReactionGroup*>(&item)) group->ioUnitId = unitId;
}

// True for digital or analog point masks; UndoImport uses it to decide that a point slot must be
// released.
bool IsPointKind(const TlvTypeMask& kind) {
    return kind.Intersects(TlvModelMasks::kDigitalPoints) || kind.Intersects(TlvModelMasks::kAnalogPoints);
}

// Compares, by mask and value, the module records that hold a given position on two units. A point
// may then take its own position on another unit only when both units have the same module there.
bool SameModuleRecord(const TlvIoUnit& a, const TlvIoUnit& b, int pointPosition) {
    const TypeMaskWithValue x = a.GetModuleSlot(a.GetModuleOfPoint(pointPosition));
    const TypeMaskWithValue y = b.GetModuleSlot(b.GetModuleOfPoint(pointPosition));
    return x.mask == y.mask && x.value == y.value;
}

// Out-of-range positions count as taken, so a pair check at the last position (q + 1 == count)
// fails instead of reading past the table.
bool IsFreePosition(const TlvIoUnit& unit, int position) {
    return position >= 0 && position < unit.GetPointSlotCount() && unit.GetPointSlot(position).IsFree();
}

// Null when the item is not a T; every matcher relies on this to reject items of the wrong class.
template <typename T>
const T* As(const TlvSelkinItem& item) {
    return dynamic_cast<const T*>(&item);
}

}  // namespace

// --- the import list

void TlvImportList::Append(TlvImportRecord record) {
    // Records are indexed by position, not by address, since m_records may reallocate. Pointers
    // returned by Find and OfUnit are invalid after the next Append.
    const std::size_t index = m_records.size();
    // Ids are unique only within a kind, so one old id can index several records; Find tells them
    // apart by kind.
    m_byOldId[record.oldId].push_back(index);
    // Items without an owner unit (-1) stay out of the owner index, so OfUnit never returns them.
    if (record.ownerUnitId != -1) m_byOwner[record.ownerUnitId].push_back(index);
    m_records.push_back(std::move(record));
}

// Returns the first record, in append order, whose kind shares a bit with the mask. For example,
// an analog point and a PID loop that both had old id 5 are told apart by passing kAnalogPoints or
// kPidLoops.
const TlvImportRecord* TlvImportList::Find(const TlvTypeMask& kind, int oldId) const {
    const auto it = m_byOldId.find(oldId);
    if (it == m_byOldId.end()) return nullptr;
    for (std::size_t index : it->second)
        if (m_records[index].kind.Intersects(kind)) return &m_records[index];
    return nullptr;
}

// Records owned by the unit, in append order; an unknown unit gives an empty vector.
std::vector<const TlvImportRecord*> TlvImportList::OfUnit(int unitId) const {
    std::vector<const TlvImportRecord*> out;
    if (const auto it = m_byOwner.find(unitId); it != m_byOwner.end())
        for (std::size_t index : it->second) out.push_back(&m_records[index]);
    return out;
}

// --- the merge

TlvImportMerge::TlvImportMerge(CIoUnitData& data, const TlvDefinitionStore* definitions, TlvTreeSink* tree,
                               const TlvItemListsManager& set, TlvImportList& list)
    : m_data(data), m_definitions(definitions), m_tree(tree), m_set(set), m_list(list) {}

// Gives -1 when the item was not imported; for example, a loop whose input point stayed behind
// gets input -1.
int TlvImportMerge::MapImportedId(const TlvTypeMask& kind, int oldId) const {
    const TlvImportRecord* record = m_list.Find(kind, oldId);
    return record != nullptr ? record->newId : -1;
}

bool TlvImportMerge::IsImportNameUsed(const TlvTypeMask& kind, const TlvTalvaneString& name) const {
    // The editors' rules, which are the file reader's: a PID loop's name is no other item's, a
    // point's no other point's of either list, any other item's no other item's of its own list
    // nor an event/reaction's.
    return IsItemNameTaken(m_data, NamedItemKindOf(kind), name.view(), {}, kind);
}

void TlvImportMerge::MakeImportName(const TlvTypeMask& kind, TlvTalvaneString& name) {
    // As the file will write it (a comma becomes a blank).
    name = TlvTalvaneString(WrittenItemName(name.view()));
    if (!IsImportNameUsed(kind, name)) return;
    // The room left after the prefix, shared between the kept part of the name and the number.
    const int room = kMaxNameLength - static_cast<int>(std::char_traits<char>::length(kNamePrefix));
    std::string suffix;
    // The first candidate has no number; later ones add "1", "2" and so on. The loop ends only
    // when a candidate is free.
    for (int counter = 0;; suffix = std::to_string(++counter)) {
        // The name is cut by the number's length, so suffix "12" keeps at most room - 2 characters
        // and prefix, name and number stay within kMaxNameLength.
        TlvTalvaneString candidate(kNamePrefix + name.Left(room - static_cast<int>(suffix.size())).str() + suffix);
        if (!IsImportNameUsed(kind, candidate)) {
            name = candidate;
            return;
        }
    }
}

// The owner unit is taken from the stored item, so the record carries new ids and UndoImport finds
// it through OfUnit on the target unit.
void TlvImportMerge::RecordImport(const TlvSelkinItem& pasted, const TlvSelkinItem& stored, bool created) {
    m_list.Append({pasted.GetTypeMask(), pasted.GetId(), stored.GetId(), pasted.GetName(), created, OwnerUnitOf(stored)});
}

// Skipped records have newId -1, are not created and have no owner, so UndoImport never reaches
// them.
void TlvImportMerge::RecordSkippedImport(const TlvSelkinItem& item) {
    m_list.Append({kSkippedKind, item.GetId(), -1, item.GetName(), false, -1});
}

// Without a tree sink nothing happens, and the item is not written back here either.
void TlvImportMerge::InsertInTree(TlvSelkinItem& stored) {
    if (m_tree == nullptr) return;
    m_tree->InsertObjectNode(&stored);
    m_data.UpdateItem(&stored);
}

// Null when no unit has that id, including -1 from a failed mapping. Callers here store their
// changes to the fetched unit with UpdateItem.
std::unique_ptr<TlvIoUnit> TlvImportMerge::FetchUnit(int unitId) const {
    std::unique_ptr<TlvSelkinItem> item;
    m_data.GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

// Adds or removes one counted use on the unit and stores it; a missing unit is ignored.
void TlvImportMerge::CountUseOnUnit(int unitId, bool add) {
    auto unit = FetchUnit(unitId);
    if (!unit) return;
    if (add)
        unit->AddReference(-1);
    else
        unit->RemoveReference(-1);
    m_data.UpdateItem(unit.get());
}

// Each path appends exactly one record: skipped when no id is left, when the name cannot be
// written or when AddItem fails, and created otherwise. ImportIoUnit relies on this to read the
// unit's record as the last one.
void TlvImportMerge::AddImportedItem(const TlvSelkinItem& pasted, TlvSelkinItem& copy, const TlvImportOptions& options) {
    // What counted uses of the pasted item counted them in another tag database.
    copy.ResetReferences();
    int id = -1;
    // A result of 0 means no id is free for this kind; the item is then skipped before any change
    // is stored.
    if (m_data.GetNextId(id, pasted.GetTypeMask()) == 0) {
        RecordSkippedImport(pasted);
        return;
    }
    copy.SetId(id);
    // Only variables get a kind: 3 under mode 2, and 0 otherwise.
    if (auto* variable = dynamic_cast<TlvSelkinVariable*>(&copy)) variable->SetKind(options.mode == 2 ? 3 : 0);
    copy.SetParameter(options.referenceValue);
    TlvTalvaneString name = copy.GetName();
    // Uniqueness is checked under the copy's own kind, because the name rules differ by kind.
    MakeImportName(copy.GetTypeMask(), name);
    // A name the file cannot write back (empty, a control character) would lose the item on
    // the next open: such an item is left out, as one that cannot be stored.
    if (NamedItemKindOf(copy.GetTypeMask()) != NamedItemKind::Other && !IsWritableItemName(name.view())) {
        RecordSkippedImport(pasted);
        return;
    }
    copy.SetName(name);

    // A group takes the unit's group id slot for its block of 16 indices and counts one use on the
    // unit. For example, firstIndex 35 gives slot 2.
    if (copy.GetTypeMask() == TlvModelMasks::kEventReactionGroups) {
        if (auto* group = dynamic_cast<TlvEventReactionGroup*>(&copy)) {
            if (auto unit = FetchUnit(group->ioUnitId)) {
                unit->SetEventReactionGroupId(group->firstIndex / 16, group->GetId());
                unit->AddReference(-1);
                m_data.UpdateItem(unit.get());
            }
        }
    }
    // A result of 0 means the copy was not stored; it is then recorded as skipped and kept out of
    // the tree.
    if (m_data.AddItem(&copy) == 0) {
        RecordSkippedImport(pasted);
        return;
    }
    if (options.insertInTree) InsertInTree(copy);
    RecordImport(pasted, copy, true);
}

void TlvImportMerge::ImportItemCopy(const TlvSelkinItem& pasted, const TlvImportOptions& options) {
    // The clone keeps every pasted reference and gets only AddImportedItem's changes, so this
    // suits items that hold no ids to translate.
    auto copy = pasted.CloneItem();
    AddImportedItem(pasted, *copy, options);
}

// Moves the copy onto the imported unit. If its unit was not imported, the owner becomes -1.
void TlvImportMerge::ImportUnitItem(const TlvSelkinItem& pasted, const TlvImportOptions& options) {
    auto copy = pasted.CloneItem();
    SetOwnerUnit(*copy, MapImportedId(TlvModelMasks::kIoUnits, OwnerUnitOf(pasted)));
    AddImportedItem(pasted, *copy, options);
}

void TlvImportMerge::ImportPointerVariable(const TlvSelkinItem& pasted, const TlvImportOptions& options) {
    auto copy = pasted.CloneItem();
    // Negative target ids are kept as they are. Others are translated by the target's own kind and
    // become -1 when the target was not imported.
    if (auto* pointer = dynamic_cast<TlvPointerVariable*>(copy.get()); pointer && pointer->GetTargetId() >= 0)
        pointer->SetTargetId(MapImportedId(pointer->GetTargetTypeMask(), pointer->GetTargetId()));
    AddImportedItem(pasted, *copy, options);
}

// --- a unit

int TlvImportMerge::ImportIoUnit(const TlvIoUnit& pasted, const TlvImportOptions& options) {
    // The controller port tables that serial unit types would consult are offered by no
    // document, so nothing is entered into them.
    auto copy = CIoUnitData::As<TlvIoUnit>(pasted.CloneItem());
    // Null when the clone is not an I/O unit.
    if (!copy) return -1;
    // Sizes the copy's group id and point slot tables from its own counts before it is stored, so
    // the points and groups imported below have slots to take.
    copy->AllocEventReactionGroupIds(copy->GetEventReactionCount());
    copy->AllocPointSlots(copy->GetPointCount(), false);
    AddImportedItem(pasted, *copy, options);
    // AddImportedItem records the unit last: created, or skipped when it could not be stored.
    const TlvImportRecord& record = m_list.Records().back();
    // A skipped unit brings none of its points, loops, groups or event/reactions.
    if (!record.created) return -1;
    const int newId = record.newId;

    // Points come first, since loops and event/reactions translate ids through the records made
    // here. Positions are kept because the copy has the pasted unit's layout.
    ImportUnitPoints(pasted, newId, true);
    ImportUnitPidLoops(pasted, options);
    ImportUnitGroups(pasted, options);
    ImportUnitEventReactions(pasted, options);
    return newId;
}

// The slot's mask picks the pasted list: analog when it has any analog bit, digital otherwise. The
// result is null when the list or the point is missing, or when the item found is not a point.
const TlvIoPoint* TlvImportMerge::FindPastedPoint(const TlvTypeMask& slotKind, int id) const {
    const TlvTypeMask& listKind =
        slotKind.Intersects(TlvModelMasks::kAnalogPoints) ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints;
    const TlvSelkinItemList* list = m_set.GetListForMask(listKind);
    return list != nullptr ? dynamic_cast<const TlvIoPoint*>(list->FindById(id)) : nullptr;
}

void TlvImportMerge::ImportUnitPoints(const TlvIoUnit& pasted, int targetUnitId, bool keepPositions) {
    // Visits one pasted position and imports its point only when the point's pairing matches the
    // current pass.
    const auto importAt = [&](int position, bool paired) {
        const TypeMaskWithValue slot = pasted.GetPointSlot(position);
        if (slot.IsFree()) return;
        const TlvIoPoint* point = FindPastedPoint(slot.mask, slot.value);
        if (point != nullptr && point->GetTypeMask().Intersects(TlvModelMasks::kPairedPoint) == paired)
            ImportPoint(*point, pasted, targetUnitId, keepPositions);
    };
    // Paired points go first, at even positions only, so they can claim two adjacent free
    // positions before single points fill the gaps. The second pass skips paired points.
    for (int p = 0; p < pasted.GetPointSlotCount(); p += 2) importAt(p, true);
    for (int p = 0; p < pasted.GetPointSlotCount(); ++p) importAt(p, false);
}

bool TlvImportMerge::ImportPoint(const TlvIoPoint& pasted, const TlvIoUnit& pastedUnit, int targetUnitId,
                                 bool keepPositions) {
    // Fails when the target unit is gone. On success, appends one record whose new id is that of
    // the item holding the chosen position.
    auto target = FetchUnit(targetUnitId);
    if (!target) return false;
    const TlvTypeMask& kind = pasted.GetTypeMask();
    const bool paired = kind.Intersects(TlvModelMasks::kPairedPoint);
    const int own = pasted.GetPointIndex();
    const int count = target->GetPointSlotCount();

    // With keepPositions, the point keeps its own position, and an occupied position counts as a
    // match with its occupant. An own index outside the target's table fails.
    int position = -1;
    bool matched = false;
    if (keepPositions) {
        if (own < 0 || own >= count) return false;
        position = own;
        matched = !IsFreePosition(*target, own);
    } else {
        // Otherwise, a stored point on the target with the same kind and the same name, in any
        // case, is reused first.
        for (int q = 0; q < count && position < 0; ++q) {
            const TypeMaskWithValue slot = target->GetPointSlot(q);
            if (slot.IsFree()) continue;
            std::unique_ptr<TlvSelkinItem> stored;
            m_data.GetItemById(stored, slot.value, slot.mask);
            if (stored && stored->GetTypeMask() == kind && ImportNamesEqual(*stored, pasted)) {
                position = q;
                matched = true;
            }
        }
        // Next, with one point per module, the first free position is taken, stepping by 2 for a
        // paired point, which also needs q + 1 free. For example, with positions 0 and 2 taken, a
        // pair lands at 4. With larger modules, only the point's own position can serve, and only
        // under the same module record.
        if (position < 0 && target->GetPointsPerModule() == 1) {
            for (int q = 0; q < count && position < 0; q += paired ? 2 : 1)
                if (IsFreePosition(*target, q) && (!paired || IsFreePosition(*target, q + 1))) position = q;
        } else if (position < 0 && IsFreePosition(*target, own) && SameModuleRecord(*target, pastedUnit, own)) {
            position = own;
        }
        if (position < 0) return false;
    }

    // A new point gets a free name, fresh uses, a new id and the chosen position. The slot is
    // taken on the unit, and the unit is stored before the point itself. Any failure returns false
    // with no record appended.
    if (!matched) {
        auto copy = CIoUnitData::As<TlvIoPoint>(pasted.CloneItem());
        if (!copy) return false;
        TlvTalvaneString name = copy->GetName();
        MakeImportName(kind, name);
        copy->SetName(name);
        copy->ResetReferences();
        int id = -1;
        if (m_data.GetNextId(id, kind) == 0) return false;
        copy->SetId(id);
        copy->SetIoUnitId(targetUnitId);
        copy->SetPointIndex(position);
        if (target->AssignPointSlot(kind, id, position, copy->GetModuleDefinitionId()) == 0) return false;
        m_data.UpdateItem(target.get());
        if (m_data.AddItem(copy.get()) == 0) return false;
        // Unlike AddImportedItem, this is not gated on insertInTree: points go into the tree
        // whenever a tree sink was given.
        InsertInTree(*copy);
    }
    // For a match, created is false, so UndoImport leaves the occupant in place.
    m_list.Append({kind, pasted.GetId(), target->GetPointSlot(position).value, pasted.GetName(), !matched, targetUnitId});
    return true;
}

// The id compared is the pasted unit's old id, checked against the pasted items' own owner fields.
std::vector<const TlvSelkinItem*> TlvImportMerge::PastedOfUnit(const TlvTypeMask& kind, int pastedUnitId) const {
    std::vector<const TlvSelkinItem*> out;
    const TlvSelkinItemList* list = m_set.GetListForMask(kind);
    if (list == nullptr) return out;
    for (const TlvSelkinItem* item : *list)
        if (item && item->GetTypeMask().Intersects(kind) && OwnerUnitOf(*item) == pastedUnitId) out.push_back(item);
    return out;
}

// Fetches every stored item of the kind into owned objects. Callers loop over this snapshot, so
// each call walks the whole store for that kind.
std::vector<std::unique_ptr<TlvSelkinItem>> TlvImportMerge::StoredItems(const TlvTypeMask& kind) {
    std::vector<std::unique_ptr<TlvSelkinItem>> out;
    std::unique_ptr<TlvSelkinItem> item;
    for (m_data.GetFirstItem(item, kind, false); item; m_data.GetNextItem(item, kind, false)) out.push_back(std::move(item));
    return out;
}

// The first stored item that match accepts is recorded as a not-created import of the pasted item,
// so later references map to the stored id.
template <typename Match>
bool TlvImportMerge::MatchStored(const TlvSelkinItem& pasted, const TlvTypeMask& kind, Match match) {
    for (const auto& stored : StoredItems(kind)) {
        if (match(pasted, *stored)) {
            RecordImport(pasted, *stored, false);
            return true;
        }
    }
    return false;
}

// Picks the lowest loop index of the unit that no stored loop uses. For example, with 4 loops and
// indices 0, 1 and 3 taken, it gives 2. Indices beyond the unit's count are ignored, and a unit
// with no loops, or with all indices taken, gives false.
bool TlvImportMerge::FindFreePidLoopIndex(int unitId, int& index) {
    const auto unit = FetchUnit(unitId);
    if (!unit) return false;
    std::vector<bool> used(static_cast<std::size_t>(std::max(unit->GetPidLoopCount(), 0)));
    for (const auto& item : StoredItems(TlvModelMasks::kPidLoops))
        if (const auto* loop = As<TlvPidLoop>(*item); loop && loop->ioUnitId == unitId && loop->loopIndex < used.size())
            used[loop->loopIndex] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    if (free == used.end()) return false;
    index = static_cast<int>(free - used.begin());
    return true;
}

// Fails without a free loop index on the imported unit; this also covers a unit that was not
// imported (id -1).
bool TlvImportMerge::ImportPidLoop(const TlvSelkinItem& pasted, const TlvImportOptions& options) {
    const auto* loop = As<TlvPidLoop>(pasted);
    if (loop == nullptr) return false;
    const int unitId = MapImportedId(TlvModelMasks::kIoUnits, loop->ioUnitId);
    int index = -1;
    if (!FindFreePidLoopIndex(unitId, index)) return false;

    auto copy = CIoUnitData::As<TlvPidLoop>(pasted.CloneItem());
    copy->ioUnitId = unitId;
    // The index is stored in 8 bits.
    copy->loopIndex = static_cast<std::uint8_t>(index);
    // Converts a point id through int and back to the field's own type; the result is -1 when the
    // point was not imported.
    const auto mapPoint = [this](auto& field) {
        field = static_cast<std::remove_reference_t<decltype(field)>>(
            MapImportedId(TlvModelMasks::kAnalogPoints, static_cast<int>(field)));
    };
    if (copy->inputSource == TlvPidLoop::kFromPoint) mapPoint(copy->input);
    if (copy->setpointSource == TlvPidLoop::kFromPoint) mapPoint(copy->setpoint);
    if (copy->outputSource == TlvPidLoop::kFromPoint) mapPoint(copy->outputPointId);
    // A reference to another loop maps to -1 here when that loop is imported later.
    // ImportUnitPidLoops fixes these once all loops have ids.
    MapLoopSources(*loop, *copy);
    AddImportedItem(pasted, *copy, options);
    // Counts one use on the unit for the new loop.
    CountUseOnUnit(unitId, true);
    return true;
}

bool TlvImportMerge::MapLoopSources(const TlvPidLoop& pasted, TlvPidLoop& target) const {
    // Only fields whose source is another loop are touched. kNoReference stays; other ids are
    // translated, and a -1 is stored as its unsigned bit pattern. Returns whether a field changed,
    // so callers store only loops that changed.
    const auto map = [this](std::int32_t source, std::uint32_t reference, std::uint32_t& field) {
        if (source != TlvPidLoop::kFromPidLoop) return false;
        const std::uint32_t mapped =
            reference == TlvPidLoop::kNoReference
                ? reference
                : static_cast<std::uint32_t>(MapImportedId(TlvModelMasks::kPidLoops, static_cast<int>(reference)));
        const bool changed = field != mapped;
        field = mapped;
        return changed;
    };
    const bool input = map(pasted.inputSource, pasted.input, target.input);
    const bool setpoint = map(pasted.setpointSource, pasted.setpoint, target.setpoint);
    return input || setpoint;
}

// Stops at the first loop that cannot be imported and returns false. Loops already matched or
// created before it stay.
bool TlvImportMerge::ImportUnitPidLoops(const TlvIoUnit& pasted, const TlvImportOptions& options) {
    const std::vector<const TlvSelkinItem*> loops = PastedOfUnit(TlvModelMasks::kPidLoops, pasted.GetId());
    bool imported = true;
    for (const TlvSelkinItem* loop : loops) {
        // A matched loop is reused and creates nothing.
        if (MatchStored(*loop, TlvModelMasks::kPidLoops,
                        [this](const TlvSelkinItem& p, const TlvSelkinItem& s) { return ImportSamePidLoop(p, s); }))
            continue;
        if (!ImportPidLoop(*loop, options)) {
            imported = false;
            break;
        }
    }
    // A new loop that reads a loop imported after it: now that the loops have their ids, it
    // reads that one's new id (a loop that did not come along is none).
    for (const TlvSelkinItem* item : loops) {
        const auto* loop = As<TlvPidLoop>(*item);
        // Only loops created here are revisited; matched loops keep the stored references.
        const TlvImportRecord* record = loop ? m_list.Find(TlvModelMasks::kPidLoops, loop->GetId()) : nullptr;
        if (record == nullptr || !record->created) continue;
        std::unique_ptr<TlvSelkinItem> stored;
        m_data.GetItemById(stored, record->newId, TlvModelMasks::kPidLoops);
        auto* storedLoop = dynamic_cast<TlvPidLoop*>(stored.get());
        if (storedLoop != nullptr && MapLoopSources(*loop, *storedLoop)) m_data.UpdateItem(storedLoop);
    }
    return imported;
}

// A group that matches a stored one on the same unit and index range is reused. Others are copied
// onto the imported unit, which also sets that unit's group id slot.
void TlvImportMerge::ImportUnitGroups(const TlvIoUnit& pasted, const TlvImportOptions& options) {
    for (const TlvSelkinItem* group : PastedOfUnit(TlvModelMasks::kEventReactionGroups, pasted.GetId())) {
        if (!MatchStored(*group, TlvModelMasks::kEventReactionGroups,
                         [this](const TlvSelkinItem& p, const TlvSelkinItem& s) { return ImportSameGroup(p, s); }))
            ImportUnitItem(*group, options);
    }
}

const TlvEventDefinition* TlvImportMerge::EventDefinitionOf(const TlvEventReaction& er) const {
    if (m_definitions == nullptr) return nullptr;
    // Word 1 of the type mask tells digital from analog, and digital is tested first. The result
    // is null without a definition store or when the id is unknown.
    const std::uint32_t kind = er.GetTypeMask().GetWord(1);
    if (kind & TlvKindBits::kDigitalEventReaction) return m_definitions->DigitalEvents().FindById(er.eventDefinitionId);
    if (kind & TlvKindBits::kAnalogEventReaction) return m_definitions->AnalogEvents().FindById(er.eventDefinitionId);
    return nullptr;
}

const TlvReactionDefinition* TlvImportMerge::ReactionDefinitionOf(const TlvEventReaction& er) const {
    if (m_definitions == nullptr) return nullptr;
    const std::uint32_t kind = er.GetTypeMask().GetWord(1);
    if (kind & TlvKindBits::kDigitalEventReaction)
        return m_definitions->DigitalReactions().FindById(er.reactionDefinitionId);
    if (kind & TlvKindBits::kAnalogEventReaction)
        return m_definitions->AnalogReactions().FindById(er.reactionDefinitionId);
    return nullptr;
}

bool TlvImportMerge::FindFreeEventReactionIndex(int unitId, int& index) {
    const auto unit = FetchUnit(unitId);
    if (!unit) return false;
    // The same search as FindFreePidLoopIndex, over the unit's event/reaction indices.
    std::vector<bool> used(static_cast<std::size_t>(std::max(unit->GetEventReactionCount(), 0)));
    for (const auto& item : StoredItems(TlvModelMasks::kEventReactions))
        if (const auto* er = As<TlvEventReaction>(*item); er && er->ioUnitId == unitId && er->index < used.size())
            used[er->index] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    if (free == used.end()) return false;
    index = static_cast<int>(free - used.begin());
    return true;
}

bool TlvImportMerge::ImportEventReaction(const TlvSelkinItem& pasted, const TlvImportOptions& options) {
    const auto* er = As<TlvEventReaction>(pasted);
    if (er == nullptr) return false;
    const int unitId = MapImportedId(TlvModelMasks::kIoUnits, er->ioUnitId);
    int index = -1;
    if (!FindFreeEventReactionIndex(unitId, index)) return false;

    auto copy = CIoUnitData::As<TlvEventReaction>(pasted.CloneItem());
    copy->ioUnitId = unitId;
    copy->index = static_cast<std::uint8_t>(index);
    // Operand ids are translated only when the definition has an operand mask, through the item
    // kinds that mask allows. Without a definition, the pasted ids stay.
    if (const auto* ev = EventDefinitionOf(*er); ev && !ev->GetOperandMask().IsEmpty())
        copy->eventItemId =
            MapImportedId(TlvEventReaction::OperandItemFilter(ev->GetOperandMask()), er->eventItemId);
    if (const auto* re = ReactionDefinitionOf(*er); re && !re->GetOperandMask().IsEmpty())
        copy->reactionItemId =
            MapImportedId(TlvEventReaction::OperandItemFilter(re->GetOperandMask()), er->reactionItemId);
    AddImportedItem(pasted, *copy, options);
    // Counts one use on the unit for the new event/reaction.
    CountUseOnUnit(unitId, true);
    return true;
}

// Stops at the first event/reaction that cannot be imported; earlier ones stay stored.
bool TlvImportMerge::ImportUnitEventReactions(const TlvIoUnit& pasted, const TlvImportOptions& options) {
    for (const TlvSelkinItem* er : PastedOfUnit(TlvModelMasks::kEventReactions, pasted.GetId())) {
        if (MatchStored(*er, TlvModelMasks::kEventReactions,
                        [this](const TlvSelkinItem& p, const TlvSelkinItem& s) { return ImportSameEventReaction(p, s); }))
            continue;
        if (!ImportEventReaction(*er, options)) return false;
    }
    return true;
}

// Meant to run after all event/reactions are imported. A created event/reaction whose reaction
// targets another event/reaction, and which still holds -1, gets its target's new id. Targets that
// were not imported stay -1.
void TlvImportMerge::FixImportedReactionTargets() {
    const TlvSelkinItemList* pastedList = m_set.GetListForMask(TlvModelMasks::kEventReactions);
    if (pastedList == nullptr) return;
    for (std::size_t i = 0; i < m_list.Records().size(); ++i) {
        const TlvImportRecord record = m_list.Records()[i];
        if (!record.created || !record.kind.Intersects(TlvModelMasks::kEventReactions)) continue;
        std::unique_ptr<TlvSelkinItem> item;
        m_data.GetItemById(item, record.newId, TlvModelMasks::kEventReactions);
        auto stored = CIoUnitData::As<TlvEventReaction>(std::move(item));
        if (!stored || stored->reactionItemId != -1) continue;
        const TlvReactionDefinition* re = ReactionDefinitionOf(*stored);
        if (re == nullptr || !re->GetOperandMask().Intersects(TlvModelMasks::kEventReactions)) continue;
        // The pasted original, found by its old id, gives the target id to translate.
        const auto* pasted = dynamic_cast<const TlvEventReaction*>(pastedList->FindById(record.oldId));
        if (pasted == nullptr) continue;
        stored->reactionItemId = MapImportedId(TlvModelMasks::kEventReactions, pasted->reactionItemId);
        m_data.UpdateItem(stored.get());
    }
}

// --- merging into a stored unit

int TlvImportMerge::ClassifyUnitForImport(const TlvIoUnit& pasted, const TlvIoUnit& stored) {
    // Returns 0 when the pasted unit cannot go into the stored one: a different type key, a
    // different event/reaction count when the pasted unit has groups, or too little room for
    // missing points. Otherwise it returns 1 for the same name with every point already at its own
    // position, 2 for the same name with moves or with missing points that fit, and 3 when the
    // names differ.
    if (pasted.GetTypeKey() != stored.GetTypeKey()) return 0;
    if (pasted.GetHasEventReactionGroups() && pasted.GetEventReactionCount() != stored.GetEventReactionCount())
        return 0;

    // The stored unit's points by position (kind and name), fetched once.
    struct StoredPoint {
        TlvTypeMask kind;
        TlvTalvaneString name;
        bool present = false;
    };
    // Free positions, and points that cannot be fetched, stay not present.
    std::vector<StoredPoint> storedPoints(static_cast<std::size_t>(stored.GetPointSlotCount()));
    for (int q = 0; q < stored.GetPointSlotCount(); ++q) {
        const TypeMaskWithValue slot = stored.GetPointSlot(q);
        if (slot.IsFree()) continue;
        std::unique_ptr<TlvSelkinItem> point;
        m_data.GetItemById(point, slot.value, slot.mask);
        if (point) storedPoints[static_cast<std::size_t>(q)] = {point->GetTypeMask(), point->GetName(), true};
    }

    bool moves = false;
    int missing = 0, missingPairs = 0;
    std::vector<int> pastedPositions;
    // Each pasted point counts as in place, as moved (present elsewhere with the same kind and
    // name) or as missing.
    for (int p = 0; p < pasted.GetPointSlotCount(); ++p) {
        const TypeMaskWithValue slot = pasted.GetPointSlot(p);
        if (slot.IsFree()) continue;
        const TlvIoPoint* point = FindPastedPoint(slot.mask, slot.value);
        if (point == nullptr) continue;
        pastedPositions.push_back(p);
        const auto same = [point](const StoredPoint& s) {
            return s.present && s.kind == point->GetTypeMask() && s.name.CompareNoCase(point->GetName()) == 0;
        };
        // A point on a position pair stands at two positions: its own position is no move.
        if (p < static_cast<int>(storedPoints.size()) && same(storedPoints[static_cast<std::size_t>(p)])) continue;
        if (std::find_if(storedPoints.begin(), storedPoints.end(), same) != storedPoints.end()) {
            moves = true;
            continue;
        }
        // missing counts positions, so a missing paired point adds 2 there and 1 to missingPairs.
        // For example, one missing pair and one missing single give missing 3 and missingPairs 1.
        ++missing;
        if (point->GetTypeMask().Intersects(TlvModelMasks::kPairedPoint) && p % 2 == 0) ++missingPairs;
    }

    int freePositions = 0, freePairs = 0;
    // With one point per module, free positions are counted anywhere, and a free pair is an odd
    // position whose left neighbour is also free. For example, free positions 2, 3 and 5 give 3
    // positions and 1 pair. Otherwise only the pasted points' positions count, and only under the
    // same module record, so freePairs stays 0.
    if (stored.GetPointsPerModule() == 1) {
        for (int q = 0; q < stored.GetPointSlotCount(); ++q) {
            if (!IsFreePosition(stored, q)) continue;
            ++freePositions;
            if (q % 2 == 1 && IsFreePosition(stored, q - 1)) ++freePairs;
        }
    } else {
        for (int p : pastedPositions)
            if (IsFreePosition(stored, p) && SameModuleRecord(stored, pasted, p)) ++freePositions;
    }

    const bool sameName = ImportNamesEqual(pasted, stored);
    if (missing > 0) {
        if (freePairs < missingPairs || freePositions < missing) return 0;
        return sameName ? 2 : 3;
    }
    if (!sameName) return 3;
    return moves ? 2 : 1;
}

// Removes every item created on the target unit and releases its point slot, group id slot or
// counted use on the unit; the unit is stored once at the end. Matched records are skipped, and
// the records themselves stay in the list.
void TlvImportMerge::UndoImport(int targetUnitId) {
    auto unit = FetchUnit(targetUnitId);
    bool changed = false;
    for (const TlvImportRecord* record : m_list.OfUnit(targetUnitId)) {
        if (!record->created) continue;
        std::unique_ptr<TlvSelkinItem> item;
        m_data.GetItemById(item, record->newId, record->kind);
        // Items already gone are passed over.
        if (!item) continue;
        const TlvTypeMask& kind = item->GetTypeMask();
        if (unit) {
            if (IsPointKind(kind)) {
                if (const auto* point = As<TlvIoPoint>(*item))
                    changed |= unit->ReleasePointSlot(kind, point->GetPointIndex(), point->GetModuleDefinitionId()) != 0;
            } else if (kind.Intersects(TlvModelMasks::kEventReactionGroups)) {
                if (const auto* group = As<TlvEventReactionGroup>(*item))
                    unit->SetEventReactionGroupId(group->firstIndex / 16, -1);
                unit->RemoveReference(-1);
                changed = true;
            } else if (kind.Intersects(TlvModelMasks::kEventReactions) || kind.Intersects(TlvModelMasks::kPidLoops)) {
                unit->RemoveReference(-1);
                changed = true;
            }
        }
        std::unique_ptr<TlvSelkinItem> removed;
        m_data.RemoveItemById(removed, record->newId, kind);
    }
    if (changed) m_data.UpdateItem(unit.get());
}

// --- matching

bool TlvImportMerge::ImportNamesEqual(const TlvSelkinObject& a, const TlvSelkinObject& b) {
    // Names compare without regard to case, so "Pump1" equals "PUMP1".
    return a.GetName().CompareNoCase(b.GetName()) == 0;
}

bool TlvImportMerge::ImportSameGroup(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const {
    const auto* p = As<TlvEventReactionGroup>(pasted);
    const auto* s = As<TlvEventReactionGroup>(stored);
    // Names are not compared: the same translated unit and the same index range make a match.
    return p && s && MapImportedId(TlvModelMasks::kIoUnits, p->ioUnitId) == s->ioUnitId &&
           p->firstIndex == s->firstIndex && p->lastIndex == s->lastIndex;
}

bool TlvImportMerge::ImportSameEventReaction(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const {
    const auto* p = As<TlvEventReaction>(pasted);
    const auto* s = As<TlvEventReaction>(stored);
    // Compares the name, the translated unit and both definitions, then each operand item that the
    // definitions allow.
    if (!p || !s || !ImportNamesEqual(*p, *s) || MapImportedId(TlvModelMasks::kIoUnits, p->ioUnitId) != s->ioUnitId ||
        p->eventDefinitionId != s->eventDefinitionId || p->reactionDefinitionId != s->reactionDefinitionId)
        return false;
    if (const auto* ev = EventDefinitionOf(*p); ev && !ev->GetOperandMask().IsEmpty() &&
                                                MapImportedId(TlvEventReaction::OperandItemFilter(ev->GetOperandMask()),
                                                              p->eventItemId) != s->eventItemId)
        return false;
    const auto* re = ReactionDefinitionOf(*p);
    if (re == nullptr || re->GetOperandMask().IsEmpty()) return true;
    const TlvTypeMask& operand = re->GetOperandMask();
    // Unless the operand mask covers all event/reaction bits, the reaction target is compared by
    // its translated id.
    if ((operand.GetWord(1) & TlvKindBits::kEventReactions) != TlvKindBits::kEventReactions)
        return MapImportedId(TlvEventReaction::OperandItemFilter(operand), p->reactionItemId) == s->reactionItemId;

    // A reaction on any event/reaction: the two targets must be alike.
    const TlvSelkinItemList* pastedList = m_set.GetListForMask(TlvModelMasks::kEventReactions);
    // The targets are compared by content, since the pasted target may not be imported yet and its
    // id cannot be translated. A missing target on either side is no match.
    const auto* pastedTarget =
        pastedList ? dynamic_cast<const TlvEventReaction*>(pastedList->FindById(p->reactionItemId)) : nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    m_data.GetItemById(item, s->reactionItemId, TlvModelMasks::kEventReactions);
    const auto* storedTarget = item ? As<TlvEventReaction>(*item) : nullptr;
    return pastedTarget && storedTarget && ImportNamesEqual(*pastedTarget, *storedTarget) &&
           MapImportedId(TlvModelMasks::kIoUnits, pastedTarget->ioUnitId) == storedTarget->ioUnitId &&
           pastedTarget->eventDefinitionId == storedTarget->eventDefinitionId &&
           pastedTarget->reactionDefinitionId == storedTarget->reactionDefinitionId;
}

bool TlvImportMerge::ImportSamePidLoop(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const {
    const auto* p = As<TlvPidLoop>(pasted);
    const auto* s = As<TlvPidLoop>(stored);
    if (!p || !s || !ImportNamesEqual(*p, *s) || p->inputSource != s->inputSource ||
        p->setpointSource != s->setpointSource || p->outputSource != s->outputSource)
        return false;
    // Point-sourced ids must translate to the stored ids; loop-sourced fields are not compared.
    const auto samePoint = [this](std::int64_t pastedId, std::int64_t storedId) {
        return MapImportedId(TlvModelMasks::kAnalogPoints, static_cast<int>(pastedId)) == static_cast<int>(storedId);
    };
    return (p->inputSource != TlvPidLoop::kFromPoint || samePoint(p->input, s->input)) &&
           (p->setpointSource != TlvPidLoop::kFromPoint || samePoint(p->setpoint, s->setpoint)) &&
           (p->outputSource != TlvPidLoop::kFromPoint || samePoint(p->outputPointId, s->outputPointId));
}

bool TlvImportMerge::ImportSameTable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored, bool withContents) {
    const auto* p = As<TlvSelkinTable>(pasted);
    const auto* s = As<TlvSelkinTable>(stored);
    // withContents adds the length to the type, name and initialisation flag.
    return p && s && p->GetTypeMask() == s->GetTypeMask() && ImportNamesEqual(*p, *s) &&
           p->GetInitAllSame() == s->GetInitAllSame() && (!withContents || p->GetLength() == s->GetLength());
}

bool TlvImportMerge::ImportSameVariable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) {
    // Integer and float variables must also hold exactly equal values; other variables match on
    // type and name alone.
    if (!(pasted.GetTypeMask() == stored.GetTypeMask()) || !ImportNamesEqual(pasted, stored)) return false;
    if (pasted.GetTypeMask().Intersects(kIntegerVariableKind)) {
        const auto* p = As<TlvIntegerVariable>(pasted);
        const auto* s = As<TlvIntegerVariable>(stored);
        return p && s && p->GetValue() == s->GetValue();
    }
    if (pasted.GetTypeMask().Intersects(kFloatVariableKind)) {
        const auto* p = As<TlvFloatVariable>(pasted);
        const auto* s = As<TlvFloatVariable>(stored);
        return p && s && p->GetValue() == s->GetValue();
    }
    return true;
}

bool TlvImportMerge::ImportSamePointer(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) const {
    const auto* p = As<TlvPointerVariable>(pasted);
    const auto* s = As<TlvPointerVariable>(stored);
    // The target id is translated by the target's kind. An id with no record maps to -1, which
    // matches only a stored target id of -1.
    return p && s && ImportNamesEqual(*p, *s) &&
           MapImportedId(p->GetTargetTypeMask(), p->GetTargetId()) == s->GetTargetId();
}

bool TlvImportMerge::ImportSameStringTable(const TlvSelkinItem& pasted, const TlvSelkinItem& stored) {
    if (!ImportNamesEqual(pasted, stored)) return false;
    // The pasted item's class decides. A string table must match in length, width, initialisation
    // flag and value; anything else must be a string variable of equal width and value.
    if (const auto* p = As<TlvStringTable>(pasted)) {
        const auto* s = As<TlvStringTable>(stored);
        return s && p->GetLength() == s->GetLength() && p->GetWidth() == s->GetWidth() &&
               p->GetInitAllSame() == s->GetInitAllSame() && p->GetValue() == s->GetValue();
    }
    const auto* p = As<TlvStringVariable>(pasted);
    const auto* s = As<TlvStringVariable>(stored);
    return p && s && p->GetWidth() == s->GetWidth() && p->GetValue() == s->GetValue();
}
