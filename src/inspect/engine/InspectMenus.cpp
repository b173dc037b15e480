/*
 * Holds menu 6802 as constant tables: one item array per popup, and kPopups, which pairs each
 * popup's title with its items at the position named by the inspect_menu constants. An item of {0,
 * nullptr} is a separator. InspectMenuPopupAt hands a popup out by position.
 */
#include "inspect/engine/InspectMenus.h"

namespace {

using namespace inspect_commands;

constexpr InspectMenuItem kScratchPadItems[] = {
    {41313, "Bits"}, {41314, "32-Bit Integers"}, {41371, "64-Bit Integers"}, {41315, "Floats"}, {41316, "Strings"}};
// The {0, nullptr} separators split the communications items into groups; their text is null, so a
// reader must check the command before printing text.
constexpr InspectMenuItem kCommunicationsItems[] = {
    {41336, "Network Security"}, {0, nullptr},
    {41318, "PPP Configure"}, {41346, "PPP Status"}, {0, nullptr},
    {41317, "Serial Modules"}, {41321, "Wiegand Modules"}, {41354, "Profibus Modules"},
    {41355, "Motion Modules"}, {41378, "SSI Modules"}, {41379, "CAN Modules"}, {41381, "HART Modules"}, {0, nullptr},
    {41322, "E-mail"}, {41319, "Streaming"}, {41339, "SNMP"}, {41320, "Modbus"}, {41380, "DNS Resolver"}, {0, nullptr},
    {41375, "Wireless LAN Configure"}, {41376, "Wireless LAN Status"}, {0, nullptr},
    {41348, "Communication Port Control"}};
constexpr InspectMenuItem kDataLogItems[] = {{41325, "Data Logging Configure"}, {41326, "Data Logging Samples"}};
constexpr InspectMenuItem kPidItems[] = {{41353, "PID Loops"}, {41330, "PID Modules"}};
constexpr InspectMenuItem kEventsItems[] = {
    {41331, "Event Messages"}, {0, nullptr}, {41333, "Alarm Events"}, {41343, "Digital Events - Expanded"},
    {41332, "Digital Events - Old"}, {41334, "Serial Events"}, {41335, "Wiegand Events"}};
constexpr InspectMenuItem kSystemItems[] = {{41337, "Date And Time"}};
constexpr InspectMenuItem kOtherItems[] = {{41345, "Generic Read/Write"}};
constexpr InspectMenuItem kNokiaItems[] = {
    {41349, "Nokia Terminal Status"}, {41350, "Nokia Terminal Communication"},
    {41351, "Nokia Terminal Bearer Connection"}, {41352, "Nokia Terminal SIM Security"}};
// These items use the window's own command constants, so the window can tell them apart from the
// feature pages' commands.
constexpr InspectMenuItem kDeviceOptionsItems[] = {{kAddDevice, "Add..."}, {kModifyDevice, "Modify..."},
                                                   {kDeleteDevice, "Delete..."}};
// The wireless popup repeats the two wireless LAN commands of the communications popup and adds
// kWirelessLegacy, the id with no menu-resource command.
constexpr InspectMenuItem kWirelessItems[] = {{41375, "Wireless LAN Configure"},
                                              {41376, "Wireless LAN Status"},
                                              {kWirelessLegacy, "Wireless Configuration (Legacy)"}};

// The order must match the inspect_menu constants, because positions index this array directly;
// the size is kCount, so a shorter list would leave the trailing popups with a null title and no
// items.
const InspectMenuPopup kPopups[inspect_menu::kCount] = {
    {"SCRATCH PAD", kScratchPadItems}, {"COMMUNICATIONS", kCommunicationsItems}, {"DATA LOG", kDataLogItems},
    {"PID", kPidItems},                {"EVENTS", kEventsItems},                 {"SYSTEM", kSystemItems},
    {"OTHER", kOtherItems},            {"Nokia - M2M", kNokiaItems},             {"DEVICE OPTIONS", kDeviceOptionsItems},
    {"WIRELESS", kWirelessItems},
};

}  // namespace

const InspectMenuPopup& InspectMenuPopupAt(int position) {
    // Any position outside 0..kCount-1 falls back to the OTHER popup instead of reading outside
    // the array: both -1 and 10 give kOther.
    return kPopups[position >= 0 && position < inspect_menu::kCount ? position : inspect_menu::kOther];
}
