/*
 * Window-free rules for the I/O unit list and the unit editor. A row's port cell comes from the
 * store's device connection, which is found by the unit's name. CommitIoUnitEdit is the single
 * step that accepts an edit. It either creates a unit (NewUnitOfClass, then CreateUnit) or takes
 * the edited one, writes the editor's fields, and stores the unit in the data set and tree. It
 * then replaces the connection found by the old name and rebuilds the address list for network
 * units. Connections are matched by name throughout, so the old name must be read before the
 * fields are written.
 */
#include "model/IoUnitChecks.h"
#include "model/IoUnitEditing.h"

#include <climits>
#include <cstdio>

#include "definitions/TlvIoUnitAddressDefinition.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/PointRowTexts.h"
#include "model/TemperaturePoints.h"
#include "model/TlvTreeSink.h"

namespace {

constexpr const char* kInvalidPort = "Invalid port";
// The unit code byte that UnitCodeByte gives every type kept by its address texts.
constexpr std::uint8_t kNetworkUnitCode = 8;

// The buffer holds 31 characters, which is enough for the short port and address numbers formatted
// here.
std::string Formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every unit kept by its address texts is reached over the network, also the kinds outside the
// "Ethernet" family bits (a newer mixed kind, the controllers): the list shows them as network
// units with their address rather than "Invalid port" and a serial address they do not have.
std::string PortText(const TlvIoUnit& unit, const CVNXStorage& store) {
    const std::uint64_t key = unit.GetTypeKey();
    // Address-text kinds show "Ethernet" without consulting any connection.
    if (UnitFamily::kAddressTexts.Has(key)) return "Ethernet";
    const TlvDeviceConnection* connection = store.FindDeviceConnection(unit.GetName().str());
    if (connection == nullptr) return kInvalidPort;
    // The static_casts rely on the connection's type tag matching its class; for example, COM port
    // 3 shows "COM3" and controller port 2 shows "Serial 2".
    if (connection->GetConnectionType() == TlvDeviceConnection::kTypeSerial)
        return Formatted("COM%d", static_cast<const TlvSerialConnection*>(connection)->GetComPort());
    if (connection->GetConnectionType() == TlvDeviceConnection::kTypePassThrough)
        return Formatted("Serial %d", static_cast<const TlvPassThroughConnection*>(connection)->GetControllerPort());
    return kInvalidPort;
}

std::unique_ptr<TlvIoUnit> NewUnitOfClass(std::uint64_t key, const TlvAppContext* context) {
    // Families are tried in this order. A key in none of them yields null, which makes CreateUnit,
    // and so the add, fail.
    if (UnitFamily::kDigital.Has(key))
        return std::make_unique<TlvDigitalIoUnit>(1, 0, 0, false, 0.5f, true, true, context);
    if (UnitFamily::kAnalog.Has(key))
        return std::make_unique<TlvAnalogIoUnit>(1, 0, 0, false, 0.5f, true, true, context);
    if (UnitFamily::kMixed.Has(key))
        return std::make_unique<TlvDigitalAnalogIoUnit>(1, 0, 0, false, 0.5f, true, false, context);
    return nullptr;
}

// A new unit of the type's class with the next id and its tables, and its companion objects.
std::unique_ptr<TlvIoUnit> CreateUnit(CVNXStorage& store, const TlvIoUnitAddressDefinition& type,
                                      const TlvAppContext* context) {
    auto unit = NewUnitOfClass(type.GetTypeMask64(), context);
    if (!unit) return nullptr;
    int id = 0;
    // The id is taken first, so a failure here leaves the store without any companion objects.
    if (!store.GetIoUnitData().GetNextId(id, TlvModelMasks::kIoUnits)) return nullptr;
    unit->SetId(id);
    unit->SetPointCount(type.GetPointCount());
    unit->SetModuleCount(type.GetModuleCount());
    unit->AllocPointSlots(type.GetPointCount(), true);
    const int eventReactions = type.GetEventReactionCount();
    unit->SetEventReactionCount(eventReactions);
    // The group table exists only when the type gives event/reactions.
    unit->SetHasEventReactionGroups(eventReactions != 0);
    if (eventReactions != 0) unit->AllocEventReactionGroupIds(eventReactions);
    // The companion objects carry the new unit's id and enter the store before the unit itself is
    // stored.
    store.Objects<TlvEmailObject>().Add(std::make_unique<TlvEmailObject>(id));
    store.Objects<TlvPPPObject>().Add(std::make_unique<TlvPPPObject>(id));
    store.Objects<TlvSNMPAgent>().Add(std::make_unique<TlvSNMPAgent>(id));
    store.Objects<TlvStreamObject>().Add(std::make_unique<TlvStreamObject>(id));
    return unit;
}

void WriteUnitFields(TlvIoUnit& unit, const IoUnitEditValues& values) {
    const std::uint64_t key = values.typeKey;
    const IoUnitConnectionValues& link = values.connection;
    unit.SetTypeKey(key);
    // The key's low 32 bits go into the third mask argument and the high 32 bits into the fifth;
    // for example, key 0x0000000500000003 gives 3 and 5.
    unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(key), 0, static_cast<std::uint32_t>(key >> 32)));
    unit.SetName(TlvTalvaneString(values.name.c_str()));
    // An empty description is stored as one blank, because the list refuses empty cells.
    unit.SetDescription(TlvTalvaneString(values.description.empty() ? " " : WrittenItemText(values.description)));
    unit.SetControllerPort(UnitCodeByte(key, link));
    // Only the address fields of the unit's kind are written; the other kind's fields keep their
    // previous values.
    if (UnitFamily::kAddressTexts.Has(key)) {
        unit.SetIpPort(static_cast<std::uint16_t>(link.port));
        unit.SetPrimaryAddress(TlvTalvaneString(link.host.c_str()));
        unit.SetSecondaryAddress(TlvTalvaneString(values.secondary.c_str()));
    } else {
        unit.SetSerialAddress(static_cast<std::uint16_t>(link.serialAddress));
    }
    unit.SetWatchdogEnabled(values.watchdog);
    unit.SetWatchdogSeconds(values.watchdogSeconds);
    // Only analog and mixed units take a temperature scale; for a digital unit, values.fahrenheit
    // is ignored.
    if (auto* analog = dynamic_cast<TlvAnalogIoUnit*>(&unit)) analog->SetFahrenheit(values.fahrenheit);
    if (auto* mixed = dynamic_cast<TlvDigitalAnalogIoUnit*>(&unit)) mixed->SetFahrenheit(values.fahrenheit);
}

// Replaces the connection found by the old name in place (keeping its time-out), else appends.
void StoreConnection(CVNXStorage& store, const std::string& oldName, const std::string& newName,
                     const IoUnitConnectionValues& values) {
    const TlvDeviceConnection* old = store.FindDeviceConnection(oldName);
    // An edit keeps the old connection's time-out; a unit without one gets the default.
    const unsigned timeout = old != nullptr ? old->GetTimeout() : TlvDeviceConnection::kDefaultTimeoutMs;
    ReplaceUnitConnection(store, oldName, MakeUnitConnection(newName, values, timeout));
}

}  // namespace

std::array<std::string, 6> IoUnitRowTexts(const TlvIoUnit& unit, const CVNXStorage& store) {
    std::array<std::string, 6> cells;
    cells[0] = unit.GetName().str();
    cells[1] = unit.GetTypeMask().GetTypeName(unit.GetContext()).str();
    cells[2] = PortText(unit, store);
    // The address cell shows the address text when one is set; otherwise it shows the stored
    // numeric address in dotted form.
    if (UnitFamily::kAddressTexts.Has(unit.GetTypeKey()))
        cells[3] = unit.GetPrimaryAddress().str().empty() ? Ipv4ToText(unit.GetAddressValue())
                                                           : unit.GetPrimaryAddress().str();
    else
        cells[3] = Formatted("%d", unit.GetSerialAddress());
    cells[4] = unit.GetWatchdogEnabled() ? "Enabled" : "Disabled";
    cells[5] = unit.GetDescription().str().empty() ? " " : unit.GetDescription().str();
    return cells;
}

bool ExpandAddressRange(std::uint32_t from, std::uint32_t to, std::vector<std::string>& out) {
    if (to < from || static_cast<std::uint64_t>(to) - from + 1 > kMaxAddressRange) return false;
    for (std::uint64_t address = from; address <= to; ++address)
        out.push_back(Ipv4ToText(static_cast<std::uint32_t>(address)));
    return true;
}

int LeadingNumber(const std::string& text) {
    long long value = 0;
    for (const char c : text) {
        // Scanning stops at the first non-digit, so "-5" and "" give 0.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // The check runs after each digit, so the long long never exceeds INT_MAX * 10 + 9;
        // "99999999999" gives INT_MAX.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::unique_ptr<TlvDeviceConnection> MakeUnitConnection(const std::string& unitName,
                                                        const IoUnitConnectionValues& values, unsigned timeoutMs) {
    switch (values.kind) {
    case IoUnitConnectionValues::Kind::SerialDirect:
        return std::make_unique<TlvSerialConnection>(unitName, timeoutMs, values.serialAddress, values.comPort,
                                                     values.baud);
    case IoUnitConnectionValues::Kind::PassThrough:
        return std::make_unique<TlvPassThroughConnection>(unitName, timeoutMs, values.host, values.port,
                                                          values.serialAddress, values.controllerSerialPort,
                                                          values.baud, values.twoWire);
    // Network breaks out of the switch into the Ethernet connection below, as does any value
    // outside the three kinds.
    case IoUnitConnectionValues::Kind::Network: break;
    }
    return std::make_unique<TlvEthernetConnection>(unitName, timeoutMs, values.host, values.port);
}

void ReplaceUnitConnection(CVNXStorage& store, const std::string& oldName,
                           std::unique_ptr<TlvDeviceConnection> connection) {
    TlvOwningArray<TlvDeviceConnection>& connections = store.Connections();
    for (int i = 0; i < connections.GetSize(); ++i) {
        const TlvDeviceConnection* old = connections.GetAt(i);
        // Null entries are skipped; only the first entry with the name is replaced, and later ones
        // with the same name stay.
        if (old == nullptr || old->GetName() != oldName) continue;
        connections.ReplaceAt(i, std::move(connection));
        return;
    }
    connections.Add(std::move(connection));
}

std::uint8_t UnitCodeByte(std::uint64_t key, const IoUnitConnectionValues& values) {
    if (UnitFamily::kAddressTexts.Has(key)) return kNetworkUnitCode;
    // For example, serial direct on COM 3 gives 2, and COM 1 gives 0; pass-through on controller
    // port 2 gives 2, and port 4 gives 0.
    const int choice = values.kind == IoUnitConnectionValues::Kind::SerialDirect ? values.comPort - 1
                                                                                  : values.controllerSerialPort;
    return choice >= 1 && choice <= 3 ? static_cast<std::uint8_t>(choice) : 0;
}

bool CanCreateUnitOfType(const TlvIoUnitAddressDefinition* type) {
    if (type == nullptr) return false;
    const std::uint64_t key = type->GetTypeMask64();
    return UnitFamily::kNewUnitClasses.Has(key);
}

bool IsConnectionNameTaken(const CVNXStorage& store, const std::string& name, const std::string* oldName) {
    bool skippedOwn = false;
    for (const auto& entry : store.Connections().Entries()) {
        if (!entry || entry->GetName() != name) continue;
        // The unit's own connection (the first bearing its old name) may keep the name.
        if (oldName != nullptr && !skippedOwn && *oldName == name) {
            skippedOwn = true;
            continue;
        }
        return true;
    }
    return false;
}

int CommitIoUnitEdit(CVNXStorage& store, const TlvModelContext* context, const IoUnitEditValues& values,
                     TlvIoUnit* edited, std::unique_ptr<TlvIoUnit>& created) {
    CIoUnitData& data = store.GetIoUnitData();
    // For a new unit the old name is the new name, so StoreConnection looks up and replaces by the
    // new name.
    std::string oldName = values.name;
    TlvIoUnit* unit = edited;
    if (edited == nullptr) {
        // These checks come before CreateUnit because it adds companion objects to the store; this
        // way a refused add changes nothing.
        if (!CanCreateUnitOfType(values.type) || data.GetItemLists() == nullptr) return 0;
        created = CreateUnit(store, *values.type, context);
        if (!created) return 0;
        unit = created.get();
    } else {
        // The old name is read before WriteUnitFields renames the unit, because the connection is
        // found by it.
        oldName = edited->GetName().str();
    }

    // The scale is read before the fields are written, so a change between Celsius and Fahrenheit
    // can be detected below.
    const bool wasFahrenheit = point_texts::IsFahrenheit(*unit);
    WriteUnitFields(*unit, values);
    if (edited == nullptr) {
        data.AddItem(unit);
        if (context != nullptr && context->tree != nullptr) {
            // The unit is stored, given its tree node, then stored again so the stored copy holds
            // what inserting the node set on it.
            context->tree->InsertObjectNode(unit);
            data.UpdateItem(unit);
        }
    } else {
        data.UpdateItem(unit);
        // The unit's temperature points keep the temperatures they stood for.
        if (point_texts::IsFahrenheit(*unit) != wasFahrenheit)
            ConvertUnitTemperaturePoints(data, store.Definitions(), unit->GetId(), point_texts::IsFahrenheit(*unit));
    }

    // For a non-network type the store's address list below is left as it is.
    StoreConnection(store, oldName, values.name, values.connection);
    if (UnitFamily::kAddressTexts.Has(values.typeKey)) {
        TlvOwningArray<TlvIPAddress>& addresses = store.Objects<TlvIPAddress>();
        // The unit's earlier entries are removed so the list is rebuilt in order: the connection's
        // host first, then the further addresses.
        addresses.DeleteOfUnit(unit->GetId());
        addresses.Add(std::make_unique<TlvIPAddress>(unit->GetId(), values.connection.host));
        for (const std::string& address : values.furtherAddresses)
            addresses.Add(std::make_unique<TlvIPAddress>(unit->GetId(), address));
    }
    return 1;
}
