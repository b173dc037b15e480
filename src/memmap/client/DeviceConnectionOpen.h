#pragma once
// Opening a protocol client from a stored device connection: the one way panes, dialogs,
// senders and tools reach a device. These functions complete the non-blocking connect, apply
// the application's socket type, refuse the newer controller family this program must not
// manage (-26, unless the access switch is on), and handle a device that has just restarted.
//
// clearPowerUp true: a set power-up flag is cleared silently while opening. clearPowerUp and
// skipRestartCheck both false: the opener clears it itself and tells the user.
// skipRestartCheck true (Ethernet only): a set flag is left alone.
//
// Every function returns a result code (DeviceErrorText.h; 1 = open and ready) and shows the
// wait cursor while it runs. The client is left open whatever the result; its destructor
// closes it.

#include <cstdint>

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/DeviceRoute.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "platform/UiHooks.h"

// Every road: starts the client's open of the route, completes it, makes timeoutMs the
// request time-out (a negative one counts as a connection's default), refuses the newer controller family (Ethernet only) and handles a restarted
// device. skipRestartCheck counts on the Ethernet road only.
int OpenDeviceRoute(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    TlvFrellIoMemMap& client, const DeviceRoute& route, int timeoutMs,
                    bool clearPowerUp, bool skipRestartCheck);

// By the connection's route (RouteOf); its time-out unless timeoutOverride is given. -7 for a
// null connection or one without a route.
int OpenDeviceConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, const TlvDeviceConnection* connection,
                         const int* timeoutOverride, bool clearPowerUp, bool skipRestartCheck);

// The roads by their parts, as OpenDeviceRoute with the route they make.
int OpenEthernetConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                           TlvFrellIoMemMap& client, const char* host, int port, int timeoutMs,
                           bool clearPowerUp, bool skipRestartCheck);

// The address in host byte order, as its dotted text.
int OpenEthernetConnectionByIp(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                               TlvFrellIoMemMap& client, std::uint32_t ipHostOrder, int port,
                               int timeoutMs, bool clearPowerUp, bool skipRestartCheck);

int OpenSerialConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, int comPort, int address, int baud,
                         int timeoutMs, bool clearPowerUp);

int OpenPassThroughConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                              TlvFrellIoMemMap& client, const char* host, int port,
                              int controllerPort, int address, int baud, bool twoWire,
                              int timeoutMs, bool clearPowerUp);
