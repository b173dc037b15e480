/*
 * Turns a stored connection into a route value by its type tag. Before reading any parameters, it
 * checks with dynamic_cast that the object really is of the class for that tag. Ethernet and
 * pass-through routes take the socket type from the settings; serial routes are built by the
 * settings themselves.
 */
#include "memmap/client/DeviceRoute.h"

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/TlvDeviceConnection.h"

std::optional<DeviceRoute> RouteOf(const TlvDeviceConnection& connection,
                                   const DeviceAccessSettings& settings) {
    switch (connection.GetConnectionType()) {
    case TlvDeviceConnection::kTypeEthernet:
        if (const auto* eth = dynamic_cast<const TlvEthernetConnection*>(&connection))
            return EthernetRoute{eth->GetIPAddress(), eth->GetPort(), settings.socketType};
        // A tag that does not match the object's class falls through to no route.
        break;
    case TlvDeviceConnection::kTypeSerial:
        if (const auto* serial = dynamic_cast<const TlvSerialConnection*>(&connection)) {
            return settings.SerialRouteOf(serial->GetComPort(), serial->GetSerialAddress(),
                                          serial->GetBaudRate());
        }
        break;
    case TlvDeviceConnection::kTypePassThrough:
        if (const auto* pass = dynamic_cast<const TlvPassThroughConnection*>(&connection)) {
            // The controller leg reuses the Ethernet shape, so the socket-type setting applies to
            // it as well.
            return PassThroughRoute{
                EthernetRoute{pass->GetIPAddress(), pass->GetPort(), settings.socketType},
                pass->GetControllerPort(), pass->GetSerialAddress(), pass->GetBaudRate(),
                pass->IsTwoWire()};
        }
        break;
    default: break;
    }
    return std::nullopt;
}
