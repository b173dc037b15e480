#include "model/TlvIoPoint.h"

#include "definitions/TlvIoModuleDefinition.h"
#include "model/CIoUnitData.h"
#include "model/TlvFieldArchive.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

TLV_IMPLEMENT_SERIAL(TlvIoPoint, TlvSelkinItem, 3)

TlvIoPoint::TlvIoPoint(int mode, const TlvAppContext* context) : TlvSelkinItem(mode, context) {}

TlvIoPoint::TlvIoPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex, const TlvIoModuleDefinition* module,
                       int mode, const TlvAppContext* context)
    : TlvSelkinItem(mode, context), m_ioUnitId(ioUnitId), m_pointIndex(pointIndex), m_enabled(true) {
    SetName(name);
    if (module != nullptr) m_moduleDefinitionId = module->GetId();
}

TlvIoPoint::~TlvIoPoint() = default;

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

int GroupStart(int position, int groupSize) { return position - position % groupSize; }

}  // namespace

int TlvIoPoint::FillGroup(int groupSize, const TlvTypeMask& pointList) {
    const TlvModelContext* context = ModelContext();
    CIoUnitData* data = context != nullptr ? context->GetIoUnitData() : nullptr;
    if (data == nullptr || m_pointIndex < 0) return 0;
    std::unique_ptr<TlvIoUnit> unit = FetchUnit(*data, m_ioUnitId);
    if (!unit) return 0;
    int placed = 0;
    const int start = GroupStart(m_pointIndex, groupSize);
    for (int p = start; p < start + groupSize && p < unit->GetPointSlotCount(); ++p) {
        if (!unit->GetPointSlot(p).IsFree()) continue;
        const TlvTalvaneString name = MakeUniqueName();
        int id = -1;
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
        if (p == m_pointIndex || entry.IsFree()) continue;
        std::unique_ptr<TlvSelkinItem> item;
        data->GetItemById(item, entry.value, pointList);
        std::unique_ptr<TlvIoPoint> other = CIoUnitData::As<TlvIoPoint>(std::move(item));
        if (!other || other->m_moduleDefinitionId == m_moduleDefinitionId) continue;
        other->m_moduleDefinitionId = m_moduleDefinitionId;
        data->UpdateItem(other.get());
        ++changed;
    }
    return changed;
}

void TlvIoPoint::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    f.Int32(m_ioUnitId).Int32(m_moduleDefinitionId).Int32(m_pointIndex).Bool(m_enabled).Bool(m_watchdogEnabled);
    if (f.Since(3)) f.Bool(m_recordFlag);
    if (f.IsOk()) SerializeItemPart(ar);
}
