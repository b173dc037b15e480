#pragma once
// Where a client goes: the road of a stored device connection as a small value, together with
// the application settings that shape it (the socket type, the serial device names). The
// opening functions build one from a connection and hand it to the client whole.

#include <optional>
#include <string>
#include <variant>

#include "platform/SerialPort.h"

class TlvDeviceConnection;
struct DeviceAccessSettings;

struct EthernetRoute {
    std::string host;
    int port = 2001;
    int socketType = 1;  // 1 stream (TCP), 2 datagram (UDP)
};

struct SerialRoute {
    int comPort = 1;  // COM port n is devicePath, or the device <devicePrefix><n - 1>
    int address = 0;  // the serial device's address byte
    int baud = 230400;
    std::string devicePrefix = platform::kSerialDevicesStandard;
    std::string devicePath;  // the device the user chose for this COM port; empty: none chosen
};

// A serial device behind one of a controller's serial ports.
struct PassThroughRoute {
    EthernetRoute controller;
    int controllerPort = 1;
    int address = 0;
    int baud = 230400;
    bool twoWire = true;
};

using DeviceRoute = std::variant<EthernetRoute, SerialRoute, PassThroughRoute>;

// The route of a connection by its type; none for an unknown type or an object that is not of
// the class carrying that type's parameters (a type copied in from another kind of connection
// is not trusted).
std::optional<DeviceRoute> RouteOf(const TlvDeviceConnection& connection,
                                   const DeviceAccessSettings& settings);
