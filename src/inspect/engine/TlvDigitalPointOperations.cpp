/*
 * Reads one digital point of a device memory map into a DigitalPointSnapshot and runs the point's
 * on, off, counter and latch commands. Refresh works out the unit type, module type, point type,
 * feature and name, falling back from the 4096-point records to the 64-point ones when the device
 * refuses, and then ReadValues fills s.values. For high-density modules those values come from the
 * module's bit masks and counter array; otherwise they come from the standard point area. Run
 * sends a command to the address CommandAddresses gives, sleeps 250 on m_clock and reads the
 * values back. ValueRows, ModuleBoxText and PointBoxText turn a snapshot into the pane's texts,
 * and Classify keeps the input and output flags in step with whether the last read succeeded.
 */
#include "inspect/engine/TlvDigitalPointOperations.h"

#include <cstdio>

#include "definitions/ModuleCatalogue.h"
#include "definitions/ModuleRangeTables.h"
#include "framework/util/ConversionUtils.h"
#include "inspect/engine/PointPaneTexts.h"
#include "memmap/areas/CMM_HighDensityDigital.h"
#include "memmap/client/DeviceErrorText.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/UnitTypes.h"

namespace {

constexpr std::uint32_t kRecords4096 = mmaddr::kPointRecords4096;
constexpr std::uint32_t kRecords64 = mmaddr::kPointRecords64;
constexpr std::uint32_t kArea = mmaddr::kDigitalPointArea64;
constexpr std::uint32_t kCommands = mmaddr::kDigitalPointWrite64;
constexpr std::uint32_t kClears = mmaddr::kDigitalClears64;
constexpr std::uint32_t kHddCounters = mmaddr::kHddCounters;
constexpr std::size_t kShownNameBytes = 50;

bool Ok(int result) { return result == kMemMapSuccess; }

// Unit types whose points get no counter rows in ValueRows.
bool WithoutCounters(std::uint32_t unitType) {
    switch (unitType) {
    case 88: case 98: case 102: case 112: case 116: case 120: return true;
    default: return false;
    }
}

std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }

}  // namespace

// Module types treated as high-density inputs: Refresh gives them point type 256 and feature 1
// without reading a point record.
bool TlvDigitalPointOperations::IsHighDensityInput(std::uint32_t t) {
    return t == 222 || t == 224 || (t >= 227 && t <= 235);
}

// Module types treated as high-density outputs: Refresh gives them point type 384 without reading
// a point record.
bool TlvDigitalPointOperations::IsHighDensityOutput(std::uint32_t t) { return t == 223 || t == 225 || t == 226; }

int TlvDigitalPointOperations::Refresh(TlvFrellIoMemMap& client, int m, int p, DigitalPointSnapshot& s) {
    // Cleared first so that a failure at any later step leaves the snapshot marked as unread; m
    // and p are the requested module and point and may be clamped below.
    s.valid = false;
    s.refreshed = false;
    s.selectPoint = -1;
    s.unitTypeRead = s.pickersKnown = false;
    s.type88Unit = s.type225Unit = false;
    std::uint32_t unitType = 0;
    // The unit type lays out the records: a refusal is no special type, no answer is no layout.
    const int typeProbe = client.ReadQuadlet(kUnitTypeAddress, &unitType);
    // Only a request the device does not answer stops here; a refusal leaves unitTypeRead false
    // and countersShown unchanged.
    if (!DeviceResponded(typeProbe)) return Fail(s, typeProbe);
    if (Ok(typeProbe)) {
        s.unitTypeRead = true;
        s.countersShown = !WithoutCounters(unitType);
        s.type88Unit = unitType == 88;
        s.type225Unit = unitType == 225;
        // With the unit type known, type 88 and 225 units force point 0, and only type 88 keeps a
        // module number above 15.
        if (s.type88Unit || s.type225Unit) p = 0;
        if (!s.type88Unit && m > 15) m = 0;
    }
    s.module = m;
    s.point = p;

    std::uint32_t moduleType = 0;
    // The module type is read from the module's first 64-point record, at 64 * m on type 88 units
    // and at 256 * m (4 * m records of 64 bytes) otherwise.
    int result = client.ReadQuadlet(kRecords64 + (s.type88Unit ? 64 : 256) * U(m), &moduleType);
    if (!Ok(result)) return Fail(s, result);
    s.moduleType = moduleType;
    s.selectablePoints = GetModuleChannelCount(static_cast<int>(moduleType), s.selectablePoints, false);

    // Record numbers in the 4096-point and the 64-point layout.
    const auto j = [&] { return s.type88Unit ? U(64 * (m / 4) + m % 4) : U(64 * m + p); };
    const auto k = [&] { return s.type88Unit ? U(m) : U(4 * m + p); };
    s.feature = 0;
    if (IsHighDensityInput(moduleType)) {
        s.pointType = 256;
        s.feature = 1;
    } else if (IsHighDensityOutput(moduleType)) {
        s.pointType = 384;
    } else {
        std::uint32_t type = 0, feature = 0;
        // The 64-point record stands in when the device refuses the 4096-point one; a request it
        // does not answer tells no layout.
        result = client.ReadQuadlet(kRecords4096 + 4 + 192 * j(), &type);
        if (Ok(result)) result = client.ReadQuadlet(kRecords4096 + 8 + 192 * j(), &feature);
        if (!DeviceResponded(result)) return Fail(s, result);
        if (!Ok(result)) {
            result = client.ReadQuadlet(kRecords64 + 4 + 64 * k(), &type);
            if (Ok(result)) result = client.ReadQuadlet(kRecords64 + 8 + 64 * k(), &feature);
            if (!Ok(result)) return Fail(s, result);
        }
        s.pointType = type;
        s.feature = feature;
    }

    // Only type-0 points are clamped to the module's last selectable point, which selectPoint
    // reports (otherwise -1): p = 7 with 4 selectable points becomes 3.
    if (s.pointType == 0 && p >= s.selectablePoints && s.selectablePoints > 0) {
        p = s.selectablePoints - 1;
        s.point = p;
        s.selectPoint = p;
    }

    // 51 bytes leave a zero after a 50-byte name; the fallback zeroes the first 16 bytes and reads
    // 15, so name[15] still ends that name.
    char name[51] = {};
    result = client.ReadBlock(kRecords4096 + 0x30 + 192 * j(), 50, name);
    if (!DeviceResponded(result)) return Fail(s, result);
    if (!Ok(result)) {
        std::fill(name, name + 16, '\0');
        result = client.ReadBlock(kRecords64 + 0x30 + 64 * k(), 15, name);
        if (!Ok(result)) return Fail(s, result);
    }
    s.name.assign(name, std::find(name, name + 50, '\0'));

    // Latch rows appear for high-density inputs and for point types 0 and 256.
    s.latchesShown = IsHighDensityInput(moduleType) || s.pointType == 0 || s.pointType == 256;
    s.highDensity = IsHighDensity(moduleType);
    // The index into the standard point area: the module itself on type 88 units, otherwise
    // LinearIndex with 4 points per module.
    s.pointIndex = s.type88Unit ? m : LinearIndex(m, p, 4);
    s.pickersKnown = true;

    result = ReadValues(client, s);
    if (!Ok(result)) return Fail(s, result);
    Classify(true, s);
    s.valid = true;
    s.refreshed = true;
    return result;
}

// Clears the direction flags and returns the device result unchanged.
int TlvDigitalPointOperations::Fail(DigitalPointSnapshot& s, int result) {
    Classify(false, s);
    return result;
}

int TlvDigitalPointOperations::ReadValues(TlvFrellIoMemMap& client, DigitalPointSnapshot& s) const {
    // On high-density modules one read covers the whole module; only the low 32 bits of each mask
    // word are tested at bit point & 31, values[3] is 1 for inputs and 0 otherwise, and values[4]
    // is counter entry point & 63.
    if (!s.highDensity) return client.ReadDigitalPointArea(s.pointIndex, s.values);
    CMM_HighDensityDigital area(s.module);
    const int result = area.Read(&client);
    if (!Ok(result)) return result;
    const std::uint32_t mask = 1u << (s.point & 31);
    const auto bit = [&](const MMValue<std::uint64_t>& word) {
        return (static_cast<std::uint32_t>(word.value) & mask) != 0 ? 1u : 0u;
    };
    s.values[0] = bit(area.pointStates);
    s.values[1] = bit(area.onLatches);
    s.values[2] = bit(area.offLatches);
    s.values[3] = IsHighDensityInput(s.moduleType) ? 1 : 0;
    s.values[4] = static_cast<std::uint32_t>(area.counters[static_cast<std::size_t>(s.point & 63)].value);
    return result;
}

void TlvDigitalPointOperations::Classify(bool valid, DigitalPointSnapshot& s) const {
    s.input = s.output = s.highDensityInput = false;
    // The flags stay false after a failed read and for module types that are neither 0 nor
    // high-density; point types 0 and 256 count as inputs and 384 as an output.
    if (!valid || !(s.moduleType == 0 || IsHighDensity(s.moduleType))) return;
    s.highDensityInput = IsHighDensityInput(s.moduleType);
    s.input = s.pointType == 0 || s.pointType == 256;
    s.output = s.pointType == 384;
}

DigitalCommandAddresses TlvDigitalPointOperations::CommandAddresses(const DigitalPointSnapshot& s) {
    const std::uint32_t i = U(s.pointIndex);
    // Seven addresses, indexed in Run by the command: 0 and 1 turn the point on and off, 4 clears
    // the counter, and 5 and 6 clear the on- and off-latches. Standard commands are 64 bytes apart
    // per point, and the three clear banks are 0x100 apart with 4 bytes per point.
    DigitalCommandAddresses a{kCommands + 64 * i,     kCommands + 4 + 64 * i, kCommands + 8 + 64 * i,
                              kCommands + 0x0C + 64 * i, kClears + 4 * i,     kClears + 0x100 + 4 * i,
                              kClears + 0x200 + 4 * i};
    // High-density modules keep entries 2 and 3 at their standard addresses and replace the others
    // with module-wide mask commands.
    if (s.highDensity) {
        using Hdd = CMM_HighDensityDigital;
        a[0] = Hdd::MaskCommandAddress(Hdd::MaskCommand::TurnOn, s.module);
        a[1] = Hdd::MaskCommandAddress(Hdd::MaskCommand::TurnOff, s.module);
        a[4] = Hdd::CounterClearAddress(s.module, s.point);
        a[5] = Hdd::MaskCommandAddress(Hdd::MaskCommand::ClearOnLatches, s.module);
        a[6] = Hdd::MaskCommandAddress(Hdd::MaskCommand::ClearOffLatches, s.module);
    }
    return a;
}

TlvDigitalPointOperations::Outcome TlvDigitalPointOperations::Run(TlvFrellIoMemMap& client, Command command,
                                                                  DigitalPointSnapshot& s, int* code) {
    const DigitalCommandAddresses a = CommandAddresses(s);
    const auto index = static_cast<std::size_t>(command);
    const std::uint32_t mask = 1u << (s.point & 31);
    int result = kMemMapSuccess;
    std::uint32_t ignored = 0;
    switch (command) {
    case Command::TurnOn:
    // High-density on and off writes carry the point's bit mask; on standard points, counter and
    // latch clears are done by reading the address.
    case Command::TurnOff: result = client.WriteQuadlet(a[index], s.highDensity ? mask : 1); break;
    case Command::CounterOn:
    case Command::CounterOff: result = client.WriteQuadlet(a[index], 1); break;
    case Command::ClearCounter: result = client.ReadQuadlet(a[index], &ignored); break;
    case Command::ClearOnLatch:
    case Command::ClearOffLatch:
        result = s.highDensity ? client.WriteQuadlet(a[index], mask) : client.ReadQuadlet(a[index], &ignored);
        break;
    }
    *code = result;
    // Cleared before the result is checked, so the snapshot stays marked unread until the
    // read-back succeeds.
    s.valid = false;
    if (!Ok(result)) {
        Classify(false, s);
        return Outcome::Failed;
    }
    // Runs only after a successful command; NotReadBack means the command went through but the new
    // values could not be read.
    m_clock.Sleep(250);
    if (!Ok(ReadValues(client, s))) {
        Classify(false, s);
        return Outcome::NotReadBack;
    }
    Classify(true, s);
    s.valid = true;
    return Outcome::Done;
}

std::vector<DigitalValueRow> TlvDigitalPointOperations::ValueRows(const DigitalPointSnapshot& s) {
    const std::uint32_t i = U(s.pointIndex), m = U(s.module), p = U(s.point);
    using Hdd = CMM_HighDensityDigital;
    auto address = [&](std::uint32_t standard, std::uint32_t highDensity) {
        // A row shows the standard-area address or the high-density one, whichever layout the
        // snapshot uses.
        return pointpane::RowAddressText(s.highDensity ? highDensity : standard);
    };
    auto onOff = [](std::uint32_t v) { return std::string(v != 0 ? "ON" : "OFF"); };
    std::vector<DigitalValueRow> rows{
        {" ", "STATUS", ""},
        {address(kArea + 64 * i, Hdd::StatusWordAddress(s.module, 0)), "    Point State", onOff(s.values[0])},
    };
    if (s.latchesShown) {
        rows.push_back({" ", "LATCHES", ""});
        rows.push_back({address(kArea + 4 + 64 * i, Hdd::StatusWordAddress(s.module, 1)), "    On-Latch", onOff(s.values[1])});
        rows.push_back({address(kArea + 8 + 64 * i, Hdd::StatusWordAddress(s.module, 2)), "    Off-Latch", onOff(s.values[2])});
        if (s.countersShown) {
            // High-density counter address, 256 bytes per module and 4 per point: module 1, point
            // 2 gives kHddCounters + 264.
            const std::uint32_t counter = kHddCounters + 256 * m + 4 * p;
            const unsigned low = s.feature & 0xFF;
            // When the feature's low byte is 4 or 0x41, the counter is shown signed; otherwise it
            // is shown unsigned.
            const bool quadrature = low == 4 || low == 0x41;
            // 16 bytes hold any 32-bit value in %d or %u.
            char data[16];
            if (quadrature) std::snprintf(data, sizeof data, "%d", static_cast<std::int32_t>(s.values[4]));
            else std::snprintf(data, sizeof data, "%u", s.values[4]);
            rows.push_back({" ", "COUNTER", ""});
            rows.push_back({address(kArea + 0x0C + 64 * i, counter), "    Active",
                            std::to_string(static_cast<std::int32_t>(s.values[3]))});
            rows.push_back({address(kArea + 0x10 + 64 * i, counter), "    Data", data});
        }
    }
    return rows;
}

std::string TlvDigitalPointOperations::ModuleBoxText(const DigitalPointSnapshot& s) {
    // Before a valid refresh only the labels appear.
    if (!s.valid) return "Module:";
    // Type 88 and 225 units show the point box text in the module box as well.
    if (s.type88Unit || s.type225Unit) return PointBoxText(s);
    std::string name;
    GetModuleTypeName(static_cast<int>(s.moduleType), &name);
    return "Type:\t" + name;
}

std::string TlvDigitalPointOperations::PointBoxText(const DigitalPointSnapshot& s) {
    if (!s.valid) return "Point:\r\nFeature:";
    std::string type, feature;
    GetPointTypeDescription(static_cast<int>(s.moduleType), s.point, static_cast<int>(s.pointType), &type);
    GetDigitalFeatureName(static_cast<int>(s.feature), &feature);
    // The name is shortened to kShownNameBytes by ShownDeviceText.
    return "Type:\t" + type + "\r\nFeature:\t" + feature + "\r\nName:\t" + pointpane::ShownDeviceText(s.name, kShownNameBytes);
}
