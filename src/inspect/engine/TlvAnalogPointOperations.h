#pragma once
// The device side of the Inspect window's analog point pane, without any window: reading one
// analog point (unit type, point layout, module versions, configuration, values, TPO period),
// writing its output values and TPO period, the device's clear and calculate commands (each
// followed by a 250 ms wait and a read-back), the readings of a two-point calibration and the
// sending of its offset and gain. The pane captures its inputs, runs these on its device job
// and shows the snapshot they leave.
//
// Every operation takes an open point client; the pane opens one per operation from the
// captured connection (OpenPointClient) and closes it at the end.

#include <cstdint>
#include <string>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "memmap/client/TlvMemMapRecords.h"
#include "platform/Clock.h"

// The memory-map addresses of one analog point in the layout found (n the point index).
struct AnalogPointAddresses {
    std::uint32_t values;  // scaled value; counts +4, minimum +8, maximum +0x0C
    std::uint32_t rawCounts;  // 0 in the 64-point layout
    std::uint32_t outputScaled;
    std::uint32_t outputCounts;
    std::uint32_t tpoPeriod;
    std::uint32_t clearMinimum;
    std::uint32_t clearMaximum;
    std::uint32_t calculateOffset;
    std::uint32_t calculateGain;
    std::uint32_t configOffset;
    std::uint32_t configGain;
};
AnalogPointAddresses AnalogAddresses(bool layout4096, int pointIndex);

// Which controls a point's kind enables.
struct AnalogClassification {
    bool input = false;
    bool output = false;
    bool tpo = false;
    bool power = false;
};
AnalogClassification ClassifyAnalogPoint(bool valid, std::uint32_t moduleType, std::uint32_t pointType,
                                         bool singlePointUnit);

// Everything the pane shows after an operation; it carries over from one operation to the next
// (the versions, the last types, the selectable-point count).
struct AnalogPointSnapshot {
    int module = 0;
    int point = 0;  // as used by the last refresh (0 on a single-point unit)
    bool layout4096 = false;
    bool singlePointUnit = false;
    int pointsPerModule = 4;
    int selectablePoints = 4;
    int pointIndex = 0;
    std::uint32_t loaderVersion = 0;
    std::uint32_t firmwareVersion = 0;
    TlvPointConfigRecord config;
    TlvAnalogPointValues values;
    float tpoPeriod = 0.0f;
    bool valid = false;           // the last operation read the point
    int selectPoint = -1;         // a configured type 0 beyond the channels: the point to pick
    AnalogClassification kind;

    AnalogPointAddresses Addresses() const { return AnalogAddresses(layout4096, pointIndex); }
};

// One row of the values list.
struct AnalogValueRow {
    std::string address;
    std::string label;
    std::string value;
};

// The single-point unit's type code.
inline constexpr std::uint32_t kSinglePointUnitType = 226;

class TlvAnalogPointOperations {
public:
    enum class Action { WriteScaled, WriteCounts, WriteTpoPeriod, ClearMinimum, ClearMaximum, CalculateOffset, CalculateGain };
    enum class Outcome { Done, NotReadBack, Failed };

    explicit TlvAnalogPointOperations(platform::Clock& clock) : m_clock(clock) {}

    // Reads the selected point. shift: the Shift key was down when the refresh was asked for
    // (power-monitor modules then offer 16 points). Returns 1 or the failing code.
    int Refresh(TlvFrellIoMemMap4096& client, int module, int point, bool shift, AnalogPointSnapshot& s);

    // A write (value) or a device command on the point of the last refresh, then 250 ms and a
    // read-back of the values and the TPO period. *code: the failing write's code.
    Outcome Act(TlvFrellIoMemMap4096& client, Action action, float value, AnalogPointSnapshot& s, int* code);

    // A two-point reading: the value the input returns without the configured offset and gain,
    // actual = value / gain - offset (a gain of 0, NaN or infinity counts as 1). Returns 1 or
    // the first failing read's code; *actual is set only on success.
    int TakeReading(TlvFrellIoMemMap4096& client, int module, int point, float* actual);

    // Writes the offset and, only when that worked, the gain. Returns 1 or the failing code.
    int SendValues(TlvFrellIoMemMap4096& client, int module, int point, float offset, float gain);

    static float ActualValue(float value, float gain, float offset);
    enum class TwoPoint {
        Calculated,
        SameValues,  // the expected or the actual values are equal: nothing to calculate
        NotFinite,   // the gain or the offset is beyond any float (or not a number), or the gain is 0
    };
    // The gain and offset are set only when calculated: a device is never sent an infinity.
    static TwoPoint CalculateTwoPoint(float lowExpected, float highExpected, float lowActual, float highActual,
                                      float* gain, float* offset);

    // Texts of the pane after a successful read.
    static std::vector<AnalogValueRow> ValueRows(const AnalogPointSnapshot& s);
    static std::string ModuleName(const AnalogPointSnapshot& s);
    static std::string PointText(const AnalogPointSnapshot& s);
    static std::string ModuleBoxText(const AnalogPointSnapshot& s);
    static std::string PointBoxText(const AnalogPointSnapshot& s);
    // The "More Info" balloon of the point: title and tab-separated lines.
    static void PointInfo(const AnalogPointSnapshot& s, std::string* title, std::string* text);

private:
    // Layout probe, point index.
    // The layout probe and the point's place in it; the probe's FindPointLayout result.
    int Locate(TlvFrellIoMemMap4096& client, int module, int point, AnalogPointSnapshot& s) const;
    int ReadValues(TlvFrellIoMemMap4096& client, AnalogPointSnapshot& s) const;

    platform::Clock& m_clock;
};
