/*
 * Holds the Inspect window's area commands as a constant table built at compile time, and answers
 * lookups on it. Each entry pairs a command number with a UnitPageSpec made by Area, which fills
 * only the registry key, pane template and caption, and with the pane's third argument.
 * InspectAreaCommands hands out the whole table, FindInspectAreaCommand scans it in order, and the
 * custom pane definition is kept apart from the table.
 */
#include "inspect/InspectAreaCommands.h"

#include <iterator>

namespace {

using namespace inspect_commands;

// (command, registry key, pane template, caption, third argument)
constexpr InspectAreaCommand Area(int command, int key, int paneTemplate, const char* caption, int third = 0) {
    // Every other spec field is left empty (null, an empty braced member, 0 and false). The third
    // argument defaults to 0, which is pane mode; only the report entries pass a report mode.
    return {command, UnitPageSpec{key, paneTemplate, caption, nullptr, {}, 0, false}, third};
}

// Several commands share key 6851, the report pane, and differ only in their third argument: 41303
// opens 6851 with kReportDigitalBank, while 41307 opens it with kReportAnalogBank. Where key and
// pane template differ, as 41313 with 7601 and 7602, the key is the configuration template of a
// dialog that also serves as a pane.
constexpr InspectAreaCommand kAreas[] = {
    Area(41301, 6851, 6851, "Status Read", kReportStatusRead),
    Area(41302, 7452, 7451, "Status Write"),
    Area(7712, 7401, 7401, "Point Configuration"),
    Area(41303, 6851, 6851, "Digital Bank Read", kReportDigitalBank),
    Area(41304, 7101, 7101, "Digital Point"),
    Area(41307, 6851, 6851, "Analog Bank Read", kReportAnalogBank),
    Area(41308, 7152, 7152, "Analog Point"),
    Area(7723, 8251, 8251, "High Density Digital Module"),
    Area(41375, 9251, 9252, "Wireless LAN Configuration"),
    Area(41376, 9351, 9351, "Wireless LAN Status"),
    Area(kWirelessLegacy, 7752, 7752, "Wireless Configuration (Legacy)"),
    Area(41337, 6701, 6702, "Date And Time"),
    Area(41313, 7601, 7602, "Scratch Pad Bits"),
    Area(41314, 7501, 7502, "Scratch Pad 32-Bit Integers"),
    Area(41371, 8701, 8702, "Scratch Pad 64-Bit Integers"),
    Area(41315, 7551, 7552, "Scratch Pad Floats"),
    Area(41316, 7351, 7352, "Scratch Pad Strings"),
    Area(41325, 6551, 6552, "Data Logging Configuration"),
    Area(41326, 6851, 6851, "Data Logging Samples", kReportDataLogSamples),
    Area(41353, 8201, 8201, "PID Loops"),
    Area(41330, 6601, 6602, "PID Module"),
    Area(41331, 7301, 7302, "Event Message"),
    Area(41333, 6301, 6302, "Alarm Events"),
    Area(41343, 6501, 6502, "Digital Events - Expanded"),
    Area(41332, 6401, 6402, "Digital Events - Old"),
    Area(41334, 6451, 6452, "Serial Events"),
    Area(41335, 6951, 6952, "Wiegand Events"),
    Area(41336, 6651, 6652, "Network Security"),
    Area(41318, 7251, 7252, "PPP Configuration"),
    Area(41346, 8501, 8501, "PPP Status"),
    Area(41317, 6751, 6752, "Serial Modules"),
    Area(41321, 6901, 6902, "Wiegand Modules"),
    Area(41354, 8351, 8352, "Profibus Modules"),
    Area(41355, 8601, 8602, "Motion Modules"),
    Area(41378, 9401, 9402, "SSI Modules"),
    Area(41379, 9451, 9452, "CAN Modules"),
    Area(41381, 9551, 9552, "HART Modules"),
    Area(41322, 7001, 7002, "Email"),
    Area(41319, 7051, 7052, "Streaming"),
    Area(41339, 7201, 7202, "SNMP"),
    Area(41320, 7701, 7702, "Modbus"),
    Area(41380, 9502, 9502, "DNS Resolver"),
    Area(41348, 8001, 8002, "Communication Port Control"),
    Area(41349, 6851, 6851, "Nokia Terminal Status", kReportNokiaTerminalStatus),
    Area(41350, 8051, 8052, "M2M Nokia Terminal Communication"),
    Area(41351, 8101, 8102, "M2M Nokia Terminal Bearer Connection"),
    Area(41352, 8151, 8151, "M2M Nokia Terminal SIM Security"),
    Area(41345, 7801, 7801, "Generic Read/Write"),
    Area(32821, 7901, 7902, "Brevant Configuration"),
    Area(32822, 6851, 6851, "Brevant Status", kReportBrevantStatus),
    Area(32825, 7951, 7951, "Ethernet Physical Link"),
};

// Both ids are kCustomPaneTemplate and the caption is empty; it is not in kAreas, so
// FindInspectAreaCommand never returns it.
constexpr UnitPageSpec kCustomPane{kCustomPaneTemplate, kCustomPaneTemplate, "", nullptr, {}, 0, false};

}  // namespace

// The span views a static array, so it stays valid for the whole run of the program.
std::span<const InspectAreaCommand> InspectAreaCommands() { return kAreas; }

// Linear scan in table order: if a command number appeared twice, the first entry would be the one
// returned.
const InspectAreaCommand* FindInspectAreaCommand(int command) {
    for (const InspectAreaCommand& area : kAreas)
        if (area.command == command) return &area;
    return nullptr;
}

const UnitPageSpec& CustomInspectPaneDefinition() { return kCustomPane; }
