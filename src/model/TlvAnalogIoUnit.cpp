/*
 * An analog unit built on TlvIoUnit, adding only the Fahrenheit flag. Module lookups go through
 * the modular analog type with analog input and output module lists. The flag is archived ahead of
 * the unit part from schema 3 on.
 */
#include "model/TlvAnalogIoUnit.h"

#include "model/TlvFieldArchive.h"
#include "model/TlvModelMasks.h"

// Archives older than schema 3 carry no flag, so the constructor's false (Celsius) stands for
// them.
TLV_IMPLEMENT_SERIAL(TlvAnalogIoUnit, TlvIoUnit, 3)

TlvAnalogIoUnit::TlvAnalogIoUnit() : TlvAnalogIoUnit(1, 0, 0, false, 0.5f, true, true) {}

TlvAnalogIoUnit::TlvAnalogIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress,
                                 bool watchdogEnabled, float watchdogSeconds, bool enabled,
                                 bool hasEventReactionGroups, const TlvAppContext* context)
    : TlvIoUnit(mode, controllerPort, serialAddress, watchdogEnabled, watchdogSeconds, enabled,
                hasEventReactionGroups, 0, 2001, 16, 4096, 500, context) {}

std::unique_ptr<TlvSelkinItem> TlvAnalogIoUnit::CloneItem() const { return std::make_unique<TlvAnalogIoUnit>(*this); }

int TlvAnalogIoUnit::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

const TlvIoModuleDefinition* TlvAnalogIoUnit::GetModuleDefinition(int pointPosition) const {
    return ModuleDefinitionAt(pointPosition, TlvModelMasks::kModularAnalogUnitType,
                              {ModuleList::AnalogInput, ModuleList::AnalogOutput});
}

int TlvAnalogIoUnit::ModuleDirectionMatches(bool wantOutput, int pointPosition) const {
    return DirectionMatches({TlvModelMasks::kModularAnalogUnitType, true, TlvModelMasks::kAnalogPoints,
                             TlvModelMasks::kAnalogInputPoint},
                            wantOutput, pointPosition);
}

void TlvAnalogIoUnit::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    // When the flag fails to read, IsOk is false and the unit part is skipped.
    if (f.Since(3)) f.Bool(m_fahrenheit);
    if (f.IsOk()) SerializeWithClass<TlvIoUnit>(ar, *this);
}
