/*
 * Moves one I/O point between positions and units. The constructor reads the point from the list
 * its kind selects and records its type mask, module definition id, custom scaling and channel
 * count. It then builds the filter of unit types that may receive the point. Units lists the units
 * to offer. Targets checks every position of a chosen unit, and a position carries its index only
 * if ReaderTakes accepts the point there on the destination as UnitAfterLeaving returns it. Move
 * repeats those checks before changing anything, then removes the point, updates its fields, adds
 * it back and writes the changed units with UpdateItem.
 */
#include "model/TlvPointMove.h"

#include <cstdio>

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "model/CIoUnitData.h"
#include "model/IoPointPlacement.h"
#include "model/IoUnitChecks.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"

namespace {

// The receiving filter for digital points without feature bits and for special digital points.
constexpr TlvTypeMask kDigitalAndMixedTypes = UnitFamily::kDigitalModules.Mask();
// A source unit of either of these families widens the filter to both families together.
constexpr TlvTypeMask kModularAnalogWidened = (UnitFamily::kMixed | UnitFamily::kModularAnalog).Mask();
constexpr TlvTypeMask kScaledAnalogTypes = UnitFamily::kScaledAnalog.Mask();

// A mask with both digital and analog bits counts as analog here, and in FetchPoint too.
bool IsAnalog(const TlvTypeMask& mask) { return mask.Intersects(TlvModelMasks::kAnalogPoints); }

// Only the analog input bit selects the input list; every other analog mask gets the output list.
const TlvAnalogModuleDefinitionList& AnalogList(const TlvDefinitionStore& definitions, const TlvTypeMask& point) {
    return point.Intersects(TlvModelMasks::kAnalogInputPoint) ? definitions.AnalogInputModules()
                                                              : definitions.AnalogOutputModules();
}

const TlvDigitalModuleDefinitionList& DigitalList(const TlvDefinitionStore& definitions, const TlvTypeMask& point) {
    return point.Intersects(TlvModelMasks::kDigitalInputPoint) ? definitions.DigitalInputModules()
                                                               : definitions.DigitalOutputModules();
}

// The "%2.2d" format pads to two digits, so module 3, channel 12 gives "[03] [12] : ".
std::string Position(int module, int channel) {
    char text[32];
    std::snprintf(text, sizeof text, "[%2.2d] [%2.2d] : ", module, channel);
    return text;
}

}  // namespace

TlvPointMove::TlvPointMove(CIoUnitData& data, const TlvDefinitionStore& definitions, int sourceUnitId, int pointId,
                           const TlvTypeMask& pointKind, bool sameUnitOnly)
    : m_data(data), m_definitions(definitions), m_sourceUnitId(sourceUnitId), m_pointId(pointId),
      m_sameUnitOnly(sameUnitOnly) {
    const std::unique_ptr<TlvIoPoint> point = FetchPoint(pointId, pointKind);
    // For a missing point, m_pointType and m_receiving stay empty and m_channelCount stays 0.
    // FetchPoint with an empty kind then returns null, so Targets refuses every position and Move
    // returns kNotMoved.
    if (!point) return;
    m_pointType = point->GetTypeMask();
    m_definitionId = point->GetModuleDefinitionId();
    // Only analog points set m_scaled; MakeReceivingFilter reads it to choose the scaled analog
    // types.
    if (const auto* analog = dynamic_cast<const TlvAnalogPoint*>(point.get())) m_scaled = analog->GetCustomScaling();
    const TlvIoModuleDefinition* definition = PointDefinition();
    // A count of 0 turns off both the non-modular channel cutoff in Targets and the pair rule in
    // Move, which needs exactly 2.
    m_channelCount = definition != nullptr ? definition->GetChannelCount() : 0;
    const auto source = FetchUnit(sourceUnitId);
    m_receiving = MakeReceivingFilter(source.get());
}

TlvPointMove::~TlvPointMove() = default;

std::unique_ptr<TlvIoUnit> TlvPointMove::FetchUnit(int unitId) const {
    std::unique_ptr<TlvSelkinItem> item;
    m_data.GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

// A kind with neither digital nor analog bits returns null without a lookup. Because the two lists
// are numbered apart, the list has to come from the kind and not from the id.
std::unique_ptr<TlvIoPoint> TlvPointMove::FetchPoint(int pointId, const TlvTypeMask& kind) const {
    const bool analog = IsAnalog(kind);
    if (!analog && !kind.Intersects(TlvModelMasks::kDigitalPoints)) return nullptr;
    std::unique_ptr<TlvSelkinItem> item;
    m_data.GetItemById(item, pointId, analog ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints);
    return CIoUnitData::As<TlvIoPoint>(std::move(item));
}

const TlvIoModuleDefinition* TlvPointMove::PointDefinition() const {
    if (IsAnalog(m_pointType)) return AnalogList(m_definitions, m_pointType).FindById(m_definitionId);
    return DigitalList(m_definitions, m_pointType).FindById(m_definitionId);
}

// The first direction bit found (input before output) decides the result. Its features are word 0
// without that bit. With features F, the filter is the union of the unit masks of digital-module
// types whose feature mask shares any bit of F. If no type shares one, the filter is empty.
TlvTypeMask TlvPointMove::MakeReceivingFilter(const TlvIoUnit* source) const {
    const std::uint32_t w0 = m_pointType.GetWord(0);
    for (const std::uint32_t direction : {PointKindBits::kPlainDigitalInput, PointKindBits::kPlainDigitalOutput}) {
        if ((w0 & direction) == 0) continue;
        const std::uint32_t features = w0 & ~direction;
        if (features == 0) return kDigitalAndMixedTypes;
        TlvTypeMask filter;
        const TlvIoUnitDefinitionList& types = m_definitions.IoUnitTypes();
        for (int i = 0; i < types.GetCount(); ++i) {
            const TlvIoUnitAddressDefinition* type = types.GetAt(i);
            if (UnitFamily::kDigitalModules.Has(type->GetTypeMask64()) && (type->GetDigitalFeatureMask() & features) != 0)
                filter |= TlvIoModuleDefinition::UnitMaskFromKey(type->GetTypeMask64());
        }
        return filter;
    }
    if ((w0 & PointKindBits::kSpecialDigital) != 0) return kDigitalAndMixedTypes;
    // A non-analog point with no direction bit and no special bit is received by no unit type.
    if (!IsAnalog(m_pointType)) return {};
    TlvTypeMask filter;
    // For definition ids from 1000 to 11999, the filter follows the source unit's own type. With
    // no source unit it stays empty and falls through to the fallback below.
    if (m_definitionId >= 1000 && m_definitionId <= 11999) {
        if (source != nullptr) {
            filter = source->GetTypeMask();
            if (filter.Intersects(kModularAnalogWidened)) filter = kModularAnalogWidened;
        }
    } else if (source != nullptr && source->GetTypeMask().Intersects(TlvModelMasks::kAnalogUnitTypes) &&
               m_scaled) {
        filter = kScaledAnalogTypes;
    }
    // Fallback: every unit type that some analog definition with the same point type code is made
    // for. If the point's own definition is unknown, the filter stays empty.
    if (filter.IsEmpty()) {
        const TlvAnalogModuleDefinitionList& list = AnalogList(m_definitions, m_pointType);
        const TlvAnalogModuleDefinition* own = list.FindById(m_definitionId);
        if (own != nullptr)
            for (int i = 0; i < list.GetCount(); ++i)
                if (const TlvAnalogModuleDefinition* d = list.GetAt(i);
                    d->GetPointTypeCode() == own->GetPointTypeCode())
                    filter |= d->GetUnitTypeMask();
    }
    return filter;
}

std::vector<TlvPointMove::Unit> TlvPointMove::Units() const {
    std::vector<Unit> units;
    // With sameUnitOnly the receiving filter is ignored: only the source unit is listed, and it is
    // left out if it cannot be fetched.
    if (m_sameUnitOnly) {
        if (const auto source = FetchUnit(m_sourceUnitId)) units.push_back({source->GetId(), source->GetName().str()});
        return units;
    }
    std::unique_ptr<TlvSelkinItem> item;
    for (m_data.GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         m_data.GetNextItem(item, TlvModelMasks::kIoUnits, false))
        if (item->GetTypeMask().Intersects(m_receiving)) units.push_back({item->GetId(), item->GetName().str()});
    return units;
}

bool TlvPointMove::RefusedByModule(const TlvIoUnit& destination, int index, int channel) const {
    const TlvIoModuleDefinition* module = destination.GetModuleDefinition(index);
    // An unknown module is not refused here; the module-kind check in Targets still applies.
    if (module == nullptr) return false;
    const int m = destination.GetModuleOfPoint(index);
    if (!destination.GetModuleSlot(m).mask.Intersects(m_pointType)) return true;
    // On a two-channel analog output module, the first occupied slot from the even channel of the
    // pair to the module's last channel decides. The point is refused if that slot's point has
    // another definition id. Example: index 5 starts the scan at 4. If that point cannot be
    // fetched, the position is not refused.
    if (m_pointType.Intersects(TlvModelMasks::kAnalogOutputPoint) && module->GetChannelCount() == 2) {
        const int end = m * destination.GetPointsPerModule() + module->GetChannelCount();
        for (int j = index - index % 2; j < end; ++j) {
            const TypeMaskWithValue slot = destination.GetPointSlot(j);
            if (slot.IsFree()) continue;
            const auto other = FetchPoint(slot.value, slot.mask);
            return other && other->GetModuleDefinitionId() != m_definitionId;
        }
    }
    // On an analog input module, the first input definition with the placed module's type code
    // that includes this channel decides. The position is refused if that definition's range code
    // differs from the point's own.
    if (m_pointType.Intersects(TlvModelMasks::kAnalogInputPoint)) {
        const auto* placed = dynamic_cast<const TlvAnalogModuleDefinition*>(module);
        const TlvAnalogModuleDefinition* own = m_definitions.AnalogInputModules().FindById(m_definitionId);
        if (placed == nullptr || own == nullptr) return false;
        const TlvAnalogModuleDefinitionList& list = m_definitions.AnalogInputModules();
        for (int i = 0; i < list.GetCount(); ++i) {
            const TlvAnalogModuleDefinition* d = list.GetAt(i);
            if (d->GetModuleTypeCode() != placed->GetModuleTypeCode()) continue;
            // Channels of 32 and above are not tested, because the shift would go past the 32-bit
            // channel mask.
            if (channel < 32 && (d->GetChannelMask() >> channel & 1u) != 0)
                return d->GetRangeCode() != own->GetRangeCode();
        }
    }
    return false;
}

std::unique_ptr<TlvIoUnit> TlvPointMove::UnitAfterLeaving(int destinationUnitId, const TlvIoPoint& point) const {
    std::unique_ptr<TlvIoUnit> unit = FetchUnit(destinationUnitId);
    // Releasing the point's current slot lets the checks treat its old position as free, so the
    // point does not count against itself on its own unit.
    if (unit && destinationUnitId == m_sourceUnitId)
        unit->ReleasePointSlot(m_pointType, point.GetPointIndex(), point.GetModuleDefinitionId());
    return unit;
}

bool TlvPointMove::ReaderTakes(const TlvIoUnit& unit, const TlvIoPoint& point, int index) const {
    const TlvIoUnitAddressDefinition* type = unit.GetUnitDefinition();
    PointKind kind{};
    if (type == nullptr || !PointKindOfMask(m_pointType, kind)) return false;
    // The checks use the definition id the point would carry after Move remaps it, not its current
    // one.
    const int typeId = RemappedDefinition(point, unit, index);
    if (!CheckPointType(m_definitions, unit, *type, kind, typeId, PointFeatureBits(m_pointType)).Ok()) return false;
    // Every point of the module must agree with the point, not only the first the reader meets:
    // the order of the file decides which one that is.
    const int perModule = unit.GetPointsPerModule();
    const int first = index - index % perModule;
    for (int q = first; q < first + perModule && q < unit.GetPointSlotCount(); ++q) {
        const TypeMaskWithValue slot = unit.GetPointSlot(q);
        if (slot.IsFree()) continue;
        // The reader's check with this one point to compare with.
        const auto only = [this, slot](const TypeMaskWithValue& other) -> std::unique_ptr<TlvIoPoint> {
            if (other.value != slot.value || other.mask != slot.mask) return nullptr;
            return FetchPoint(other.value, other.mask);
        };
        if (!CheckPointPlacement(m_definitions, unit, *type, kind, typeId, index, typeId, only).Ok()) return false;
    }
    // A last placement check runs with an empty lookup.
    return CheckPointPlacement(m_definitions, unit, *type, kind, typeId, index, typeId, {}).Ok();
}

std::vector<TlvPointMove::Target> TlvPointMove::Targets(int destinationUnitId) const {
    std::vector<Target> targets;
    const auto destination = FetchUnit(destinationUnitId);
    if (!destination) return targets;
    const int perModule = destination->GetPointsPerModule();
    const bool modular = destination->IsModular();
    const bool mixed = destination->GetTypeMask().Intersects(TlvModelMasks::kMixedUnitTypes);
    const TlvIoUnitAddressDefinition* type = destination->GetUnitDefinition();
    const auto* ownAnalog = IsAnalog(m_pointType) ? dynamic_cast<const TlvAnalogModuleDefinition*>(PointDefinition())
                                                  : nullptr;
    const TlvPartnerUnits partners(m_data, *destination);
    const auto moving = FetchPoint(m_pointId, m_pointType);
    // Computed once and reused for every position; if the point or unit is missing, every position
    // is refused.
    const auto asRead = moving ? UnitAfterLeaving(destinationUnitId, *moving) : nullptr;
    for (int i = 0; i < destination->GetPointCount(); ++i) {
        // Example: with 4 points per module, i = 6 gives module 1, channel 2, shown as "[01] [02]
        // : ".
        const int m = i / perModule;
        const int c = i % perModule;
        std::string text = Position(m, c);
        const TypeMaskWithValue slot = destination->GetPointSlot(i);
        if (!slot.IsFree()) {
            const auto occupant = FetchPoint(slot.value, slot.mask);
            // An occupied position is listed with index -1. If its point cannot be fetched, only
            // the prefix is shown.
            targets.push_back({text + (occupant ? occupant->GetName().str() : std::string()), -1});
            continue;
        }
        std::string message;
        // A result of 1 marks a channel taken by a paired module; it is listed with the partner's
        // message.
        if (partners.IsChannelUsedByPairedModule(i, message) == 1) {
            targets.push_back({text + message, -1});
            continue;
        }
        const int channels = destination->GetModuleChannelCount(m);
        // Positions past the module's channel count are left out of the list entirely; a count of
        // 0 means no cutoff.
        if (channels != 0 && c >= channels) continue;
        // On a non-modular unit, the point's own channel count limits which channels are listed.
        if (!modular && m_channelCount != 0 && c >= m_channelCount) continue;
        // A module of the other kind or direction takes none of the point's kind, whether or
        // not its model is known.
        const TlvTypeMask& moduleKind = destination->GetModuleSlot(m).mask;
        bool refused = (modular && !moduleKind.IsEmpty() && !moduleKind.Intersects(m_pointType)) ||
                       (modular && RefusedByModule(*destination, i, c)) || !asRead || !ReaderTakes(*asRead, *moving, i);
        // Mixed units add one more test. A digital point needs its module's bit in the unit type's
        // position mask, and modules outside 0..31 are refused. An analog point needs the channel
        // in its own definition's channel mask, and this is skipped when that definition is
        // unknown.
        if (mixed && !refused) {
            if (!IsAnalog(m_pointType)) {
                const int module = destination->GetModuleOfPoint(i);
                refused = type == nullptr || module < 0 || module >= 32 ||
                          (type->GetModulePositionMask() >> module & 1u) == 0;
            } else if (ownAnalog != nullptr) {
                refused = c >= 32 || (ownAnalog->GetChannelMask() >> c & 1u) == 0;
            }
        }
        targets.push_back({text + "Not Used", refused ? -1 : i});
    }
    return targets;
}

int TlvPointMove::RemappedDefinition(const TlvIoPoint& point, const TlvIoUnit& destination, int newIndex) const {
    const TlvTypeMask& unitMask = destination.GetTypeMask();
    const int id = point.GetModuleDefinitionId();
    // An analog point keeps its id when its own definition already fits the unit or is unknown.
    // Otherwise it takes the first definition with the same point type code that fits the unit, or
    // keeps its id if there is none.
    if (IsAnalog(m_pointType)) {
        const TlvAnalogModuleDefinitionList& list = AnalogList(m_definitions, m_pointType);
        const TlvAnalogModuleDefinition* own = list.FindById(id);
        if (own == nullptr || own->GetUnitTypeMask().Intersects(unitMask)) return id;
        for (int i = 0; i < list.GetCount(); ++i)
            if (const TlvAnalogModuleDefinition* d = list.GetAt(i);
                d->GetPointTypeCode() == own->GetPointTypeCode() && d->GetUnitTypeMask().Intersects(unitMask))
                return d->GetId();
        return id;
    }
    // A digital point on a modular destination takes the id of the module at the new position,
    // whenever that module is known.
    if (destination.IsModular())
        if (const TlvIoModuleDefinition* module = destination.GetModuleDefinition(newIndex)) return module->GetId();
    const TlvDigitalModuleDefinitionList& list = DigitalList(m_definitions, m_pointType);
    const TlvDigitalModuleDefinition* own = list.FindById(id);
    if (own != nullptr && own->GetTypeMask().Intersects(unitMask)) return id;
    const std::uint32_t features = m_pointType.GetWord(0) & (PointKindBits::kDigitalInputFeatures | PointKindBits::kDigitalOutputFeatures);
    for (int i = 0; i < list.GetCount(); ++i) {
        const TlvDigitalModuleDefinition* d = list.GetAt(i);
        if (!d->GetTypeMask().Intersects(unitMask)) continue;
        // A point with no feature bits accepts the first definition that fits the unit.
        if (features != 0 && (d->GetFeatureMask().GetWord(0) & features) == 0) continue;
        return d->GetId();
    }
    return id;
}

TlvPointMove::Result TlvPointMove::Move(int destinationUnitId, int newIndex, TlvTreeSink* tree) {
    // -1 is the index Targets gives to refused positions.
    if (newIndex < 0) return kNotAvailable;
    auto source = FetchUnit(m_sourceUnitId);
    auto point = FetchPoint(m_pointId, m_pointType);
    const bool sameUnit = destinationUnitId == m_sourceUnitId;
    std::unique_ptr<TlvIoUnit> other = sameUnit ? nullptr : FetchUnit(destinationUnitId);
    TlvIoUnit* destination = sameUnit ? source.get() : other.get();
    if (!source || !point || destination == nullptr) return kNotMoved;
    // Checks the reader again, so a call that did not go through Targets is refused in the same
    // way.
    if (const auto asRead = UnitAfterLeaving(destinationUnitId, *point); !asRead || !ReaderTakes(*asRead, *point, newIndex))
        return kNotAvailable;
    const int oldIndex = point->GetPointIndex();
    // The slot must name this point in its own list: a point of the other kind may have its id.
    const TypeMaskWithValue held = source->GetPointSlot(oldIndex);
    if (held.value != m_pointId || IsAnalog(held.mask) != IsAnalog(m_pointType)) return kInconsistent;
    // Two-channel points need an even index with the next slot free and inside the table. Example:
    // index 4 needs slot 5 to be free.
    if (m_channelCount == 2 && (newIndex % 2 != 0 || !destination->GetPointSlot(newIndex + 1).IsFree() ||
                                newIndex + 1 >= destination->GetPointSlotCount()))
        return kNeedsPair;

    std::unique_ptr<TlvSelkinItem> removed;
    m_data.RemoveItemById(removed, m_pointId, m_pointType);
    // Nothing has been changed yet at this point, so a refused removal leaves the data set as it
    // was.
    if (!removed) return kNotMoved;
    if (tree != nullptr && point->GetTreeItem()) tree->DeleteObjectNode(point->GetTreeItem());
    // Must run before the setters below, because it reads the point's old mask, index and
    // definition id.
    source->ReleasePointSlot(point->GetTypeMask(), oldIndex, point->GetModuleDefinitionId());
    point->SetPointIndex(newIndex);
    point->SetIoUnitId(destinationUnitId);
    // Remaps against the destination unit and the new index, as ReaderTakes did when it accepted
    // the move.
    point->SetModuleDefinitionId(RemappedDefinition(*point, *destination, newIndex));
    // Clears the old tree item so the point no longer holds the deleted node.
    point->SetTreeItem(0);

    m_data.AddItem(point.get());
    if (tree != nullptr) {
        tree->InsertObjectNode(point.get());
        // Stores the point again after its new node is inserted into the tree.
        m_data.UpdateItem(point.get());
    }
    // The slot records the remapped definition id, the same one the point now carries.
    destination->AssignPointSlot(point->GetTypeMask(), m_pointId, newIndex, point->GetModuleDefinitionId());
    m_data.UpdateItem(source.get());
    if (!sameUnit) m_data.UpdateItem(destination);
    // Recorded only after a successful move; the accessors return -1 until then.
    m_destinationUnitId = destinationUnitId;
    m_newIndex = newIndex;
    return kMoved;
}
