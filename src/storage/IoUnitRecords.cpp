/*
 * Reads and writes the I/O unit lines of the tag database file. An "IOUNIT" or "IOUNIT2" line
 * builds a unit of the digital, analog or mixed kind, stores it with a first address object, and
 * makes it the current unit in the shared read state. "DUPIOUNIT" lines then add further address
 * objects to that current unit, so they must follow their unit's line. On writing,
 * WriteIoUnitRecord makes the same checks the reader makes, so a line it writes reads back.
 * WriteDupIoUnitRecords writes every address object but the first, since the first one comes from
 * the unit line itself.
 */
#include "storage/IoUnitRecords.h"

#include <memory>
#include <string>

#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvTreeSink.h"
#include "storage/TagFileModel.h"
#include "storage/TagUnitObjects.h"
#include "storage/TagValueCodec.h"

// Unlike the messages below, this one has external linkage. A port out of range makes the reader
// return Refused rather than Failed.
const TagMessage kTagPortOutOfRange{kTagLead, "The port number is out of range"};

namespace {

constexpr TagMessage kIncompatibleType{kTagLeadBlank, "Incompatible I/O unit type"};
constexpr TagMessage kNameUsed{kTagLeadBlank, "This I/O unit name is already used"};
constexpr TagMessage kBadName{kTagLead, "The name is empty, longer than 50 characters or holds a control character"};
constexpr TagMessage kSerialPort{kTagLead, "An invalid Controller Port has been entered for a Serial I/O Unit"};
constexpr TagMessage kEthernetPort{kTagLead, "An invalid Controller Port has been entered for an Ethernet I/O Unit"};
constexpr TagMessage kInvalidAddress{kTagLead, "An invalid IP address has been entered\r\n"};
constexpr TagMessage kAddressUsed{kTagLead, "Warning! - The IP address or Hostname is being used by another I/O unit\r\n"};
// Same text as kInvalidAddress without its trailing line break; it is reported for an empty
// "DUPIOUNIT" address.
constexpr TagMessage kInvalidFurtherAddress{kTagLead, "An invalid IP address has been entered"};

// The item kind given to TagLine and to every write failure for a unit.
constexpr const char* kUnitKind = "I/O unit";

// The class is chosen by the family of the type code: digital, then analog, and any other code
// gets the mixed class. The temperature flag is applied only to the analog and mixed kinds; a
// digital unit drops it.
std::unique_ptr<TlvIoUnit> MakeUnit(std::uint64_t code, std::uint8_t controllerPort, std::uint16_t serialAddress,
                                    bool watchdogEnabled, float watchdogSeconds, bool enabled, bool fahrenheit,
                                    const TlvAppContext* context) {
    if (UnitFamily::kDigital.Has(code))
        return std::make_unique<TlvDigitalIoUnit>(1, controllerPort, serialAddress, watchdogEnabled, watchdogSeconds,
                                                  enabled, true, context);
    if (UnitFamily::kAnalog.Has(code)) {
        auto unit = std::make_unique<TlvAnalogIoUnit>(1, controllerPort, serialAddress, watchdogEnabled,
                                                      watchdogSeconds, enabled, true, context);
        unit->SetFahrenheit(fahrenheit);
        return unit;
    }
    auto unit = std::make_unique<TlvDigitalAnalogIoUnit>(1, controllerPort, serialAddress, watchdogEnabled,
                                                         watchdogSeconds, enabled, true, context);
    unit->SetFahrenheit(fahrenheit);
    return unit;
}

// The temperature flag of the analog and mixed kinds; none (false) for the digital kind.
bool HasTemperatureFlag(const TlvIoUnit& unit, bool& fahrenheit) {
    // Only these two classes report a flag, so the writer writes "0" for any other unit.
    if (const auto* analog = dynamic_cast<const TlvAnalogIoUnit*>(&unit)) {
        fahrenheit = analog->GetFahrenheit();
        return true;
    }
    if (const auto* mixed = dynamic_cast<const TlvDigitalAnalogIoUnit*>(&unit)) {
        fahrenheit = mixed->GetFahrenheit();
        return true;
    }
    return false;
}

}  // namespace

// The per-unit state is cleared before any field is read. A line that fails therefore leaves
// currentUnitId at -1, and the "DUPIOUNIT" lines after it are ignored.
TagOutcome ReadIoUnitRecord(TagReadContext& context) {
    TagReadState& state = context.State();
    state.currentUnitId = -1;
    state.currentEmail = nullptr;
    state.currentPpp = nullptr;
    state.currentSnmpAgent = nullptr;
    state.currentStream = nullptr;
    state.currentAssemblyInstance = nullptr;
    state.assemblyMemberPosition = 0;
    state.assemblyMemberCount = 0;

    const TagFileModel& model = context.Model();
    const TlvIoUnitDefinitionList& types = model.Definitions().IoUnitTypes();
    // "IOUNIT2" names its type by exact name, while "IOUNIT" gives a hex code that is looked up as
    // the low half of the 64-bit type mask, with a high half of 0.
    const bool newRecord = context.Keyword() == "IOUNIT2";

    // 1. The unit type, by code or by exact name; it must be a type the reader can build.
    std::string_view token;
    if (!context.Next(token)) return TagOutcome::Failed;
    const TlvIoUnitAddressDefinition* definition = nullptr;
    if (newRecord) {
        // Null entries are skipped, and the first type whose name matches wins.
        for (const TlvIoUnitAddressDefinition* d : types)
            if (d && d->GetName().view() == token) {
                definition = d;
                break;
            }
    } else {
        definition = types.FindByMask64(tagvalue::ReadHex(token), 0);
    }
    // An unknown type and a type outside the readable classes are refused alike.
    if (definition == nullptr || !UnitFamily::kReadClasses.Has(definition->GetTypeMask64())) {
        context.Error(kIncompatibleType, token);
        return TagOutcome::Failed;
    }
    state.currentUnitDefinition = definition;
    const std::uint64_t code = definition->GetTypeMask64();

    // 2. The older record repeats the type's name.
    if (!newRecord && !context.Next(token)) return TagOutcome::Failed;

    // 3. and 4. Name and description.
    CIoUnitData& items = model.Items();
    std::string name;
    if (!context.NextText(name)) return TagOutcome::Failed;
    if (!IsReadableItemName(name)) {
        context.ErrorAtField(kBadName);
        return TagOutcome::Failed;
    }
    // The name must be free among the items already read before anything is built or stored.
    if (IsNameReadAsUsed(items, NamedItemKind::IoUnit, name)) {
        context.ErrorAtField(kNameUsed);
        return TagOutcome::Failed;
    }
    std::string description;
    if (!context.NextText(description)) return TagOutcome::Failed;

    // 5. and 6. Controller port and protocol port.
    if (!context.Next(token)) return TagOutcome::Failed;
    // The value is cut to 8 bits before the check, so 300 is checked as 44. The message depends on
    // whether the unit family takes address texts or serial addresses.
    const auto controllerPort = static_cast<std::uint8_t>(tagvalue::ReadInt(token));
    if (!ControllerPortAccepted(code, controllerPort)) {
        context.Error(UnitFamily::kAddressTexts.Has(code) ? kEthernetPort : kSerialPort, token);
        return TagOutcome::Failed;
    }
    if (!context.Next(token)) return TagOutcome::Failed;
    const std::int32_t ipPort = tagvalue::ReadInt(token);
    // The protocol port must fit 16 bits: 65535 passes and 70000 is refused.
    if (ipPort < 0 || ipPort > 0xFFFF) {
        context.Error(kTagPortOutOfRange, token);
        return TagOutcome::Refused;
    }

    // 7. The address: a serial address, or an address text as written (never resolved here).
    std::uint16_t serialAddress = 0;
    std::string address;
    // The controller port decides the field's kind. A serial address is cut to 16 bits; an address
    // text stays empty for serial units.
    if (ReadsSerialAddress(controllerPort)) {
        if (!context.Next(token)) return TagOutcome::Failed;
        serialAddress = static_cast<std::uint16_t>(tagvalue::ReadInt(token));
    } else {
        if (!context.NextText(address)) return TagOutcome::Failed;
        if (IsRefusedAddress(address)) {
            context.ErrorAtField(kInvalidAddress);
            return TagOutcome::Failed;
        }
        // Every other unit has another name (checked above), so one with the text is another.
        if (context.AddressInUse(address)) context.Warning(kAddressUsed, context.LastField());
    }

    // 8. and 9. Watchdog, enabled, temperature flag; the second address may be absent.
    if (!context.Next(token)) return TagOutcome::Failed;
    const bool watchdogEnabled = tagvalue::ReadBool(token);
    if (!context.Next(token)) return TagOutcome::Failed;
    const auto watchdogSeconds = static_cast<float>(tagvalue::ReadFloat(token));
    if (!context.Next(token)) return TagOutcome::Failed;
    const bool enabled = tagvalue::ReadBool(token);
    if (!context.Next(token)) return TagOutcome::Failed;
    const bool fahrenheit = tagvalue::ReadInt(token) != 0;
    std::string secondAddress;
    // The result is ignored, so a line that ends here keeps an empty second address.
    context.NextText(secondAddress);

    // 10. to 12. The unit, filled from the record and its type.
    const TlvModelContext* modelContext = model.context;
    std::unique_ptr<TlvIoUnit> unit =
        MakeUnit(code, controllerPort, serialAddress, watchdogEnabled, watchdogSeconds, enabled, fahrenheit, modelContext);
    unit->SetTypeKey(code);
    unit->SetTypeMask(TlvIoModuleDefinition::UnitMaskFromKey(code));
    unit->SetName(TlvTalvaneString(name));
    unit->SetDescription(TlvTalvaneString(description));
    unit->SetAddressValue(0);
    unit->SetReservedValue(0);
    unit->SetPrimaryAddress(TlvTalvaneString(address));
    unit->SetSecondaryAddress(TlvTalvaneString(secondAddress));
    unit->SetIpPort(static_cast<std::uint16_t>(ipPort));
    unit->SetModuleCount(definition->GetModuleCount());
    unit->SetPointCount(definition->GetPointCount());
    // The point slots follow the count of the type, not of the record.
    unit->AllocPointSlots(definition->GetPointCount(), true);
    const int eventReactions = definition->GetEventReactionCount();
    unit->SetEventReactionCount(eventReactions);
    // A type without event/reactions gets no group flag and no group ids.
    unit->SetHasEventReactionGroups(eventReactions != 0);
    if (eventReactions != 0) unit->AllocEventReactionGroupIds(eventReactions);
    // The next free id among the I/O units; it keys the address object and becomes currentUnitId.
    int id = 0;
    items.GetNextId(id, TlvModelMasks::kIoUnits);
    unit->SetId(id);

    // 13. Its address; its other companion objects come with the records that fill them.
    CVNXStorage& storage = *model.storage;
    // This first address object holds the primary address, even when it is empty for a serial
    // unit. This is why the writer skips the first object of each unit.
    storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(id, address));
    // The SNMP community and host counters start over for each unit.
    state.snmpCommunityCount = 0;
    state.snmpHostCount = 0;

    // 14. Stored, with its tree node when the document has a tree.
    items.AddItem(unit.get());
    // Recorded so that AddressInUse can warn when a later unit uses the same address text.
    context.NoteUnitAddress(*unit);
    if (TlvTreeSink* tree = model.Tree()) {
        tree->InsertObjectNode(unit.get());
        // The item is updated once its tree node exists.
        items.UpdateItem(unit.get());
    }
    // Set only now that the unit is stored, so "DUPIOUNIT" lines attach to a unit that exists.
    state.currentUnitId = id;
    return TagOutcome::Stored;
}

TagOutcome ReadDupIoUnitRecord(TagReadContext& context) {
    const int unitId = context.State().currentUnitId;
    // Returned when no unit line was read yet, or when the last one failed.
    if (unitId == -1) return TagOutcome::Ignored;
    std::string address;
    if (!context.NextText(address)) return TagOutcome::Failed;
    // An empty further address is refused and nothing is stored for it.
    if (address.empty()) {
        context.ErrorAtField(kInvalidFurtherAddress);
        return TagOutcome::Refused;
    }
    context.Model().storage->Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(unitId, address));
    return TagOutcome::Stored;
}

// Each check mirrors a reader check. On any failure, context.Fail is called and no line is
// written.
void WriteIoUnitRecord(TagWriteContext& context, const TlvIoUnit& unit) {
    const std::string_view name = unit.GetName().view();
    const std::uint64_t code = unit.GetTypeKey();
    const auto low = static_cast<std::uint32_t>(code);
    const auto high = static_cast<std::uint32_t>(code >> 32);
    // The 64-bit type key is split into its halves for the type lookup.
    const TlvIoUnitAddressDefinition* definition = context.Model().Definitions().IoUnitTypes().FindByMask64(low, high);
    if (definition == nullptr || !UnitFamily::kReadClasses.Has(code)) {
        context.Fail(kUnitKind, name, "its unit type has no definition");
        return;
    }
    const int controllerPort = unit.GetControllerPort();
    if (!ControllerPortAccepted(code, controllerPort)) {
        context.Fail(kUnitKind, name, "its controller port does not suit its unit type");
        return;
    }
    // The address field is read by the controller port: a serial port reads a serial address.
    const bool serial = ReadsSerialAddress(controllerPort);
    if (!serial && IsRefusedAddress(unit.GetPrimaryAddress().view())) {
        context.Fail(kUnitKind, name, "its address is not a valid IP address");
        return;
    }
    const bool newStyle = UnitFamily::kNewStyle.Has(code);
    // The reader matches a new-style type by exact name in one field, so a name holding a comma,
    // CR or LF is refused.
    if (newStyle && definition->GetName().view().find_first_of(",\r\n") != std::string_view::npos) {
        context.Fail(kUnitKind, name, "the name of its unit type holds a comma");
        return;
    }
    bool fahrenheit = false;
    const bool temperature = HasTemperatureFlag(unit, fahrenheit);

    // The fields follow the reader's order. For "IOUNIT", the code comes first and then the type
    // name, which the reader skips.
    TagLine line(context, newStyle ? "IOUNIT2" : "IOUNIT", kUnitKind, name);
    if (newStyle) {
        line.Label(definition->GetName().view(), "unit type");
    } else {
        line.Int(static_cast<std::int32_t>(low)).Label(definition->GetName().view(), "unit type");
    }
    line.ItemName(name, "name").Label(unit.GetDescription().view(), "description").Int(controllerPort).Int(unit.GetIpPort());
    if (serial) {
        std::string number;
        tagvalue::AppendInt(number, unit.GetSerialAddress());
        line.Word(number);
    } else {
        line.Text(unit.GetPrimaryAddress().view(), "address");
    }
    line.Bool(unit.GetWatchdogEnabled()).Fixed(unit.GetWatchdogSeconds()).Bool(unit.GetEnabled());
    // "1" only for an analog or mixed unit set to Fahrenheit.
    line.Word(temperature && fahrenheit ? "1" : "0");
    // Serial units always write an empty second address.
    line.Text(serial ? std::string_view() : unit.GetSecondaryAddress().view(), "second address");
}

void WriteDupIoUnitRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    bool first = true;
    // The first address object is the primary address, already written on the unit line.
    for (const TlvIPAddress* address : ObjectsOfUnit<TlvIPAddress>(context, unit.GetId())) {
        if (first) {
            first = false;
            continue;
        }
        // An empty further address names no device and would not read back.
        if (address->GetAddress().empty()) continue;
        TagLine(context, "DUPIOUNIT", kUnitKind, unit.GetName().view()).Text(address->GetAddress(), "further address");
    }
}

// The count includes the first address object, which holds the primary address.
int CountIoUnitAddresses(const CVNXStorage& storage, int unitId) {
    return static_cast<int>(storage.Objects<TlvIPAddress>().OfUnit(unitId).size());
}
