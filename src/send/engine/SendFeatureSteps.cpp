#include "send/engine/SendFeatureSteps.h"

#include <array>

namespace {

// The scratch-pad 64-bit integers of the tag database are not sent.
constexpr std::array<SendFeatureStep, 37> kSteps{{
    {1, "I/O points", nullptr},
    {2, "PID loops", nullptr},
    {3, "Memory-map tags", nullptr},
    {4, "SNMP", nullptr},
    {5, "Event messages", nullptr},
    {6, "Serial module", nullptr},
    {7, "Streaming", nullptr},
    {8, "E-mail", nullptr},
    {9, "PPP", nullptr},
    {10, "Alarm events", nullptr},
    {11, "Old digital events", nullptr},
    {12, "Serial events", nullptr},
    {13, "Expanded digital events", nullptr},
    {14, "Log points", nullptr},
    {15, "PID modules", nullptr},
    {16, "Network security", nullptr},
    {17, "Date and time", nullptr},
    {18, "Wiegand modules", nullptr},
    {19, "Wiegand events", nullptr},
    {20, "Scratch-pad strings", nullptr},
    {21, "Scratch-pad integers", nullptr},
    {22, "Scratch-pad floats", nullptr},
    {23, "Scratch-pad bits", nullptr},
    {24, "Modbus", nullptr},
    {25, "Wireless", nullptr},
    {26, "Status write", nullptr},
    {27, "Brevant", nullptr},
    {28, "Communication port control", nullptr},
    {29, "GSM terminal communication", nullptr},
    {30, "GSM terminal bearer connections", nullptr},
    {31, "Profibus modules", nullptr},
    {32, "Motion modules", nullptr},
    {33, "SSI modules", nullptr},
    {34, "CAN modules", nullptr},
    {35, "HART modules", nullptr},
    {36, "Assembly instances", nullptr},
    {37, "Wireless LAN", nullptr},
}};

}  // namespace

std::span<const SendFeatureStep> SendFeatureSteps() { return kSteps; }
