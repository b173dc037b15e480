/*
 * Holds the name, port, address and point rules a unit and its points must meet. The name helpers
 * build on each other: a name is judged as the file would write it, after commas become blanks.
 * The point checks CheckPointType, CheckPointWatchdog and CheckPointPlacement each return their
 * first refusal as a PointCheck, together with the value its message names. PointCheckReason turns
 * that refusal into the reader's text.
 */
#include "model/IoUnitChecks.h"

#include "definitions/TlvDefinitionStore.h"
#include "framework/objects/TypeMaskWithValue.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvIoUnit.h"

namespace {

// This limit is counted in bytes of the name.
constexpr std::size_t kMaxNameLength = 50;
constexpr std::uint8_t kEthernetControllerPort = 8;
constexpr int kQuadratureTypeId = 605;
// Digital point types of this kind value go where the unit's input positions allow, not its
// digital-module positions.
constexpr std::int32_t kInputPositionForm = 2;

bool IsDigitalMask(const TlvTypeMask& mask) { return PointKindBits::IsDigital(mask); }
bool IsAnalogMask(const TlvTypeMask& mask) { return PointKindBits::IsAnalog(mask); }

// The module index must lie in 0 .. 31 so that the shift stays inside the 32-bit mask, and any
// other index reads as a cleared bit. Example: mask 5 (bits 0 and 2) takes modules 0 and 2 only.
bool PositionBit(std::uint32_t mask, std::int64_t module) {
    return module >= 0 && module < 32 && ((mask >> module) & 1u) != 0;
}

// Output kinds read the output list and every other kind reads the input list; AnalogTypes
// likewise reads the input list for any kind but AnalogOutput.
const TlvDigitalModuleDefinitionList& DigitalTypes(const TlvDefinitionStore& definitions, PointKind kind) {
    return kind == PointKind::DigitalOutput ? definitions.DigitalOutputModules() : definitions.DigitalInputModules();
}
const TlvAnalogModuleDefinitionList& AnalogTypes(const TlvDefinitionStore& definitions, PointKind kind) {
    return kind == PointKind::AnalogOutput ? definitions.AnalogOutputModules() : definitions.AnalogInputModules();
}

// What a point already on the module says of the new point's type.
enum class ModuleMate { Undecided, SameType, OtherType };

}  // namespace

// The cast keeps bytes 0x80 and up, which are negative where char is signed, from counting as
// control characters.
bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (IsControlCharacter(c)) return true;
    return false;
}

bool IsReadableItemName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && !HasControlCharacter(name);
}

// Example: "a,b" is written "a b". The length does not change, so the 50-byte limit reads the same
// before and after.
std::string WrittenItemName(std::string_view name) {
    std::string written(name);
    for (char& c : written)
        if (c == ',') c = ' ';
    return written;
}

bool IsWritableItemName(std::string_view name) {
    const std::string written = WrittenItemName(name);
    // A name made of one comma passes the readable test as " " but is refused here; ",a" is
    // written " a" and passes.
    return IsReadableItemName(written) && written != " ";
}

bool IsWrittenReferenceText(std::string_view text) {
    // Unlike a name, a reference text has no length limit.
    return !text.empty() && !HasControlCharacter(text) && WrittenItemName(text) != " ";
}

bool ControllerPortAccepted(std::uint64_t code, int port) {
    // The address-text family is tested first, so a code that is also in the serial-line family
    // takes port 8 only.
    if (UnitFamily::kAddressTexts.Has(code)) return port == kEthernetControllerPort;
    if (UnitFamily::kSerialLine.Has(code)) return port <= 3;
    return port <= 3 || port == kEthernetControllerPort;
}

bool AnswersToAddressText(const TlvIoUnit& unit) {
    // Returns true with any address text, or when the port is not a serial one (above 3) even with
    // a blank text.
    return !unit.GetPrimaryAddress().view().empty() || !ReadsSerialAddress(unit.GetControllerPort());
}

bool PointKindOfMask(const TlvTypeMask& mask, PointKind& kind) {
    // Words 2 to 4 must be clear for either kind.
    if (mask.GetWord(2) != 0 || mask.GetWord(3) != 0 || mask.GetWord(4) != 0) return false;
    const std::uint32_t word0 = mask.GetWord(0);
    const std::uint32_t word1 = mask.GetWord(1);
    // The kind bits of one side only: input or output.
    const std::uint32_t inputBits = word0 & PointKindBits::kDigitalInput;
    const std::uint32_t outputBits = word0 & PointKindBits::kDigitalOutput;
    // For digital, word 1 must be clear and exactly one of the input and output kind bits set; the
    // other bits of word 0 are not looked at here. Example: a mask with bits of both sides returns
    // false.
    if (word1 == 0 && (inputBits != 0) != (outputBits != 0)) {
        kind = inputBits != 0 ? PointKind::DigitalInput : PointKind::DigitalOutput;
        return true;
    }
    // For analog, word 0 must be clear and word 1 exactly 1 (input) or 2 (output); a word 1 of 3
    // returns false.
    if (word0 == 0 && (word1 == 1 || word1 == 2)) {
        kind = word1 == 1 ? PointKind::AnalogInput : PointKind::AnalogOutput;
        return true;
    }
    return false;
}

std::string_view PointCheckReason(PointCheck check, PointKind kind) {
    const bool output = IsOutputKind(kind);
    const bool digital = IsDigitalKind(kind);
    switch (check) {
        case PointCheck::Ok: return {};
        case PointCheck::TypeUnknown:
            if (digital) return output ? "Digital output point type does not exist" : "Digital input point type does not exist";
            return output ? "Analog output point type does not exist" : "Analog input point type does not exist";
        case PointCheck::TypeWrongForUnit:
            if (digital)
                return output ? "Wrong digital output point type for this I/O unit"
                              : "Wrong digital input point type for this I/O unit";
            return output ? "Wrong analog output point type for this I/O unit" : "Wrong analog input point type for this I/O unit";
        case PointCheck::FeatureOfType: return "Wrong digital feature for this point type";
        case PointCheck::FeatureOfUnit: return "Wrong digital feature for this type of I/O unit";
        case PointCheck::WatchdogSimple: return "Watchdog is not supported on dumb/simple boards";
        case PointCheck::ChannelRange: return "The channel number is out of range";
        case PointCheck::ModuleRefusesKind:
            if (digital) return output ? "Digital output not allowed on this module" : "Digital input not allowed on this module";
            return output ? "Analog output not allowed on this module" : "Analog input not allowed on this module";
        case PointCheck::ModuleRefusesDigital: return "Digital point not allowed on this module";
        case PointCheck::PositionTaken: return "A point is already configured at this channel";
        case PointCheck::MixedKinds: return "Analog and digital points not allowed on the same module";
        case PointCheck::DifferentTypes: return "Points of different types cannot be configured on the same module";
        case PointCheck::WrongPosition: return "Point is in the wrong position on this module";
        case PointCheck::Quadrature: return "Quadrature Point in wrong position on this module";
    }
    // A value outside the enumerators falls through the switch to an empty text, as Ok does.
    return {};
}

PointCheckResult CheckPointType(const TlvDefinitionStore& definitions, const TlvIoUnit& unit,
                                const TlvIoUnitAddressDefinition& unitType, PointKind kind, std::int32_t typeId,
                                std::uint32_t feature) {
    // New-style units skip the definition look-up, which leaves nothing to check for their analog
    // points.
    const bool newStyle = UnitFamily::kNewStyle.Has(unit.GetTypeKey());
    if (!IsDigitalKind(kind)) {
        if (newStyle) return {};
        const TlvAnalogModuleDefinition* type = AnalogTypes(definitions, kind).FindById(typeId);
        // Each refusal returns at once, so only the first failing rule is reported, with the type
        // id or the feature bits as its value.
        if (type == nullptr) return {PointCheck::TypeUnknown, typeId};
        if (!unit.GetTypeMask().Intersects(type->GetUnitTypeMask())) return {PointCheck::TypeWrongForUnit, typeId};
        return {};
    }
    if (!newStyle) {
        const TlvDigitalModuleDefinition* type = DigitalTypes(definitions, kind).FindById(typeId);
        if (type == nullptr) return {PointCheck::TypeUnknown, typeId};
        if (!unit.GetTypeMask().Intersects(type->GetTypeMask())) return {PointCheck::TypeWrongForUnit, typeId};
        // Feature bits outside word 0 of the type's feature mask refuse the point. Example:
        // feature 6 against a type mask of 2 leaves 4, so the point is refused.
        if ((feature & ~type->GetFeatureMask().GetWord(0)) != 0) return {PointCheck::FeatureOfType, feature};
    }
    // Every digital point, new-style or not, is checked against the unit type's digital feature
    // bits.
    if ((feature & ~unitType.GetDigitalFeatureMask()) != 0) return {PointCheck::FeatureOfUnit, feature};
    return {};
}

PointCheckResult CheckPointWatchdog(const TlvIoUnit& unit, PointKind kind, bool watchdogEnabled) {
    // Only a digital output with the watchdog on, on a simple-board unit, is refused.
    if (kind == PointKind::DigitalOutput && watchdogEnabled && UnitFamily::kSimpleBoard.Has(unit.GetTypeKey()))
        return {PointCheck::WatchdogSimple, 1};
    return {};
}

PointCheckResult CheckPointPlacement(const TlvDefinitionStore& definitions, const TlvIoUnit& unit,
                                     const TlvIoUnitAddressDefinition& unitType, PointKind kind, std::int32_t typeId,
                                     std::int64_t index, std::int32_t placedDefinitionId, const PointLookup& others) {
    const bool digital = IsDigitalKind(kind);
    const bool output = IsOutputKind(kind);
    const bool newStyle = UnitFamily::kNewStyle.Has(unit.GetTypeKey());
    const int pointsPerModule = unit.GetPointsPerModule();

    // The position must lie in the unit, on a module that takes the point, and be free.
    if (index < 0 || index >= unit.GetPointCount() || index >= unit.GetPointSlotCount())
        return {PointCheck::ChannelRange, index};
    // After the range check, which needs the index below both the point count and the slot count,
    // the position splits into module and channel. Example: with 4 points per module, position 9
    // is module 2, channel 1.
    const int position = static_cast<int>(index);
    const int module = position / pointsPerModule;
    const int channel = position % pointsPerModule;
    // The module's bit must be set in the unit type's input or output position mask.
    if (!PositionBit(output ? unitType.GetOutputPositionMask() : unitType.GetInputPositionMask(), module))
        return {PointCheck::ModuleRefusesKind, module};
    // Only the list of the point's own family is searched; an unknown type id leaves the pointer
    // null and skips the later tests that need it.
    const TlvDigitalModuleDefinition* digitalType = digital ? DigitalTypes(definitions, kind).FindById(typeId) : nullptr;
    const TlvAnalogModuleDefinition* analogType = digital ? nullptr : AnalogTypes(definitions, kind).FindById(typeId);
    // An old-style digital type that is not of the input-position form must also sit on a module
    // position the unit type marks for digital modules.
    if (digital && !newStyle && digitalType && digitalType->GetModuleForm() != kInputPositionForm &&
        !PositionBit(unitType.GetModulePositionMask(), module))
        return {PointCheck::ModuleRefusesDigital, module};
    if (!unit.GetPointSlot(position).IsFree()) return {PointCheck::PositionTaken, position};
    if (digital) {
        // A point of a two-channel module takes the next position too on a unit with one
        // position per module; that one must be free as well, or the point would overwrite another.
        const TlvDigitalModuleDefinition* placed = DigitalTypes(definitions, kind).FindById(placedDefinitionId);
        // The next position is tested only when it exists, so a two-channel point at the last slot
        // is not refused here.
        if (placed && placed->GetChannelCount() == 2 && !unit.IsModular() && position + 1 < unit.GetPointSlotCount() &&
            !unit.GetPointSlot(position + 1).IsFree())
            return {PointCheck::PositionTaken, position + 1};
    }

    // The other points of the module: a point of the other kind refuses the point, and so does
    // the first point whose type decides if it finds it an other type. The points of a module
    // passed this test against each other when they were placed, so the first one decided on
    // stands for all.
    if (!newStyle && pointsPerModule > 1) {
        // Scans the module's positions, clipped to the slot count, skipping the point's own
        // position and the free ones. A slot of the other family refuses at once. Otherwise the
        // point there is fetched through others; with no lookup or no point, it stays Undecided
        // and the scan goes on.
        for (int q = module * pointsPerModule; q < (module + 1) * pointsPerModule && q < unit.GetPointSlotCount(); ++q) {
            const TypeMaskWithValue slot = unit.GetPointSlot(q);
            if (q == position || slot.IsFree()) continue;
            if (digital ? IsAnalogMask(slot.mask) : IsDigitalMask(slot.mask)) return {PointCheck::MixedKinds, module};
            const std::unique_ptr<TlvIoPoint> other = others ? others(slot) : nullptr;
            ModuleMate mate = ModuleMate::Undecided;
            if (const auto* d = dynamic_cast<const TlvDigitalPoint*>(other.get()); d && digital) {
                const bool otherIsInput = (d->GetTypeMask().GetWord(0) & PointKindBits::kDigitalInput) != 0;
                // A digital mate is the same type only with the same module definition id and the
                // same direction: otherIsInput differs from output exactly when both are inputs or
                // both are outputs.
                mate = d->GetModuleDefinitionId() == typeId && otherIsInput != output ? ModuleMate::SameType
                                                                                      : ModuleMate::OtherType;
            } else if (const auto* a = dynamic_cast<const TlvAnalogPoint*>(other.get()); a && !digital && analogType) {
                const auto& otherList = (a->GetTypeMask().GetWord(1) & PointKindBits::kAnalogInput) != 0 ? definitions.AnalogInputModules()
                                                                                  : definitions.AnalogOutputModules();
                // A point whose type is gone says nothing.
                if (const TlvAnalogModuleDefinition* otherType = otherList.FindById(a->GetModuleDefinitionId()))
                    mate = otherType->GetRangeCode() == analogType->GetRangeCode() ? ModuleMate::SameType
                                                                                   : ModuleMate::OtherType;
            }
            if (mate == ModuleMate::OtherType) return {PointCheck::DifferentTypes, module};
            // The first decided mate that agrees ends the scan.
            if (mate == ModuleMate::SameType) break;
        }
    }
    // Old-style outputs and analog points must use a channel their type has when the module holds
    // more positions than that. Example: with 4 points per module, a 2-channel type on channel 3
    // is refused with the value 3. An unknown type skips this test.
    if (!newStyle && (output || !digital)) {
        const int channels = digital ? (digitalType ? digitalType->GetChannelCount() : 0)
                                     : (analogType ? analogType->GetChannelCount() : 0);
        if ((digitalType || analogType) && pointsPerModule > channels && channel >= channels)
            return {PointCheck::WrongPosition, channel};
    }
    // A quadrature digital input must sit on an even position; the refusal names the position.
    if (kind == PointKind::DigitalInput && typeId == kQuadratureTypeId && position % 2 != 0)
        return {PointCheck::Quadrature, position};
    return {};
}
