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
#include "memmap/client/TlvDeviceConnection.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "platform/UiHooks.h"

// By the connection's type; its time-out unless timeoutOverride is given. -7 for a null
// connection or an unknown type.
int OpenDeviceConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, const TlvDeviceConnection* connection,
                         const int* timeoutOverride, bool clearPowerUp, bool skipRestartCheck);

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
