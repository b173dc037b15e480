/*
 * Turns the configuration image stored in a device into a new I/O unit and its points in the tag
 * database. ReadUnitImage opens the connection and reads the unit type code, watchdog time,
 * temperature units and the image's address/hex entries into a UnitImage. CreateUnitFromImage
 * builds a preset unit from that image and the connection and lets the user edit it. It then
 * fetches the created unit back from the store and feeds each image entry to PointBuilder.
 * PointBuilder decodes the point-record entries into digital or analog points. It checks each one
 * against the unit's type and the points already placed, and counts points, module slots and
 * skipped records in the report.
 */
#include "tools/engine/UnitFromImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <cstdio>
#include <cstring>
#include <memory>

#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDefinitionStore.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "framework/util/ConversionUtils.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceOperation.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitChecks.h"
#include "model/IoUnitEditing.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"
#include "memmap/client/DeviceAddresses.h"

namespace {

constexpr std::uint32_t kWatchdogAddress = mmaddr::kWatchdogTime;
constexpr std::uint32_t kTemperatureAddress = mmaddr::kTemperatureUnits;
// This is the length word the image area holds when no image is stored, and ReadImage returns 3
// for it.
constexpr std::uint32_t kNoImage = 0xFFFFFFFF;
// Point configuration entries: 16 modules of 64 records of 192 bytes, or one of 64-byte records.
constexpr std::uint32_t kPointsBase = mmaddr::kPointRecords4096;
// This is the distance between two modules' record blocks: 64 records of 192 bytes each make 12288
// bytes, which is 0x3000.
constexpr std::uint32_t kModuleStride = 0x3000;
constexpr int kModules = 16;
constexpr std::uint32_t kPoints64Base = mmaddr::kPointRecords64;
// Every digital point is created with this definition id.
constexpr int kGenericDigitalPoint = 699;
// Longest name kept from a 192-byte record; kMaxName64 is the limit for a 64-byte record.
constexpr std::size_t kMaxName = 50;
constexpr std::size_t kMaxName64 = 15;

// Maps the unit type code read from the device to the single type bit the definitions use, and
// several codes can share one bit.
const struct {
    std::uint32_t code;
    std::uint32_t bit;
} kUnitTypeBits[] = {
    {0x98, 0x80000},   {0x94, 0x80000},   {0x9F, 0x80000},   {0x97, 0x40000},    {0x93, 0x200000},
    {0x92, 0x100000},  {0x8C, 0x400000},  {0x83, 0x800000},  {0x7A, 0x10000000}, {0x68, 0x10000000},
    {0x78, 0x20000000}, {0x66, 0x20000000}, {0x76, 0x10},    {0x72, 0x10},       {0x74, 0x20},
    {0x70, 0x20},      {0x64, 0x100},     {0x62, 0x200},     {0x4E, 0x80000000},
};

// Big-endian read: bytes 12 34 56 78 give 0x12345678. The caller must keep at + 3 inside data.
std::uint32_t Word(const std::vector<std::uint8_t>& data, std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
           data[at + 3];
}

// The word's bits are copied into a float rather than converted, so the word 0x3F800000 reads as
// 1.0.
float FloatAt(const std::vector<std::uint8_t>& data, std::size_t at) {
    const std::uint32_t bits = Word(data, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A name field: up to the first NUL, at most limit characters, control characters made '_'
// (a tag database file cannot hold them).
std::string NameField(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t field, std::size_t limit) {
    std::string name;
    // The loop stops at the field's width even when there is no NUL. It also stops at limit
    // characters when the field is wider, so a 51-byte field keeps at most 50.
    for (std::size_t i = 0; i < field && name.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(data[at + i]);
        if (c == 0) break;
        name += c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c);
    }
    return name;
}

// One point record of an image.
struct PointRecord {
    std::uint32_t moduleType;
    // 0 or all ones marks an unused record, 0x100 and 0x180 mark digital records, and any other
    // value is analog, with 0x83 to 0xA9 read as outputs.
    std::uint32_t pointType;
    // Holds the feature bits of a digital input; only those within the input feature mask are
    // used.
    std::uint32_t feature;
    float offset, gain, upperScaled, lowerScaled, filter, watchdogValue;
    std::uint32_t watchdogEnable;
    std::string name;
};

// Both record sizes share the same offsets up to the name at byte 48. The name field is 51 bytes
// kept to 50 characters in a 192-byte record, and 16 bytes kept to 15 in a 64-byte one.
PointRecord ReadRecord(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t size) {
    // Any size other than 192 is read with the 64-byte name layout.
    const bool wide = size == 192;
    return {Word(data, at),
            Word(data, at + 4),
            Word(data, at + 8),
            FloatAt(data, at + 12),
            FloatAt(data, at + 16),
            FloatAt(data, at + 20),
            FloatAt(data, at + 24),
            FloatAt(data, at + 28),
            FloatAt(data, at + 36),
            Word(data, at + 40),
            NameField(data, at + 48, wide ? 51 : 16, wide ? kMaxName : kMaxName64)};
}

// A digital point's watchdog state: the record's value truncated to a whole number. NaN, an
// infinity or a value beyond the int range names no state.
std::optional<std::int32_t> WatchdogState(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2. The range check is done in
    // double, where both int32 limits are exact, so 2147483648.0 is refused instead of overflowing
    // the cast.
    const double whole = std::trunc(static_cast<double>(value));
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

class PointBuilder {
public:
    // Looks up the unit's type definition once, from the 64-bit type key split into its low and
    // high 32-bit halves. If the lookup finds nothing, every later MayPlace call refuses.
    PointBuilder(const TlvModelContext& context, CVNXStorage& store, TlvIoUnit& unit, UnitFromImageReport& report)
        : m_context(context), m_data(store.GetIoUnitData()), m_unit(unit), m_report(report),
          m_unitType(context.definitions->IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(unit.GetTypeKey()),
                                                                     static_cast<std::uint32_t>(unit.GetTypeKey() >> 32))) {}

    // Only two kinds of entry carry point records. One is the single block of 64-byte records at
    // kPoints64Base, read as module 0. The other is one of the 16 module blocks of 192-byte
    // records; an entry at kPointsBase + 0x6000, for example, is module 2. Any other address is
    // ignored.
    void AddEntry(const ImageTextEntry& entry) {
        std::size_t size = 0;
        int module = 0;
        if (entry.address == kPoints64Base) {
            size = 64;
        } else if (entry.address >= kPointsBase && (entry.address - kPointsBase) % kModuleStride == 0 &&
                   (entry.address - kPointsBase) / kModuleStride < kModules) {
            size = 192;
            module = static_cast<int>((entry.address - kPointsBase) / kModuleStride);
        } else {
            return;
        }
        // Only whole records are read, so a trailing partial record is dropped. Record r gets
        // number r: 400 bytes of 192-byte records give records 0 and 1.
        for (std::size_t r = 0; (r + 1) * size <= entry.data.size(); ++r)
            AddRecord(ReadRecord(entry.data, r * size, size), module, static_cast<int>(r));
    }

private:
    void AddRecord(const PointRecord& record, int module, int number) {
        if (record.pointType == 0 || record.pointType == 0xFFFFFFFF) return;
        const bool digital = record.pointType == 0x100 || record.pointType == 0x180;
        if (digital) {
            // An output record, or an input with no features, that also has no watchdog and no
            // name is a default record and makes no point.
            if ((record.pointType == 0x180 || record.feature == 0) && record.watchdogEnable == 0 &&
                record.watchdogValue == 0 && record.name.empty())
                return;
            // Input features lie within the input feature bits; other bits would make the point
            // another kind.
            const std::uint32_t word0 =
                record.pointType == 0x100
                    ? PointKindBits::kPlainDigitalInput | (record.feature & PointKindBits::kDigitalInputFeatures)
                    : PointKindBits::kPlainDigitalOutput;
            // The value is checked here so that an out-of-range value refuses the record with a
            // warning, rather than later becoming state 0.
            if (!WatchdogState(record.watchdogValue)) {
                Refuse(module, number, "its watchdog value is not a whole number a point can hold");
                return;
            }
            AddPoint(record, module, number, TlvTypeMask(word0, 0, 0, 0, 0), nullptr, kGenericDigitalPoint);
            return;
        }
        // Output types lie in 0x83 to 0xA9, and each has bit 0x80 set. Clearing that bit gives the
        // definition's point type code, so 0x83 becomes 0x03.
        const bool output = record.pointType >= 0x83 && record.pointType <= 0xA9;
        const TlvTypeMask mask = output ? TlvModelMasks::kAnalogOutputPoint : TlvModelMasks::kAnalogInputPoint;
        const std::int32_t id = static_cast<std::int32_t>(output ? record.pointType ^ 0x80u : record.pointType);
        const TlvAnalogModuleDefinitionList& list =
            output ? m_context.definitions->AnalogOutputModules() : m_context.definitions->AnalogInputModules();
        // A record whose values are all zero and which has no name only types its module. It sets
        // the module slot from the first definition with that module type, when the slot is still
        // untyped, and creates no point.
        if (record.watchdogEnable == 0 && record.watchdogValue == 0 && record.offset == 0 && record.gain == 0 &&
            record.filter == 0 && record.name.empty()) {
            const TlvAnalogModuleDefinition* moduleDefinition = Find(list, record.moduleType, -1);
            if (moduleDefinition == nullptr) return;
            // A module beyond the unit's slots is counted as skipped, with no warning.
            if (module >= m_unit.GetModuleSlotCount()) {
                ++m_report.skipped;
                return;
            }
            const TypeMaskWithValue slot = m_unit.GetModuleSlot(module);
            // A slot that already has a mask and a value other than -1 is left as it is.
            if (!slot.mask.IsEmpty() && slot.value != -1) return;
            // Only a module that could hold an analog point of that type: a unit type without
            // analog modules keeps no analog module.
            if (!MayPlace(mask, moduleDefinition->GetId(), module * m_unit.GetPointsPerModule(), false, module, number))
                return;
            m_unit.SetModuleSlot(module, TypeMaskWithValue{mask, moduleDefinition->GetId()});
            m_data.UpdateItem(&m_unit);
            ++m_report.moduleSlots;
            return;
        }
        // A record with values needs a definition that matches both its module type and its point
        // type; without one the record is dropped with no warning.
        const TlvAnalogModuleDefinition* definition = Find(list, record.moduleType, id);
        if (definition == nullptr) return;
        // NaN or an infinity in any of these three values refuses the record with a warning.
        if (!std::isfinite(record.watchdogValue) || !std::isfinite(record.lowerScaled) ||
            !std::isfinite(record.upperScaled)) {
            Refuse(module, number, "its watchdog value or scaled range is not a number");
            return;
        }
        AddPoint(record, module, number, mask, definition, definition->GetId());
    }

    // Runs three checks in order, each only when the one before passed. The first asks whether the
    // unit type takes this point type, the second whether the watchdog setting suits the kind, and
    // the third whether the position conflicts with points already stored. A failed check adds a
    // warning with its reason and returns false. A mask with no known kind, or a unit with no type
    // definition, returns false without a warning.
    bool MayPlace(const TlvTypeMask& mask, int definitionId, int index, bool watchdog, int module, int number) {
        PointKind kind{};
        if (!PointKindOfMask(mask, kind) || m_unitType == nullptr) return false;
        const TlvDefinitionStore& definitions = *m_context.definitions;
        PointCheckResult checked =
            CheckPointType(definitions, m_unit, *m_unitType, kind, definitionId, PointFeatureBits(mask));
        if (checked.Ok()) checked = CheckPointWatchdog(m_unit, kind, watchdog);
        if (checked.Ok()) {
            const TlvTypeMask list = IsDigitalKind(kind) ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints;
            // Resolves a slot to the stored point it names, searching the digital or the analog
            // point list to match the kind being placed.
            const PointLookup placed = [this, list](const TypeMaskWithValue& slot) {
                std::unique_ptr<TlvSelkinItem> item;
                m_data.GetItemById(item, slot.value, list);
                return CIoUnitData::As<TlvIoPoint>(std::move(item));
            };
            checked = CheckPointPlacement(definitions, m_unit, *m_unitType, kind, definitionId, index, definitionId, placed);
        }
        if (checked.Ok()) return true;
        Refuse(module, number, std::string(PointCheckReason(checked.check, kind)).c_str());
        return false;
    }

    // A record whose values no point can hold is left out, and the creation says why.
    void Refuse(int module, int number, const char* why) {
        char text[160];
        // A long reason is cut so that the whole text fits in 159 characters.
        std::snprintf(text, sizeof text, "The point record %d of module %d was not created: %s.", number, module, why);
        m_report.warnings.emplace_back(text);
        ++m_report.skipped;
    }

    static const TlvAnalogModuleDefinition* Find(const TlvAnalogModuleDefinitionList& list, std::uint32_t moduleType,
                                                 std::int32_t id) {
        // Walks the list until GetAt returns null. An id of -1 matches any point type, so then the
        // first definition with the module type wins.
        for (int i = 0; const TlvAnalogModuleDefinition* definition = list.GetAt(i); ++i)
            if (definition->GetModuleTypeCode() == moduleType && (id == -1 || definition->GetPointTypeCode() == id))
                return definition;
        return nullptr;
    }

    void AddPoint(const PointRecord& record, int module, int number, const TlvTypeMask& mask,
                  const TlvAnalogModuleDefinition* definition, int definitionId) {
        const int perModule = m_unit.GetPointsPerModule();
        // This gives the position on the unit: record 3 of module 2, with 16 points per module, is
        // index 35.
        const int index = number + module * perModule;
        // On a modular unit, a record number beyond a module's points is skipped even when its
        // index would fit. The index must also lie within the unit and be free, and these skips
        // give no warning.
        if ((m_unit.IsModular() && number >= perModule) || index >= m_unit.GetPointSlotCount() ||
            !m_unit.GetPointSlot(index).IsFree()) {
            ++m_report.skipped;
            return;
        }
        // The point must be one the tag database keeps: a type the unit takes, on a position
        // the unit's type and the points already placed allow.
        if (!MayPlace(mask, definitionId, index, record.watchdogEnable != 0, module, number)) return;
        // A name the file cannot keep (a lone comma or blank, written as a blank), or one another
        // point holds already (point names are unique in a tag database), gets the generated
        // name as an empty one does.
        // The generated name is made unique the same way when another point holds it too.
        std::string name = WrittenItemName(record.name);
        const auto nameUsed = [this](const TlvTalvaneString& text) {
            return IsItemNameTaken(m_data, NamedItemKind::Point, text.view());
        };
        if (!IsWritableItemName(name) || nameUsed(TlvTalvaneString(name))) {
            char generated[32];
            // For example, record 4 of module 1 on unit "Rack" gives "Point1_4_Rack". That name is
            // cut to 50 characters before MakeUniqueItemName changes it when it is taken.
            std::snprintf(generated, sizeof generated, "Point%d_%d_", module, number);
            int counter = 0;
            name = MakeUniqueItemName((generated + m_unit.GetName().str()).substr(0, kMaxName), nameUsed, counter).str();
        }
        std::unique_ptr<TlvIoPoint> point;
        if (definition == nullptr) {
            // A digital point has no module definition. Its state is the truncated record value,
            // which AddRecord has already checked.
            auto digital = std::make_unique<TlvDigitalPoint>(TlvTalvaneString(name.c_str()), m_unit.GetId(), index,
                                                             nullptr, 1, &m_context);
            digital->SetWatchdogState(WatchdogState(record.watchdogValue).value_or(0));
            point = std::move(digital);
        } else {
            auto analog = std::make_unique<TlvAnalogPoint>(TlvTalvaneString(name.c_str()), m_unit.GetId(), index,
                                                           definition, 1, &m_context);
            analog->SetWatchdogValue(record.watchdogValue);
            analog->SetUnits(definition->GetUnitsText());
            analog->SetZeroScale(definition->GetMinimum());
            analog->SetFullScale(definition->GetMaximum());
            // Maps the definition's raw range onto the record's scaled range. Custom scaling is
            // turned on only when either end differs, so a record scaled exactly to the
            // definition's range keeps plain scaling.
            analog->SetCustomScalingValues(
                {definition->GetMinimum(), record.lowerScaled, definition->GetMaximum(), record.upperScaled});
            analog->SetCustomScaling(record.lowerScaled != definition->GetMinimum() ||
                                     record.upperScaled != definition->GetMaximum());
            analog->SetCoefficients(definition->GetExtendedParameters());
            point = std::move(analog);
        }
        const TlvTypeMask list = definition == nullptr ? TlvModelMasks::kDigitalPoints : TlvModelMasks::kAnalogPoints;
        int id = 0;
        // Without a free id the point is not stored and nothing is counted; the local unique_ptr
        // frees the point when the function returns.
        if (!m_data.GetNextId(id, list)) return;
        point->SetId(id);
        point->SetTypeMask(mask);
        point->SetDescription(TlvTalvaneString(" "));
        point->SetModuleDefinitionId(definitionId);
        // A digital input has no watchdog (the file keeps none for it), whatever its record says.
        point->SetWatchdogEnabled(record.watchdogEnable != 0 && !mask.Intersects(TlvModelMasks::kDigitalInputPoint));
        m_data.AddItem(point.get());
        if (m_context.tree != nullptr) {
            m_context.tree->InsertObjectNode(point.get());
            m_data.UpdateItem(point.get());
        }
        // The module takes its definition from its first point, as reading the saved unit gives
        // it, whatever an empty record typed it as before.
        if (const int placed = m_unit.GetModuleOfPoint(index); placed >= 0 && !ModuleHoldsPoint(placed))
            m_unit.SetModuleSlot(placed, TypeMaskWithValue{});
        // The slot is assigned after the module check above, so ModuleHoldsPoint sees the module
        // without this point. As a result only the first point placed in a module clears the
        // module's typed slot.
        m_unit.AssignPointSlot(mask, id, index, definitionId);
        m_data.UpdateItem(&m_unit);
        ++m_report.points;
    }

    // Returns true when any point slot of the module is taken. The slot-count bound stops the loop
    // at the end of a last module that has fewer slots.
    bool ModuleHoldsPoint(int module) const {
        const int perModule = m_unit.GetPointsPerModule();
        for (int p = module * perModule; p < (module + 1) * perModule && p < m_unit.GetPointSlotCount(); ++p)
            if (!m_unit.GetPointSlot(p).IsFree()) return true;
        return false;
    }

    const TlvModelContext& m_context;
    CIoUnitData& m_data;
    TlvIoUnit& m_unit;
    UnitFromImageReport& m_report;
    const TlvIoUnitAddressDefinition* m_unitType;
};

// Copies the device connection's values into the editor's presets according to the connection
// type. Any type other than serial and pass-through is read as an Ethernet connection, and the
// fields that a kind does not use keep their defaults.
IoUnitConnectionValues PresetOf(const TlvDeviceConnection& connection) {
    IoUnitConnectionValues values;
    switch (connection.GetConnectionType()) {
    case TlvDeviceConnection::kTypeSerial: {
        const auto& serial = static_cast<const TlvSerialConnection&>(connection);
        values.kind = IoUnitConnectionValues::Kind::SerialDirect;
        values.comPort = serial.GetComPort();
        values.baud = serial.GetBaudRate();
        values.serialAddress = serial.GetSerialAddress();
        break;
    }
    case TlvDeviceConnection::kTypePassThrough: {
        const auto& pass = static_cast<const TlvPassThroughConnection&>(connection);
        values.kind = IoUnitConnectionValues::Kind::PassThrough;
        values.host = pass.GetIPAddress();
        values.port = pass.GetPort();
        values.controllerSerialPort = pass.GetControllerPort();
        values.baud = pass.GetBaudRate();
        values.serialAddress = pass.GetSerialAddress();
        values.twoWire = pass.IsTwoWire();
        break;
    }
    default: {
        const auto& ethernet = static_cast<const TlvEthernetConnection&>(connection);
        values.kind = IoUnitConnectionValues::Kind::Network;
        values.host = ethernet.GetIPAddress();  // the unit's address, not the connection's display name
        values.port = ethernet.GetPort();
        break;
    }
    }
    return values;
}

}  // namespace

// Returns 0 for a code not in the table, and ReadImage reports that as 5.
std::uint32_t UnitTypeBitOfCode(std::uint32_t unitTypeCode) {
    for (const auto& entry : kUnitTypeBits)
        if (entry.code == unitTypeCode) return entry.bit;
    return 0;
}

namespace {

// The unit's type, watchdog, temperature units and image entries on an open client: 0, or 2, 3
// and 5 as ReadUnitImage.
int ReadImage(TlvFrellIoMemMap& client, UnitImage& image) {
    std::uint32_t code = 0, watchdog = 0;
    // Any read that does not return 1 ends the function with 2.
    if (client.ReadQuadlet(kUnitTypeAddress, &code) != 1) return 2;
    image.typeBit = UnitTypeBitOfCode(code);
    if (image.typeBit == 0) return 5;
    if (client.ReadQuadlet(kWatchdogAddress, &watchdog) != 1) return 2;
    image.watchdog = watchdog != 0;
    // The watchdog value is converted from milliseconds to seconds, so 1500 gives 1.5; a unit with
    // no watchdog starts from 0.5 seconds.
    image.watchdogSeconds = watchdog != 0 ? static_cast<float>(watchdog) / 1000.0f : 0.5f;
    // A unit with analog points is kept as a mixed unit, as the reader keeps it.
    image.mixed = UnitFamily::kMixedClass.Has(image.typeBit);
    if (image.mixed) {
        std::uint32_t fahrenheit = 0;
        // Temperature units are read only for a mixed unit; otherwise the image's fahrenheit field
        // stays as the caller left it.
        if (client.ReadQuadlet(kTemperatureAddress, &fahrenheit) != 1) return 2;
        image.fahrenheit = fahrenheit != 0;
    }

    std::uint32_t area = 0, length = 0;
    // The image area begins with its length word, and the entries start at offset 8.
    if (LocateImageArea(client, area) != 1 || client.ReadQuadlet(area, &length) != 1) return 2;
    if (length == kNoImage) return 3;
    if (length > kMaxImageEntriesBytes) return 2;
    // The end is computed in 64 bits. With a length of 100, the entries lie at offsets 8 to 107.
    const std::uint64_t end = 8ull + length;
    image.entries.clear();
    for (std::uint64_t offset = 8; offset < end;) {
        std::uint32_t address = 0, n = 0, size = 0;
        std::string hex;
        // ReadImageEntry gets the number of bytes left before the end, and returns the entry's
        // size in the area, which then moves offset on.
        if (ReadImageEntry(client, area + static_cast<std::uint32_t>(offset), address, n, hex, size, end - offset) != 1)
            return 2;
        ImageTextEntry entry;
        entry.address = address;
        entry.data.resize(n);
        // The hex text must hold exactly two digits per data byte; any other length rejects the
        // whole image with 2.
        if (hex.size() != 2ull * n) return 2;
        if (n != 0) HexTextToBytes(hex, static_cast<int>(hex.size()), entry.data.data());
        image.entries.push_back(std::move(entry));
        offset += size;
    }
    return 0;
}

}  // namespace

int ReadUnitImage(const DeviceAccessSettings& settings, platform::UiHooks& ui, const TlvDeviceConnection* connection,
                  UnitImage& image) {
    if (connection == nullptr) return 1;
    // outcome stays 1 unless the reading callback runs.
    int outcome = 1;
    RunOnOpenedClient(
        [&](TlvFrellIoMemMap& client) {
            return OpenDeviceConnection(settings, ui, client, connection, nullptr, false, false);
        },
        [&](TlvFrellIoMemMap& client) { outcome = ReadImage(client, image); });
    return outcome;
}

// Returns 5 when the image's type bit has no unit type definition. It returns 6 when there are no
// dialogs, when the user does not accept the editor, or when the created unit cannot be found in
// the store. Otherwise it returns 0, even when records were skipped; the report lists those.
int CreateUnitFromImage(const TlvModelContext& context, CVNXStorage& store, const TlvDeviceConnection& connection,
                        const UnitImage& image, UnitFromImageReport* report) {
    UnitFromImageReport local;
    // A caller that passes no report still gets the counting, done into a local report.
    UnitFromImageReport& out = report != nullptr ? *report : local;
    if (context.definitions == nullptr ||
        context.definitions->IoUnitTypes().FindByMask64(image.typeBit, 0) == nullptr)
        return 5;
    if (context.dialogs == nullptr) return 6;

    // The values the editor starts from: no id and no companion objects yet.
    std::unique_ptr<TlvIoUnit> start;
    if (image.mixed) {
        auto mixed = std::make_unique<TlvDigitalAnalogIoUnit>(1, 8, 0, image.watchdog, image.watchdogSeconds, true,
                                                              false, &context);
        mixed->SetFahrenheit(image.fahrenheit);
        start = std::move(mixed);
    } else {
        start = std::make_unique<TlvDigitalIoUnit>(1, 8, 0, image.watchdog, image.watchdogSeconds, true, true,
                                                   &context);
    }
    // The type comes from the single type bit alone, set both in the third word of the mask and as
    // the type key.
    start->SetTypeMask(TlvTypeMask(0, 0, image.typeBit, 0, 0));
    start->SetTypeKey(image.typeBit);
    const IoUnitConnectionValues preset = PresetOf(connection);
    // Only a network connection presets the unit's own address and port; serial and pass-through
    // values reach the editor only through the preset.
    if (preset.kind == IoUnitConnectionValues::Kind::Network) {
        start->SetPrimaryAddress(TlvTalvaneString(preset.host.c_str()));
        start->SetIpPort(static_cast<std::uint16_t>(preset.port));
    }

    std::unique_ptr<TlvIoUnit> created;
    // 1 means the user accepted; any other result, or no created unit, returns 6.
    if (context.dialogs->EditIoUnitWithPresets(*start, preset, created) != 1 || !created) return 6;

    std::unique_ptr<TlvSelkinItem> item;
    // Points are built on the unit as the store holds it, fetched by the id the editor gave it.
    store.GetIoUnitData().GetItemById(item, created->GetId(), TlvModelMasks::kIoUnits);
    auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    if (!unit) return 6;
    out.unitId = unit->GetId();
    PointBuilder builder(context, store, *unit, out);
    // Entries are handled in image order, and a skipped record does not stop the ones after it.
    for (const ImageTextEntry& entry : image.entries) builder.AddEntry(entry);
    return 0;
}
