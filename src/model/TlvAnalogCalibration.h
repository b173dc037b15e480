#pragma once
// Calibrating one analog input on the device that holds it: reading the point's present offset
// and gain, writing one of them, or making the device calculate one from the signal applied to
// the input now. Each action opens its own connection, probes the point layout (the 4096-point
// layout answers at mmaddr::kPointRecords4096, the 64-point one does not), works on point number
// module x points per module (64 or 4) + channel, and closes the connection when it returns.
// Nothing of the tag database changes.
//
// The road to the device is the unit's stored connection (named like the unit), so serial and
// pass-through units calibrate over their own line; a unit without one is reached over TCP at
// its address text and port. The actions are synchronous and touch nothing but their own
// values, so a window runs them on its worker.

#include <functional>
#include <optional>
#include <string>

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/DeviceRoute.h"

class CVNXStorage;
class TlvFrellIoMemMap;
class TlvFrellIoMemMap4096;

// Which of the two values an action sets.
enum class TlvCalibrationValue { Offset = 0, Gain = 1 };

struct TlvCalibrationTarget {
    std::string pointName;
    int module = 0;
    int channel = 0;
    // The unit's address text and port, used when no stored connection gives the road.
    std::string host;
    int port = 2001;
    int timeoutMs = 10000;
    // The road of the unit's stored connection, and that connection's name.
    std::optional<DeviceRoute> route;
    std::string connectionName;

    // What the connection message names: the host, or for a serial or pass-through connection
    // its name.
    std::string PlaceText() const;
};

// The target of a unit's point: the stored connection named like the unit (when it has a road)
// gives the way there; host and port are kept for a unit without one.
TlvCalibrationTarget MakeCalibrationTarget(const CVNXStorage& store, const DeviceAccessSettings& settings,
                                           const std::string& unitName, const std::string& pointName, int module,
                                           int channel, const std::string& host, int port, int timeoutMs);

struct TlvCalibrationResult {
    // 1, or the result code of the step that failed.
    int code = 1;
    bool connected = false;
    // The device's number of the point (-1 until the layout is known).
    int pointNumber = -1;
    // What a read found.
    float offset = 0.0f;
    float gain = 1.0f;
    // What was written, or what the device calculated and stored.
    float value = 0.0f;
    // The text to show the user; empty after a successful read.
    std::string text;

    bool Ok() const { return code == 1; }
};

class TlvAnalogCalibration {
public:
    // stop, when given, is asked before each request: true ends the action there (-9).
    TlvAnalogCalibration(DeviceAccessSettings settings, TlvCalibrationTarget target,
                         std::function<bool()> stop = {});

    // Connects the client (power-up flag cleared silently): 1 or the failure's code.
    int Open(TlvFrellIoMemMap& client) const;
    // Probes the layout and gives the point's number in it: 1, or the probe's code when the
    // device did not answer it (no layout, no number).
    int PointNumber(TlvFrellIoMemMap4096& client, int* number) const;

    // The offset, then the gain. Texts: "Could not connect to %s", "Could not read current
    // Offset/Gain settings from %s".
    TlvCalibrationResult ReadOffsetAndGain() const;
    // "Offset (%f) set for module %d, point %d" or "An error occurred setting the Offset - 0x%X"
    // (and the same for the gain).
    TlvCalibrationResult Write(TlvCalibrationValue which, float value) const;
    // "Calculation of Offset complete (%f) for module %d, point %d", or the error text of Write.
    TlvCalibrationResult Calculate(TlvCalibrationValue which) const;

    const TlvCalibrationTarget& Target() const { return m_target; }

private:
    bool Stopped() const { return m_stop && m_stop(); }
    // One trip: opens, numbers the point and runs action on the client (which sets the result's
    // code). A failed open gives "Could not connect to %s"; a stop request ends the trip (-9); an
    // unanswered layout probe ends it with its code and failed's text for it.
    TlvCalibrationResult Run(const std::function<void(TlvFrellIoMemMap4096& client, TlvCalibrationResult& result)>&
                                 action,
                             const std::function<std::string(int code)>& failed) const;
    std::string Text(const char* format, float value) const;
    static std::string ErrorText(TlvCalibrationValue which, int code);

    DeviceAccessSettings m_settings;
    TlvCalibrationTarget m_target;
    std::function<bool()> m_stop;
};
