/*
 * Carries out calibration actions on one analog point, each over its own connection to the device.
 * MakeCalibrationTarget fills the target, including the route of a stored connection named like
 * the unit. Each public action (ReadOffsetAndGain, Write, Calculate) hands a lambda to Run. Run
 * opens through Open and numbers the point through PointNumber inside OpenRunClose, and only then
 * passes the client to the lambda. The stop callback is asked between steps so a worker can end an
 * action early. Codes and texts come back in a TlvCalibrationResult, and nothing is kept between
 * calls.
 */
#include "model/TlvAnalogCalibration.h"

#include <cstdio>
#include <variant>

#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceOperation.h"
#include "memmap/client/ErrorCodeText.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "model/CVNXStorage.h"

namespace {

// A stopped action reports the communication-error code, so Ok() is false for it and the caller
// treats it as a failure.
constexpr int kStopped = kMemMapCommunicationError;

// Only the first "%s" is replaced, and the text is spliced in rather than passed to printf, so a
// '%' inside a host or connection name is shown as it is. A format without "%s" comes back
// unchanged.
std::string Format(const char* format, const std::string& text) {
    std::string out(format);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, text);
    return out;
}

}  // namespace

// A serial or pass-through route has no host to show, so the stored connection's name stands in.
// An Ethernet route shows its own host, and a target without a route shows its host text.
std::string TlvCalibrationTarget::PlaceText() const {
    if (route && !std::holds_alternative<EthernetRoute>(*route)) return connectionName;
    if (route) return std::get<EthernetRoute>(*route).host;
    return host;
}

TlvCalibrationTarget MakeCalibrationTarget(const CVNXStorage& store, const DeviceAccessSettings& settings,
                                           const std::string& unitName, const std::string& pointName, int module,
                                           int channel, const std::string& host, int port, int timeoutMs) {
    TlvCalibrationTarget target;
    target.pointName = pointName;
    target.module = module;
    target.channel = channel;
    target.host = host;
    target.port = port;
    target.timeoutMs = timeoutMs;
    // connectionName is filled only when the connection yields a route, which is also the only
    // case in which PlaceText reads it.
    if (const TlvDeviceConnection* connection = store.FindDeviceConnection(unitName)) {
        target.route = RouteOf(*connection, settings);
        if (target.route) target.connectionName = connection->GetName();
    }
    return target;
}

TlvAnalogCalibration::TlvAnalogCalibration(DeviceAccessSettings settings, TlvCalibrationTarget target,
                                           std::function<bool()> stop)
    : m_settings(std::move(settings)), m_target(std::move(target)), m_stop(std::move(stop)) {}

int TlvAnalogCalibration::Open(TlvFrellIoMemMap& client) const {
    // Checked before any connect, so a stop already requested costs no connection attempt.
    if (Stopped()) return kStopped;
    // Nothing may be shown from here (a worker runs the actions): the power-up flag is cleared
    // silently, and nothing else the opening does asks the user.
    platform::SilentUiHooks silent;
    // With a stored route, the TCP address and port below are not used at all.
    if (m_target.route)
        return OpenDeviceRoute(m_settings, silent, client, *m_target.route, m_target.timeoutMs, true, false);
    client.OpenEthernetTcp(m_target.host.c_str(), m_target.port, m_target.timeoutMs, true);
    int result = kMemMapNotConnected;
    // Polls until the state leaves not-connected. A stop request also ends the loop, and the
    // result then stays kMemMapNotConnected, which the trip reports as a failed open.
    do {
        result = client.PollConnect();
    } while (result == kMemMapNotConnected && !Stopped());
    // Set once polling ends, whatever its result, so the timeout governs the requests that follow.
    client.SetTimeout(static_cast<std::uint32_t>(m_target.timeoutMs));
    return result;
}

int TlvAnalogCalibration::PointNumber(TlvFrellIoMemMap4096& client, int* number) const {
    bool is4096 = false;
    // The probe both checks that the device answers and reports which layout it uses. On any code
    // other than success, *number is left untouched.
    const int probe = client.FindPointLayout(TlvFrellIoMemMap4096::kConfigurationProbe, &is4096);
    if (probe != kMemMapSuccess) return probe;
    *number = m_target.module * (is4096 ? 64 : 4) + m_target.channel;
    return probe;
}

TlvCalibrationResult TlvAnalogCalibration::Run(
    const std::function<void(TlvFrellIoMemMap4096& client, TlvCalibrationResult& result)>& action,
    const std::function<std::string(int code)>& failed) const {
    TlvCalibrationResult result;
    DeviceOperationResult trip;
    // Open receives the base client type and the action receives the 4096 client. trip records
    // whether the open succeeded and, if not, its code.
    OpenRunClose<TlvFrellIoMemMap4096>(
        [this](TlvFrellIoMemMap& client) { return Open(client); },
        [&](TlvFrellIoMemMap4096& client) {
            // Set as soon as the run lambda is entered, that is after a successful open, even if a
            // stop ends the trip right after.
            result.connected = true;
            // When a stop is already requested, the probe is skipped and the check below ends the
            // trip with pointNumber still -1.
            if (!Stopped()) {
                // Another point's number would take the values: the trip ends here.
                if (const int probe = PointNumber(client, &result.pointNumber); probe != kMemMapSuccess) {
                    result.code = probe;
                    result.text = failed(probe);
                    return result.code;
                }
            }
            // Asked again after the probe, so a stop requested during it prevents any read, write
            // or calculation.
            if (Stopped()) {
                result.code = kStopped;
                return result.code;
            }
            action(client, result);
            return result.code;
        },
        trip);
    // A failed open replaces code and text. Otherwise the result is whatever the numbering step or
    // the action left in it.
    if (!trip.opened) {
        result.code = trip.code;
        result.text = Format("Could not connect to %s", m_target.PlaceText());
    }
    return result;
}

TlvCalibrationResult TlvAnalogCalibration::ReadOffsetAndGain() const {
    // The offset and gain are copied into the result only when both reads succeed. On failure the
    // result keeps its defaults of 0 and 1.
    return Run([this](TlvFrellIoMemMap4096& client, TlvCalibrationResult& result) {
        float offset = 0.0f;
        float gain = 1.0f;
        result.code = client.ReadPointOffset(result.pointNumber, &offset);
        if (result.code == kMemMapSuccess)
            result.code = Stopped() ? kStopped : client.ReadPointGain(result.pointNumber, &gain);
        if (result.code != kMemMapSuccess) {
            result.text = Format("Could not read current Offset/Gain settings from %s", m_target.PlaceText());
            return;
        }
        result.offset = offset;
        result.gain = gain;
    }, [this](int) { return Format("Could not read current Offset/Gain settings from %s", m_target.PlaceText()); });
}

// The format must take a floating value, then two ints, in that order (value, module, channel).
// Output longer than 159 characters is cut off.
std::string TlvAnalogCalibration::Text(const char* format, float value) const {
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<double>(value), m_target.module, m_target.channel);
    return text;
}

// The code's text from ErrorCodeText follows the fixed prefix, one prefix for each of the two
// values.
std::string TlvAnalogCalibration::ErrorText(TlvCalibrationValue which, int code) {
    return std::string(which == TlvCalibrationValue::Offset ? "An error occurred setting the Offset - "
                                                            : "An error occurred setting the Gain - ") +
           ErrorCodeText(code);
}

// result.value holds the requested value even when the write fails, so the caller can show what
// was attempted.
TlvCalibrationResult TlvAnalogCalibration::Write(TlvCalibrationValue which, float value) const {
    return Run([this, which, value](TlvFrellIoMemMap4096& client, TlvCalibrationResult& result) {
        const bool offset = which == TlvCalibrationValue::Offset;
        result.code = offset ? client.WritePointOffset(result.pointNumber, value)
                             : client.WritePointGain(result.pointNumber, value);
        result.value = value;
        result.text = result.code != kMemMapSuccess ? ErrorText(which, result.code)
                      : offset                      ? Text("Offset (%f) set for module %d, point %d", value)
                                                    : Text("Gain (%f) set for module %d, point %d", value);
    }, [which](int code) { return ErrorText(which, code); });
}

// The device computes and stores the value. value starts at 0, and the client's answer is placed
// in result.value.
TlvCalibrationResult TlvAnalogCalibration::Calculate(TlvCalibrationValue which) const {
    return Run([this, which](TlvFrellIoMemMap4096& client, TlvCalibrationResult& result) {
        const bool offset = which == TlvCalibrationValue::Offset;
        float value = 0.0f;
        result.code = offset ? client.CalculateOffset(result.pointNumber, &value)
                             : client.CalculateGain(result.pointNumber, &value);
        result.value = value;
        result.text = result.code != kMemMapSuccess ? ErrorText(which, result.code)
                      : offset ? Text("Calculation of Offset complete (%f) for module %d, point %d", value)
                               : Text("Calculation of Gain complete (%f) for module %d, point %d", value);
    }, [which](int code) { return ErrorText(which, code); });
}
