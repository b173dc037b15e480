#pragma once
// The PPP settings of a unit, declared once: for each setting its row number, section and
// caption as the Inspect pane lists it, its device address (a login or password also the
// 16-byte field of older devices), width, editor, the value texts with their device codes, the
// control of the configuration dialog and the tag database default of a new unit. The PPP pane,
// the PPP status pane and the PPP configuration dialog read this table; none restates it.

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "memmap/areas/CMM_PPP.h"
#include "model/TlvPPPObject.h"
#include "model/SerialPortSettings.h"

namespace ppp_settings {

using SettingChoice = serial_port::SettingChoice;

enum class Section { General, Incoming, Outgoing };

// How a setting is edited and shown.
enum class Editor {
    Address,   // a dotted IPv4 address (the pane also takes a host name, resolved before writing)
    Number,    // a decimal number
    Choice,    // one of the choices
    Text,      // a text
    Login,     // a text kept in a 64-byte field, or the 16-byte field of older devices
    Password,  // as Login, never shown in the clear
};

// Device codes and texts, in list order.
inline constexpr SettingChoice kParities[] = {{CMM_PPP::kParityNone, "None"}, {CMM_PPP::kParityOdd, "Odd"},
                                              {CMM_PPP::kParityEven, "Even"}};
inline constexpr SettingChoice kFlowControls[] = {{0, "None"}, {1, "Hardware"}};
inline constexpr SettingChoice kEnabled[] = {{0, "Disabled"}, {1, "Enabled"}};
inline constexpr SettingChoice kYesNo[] = {{0, "No"}, {1, "Yes"}};

// The longest text the settings take (a 64-byte field keeps its terminating zero), and the
// longest a login or password kept in the 16-byte form takes.
inline constexpr int kTextLength = CMM_PPP::kLongTextBytes - 1;
inline constexpr int kShortTextLength = CMM_PPP::kShortTextBytes - 1;

// The value of the area a setting stands for.
using Member = std::variant<MMValue<std::uint32_t> CMM_PPP::*, MMValue<std::int32_t> CMM_PPP::*,
                            MMValue<bool> CMM_PPP::*, MMValue<std::string> CMM_PPP::*>;

struct Setting {
    int row;                       // 1 .. 32
    Section section;
    const char* caption;           // as the pane lists it, indent included
    std::uint32_t address;         // a login or password: the 64-byte field
    std::uint32_t shortAddress;    // a login or password: the 16-byte field of older devices; else 0
    int width;                     // bits of a number or flag, bytes of a text field
    Editor editor;
    std::span<const SettingChoice> choices;  // Choice settings: the texts in list order
    const char* otherText;         // Choice settings: the text of a device code outside the list
    const char* dialogLabel;       // the configuration dialog's control
    const char* tagDefault;        // a new unit's value, as the dialog shows it ("" for none)
    Member member;
    std::uint32_t CMM_PPP::*usedAddress;  // a login or password: the field the area read; else null
};

// The 32 settings in row order.
std::span<const Setting> Settings();
// The text of a choice setting's code; nullptr when its list has none.
inline const char* TextOf(const Setting& setting, std::int32_t code) {
    return serial_port::TextOf(setting.choices, code);
}
// The setting of a row (1 .. 32).
const Setting& SettingOfRow(int row);

// The field of the tag database's PPP object that keeps a setting.
using ObjectMember = std::variant<int TlvPPPObject::*, std::uint32_t TlvPPPObject::*, std::string TlvPPPObject::*>;
ObjectMember ObjectFieldOf(const Setting& setting);
// A setting's value in the object as the configuration dialog shows it: an address dotted (0 as
// ""), a choice's code as its text, a number in decimal, a text as kept. A new object's texts
// are the table's defaults.
std::string ObjectText(const TlvPPPObject& object, const Setting& setting);

// "GENERAL PPP", "INCOMING PPP", "OUTGOING PPP".
const char* SectionHeading(Section section);

}  // namespace ppp_settings
