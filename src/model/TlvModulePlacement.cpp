/*
 * Decides which module may go into one module position of a modular unit, and writes it there. The
 * constructor finds the unit's type definition from the unit's 64-bit type key. OfferedKinds,
 * InitialKind, InitialDefinition and Choices read that type and the unit's module slot to fill the
 * dialog's lists; OfferedKinds and Choices return empty lists when no type was found. Apply is
 * called last with the chosen kind and definition. It checks the module's point slots and builds
 * changed copies of the points, asking or warning through the UI hooks. Only after that does it
 * store the points, the module slot and the unit.
 */
#include "model/TlvModulePlacement.h"

#include <algorithm>
#include <set>

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "model/CIoUnitData.h"
#include "model/EventReactionUses.h"
#include "model/PointRowTexts.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvAnalogScaling.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "platform/UiHooks.h"

namespace {

// Only the low 32 bits of each family mask are kept, because OfferedKinds and Choices test them
// against the low half of the unit type's 64-bit mask.
constexpr std::uint32_t kDigitalModuleTypes = UnitFamily::kDigitalModules.low;
constexpr std::uint32_t kInputPositionTypes = UnitFamily::kInputPositionModules.low;
constexpr std::uint32_t kAnalogModuleTypes = UnitFamily::kAnalogModules.low;

// A point in a new module starts from that module's own scaling, as its editor gives it when
// the module is chosen there: units, range, reference pairs at the range ends, coefficients.
void TakeModuleDefaults(TlvAnalogPoint& point, const TlvAnalogModuleDefinition& module, bool fahrenheit) {
    TlvAnalogScaling scaling;
    // TakeModuleScaling works out units, zero and full scale, reference pairs and coefficients
    // from the module's units text, minimum, maximum and scalable flag, and the unit's temperature
    // scale.
    TakeModuleScaling(scaling, module.GetUnitsText().str(), module.GetMinimum(), module.GetMaximum(),
                      module.GetScalableFlag() != 0, fahrenheit);
    point.SetCustomScaling(false);
    point.SetUnits(TlvTalvaneString(scaling.units.c_str()));
    point.SetZeroScale(scaling.zeroScale);
    point.SetFullScale(scaling.fullScale);
    point.SetCustomScalingValues({scaling.lowerActual, scaling.lowerScaled, scaling.upperActual, scaling.upperScaled});
    point.SetCoefficients(module.GetExtendedParameters());
}

// Both digital kinds share the digital points list and the module-form filter in Choices; every
// other kind takes the analog path or nothing.
bool IsDigital(TlvModulePlacement::Kind kind) {
    return kind == TlvModulePlacement::kDigitalInput || kind == TlvModulePlacement::kDigitalOutput;
}

}  // namespace

// The 64-bit type key is split into low and high halves for the mask lookup. m_type stays null
// when no unit type matches, and OfferedKinds and Choices then give empty lists.
TlvModulePlacement::TlvModulePlacement(const TlvDefinitionStore& definitions, const TlvIoUnit& unit,
                                       int modulePosition)
    : m_definitions(definitions), m_unit(unit), m_position(modulePosition) {
    const std::uint64_t key = unit.GetTypeKey();
    m_type = definitions.IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key),
                                                    static_cast<std::uint32_t>(key >> 32));
}

TlvModulePlacement::~TlvModulePlacement() = default;

const char* TlvModulePlacement::KindText(Kind kind) {
    switch (kind) {
    case kDigitalInput: return "Digital Input";
    case kDigitalOutput: return "Digital Output";
    case kAnalogInput: return "Analog Input";
    case kAnalogOutput: return "Analog Output";
    // kNoKind and any value outside the four kinds give an empty string.
    default: return "";
    }
}

// Digital kinds write the plain point masks, which are narrower than the ones KindOfMask tests;
// kNoKind writes an empty mask.
TlvTypeMask TlvModulePlacement::SlotMask(Kind kind) {
    switch (kind) {
    case kDigitalInput: return TlvModelMasks::kPlainDigitalInputPoint;
    case kDigitalOutput: return TlvModelMasks::kPlainDigitalOutputPoint;
    case kAnalogInput: return TlvModelMasks::kAnalogInputPoint;
    case kAnalogOutput: return TlvModelMasks::kAnalogOutputPoint;
    default: return {};
    }
}

// The tests run in a fixed order, so a mask that touches both digital input and output bits reads
// as digital input. An empty mask intersects nothing and gives kNoKind.
TlvModulePlacement::Kind TlvModulePlacement::KindOfMask(const TlvTypeMask& mask) {
    if (mask.Intersects(TlvModelMasks::kDigitalInputPoint)) return kDigitalInput;
    if (mask.Intersects(TlvModelMasks::kDigitalOutputPoint)) return kDigitalOutput;
    if (mask.Intersects(TlvModelMasks::kAnalogInputPoint)) return kAnalogInput;
    if (mask.Intersects(TlvModelMasks::kAnalogOutputPoint)) return kAnalogOutput;
    return kNoKind;
}

// A position outside 0..31 gives false instead of shifting by an out-of-range count. Example:
// position 3 with mask 0b1000 shifts to 1, so the bit is set.
bool TlvModulePlacement::PositionBit(std::uint32_t mask) const {
    return m_position >= 0 && m_position < 32 && (mask >> m_position & 1u) != 0;
}

std::vector<TlvModulePlacement::Kind> TlvModulePlacement::OfferedKinds() const {
    std::vector<Kind> kinds;
    if (m_type == nullptr) return kinds;
    const auto low = static_cast<std::uint32_t>(m_type->GetTypeMask64());
    // Digital kinds need a digital family and one of two things: the position's bit in the
    // module-position mask, or an input-position family. Analog kinds depend only on the analog
    // family bit.
    if ((low & kDigitalModuleTypes) != 0 &&
        (PositionBit(m_type->GetModulePositionMask()) || (low & kInputPositionTypes) != 0)) {
        kinds.push_back(kDigitalInput);
        kinds.push_back(kDigitalOutput);
    }
    if ((low & kAnalogModuleTypes) != 0) {
        kinds.push_back(kAnalogInput);
        kinds.push_back(kAnalogOutput);
    }
    return kinds;
}

TlvModulePlacement::Kind TlvModulePlacement::InitialKind(bool add) const {
    const TypeMaskWithValue slot = m_unit.GetModuleSlot(m_position);
    // In edit mode, a configured slot whose mask names a kind keeps that kind, even when
    // OfferedKinds would not list it.
    if (!add && !slot.IsFree() && KindOfMask(slot.mask) != kNoKind) return KindOfMask(slot.mask);
    const std::vector<Kind> offered = OfferedKinds();
    // Digital Input is preferred where the position bit is set, and Analog Input otherwise. The
    // preferred kind is used only if it is offered; if not, the first offered kind is used, or
    // kNoKind when nothing is offered. Example: an analog-only type with the bit clear prefers
    // Analog Input and gets it.
    const Kind wanted = m_type != nullptr && PositionBit(m_type->GetModulePositionMask()) ? kDigitalInput : kAnalogInput;
    for (const Kind kind : offered)
        if (kind == wanted) return wanted;
    return offered.empty() ? kNoKind : offered.front();
}

const TlvIoModuleDefinition* TlvModulePlacement::InitialDefinition(bool add) const {
    const TypeMaskWithValue slot = m_unit.GetModuleSlot(m_position);
    // A free slot selects nothing, even in edit mode. Otherwise the slot value is looked up as a
    // module id in the list of whichever kind InitialKind picks.
    if (slot.IsFree()) return nullptr;
    switch (InitialKind(add)) {
    case kDigitalInput: return m_definitions.DigitalInputModules().FindById(slot.value);
    case kDigitalOutput: return m_definitions.DigitalOutputModules().FindById(slot.value);
    case kAnalogInput: return m_definitions.AnalogInputModules().FindById(slot.value);
    case kAnalogOutput: return m_definitions.AnalogOutputModules().FindById(slot.value);
    default: return nullptr;
    }
}

std::vector<TlvModulePlacement::Choice> TlvModulePlacement::Choices(Kind kind) const {
    std::vector<Choice> choices;
    if (m_type == nullptr) return choices;
    const std::uint64_t key = m_type->GetTypeMask64();
    const auto low = static_cast<std::uint32_t>(key);
    const auto high = static_cast<std::uint32_t>(key >> 32);
    if (IsDigital(kind)) {
        const TlvDigitalModuleDefinitionList& list =
            kind == kDigitalInput ? m_definitions.DigitalInputModules() : m_definitions.DigitalOutputModules();
        // Form 1 modules fit where the position's bit is in the module-position mask. Form 2
        // modules fit only input-position families whose input-position mask has the bit.
        const bool byModulePosition = PositionBit(m_type->GetModulePositionMask());
        const bool byInputPosition = (low & kInputPositionTypes) != 0 && PositionBit(m_type->GetInputPositionMask());
        for (int i = 0; i < list.GetCount(); ++i) {
            const TlvDigitalModuleDefinition* d = list.GetAt(i);
            // A module is skipped when its type mask shares no bit with the unit type's 64-bit
            // mask.
            if (d->GetTypeMask().IntersectsMask64(low, high) == 0) continue;
            const bool placed = (d->GetModuleForm() == 1 && byModulePosition) || (d->GetModuleForm() == 2 && byInputPosition);
            if (placed) choices.push_back({d, d->GetName().str()});
        }
    } else if (kind == kAnalogInput || kind == kAnalogOutput) {
        const TlvAnalogModuleDefinitionList& list =
            kind == kAnalogInput ? m_definitions.AnalogInputModules() : m_definitions.AnalogOutputModules();
        std::set<std::uint32_t> listed;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TlvAnalogModuleDefinition* d = list.GetAt(i);
            if (d->GetUnitTypeMask().IntersectsMask64(low, high) == 0) continue;
            // Several analog definitions can share a module code, and only the first of each code
            // is listed. Its name is cut at the first ':', so "ABC:range" shows as "ABC". A name
            // without ':' shows whole, because find gives npos and substr then takes everything.
            if (!listed.insert(d->GetModuleTypeCode()).second) continue;
            const std::string name = d->GetName().str();
            choices.push_back({d, name.substr(0, name.find(':'))});
        }
    }
    return choices;
}

bool TlvModulePlacement::HasPoints() const { return m_unit.CountModulePoints(m_position) > 0; }

int TlvModulePlacement::Apply(CIoUnitData& data, platform::UiHooks& ui, const std::string& caption, TlvIoUnit& unit,
                              Kind kind, const TlvIoModuleDefinition* definition) const {
    if (definition == nullptr || kind == kNoKind) return 0;
    // The module's points sit in the unit's point slots first to first+perModule-1, and n is how
    // many of those the new model has channels for. Example: position 2 with 8 points per module
    // covers slots 16 to 23.
    const int n = definition->GetChannelCount();
    const int perModule = unit.GetPointsPerModule();
    const int first = m_position * perModule;
    // With the paired input module, only even slots stay usable. Odd slots count as unavailable,
    // instead of the slots past the channel count.
    const bool pairedInput = kind == kDigitalInput && definition->GetId() == kPairedInputModule;
    for (int i = 0; i < perModule; ++i) {
        const int j = first + i;
        const bool unavailable = pairedInput ? j % 2 == 1 : i >= n;
        // A configured point in any unavailable slot refuses the change with a warning, before any
        // point is read or copied.
        if (unavailable && !unit.GetPointSlot(j).IsFree()) {
            ui.Message(kPointsInTheWayText, caption, platform::MessageIcon::Warning, platform::Buttons::Ok);
            return 0;
        }
    }
    // Every change is worked out on copies first, so that a refusal leaves the store as it was.
    const TypeMaskWithValue slot = unit.GetModuleSlot(m_position);
    // The slot already holds the paired module while Digital Input is applied. Unless that same
    // module is chosen again, its points lose the paired bit below.
    const bool leavingPaired = kind == kDigitalInput && slot.value == kPairedInputModule;
    // Points are fetched from the digital or the analog list, depending on the chosen kind.
    const TlvTypeMask list = IsDigital(kind) ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints;
    std::vector<std::unique_ptr<TlvIoPoint>> changed;
    bool scaled = false;
    std::string outOfRange;  // the points whose default value the new range leaves out
    // Only slots the new model has channels for are walked, bounded by the unit's slot count.
    for (int j = first; j < first + n && j < unit.GetPointSlotCount(); ++j) {
        if (pairedInput && j % 2 == 1) continue;
        const TypeMaskWithValue entry = unit.GetPointSlot(j);
        if (entry.IsFree()) continue;
        std::unique_ptr<TlvSelkinItem> item;
        data.GetItemById(item, entry.value, list);
        auto point = CIoUnitData::As<TlvIoPoint>(std::move(item));
        // Items that are not points, and points that already carry the new definition id, are
        // neither adapted nor stored again.
        if (!point || point->GetModuleDefinitionId() == definition->GetId()) continue;
        // The old mask is kept so the event/reaction check runs only when the paired adjustment
        // actually changed the point's type.
        const TlvTypeMask kind = point->GetTypeMask();
        if (pairedInput)
            point->SetTypeMask(TlvModelMasks::kPlainDigitalInputPoint | TlvModelMasks::kPairedPoint);
        else if (leavingPaired)
            point->SetTypeMask(TlvModelMasks::kPlainDigitalInputPoint);
        // A point an event/reaction names keeps a kind the event/reaction takes.
        if (const std::string holder = point->GetTypeMask() == kind ? std::string()
                                       : EventReactionRefusingKind(data, point->GetId(), list, point->GetTypeMask());
            !holder.empty()) {
            // Returning here happens before any store write, so the copies gathered in changed are
            // simply dropped.
            ui.Message(KindHeldByEventReactionText(holder), caption, platform::MessageIcon::Warning,
                       platform::Buttons::Ok);
            return 0;
        }
        if (auto* analog = dynamic_cast<TlvAnalogPoint*>(point.get())) {
            // scaled notes any adapted analog point with custom scaling, even when the new
            // definition is not analog.
            scaled = scaled || analog->GetCustomScaling();
            if (const auto* module = dynamic_cast<const TlvAnalogModuleDefinition*>(definition)) {
                TakeModuleDefaults(*analog, *module, point_texts::IsFahrenheit(unit));
                const float low = std::min(analog->GetZeroScale(), analog->GetFullScale());
                const float high = std::max(analog->GetZeroScale(), analog->GetFullScale());
                // The range test is written negated so that a NaN value counts as outside.
                // Example: zero scale 100 and full scale 0 give low 0 and high 100, so an enabled
                // default of 150 gets the point named.
                const auto outside = [&](float value) { return !(value >= low && value <= high); };
                if ((analog->GetDefaultEnabled() && outside(analog->GetDefaultValue())) ||
                    (analog->GetWatchdogEnabled() && outside(analog->GetWatchdogValue())))
                    outOfRange += "\n  " + analog->GetName().str();
            }
        }
        point->SetModuleDefinitionId(definition->GetId());
        changed.push_back(std::move(point));
    }
    // The question is asked once for all points, after every check has passed. Any answer but Yes
    // returns 0 with nothing stored.
    if (scaled && ui.Message(kScaledPointsQuestion, caption, platform::MessageIcon::Question,
                             platform::Buttons::YesNo) != platform::Answer::Yes)
        return 0;
    // The out-of-range list only warns; the change still goes ahead.
    if (!outOfRange.empty())
        ui.Message(kDefaultsOutOfRangeText + outOfRange, caption, platform::MessageIcon::Warning,
                   platform::Buttons::Ok);
    // Nothing reaches the store before this loop. Each adapted point is written, then mirrored
    // into the unit's point table.
    for (const auto& point : changed) {
        data.UpdateItem(point.get());
        // The unit's table records each point's type.
        TypeMaskWithValue entry = unit.GetPointSlot(point->GetPointIndex());
        // The table entry is updated only while it still holds this point's id, because the index
        // comes from the point itself.
        if (entry.value == point->GetId()) {
            entry.mask = point->GetTypeMask();
            unit.SetPointSlot(point->GetPointIndex(), entry);
        }
    }
    // The module slot is written last, on the unit passed in rather than m_unit, which is then
    // stored through data.
    unit.SetModuleSlot(m_position, {SlotMask(kind), definition->GetId()});
    data.UpdateItem(&unit);
    return 1;
}
