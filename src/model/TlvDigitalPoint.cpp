/*
 * Implements the digital point. Its own states and pulse timing are archived ahead of the
 * TlvIoPoint part, and module fill and share requests go to the base group helpers with a group
 * size of 4 and the digital point mask.
 */
#include "model/TlvDigitalPoint.h"

#include "model/TlvFieldArchive.h"
#include "model/TlvModelMasks.h"

TLV_IMPLEMENT_SERIAL(TlvDigitalPoint, TlvIoPoint, 3)

TlvDigitalPoint::TlvDigitalPoint(int mode, const TlvAppContext* context) : TlvIoPoint(mode, context) {}

TlvDigitalPoint::TlvDigitalPoint(const TlvTalvaneString& name, int ioUnitId, int pointIndex,
                                 const TlvIoModuleDefinition* module, int mode, const TlvAppContext* context)
    : TlvIoPoint(name, ioUnitId, pointIndex, module, mode, context) {}

std::unique_ptr<TlvSelkinItem> TlvDigitalPoint::CloneItem() const { return std::make_unique<TlvDigitalPoint>(*this); }

int TlvDigitalPoint::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

int TlvDigitalPoint::FillModuleChannels() { return FillGroup(4, TlvModelMasks::kDigitalPoints); }

int TlvDigitalPoint::ShareModuleSetting() { return ShareGroup(4, TlvModelMasks::kDigitalPoints); }

void TlvDigitalPoint::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    f.Int32(m_reservedWord).Int32(m_defaultState).Int32(m_watchdogState);
    // Archives below schema 3 carry no timing fields, so on reading one these members keep their
    // current values, zero on a fresh point.
    if (f.Since(3)) f.Float(m_period).Float(m_percent).Float(m_initialDelay).Int32(m_pulseCount).Bool(m_invertPulse);
    // The point part is handled only while the field archive is still in order, so a failed read
    // of these fields stops before the base part.
    if (f.IsOk()) SerializeWithClass<TlvIoPoint>(ar, *this);
}
