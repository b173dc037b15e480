#pragma once
// Putting a module into one module position of a modular unit, or changing the module there:
// which module kinds the unit type takes at the position, which module models fit a kind, and
// the check and adaptation of the points that already sit in the module when the slot is
// written. The "Add Module" / "Edit Module" dialog shows the lists and calls Apply on OK.

#include <memory>
#include <string>
#include <vector>

#include "framework/objects/TlvTypeMask.h"

class CIoUnitData;
class TlvDefinitionStore;
class TlvIoModuleDefinition;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;

namespace platform {
class UiHooks;
}

class TlvModulePlacement {
public:
    enum Kind : int { kDigitalInput = 0, kDigitalOutput = 1, kAnalogInput = 2, kAnalogOutput = 3, kNoKind = -1 };
    struct Choice {
        const TlvIoModuleDefinition* definition;
        std::string text;
    };
    // The digital input module whose channels pair up as quadrature counters.
    static constexpr int kPairedInputModule = 605;
    static constexpr const char* kPointsInTheWayText =
        "Unable to change module type.\n\nThe current module type has points configured in positions "
        "unavailable on the new module type.";
    static constexpr const char* kScaledPointsQuestion =
        "You have chosen to change the type of a module that has scaled points.  The scaled points within this "
        "module will be reset to their default scaling.\n\nDo you want to continue?";
    // Told after a change, followed by the names of the points (one a line).
    static constexpr const char* kDefaultsOutOfRangeText =
        "The default or watchdog value of these points lies outside the range of the new module; edit the "
        "points to correct it:";

    TlvModulePlacement(const TlvDefinitionStore& definitions, const TlvIoUnit& unit, int modulePosition);
    ~TlvModulePlacement();

    static const char* KindText(Kind kind);
    // The slot mask written for a kind.
    static TlvTypeMask SlotMask(Kind kind);
    // The kind a slot mask names; kNoKind for an empty one.
    static Kind KindOfMask(const TlvTypeMask& mask);

    const TlvIoUnitAddressDefinition* UnitType() const { return m_type; }
    // The kinds the unit type takes at the position, in the order Digital Input, Digital
    // Output, Analog Input, Analog Output.
    std::vector<Kind> OfferedKinds() const;
    // The kind selected at opening: a configured slot's own kind in edit mode; otherwise
    // Digital Input where the position takes digital modules, else Analog Input (the first
    // kind offered when that one is not).
    Kind InitialKind(bool add) const;
    // The definition selected at opening (the slot's, in that kind's list), or null.
    const TlvIoModuleDefinition* InitialDefinition(bool add) const;
    // The module models of a kind that fit the unit type and the position (analog modules once
    // per module code, by the module's name without the range).
    std::vector<Choice> Choices(Kind kind) const;
    // Whether the module in the position has configured points (its kind cannot change then).
    bool HasPoints() const;

    // Checks every point of the module against the new model, asks once when scaled analog
    // points would lose their scaling, and only then adapts the points (analog points take the
    // new module's units and range; those whose enabled default value falls outside it are
    // named in one message), writes the slot into unit and stores unit. 1 when written; 0 (nothing changed) when refused or declined.
    int Apply(CIoUnitData& data, platform::UiHooks& ui, const std::string& caption, TlvIoUnit& unit, Kind kind,
              const TlvIoModuleDefinition* definition) const;

private:
    bool PositionBit(std::uint32_t mask) const;

    const TlvDefinitionStore& m_definitions;
    const TlvIoUnit& m_unit;
    int m_position;
    const TlvIoUnitAddressDefinition* m_type = nullptr;
};
