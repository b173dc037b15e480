/*
 * Reads, shows, edits and writes one point's configuration area (CMM_Point) of an I/O unit.
 * Refresh reads the unit type to settle the module and point, then ReadConfiguration probes the
 * layout, works out the point index and reads the area into the snapshot. BuildRows turns the
 * snapshot into addressed rows. The Chosen functions answer a picker change with row updates,
 * using the snapshot's last module and point type to skip repeats. Gather parses edited texts into
 * a copy of the area. Apply writes the snapshot's area, may spread a new digital point type over
 * the module's block, waits and reads back.
 */
#include "inspect/engine/TlvPointConfigOperations.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "framework/util/ConversionUtils.h"
#include "inspect/engine/FeatureFlows.h"
#include "inspect/engine/PointPaneTexts.h"
#include "memmap/areas/MMValueText.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/UnitTypes.h"

namespace {

// The most name bytes shown in the boxes and the name row.
constexpr std::size_t kShownNameBytes = 50;

// Which value rows BuildRows opens for edits, as worked out by ClassOf.
struct ModuleClass {
    bool digital = false;
    bool analog = false;
    bool analogOutput = false;
    bool analogInput = false;
    bool fixedPointType = false;
    bool loadCell = false;
    bool thermistor = false;
};

// On a type-226 unit every module is analog and only bit 0x80 separates output from input.
// Elsewhere ranges decide: 0 and 222–235 are digital, 1–207 analog, 128–207 analog output.
// Example: 150 is an analog output and 50 an analog input. Load cell and thermistor hold on both
// kinds of unit.
ModuleClass ClassOf(int t, bool type226) {
    ModuleClass c;
    if (type226) {
        c.analog = true;
        c.analogOutput = (t & 0x80) != 0;
        c.analogInput = !c.analogOutput;
    } else {
        c.digital = t == 0 || (t >= 222 && t <= 235);
        c.analog = t >= 1 && t <= 207;
        c.analogOutput = t >= 128 && t <= 207;
        c.analogInput = c.analog && !c.analogOutput;
        c.fixedPointType = t == 8 || t == 10 || t == 72 || t == 73 || t == 82 || t == 83;
    }
    c.loadCell = t == 11 || t == 12;
    c.thermistor = t == 84;
    return c;
}

// Formats one long into a 32-byte buffer; snprintf cuts longer text rather than overrunning it.
std::string Decimal(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A whole decimal number at the start of the text (after blanks); false when there is none, or
// when it does not fit the device's 32-bit word (cut to 32 bits it would write another number).
bool ReadDecimalInteger(const std::string& text, std::int32_t* value) {
    std::size_t i = text.find_first_not_of(" \t");
    // Empty or all-blank text holds no number.
    if (i == std::string::npos) return false;
    const std::size_t start = i;
    // A sign counts only when a digit follows it, so "-" or "+x" is refused.
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    // Parsing starts at the sign and stops at the first non-digit, so "12abc" reads 12.
    const long long number = std::strtoll(text.c_str() + start, nullptr, 10);
    // errno was cleared just before, so ERANGE comes from this call only. Example: "3000000000"
    // fits a long long but is above the int32 maximum and is refused.
    if (errno == ERANGE || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return false;
    *value = static_cast<std::int32_t>(number);
    return true;
}

// The hexadecimal digits after the "0x " of a feature cell; false when there are none or more
// than 32 bits' worth.
bool ReadFeature(const std::string& text, std::uint32_t* value) {
    // The text must be longer than the three prefix characters; what those characters are is not
    // checked.
    if (text.size() <= 3) return false;
    const std::string digits = text.substr(3);
    const std::size_t first = digits.find_first_not_of(" \t");
    // The first non-blank character must be a hex digit, which also keeps out a sign; "0x zz" is
    // refused.
    if (first == std::string::npos || !std::isxdigit(static_cast<unsigned char>(digits[first]))) return false;
    errno = 0;
    const unsigned long long number = std::strtoull(digits.c_str(), nullptr, 16);
    // Example: "0x 1FFFFFFFF" has nine digits, is above the 32-bit maximum and is refused.
    if (errno == ERANGE || number > std::numeric_limits<std::uint32_t>::max()) return false;
    *value = static_cast<std::uint32_t>(number);
    return true;
}

// Drops the leading spaces of a row label for naming a refused row; an all-blank label comes back
// as it is.
std::string Trimmed(const std::string& label) {
    const std::size_t first = label.find_first_not_of(' ');
    return first == std::string::npos ? label : label.substr(first);
}

}  // namespace

int TlvPointConfigOperations::Refresh(TlvFrellIoMemMap4096& client, int m, int p, bool shift, PointConfigSnapshot& s) {
    // Cleared before any read, so a failed unit-type read leaves the snapshot invalid with no unit
    // flags set.
    s.valid = false;
    s.selectPoint = -1;
    s.type88Unit = s.type225Unit = s.type226Unit = false;
    std::uint32_t unitType = 0;
    const int result = client.ReadQuadlet(kUnitTypeAddress, &unitType);
    if (result != kMemMapSuccess) return result;
    s.type88Unit = unitType == 88;
    s.type225Unit = unitType == 225;
    s.type226Unit = unitType == 226;
    // Types 88, 225 and 226 read point 0; a module above 15 becomes 0 except on type 88.
    if (s.type88Unit || s.type225Unit || s.type226Unit) p = 0;
    if (!s.type88Unit && m > 15) m = 0;
    s.module = m;
    s.point = p;
    return ReadConfiguration(client, shift, s);
}

int TlvPointConfigOperations::ReadConfiguration(TlvFrellIoMemMap4096& client, bool shift, PointConfigSnapshot& s) {
    s.valid = false;
    CMM_Point& area = *s.area;
    bool is4096 = false;
    // No answer tells no layout: the read fails rather than show another point.
    if (const int probe = area.ProbeNewLayout(&client, &is4096); !DeviceResponded(probe)) return probe;
    s.layout4096 = is4096;
    // The 4096 layout has 64 points per module and 32 selectable; the older one 4 and 4. The
    // selectable count may shrink below, once the module type is known.
    s.pointsPerModule = is4096 ? 64 : 4;
    s.selectablePoints = is4096 ? 32 : 4;
    const int m = s.module;
    int p = s.point;
    // Example: on type 88 module 6 gives 64 * 1 + 2 = 66; on types 225 and 226 module 3 in the
    // 4096 layout gives 192.
    if (s.type88Unit) s.pointIndex = 64 * (m / 4) + m % 4;
    else if (s.type225Unit || s.type226Unit) s.pointIndex = m * s.pointsPerModule;
    else s.pointIndex = LinearIndex(m, p, s.pointsPerModule);
    area.SetIndex(static_cast<std::uint32_t>(s.pointIndex));
    int result = area.Read(&client);
    // A point type of 0 leads to reading the module type of the module's first point. When the
    // selected point is at or beyond that module's channel count, selectPoint names the last
    // channel (8 channels and point 12 give 7). These extra reads replace the result, so their
    // failure fails the whole read.
    if (DeviceAnswered(result) && area.pointType.value == 0) {
        bool ignored = false;
        result = client.FindPointLayout(TlvFrellIoMemMap4096::kConfigurationProbe, &ignored);
        std::uint32_t firstType = 0;
        if (result == kMemMapSuccess) result = client.ReadModuleType(LinearIndex(m, 0, s.pointsPerModule), &firstType);
        if (result == kMemMapSuccess) {
            const int channels = GetModuleChannelCount(static_cast<int>(firstType), s.selectablePoints, false);
            if (channels > 0 && p >= channels) s.selectPoint = channels - 1;
        }
    }
    if (!DeviceAnswered(result)) return result;

    const int moduleType = area.moduleType.value;
    // Types 225 and 226 offer one point, type 88 keeps the layout's count, and the rest take the
    // module's channel count, which depends on shift.
    if (s.type225Unit || s.type226Unit) s.selectablePoints = 1;
    else if (!s.type88Unit) s.selectablePoints = GetModuleChannelCount(moduleType, s.selectablePoints, shift);
    std::uint32_t units = 0;
    // Fahrenheit only when the units word is read and equals 1; a failed units read does not fail
    // the refresh.
    s.fahrenheit = client.ReadTemperatureUnits(&units) == kMemMapSuccess && units == 1;
    // The Chosen reactions compare against these last values. Apply compares against
    // readPointType, which each read-back renews, so a second Apply of the same type spreads
    // nothing.
    s.lastModuleType = moduleType;
    s.lastPointType = area.pointType.value;
    s.readPointType = area.pointType.value;
    s.valid = true;
    return result;
}

TlvPointConfigOperations::ApplyResult TlvPointConfigOperations::Apply(TlvFrellIoMemMap4096& client,
                                                                      PointConfigSnapshot& s) {
    ApplyResult r;
    CMM_Point& area = *s.area;
    // A failed write ends Apply at once, with the fields the area could not write and no wait or
    // read-back.
    r.code = area.Write(&client);
    if (!DeviceAnswered(r.code)) {
        r.outcome = Outcome::Failed;
        r.fieldsNotWritten = area.NotWritten();
        return r;
    }
    // A 250 ms wait comes before the spread and the read-back.
    m_clock.Sleep(250);
    const auto newType = static_cast<std::uint32_t>(area.pointType.value);
    // A digital type chosen for the point goes to the rest of its block; an Apply that leaves
    // the type as read writes no point it did not read.
    if ((newType & 0x100) != 0 && !s.type88Unit && !s.type225Unit && area.pointType.value != s.readPointType) {
        bool ignored = false;
        // Without an answer the points of the block lie elsewhere: none is written, the write
        // fails with the probe's code.
        if (const int probe = client.FindPointLayout(TlvFrellIoMemMap4096::kConfigurationProbe, &ignored);
            probe != kMemMapSuccess) {
            r.code = probe;
            r.outcome = Outcome::Failed;
            return r;
        }
        // Example: point index 70 with 64 points per module gives 64, so points 64 to 127 except
        // 70 are written.
        const int first = s.pointIndex - s.pointIndex % s.pointsPerModule;
        int lost = 0;
        for (int i = first; i < first + s.pointsPerModule; ++i) {
            if (i == s.pointIndex) continue;
            // After a write the device left unanswered no other is tried: each would wait its own
            // time-out, and the points left are named as not written.
            const int written = lost != 0 ? lost : client.WritePointType(i, newType);
            if (written == kMemMapSuccess) continue;
            // Failures other than a lost connection are recorded and the loop goes on to the next
            // point.
            r.pointTypeNotWritten.push_back(i);
            if (IsMemMapConnectionLoss(written)) lost = written;
        }
        if (lost != 0) {
            // The device is gone: no read-back, the spread counts as a failed write.
            r.code = lost;
            r.outcome = Outcome::NotSpread;
            return r;
        }
    }
    // The read-back passes shift as false. A failed read-back gives NotReadBack with its code,
    // while points listed as not written stay in the result.
    const int read = ReadConfiguration(client, false, s);
    r.outcome = DeviceAnswered(read) ? Outcome::Done : Outcome::NotReadBack;
    if (!DeviceAnswered(read)) r.code = read;
    return r;
}

// The outcome's text, then the fields not written, then any points whose type was not written.
std::string TlvPointConfigOperations::ApplyStatus(const ApplyResult& r) {
    std::string status;
    switch (r.outcome) {
    case Outcome::Done: status = pointpane::CompletionStatus("Point Configuration area last written and read at %c"); break;
    case Outcome::NotReadBack: status = pointpane::kWriteNotReadBack; break;
    case Outcome::Failed:
    case Outcome::NotSpread: status = pointpane::ErrorStatus(true, r.code); break;
    }
    status += feature::NotWrittenText(r.fieldsNotWritten);
    if (r.pointTypeNotWritten.empty()) return status;
    std::string points;
    // Example: points 65 and 66 give "65, 66".
    for (const int p : r.pointTypeNotWritten) points += (points.empty() ? "" : ", ") + std::to_string(p);
    // Every text that names points left unwritten reads as an error.
    const bool error = r.outcome == Outcome::Failed || r.outcome == Outcome::NotSpread;
    // Failed outcomes already read as an error, so only Done and NotReadBack get the "Error:"
    // word. Example: Done with points 65 and 66 ends in " - Error: point type not written to
    // points 65, 66".
    return status + (error ? " - " : " - Error: ") + "point type not written to points " + points;
}

std::string TlvPointConfigOperations::ModuleName(const PointConfigSnapshot& s) {
    const int t = s.area->moduleType.value;
    // A type-226 unit with module type 0 shows "Unknown" rather than the catalogue's name for 0.
    if (s.type226Unit && t == 0) return "Unknown";
    std::string name;
    GetModuleTypeName(t, &name);
    return name;
}

namespace {

std::string PointText(const PointConfigSnapshot& s) {
    std::string text;
    // The description depends on the module type, the point index and the point type together.
    GetPointTypeDescription(s.area->moduleType.value, s.pointIndex, s.area->pointType.value, &text);
    return text;
}

}  // namespace

std::string TlvPointConfigOperations::ModuleBoxText(const PointConfigSnapshot& s) {
    // An unread snapshot shows the heading alone.
    if (!s.valid) return "Module:";
    const std::string name = pointpane::ShownDeviceText(s.area->pointName.value, kShownNameBytes);
    // Types 88 and 225 show the point text in the module box; type 226 puts module, point and name
    // in this one box; other units show only the module type.
    if (s.type88Unit || s.type225Unit) return PointBoxText(s);
    if (s.type226Unit) return "Module:\t" + ModuleName(s) + "\r\nPoint:\t" + PointText(s) + "\r\nName:\t" + name;
    return "Type:\t" + ModuleName(s);
}

std::string TlvPointConfigOperations::PointBoxText(const PointConfigSnapshot& s) {
    // An unread snapshot shows both headings with no values.
    if (!s.valid) return "Point:\r\nFeature:";
    std::string feature;
    GetDigitalFeatureName(static_cast<int>(s.area->pointFeature.value), &feature);
    return "Type:\t" + PointText(s) + "\r\nFeature:\t" + feature + "\r\nName:\t" +
           pointpane::ShownDeviceText(s.area->pointName.value, kShownNameBytes);
}

std::vector<PointConfigRow> TlvPointConfigOperations::BuildRows(const PointConfigSnapshot& s,
                                                               const CSteinhartList& curves) {
    // Rows come in a fixed order: the all-points fields, the analog fields, the load cell fields,
    // then the thermistor block. A field becomes a row only when the area marks it valid; rows
    // with edit kind 7 also carry a choices list.
    const CMM_Point& a = *s.area;
    const auto& t = a.addressTable;
    const auto n = static_cast<std::uint32_t>(s.pointIndex);
    // Each address is the field's base from the table plus a stride times the point index.
    // Example: a stride of 0x80 and point 3 add 0x180 to every base.
    const std::uint32_t rec = t[CMM_Point::kRecordStride] * n;
    // Clamps use the record stride in the 4096 layout and their own stride otherwise.
    const std::uint32_t clamp = s.layout4096 ? rec : t[CMM_Point::kClampStride] * n;
    const std::uint32_t loadCell = t[CMM_Point::kLoadCellStride] * n;
    const int moduleType = a.moduleType.value;
    const ModuleClass c = ClassOf(moduleType, s.type226Unit);
    const bool editable = c.digital || c.analog;
    // Output point types open the watchdog rows; on type-226 units they stay closed.
    const bool output = !s.type226Unit && IsOutputPointType(a.pointType.value);
    using K = PointConfigRowKind;

    std::vector<PointConfigRow> rows;
    auto heading = [&](const char* address, const char* label) {
        PointConfigRow row;
        row.address = address;
        row.label = label;
        rows.push_back(row);
    };
    auto add = [&](K kind, std::uint32_t address, const char* label, std::string value, int editKind) -> PointConfigRow& {
        PointConfigRow row;
        row.kind = kind;
        row.address = pointpane::RowAddressText(address);
        row.label = label;
        row.value = std::move(value);
        row.editKind = editKind;
        rows.push_back(row);
        return rows.back();
    };
    auto f3 = [](const MMValue<float>& v) { return pointpane::FloatText(v.value, 3); };

    heading(" ", "ALL POINTS");
    // Hidden on types 88 and 225; only a type-226 unit gets a module picker that notifies on
    // change.
    if (!s.type88Unit && !s.type225Unit && a.moduleType.valid) {
        PointConfigRow& row = add(K::ModuleType, t[CMM_Point::kModuleTypeAddress] + rec, "    Module Type", ModuleName(s),
                                  s.type226Unit ? 7 : 0);
        if (s.type226Unit) {
            row.choices = PointConfigChoices::Modules;
            row.notify = true;
        }
    }
    if (a.pointType.valid) {
        // Modules with a fixed point type, and type-226 units, whose point type follows the
        // module, get no point-type picker.
        const bool choose = editable && !c.fixedPointType && !s.type226Unit;
        PointConfigRow& row = add(K::PointType, t[CMM_Point::kPointTypeAddress] + rec, "    Point Type",
                                  s.type226Unit && moduleType == 0 ? std::string("Unknown") : PointText(s), choose ? 7 : 0);
        if (choose) {
            row.choices = PointConfigChoices::PointTypes;
            row.notify = true;
        }
    }
    if (a.pointFeature.valid) {
        char feature[16];
        // Example: feature 0x1F shows as "0x 0000001F", the form ReadFeature takes back. It opens
        // for edits only on an editable module of type 0.
        std::snprintf(feature, sizeof feature, "0x %8.8X", a.pointFeature.value);
        add(K::Feature, t[CMM_Point::kFeatureAddress] + rec, "    Point Feature", feature,
            editable && moduleType == 0 ? 2 : 0);
    }
    if (a.watchdogValue.valid)
        add(K::WatchdogValue, t[CMM_Point::kWatchdogValueAddress] + rec, "    Watchdog Output Value", f3(a.watchdogValue),
            output ? 1 : 0);
    if (a.watchdogEnabled.valid) {
        PointConfigRow& row = add(K::WatchdogEnabled, t[CMM_Point::kWatchdogEnabledAddress] + rec, "    Watchdog Enabled",
                                  a.watchdogEnabled.value ? "Enabled" : "Disabled", output ? 7 : 0);
        if (output) row.choices = PointConfigChoices::Watchdog;
    }
    if (a.pointName.valid) {
        PointConfigRow& row = add(K::Name, t[CMM_Point::kNameAddress] + rec, "    Point Name",
                                  pointpane::ShownDeviceText(a.pointName.value, kShownNameBytes), editable ? 1 : 0);
        row.parameter = s.layout4096 ? 50 : 15;
    }
    heading(" ", "ANALOG ONLY");
    struct FloatRow {
        K kind;
        const MMValue<float>& value;
        std::uint32_t address;
        const char* label;
        int decimals;
        bool editable;
    };
    // Offset, gain and filter weight open on analog inputs, the scaled units on any analog module,
    // and the clamps on analog outputs at the clamp offset.
    const FloatRow floats[] = {
        {K::Offset, a.offset, t[CMM_Point::kOffsetAddress] + rec, "    Offset", 5, c.analogInput},
        {K::Gain, a.gain, t[CMM_Point::kGainAddress] + rec, "    Gain", 5, c.analogInput},
        {K::UpperScaled, a.upperScaledUnits, t[CMM_Point::kUpperScaledAddress] + rec, "    Upper Scaled Units", 3, c.analog},
        {K::LowerScaled, a.lowerScaledUnits, t[CMM_Point::kLowerScaledAddress] + rec, "    Lower Scaled Units", 3, c.analog},
        {K::FilterWeight, a.filterWeight, t[CMM_Point::kFilterWeightAddress] + rec, "    Filter Weight (0=disable)", 3,
         c.analogInput},
        {K::UpperClamp, a.upperClamp, t[CMM_Point::kUpperClampAddress] + clamp, "    Upper Clamp", 3, c.analogOutput},
        {K::LowerClamp, a.lowerClamp, t[CMM_Point::kLowerClampAddress] + clamp, "    Lower Clamp", 3, c.analogOutput},
    };
    for (const FloatRow& f : floats) {
        if (f.value.valid)
            add(f.kind, f.address, f.label, pointpane::FloatText(f.value.value, f.decimals), f.editable ? 1 : 0);
    }
    // Only a point whose index is a multiple of 4 shows the load cell rows: index 8 does, 9 does
    // not.
    if (c.loadCell && s.pointIndex % 4 == 0) {
        if (a.loadCellFastSettleLevel.valid)
            add(K::FastSettle, t[CMM_Point::kLoadCellFastSettleAddress] + loadCell, "    Load Cell Fast Settle Level",
                Decimal("%ld", a.loadCellFastSettleLevel.value), 1);
        if (a.loadCellFilterWeight.valid)
            add(K::LoadCellFilter, t[CMM_Point::kLoadCellFilterWeightAddress] + loadCell, "    Load Cell Filter Weight",
                Decimal("%ld", a.loadCellFilterWeight.value), 1);
    }
    if (c.thermistor) {
        heading("", "QM-134");
        PointConfigRow curve;
        curve.kind = K::Curve;
        curve.label = "Thermistor Curve";
        const auto& e = a.extendedParameters;
        // The curve row names the list entry whose coefficients equal the four extended
        // parameters, or "Unknown"; the row has no address.
        const SteinhartCurve* match = curves.FindByCoefficients(e[0].value, e[1].value, e[2].value, e[3].value);
        curve.value = match ? std::string(match->name.GetString()) : std::string("Unknown");
        curve.editKind = 7;
        curve.notify = true;
        curve.choices = PointConfigChoices::Curves;
        rows.push_back(curve);
        static const char* const kLabels[4] = {
            "    Steinhart-Hart Coefficient A", "    Steinhart-Hart Coefficient B", "    Steinhart-Hart Coefficient K",
            "    Steinhart-Hart Coefficient C"};
        for (int k = 0; k < 4; ++k) {
            if (!e[static_cast<std::size_t>(k)].valid) continue;
            // Each coefficient row records its parameter slot k so that Gather and CurveChosen
            // reach the same parameter.
            add(K::Coefficient, t[CMM_Point::kExtended1Address + k] + rec, kLabels[k],
                pointpane::ExponentText(e[static_cast<std::size_t>(k)].value), 1)
                .coefficient = k;
        }
    }
    return rows;
}

std::string TlvPointConfigOperations::VoltageCurrentQuestion(int moduleType, int oldType, int newType) {
    // Only module 207 asks: types 144–147 are voltage and 148–149 current. Example: 145 to 148
    // asks about Voltage to Current; any other change returns an empty text.
    if (moduleType != 207) return {};
    const bool oldVoltage = oldType >= 144 && oldType <= 147, newVoltage = newType >= 144 && newType <= 147;
    const bool oldCurrent = oldType == 148 || oldType == 149, newCurrent = newType == 148 || newType == 149;
    if (oldVoltage && newCurrent) return "Are you sure you want to change the point type from Voltage to Current?";
    if (oldCurrent && newVoltage) return "Are you sure you want to change the point type from Current to Voltage?";
    return {};
}

bool TlvPointConfigOperations::Gather(const PointConfigSnapshot& s, const std::vector<PointConfigRow>& rows,
                                      const std::vector<std::string>& texts, const std::vector<bool>& edited,
                                      CMM_Point* out, std::string* badRow) {
    *out = *s.area;
    using K = PointConfigRowKind;
    const int moduleType = s.area->moduleType.value;
    std::string moduleText;
    bool moduleEdited = false;
    // The module row's text is found first because a type-226 point-type row may need it; rows
    // past the shorter of rows and texts are not looked at.
    for (std::size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        if (rows[i].kind == K::ModuleType) {
            moduleText = texts[i];
            moduleEdited = i < edited.size() && edited[i];
        }
    }
    // The first refused row ends Gather with false, leaving out partly filled, and names that row
    // by its trimmed label.
    auto refuse = [&](const PointConfigRow& row) {
        *badRow = Trimmed(row.label);
        return false;
    };
    for (std::size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        const PointConfigRow& row = rows[i];
        const std::string& text = texts[i];
        const bool changed = i < edited.size() && edited[i];
        // On a single-point unit a new module choice decides the point type as well.
        const bool typeChanged = changed || (row.kind == K::PointType && s.type226Unit && moduleEdited);
        // Taken by what changed, not by the row's edit kind: an edit reaction changes kinds and values
        // after the rows were built (the watchdog rows of a point that became an output open for
        // edits, those of one that became an input are reset and closed; a type-226 unit's point
        // type follows its module), and only the user's edits and those reactions change a value.
        if (row.kind == K::Heading || row.kind == K::ModuleType || row.kind == K::Curve) continue;
        if (!typeChanged) continue;
        float number = 0;
        switch (row.kind) {
        case K::PointType: {
            int code = GetPointTypeFromLabel(moduleType, text);
            // On type 226 a label not found as a point type is taken as a module name from the
            // module row, which sets the module type as well.
            if (code == -1 && s.type226Unit) {
                code = GetModuleTypeFromName(moduleText);
                out->moduleType.value = code;
            }
            if (code == -1) return refuse(row);
            out->pointType.value = code;
            break;
        }
        case K::Feature: {
            std::uint32_t feature = 0;
            if (!ReadFeature(text, &feature)) return refuse(row);
            out->pointFeature.value = feature;
            break;
        }
        case K::WatchdogValue:
            if (!pointpane::ReadDecimalFloat(text, &number)) return refuse(row);
            out->watchdogValue.value = number;
            break;
        // Any text other than "Enabled" counts as disabled and is never refused.
        case K::WatchdogEnabled: out->watchdogEnabled.value = text == "Enabled"; break;
        case K::Name: out->pointName.value = text; break;
        case K::FastSettle:
        case K::LoadCellFilter: {
            std::int32_t value = 0;
            if (!ReadDecimalInteger(text, &value)) return refuse(row);
            (row.kind == K::FastSettle ? out->loadCellFastSettleLevel : out->loadCellFilterWeight).value = value;
            break;
        }
        default: {
            // Every remaining row kind holds a decimal float; kinds without a field here read and
            // drop it.
            if (!pointpane::ReadDecimalFloat(text, &number)) return refuse(row);
            const float value = number;
            switch (row.kind) {
            case K::Offset: out->offset.value = value; break;
            case K::Gain: out->gain.value = value; break;
            case K::UpperScaled: out->upperScaledUnits.value = value; break;
            case K::LowerScaled: out->lowerScaledUnits.value = value; break;
            case K::FilterWeight: out->filterWeight.value = value; break;
            case K::UpperClamp: out->upperClamp.value = value; break;
            case K::LowerClamp: out->lowerClamp.value = value; break;
            case K::Coefficient: out->extendedParameters[static_cast<std::size_t>(row.coefficient)].value = value; break;
            default: break;
            }
        }
        }
    }
    return true;
}

std::vector<PointConfigUpdate> TlvPointConfigOperations::ModuleTypeChosen(PointConfigSnapshot& s, const std::string& text) {
    using K = PointConfigRowKind;
    const int code = GetModuleTypeFromName(text);
    // An unknown name resets the module, point type and scaled rows and leaves lastModuleType as
    // it was.
    if (code == -1) {
        return {{K::ModuleType, 0, "Unknown"}, {K::PointType, 0, "Unknown"}, {K::UpperScaled, 0, "0.0"},
                {K::LowerScaled, 0, "0.0"}};
    }
    std::vector<PointConfigUpdate> updates;
    // Choosing the module already recorded changes nothing.
    if (code == s.lastModuleType) return updates;
    s.lastModuleType = code;
    if (code != 0) {
        std::string description;
        // The module code is also passed as the point type for the description.
        GetPointTypeDescription(code, 0, code, &description);
        updates.push_back({K::PointType, 0, description});
    }
    float minimum = 0, maximum = 0;
    if (GetLegacyPointTypeRange(code, s.fahrenheit, &minimum, &maximum)) {
        // Example: a maximum of 100 shows as "100.000".
        updates.push_back({K::UpperScaled, 0, pointpane::FormatNumber("%0.3f", maximum)});
        updates.push_back({K::LowerScaled, 0, pointpane::FormatNumber("%0.3f", minimum)});
    }
    return updates;
}

std::vector<PointConfigUpdate> TlvPointConfigOperations::PointTypeChosen(PointConfigSnapshot& s, const std::string& text,
                                                                         const TlvAnalogModuleDefinitionList* inputs,
                                                                         const TlvAnalogModuleDefinitionList* outputs) {
    using K = PointConfigRowKind;
    std::vector<PointConfigUpdate> updates;
    // Taken before lastPointType changes, so the watchdog rows change only on a switch between
    // input and output.
    const bool wasOutput = IsOutputPointType(s.lastPointType);
    const int moduleType = s.area->moduleType.value;
    const int code = GetPointTypeFromLabel(moduleType, text);
    if (code == s.lastPointType) return updates;
    s.lastPointType = code;
    float minimum = 0, maximum = 0;
    // Module type 0 gets no range; modules below 128 look in the input list and the others in the
    // output list.
    if (moduleType != 0 &&
        GetPointTypeRange(moduleType, code, s.fahrenheit, moduleType < 128 ? inputs : outputs, &minimum, &maximum)) {
        updates.push_back({K::UpperScaled, 0, pointpane::FormatNumber("%0.3f", maximum)});
        updates.push_back({K::LowerScaled, 0, pointpane::FormatNumber("%0.3f", minimum)});
    }
    const bool isOutput = IsOutputPointType(code);
    if (isOutput != wasOutput) {
        if (isOutput) {
            // Becoming an output opens the watchdog rows; becoming an input resets them to "0.0"
            // and "Disabled" and closes them.
            updates.push_back({K::WatchdogValue, 0, "", 1});
            updates.push_back({K::WatchdogEnabled, 0, "", 7});
        } else {
            updates.push_back({K::WatchdogValue, 0, "0.0", 0});
            updates.push_back({K::WatchdogEnabled, 0, "Disabled", 0});
        }
    }
    return updates;
}

std::vector<PointConfigUpdate> TlvPointConfigOperations::CurveChosen(const std::string& text, const CSteinhartList& curves,
                                                                     std::string* currentCurve) {
    using K = PointConfigRowKind;
    const SteinhartCurve* curve = curves.FindByName(TlvTalvaneString(text));
    // An unknown name or the curve already current gives no updates; otherwise the curve row and
    // coefficients 0 to 3 take the curve's a, b, c and d.
    if (!curve || *currentCurve == curve->name.GetString()) return {};
    *currentCurve = curve->name.GetString();
    return {{K::Curve, 0, *currentCurve},
            {K::Coefficient, 0, pointpane::ExponentText(curve->a)},
            {K::Coefficient, 1, pointpane::ExponentText(curve->b)},
            {K::Coefficient, 2, pointpane::ExponentText(curve->c)},
            {K::Coefficient, 3, pointpane::ExponentText(curve->d)}};
}
