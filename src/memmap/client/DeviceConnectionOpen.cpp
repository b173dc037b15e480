#include "memmap/client/DeviceConnectionOpen.h"

#include <string>

#include "framework/util/NetworkUtils.h"

namespace {

// The wait cursor for the duration of an open.
class BusyScope {
public:
    explicit BusyScope(platform::UiHooks& ui) : ui_(ui) { ui_.BeginBusy(); }
    ~BusyScope() { ui_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    platform::UiHooks& ui_;
};

// Completes a pending open.
int CompleteConnect(TlvFrellIoMemMap& client) {
    int result;
    do {
        result = client.PollConnect();
    } while (result == kMemMapNotConnected);
    return result;
}

// A device that has just restarted waits for its power-up flag to be cleared before it takes
// configuration: clear it and tell the user how that went.
int ClearRestartedDevice(platform::UiHooks& ui, TlvFrellIoMemMap& client) {
    std::uint32_t flag = 0;
    int result = client.ReadPowerUpClearFlag(&flag);
    if (result != kMemMapSuccess || flag == 0) return result;
    result = client.SendCommand(1);
    if (result == kMemMapSuccess) {
        ui.Info("Communication established with restarted device.");
    } else {
        ui.Error("Communication could not be established with the restarted device - Error (" +
                 std::to_string(result) + ").\n");
    }
    return result;
}

}  // namespace

int OpenDeviceConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, const TlvDeviceConnection* connection,
                         const int* timeoutOverride, bool clearPowerUp, bool skipRestartCheck) {
    if (!connection) return kMemMapNotConnected;
    const int timeoutMs =
        timeoutOverride ? *timeoutOverride : static_cast<int>(connection->GetTimeout());
    // The type decides the road; the object must also be of the class that carries the road's
    // parameters (a type copied in from another kind of connection is not trusted).
    switch (connection->GetConnectionType()) {
    case TlvDeviceConnection::kTypeEthernet:
        if (const auto* eth = dynamic_cast<const TlvEthernetConnection*>(connection)) {
            return OpenEthernetConnection(settings, ui, client, eth->GetIPAddressChars(),
                                          eth->GetPort(), timeoutMs, clearPowerUp,
                                          skipRestartCheck);
        }
        break;
    case TlvDeviceConnection::kTypeSerial:
        if (const auto* serial = dynamic_cast<const TlvSerialConnection*>(connection)) {
            return OpenSerialConnection(settings, ui, client, serial->GetComPort(),
                                        serial->GetSerialAddress(), serial->GetBaudRate(),
                                        timeoutMs, clearPowerUp);
        }
        break;
    case TlvDeviceConnection::kTypePassThrough:
        if (const auto* pass = dynamic_cast<const TlvPassThroughConnection*>(connection)) {
            return OpenPassThroughConnection(settings, ui, client, pass->GetIPAddressChars(),
                                             pass->GetPort(), pass->GetControllerPort(),
                                             pass->GetSerialAddress(), pass->GetBaudRate(),
                                             pass->IsTwoWire(), timeoutMs, clearPowerUp);
        }
        break;
    default: break;
    }
    return kMemMapNotConnected;
}

int OpenEthernetConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                           TlvFrellIoMemMap& client, const char* host, int port, int timeoutMs,
                           bool clearPowerUp, bool skipRestartCheck) {
    BusyScope busy(ui);
    int result = client.OpenEthernet(host, port, timeoutMs, clearPowerUp, settings.socketType);
    if (result == kMemMapSuccess) result = CompleteConnect(client);
    client.SetTimeout(static_cast<std::uint32_t>(timeoutMs));
    // A name that does not resolve, a refused or timed-out connect: reported as what it is.
    if (result != kMemMapSuccess) return result;

    if (!settings.allowZantisAccess) {
        std::uint32_t unitType = 0;
        result = client.ReadQuadlet(kUnitTypeAddress, &unitType);
        if (result != kMemMapSuccess) return result;
        if (IsUnitTypeIn(kZantisUnitTypes, unitType)) {
            ui.Warning(ZantisWarningText());
            return kMemMapZantisDevice;
        }
    }
    if (!clearPowerUp && !skipRestartCheck) result = ClearRestartedDevice(ui, client);
    return result;
}

int OpenEthernetConnectionByIp(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                               TlvFrellIoMemMap& client, std::uint32_t ipHostOrder, int port,
                               int timeoutMs, bool clearPowerUp, bool skipRestartCheck) {
    const std::string host = Ipv4ToText(ipHostOrder);
    return OpenEthernetConnection(settings, ui, client, host.c_str(), port, timeoutMs, clearPowerUp,
                                  skipRestartCheck);
}

int OpenSerialConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, int comPort, int address, int baud,
                         int timeoutMs, bool clearPowerUp) {
    BusyScope busy(ui);
    int result = client.OpenSerial(comPort, address, baud, timeoutMs, clearPowerUp,
                                   settings.serialDevicePrefix);
    if (result != kMemMapSuccess) {
        // The port opened but cannot send 9-bit addressed frames: say why, as "Communication
        // error" alone would leave the user guessing.
        if (client.GetSerialPortError() == platform::kSerialErrorNoMarkSpaceParity)
            ui.Error(client.GetSerialPortProblem());
        return result;
    }
    // For the serial road this only performs the silent power-up clear, when asked for.
    result = client.PollConnect();
    if (result != kMemMapSuccess) return result;
    if (!clearPowerUp) {
        client.SetTimeout(static_cast<std::uint32_t>(timeoutMs));
        result = ClearRestartedDevice(ui, client);
    }
    return result;
}

int OpenPassThroughConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                              TlvFrellIoMemMap& client, const char* host, int port,
                              int controllerPort, int address, int baud, bool twoWire,
                              int timeoutMs, bool clearPowerUp) {
    BusyScope busy(ui);
    int result = client.OpenPassThrough(host, port, controllerPort, address, baud, twoWire,
                                        timeoutMs, clearPowerUp, settings.socketType);
    if (result == kMemMapSuccess) result = CompleteConnect(client);
    if (!clearPowerUp && result == kMemMapSuccess) {
        client.SetTimeout(static_cast<std::uint32_t>(timeoutMs));
        result = ClearRestartedDevice(ui, client);
    }
    return result;
}
