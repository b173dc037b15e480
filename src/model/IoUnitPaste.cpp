#include "model/IoUnitPaste.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvIoModuleDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "framework/objects/TlvCopyPasteItems.h"
#include "memmap/areas/CMM_PidLoopArea.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitChecks.h"
#include "model/IoUnitEditing.h"
#include "model/ItemNameRules.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvClipboardConnection.h"
#include "model/TlvDigitalPoint.h"
#include "model/IoUnitClipboard.h"
#include "model/LegacyTypeIds.h"
#include "model/TlvIPAddress.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"
#include "platform/Clipboard.h"
#include "platform/UiHooks.h"

namespace {

using Masks = TlvModelMasks;

constexpr std::string_view kUnitKind = "I/O unit";
constexpr std::string_view kPointKind = "Point";
constexpr std::string_view kLoopKind = "PID loop";
// The older PID loop kind.
constexpr TlvTypeMask kOlderLoopKindMask{0, TlvKindBits::kOlderPidLoop, 0, 0, 0};

bool IsAnalogPointMask(const TlvTypeMask& mask) { return PointKindBits::IsAnalog(mask); }

// A point of the bundle that one or more slots name (a two-channel point takes two).
struct PlannedPoint {
    std::unique_ptr<TlvIoPoint> point;
    TlvTypeMask listMask;  // the slot's mask, which picks the data set's list
    bool analog = false;
    std::vector<int> slots;
};

// Everything a paste stores, built and checked before anything is stored.
struct PastePlan {
    std::unique_ptr<TlvIoUnit> unit;
    std::vector<PlannedPoint> points;
    std::vector<std::unique_ptr<TlvPidLoop>> loops;
    std::vector<std::unique_ptr<TlvMemMapTag>> tags;
    std::unique_ptr<TlvDeviceConnection> connection;  // named anew when pasted
    std::string refusal;  // why the bundle pastes nothing; empty when it passed
    std::size_t foreignLoops = 0;  // PID loops of other units, left out
};

// The items of a bundle's point list by id, in list order: built once, as a slot whose point is
// missing would otherwise walk the whole list, and a bundle may carry thousands of each.
class PointsById {
public:
    explicit PointsById(const TlvSelkinItemList* list) {
        if (list)
            for (const TlvSelkinItem* item : *list)
                if (item) m_items[item->GetId()].push_back(item);
    }
    // The first item with the id whose mask meets the slot's mask.
    const TlvSelkinItem* Find(int id, const TlvTypeMask& mask) const {
        const auto it = m_items.find(id);
        if (it == m_items.end()) return nullptr;
        for (const TlvSelkinItem* item : it->second)
            if (item->GetTypeMask().Intersects(mask)) return item;
        return nullptr;
    }

private:
    std::unordered_map<int, std::vector<const TlvSelkinItem*>> m_items;
};

// The copied unit: the only one, or with several (a loop's point of another unit brings that
// unit along) the one that owns the bundle's first PID loop.
const TlvSelkinItem* PickUnit(TlvSelkinItemList& units, TlvSelkinItemList* loops) {
    if (units.IsEmpty()) return nullptr;
    if (units.GetCount() > 1 && loops) {
        for (const TlvSelkinItem* item : *loops) {
            const auto* loop = dynamic_cast<const TlvPidLoop*>(item);
            if (!loop) continue;
            if (const TlvSelkinItem* owner = units.FindById(loop->ioUnitId)) return owner;
            break;
        }
    }
    return *units.begin();
}

bool IsKnownSource(std::int32_t source, bool output) {
    return source == TlvPidLoop::kFromPoint || source == TlvPidLoop::kFromHost ||
           (!output && source == TlvPidLoop::kFromPidLoop);
}

// A text the file keeps (descriptions, units): no control character, which the reader refuses
// and the writer will not write.
bool IsKeptText(std::string_view text) { return !HasControlCharacter(text); }
// A text the file keeps in a field of its own (addresses, a tag's text value): no comma either.
bool IsFieldText(std::string_view text) { return IsKeptText(text) && text.find(',') == std::string_view::npos; }

// Sets the plan's refusal ("<kind> "<name>": <reason>.") and answers false.
bool Refuse(PastePlan& plan, std::string_view kind, const TlvTalvaneString& name, std::string_view reason) {
    plan.refusal.append(kind).append(" \"").append(name.view()).append("\": ").append(reason).append(".");
    return false;
}

// A floating-point field of an item and what the refusal calls it.
struct FloatField {
    std::string_view label;
    float value;
};

// The editors and the file take finite numbers only (the file would keep "nan" or "inf"): the
// first field that holds none refuses the item, naming the field.
bool CheckFinite(PastePlan& plan, std::string_view kind, const TlvTalvaneString& name,
                 std::initializer_list<FloatField> fields) {
    for (const FloatField& field : fields)
        if (!std::isfinite(field.value))
            return Refuse(plan, kind, name, "its " + std::string(field.label) + " is not a finite number");
    return true;
}

// The unit itself: a type of the definitions with the tables that type gives, a name by the
// name rules, a controller port and address the type takes.
bool CheckUnit(const TlvDefinitionStore& definitions, const TlvIoUnit& unit, PastePlan& plan,
               const TlvIoUnitAddressDefinition*& type) {
    const std::uint64_t code = unit.GetTypeKey();
    type = definitions.IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(code >> 32));
    const TlvTalvaneString& name = unit.GetName();
    if (type == nullptr || !UnitFamily::kReadClasses.Has(code) ||
        unit.GetTypeMask() != TlvIoModuleDefinition::UnitMaskFromKey(code))
        return Refuse(plan, kUnitKind, name, "its unit type has no definition");
    if (unit.GetPointCount() != type->GetPointCount() || unit.GetModuleCount() != type->GetModuleCount() ||
        unit.GetPointSlotCount() != type->GetPointCount() || unit.GetModuleSlotCount() != type->GetModuleCount())
        return Refuse(plan, kUnitKind, name, "its point or module count is not that of its unit type");
    if (!IsWritableItemName(name.view()))
        return Refuse(plan, kUnitKind, name, "its name is empty, longer than 50 characters or holds a control character");
    if (!IsKeptText(unit.GetDescription().view()))
        return Refuse(plan, kUnitKind, name, "its description holds a line break or another control character");
    if (!ControllerPortAccepted(code, unit.GetControllerPort()))
        return Refuse(plan, kUnitKind, name, "its controller port does not suit its unit type");
    if (!ReadsSerialAddress(unit.GetControllerPort()) &&
        (IsRefusedAddress(unit.GetPrimaryAddress().view()) || !IsFieldText(unit.GetPrimaryAddress().view()) ||
         !IsFieldText(unit.GetSecondaryAddress().view())))
        return Refuse(plan, kUnitKind, name, "its address is not a valid IP address");
    return CheckFinite(plan, kUnitKind, name, {{"watchdog time", unit.GetWatchdogSeconds()}});
}

// A point the unit's slot names: of the class and kind of its list, a type of the definitions
// with feature bits that type and the unit type allow, texts the file keeps.
bool CheckPoint(const TlvDefinitionStore& definitions, const TlvIoUnit& unit, const TlvIoUnitAddressDefinition& type,
                const TlvIoPoint& point, bool analog, PastePlan& plan, PointKind& kind) {
    const TlvTalvaneString& name = point.GetName();
    const bool ofClass = analog ? dynamic_cast<const TlvAnalogPoint*>(&point) != nullptr
                                : dynamic_cast<const TlvDigitalPoint*>(&point) != nullptr;
    if (!ofClass || !PointKindOfMask(point.GetTypeMask(), kind) || IsDigitalKind(kind) == analog)
        return Refuse(plan, kPointKind, name, "its type mask is not that of a point of its list");
    PointCheckResult checked = CheckPointType(definitions, unit, type, kind, point.GetModuleDefinitionId(),
                                              PointFeatureBits(point.GetTypeMask()));
    if (checked.Ok()) checked = CheckPointWatchdog(unit, kind, point.GetWatchdogEnabled());
    if (!checked.Ok()) return Refuse(plan, kPointKind, name, PointCheckReason(checked.check, kind));
    if (!IsWritableItemName(name.view()))
        return Refuse(plan, kPointKind, name, "its name is empty, longer than 50 characters or holds a control character");
    const auto* a = dynamic_cast<const TlvAnalogPoint*>(&point);
    if (!IsKeptText(point.GetDescription().view()) || (a && !IsKeptText(a->GetUnits().view())))
        return Refuse(plan, kPointKind, name, "its description or units hold a line break or another control character");
    // The file keeps no watchdog for a digital input.
    if (kind == PointKind::DigitalInput && point.GetWatchdogEnabled())
        return Refuse(plan, kPointKind, name, "it is an input with a watchdog");
    if (const auto* d = dynamic_cast<const TlvDigitalPoint*>(&point))
        return CheckFinite(plan, kPointKind, name,
                           {{"period", d->GetPeriod()}, {"percent", d->GetPercent()}, {"initial delay", d->GetInitialDelay()}});
    if (a == nullptr) return true;
    const auto& scaling = a->GetCustomScalingValues();
    const auto& coefficients = a->GetCoefficients();
    return CheckFinite(plan, kPointKind, name,
                       {{"default value", a->GetDefaultValue()}, {"watchdog value", a->GetWatchdogValue()},
                        {"zero scale", a->GetZeroScale()}, {"full scale", a->GetFullScale()},
                        {"lower actual value", scaling[0]}, {"lower scaled value", scaling[1]},
                        {"upper actual value", scaling[2]}, {"upper scaled value", scaling[3]},
                        {"first coefficient", coefficients[0]}, {"second coefficient", coefficients[1]},
                        {"third coefficient", coefficients[2]}, {"fourth coefficient", coefficients[3]},
                        {"option A first value", a->GetOptionAValue1()}, {"option A second value", a->GetOptionAValue2()},
                        {"option B value", a->GetOptionBValue()}});
}

// The unit's point table as reading the saved unit would make it: each point placed in slot
// order (a two-channel point once) by the shared placement rules. The copy's table must be
// that one.
bool CheckPlacement(const TlvDefinitionStore& definitions, const TlvIoUnitAddressDefinition& type, PastePlan& plan,
                    const std::vector<PointKind>& kinds) {
    const TlvIoUnit& unit = *plan.unit;
    auto placed = CIoUnitData::As<TlvIoUnit>(unit.CloneItem());
    if (!placed) return Refuse(plan, kUnitKind, unit.GetName(), "it cannot be copied");
    placed->AllocPointSlots(unit.GetPointSlotCount(), false);
    // A module that holds a point takes its module definition from its first point, as reading
    // does; the copy's entry for it is only the definition the file names for new-style units.
    const int perModule = unit.GetPointsPerModule();
    for (int p = 0; p < unit.GetPointSlotCount(); ++p)
        if (!unit.GetPointSlot(p).IsFree() && p / perModule < placed->GetModuleSlotCount())
            placed->SetModuleSlot(p / perModule, TypeMaskWithValue());
    std::map<std::pair<bool, int>, std::size_t> byId;  // (analog, id) -> plan.points index
    for (std::size_t i = 0; i < plan.points.size(); ++i) byId[{plan.points[i].analog, plan.points[i].point->GetId()}] = i;
    const PointLookup others = [&](const TypeMaskWithValue& slot) -> std::unique_ptr<TlvIoPoint> {
        const auto it = byId.find({IsAnalogPointMask(slot.mask), slot.value});
        return it == byId.end() ? nullptr : CIoUnitData::As<TlvIoPoint>(plan.points[it->second].point->CloneItem());
    };
    const bool newStyle = UnitFamily::kNewStyle.Has(unit.GetTypeKey());
    std::set<std::size_t> done;
    const int count = unit.GetPointSlotCount();
    for (int p = 0; p < count; ++p) {
        const TypeMaskWithValue slot = unit.GetPointSlot(p);
        if (slot.IsFree()) continue;
        const auto it = byId.find({IsAnalogPointMask(slot.mask), slot.value});
        if (it == byId.end()) continue;
        const TlvIoPoint& point = *plan.points[it->second].point;
        if (!done.insert(it->second).second)
            return Refuse(plan, kPointKind, point.GetName(), PointCheckReason(PointCheck::PositionTaken, kinds[it->second]));
        const int typeId = point.GetModuleDefinitionId();
        const int module = p / perModule;
        const std::int32_t placedDefinitionId = newStyle ? unit.GetModuleSlot(module).value : typeId;
        const PointCheckResult checked =
            CheckPointPlacement(definitions, *placed, type, kinds[it->second], typeId, p, placedDefinitionId, others);
        if (!checked.Ok()) return Refuse(plan, kPointKind, point.GetName(), PointCheckReason(checked.check, kinds[it->second]));
        placed->AssignPointSlot(point.GetTypeMask(), point.GetId(), p, placedDefinitionId);
        if (p + 1 < count && unit.GetPointSlot(p + 1) == slot) ++p;
    }
    for (int p = 0; p < count; ++p)
        if (!(placed->GetPointSlot(p) == unit.GetPointSlot(p)))
            return Refuse(plan, kUnitKind, unit.GetName(), "its point table does not match its points");
    // Module slots of modules without points are written as they are; they must be of a kind
    // the file keeps.
    for (int m = 0; m < placed->GetModuleSlotCount(); ++m) {
        const TypeMaskWithValue slot = placed->GetModuleSlot(m);
        if (slot.mask.IsEmpty() || slot.value == -1) continue;
        bool holdsPoint = false;
        for (int p = m * perModule; p < (m + 1) * perModule && p < count; ++p)
            holdsPoint = holdsPoint || !placed->GetPointSlot(p).IsFree();
        if (holdsPoint) continue;
        const TlvTypeMask& mask = slot.mask;
        const bool analog = mask.GetWord(0) == 0 && PointKindBits::IsAnalog(mask);
        const bool digital = mask.GetWord(1) == 0 && mask.GetWord(0) != 0 && (mask.GetWord(0) & 3u) == 0;
        if ((!analog && !digital) || mask.GetWord(2) != 0 || mask.GetWord(3) != 0 || mask.GetWord(4) != 0)
            return Refuse(plan, kUnitKind, unit.GetName(), "a module position holds a type of no module");
    }
    plan.unit = std::move(placed);
    return true;
}

// A PID loop's point reference: a point of the pasted unit of the list the writer looks in.
bool NamesPlannedPoint(const PastePlan& plan, int id, bool analogOnly, const TlvTypeMask& outputMask) {
    for (const PlannedPoint& planned : plan.points) {
        if (planned.point->GetId() != id) continue;
        if (analogOnly ? planned.analog : planned.point->GetTypeMask() == outputMask) return true;
    }
    return false;
}

// A loop of the unit: of the loop list's class and kinds, sources the file can write, references
// to points and loops of the pasted unit only, texts the file keeps.
bool CheckLoop(const TlvIoUnitAddressDefinition& type, const TlvPidLoop& loop, const std::set<int>& loopIds,
               const std::map<int, const TlvPidLoop*>& loops, PastePlan& plan) {
    const TlvTalvaneString& name = loop.GetName();
    const bool current = loop.GetTypeMask() == TlvPidLoop::kCurrentKindMask;
    if (!current && loop.GetTypeMask() != kOlderLoopKindMask)
        return Refuse(plan, kLoopKind, name, "its type mask is not that of a PID loop");
    if (!IsKnownSource(loop.inputSource, false) || !IsKnownSource(loop.setpointSource, false) ||
        !IsKnownSource(loop.outputSource, true))
        return Refuse(plan, kLoopKind, name, "a source is neither IO, HOST nor PID");
    if (!IsWritableItemName(name.view()))
        return Refuse(plan, kLoopKind, name, "its name is empty, longer than 50 characters or holds a control character");
    if (!IsKeptText(loop.GetDescription().view()))
        return Refuse(plan, kLoopKind, name, "its description holds a line break or another control character");
    if (type.GetPidLoopCount() > 0 && loop.loopIndex >= type.GetPidLoopCount())
        return Refuse(plan, kLoopKind, name, "its loop index is beyond the PID loops of its unit type");
    // Words the file writes as one of two words (or a named algorithm): any other value would
    // come back as another.
    const auto isFlag = [](std::int32_t value) { return value == 0 || value == 1; };
    if (!isFlag(loop.mode)) return Refuse(plan, kLoopKind, name, "its mode is neither automatic nor manual");
    if (!isFlag(loop.communicationEnabled))
        return Refuse(plan, kLoopKind, name, "its communication flag is neither on nor off");
    if (current && !isFlag(loop.initializeOn))
        return Refuse(plan, kLoopKind, name, "it initialises neither on download nor on run");
    if (current && (loop.algorithm < 0 || loop.algorithm > CMM_PidLoopArea::kLastAlgorithm))
        return Refuse(plan, kLoopKind, name, "its algorithm is none that the file names");
    // An initial value from the host is a float in the reference's bits.
    const auto hostValue = [](std::int32_t source, std::uint32_t reference) {
        return source == TlvPidLoop::kFromHost ? TlvPidLoop::AsFloat(reference) : 0.0f;
    };
    if (!CheckFinite(plan, kLoopKind, name,
                     {{"input initial value", hostValue(loop.inputSource, loop.input)},
                      {"setpoint initial value", hostValue(loop.setpointSource, loop.setpoint)},
                      {"scan rate", loop.scanRate}, {"gain", loop.gain}, {"integral", loop.integral},
                      {"derivative", loop.derivative}, {"input low range", loop.inputLowRange},
                      {"input high range", loop.inputHighRange}, {"setpoint low range", loop.setpointLowRange},
                      {"setpoint high range", loop.setpointHighRange}, {"lower clamp", loop.outputLowerClamp},
                      {"upper clamp", loop.outputUpperClamp}, {"maximum change", loop.outputMaxChange},
                      {"minimum change", loop.outputMinChange}, {"under-range output", loop.outputUnderRangeValue},
                      {"over-range output", loop.outputOverRangeValue}, {"feed forward gain", loop.feedForwardGain},
                      {"feed forward initial value", loop.feedForwardInitial}}))
        return false;
    for (const auto& [source, reference] : {std::pair{loop.inputSource, loop.input}, std::pair{loop.setpointSource, loop.setpoint}}) {
        // A reference that names none (the file named an item that was not there) pastes as none.
        if (source != TlvPidLoop::kFromHost && reference == TlvPidLoop::kNoReference) continue;
        const auto id = static_cast<std::int32_t>(reference);
        if (source == TlvPidLoop::kFromPoint && !NamesPlannedPoint(plan, id, true, {}))
            return Refuse(plan, kLoopKind, name, "it reads a point that is not of the unit");
        if (source == TlvPidLoop::kFromPidLoop) {
            const auto other = loops.find(id);
            if (!current || !loopIds.count(id) || other == loops.end() ||
                other->second->GetTypeMask() != TlvPidLoop::kCurrentKindMask)
                return Refuse(plan, kLoopKind, name, "it reads a PID loop that is not of the unit");
        }
    }
    const bool noOutputPoint = loop.outputPointId == -1 && loop.outputTypeMask.IsEmpty();
    if (loop.outputSource == TlvPidLoop::kFromPoint && !noOutputPoint) {
        PointKind kind{};
        if (!PointKindOfMask(loop.outputTypeMask, kind) || !IsOutputKind(kind) ||
            !NamesPlannedPoint(plan, loop.outputPointId, false, loop.outputTypeMask))
            return Refuse(plan, kLoopKind, name, "its output is not an output point of the unit");
    }
    // Without its point the output is written by the name the file gave it; the older kind
    // needs that name, since it would read a blank output as the host.
    if (loop.outputSource == TlvPidLoop::kFromPoint && noOutputPoint) {
        if (!current && !IsWrittenReferenceText(loop.missingOutputName))
            return Refuse(plan, kLoopKind, name, "its output names no point, which its loop kind would save as the host");
        if (!IsKeptText(loop.missingOutputName))
            return Refuse(plan, kLoopKind, name, "the name of its missing output holds a control character");
    }
    return true;
}

// The unit's device connection, when the bundle carries one: one only, with values the file
// keeps (a host text of its own field, a port the reader takes, a serial address it reads
// back as written).
bool CheckConnection(const TlvObjectArray& objects, PastePlan& plan) {
    const TlvTalvaneString& name = plan.unit->GetName();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const TlvPersistent* object = objects.GetAt(i);
        if (!object) continue;
        const auto* carried = dynamic_cast<const TlvClipboardConnection*>(object);
        if (!carried || plan.connection)
            return Refuse(plan, kUnitKind, name, "the clipboard holds an object that is not its one device connection");
        const IoUnitConnectionValues& values = carried->GetValues();
        if (values.kind != IoUnitConnectionValues::Kind::SerialDirect &&
            (!IsFieldText(values.host) || values.port < 0 || values.port > 0xFFFF))
            return Refuse(plan, kUnitKind, name, "its device connection's host or port cannot be kept");
        if (values.kind != IoUnitConnectionValues::Kind::Network &&
            (values.serialAddress < 0 || values.serialAddress > 0xFFFF))
            return Refuse(plan, kUnitKind, name, "its device connection's serial address cannot be kept");
        plan.connection = carried->MakeConnection(std::string());
    }
    return true;
}

// Builds the plan; false (with the refusal) when the bundle fails a check. An empty plan unit:
// nothing to paste.
bool MakePlan(TlvCopyPasteItems& bundle, const TlvDefinitionStore& definitions, PastePlan& plan) {
    TlvItemListsManager* lists = bundle.GetLists();
    if (!lists) return true;
    TlvSelkinItemList* units = lists->GetListForMask(Masks::kIoUnits);
    TlvSelkinItemList* loopList = lists->GetListForMask(Masks::kPidLoops);
    const TlvSelkinItem* picked = units ? PickUnit(*units, loopList) : nullptr;
    if (!picked) return true;
    plan.unit = CIoUnitData::As<TlvIoUnit>(picked->CloneItem());
    if (!plan.unit) return Refuse(plan, kUnitKind, picked->GetName(), "it is not an I/O unit");
    TlvIoUnit& unit = *plan.unit;
    const TlvIoUnitAddressDefinition* type = nullptr;
    if (!CheckUnit(definitions, unit, plan, type)) return false;
    const int oldUnitId = unit.GetId();
    const int slotCount = unit.GetPointSlotCount();

    // Points: each slot's point once, from the list of the slot's kind; a slot whose point is
    // missing is cleared.
    std::map<std::pair<bool, int>, std::size_t> planned;  // (analog, old id) -> plan.points index
    std::vector<PointKind> kinds;
    const PointsById analogPoints(lists->GetListForMask(Masks::kAnalogPoints));
    const PointsById digitalPoints(lists->GetListForMask(Masks::kDigitalPoints));
    for (int i = 0; i < slotCount; ++i) {
        const TypeMaskWithValue slot = unit.GetPointSlot(i);
        if (slot.IsFree()) continue;
        PointKind slotKind{};
        if (!PointKindOfMask(slot.mask, slotKind))
            return Refuse(plan, kUnitKind, unit.GetName(), "a point position holds the type of no point");
        const bool analog = !IsDigitalKind(slotKind);
        const TlvSelkinItem* item = (analog ? analogPoints : digitalPoints).Find(slot.value, slot.mask);
        if (!item) {
            unit.SetPointSlot(i, TypeMaskWithValue());
            continue;
        }
        if (planned.count({analog, slot.value})) continue;
        auto point = CIoUnitData::As<TlvIoPoint>(item->CloneItem());
        PointKind kind{};
        if (!point) return Refuse(plan, kPointKind, item->GetName(), "it is not a point");
        if (analog) {
            // An old analog type number stands for its new one, as reading the saved unit makes it.
            int typeId = point->GetModuleDefinitionId();
            RemapLegacyAnalogPointTypeId(&typeId);
            point->SetModuleDefinitionId(typeId);
        }
        if (!CheckPoint(definitions, unit, *type, *point, analog, plan, kind)) return false;
        planned[{analog, slot.value}] = plan.points.size();
        kinds.push_back(kind);
        point->SetPointIndex(i);
        plan.points.push_back({std::move(point), slot.mask, analog, {}});
    }
    // From here on the plan holds the unit with its table as placed.
    if (!CheckPlacement(definitions, *type, plan, kinds)) return false;
    for (int i = 0; i < slotCount; ++i) {
        const TypeMaskWithValue slot = plan.unit->GetPointSlot(i);
        if (const auto it = planned.find({IsAnalogPointMask(slot.mask), slot.value}); !slot.IsFree() && it != planned.end())
            plan.points[it->second].slots.push_back(i);
    }

    // PID loops: the unit's own, unique ids, references inside the unit.
    if (loopList) {
        std::set<int> ids;
        std::map<int, const TlvPidLoop*> byId;
        for (const TlvSelkinItem* item : *loopList) {
            const auto* stored = dynamic_cast<const TlvPidLoop*>(item);
            if (!stored) return Refuse(plan, kLoopKind, item ? item->GetName() : TlvTalvaneString(), "it is not a PID loop");
            // Another unit's loop (the bundle may carry a foreign unit's): left out, and told.
            if (stored->ioUnitId != oldUnitId) {
                ++plan.foreignLoops;
                continue;
            }
            auto loop = CIoUnitData::As<TlvPidLoop>(stored->CloneItem());
            if (!loop) return Refuse(plan, kLoopKind, item->GetName(), "it is not a PID loop");
            if (!ids.insert(loop->GetId()).second) return Refuse(plan, kLoopKind, loop->GetName(), "its id is used twice");
            byId[loop->GetId()] = loop.get();
            plan.loops.push_back(std::move(loop));
        }
        for (const auto& loop : plan.loops)
            if (!CheckLoop(*type, *loop, ids, byId, plan)) return false;
    }

    // Memory-map tags; empty entries are skipped, anything else is foreign.
    const TlvObjectArray& objects = bundle.GetObjects();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const TlvPersistent* object = objects.GetAt(i);
        if (!object) continue;
        const auto* tag = dynamic_cast<const TlvMemMapTag*>(object);
        if (!tag) return Refuse(plan, kUnitKind, plan.unit->GetName(), "the clipboard holds an object that is no memory-map tag");
        if (!TlvMemMapTag::IsValueType(tag->GetValueType()))
            return Refuse(plan, kUnitKind, plan.unit->GetName(), "a memory-map tag's value type is none that the file keeps");
        if (tag->GetValueType() == TlvMemMapTag::kFloat && !std::isfinite(tag->GetFloatValue())) {
            char address[16];
            std::snprintf(address, sizeof address, "0x%08X", static_cast<unsigned>(tag->GetAddress()));
            return Refuse(plan, kUnitKind, plan.unit->GetName(),
                          std::string("the value of its float memory-map tag at ") + address + " is not a finite number");
        }
        if (!IsKeptText(tag->GetDescription().view()) ||
            (tag->GetValueType() == TlvMemMapTag::kString && !IsFieldText(tag->GetStringValue().view())))
            return Refuse(plan, kUnitKind, plan.unit->GetName(),
                          "a memory-map tag's text holds a comma, a line break or another control character");
        plan.tags.push_back(std::make_unique<TlvMemMapTag>(*tag));
    }
    return CheckConnection(bundle.GetUnitObjects(), plan);
}

// Old id -> new id of the pasted points, by list.
struct PointIdMap {
    std::map<int, int> analog;
    std::map<int, int> digital;

    // A point reference: the analog copy first, else the digital one; unchanged when neither.
    std::int32_t Rebind(std::int32_t id, const TlvTypeMask& kind = TlvTypeMask()) const {
        const bool digitalKind = kind.Intersects(Masks::kDigitalPoints);
        const std::map<int, int>& first = digitalKind ? digital : analog;
        const std::map<int, int>& second = digitalKind ? analog : digital;
        if (const auto it = first.find(id); it != first.end()) return it->second;
        if (const auto it = second.find(id); it != second.end()) return it->second;
        return id;
    }
};

}  // namespace

TlvTalvaneString MakePasteName(const TlvTalvaneString& copied,
                               const std::function<bool(const TlvTalvaneString&)>& isUsed) {
    // The name the file will give the item, so that the free name is free in the file too and
    // the unit's device connection, which must hold no comma, can bear it.
    int counter = 0;
    return MakeUniqueItemName(copied.view(), isUsed, counter);
}

IoUnitPasteResult PasteIoUnitBundle(TlvCopyPasteItems& bundle, CIoUnitData& data, CVNXStorage& store,
                                    TlvTreeSink* tree) {
    PastePlan plan;
    if (!MakePlan(bundle, store.Definitions(), plan)) return {IoUnitPasteOutcome::Invalid, -1, plan.refusal, {}};
    if (!plan.unit) return {IoUnitPasteOutcome::Nothing, -1, {}, {}};
    if (!data.GetItemLists()) return {IoUnitPasteOutcome::Nothing, -1, {}, {}};
    TlvIoUnit& unit = *plan.unit;
    // The copies came with the counts of the copied items, which event/reactions and groups
    // left behind added to: the new items count only what refers to them here, the unit its
    // points and PID loops, the points and loops nothing.
    unit.ResetReferences();
    for (const PlannedPoint& planned : plan.points) {
        planned.point->ResetReferences();
        if (!planned.slots.empty()) unit.AddReference(-1);
    }
    for (const auto& loop : plan.loops) {
        loop->ResetReferences();
        unit.AddReference(-1);
    }

    // The unit: a new id, a free name, its own address entry. No event/reaction group comes
    // along, so its group table names none.
    int unitId = 0;
    data.GetNextId(unitId, Masks::kIoUnits);
    unit.SetId(unitId);
    unit.SetName(MakePasteName(unit.GetName(), [&data](const TlvTalvaneString& name) {
        return IsItemNameTaken(data, NamedItemKind::IoUnit, name.view());
    }));
    for (int g = 0; g < unit.GetEventReactionGroupIdCount(); ++g) unit.SetEventReactionGroupId(g, -1);
    store.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(unitId, unit.GetPrimaryAddress().str()));
    if (plan.connection) {
        plan.connection->SetName(unit.GetName().str());
        ReplaceUnitConnection(store, unit.GetName().str(), std::move(plan.connection));
    }

    // Points, in slot order.
    PointIdMap pointIds;
    const auto pointNameUsed = [&data](const TlvTalvaneString& name) {
        return IsItemNameTaken(data, NamedItemKind::Point, name.view());
    };
    for (PlannedPoint& planned : plan.points) {
        TlvIoPoint& point = *planned.point;
        const int oldId = point.GetId();
        int newId = 0;
        data.GetNextId(newId, planned.listMask);
        point.SetId(newId);
        point.SetIoUnitId(unitId);
        point.SetName(MakePasteName(point.GetName(), pointNameUsed));
        data.AddItem(&point);
        (planned.analog ? pointIds.analog : pointIds.digital)[oldId] = newId;
        for (const int slot : planned.slots) {
            TypeMaskWithValue entry = unit.GetPointSlot(slot);
            entry.value = newId;
            unit.SetPointSlot(slot, entry);
        }
    }

    // PID loops: new ids first, so that a loop's source in another loop follows that copy.
    std::map<int, int> loopIds;
    for (const auto& loop : plan.loops) {
        int newId = 0;
        data.GetNextId(newId, Masks::kPidLoops);
        loopIds[loop->GetId()] = newId;
    }
    const auto rebindLoop = [&loopIds](std::uint32_t reference) {
        if (reference == TlvPidLoop::kNoReference) return reference;
        const auto it = loopIds.find(static_cast<std::int32_t>(reference));
        return it == loopIds.end() ? reference : static_cast<std::uint32_t>(it->second);
    };
    for (const auto& loop : plan.loops) {
        loop->SetId(loopIds[loop->GetId()]);
        loop->ioUnitId = unitId;
        loop->SetName(MakePasteName(loop->GetName(), [&data](const TlvTalvaneString& name) {
            return IsItemNameTaken(data, NamedItemKind::PidLoop, name.view());
        }));
        if (loop->inputSource == TlvPidLoop::kFromPoint && loop->input != TlvPidLoop::kNoReference)
            loop->input = static_cast<std::uint32_t>(pointIds.Rebind(static_cast<std::int32_t>(loop->input)));
        else if (loop->inputSource == TlvPidLoop::kFromPidLoop)
            loop->input = rebindLoop(loop->input);
        if (loop->setpointSource == TlvPidLoop::kFromPoint && loop->setpoint != TlvPidLoop::kNoReference)
            loop->setpoint = static_cast<std::uint32_t>(pointIds.Rebind(static_cast<std::int32_t>(loop->setpoint)));
        else if (loop->setpointSource == TlvPidLoop::kFromPidLoop)
            loop->setpoint = rebindLoop(loop->setpoint);
        if (loop->outputSource == TlvPidLoop::kFromPoint && loop->outputPointId != -1)
            loop->outputPointId = pointIds.Rebind(loop->outputPointId, loop->outputTypeMask);
        data.AddItem(loop.get());
    }

    // The unit, then its node with its groups, points and loops; stored again with its handles.
    data.AddItem(&unit);
    if (tree) {
        tree->InsertObjectNode(&unit);
        data.UpdateItem(&unit);
    }

    for (auto& tag : plan.tags) {
        tag->SetIoUnitId(unitId);
        store.MemMapTags().Add(std::move(tag));
    }
    IoUnitPasteResult result{IoUnitPasteOutcome::Pasted, unitId, {}, {}};
    if (plan.foreignLoops > 0)
        result.note = std::to_string(plan.foreignLoops) +
                      (plan.foreignLoops == 1 ? " PID loop of another I/O unit was" : " PID loops of other I/O units were") +
                      " left out of the paste.";
    return result;
}

IoUnitPasteResult PasteIoUnitFromClipboard(const platform::Clipboard& clipboard, const TlvModelContext& context,
                                           platform::UiHooks& ui) {
    CIoUnitData* data = context.GetIoUnitData();
    if (!data || !context.store) return {};
    if (!clipboard.HasData(TlvCopyPasteItems::kClipboardFormat)) return {};
    std::vector<std::uint8_t> bytes;
    if (clipboard.GetData(TlvCopyPasteItems::kClipboardFormat, bytes) != platform::ClipboardResult::Ok || bytes.empty())
        return {};
    IoUnitPasteResult result{IoUnitPasteOutcome::Invalid, -1, {}, {}};
    if (auto bundle = ReadIoUnitClipboardBundle(bytes, &context)) result = PasteIoUnitBundle(*bundle, *data, *context.store, context.tree);
    if (result.outcome == IoUnitPasteOutcome::Invalid) {
        std::string text(kInvalidClipboardUnitText);
        if (!result.refusal.empty()) text.append("\n\n").append(result.refusal);
        ui.Error(text, "Korelix");
    }
    if (result.outcome == IoUnitPasteOutcome::Pasted && !result.note.empty()) ui.Warning(result.note, "Korelix");
    return result;
}
