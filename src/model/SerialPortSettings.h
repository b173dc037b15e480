#pragma once
// The settings of one port of a serial communication module, as the Inspect pane and the tag
// database's serial module configuration offer them: the choices in list order with the device
// code each stands for, the defaults, the end-of-message text and its parse, and the TCP port a
// port is reached on by default.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "memmap/areas/CMM_SerialPortModuleBase.h"

namespace serial_port {

// One choice: the device code and its text.
struct SettingChoice {
    std::int32_t code;
    const char* text;
};

inline constexpr SettingChoice kBaudRates[] = {
    {115200, "115200"}, {76800, "76800"}, {57600, "57600"}, {38400, "38400"}, {19200, "19200"}, {9600, "9600"},
    {4800, "4800"},     {2400, "2400"},   {1200, "1200"},   {300, "300"},     {150, "150"}};
// The device keeps the parity as one ASCII letter.
inline constexpr SettingChoice kParities[] = {{'N', "None"}, {'O', "Odd"}, {'E', "Even"}, {'M', "Mark"}, {'S', "Space"}};
inline constexpr SettingChoice kDataBits[] = {{8, "8"}, {7, "7"}};
inline constexpr SettingChoice kStopBits[] = {{1, "1"}, {2, "2"}};
// Hardware flow control and the power-up test message.
inline constexpr SettingChoice kYesNo[] = {{1, "Yes"}, {0, "No"}};
// The mode of operation of a module that switches between 2-wire and 4-wire lines.
inline constexpr SettingChoice kModes[] = {{0, "2-Wire"}, {1, "4-Wire"}};

inline constexpr std::int32_t kDefaultBaudRate = 9600;
inline constexpr std::uint8_t kDefaultParity = 'N';
inline constexpr std::uint8_t kDefaultDataBits = 8;
inline constexpr std::uint8_t kDefaultStopBits = 1;
inline constexpr std::uint8_t kDefaultPowerUpTestMessage = 1;
inline constexpr std::uint8_t kDefaultFlowControl = 0;
inline constexpr std::uint8_t kDefaultMode = 0;
inline constexpr std::array<std::uint8_t, 4> kDefaultEom = CMM_SerialPortModuleBase::kDefaultEom;  // CR LF
inline constexpr std::int32_t kFirstTcpPort = CMM_ModuleBase::kFirstPortNumber;

// The TCP port of port 0 (A) or 1 (B) of module position module: 22500 + 2 * module + port.
constexpr std::int32_t DefaultTcpPort(int module, int port) { return kFirstTcpPort + 2 * module + port; }

// The text of a code; nullptr when the list has none.
const char* TextOf(std::span<const SettingChoice> choices, std::int32_t code);

// The end-of-message characters as "0x %2.2X%2.2X%2.2X%2.2X" (the defaults read "0x 0D0A0000").
std::string EomText(const std::array<std::uint8_t, 4>& eom);
// Exactly eight hexadecimal digits, the "0x " prefix allowed, blanks around ignored; the four
// two-digit groups are the bytes in order. False (eom untouched) for anything else.
bool ParseEom(std::string_view text, std::array<std::uint8_t, 4>& eom);

// The end-of-message characters typed in the serial module table, as the tag database keeps
// them: at most eight hexadecimal digits (blanks around and a "0x" prefix allowed) become exactly
// eight upper-case digits, the missing ones '0' on the right ("0x0D0A" gives "0D0A0000"), so the
// first digits stay the first bytes. False (stored untouched) for anything else.
bool StoredEomText(std::string_view text, std::string& stored);

// A decimal 32-bit number typed in a table cell, blanks around ignored. False (value untouched)
// for anything else.
bool ParseSettingNumber(std::string_view text, std::int32_t& value);

}  // namespace serial_port
