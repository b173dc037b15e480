#include "memmap/client/DeviceConnectionOpen.h"

#include <optional>
#include <string>
#include <variant>

#include "framework/util/NetworkUtils.h"

namespace {

// The wait cursor for the duration of an open.
class BusyScope {
public:
    explicit BusyScope(platform::UiHooks& ui) : m_ui(ui) { m_ui.BeginBusy(); }
    ~BusyScope() { m_ui.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    platform::UiHooks& m_ui;
};

// A device that has just restarted waits for its power-up flag to be cleared before it takes
// configuration: clear it and tell the user how that went.
int ClearRestartedDevice(platform::UiHooks& ui, TlvFrellIoMemMap& client) {
    bool wasSet = false;
    const int result = client.ClearPowerUpFlag(&wasSet);
    if (!wasSet) return result;
    if (result == kMemMapSuccess) {
        ui.Info("Communication established with restarted device.");
    } else {
        ui.Error("Communication could not be established with the restarted device - Error (" +
                 std::to_string(result) + ").\n");
    }
    return result;
}

}  // namespace

int OpenDeviceRoute(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    TlvFrellIoMemMap& client, const DeviceRoute& route, int timeoutMs,
                    bool clearPowerUp, bool skipRestartCheck) {
    BusyScope busy(ui);
    // A negative time-out (a stored -1, say) is no number of milliseconds: taken as unsigned it
    // would let a silent device hold the caller for 49 days. It opens with the default instead.
    if (timeoutMs < 0) timeoutMs = static_cast<int>(TlvDeviceConnection::kDefaultTimeoutMs);
    int result = std::visit([&](const auto& r) { return client.Open(r, timeoutMs, clearPowerUp); },
                            route);
    if (result == kMemMapSuccess) result = client.PollUntilConnected();
    // The one rule for the request time-out of every later request, whatever the road.
    client.SetTimeout(static_cast<std::uint32_t>(timeoutMs));
    if (result != kMemMapSuccess) {
        // A serial port that opened but cannot send 9-bit addressed frames: say why, as
        // "Communication error" alone would leave the user guessing. Anything else (a name that
        // does not resolve, a refused or timed-out connect) is reported as what it is.
        if (client.GetSerialPortError() == platform::kSerialErrorNoMarkSpaceParity)
            ui.Error(client.GetSerialPortProblem());
        return result;
    }

    const bool ethernet = std::holds_alternative<EthernetRoute>(route);
    if (ethernet && !settings.allowZantisAccess) {
        std::uint32_t unitType = 0;
        result = client.ReadQuadlet(kUnitTypeAddress, &unitType);
        if (result != kMemMapSuccess) return result;
        if (IsUnitTypeIn(kZantisUnitTypes, unitType)) {
            ui.Warning(ZantisWarningText());
            return kMemMapZantisDevice;
        }
    }
    if (!clearPowerUp && !(ethernet && skipRestartCheck)) result = ClearRestartedDevice(ui, client);
    return result;
}

int OpenDeviceConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, const TlvDeviceConnection* connection,
                         const int* timeoutOverride, bool clearPowerUp, bool skipRestartCheck) {
    if (!connection) return kMemMapNotConnected;
    const std::optional<DeviceRoute> route = RouteOf(*connection, settings);
    if (!route) return kMemMapNotConnected;
    const int timeoutMs =
        timeoutOverride ? *timeoutOverride : static_cast<int>(connection->GetTimeout());
    return OpenDeviceRoute(settings, ui, client, *route, timeoutMs, clearPowerUp,
                           skipRestartCheck);
}

int OpenEthernetConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                           TlvFrellIoMemMap& client, const char* host, int port, int timeoutMs,
                           bool clearPowerUp, bool skipRestartCheck) {
    return OpenDeviceRoute(settings, ui, client,
                           EthernetRoute{host ? host : "", port, settings.socketType}, timeoutMs,
                           clearPowerUp, skipRestartCheck);
}

int OpenEthernetConnectionByIp(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                               TlvFrellIoMemMap& client, std::uint32_t ipHostOrder, int port,
                               int timeoutMs, bool clearPowerUp, bool skipRestartCheck) {
    return OpenEthernetConnection(settings, ui, client, Ipv4ToText(ipHostOrder).c_str(), port,
                                  timeoutMs, clearPowerUp, skipRestartCheck);
}

int OpenSerialConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         TlvFrellIoMemMap& client, int comPort, int address, int baud,
                         int timeoutMs, bool clearPowerUp) {
    return OpenDeviceRoute(settings, ui, client,
                           settings.SerialRouteOf(comPort, address, baud),
                           timeoutMs, clearPowerUp, false);
}

int OpenPassThroughConnection(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                              TlvFrellIoMemMap& client, const char* host, int port,
                              int controllerPort, int address, int baud, bool twoWire,
                              int timeoutMs, bool clearPowerUp) {
    return OpenDeviceRoute(
        settings, ui, client,
        PassThroughRoute{EthernetRoute{host ? host : "", port, settings.socketType},
                         controllerPort, address, baud, twoWire},
        timeoutMs, clearPowerUp, false);
}
