/*
 * Maps the numeric unit states and protocols to the short and long texts shown to users. Any
 * number outside the known range yields "(error)".
 */
#include "tools/engine/TlvDhcpUnitRecord.h"

namespace {

struct StateTexts {
    const char* shortText;
    const char* longText;
};

// Indexed by state + 1.
constexpr StateTexts kStateTexts[] = {
    {"Not yet determined", "Listening for DHCP Discovers and BootP Requests"},
    {"Discovered", "Unit has been Discovered - Add a Mapping for this Unit"},
    {"Mapped", "An IP Address has been Mapped to this Unit, but not yet Assigned"},
    {"IP Address Assigned", "Unit has been permanently assigned an IP Address"},
    {"Offered", "IP Address has been sent to the Unit"},
    {"Acked", "Request received from unit and acknowledged"},
    {"Assigned", "Unit has been temporarily assigned an IP Address"},
    {"Stored to Flash", "IP Address stored to flash"},
    {"Timed Out", "The Store To Flash operation has Timed Out"},
    {"Error", "An error has occurred"},
};

constexpr const char* kUnknownText = "(error)";

const StateTexts* FindState(int state) {
    // The table starts at kDhcpStateNotDetermined (-1), so -1 maps to entry 0 and kDhcpStateError
    // (8) to entry 9, the last. A state of 9 or -2 falls outside the table and yields null.
    const int index = state + 1;
    if (index < 0 || index >= static_cast<int>(std::size(kStateTexts))) return nullptr;
    return &kStateTexts[index];
}

}  // namespace

std::string DhcpStateText(int state) {
    const StateTexts* texts = FindState(state);
    return texts ? texts->shortText : kUnknownText;
}

std::string DhcpStateMessage(int state) {
    const StateTexts* texts = FindState(state);
    return texts ? texts->longText : kUnknownText;
}

// Unlike the state texts, protocols are matched by value, so only -1, 0 and 1 have a name.
std::string DhcpProtocolText(int protocol) {
    switch (protocol) {
    case kDhcpProtocolNotDetermined:
        return "Not yet determined";
    case kDhcpProtocolBootp:
        return "BootP";
    case kDhcpProtocolDhcp:
        return "DHCP";
    default:
        return kUnknownText;
    }
}
