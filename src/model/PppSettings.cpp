/*
 * Holds the one table of the 32 PPP settings, together with a parallel table of the tag database
 * object's field for each row. Lookups index both tables by row less one, so the order of each
 * table is the link between them. ObjectText reads a setting's field from a TlvPPPObject through
 * the member pointer in the variant, and formats it by the field's type and the setting's editor.
 * DottedOrBlank and SectionHeading give the address and heading texts.
 */
#include "model/PppSettings.h"

#include <cstdio>
#include <stdexcept>

namespace ppp_settings {

namespace {

using P = CMM_PPP;
// Short aliases keep each table row to two lines. kNoShort and kNoUsed fill the 16-byte address
// and the used-field pointer of every setting that is neither a login nor a password.
constexpr std::uint32_t kNoShort = 0;
constexpr std::uint32_t CMM_PPP::*kNoUsed = nullptr;
constexpr std::span<const SettingChoice> kNoChoices{};
constexpr Section G = Section::General;
constexpr Section I = Section::Incoming;
constexpr Section O = Section::Outgoing;
constexpr Editor kAddress = Editor::Address;
constexpr Editor kNumber = Editor::Number;
constexpr Editor kChoice = Editor::Choice;
constexpr Editor kText = Editor::Text;

// Each entry's row number must equal its position plus one, since SettingOfRow and ObjectFieldOf
// index by row less one. The device addresses are offsets from the CMM_PPP bases. Row 16 sits in
// the Incoming section but takes its address from kBase. Only the Login and Password rows carry a
// short address and a usedAddress member. Number and choice rows are 32 bits wide, and text rows
// 64 bytes.
const Setting kSettings[] = {
    {1, G, "    Local IP Address for PPP Interface", P::kBase + 0x00, kNoShort, 32, kAddress, kNoChoices, nullptr,
     "Local IP Address:", "192.168.0.1", &P::localIp, kNoUsed},
    {2, G, "    Local Subnet Mask for PPP Interface", P::kBase + 0x58, kNoShort, 32, kAddress, kNoChoices, nullptr,
     "Subnet Mask:", "", &P::subnetMask, kNoUsed},
    {3, G, "    Serial Port Speed", P::kBase + 0x08, kNoShort, 32, kNumber, kNoChoices, nullptr, "Baud Rate:", "19200",
     &P::baudRate, kNoUsed},
    {4, G, "    Serial Port Parity", P::kBase + 0x0C, kNoShort, 32, kChoice, kParities, "Even", "Parity:", "None",
     &P::parity, kNoUsed},
    {5, G, "    Serial Port Stop Bits", P::kBase + 0x10, kNoShort, 32, kNumber, kNoChoices, nullptr, "Stop Bits:", "1",
     &P::stopBits, kNoUsed},
    {6, G, "    Serial Port Data Bits", P::kBase + 0x14, kNoShort, 32, kNumber, kNoChoices, nullptr, "Data Bits:", "8",
     &P::dataBits, kNoUsed},
    {7, G, "    Serial Port Flow Control", P::kBase + 0x60, kNoShort, 32, kChoice, kFlowControls, "Hardware",
     "Flow Control:", "None", &P::flowControl, kNoUsed},
    {8, G, "    Modem Initialization String", P::kBase + 0x18, kNoShort, 64, kText, kNoChoices, nullptr,
     "Initialization:", "AT&D0^M~~~~", &P::modemInitString, kNoUsed},
    {9, G, "    Max Authentication Retries", P::kBase + 0x5C, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Max Authentication Retries:", "3", &P::maxAuthenticationRetries, kNoUsed},
    {10, G, "    Modem Hangup String", P::kBase + 0x64, kNoShort, 64, kText, kNoChoices, nullptr, "Hangup:",
     "~~~+++~~~ATH0^M~~~", &P::modemHangupString, kNoUsed},
    {11, G, "    Echo Request Period", P::kBase + 0xA8, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Echo Request Period:", "10", &P::echoRequestPeriod, kNoUsed},
    {12, G, "    Echo Request Retries", P::kBase + 0xAC, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Echo Request Retries:", "3", &P::echoRequestRetries, kNoUsed},
    {13, G, "    Connection Establishment Timeout", P::kBase + 0xB0, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Connection Timeout:", "60", &P::connectionTimeout, kNoUsed},
    {14, I, "    Enable PPP for Incoming Connections", P::kIncomingBase + 0x00, kNoShort, 32, kChoice, kEnabled,
     "Enabled", "Incoming Connections:", "Disabled", &P::incomingEnabled, kNoUsed},
    {15, I, "    Set Default Gateway to PPP", P::kIncomingBase + 0x04, kNoShort, 32, kChoice, kYesNo, "Yes",
     "Set As Default Gateway:", "No", &P::incomingDefaultGateway, kNoUsed},
    {16, I, "    Remote IP Address for PPP Interface", P::kBase + 0x04, kNoShort, 32, kAddress, kNoChoices, nullptr,
     "Remote IP Address:", "192.168.0.2", &P::remoteIp, kNoUsed},
    {17, I, "    Modem Listen String", P::kIncomingBase + 0x0C, kNoShort, 64, kText, kNoChoices, nullptr, "Listen:",
     "ATS0=1^M~", &P::modemListenString, kNoUsed},
    {18, I, "    Inactivity Timeout", P::kIncomingBase + 0x4C, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Inactivity Timeout:", "30", &P::incomingInactivityTimeout, kNoUsed},
    {19, I, "    Login", P::kIncomingLoginLong, P::kIncomingLoginShort, 64, Editor::Login, kNoChoices, nullptr,
     "Login:", "", &P::incomingLogin, &P::incomingLoginAddress},
    {20, I, "    Password", P::kIncomingPasswordLong, P::kIncomingPasswordShort, 64, Editor::Password, kNoChoices,
     nullptr, "Password:", "", &P::incomingPassword, &P::incomingPasswordAddress},
    {21, O, "    Enable PPP for Outgoing Connections", P::kOutgoingBase + 0x00, kNoShort, 32, kChoice, kEnabled,
     "Enabled", "Outgoing Connections:", "Disabled", &P::outgoingEnabled, kNoUsed},
    {22, O, "    Specify Local IP Address", P::kOutgoingBase + 0x04, kNoShort, 32, kChoice, kYesNo, "Yes",
     "Use Local IP Address:", "No", &P::specifyLocalIp, kNoUsed},
    {23, O, "    Set Default Gateway to PPP", P::kOutgoingBase + 0x08, kNoShort, 32, kChoice, kYesNo, "Yes",
     "Set As Default Gateway:", "No", &P::outgoingDefaultGateway, kNoUsed},
    {24, O, "    PPP Link Always Connected", P::kOutgoingBase + 0x84, kNoShort, 32, kChoice, kYesNo, "Yes",
     "PPP Link Always Connected", "No", &P::linkAlwaysConnected, kNoUsed},
    {25, O, "    Login", P::kOutgoingLoginLong, P::kOutgoingLoginShort, 64, Editor::Login, kNoChoices, nullptr,
     "Login:", "", &P::outgoingLogin, &P::outgoingLoginAddress},
    {26, O, "    Password", P::kOutgoingPasswordLong, P::kOutgoingPasswordShort, 64, Editor::Password, kNoChoices,
     nullptr, "Password:", "", &P::outgoingPassword, &P::outgoingPasswordAddress},
    {27, O, "    Inactivity Timeout", P::kOutgoingBase + 0x30, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Inactivity Timeout:", "30", &P::outgoingInactivityTimeout, kNoUsed},
    {28, O, "    Phone Number", P::kOutgoingBase + 0x34, kNoShort, 64, kText, kNoChoices, nullptr, "Phone Number:", "",
     &P::phoneNumber, kNoUsed},
    {29, O, "    Max Connect Time", P::kOutgoingBase + 0x74, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Max Connect Time:", "0", &P::maxConnectTime, kNoUsed},
    {30, O, "    Max Dial Retries", P::kOutgoingBase + 0x78, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Max Dial Retries:", "0", &P::maxDialRetries, kNoUsed},
    {31, O, "    Retry Interval", P::kOutgoingBase + 0x7C, kNoShort, 32, kNumber, kNoChoices, nullptr,
     "Retry Interval:", "0", &P::retryInterval, kNoUsed},
    {32, O, "    Disable Time", P::kOutgoingBase + 0x80, kNoShort, 32, kNumber, kNoChoices, nullptr, "Disable Time:",
     "0", &P::disableTime, kNoUsed},
};

using Obj = TlvPPPObject;

// The object's field of each row, in row order.
const ObjectMember kObjectFields[] = {
    &Obj::localAddress, &Obj::subnetMask, &Obj::baudRate, &Obj::parity, &Obj::stopBits, &Obj::dataBits, &Obj::flowControl,
    &Obj::modemInitString, &Obj::maxAuthenticationRetries, &Obj::modemHangupString, &Obj::echoRequestPeriod,
    &Obj::echoRequestRetries, &Obj::connectTimeout, &Obj::incomingEnabled, &Obj::incomingDefaultGateway, &Obj::remoteAddress,
    &Obj::modemListenString, &Obj::incomingInactivityTimeout, &Obj::incomingLogin, &Obj::incomingPassword,
    &Obj::outgoingEnabled, &Obj::useLocalAddress, &Obj::outgoingDefaultGateway, &Obj::alwaysConnected, &Obj::outgoingLogin,
    &Obj::outgoingPassword, &Obj::outgoingInactivityTimeout, &Obj::phoneNumber, &Obj::maxConnectTime, &Obj::maxDialRetries,
    &Obj::retryInterval, &Obj::disableTime,
};
// Only the counts are compared. A reordered field list would still compile and would pair rows
// with the wrong object fields, so both lists must keep the same row order.
static_assert(std::size(kObjectFields) == std::size(kSettings));

std::string DottedOrBlank(std::uint32_t address) {
    if (address == 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
    return text;
}

}  // namespace

std::span<const Setting> Settings() { return kSettings; }

const Setting& SettingOfRow(int row) {
    // A row outside 1 to 32 throws std::out_of_range instead of indexing past the table.
    if (row < 1 || row > static_cast<int>(std::size(kSettings))) throw std::out_of_range("PPP setting row");
    return kSettings[row - 1];
}

// There is no range check here. The setting must come from the table, whose row numbers run from 1
// to 32.
ObjectMember ObjectFieldOf(const Setting& setting) { return kObjectFields[setting.row - 1]; }

std::string ObjectText(const TlvPPPObject& object, const Setting& setting) {
    const ObjectMember field = ObjectFieldOf(setting);
    // The variant's alternative decides the format: a string member is returned as kept, and a
    // uint32 member is shown as a dotted address.
    if (const auto* text = std::get_if<std::string Obj::*>(&field)) return object.*(*text);
    if (const auto* address = std::get_if<std::uint32_t Obj::*>(&field)) return DottedOrBlank(object.*(*address));
    // Here int is the only alternative left, so std::get cannot fail.
    const int value = object.*std::get<int Obj::*>(field);
    // A choice code that is missing from the setting's list shows the setting's otherText. Any
    // other int shows in decimal, for example 19200 as "19200".
    if (setting.editor == Editor::Choice) {
        const char* text = TextOf(setting, value);
        return text != nullptr ? text : setting.otherText;
    }
    return std::to_string(value);
}

const char* SectionHeading(Section section) {
    switch (section) {
    case Section::General: return "GENERAL PPP";
    case Section::Incoming: return "INCOMING PPP";
    case Section::Outgoing: return "OUTGOING PPP";
    }
    // Reached only for a value outside the three enumerators, and gives an empty heading.
    return "";
}

}  // namespace ppp_settings
