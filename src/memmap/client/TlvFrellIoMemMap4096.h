#pragma once
// The client for point data. Devices keep point configurations and values in one of two
// memory-map layouts: the 4096-point layout (points numbered module * 64 + channel, 192-byte
// configuration records at 0xF0100000) or the older 64-point layout (64-byte records at
// 0xF0C00000). DetectPointLayout finds out which one a device has; every point operation then
// uses that layout's addresses (the 64-point forms are the client's own typed accessors).
//
// Built on the stack and opened like the plain client, whose operations it keeps. Point numbers
// are checked against the layout found (0..4095 or 0..63): -1 without a request outside it.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/TlvMemMapRecords.h"

// Every analog value of a unit in the 4096-point layout, as ReadAllAnalogPointAreas gathers
// them: point m * 64 + c of module m.
struct TlvAnalogPointSnapshot {
    std::array<float, 4096> values{};
    std::array<float, 4096> counts{};
    std::array<float, 4096> minima{};
    std::array<float, 4096> maxima{};
    std::array<std::int32_t, 16> channelCounts{};
    std::array<std::uint32_t, 16> moduleTypes{};
    // Whether the channel's own read succeeded at the last ReadAllAnalogPointAreas.
    std::array<bool, 4096> channelRead{};
};

// The module catalogue's channel count of a module type: the count for an unknown type is
// defaultCount; sixteenForPowerMonitors selects the 16-channel rule of power-monitor modules.
// The catalogue lives in a later layer, so its caller hands the look-up in.
using ModuleChannelCountLookup =
    std::function<int(int moduleType, int defaultCount, bool sixteenForPowerMonitors)>;

class TlvFrellIoMemMap4096 : public TlvFrellIoMemMap {
public:
    // The probes the callers pass: the configuration records, or the analog read areas.
    static constexpr std::uint32_t kConfigurationProbe = mmaddr::kPointRecords4096;
    static constexpr std::uint32_t kAnalogProbe = mmaddr::kAnalogPointArea4096;

    TlvFrellIoMemMap4096();
    virtual ~TlvFrellIoMemMap4096();

    // Clears the layout flag and *is4096, then reads the quadlet at probeAddress; when that
    // read returns 1 both become true (the 4096-point layout). Returns the read's result: a
    // failing probe is the normal sign of the 64-point layout.
    int DetectPointLayout(std::uint32_t probeAddress, bool* is4096);
    // The probe as an operation that needs the layout: 1 when the device answered it (1: the
    // 4096-point layout; a response code: the 64-point layout), else the probe's own failure (a
    // time-out, a broken answer): no answer tells no layout, and the operation stops with it.
    int FindPointLayout(std::uint32_t probeAddress, bool* is4096);
    bool Is4096() const { return m_is4096; }
    int PointCount() const { return m_is4096 ? 4096 : 64; }

    int ReadModuleType(int p, std::uint32_t* type);
    int WritePointType(int p, std::uint32_t type);
    // 4096: one 192-byte read (51-byte name); 64: one 64-byte read (16-byte name).
    int ReadPointConfig(int p, TlvPointConfigRecord* record);
    // Writes at record.pointIndex: +0x04 (24 bytes), +0x20 (12 bytes), +0x30 (the name: 50
    // bytes in the 4096-point layout, 16 bytes of at most 15 characters in the other), stopping
    // at the first failure.
    int WritePointConfig(const TlvPointConfigRecord& record);
    int ReadPointOffset(int p, float* offset);
    int ReadPointGain(int p, float* gain);
    int WritePointOffset(int p, float offset);
    int WritePointGain(int p, float gain);
    int WritePointFilterWeight(int p, float weight);
    // 4096: one 8-byte write at +0x14; 64: +0x14, then +0x18 only when the first worked.
    int WritePointScaledUnits(int p, float upper, float lower);
    int WritePointWatchdog(int p, float value, bool enabled);  // 8 bytes at +0x24
    // At most 50 (4096) or 15 (64) characters and a zero at +0x30; nothing for an empty name.
    int WritePointName(int p, std::string_view name);
    // 16 bytes at +0x64 of the 4096-point record; -1 in the 64-point layout (and, for the
    // reader, when an output is null).
    int WritePointExtendedParameters(int p, std::span<const float, 4> values);
    int ReadPointExtendedParameters(int p, float* first, float* second, float* third,
                                    float* fourth);
    // 4096: 64 bytes at 0xF0260000 + 64p (with the raw counts); 64: 16 bytes at 0xF0A00000 + 64p.
    int ReadAnalogPointArea(int p, TlvAnalogPointValues* values);
    int ReadTpoPeriod(int p, float* period);
    int ReadDigitalPointArea(int p, std::span<std::uint32_t, 5> values);
    // Reading makes the device compute and store the value.
    int CalculateOffset(int p, float* offset);
    int CalculateGain(int p, float* gain);

    // For each module m of 0..15: the module type of point m * 64 (a type read that answers
    // 0xE005 or 0xE007, or a module outside the layout, gives the module 0 channels and skips
    // it), its channel count from the look-up (default 64, no power-monitor rule, bounded to
    // 0..64), and each channel's analog read area. A failed channel read leaves its entries as
    // they were and its channelRead flag false. Returns the first failure (the rest is still
    // read), else 1. stop, when given, is asked before each request: true ends the read there
    // with -9.
    int ReadAllAnalogPointAreas(TlvAnalogPointSnapshot* snapshot,
                                const ModuleChannelCountLookup& channelCount,
                                const std::function<bool()>& stop = {});

private:
    bool PointInRange(int p) const { return p >= 0 && p < PointCount(); }
    std::uint32_t RecordAddress(int p) const;

    bool m_is4096 = false;
};
