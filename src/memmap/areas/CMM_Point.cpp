/*
 * Maps one I/O point's configuration onto an address table that depends on the device's layout.
 * Read clears the object, probes the layout and lets SetLayout fix the point count, maximum index
 * and address table. Only then does it read the fields that Layout declares from that table and
 * the instance index. Write is refused until a Read has fixed the layout, and copies start from a
 * fresh object, so they never carry a determined layout.
 */
#include "memmap/areas/CMM_Point.h"

#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"

// Starts as layout A with maximum index 4095 and its table built, before any probe.
CMM_Point::CMM_Point() : CMM_Base(4095) {
    Clear();
    BuildAddressTable();
}

CMM_Point::CMM_Point(int index) : CMM_Point() { SetIndex(static_cast<std::uint32_t>(index)); }

// Delegating to the default constructor leaves the copy with no determined layout, whatever the
// source had.
CMM_Point::CMM_Point(const CMM_Point& other) : CMM_Point() { Copy(other); }

CMM_Point& CMM_Point::operator=(const CMM_Point& other) {
    if (this != &other) Copy(other);
    return *this;
}

CMM_Point::~CMM_Point() = default;

int CMM_Point::ProbeNewLayout(TlvFrellIoMemMap* client, bool* isNewLayout) {
    return ProbeQuadlet(client, kProbeAddress, isNewLayout);
}

void CMM_Point::BuildAddressTable() {
    auto& t = addressTable;
    t.fill(0);
    const bool a = layoutCode == kLayoutA;
    const std::uint32_t record = a ? mmaddr::kPointRecords4096 : mmaddr::kPointRecords64;
    // The first seven entries are consecutive words: kGainAddress (4) becomes record + 0x10.
    for (int k = kModuleTypeAddress; k <= kLowerScaledAddress; ++k) t[k] = record + 4 * k;
    t[kFilterWeightAddress] = record + 0x20;
    t[kWatchdogValueAddress] = record + 0x24;
    t[kWatchdogEnabledAddress] = record + 0x28;
    t[kNameAddress] = record + 0x30;
    // Layout B keeps the clamps in a table of their own, 8 bytes per point: point 5's lower clamp
    // sits at kPointFloats64 + 40.
    t[kLowerClampAddress] = a ? mmaddr::kPointRecords4096 + 0xB8 : mmaddr::kPointFloats64;
    t[kUpperClampAddress] = a ? mmaddr::kPointRecords4096 + 0xBC : mmaddr::kPointFloats64 + 4;
    t[kLoadCellFastSettleAddress] =
        a ? mmaddr::kAnalogPointWrite4096 + 0x14 : mmaddr::kAnalogPointWrite64 + 0x14;
    t[kLoadCellFilterWeightAddress] =
        a ? mmaddr::kAnalogPointWrite4096 + 0x18 : mmaddr::kAnalogPointWrite64 + 0x18;
    t[kRecordStride] = a ? 192 : 64;
    t[kClampStride] = a ? 0 : 8;  // layout A: the clamps lie in the record
    t[kLoadCellStride] = 64;
    // Layout B leaves the extended entries at 0 from fill, and Layout never declares them there.
    if (a) {
        for (int k = 0; k < 4; ++k)
            t[kExtended1Address + k] = mmaddr::kPointRecords4096 + 0x64 + 4 * k;
    }
}

void CMM_Point::SetLayout(std::int32_t code) {
    layoutCode = code;
    pointCount = code == kLayoutA ? 4096 : 64;
    SetMaxIndex(pointCount - 1);
    BuildAddressTable();
    m_layoutDetermined = true;
}

int CMM_Point::Read(TlvFrellIoMemMap* client) {
    Clear();
    ResetStatus();
    bool isNew = false;
    // An unanswered probe tells no layout: the read fails with it rather than read another
    // point's record.
    if (const int probe = ProbeNewLayout(client, &isNew); !DeviceResponded(probe)) {
        Fail(probe);
        return probe;
    }
    SetLayout(isNew ? kLayoutA : kLayoutB);
    // The test uses the probed count: index 100 passes under layout A but is refused under layout
    // B (maximum 63), with no field read.
    if (IndexAboveMax()) return kMemMapIndexOutOfRange;
    if (ReadFields(client)) return GetStatus();
    return GetFinalResult();
}

// Reads always pass here; Read checks the index itself after the probe.
int CMM_Point::MayAccess(Access access) const {
    return access == Access::Write && !m_layoutDetermined ? kMemMapIndexOutOfRange
                                                         : kMemMapSuccess;
}

void CMM_Point::Layout(MMFields& f) {
    const auto& t = addressTable;
    const bool a = layoutCode == kLayoutA;
    const std::uint32_t n = static_cast<std::uint32_t>(GetIndex());
    // For point 10, rec is 1920 in layout A and 640 in layout B, where clamp is 80 and loadCell is
    // 640.
    const std::uint32_t rec = t[kRecordStride] * n;
    const std::uint32_t clamp = a ? rec : t[kClampStride] * n;
    const std::uint32_t loadCell = t[kLoadCellStride] * n;

    // The module type is read, copied, but never written or compared.
    f.Long(t[kModuleTypeAddress] + rec, "Module Type", moduleType, mm::Ro);
    f.Long(t[kPointTypeAddress] + rec, "Point Type", pointType);
    f.Dword(t[kFeatureAddress] + rec, "Point Feature", pointFeature);
    f.Float(t[kOffsetAddress] + rec, "Offset", offset);
    f.Float(t[kGainAddress] + rec, "Gain", gain);
    f.Float(t[kUpperScaledAddress] + rec, "Upper Scaled Units", upperScaledUnits);
    f.Float(t[kLowerScaledAddress] + rec, "Lower Scaled Units", lowerScaledUnits);
    f.Float(t[kFilterWeightAddress] + rec, "Filter Weight (0=disable)", filterWeight);
    f.Float(t[kWatchdogValueAddress] + rec, "Watchdog Output Value", watchdogValue);
    f.Bool(t[kWatchdogEnabledAddress] + rec, 4, "Watchdog Enabled", watchdogEnabled);
    // The name field is 51 bytes in layout A and 16 bytes in layout B.
    f.String(t[kNameAddress] + rec, a ? 51 : 16, "Point Name", pointName);
    f.Float(t[kLowerClampAddress] + clamp, "Lower Clamp", lowerClamp);
    f.Float(t[kUpperClampAddress] + clamp, "Upper Clamp", upperClamp);
    // Only load-cell modules have these words: the module type just read decides on Read, the
    // one held by the object on Write.
    f.When(IsLoadCellModule())
        .Long(t[kLoadCellFastSettleAddress] + loadCell, "Load Cell Fast Settle Level",
              loadCellFastSettleLevel);
    f.When(IsLoadCellModule())
        .Long(t[kLoadCellFilterWeightAddress] + loadCell, "Load Cell Filter Weight",
              loadCellFilterWeight);
    static const char* const kExtendedLabels[4] = {
        "Steinhart-Hart Coefficient A", "Steinhart-Hart Coefficient B",
        "Steinhart-Hart Coefficient K", "Steinhart-Hart Coefficient C"};
    // The four extended words exist only in layout A, at record offsets 0x64 to 0x70.
    for (int k = 0; k < 4; ++k) {
        f.When(a).Float(t[kExtended1Address + k] + rec, kExtendedLabels[k], extendedParameters[k]);
    }
}
