#pragma once
// The rules an I/O unit and its points must meet to be kept in a tag database: the name rules,
// the unit type groups, a point's type and feature bits, and where a point may sit in its unit.
// The tag database reader checks every point record with them, and the Paste of a unit checks
// the clipboard's copy with them before anything is stored, so that whatever is pasted saves
// and reads back as it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/objects/TlvTypeMask.h"
#include "model/TlvModelMasks.h"

class TlvDefinitionStore;
class TlvIoPoint;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;
struct TypeMaskWithValue;

// A byte that no text of the tag database file may hold (below 0x20, or 0x7F): the reader
// refuses a record with one, so the writer and the editors refuse it too.
bool IsControlCharacter(char c);
bool HasControlCharacter(std::string_view text);

// A name the tag database file reads back: 1 to 50 characters, no control character.
bool IsReadableItemName(std::string_view name);
// The name as the file writes it: a comma becomes a blank.
std::string WrittenItemName(std::string_view name);
// An item's description as the file writes it, by the same rule. The editors store it so, so
// that what the item shows after OK is what the next open reads.
inline std::string WrittenItemText(std::string_view text) { return WrittenItemName(text); }
// A name the file writes and reads back: readable as written, and not a lone blank (which
// reads back as an empty name).
bool IsWritableItemName(std::string_view name);
// A text of a name field that is written and read back as a text rather than as a blank: not
// empty, no control character, not a lone blank once commas became blanks. The older PID loop
// kind names a missing output point only with such a text: its blank output is the host.
bool IsWrittenReferenceText(std::string_view text);

// The controller port accepted for a unit type. Types kept by address texts sit on the network
// port 8; the serial-line types on a serial port 0 to 3. The other types kept by a serial address
// take a serial port too, and port 8 with an address text as older files hold them.
bool ControllerPortAccepted(std::uint64_t code, int port);
// A serial address is read where the controller port names a serial port.
inline bool ReadsSerialAddress(int controllerPort) { return controllerPort <= 3; }
// An address text that names no unit.
inline bool IsRefusedAddress(std::string_view text) { return text == "0" || text == "0.0.0.0"; }
// Whether the unit answers to its address text, so that another unit kept by the same text
// reaches the same device: a unit kept by its address text, even a blank one (two such units
// without an address reach the same, no, device), but a serial unit only with a text, as it has
// no address text at all.
bool AnswersToAddressText(const TlvIoUnit& unit);

enum class PointKind { DigitalInput, DigitalOutput, AnalogInput, AnalogOutput };

inline bool IsDigitalKind(PointKind kind) { return kind == PointKind::DigitalInput || kind == PointKind::DigitalOutput; }
inline bool IsOutputKind(PointKind kind) { return kind == PointKind::DigitalOutput || kind == PointKind::AnalogOutput; }

// The kind of a point's mask: digital kind bits of one side only (input or output) with
// feature bits, or an analog word 1 of the input or the output kind; every other word 0. False
// for any other mask (another list's bits, bits of two kinds).
bool PointKindOfMask(const TlvTypeMask& mask, PointKind& kind);
// The feature bits of a digital point's mask.
inline std::uint32_t PointFeatureBits(const TlvTypeMask& mask) { return mask.GetWord(0) & PointKindBits::kDigitalFeatures; }

// What a point check found. Each refusal has the reader's text (PointCheckReason).
enum class PointCheck {
    Ok,
    TypeUnknown,       // the point type has no definition
    TypeWrongForUnit,  // the point type is not one of the unit's
    FeatureOfType,     // feature bits the point type does not have
    FeatureOfUnit,     // feature bits the unit type does not have
    WatchdogSimple,    // an output watchdog on a board without one
    ChannelRange,      // the position lies outside the unit
    ModuleRefusesKind, // the module position takes no point of this kind
    ModuleRefusesDigital,
    PositionTaken,     // a point is already at the position (or at the partner of a two-channel one)
    MixedKinds,        // analog and digital on one module
    DifferentTypes,    // points of two types on one module
    WrongPosition,     // a channel beyond the point type's channels
    Quadrature,        // a quadrature input on an odd position
};

struct PointCheckResult {
    PointCheck check = PointCheck::Ok;
    std::int64_t value = 0;  // the value the message names (type id, position, module or channel)
    bool Ok() const { return check == PointCheck::Ok; }
};

// The reader's text for a refusal of a point of the kind.
std::string_view PointCheckReason(PointCheck check, PointKind kind);

// The point type and its feature bits against the definitions and the unit. Units of the types
// written as "IOUNIT2" take their points without a type look-up, so only the unit's feature
// bits are checked for them.
PointCheckResult CheckPointType(const TlvDefinitionStore& definitions, const TlvIoUnit& unit,
                                const TlvIoUnitAddressDefinition& unitType, PointKind kind, std::int32_t typeId,
                                std::uint32_t feature);

// An output watchdog on a board without one.
PointCheckResult CheckPointWatchdog(const TlvIoUnit& unit, PointKind kind, bool watchdogEnabled);

// A point of the unit, by its slot entry; null when it is not there.
using PointLookup = std::function<std::unique_ptr<TlvIoPoint>(const TypeMaskWithValue& slot)>;

// Where the point goes: a position inside the unit, on a module that takes it, free (with the
// partner position of a two-channel point), beside points of its own kind and type, on a
// channel of its type. `placedDefinitionId` is the module definition that the unit's table
// takes for it; `others` finds the points already in the unit's table.
PointCheckResult CheckPointPlacement(const TlvDefinitionStore& definitions, const TlvIoUnit& unit,
                                     const TlvIoUnitAddressDefinition& unitType, PointKind kind, std::int32_t typeId,
                                     std::int64_t position, std::int32_t placedDefinitionId, const PointLookup& others);
