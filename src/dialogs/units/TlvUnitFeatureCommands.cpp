/*
 * Holds the menu table of unit feature commands, listed in menu order, and looks entries up by
 * command id. Each entry pairs a command id with its menu group, menu text, the page spec of the
 * dialog it opens, whether that dialog takes a mode, and the option that gates it. The two Nokia
 * entries and the Brevant entry depend on an option. Every other entry is always shown. Only the
 * Event Messages entry asks for a separator after it.
 */
#include "dialogs/units/TlvUnitFeatureCommands.h"

namespace {

using C = TlvUnitFeatureCommand;

// Only the template id and caption vary between entries. Every other field of the UnitPageSpec
// takes the same fixed values: zeros, a null pointer, an empty value and true last.
constexpr UnitPageSpec Spec(int templateId, const char* caption) {
    return UnitPageSpec{templateId, 0, caption, nullptr, {}, 0, true};
}

}  // namespace

// In menu order.
const std::array<TlvUnitFeatureCommand, 33> kUnitFeatureCommands{{
    {32790, C::Modules, "Serial Modules...", Spec(6051, "Configure Serial Modules"), false, C::Always},
    {32800, C::Modules, "Wiegand Modules...", Spec(6901, "Configure Wiegand Modules"), true, C::Always},
    {32795, C::Modules, "PID Modules...", Spec(6601, "Configure PID Modules"), true, C::Always},
    {32831, C::Modules, "Profibus Modules...", Spec(8351, "Configure Profibus Modules"), true, C::Always},
    {32833, C::Modules, "Motion Modules...", Spec(8601, "Configure Motion Modules"), true, C::Always},
    {32843, C::Modules, "SSI Modules...", Spec(9401, "Configure SSI Modules"), true, C::Always},
    {32844, C::Modules, "CAN Modules...", Spec(9451, "Configure CAN Modules"), true, C::Always},
    {32845, C::Modules, "HART Modules...", Spec(9551, "Configure HART Module"), true, C::Always},
    {32803, C::Events, "Event Messages...", Spec(6001, "Configure Event Messages"), false, C::Always, true},
    {32786, C::Events, "Alarm Events...", Spec(6301, "Configure Alarm Events"), true, C::Always},
    {32793, C::Events, "Digital Events - Expanded...", Spec(6501, "Configure Digital Events - Expanded"), true,
     C::Always},
    {32787, C::Events, "Digital Events - Old...", Spec(6401, "Configure Digital Events - Old"), true, C::Always},
    {32792, C::Events, "Serial Events...", Spec(6451, "Configure Serial Events"), true, C::Always},
    {32801, C::Events, "Wiegand Events...", Spec(6951, "Configure Wiegand Events"), true, C::Always},
    {32804, C::ScratchPad, "Bits...", Spec(7601, "Configure Scratch Pad Bits"), true, C::Always},
    {32805, C::ScratchPad, "32-Bit Integers...", Spec(7501, "Configure Scratch Pad Integers"), true, C::Always},
    {32841, C::ScratchPad, "64-Bit Integers...", Spec(8701, "Configure Scratch Pad 64-Bit Integers"), true,
     C::Always},
    {32806, C::ScratchPad, "Floats...", Spec(7551, "Configure Scratch Pad Floats"), true, C::Always},
    {32802, C::ScratchPad, "Strings...", Spec(7351, "Configure Scratch Pad Strings"), true, C::Always},
    {32826, C::Communications, "Communication Port Control...", Spec(8001, "Configure Communication Port Control"),
     true, C::Always},
    {32788, C::Communications, "E-mail...", Spec(6151, "Configure E-mail"), false, C::Always},
    {32796, C::Communications, "Network Security...", Spec(6651, "Configure Network Security"), true, C::Always},
    {32808, C::Communications, "Modbus...", Spec(7701, "Configure Modbus"), true, C::Always},
    {32789, C::Communications, "PPP...", Spec(6201, "Configure PPP"), false, C::Always},
    {32791, C::Communications, "SNMP...", Spec(5851, "Configure SNMP Agent"), false, C::Always},
    {32807, C::Communications, "Streaming...", Spec(6101, "Configure Streaming"), false, C::Always},
    {32819, C::Communications, "Wireless LAN...", Spec(9251, "Configure Wireless LAN"), true, C::Always},
    {32827, C::Nokia, "Nokia Terminal Communication...", Spec(8051, "Configure Nokia Terminal Communication"), true,
     C::NokiaOption},
    {32828, C::Nokia, "Nokia Terminal Bearer Connection...",
     Spec(8101, "Configure Nokia Terminal Bearer Connection"), true, C::NokiaOption},
    {32797, C::Others, "Date and Time...", Spec(6701, "Configure Date And Time"), true, C::Always},
    {32794, C::Others, "Data Logging...", Spec(6551, "Configure Data Logging"), true, C::Always},
    {32820, C::Others, "Status Write...", Spec(7452, "Configure Status Write"), true, C::Always},
    {32821, C::Others, "Brevant...", Spec(7901, "Configure Brevant"), true, C::BrevantOption},
}};

// Scans the table in menu order and returns the first entry whose id matches. For example, 32808
// yields the Modbus entry and 32799 yields null. The pointer refers into the static table, not to
// a copy.
const TlvUnitFeatureCommand* FindUnitFeatureCommand(int commandId) {
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands)
        if (command.commandId == commandId) return &command;
    return nullptr;
}
