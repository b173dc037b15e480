#include "storage/PointRecords.h"

#include <cstdint>
#include <memory>
#include <string>

#include "definitions/TlvDefinitionStore.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "framework/objects/TypeMaskWithValue.h"
#include "framework/text/AsciiCase.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"
#include "model/IoUnitChecks.h"
#include "model/ItemNameRules.h"
#include "model/LegacyTypeIds.h"
#include "storage/IoUnitRecords.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

constexpr TagMessage kBadName{kTagLead, "The name is empty, longer than 50 characters or holds a control character"};
constexpr TagMessage kIndexRange{kTagLead, "The index is out of range"};
constexpr std::string_view kNameUsed = "This point name is already used; the point is kept as ";

constexpr int kFilePointsPerModule = 4;
constexpr const char* kPointKind = "point";

bool IsDigitalMask(const TlvTypeMask& mask) { return PointKindBits::IsDigital(mask); }
bool IsAnalogMask(const TlvTypeMask& mask) { return PointKindBits::IsAnalog(mask); }

// A refusal of the shared point checks, with the value its message names.
void PointError(TagReadContext& context, const PointCheckResult& result, PointKind kind) {
    context.Error(TagMessage{kTagLead, PointCheckReason(result.check, kind)}, result.value);
}
void PointError(TagReadContext& context, const PointCheckResult& result, PointKind kind, std::string_view shown) {
    context.Error(TagMessage{kTagLead, PointCheckReason(result.check, kind)}, shown);
}

// Where the point goes: the file index (numbered as if every module had 4 positions), which
// the module and channel fields override when both are there.
struct Placement {
    bool known = false;
    std::int64_t index = 0;
};

bool ReadFileIndex(TagReadContext& context, int pointsPerModule, Placement& placement) {
    std::string_view token;
    if (!context.Next(token)) return false;
    const std::int32_t value = tagvalue::ReadInt(token);
    if (value == -1) return true;
    const int fileIndex = value & 0xFF;
    const int module = fileIndex / kFilePointsPerModule;
    placement.index = static_cast<std::int64_t>(module) * pointsPerModule + fileIndex % kFilePointsPerModule;
    placement.known = true;
    return true;
}

// The optional module and channel pair.
void ReadModuleAndChannel(TagReadContext& context, int pointsPerModule, Placement& placement) {
    std::string_view module, channel;
    if (!context.Next(module) || !context.Next(channel)) return;
    placement.index = static_cast<std::int64_t>(tagvalue::ReadInt(module)) * pointsPerModule + tagvalue::ReadInt(channel);
    placement.known = true;
}

// recordFlag: "FALSE" in any letter case gives 0, anything else and a missing field 1.
bool ReadRecordFlag(TagReadContext& context) {
    std::string_view token;
    return !context.Next(token) || !AsciiEqualNoCase(token, "FALSE");
}

// The module definition id of the module position: missing gives -1.
std::int32_t ReadModuleDefinitionId(TagReadContext& context) {
    std::string_view token;
    return context.Next(token) ? static_cast<std::int32_t>(tagvalue::ReadHex(token)) : -1;
}

double OptionalFloat(TagReadContext& context, double missing) {
    std::string_view token;
    return context.Next(token) ? tagvalue::ReadFloat(token) : missing;
}
std::int32_t OptionalInt(TagReadContext& context, std::int32_t missing) {
    std::string_view token;
    return context.Next(token) ? tagvalue::ReadInt(token) : missing;
}
bool OptionalBool(TagReadContext& context) {
    std::string_view token;
    return context.Next(token) && tagvalue::ReadBool(token);
}

// Name and description of a point record; false when the record is to fail.
bool ReadNameAndDescription(TagReadContext& context, std::string& name, std::string& description) {
    if (!context.NextText(name)) return false;
    if (!IsReadableItemName(name)) {
        context.ErrorAtField(kBadName);
        return false;
    }
    return context.NextText(description);
}

// Point names are the database's, not a unit's: the point editors refuse a name that any point
// or event/reaction bears (letter case ignored), and event/reactions and PID loops name their
// points by name alone. Racks made from one template name their points alike, so a second point
// of a name is kept under a name of its own ("<name>_<n>", as Paste makes names unique), the
// report says so, and references by name from its unit follow it
// (TagReadContext::PointNameInUnit). A point named like an event/reaction read before it is kept
// so too: the writer refuses an event/reaction whose name another item holds.
void KeepUnderOwnName(TagReadContext& context, TlvIoPoint& point) {
    const CIoUnitData& items = context.Model().Items();
    const std::string name = point.GetName().str();
    const auto used = [&items](std::string_view n) { return IsItemNameTaken(items, NamedItemKind::Point, n); };
    if (!used(name)) return;
    TagReadState& state = context.State();
    const std::string key = AsciiFoldLower(name);
    const TlvTalvaneString kept = MakeUniqueItemName(
        name, [&used](const TlvTalvaneString& n) { return used(n.view()); }, state.renameCounters[key]);
    point.SetName(kept);
    // The unit's references name its own point, unless a point of the unit holds the name
    // already as the file gives it; one that holds it as a name the reader made (an earlier
    // repeated point) is not the one the file names so.
    const TlvIoPoint* held = nullptr;
    if (const TlvItemListsManager* lists = items.GetItemLists())
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints})
            if (const TlvSelkinItemList* points = lists->GetListForMask(list); points && !held)
                held = dynamic_cast<const TlvIoPoint*>(points->FindByName(TlvTalvaneString(name)));
    const bool heldUnderMadeName = held != nullptr && state.madePointNames.contains(key);
    if (held == nullptr || held->GetIoUnitId() != state.currentUnitId || heldUnderMadeName)
        state.renamedPoints[state.currentUnitId].emplace(key, kept.str());
    // From any other unit too, the file's name means this point rather than the made one.
    if (heldUnderMadeName) state.renamedMadeNames.emplace(key, kept.str());
    state.madePointNames.insert(AsciiFoldLower(kept.view()));
    const std::string reason = std::string(kNameUsed) + kept.str();
    context.Warning(TagMessage{kTagLeadBlank, reason}, name);
}

// Stores the point (with its tree node) under the next id of its list, records it in the
// unit's point position and stores the unit; under a name of its own when another point has
// its name.
TagOutcome StorePoint(TagReadContext& context, TlvIoPoint& point, const TlvTypeMask& list, TlvIoUnit& unit,
                      int pointIndex, int moduleDefinitionId) {
    KeepUnderOwnName(context, point);
    CIoUnitData& items = context.Model().Items();
    int id = 0;
    items.GetNextId(id, list);
    point.SetId(id);
    items.AddItem(&point);
    if (TlvTreeSink* tree = context.Model().Tree()) {
        tree->InsertObjectNode(&point);
        items.UpdateItem(&point);
    }
    unit.AssignPointSlot(point.GetTypeMask(), id, pointIndex, moduleDefinitionId);
    context.CurrentUnitChanged();
    return TagOutcome::Stored;
}

// The module definition id that an analog point's module position takes on a unit that is not
// new-style: the one the record gives for the position (as it was saved) when it is a point
// type of the same module as the point's own (a module of several ranges, whose position names
// one of them), else the point's type.
std::int32_t AnalogModuleDefinitionId(const TlvDefinitionStore& definitions, bool output, std::int32_t typeId,
                                      std::int32_t recordId) {
    const auto& types = output ? definitions.AnalogOutputModules() : definitions.AnalogInputModules();
    int named = recordId;
    RemapLegacyAnalogPointTypeId(&named);
    const TlvAnalogModuleDefinition* own = types.FindById(typeId);
    const TlvAnalogModuleDefinition* position = named == typeId ? nullptr : types.FindById(named);
    return own && position && position->GetRangeCode() == own->GetRangeCode() ? named : typeId;
}

template <typename Point>
std::unique_ptr<Point> FetchPoint(const TagFileModel& model, int id, const TlvTypeMask& list) {
    std::unique_ptr<TlvSelkinItem> item;
    model.Items().GetItemById(item, id, list);
    return CIoUnitData::As<Point>(std::move(item));
}

// The points already read into the unit, from the list of the new point's kind.
PointLookup UnitPointLookup(const TagFileModel& model, const TlvTypeMask& list) {
    return [&model, list](const TypeMaskWithValue& slot) { return FetchPoint<TlvIoPoint>(model, slot.value, list); };
}

}  // namespace

TagOutcome ReadDigitalPointRecord(TagReadContext& context) {
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    const bool output = context.Keyword() == "DOUT";
    // An input that does not fit is refused; an output fails (its message, then the closing one).
    const TagOutcome typeOutcome = output ? TagOutcome::Failed : TagOutcome::Refused;
    const TagFileModel& model = context.Model();
    const TlvIoUnitAddressDefinition& unitType = *context.State().currentUnitDefinition;
    const bool newStyle = UnitFamily::kNewStyle.Has(unit->GetTypeKey());
    const int pointsPerModule = unit->GetPointsPerModule();

    // 2. to 5. Point type and feature value.
    const PointKind kind = output ? PointKind::DigitalOutput : PointKind::DigitalInput;
    std::string_view typeToken, featureToken;
    if (!context.Next(typeToken) || !context.Next(featureToken)) return TagOutcome::Failed;
    const std::int32_t typeId = tagvalue::ReadInt(typeToken);
    std::uint32_t feature = tagvalue::ReadHex(featureToken);
    if (const PointCheckResult checked = CheckPointType(model.Definitions(), *unit, unitType, kind, typeId, feature);
        !checked.Ok()) {
        if (checked.check == PointCheck::FeatureOfType || checked.check == PointCheck::FeatureOfUnit)
            PointError(context, checked, kind, featureToken);
        else
            PointError(context, checked, kind);
        return typeOutcome;
    }
    feature |= PointKindBits::PlainDigital(output);

    // 6. to 9. Name, description, position and the record's own fields.
    std::string_view token;
    if (!context.Next(token)) return TagOutcome::Failed;  // the point type's name
    std::string name, description;
    if (!ReadNameAndDescription(context, name, description)) return TagOutcome::Failed;
    Placement placement;
    if (!ReadFileIndex(context, pointsPerModule, placement)) return TagOutcome::Failed;
    auto point = std::make_unique<TlvDigitalPoint>(1, model.context);
    if (!context.Next(token)) return TagOutcome::Failed;
    point->SetDefaultState(tagvalue::ReadInt(token));
    if (output) {
        std::string_view watchdogToken;
        if (!context.Next(watchdogToken)) return TagOutcome::Failed;
        point->SetWatchdogEnabled(tagvalue::ReadBool(watchdogToken));
        if (!context.Next(token)) return TagOutcome::Failed;
        point->SetWatchdogState(tagvalue::ReadInt(token));
        if (!context.Next(token)) return TagOutcome::Failed;
        point->SetEnabled(tagvalue::ReadBool(token));
        if (const PointCheckResult checked = CheckPointWatchdog(*unit, kind, point->GetWatchdogEnabled()); !checked.Ok()) {
            PointError(context, checked, kind, watchdogToken);
            return TagOutcome::Failed;
        }
    } else {
        if (!context.Next(token)) return TagOutcome::Failed;
        point->SetEnabled(tagvalue::ReadBool(token));
    }
    ReadModuleAndChannel(context, pointsPerModule, placement);
    if (!placement.known) return TagOutcome::Failed;
    context.Next();  // the high-density word
    if (output) {
        point->SetPeriod(static_cast<float>(OptionalFloat(context, 0.0)));
        point->SetPercent(static_cast<float>(OptionalFloat(context, 50.0)));
        point->SetInitialDelay(static_cast<float>(OptionalFloat(context, 0.0)));
        point->SetPulseCount(OptionalInt(context, 0));
        point->SetInvertPulse(OptionalBool(context));
    }
    point->SetRecordFlag(ReadRecordFlag(context));
    const std::int32_t moduleDefinitionId = ReadModuleDefinitionId(context);

    // 10. to 12. Where the point goes, beside the points already in the unit.
    const std::int64_t index = placement.index;
    const PointCheckResult placed =
        CheckPointPlacement(model.Definitions(), *unit, unitType, kind, typeId, index,
                            newStyle ? moduleDefinitionId : typeId, UnitPointLookup(model, TlvModelMasks::kDigitalPoints));
    if (!placed.Ok()) {
        PointError(context, placed, kind);
        return TagOutcome::Refused;
    }
    const int position = static_cast<int>(index);

    // 13. and 14. The point, and its place in the unit.
    point->SetIoUnitId(context.State().currentUnitId);
    point->SetModuleDefinitionId(typeId);
    point->SetTypeMask(TlvTypeMask(feature, 0, 0, 0, 0));
    point->SetName(TlvTalvaneString(name));
    point->SetPointIndex(position);
    point->SetDescription(TlvTalvaneString(description));
    return StorePoint(context, *point, TlvModelMasks::kDigitalPoints, *unit, position, newStyle ? moduleDefinitionId : typeId);
}

TagOutcome ReadAnalogPointRecord(TagReadContext& context) {
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    const bool output = context.Keyword() == "AOUT";
    const TagFileModel& model = context.Model();
    const TlvDefinitionStore& definitions = model.Definitions();
    const TlvIoUnitAddressDefinition& unitType = *context.State().currentUnitDefinition;
    const bool newStyle = UnitFamily::kNewStyle.Has(unit->GetTypeKey());
    const int pointsPerModule = unit->GetPointsPerModule();

    // The point type, under its present id.
    const PointKind kind = output ? PointKind::AnalogOutput : PointKind::AnalogInput;
    std::string_view typeToken;
    if (!context.Next(typeToken)) return TagOutcome::Failed;
    int typeId = tagvalue::ReadInt(typeToken);
    // The definitions never carry an old id of the table, so an old id always means its new one.
    RemapLegacyAnalogPointTypeId(&typeId);
    if (const PointCheckResult checked = CheckPointType(definitions, *unit, unitType, kind, typeId, 0); !checked.Ok()) {
        PointError(context, checked, kind, typeToken);
        return TagOutcome::Failed;
    }

    // Fields 3 to 19 are required, the rest optional.
    std::string_view token;
    if (!context.Next(token)) return TagOutcome::Failed;  // the point type's name
    std::string name, description;
    if (!ReadNameAndDescription(context, name, description)) return TagOutcome::Failed;
    Placement placement;
    if (!ReadFileIndex(context, pointsPerModule, placement)) return TagOutcome::Failed;
    // Fields 7 to 19: default, watchdog, enabled, scaling, units and the custom scaling values.
    std::string_view f[13];
    for (std::string_view& field : f)
        if (!context.Next(field)) return TagOutcome::Failed;
    auto point = std::make_unique<TlvAnalogPoint>(1, model.context);
    const auto real = [](std::string_view t) { return static_cast<float>(tagvalue::ReadFloat(t)); };
    point->SetDefaultEnabled(tagvalue::ReadBool(f[0]));
    point->SetDefaultValue(real(f[1]));
    point->SetWatchdogEnabled(tagvalue::ReadBool(f[2]));
    point->SetWatchdogValue(real(f[3]));
    point->SetEnabled(tagvalue::ReadBool(f[4]));
    point->SetZeroScale(real(f[5]));
    point->SetFullScale(real(f[6]));
    point->SetCustomScaling(tagvalue::ReadBool(f[7]));
    point->SetUnits(TlvTalvaneString(f[8] == " " ? std::string_view() : f[8]));
    point->SetCustomScalingValues({real(f[9]), real(f[10]), real(f[11]), real(f[12])});
    ReadModuleAndChannel(context, pointsPerModule, placement);
    if (!placement.known) return TagOutcome::Failed;
    context.Next();  // the high-density word
    std::array<float, 4> coefficients{};
    for (float& c : coefficients) c = static_cast<float>(OptionalFloat(context, 0.0));
    point->SetCoefficients(coefficients);
    point->SetOptionAEnabled(OptionalBool(context));
    point->SetOptionAValue1(static_cast<float>(OptionalFloat(context, 0.0)));
    point->SetOptionAValue2(static_cast<float>(OptionalFloat(context, 1.0)));
    point->SetOptionBEnabled(OptionalBool(context));
    point->SetOptionBValue(static_cast<float>(OptionalFloat(context, 0.0)));
    point->SetRecordFlag(ReadRecordFlag(context));
    const std::int32_t moduleDefinitionId = ReadModuleDefinitionId(context);
    point->SetOptionCEnabled(OptionalBool(context));
    point->SetOptionCValue(OptionalInt(context, 0));

    // Where the point goes, beside the points already in the unit. A point of another kind or
    // type on the module refuses the record; every other misplacement fails it.
    const std::int64_t index = placement.index;
    const PointCheckResult placed =
        CheckPointPlacement(definitions, *unit, unitType, kind, typeId, index, newStyle ? moduleDefinitionId : typeId,
                            UnitPointLookup(model, TlvModelMasks::kAnalogPoints));
    if (!placed.Ok()) {
        PointError(context, placed, kind);
        return placed.check == PointCheck::MixedKinds || placed.check == PointCheck::DifferentTypes ? TagOutcome::Refused
                                                                                                      : TagOutcome::Failed;
    }
    const int position = static_cast<int>(index);

    point->SetIoUnitId(context.State().currentUnitId);
    point->SetModuleDefinitionId(typeId);
    point->SetTypeMask(TlvTypeMask(0, output ? 2u : 1u, 0, 0, 0));
    point->SetName(TlvTalvaneString(name));
    point->SetPointIndex(position);
    point->SetDescription(TlvTalvaneString(description));
    return StorePoint(context, *point, TlvModelMasks::kAnalogPoints, *unit, position,
                      newStyle ? moduleDefinitionId : AnalogModuleDefinitionId(definitions, output, typeId, moduleDefinitionId));
}

TagOutcome ReadModuleRecord(TagReadContext& context) {
    TlvIoUnit* unit = context.CurrentUnit();
    if (!unit) return TagOutcome::Ignored;
    std::string_view moduleToken, wordToken, idToken;
    if (!context.Next(moduleToken) || !context.Next(wordToken) || !context.Next(idToken)) return TagOutcome::Failed;
    const std::int32_t module = tagvalue::ReadInt(moduleToken);
    if (module < 0 || module >= unit->GetModuleCount() || module >= unit->GetModuleSlotCount()) {
        context.Error(kIndexRange, module);
        return TagOutcome::Refused;
    }
    const std::uint32_t word = tagvalue::ReadHex(wordToken);
    // An analog module's word is its kind (1 or 2). A digital module's word carries its kind
    // bits and may carry feature bits 0x1 and 0x2 of the point it last held: it stays word 0.
    const bool analog = (word & PointKindBits::kAnalog) != 0 && (word & PointKindBits::kDigital) == 0;
    TypeMaskWithValue entry;
    entry.mask = analog ? TlvTypeMask(0, word, 0, 0, 0) : TlvTypeMask(word, 0, 0, 0, 0);
    entry.value = tagvalue::ReadInt(idToken);
    unit->SetModuleSlot(module, entry);
    context.CurrentUnitChanged();
    return TagOutcome::Stored;
}

namespace {

// One point record; false when nothing was written for the position.
bool WritePoint(TagWriteContext& context, const TlvIoUnit& unit, int position, const TypeMaskWithValue& slot) {
    const TagFileModel& model = context.Model();
    const TlvDefinitionStore& definitions = model.Definitions();
    const bool digital = IsDigitalMask(slot.mask);
    const bool newStyle = UnitFamily::kNewStyle.Has(unit.GetTypeKey());
    std::unique_ptr<TlvIoPoint> point;
    const char* keyword;
    const TlvIoModuleDefinition* type = nullptr;
    if (digital) {
        const bool input = (slot.mask.GetWord(0) & PointKindBits::kDigitalInput) != 0;
        keyword = input ? "DIN" : "DOUT";
        point = FetchPoint<TlvDigitalPoint>(model, slot.value, TlvModelMasks::kDigitalPoints);
        if (point)
            type = (input ? definitions.DigitalInputModules() : definitions.DigitalOutputModules())
                       .FindById(point->GetModuleDefinitionId());
    } else {
        const bool input = slot.mask == TlvModelMasks::kAnalogInputPoint;
        keyword = input ? "AIN" : "AOUT";
        point = FetchPoint<TlvAnalogPoint>(model, slot.value, TlvModelMasks::kAnalogPoints);
        if (point)
            type = (input ? definitions.AnalogInputModules() : definitions.AnalogOutputModules())
                       .FindById(point->GetModuleDefinitionId());
    }
    if (!point) return false;
    const std::string_view name = point->GetName().view();
    // New-style units read their points without looking the point type up.
    if (type == nullptr && !newStyle) {
        context.Fail(kPointKind, name, "its point type has no definition");
        return false;
    }
    // Where the unit holds the point.
    const int pointsPerModule = unit.GetPointsPerModule();
    const int module = position / pointsPerModule;
    const int channel = position % pointsPerModule;
    const int fileIndex = module * kFilePointsPerModule + channel;
    const char* highDensity = type && type->GetChannelCount() > 4 ? "TRUE" : "FALSE";
    const auto moduleDefinitionId = static_cast<std::uint32_t>(unit.GetModuleSlot(module).value);
    const std::string_view typeName = type ? type->GetName().view() : std::string_view();

    TagLine line(context, keyword, kPointKind, name);
    line.Int(point->GetModuleDefinitionId());
    if (digital) {
        const auto& d = static_cast<const TlvDigitalPoint&>(*point);
        const std::uint32_t feature = d.GetTypeMask().GetWord(0) & PointKindBits::kDigitalFeatures;
        line.HexLower(feature).Label(typeName, "point type").ItemName(name, "name").Label(d.GetDescription().view(), "description");
        line.Int(fileIndex).Int(d.GetDefaultState());
        if (keyword[1] == 'O') line.Bool(d.GetWatchdogEnabled()).Int(d.GetWatchdogState());
        line.Bool(d.GetEnabled()).Int(module).Int(channel).Word(highDensity);
        if (keyword[1] == 'O')
            line.Fixed(d.GetPeriod()).Fixed(d.GetPercent()).Fixed(d.GetInitialDelay()).Int(d.GetPulseCount()).Bool(d.GetInvertPulse());
        line.Bool(d.GetRecordFlag()).Hex8(moduleDefinitionId);
        return true;
    }
    const auto& a = static_cast<const TlvAnalogPoint&>(*point);
    line.Label(typeName, "point type").ItemName(name, "name").Label(a.GetDescription().view(), "description");
    line.Int(fileIndex).Bool(a.GetDefaultEnabled()).Fixed(a.GetDefaultValue()).Bool(a.GetWatchdogEnabled());
    line.Fixed(a.GetWatchdogValue()).Bool(a.GetEnabled()).Fixed(a.GetZeroScale()).Fixed(a.GetFullScale());
    line.Bool(a.GetCustomScaling()).Label(a.GetUnits().view(), "units");
    for (float v : a.GetCustomScalingValues()) line.Fixed(v);
    line.Int(module).Int(channel).Word(highDensity);
    for (float c : a.GetCoefficients()) line.Exponent(c);
    line.Bool(a.GetOptionAEnabled()).Fixed(a.GetOptionAValue1()).Fixed(a.GetOptionAValue2());
    line.Bool(a.GetOptionBEnabled()).Fixed(a.GetOptionBValue()).Bool(a.GetRecordFlag()).Hex8(moduleDefinitionId);
    line.Bool(a.GetOptionCEnabled()).Int(a.GetOptionCValue());
    return true;
}

}  // namespace

void WritePointRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const int pointsPerModule = unit.GetPointsPerModule();
    const int count = unit.GetPointSlotCount();
    for (int p = 0; p < count && !context.Failed(); ++p) {
        const TypeMaskWithValue slot = unit.GetPointSlot(p);
        if (!slot.IsFree()) {
            WritePoint(context, unit, p, slot);
            // A point on a two-channel module holds the next position too; it is written once.
            if (p + 1 < count && unit.GetPointSlot(p + 1) == slot) ++p;
            continue;
        }
        if (p % pointsPerModule != 0) continue;
        const int module = p / pointsPerModule;
        bool holdsPoint = false;
        for (int q = p; q < p + pointsPerModule && q < count; ++q) holdsPoint = holdsPoint || !unit.GetPointSlot(q).IsFree();
        const TypeMaskWithValue moduleSlot = unit.GetModuleSlot(module);
        if (holdsPoint || moduleSlot.mask.IsEmpty() || moduleSlot.value == -1) continue;
        const std::uint32_t word = IsAnalogMask(moduleSlot.mask) ? moduleSlot.mask.GetWord(1) : moduleSlot.mask.GetWord(0);
        TagLine(context, "MODULE", "I/O unit", unit.GetName().view()).Int(module).HexLower(word).Int(moduleSlot.value);
    }
}
