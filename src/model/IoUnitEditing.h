#pragma once
// The rules of the I/O unit list and the unit editor that need no window: the texts of a unit's
// list row, the expansion of an address range, the device connection
// built from the editor's values, and storing what the editor accepted (the unit, its
// connection and its address list) in one step.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVNXStorage;
class TlvDeviceConnection;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;
struct TlvModelContext;

// The six cells of a unit's row in the unit list: name, type, port, address, watchdog and
// description (a blank for an empty one, the list refuses empty cells).
std::array<std::string, 6> IoUnitRowTexts(const TlvIoUnit& unit, const CVNXStorage& store);

// The most addresses one range may add.
inline constexpr std::uint32_t kMaxAddressRange = 1024;
// The dotted texts of from .. to, ascending, ending after to (also at 255.255.255.255).
// False, with out untouched, when to is below from or the range holds more than
// kMaxAddressRange addresses.
bool ExpandAddressRange(std::uint32_t from, std::uint32_t to, std::vector<std::string>& out);

// The number made by the leading decimal digits of a text ("9600x" 9600); 0 without any, and
// saturated at the largest int.
int LeadingNumber(const std::string& text);

// How the editor reaches a unit.
struct IoUnitConnectionValues {
    enum class Kind { Network, SerialDirect, PassThrough };
    Kind kind = Kind::Network;
    std::string host = "0.0.0.0";  // network: the unit's host; pass-through: the controller
    int port = 2001;               // network: the unit's port; pass-through: the controller's
    int comPort = 1;               // serial direct: COM port number, 1-based
    int controllerSerialPort = 2;  // pass-through: the controller's serial port, 0-based
    int baud = 115200;
    int serialAddress = 0;
    bool twoWire = true;

    bool operator==(const IoUnitConnectionValues&) const = default;
};

// The connection named like the unit, with that time-out.
std::unique_ptr<TlvDeviceConnection> MakeUnitConnection(const std::string& unitName,
                                                        const IoUnitConnectionValues& values, unsigned timeoutMs);

// Puts the connection in place of the first stored one named oldName (a unit's connection
// bears its name, and the first of a name is the one found), else appends it.
void ReplaceUnitConnection(CVNXStorage& store, const std::string& oldName,
                           std::unique_ptr<TlvDeviceConnection> connection);

// The unit code byte a unit of that type gets: 8 for types kept by their address texts; for
// the others the serial port choice (serial direct: COM port number - 1; pass-through: the
// controller port) when it is 1, 2 or 3, else 0.
std::uint8_t UnitCodeByte(std::uint64_t key, const IoUnitConnectionValues& values);

// What the unit editor accepted.
struct IoUnitEditValues {
    std::string name;
    std::string description;  // an empty one is stored as one blank
    // The unit type; a new unit is made of the definition's class and counts.
    std::uint64_t typeKey = 0;
    const TlvIoUnitAddressDefinition* type = nullptr;
    bool fahrenheit = true;
    bool watchdog = false;
    float watchdogSeconds = 0.5f;
    std::string secondary;
    IoUnitConnectionValues connection;
    // Network units: the further addresses after the unit's own, in list order.
    std::vector<std::string> furtherAddresses;

    bool operator==(const IoUnitEditValues&) const = default;
};

// Whether a new unit can be made of that type (it names one of the three unit classes).
bool CanCreateUnitOfType(const TlvIoUnitAddressDefinition* type);

// Whether a device connection other than the one named oldName (none when adding) already
// bears the name.
bool IsConnectionNameTaken(const CVNXStorage& store, const std::string& name, const std::string* oldName);

// Stores what the editor accepted, in this order: the unit (add: a new unit of the type's class
// with the next id, its tables from the type definition and its e-mail, PPP, SNMP agent and
// stream objects, stored and given its tree node; edit: the given unit changed and stored, and
// when its temperature units changed, its temperature points converted to them);
// the unit's device connection, replacing in place the one found by the old name (add: by the
// new name) and keeping its time-out, else appended with the default time-out; for network
// units the address list (the unit's own address, then the further ones). Network units keep
// their serial address, serial-addressed units their address texts and port. 1; 0 when adding a
// unit of a type CanCreateUnitOfType refuses, or without the store's lists (nothing changed).
int CommitIoUnitEdit(CVNXStorage& store, const TlvModelContext* context, const IoUnitEditValues& values,
                     TlvIoUnit* edited, std::unique_ptr<TlvIoUnit>& created);
