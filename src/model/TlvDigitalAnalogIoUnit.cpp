/*
 * Describes an I/O unit that mixes analog and digital inputs and outputs, built on TlvIoUnit. Its
 * constructors pass the caller's unit values to the base together with a set of base arguments
 * fixed for this class. Module lookups and direction checks go to the base helpers with the
 * mixed-unit type mask. Serialize archives a Fahrenheit flag ahead of the base class's own fields.
 */
#include "model/TlvDigitalAnalogIoUnit.h"

#include "model/TlvFieldArchive.h"
#include "model/TlvModelMasks.h"

TLV_IMPLEMENT_SERIAL(TlvDigitalAnalogIoUnit, TlvIoUnit, 3)

TlvDigitalAnalogIoUnit::TlvDigitalAnalogIoUnit() : TlvDigitalAnalogIoUnit(1, 0, 0, false, 0.5f, true, false) {}

// Every argument the caller gives passes through unchanged; the remaining base arguments are the
// same for every unit of this class.
TlvDigitalAnalogIoUnit::TlvDigitalAnalogIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress,
                                               bool watchdogEnabled, float watchdogSeconds, bool enabled,
                                               bool hasEventReactionGroups, const TlvAppContext* context)
    : TlvIoUnit(mode, controllerPort, serialAddress, watchdogEnabled, watchdogSeconds, enabled,
                hasEventReactionGroups, 0, 2001, 16, 4096, 500, context) {}

std::unique_ptr<TlvSelkinItem> TlvDigitalAnalogIoUnit::CloneItem() const {
    return std::make_unique<TlvDigitalAnalogIoUnit>(*this);
}

int TlvDigitalAnalogIoUnit::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

int TlvDigitalAnalogIoUnit::GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) {
    (void)attributes;
    // The list is left as given, and the result is always 1.
    return 1;
}

const TlvIoModuleDefinition* TlvDigitalAnalogIoUnit::GetModuleDefinition(int pointPosition) const {
    // The lookup uses the mixed-unit type mask with the analog-input, analog-output, digital-input
    // and digital-output module lists, in that order.
    return ModuleDefinitionAt(pointPosition, TlvModelMasks::kMixedUnitTypes,
                              {ModuleList::AnalogInput, ModuleList::AnalogOutput, ModuleList::DigitalInput,
                               ModuleList::DigitalOutput});
}

int TlvDigitalAnalogIoUnit::ModuleDirectionMatches(bool wantOutput, int pointPosition) const {
    return DirectionMatches({TlvModelMasks::kMixedUnitTypes, false, TlvTypeMask(),
                             TlvModelMasks::kDigitalInputPoint | TlvModelMasks::kAnalogInputPoint},
                            wantOutput, pointPosition);
}

void TlvDigitalAnalogIoUnit::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    // The flag is archived only for schema 3 and later; loading an older archive leaves
    // m_fahrenheit at its current value.
    if (f.Since(3)) f.Bool(m_fahrenheit);
    // The base class fields follow the flag, and they are skipped once the field archive has
    // failed.
    if (f.IsOk()) SerializeWithClass<TlvIoUnit>(ar, *this);
}
