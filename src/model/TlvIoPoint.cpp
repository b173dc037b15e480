/*
 * Implements the I/O point item: construction, cloning and archive fields, the group helpers
 * behind FillModuleChannels and ShareModuleSetting, and the dialog commands that add, edit or
 * configure points. Every step reaches the unit and the points through copies fetched from the I/O
 * unit data set named by the model context, and writes back only through AddItem and UpdateItem. A
 * command runs the editor, then re-fetches the point the editor stored and records it in the
 * unit's point table as the unit is stored at that moment. No unit is held between calls.
 */
#include "model/ItemNameRules.h"
#include "model/TlvIoPoint.h"

#include "definitions/TlvIoModuleDefinition.h"
#include "model/CIoUnitData.h"
#include "model/TlvFieldArchive.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

TLV_IMPLEMENT_SERIAL(TlvIoPoint, TlvSelkinItem, 3)

TlvIoPoint::TlvIoPoint(int mode, const TlvAppContext* context) : TlvSelkinItem(mode, context) {}

TlvIoPoint::TlvIoPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex, const TlvIoModuleDefinition* module,
                       int mode, const TlvAppContext* context)
    : TlvSelkinItem(mode, context), m_enabled(true), m_ioUnitId(ioUnitId), m_pointIndex(pointIndex) {
    SetName(name);
    if (module != nullptr) m_moduleDefinitionId = module->GetId();
}

TlvIoPoint::~TlvIoPoint() = default;

// The clone copies every field, id included; FillGroup relies on this and then overwrites name,
// position and id.
std::unique_ptr<TlvSelkinItem> TlvIoPoint::CloneItem() const { return std::make_unique<TlvIoPoint>(*this); }

int TlvIoPoint::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

const TlvModelContext* TlvIoPoint::ModelContext() const { return TlvModelContext::From(GetContext()); }

int TlvIoPoint::FillModuleChannels() { return 0; }

int TlvIoPoint::ShareModuleSetting() { return 0; }

namespace {

// The point's unit as the data set holds it, or null.
std::unique_ptr<TlvIoUnit> FetchUnit(const CIoUnitData& data, int unitId) {
    std::unique_ptr<TlvSelkinItem> item;
    data.GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

// Rounds a position down to its group's first position: position 5 with groups of 4 gives 5 - 1 =
// 4, and with pairs gives 5 - 1 = 4 too. Callers never pass a negative position.
int GroupStart(int position, int groupSize) { return position - position % groupSize; }

}  // namespace

int TlvIoPoint::FillGroup(int groupSize, const TlvTypeMask& pointList) {
    const TlvModelContext* context = ModelContext();
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    // A point without a position (negative index) has no group, so nothing is placed.
    if (data == nullptr || m_pointIndex < 0) return 0;
    std::unique_ptr<TlvIoUnit> unit = FetchUnit(*data, m_ioUnitId);
    if (!unit) return 0;
    int placed = 0;
    const int start = GroupStart(m_pointIndex, groupSize);
    // Numbered from "_0" on, free by the file reader's rule (no point of either list, no
    // event/reaction holds it in any letter case), so that each new point reads back as named.
    const auto used = [data](const TlvTalvaneString& name) {
        return IsItemNameTaken(*data, NamedItemKind::Point, name.view());
    };
    // One counter serves every position of the loop, handed to each MakeUniqueItemName call in
    // turn.
    int counter = -1;
    // An unnamed point gives its copies a fixed base name instead.
    const TlvTalvaneString base = GetName().IsEmpty() ? TlvTalvaneString("BrisaltItem") : GetName();
    // The loop stops at the group's end or the unit's table end, whichever comes first. Example: a
    // table of 6 slots, groups of 4, position 5 gives start 4, so only positions 4 and 5 are
    // tried.
    for (int p = start; p < start + groupSize && p < unit->GetPointSlotCount(); ++p) {
        // Taken positions, this point's own included, are skipped.
        if (!unit->GetPointSlot(p).IsFree()) continue;
        const TlvTalvaneString name = MakeUniqueItemName(base.view(), used, counter);
        int id = -1;
        // When no name or id can be had, the loop ends, and the copies placed so far stay stored
        // and counted.
        if (name.IsEmpty() || data->GetNextId(id, pointList) == 0) break;
        std::unique_ptr<TlvSelkinItem> copy = CloneItem();
        auto* point = static_cast<TlvIoPoint*>(copy.get());
        point->SetName(name);
        point->SetPointIndex(p);
        point->SetId(id);
        data->AddItem(point);
        if (context->tree != nullptr) {
            // The stored copy keeps the handle of its new tree node.
            context->tree->InsertObjectNode(point);
            data->UpdateItem(point);
        }
        // The same unit copy collects every placement, and it is stored after each one, so the
        // stored unit is current even when a later step breaks off.
        unit->AssignPointSlot(point->GetTypeMask(), id, p, point->GetModuleDefinitionId());
        data->UpdateItem(unit.get());
        ++placed;
    }
    return placed;
}

int TlvIoPoint::ShareGroup(int groupSize, const TlvTypeMask& pointList) {
    const TlvModelContext* context = ModelContext();
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    if (data == nullptr || m_pointIndex < 0) return 0;
    std::unique_ptr<TlvIoUnit> unit = FetchUnit(*data, m_ioUnitId);
    if (!unit) return 0;
    int changed = 0;
    const int start = GroupStart(m_pointIndex, groupSize);
    for (int p = start; p < start + groupSize; ++p) {
        const TypeMaskWithValue entry = unit->GetPointSlot(p);
        // This point's own position and empty entries are skipped; the entry's value is the id of
        // the point placed there.
        if (p == m_pointIndex || entry.IsFree()) continue;
        std::unique_ptr<TlvSelkinItem> item;
        data->GetItemById(item, entry.value, pointList);
        std::unique_ptr<TlvIoPoint> other = CIoUnitData::As<TlvIoPoint>(std::move(item));
        // A missing point, or one not found in the given list, is skipped. So is a point that
        // already has this module id, so the count covers only points actually stored anew.
        if (!other || other->m_moduleDefinitionId == m_moduleDefinitionId) continue;
        other->m_moduleDefinitionId = m_moduleDefinitionId;
        data->UpdateItem(other.get());
        ++changed;
    }
    return changed;
}

void TlvIoPoint::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    // The field order is fixed; an archive older than schema 3 leaves the record flag at its
    // default of true.
    f.Int32(m_ioUnitId).Int32(m_moduleDefinitionId).Int32(m_pointIndex).Bool(m_enabled).Bool(m_watchdogEnabled);
    if (f.Since(3)) f.Bool(m_recordFlag);
    // The item part is handled only when the point's own fields went through without error.
    if (f.IsOk()) SerializeItemPart(ar);
}

std::unique_ptr<TlvIoUnit> TlvIoPoint::UnitCopy(int ioUnitId) const {
    const TlvModelContext* context = ModelContext();
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    return data != nullptr ? FetchUnit(*data, ioUnitId) : nullptr;
}

std::unique_ptr<TlvIoPoint> TlvIoPoint::RecordInUnit(bool digital, int pointId, int ioUnitId, SlotStep step,
                                                     const TlvIoPoint* before) {
    const TlvModelContext* context = ModelContext();
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    if (data == nullptr) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    data->GetItemById(item, pointId, digital ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints);
    auto point = CIoUnitData::As<TlvIoPoint>(std::move(item));
    if (!point) return nullptr;
    // With no step to apply, the unit is neither fetched nor stored.
    if (step == SlotStep::None) return point;
    // The dialog may have stored the unit: record the point in the unit as it is now.
    auto unit = UnitCopy(ioUnitId);
    if (!unit) return nullptr;
    // One release per assignment keeps the unit's reference count and lets a flat unit's
    // module entry follow a changed module.
    if (step == SlotStep::ReleaseAndAssign && before != nullptr)
        unit->ReleasePointSlot(before->GetTypeMask(), before->GetPointIndex(), before->GetModuleDefinitionId());
    // The point's own type mask, id, position and module id, as the dialog stored them, go into
    // the table.
    unit->AssignPointSlot(point->GetTypeMask(), point->GetId(), point->GetPointIndex(), point->GetModuleDefinitionId());
    data->UpdateItem(unit.get());
    return point;
}

int TlvIoPoint::AddThroughDialog(bool digital, TlvPointDialogArgs args, TlvIoUnit& unit, const UnitNotify& notify) {
    TlvModelDialogs* dialogs = ModelContext()->dialogs;
    if (dialogs == nullptr) return -1;
    // The arguments are forced into the add form for this unit, whatever the caller set.
    args.isAdd = true;
    args.ioUnitId = unit.GetId();
    args.pointId = -1;
    int pointId = -1;
    const int result = digital ? dialogs->EditDigitalPoint(args, pointId) : dialogs->EditAnalogPoint(args, pointId);
    // Only a result of 1 counts as OK; any other result, cancel included, gives -1 and records
    // nothing.
    if (result != 1) return -1;
    // A new point has no earlier slot, so it is only assigned. The notify callback runs only after
    // the unit was stored.
    if (!RecordInUnit(digital, pointId, unit.GetId(), SlotStep::Assign, nullptr)) return -1;
    if (notify) notify(unit.GetId());
    return pointId;
}

int TlvIoPoint::RunAddDialog(int ioUnitId, int pointPosition, const UnitNotify& notify) {
    auto unit = UnitCopy(ioUnitId);
    if (!unit || pointPosition < 0 || pointPosition >= unit->GetPointCount()) return -1;
    const TlvTypeMask& kind = unit->GetTypeMask();
    // Mixed units get their points through the module tree, which knows each module's kind.
    bool digital = false;
    // Digital is tested first, so a unit type that meets both masks opens the digital dialog.
    if (kind.Intersects(TlvModelMasks::kDigitalUnitTypes))
        digital = true;
    else if (!kind.Intersects(TlvModelMasks::kAnalogUnitTypes))
        return -1;
    TlvPointDialogArgs args;
    args.pointIndex = pointPosition;
    args.altTemplate = true;
    return AddThroughDialog(digital, args, *unit, notify);
}

int TlvIoPoint::RunAddDialogForType(const TlvTypeMask& pointType, int moduleDefinitionId, int ioUnitId,
                                    int pointPosition, const UnitNotify& notify) {
    auto unit = UnitCopy(ioUnitId);
    if (!unit || pointPosition < 0 || pointPosition >= unit->GetPointCount()) return -1;
    // As in RunAddDialog, the digital test wins when the point type meets both.
    const bool digital = PointKindBits::IsDigital(pointType);
    if (!digital && !PointKindBits::IsAnalog(pointType)) return -1;
    TlvPointDialogArgs args;
    args.pointIndex = pointPosition;
    args.pointType = pointType;
    args.moduleDefinitionId = moduleDefinitionId;
    args.modularLayout = true;
    return AddThroughDialog(digital, args, *unit, notify);
}

void TlvIoPoint::RunConfigureDialog(int ioUnitId) {
    const TlvModelContext* context = ModelContext();
    if (context == nullptr || context->dialogs == nullptr) return;
    if (ioUnitId == -1) {
        context->dialogs->ConfigureIoUnits(-1);
        return;
    }
    // A null copy (no such unit) makes OpenPointDialog return without opening anything.
    OpenPointDialog(*context->dialogs, UnitCopy(ioUnitId), -1);
}

void OpenPointDialog(std::unique_ptr<TlvIoUnit> unit, int selectPointId, const PointListOpener& list,
                     const PointTreeOpener& tree) {
    if (!unit) return;
    const int unitId = unit->GetId();
    if (unit->GetTypeMask().Intersects(TlvModelMasks::kModularUnitTypes)) {
        // The tree opener receives ownership of the copy, and whatever it hands back is freed at
        // once.
        tree(unitId, std::move(unit)).reset();
    } else {
        // The list form needs only the id, so the copy is freed before it opens.
        unit.reset();
        list(unitId, selectPointId);
    }
}

void OpenPointDialog(TlvModelDialogs& dialogs, std::unique_ptr<TlvIoUnit> unit, int selectPointId) {
    OpenPointDialog(
        std::move(unit), selectPointId, [&dialogs](int unitId, int select) { dialogs.ConfigurePoints(unitId, select); },
        [&dialogs](int unitId, std::unique_ptr<TlvIoUnit> copy) {
            return dialogs.ConfigurePointsTree(unitId, std::move(copy));
        });
}

int TlvIoPoint::RunEditDialog(int ioUnitId, int pointPosition) {
    auto unit = UnitCopy(ioUnitId);
    // A missing unit gives 0, which callers can tell apart from the -1 of a bad position or a
    // cancelled dialog.
    if (!unit) return 0;
    // The position must lie inside both the point count and the slot table, because the slot entry
    // there is read next.
    if (pointPosition < 0 || pointPosition >= unit->GetPointCount() || pointPosition >= unit->GetPointSlotCount())
        return -1;
    const TlvModelContext* context = ModelContext();
    if (context->dialogs == nullptr) return -1;
    const TlvTypeMask entry = unit->GetPointSlot(pointPosition).mask;
    bool digital = false;
    if (PointKindBits::IsDigital(entry))
        digital = true;
    else if (!PointKindBits::IsAnalog(entry))
        return -1;
    const bool modular = unit->GetTypeMask().Intersects(TlvModelMasks::kModularUnitTypes);
    TlvPointDialogArgs args;
    args.ioUnitId = ioUnitId;
    args.pointIndex = pointPosition;
    args.pointId = GetId();
    args.altTemplate = !modular;
    args.modularLayout = modular;
    // The stored point as it was before the dialog: its slot is released before the edited
    // point is placed.
    std::unique_ptr<TlvSelkinItem> before;
    // Only an analog point is fetched beforehand; a digital point needs no earlier copy, since its
    // editor places it itself.
    if (!digital)
        context->GetIoUnitData()->GetItemById(before, GetId(), TlvModelMasks::kAnalogPoints);
    int pointId = -1;
    const int result =
        digital ? context->dialogs->EditDigitalPoint(args, pointId) : context->dialogs->EditAnalogPoint(args, pointId);
    if (result != 1) return -1;
    // The digital editor places the point in its unit itself.
    const auto* old = dynamic_cast<const TlvIoPoint*>(before.get());
    auto point = RecordInUnit(digital, pointId, ioUnitId,
                              digital ? SlotStep::None : (old != nullptr ? SlotStep::ReleaseAndAssign : SlotStep::Assign),
                              old);
    if (!point) return -1;
    // The tree text is taken from the point as read back after the dialog.
    if (context->tree != nullptr) context->tree->SetItemText(point->GetTreeItem(), point->GetName());
    return pointId;
}
