/*
 * Implements the digital I/O unit by handing fixed unit settings to TlvIoUnit and sending module
 * queries to the base helpers with digital masks. It keeps no state of its own, so cloning,
 * assignment and serialization only forward to the base part.
 */
#include "model/TlvDigitalIoUnit.h"

#include "framework/archive/TlvArchive.h"
#include "model/TlvModelMasks.h"

TLV_IMPLEMENT_SERIAL(TlvDigitalIoUnit, TlvIoUnit, 2)

TlvDigitalIoUnit::TlvDigitalIoUnit() : TlvDigitalIoUnit(1, 0, 0, false, 0.5f, true, true) {}

// Only the caller's mode, port, address, watchdog, enable and group flags vary; the five values
// after them are the same for every unit of this class.
TlvDigitalIoUnit::TlvDigitalIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress,
                                   bool watchdogEnabled, float watchdogSeconds, bool enabled,
                                   bool hasEventReactionGroups, const TlvAppContext* context)
    : TlvIoUnit(mode, controllerPort, serialAddress, watchdogEnabled, watchdogSeconds, enabled,
                hasEventReactionGroups, 0, 2001, 16, 4096, 500, context) {}

std::unique_ptr<TlvSelkinItem> TlvDigitalIoUnit::CloneItem() const { return std::make_unique<TlvDigitalIoUnit>(*this); }

// Copies only when other is of this class, as AssignIfSameClass decides, and returns that helper's
// result unchanged.
int TlvDigitalIoUnit::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

const TlvIoModuleDefinition* TlvDigitalIoUnit::GetModuleDefinition(int pointPosition) const {
    // The lookup is limited to the modular digital unit types and searches the digital input and
    // output module lists.
    return ModuleDefinitionAt(pointPosition, TlvModelMasks::kModularDigitalUnitTypes,
                              {ModuleList::DigitalInput, ModuleList::DigitalOutput});
}

int TlvDigitalIoUnit::ModuleDirectionMatches(bool wantOutput, int pointPosition) const {
    return DirectionMatches({TlvModelMasks::kDirectionDigitalUnitTypes, false, TlvModelMasks::kDigitalPoints,
                             TlvModelMasks::kDigitalInputPoint},
                            wantOutput, pointPosition);
}

void TlvDigitalIoUnit::Serialize(TlvArchive& ar) {
    SerializeWithClass<TlvIoUnit>(ar, *this);
}
