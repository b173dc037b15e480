#pragma once
// The device side of the Inspect window's digital point pane, without any window: reading one
// digital point (unit type, module type, point type and feature, name, the five values of the
// 64-point digital area or the point's bits of a high-density module) and the point's
// commands (turn on or off, counter on or off, clear counter or a latch), each followed by a
// 250 ms wait and a read-back.
//
// Commands act on the point of the last successful refresh (its module, point, index and
// module kind), never on a selection that was not read yet.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"

struct DigitalPointSnapshot {
    int module = 0;
    int point = 0;
    int pointIndex = 0;  // in the 64-point digital area
    bool type88Unit = false;
    bool type225Unit = false;
    bool countersShown = true;
    std::uint32_t moduleType = 0;
    std::uint32_t pointType = 0;
    std::uint32_t feature = 0;
    std::string name;  // the device's bytes up to the first zero
    // state, on-latch, off-latch, counter active, counter data
    std::array<std::uint32_t, 5> values{};
    int selectablePoints = 4;
    bool latchesShown = false;
    bool highDensity = false;
    bool valid = false;      // the last operation read the point
    bool refreshed = false;  // a refresh of this module and point succeeded: commands may run
    int selectPoint = -1;    // a configured type 0 beyond the channels: the point to pick
    bool unitTypeRead = false;  // the unit type was read: the selection fix applies
    bool pickersKnown = false;  // module, point type and name were read: the picker counts apply
    // classification
    bool input = false;
    bool output = false;
    bool highDensityInput = false;
};

struct DigitalValueRow {
    std::string address;  // "0xFFFF" for a value row before its address is known, " " for headings
    std::string label;
    std::string value;
};

// The addresses of the seven command boxes: turn on, turn off, counter on, counter off, clear
// counter, clear on-latch, clear off-latch.
using DigitalCommandAddresses = std::array<std::uint32_t, 7>;

class TlvDigitalPointOperations {
public:
    enum class Command { TurnOn, TurnOff, CounterOn, CounterOff, ClearCounter, ClearOnLatch, ClearOffLatch };
    enum class Outcome { Done, NotReadBack, Failed };

    explicit TlvDigitalPointOperations(platform::Clock& clock) : m_clock(clock) {}

    static bool IsHighDensity(std::uint32_t moduleType) { return moduleType >= 222 && moduleType <= 235; }
    static bool IsHighDensityInput(std::uint32_t moduleType);
    static bool IsHighDensityOutput(std::uint32_t moduleType);

    // Reads the selected point. The snapshot's module and point say what was read (point 0 on
    // type-88 and type-225 units, module 0 for a module above 15 except on type-88 units).
    // Returns 1 or the failing code.
    int Refresh(TlvFrellIoMemMap& client, int module, int point, DigitalPointSnapshot& s);

    // The command on the point of the last successful refresh. *code: the failing code.
    Outcome Run(TlvFrellIoMemMap& client, Command command, DigitalPointSnapshot& s, int* code);

    static DigitalCommandAddresses CommandAddresses(const DigitalPointSnapshot& s);
    static std::vector<DigitalValueRow> ValueRows(const DigitalPointSnapshot& s);
    static std::string ModuleBoxText(const DigitalPointSnapshot& s);
    static std::string PointBoxText(const DigitalPointSnapshot& s);

private:
    int ReadValues(TlvFrellIoMemMap& client, DigitalPointSnapshot& s) const;
    int Fail(DigitalPointSnapshot& s, int result);
    void Classify(bool valid, DigitalPointSnapshot& s) const;

    platform::Clock& m_clock;
};
