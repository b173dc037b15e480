/*
 * Builds the fixed table of 38 send steps that a unit's send runs in order. Each step pairs a step
 * number and feature name with its sender. Features held as area objects use the SendAreaList or
 * SendAreaSingle templates, given the object type and a constexpr sender description that holds
 * the report lines. The other features use the dedicated senders from the included files.
 * SendFeatureSteps exposes the table as a span over this static array.
 */
#include "send/engine/SendFeatureSteps.h"

#include <array>

#include "send/engine/AreaSenders.h"
#include "send/engine/FieldSenders.h"
#include "send/engine/PointSenders.h"
#include "send/engine/RawMemMapSenders.h"
#include "send/engine/ScratchPadSenders.h"

namespace {

// --- features held as area objects: one row each -------------------------------------------

constexpr AreaListSender kAlarmEvents{"  %d of %d Alarm Events successfully configured."};
// A list sender's line takes the good count and the total, in that order: "  3 of 5 Old Digital
// Events successfully configured."
constexpr AreaListSender kOldDigitalEvents{"  %d of %d Old Digital Events successfully configured."};
// The serial events sender passes true as its second argument, as the PID modules sender does for
// its third. All other list senders keep the defaults.
constexpr AreaListSender kSerialEvents{"  %d of %d Serial Events successfully configured.", true};
constexpr AreaListSender kExpandedDigitalEvents{"  %d of %d Expanded Digital Events successfully configured."};
constexpr AreaListSender kLogPoints{"  %d of %d Log Points successfully configured."};
constexpr AreaListSender kPidModules{"  %d of %d PID Modules successfully configured.", false, true};
constexpr AreaListSender kWiegandModules{"  %d of %d Wiegand Modules successfully configured."};
constexpr AreaListSender kWiegandEvents{"  %d of %d Wiegand Events successfully configured."};
// The report lines use the device's product name, while the step's feature name in the table says
// GSM terminal.
constexpr AreaListSender kBearerConnections{"  %d of %d Nokia Terminal Bearer Connections successfully configured."};
constexpr AreaListSender kProfibusModules{"  %d of %d Profibus Modules successfully configured."};
constexpr AreaListSender kMotionModules{"  %d of %d Motion Modules successfully configured."};
constexpr AreaListSender kSsiModules{"  %d of %d SSI Modules successfully configured."};
constexpr AreaListSender kCanModules{"  %d of %d CAN Modules successfully configured."};
constexpr AreaListSender kHartModules{"  %d of %d HART Modules successfully configured."};

// A single sender holds a success line and an error line. The error's %4.4X pads the code to at
// least four hex digits, so an error 0x2A is reported as 0x002A.
constexpr AreaSingleSender kNetworkSecurity{"  Network Security successfully configured.",
                                            "  An error occurred in Network Security configuration - 0x%4.4X.", true};
constexpr AreaSingleSender kDateAndTime{"  Date and Time successfully configured.",
                                        "  An error occurred in Date and Time configuration - 0x%4.4X."};
constexpr AreaSingleSender kModbus{"  Modbus successfully configured.",
                                   "  An error occurred in Modbus configuration - 0x%4.4X."};
constexpr AreaSingleSender kWireless{"  Wireless successfully configured.",
                                     "  An error occurred in Wireless configuration - 0x%4.4X."};
// Like network security and communication port control, status write passes true as its third
// argument. The remaining single senders leave it at its default.
constexpr AreaSingleSender kStatusWrite{"  Status Write successfully configured.",
                                        "  An error occurred in Status Write configuration - 0x%4.4X.", true};
constexpr AreaSingleSender kBrevant{"  Brevant successfully configured.",
                                    "  An error occurred in Brevant configuration - 0x%4.4X."};
constexpr AreaSingleSender kCommPortControl{
    "  Communication Port Control successfully configured.",
    "  An error occurred in Communication Port Control configuration - 0x%4.4X.", true};
constexpr AreaSingleSender kTerminalComm{"  Nokia Terminal Comm successfully configured.",
                                         "  An error occurred in Nokia Terminal Comm configuration - 0x%4.4X."};
// Wireless LAN is the last single sender and is used by step 38, after the assembly instances.
constexpr AreaSingleSender kWirelessLan{"  Wireless LAN successfully configured.",
                                        "  An error occurred in Wireless LAN configuration - 0x%4.4X."};

// The scratch-pad 64-bit integers follow the floats.
constexpr std::array<SendFeatureStep, 38> kSteps{{
    {1, "I/O points", &SendPoints},
    {2, "PID loops", &SendPidLoops},
    {3, "Memory-map tags", &SendMemMapTags},
    {4, "SNMP", &SendSnmpAgent},
    {5, "Event messages", &SendEventMessages},
    {6, "Serial module", &SendSerialModules},
    {7, "Streaming", &SendStreaming},
    {8, "E-mail", &SendEmail},
    {9, "PPP", &SendPpp},
    {10, "Alarm events", &SendAreaList<TlvAlarmEvent, kAlarmEvents>},
    {11, "Old digital events", &SendAreaList<TlvDigitalEvent, kOldDigitalEvents>},
    {12, "Serial events", &SendAreaList<TlvSerialEvent, kSerialEvents>},
    {13, "Expanded digital events", &SendAreaList<TlvTimerEvent, kExpandedDigitalEvents>},
    {14, "Log points", &SendAreaList<TlvDataLogging, kLogPoints>},
    {15, "PID modules", &SendAreaList<TlvPIDModule, kPidModules>},
    {16, "Network security", &SendAreaSingle<TlvIPSecurity, kNetworkSecurity>},
    {17, "Date and time", &SendAreaSingle<TlvClockObject, kDateAndTime>},
    {18, "Wiegand modules", &SendAreaList<TlvWiegandModule, kWiegandModules>},
    {19, "Wiegand events", &SendAreaList<TlvWiegandEvent, kWiegandEvents>},
    {20, "Scratch-pad strings", &SendScratchPadStrings},
    {21, "Scratch-pad integers", &SendScratchPadIntegers},
    {22, "Scratch-pad floats", &SendScratchPadFloats},
    {23, "Scratch-pad 64-bit integers", &SendScratchPad64BitIntegers},
    {24, "Scratch-pad bits", &SendScratchPadBits},
    {25, "Modbus", &SendAreaSingle<TlvModbusObject, kModbus>},
    {26, "Wireless", &SendAreaSingle<TlvWirelessConfigObject, kWireless>},
    {27, "Status write", &SendAreaSingle<TlvStatusWriteObject, kStatusWrite>},
    {28, "Brevant", &SendAreaSingle<TlvBrevantConfig, kBrevant>},
    {29, "Communication port control", &SendAreaSingle<TlvCommPortControl, kCommPortControl>},
    {30, "GSM terminal communication", &SendAreaSingle<TlvNokiaTerminalComm, kTerminalComm>},
    {31, "GSM terminal bearer connections", &SendAreaList<TlvNokiaTerminalConnection, kBearerConnections>},
    {32, "Profibus modules", &SendAreaList<TlvProfibusModule, kProfibusModules>},
    {33, "Motion modules", &SendAreaList<TlvMotionModule, kMotionModules>},
    {34, "SSI modules", &SendAreaList<TlvSSIModule, kSsiModules>},
    {35, "CAN modules", &SendAreaList<TlvCANModule, kCanModules>},
    {36, "HART modules", &SendAreaList<TlvHARTModule, kHartModules>},
    {37, "Assembly instances", &SendAssemblyInstances},
    {38, "Wireless LAN", &SendAreaSingle<TlvWiFiConfigObject, kWirelessLan>},
}};

}  // namespace

// The span covers a namespace-scope static array, so it stays valid for the program's whole run.
// Step numbers 1..38 follow the array positions.
std::span<const SendFeatureStep> SendFeatureSteps() { return kSteps; }
