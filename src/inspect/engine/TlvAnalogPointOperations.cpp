/*
 * Reads, changes and describes one analog point for the point pane. Each device call first settles
 * the point layout (Locate), which fixes the points per module and the linear index that
 * AnalogAddresses turns into register addresses. Refresh then fills an AnalogPointSnapshot, Act
 * writes or triggers one address and reads the values back, and the calibration helpers read,
 * compute and write gain and offset. The text functions only format a snapshot and never touch the
 * device.
 */
#include "inspect/engine/TlvAnalogPointOperations.h"

#include <cmath>
#include <cstdio>

#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "framework/util/ConversionUtils.h"
#include "framework/util/FirmwareVersion.h"
#include "inspect/engine/PointPaneTexts.h"
#include "memmap/areas/MMValueText.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/UnitTypes.h"

namespace {

constexpr std::uint32_t kModuleVersions = mmaddr::kModuleVersions;  // loader; firmware +4; 16 bytes a module
constexpr std::size_t kShownNameBytes = 50;

bool Ok(int result) { return result == kMemMapSuccess; }

}  // namespace

// Every address is a table base plus a per-point stride: in the 4096 layout, point index 3 has its
// area at kAnalogPointArea4096 + 192 and its clears at kAnalogClears4096 + 36. The 64 layout uses
// separate four-byte arrays per action and has no second address, which it gives as 0.
AnalogPointAddresses AnalogAddresses(bool layout4096, int pointIndex) {
    const auto n = static_cast<std::uint32_t>(pointIndex);
    if (layout4096) {
        using namespace mmaddr;
        return {kAnalogPointArea4096 + 64 * n,        kAnalogPointArea4096 + 0x24 + 64 * n,
                kAnalogPointWrite4096 + 64 * n,       kAnalogPointWrite4096 + 0x04 + 64 * n,
                kAnalogPointWrite4096 + 0x0C + 64 * n, kAnalogClears4096 + 12 * n,
                kAnalogClears4096 + 0x04 + 12 * n,    kCalibration4096 + 8 * n,
                kCalibration4096 + 0x04 + 8 * n,      kPointRecords4096 + 0x0C + 192 * n,
                kPointRecords4096 + 0x10 + 192 * n};
    }
    using namespace mmaddr;
    return {kAnalogPointArea64 + 64 * n,         0,
            kAnalogPointWrite64 + 64 * n,        kAnalogPointWrite64 + 0x04 + 64 * n,
            kAnalogPointWrite64 + 0x0C + 64 * n, kAnalogClearMinimum64 + 4 * n,
            kAnalogClearMaximum64 + 4 * n,       kAnalogCalculateOffset64 + 4 * n,
            kAnalogCalculateGain64 + 4 * n,      kPointRecords64 + 0x0C + 64 * n,
            kPointRecords64 + 0x10 + 64 * n};
}

AnalogClassification ClassifyAnalogPoint(bool valid, std::uint32_t moduleType, std::uint32_t pointType,
                                         bool singlePointUnit) {
    AnalogClassification kind;
    // A snapshot that is not valid, or a module type of 0, gives a point with no kind at all.
    if (!valid || moduleType == 0) return kind;
    // Module type 0x55 is an input whatever its point type.
    if (moduleType == 0x55) {
        kind.input = true;
        return kind;
    }
    // On a single-point unit bit 0x200 is ignored, so a point type of 0x201 classes as 1, an
    // input.
    if (singlePointUnit) pointType &= ~0x200u;
    if (pointType >= 1 && pointType <= 127) {
        kind.input = true;
    } else if (pointType >= 128 && pointType <= 255) {
        // Within 128 to 255, 0xB6 and 0xB7 are power, 0xBC is an input and all others are outputs;
        // type 0 and types above 255 get no kind.
        if (pointType == 0xB6 || pointType == 0xB7) kind.power = true;
        else if (pointType == 0xBC) kind.input = true;
        else kind.output = true;
        // tpo is set only inside this range, for point types 0xA9 and 0xAA or for module type
        // 0xB9.
        kind.tpo = pointType == 0xA9 || pointType == 0xAA || moduleType == 0xB9;
    }
    return kind;
}

int TlvAnalogPointOperations::Locate(TlvFrellIoMemMap4096& client, int module, int point,
                                     AnalogPointSnapshot& s) const {
    bool is4096 = false;
    // A refusal is the 64-point layout; no answer is no layout.
    const int probe = client.FindPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &is4096);
    // The snapshot is filled even when the probe failed, so callers must check the returned code
    // before using it.
    s.layout4096 = is4096;
    s.pointsPerModule = is4096 ? 64 : 4;
    s.selectablePoints = is4096 ? 32 : 4;
    s.module = module;
    s.point = point;
    s.pointIndex = LinearIndex(module, point, s.pointsPerModule);
    return probe;
}

int TlvAnalogPointOperations::ReadValues(TlvFrellIoMemMap4096& client, AnalogPointSnapshot& s) const {
    TlvAnalogPointValues values;
    int result = client.ReadAnalogPointArea(s.pointIndex, &values);
    if (!Ok(result)) return result;
    float tpo = 0.0f;
    result = client.ReadTpoPeriod(s.pointIndex, &tpo);
    if (!Ok(result)) return result;
    // The values and the TPO period are stored only after both reads succeed, so a failed read
    // leaves the snapshot's old values.
    s.values = values;
    s.tpoPeriod = tpo;
    return result;
}

int TlvAnalogPointOperations::Refresh(TlvFrellIoMemMap4096& client, int module, int point, bool shift,
                                      AnalogPointSnapshot& s) {
    // These resets mean a failed refresh leaves a snapshot that is not valid, with no kind and no
    // suggested point.
    s.selectPoint = -1;
    s.valid = false;
    s.kind = {};
    s.singlePointUnit = false;
    std::uint32_t unitType = 0;
    // A single-point unit shows its one point: without an answer the point is not known.
    const int typeProbe = client.ReadQuadlet(kUnitTypeAddress, &unitType);
    // Only a device that did not answer ends the refresh; an answered error just means the unit is
    // not treated as single-point.
    if (!DeviceResponded(typeProbe)) return typeProbe;
    if (Ok(typeProbe) && unitType == kSinglePointUnitType) {
        s.singlePointUnit = true;
        point = 0;
    }
    if (const int probe = Locate(client, module, point, s); !Ok(probe)) return probe;

    // Version words are 16 bytes apart per module, with the firmware word 4 bytes after the loader
    // word. A failed read leaves the earlier value in the snapshot and does not end the refresh.
    const auto versions = kModuleVersions + 16 * static_cast<std::uint32_t>(module);
    std::uint32_t version = 0;
    if (Ok(client.ReadQuadlet(versions, &version))) {
        s.loaderVersion = version;
        if (Ok(client.ReadQuadlet(versions + 4, &version))) s.firmwareVersion = version;
    }

    TlvPointConfigRecord config;
    int result = client.ReadPointConfig(s.pointIndex, &config);
    if (!Ok(result)) return result;
    s.config = config;

    // An unconfigured point takes its channel count from the module's first point: with 8
    // channels, point 10 suggests point 7 through selectPoint.
    if (config.pointType == 0) {
        std::uint32_t firstType = 0;
        result = client.ReadModuleType(LinearIndex(module, 0, s.pointsPerModule), &firstType);
        if (!Ok(result)) return result;
        const int channels = GetModuleChannelCount(static_cast<int>(firstType), s.selectablePoints, false);
        if (channels > 0 && point >= channels) s.selectPoint = channels - 1;
    }
    // The selectable count is recomputed from the configured module type and the shift flag,
    // replacing the layout's default.
    s.selectablePoints = GetModuleChannelCount(static_cast<int>(config.moduleType), s.selectablePoints, shift);

    result = ReadValues(client, s);
    if (!Ok(result)) return result;
    s.valid = true;
    // The classification follows the values read, so valid and kind are set together only on full
    // success.
    s.kind = ClassifyAnalogPoint(true, s.config.moduleType, s.config.pointType, s.singlePointUnit);
    return result;
}

TlvAnalogPointOperations::Outcome TlvAnalogPointOperations::Act(TlvFrellIoMemMap4096& client, Action action,
                                                                float value, AnalogPointSnapshot& s, int* code) {
    const AnalogPointAddresses a = s.Addresses();
    float ignored = 0.0f;
    int result = kMemMapSuccess;
    switch (action) {
    case Action::WriteScaled: result = client.WriteFloat(a.outputScaled, value); break;
    case Action::WriteCounts: result = client.WriteFloat(a.outputCounts, value); break;
    case Action::WriteTpoPeriod: result = client.WriteFloat(a.tpoPeriod, value); break;
    // The clear and calculate actions are triggered by reading their address; the value read is
    // discarded.
    case Action::ClearMinimum: result = client.ReadFloat(a.clearMinimum, &ignored); break;
    case Action::ClearMaximum: result = client.ReadFloat(a.clearMaximum, &ignored); break;
    case Action::CalculateOffset: result = client.ReadFloat(a.calculateOffset, &ignored); break;
    case Action::CalculateGain: result = client.ReadFloat(a.calculateGain, &ignored); break;
    }
    *code = result;
    // The snapshot is not valid from here until a read-back succeeds, even when the action itself
    // failed.
    s.valid = false;
    s.kind = {};
    if (!Ok(result)) return Outcome::Failed;

    // After a 250 ms wait on the operations' clock, the layout is probed again before the values
    // are reread. A failure there reports NotReadBack, not Failed, since the action was accepted.
    m_clock.Sleep(250);
    bool is4096 = false;
    if (!Ok(client.FindPointLayout(TlvFrellIoMemMap4096::kAnalogProbe, &is4096))) return Outcome::NotReadBack;
    if (!Ok(ReadValues(client, s))) return Outcome::NotReadBack;
    s.valid = true;
    s.kind = ClassifyAnalogPoint(true, s.config.moduleType, s.config.pointType, s.singlePointUnit);
    return Outcome::Done;
}

float TlvAnalogPointOperations::ActualValue(float value, float gain, float offset) {
    // A zero or non-finite gain counts as 1: value 10, gain 2 and offset 1 give 4, while gain 0
    // gives 9.
    if (gain == 0.0f || !std::isfinite(gain)) gain = 1.0f;
    return value / gain - offset;
}

int TlvAnalogPointOperations::TakeReading(TlvFrellIoMemMap4096& client, int module, int point, float* actual) {
    AnalogPointSnapshot s;
    if (const int probe = Locate(client, module, point, s); !Ok(probe)) return probe;
    const AnalogPointAddresses a = s.Addresses();
    TlvAnalogPointValues values;
    int result = client.ReadAnalogPointArea(s.pointIndex, &values);
    float gain = 0.0f, offset = 0.0f;
    if (Ok(result)) result = client.ReadFloat(a.configGain, &gain);
    if (Ok(result)) result = client.ReadFloat(a.configOffset, &offset);
    if (Ok(result)) *actual = ActualValue(values.value, gain, offset);
    return result;
}

int TlvAnalogPointOperations::SendValues(TlvFrellIoMemMap4096& client, int module, int point, float offset,
                                         float gain) {
    AnalogPointSnapshot s;
    // Another point's addresses would take the values: no layout, nothing sent.
    if (const int probe = Locate(client, module, point, s); !Ok(probe)) return probe;
    const AnalogPointAddresses a = s.Addresses();
    // The offset is written before the gain, and a failed offset write means no gain is sent.
    int result = client.WriteFloat(a.configOffset, offset);
    if (Ok(result)) result = client.WriteFloat(a.configGain, gain);
    return result;
}

TlvAnalogPointOperations::TwoPoint TlvAnalogPointOperations::CalculateTwoPoint(float lowExpected, float highExpected,
                                                                               float lowActual, float highActual,
                                                                               float* gain, float* offset) {
    // Equal expected values or equal actual values would divide by zero, so they are refused
    // before the division.
    if (lowExpected == highExpected || lowActual == highActual) return TwoPoint::SameValues;
    // Expected values of 0 and 100 against actual values of 10 and 60 give a gain of
    // (0-100)/(10-60) = 2 and an offset of 0/2 - 10 = -10.
    const float g = (lowExpected - highExpected) / (lowActual - highActual);
    if (!std::isfinite(g) || g == 0.0f) return TwoPoint::NotFinite;
    const float o = lowExpected / g - lowActual;
    if (!std::isfinite(o)) return TwoPoint::NotFinite;
    *gain = g;
    *offset = o;
    return TwoPoint::Calculated;
}

std::vector<AnalogValueRow> TlvAnalogPointOperations::ValueRows(const AnalogPointSnapshot& s) {
    const AnalogPointAddresses a = s.Addresses();
    std::vector<AnalogValueRow> rows{
        {pointpane::RowAddressText(a.values), "Scaled Units", pointpane::FloatText(s.values.value, 3)},
        {pointpane::RowAddressText(a.values + 4), "Counts", pointpane::FloatText(s.values.counts, 3)},
        {pointpane::RowAddressText(a.values + 8), "Min. Value (Scaled Units)", pointpane::FloatText(s.values.minimum, 3)},
        {pointpane::RowAddressText(a.values + 12), "Max. Value (Scaled Units)", pointpane::FloatText(s.values.maximum, 3)},
    };
    // Raw counts exist only in the 4096 layout and are shown as an integer rather than a
    // three-decimal float.
    if (s.layout4096) rows.push_back({pointpane::RowAddressText(a.rawCounts), "Raw Counts", std::to_string(s.values.rawCounts)});
    return rows;
}

std::string TlvAnalogPointOperations::ModuleName(const AnalogPointSnapshot& s) {
    if (s.singlePointUnit && s.config.moduleType == 0) return "Unknown";
    std::string name;
    GetModuleTypeName(static_cast<int>(s.config.moduleType), &name);
    return name;
}

std::string TlvAnalogPointOperations::PointText(const AnalogPointSnapshot& s) {
    std::string text;
    GetPointTypeDescription(static_cast<int>(s.config.moduleType), s.pointIndex, static_cast<int>(s.config.pointType),
                            &text);
    return text;
}

std::string TlvAnalogPointOperations::ModuleBoxText(const AnalogPointSnapshot& s) {
    if (!s.valid) return "Module:";
    const std::string name = pointpane::ShownDeviceText(s.config.name, kShownNameBytes);
    // A single-point unit shows module, point and name in one box; other units show just the
    // module type here.
    if (s.singlePointUnit) return "Module:\t" + ModuleName(s) + "\r\nPoint:\t" + PointText(s) + "\r\nName:\t" + name;
    return "Type:\t" + ModuleName(s);
}

std::string TlvAnalogPointOperations::PointBoxText(const AnalogPointSnapshot& s) {
    if (!s.valid) return "Point:\r\nFeature:";
    std::string feature;
    GetDigitalFeatureName(static_cast<int>(s.config.feature), &feature);
    return "Type:\t" + PointText(s) + "\r\nFeature:\t" + feature + "\r\nName:\t" +
           pointpane::ShownDeviceText(s.config.name, kShownNameBytes);
}

void TlvAnalogPointOperations::PointInfo(const AnalogPointSnapshot& s, std::string* title, std::string* text) {
    auto version = [](std::uint32_t v) { return v == 0 ? std::string("n/a") : FormatFirmwareVersion(v); };
    const std::string loader = version(s.loaderVersion), firmware = version(s.firmwareVersion);
    // Input, output and power points get the full point text; power points are labelled Analog
    // Output.
    if (s.kind.input || s.kind.output || s.kind.power) {
        const std::string name = pointpane::ShownDeviceText(s.config.name, kShownNameBytes);
        *title = name.empty() ? PointText(s) : name;
        char position[64];
        std::snprintf(position, sizeof position, "Point %d on Module %d", s.point, s.module);
        const std::string scaling = pointpane::FormatNumber("%-1.7g", double{s.config.lowerScaledUnits}) + " to " +
                                    pointpane::FormatNumber("%-1.7g", double{s.config.upperScaledUnits});
        *text = std::string("TYPE:\t\t\t") + (s.kind.input ? "Analog Input" : "Analog Output") +
                "\nMODULE TYPE:\t\t" + ModuleName(s) + "\nPOINT TYPE:\t\t" + PointText(s) + "\nPOSITION:\t\t" +
                position + "\n\nSCALING:\t\t\t" + scaling + "\n\nMODULE LOADER:\t\t" + loader +
                "\nMODULE FIRMWARE:\t" + firmware + "\n";
        return;
    }
    // Points of no analog kind get a title only for the listed module types, and otherwise an
    // empty title.
    switch (s.config.moduleType) {
    case 240: case 241: case 243: case 251: *title = "Serial Module"; break;
    case 246: *title = "Profibus Module"; break;
    case 248: *title = "Motion Module"; break;
    case 249: *title = "Wiegand Module"; break;
    case 250: *title = "SSI Module"; break;
    case 252: *title = "CAN Module"; break;
    default: title->clear(); break;
    }
    *text = "MODULE TYPE:\t" + ModuleName(s) + "\n\nMODULE LOADER:\t" + loader + "\nMODULE FIRMWARE:\t" + firmware + "\n";
}
