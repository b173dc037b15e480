/*
 * Constructors, cloning, module-group hooks and archiving of an analog point. Its own fields are
 * archived ahead of the TlvIoPoint part in a fixed order, and each later group is present only
 * from its schema on.
 */
#include "model/TlvAnalogPoint.h"

#include "model/TlvFieldArchive.h"
#include "model/TlvModelMasks.h"

TLV_IMPLEMENT_SERIAL(TlvAnalogPoint, TlvIoPoint, 6)

TlvAnalogPoint::TlvAnalogPoint(int mode, const TlvAppContext* context) : TlvIoPoint(mode, context) {}

TlvAnalogPoint::TlvAnalogPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex,
                               const TlvIoModuleDefinition* module, int mode, const TlvAppContext* context)
    : TlvIoPoint(name, ioUnitId, pointIndex, module, mode, context) {}

std::unique_ptr<TlvSelkinItem> TlvAnalogPoint::CloneItem() const { return std::make_unique<TlvAnalogPoint>(*this); }

int TlvAnalogPoint::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

// Returns 0 for every analog point.
int TlvAnalogPoint::ReservedStateQuery() { return 0; }

// Both group operations work on pairs of positions under the analog-points mask.
int TlvAnalogPoint::FillModuleChannels() { return FillGroup(2, TlvModelMasks::kAnalogPoints); }

int TlvAnalogPoint::ShareModuleSetting() { return ShareGroup(2, TlvModelMasks::kAnalogPoints); }

// Schemas: all: defaultEnabled, defaultValue, watchdogValue, customScaling, units,
// customScalingValues, zeroScale, fullScale; 3: reservedInt, the second then the first of
// reservedFloats; 4: coefficients; 5: option groups A and B; 6: option group C.
void TlvAnalogPoint::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    f.Bool(m_defaultEnabled).Float(m_defaultValue).Float(m_watchdogValue).Bool(m_customScaling).String(m_units);
    for (float& v : m_customScalingValues) f.Float(v);
    f.Float(m_zeroScale).Float(m_fullScale);
    // Index 1 is archived before index 0. Swapping the order would exchange the two values in
    // every existing archive.
    if (f.Since(3)) f.Int32(m_reservedInt).Float(m_reservedFloats[1]).Float(m_reservedFloats[0]);
    if (f.Since(4))
        for (float& v : m_coefficients) f.Float(v);
    if (f.Since(5))
        f.Bool(m_optionAEnabled).Float(m_optionAValue1).Float(m_optionAValue2).Bool(m_optionBEnabled).Float(m_optionBValue);
    if (f.Since(6)) f.Bool(m_optionCEnabled).Int32(m_optionCValue);
    // A failed field read skips the point part entirely.
    if (f.IsOk()) SerializeWithClass<TlvIoPoint>(ar, *this);
}
