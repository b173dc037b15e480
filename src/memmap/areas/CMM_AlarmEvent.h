#pragma once
// One of the 64 alarm events of a device (128-byte records at 0xF1100000): the memory-map
// address of a watched value and a deviation, a high and a low alarm on it, each with an enable
// flag, two limits and the scratch-pad bits the device sets and clears when the alarm occurs.
//
// Read first runs the presence scan over the whole table (an event is configured when any of its
// three enable flags is set), reads the device's scratch-pad bits, then the record; the watched
// address gets a short description and its current quadlet is read with it. The scan and the
// scratch-pad read do not count towards the area's success.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_AlarmEvent : public CMM_Base {
public:
    static constexpr std::int32_t kCount = 64;
    static constexpr std::uint32_t kTableAddress = 0xF1100000;
    static constexpr std::uint32_t kRecordBytes = 128;
    static constexpr std::uint32_t kScratchPadAddress = 0xF0D80000;
    static constexpr std::uint32_t kDefaultWatchedBase = 0xF0A00000;

    // Presence scan: bit i set when alarm event i is configured (not copied, not compared).
    std::array<std::uint32_t, 2> configuredMask{};
    bool scanComplete = false;

    MMValue<std::uint64_t> scratchPadBits;  // 0xF0D80000, read only

    MMValue<bool> deviationInAlarm;  // read only
    MMValue<bool> deviationEnabled;
    MMValue<float> deviationMiddle;
    MMValue<float> deviationAmount;
    MMValue<std::uint64_t> deviationBitsOn;
    MMValue<std::uint64_t> deviationBitsOff;
    MMValue<bool> highInAlarm;  // read only
    MMValue<bool> highEnabled;
    MMValue<float> highLimit;
    MMValue<float> highDeadband;
    MMValue<std::uint64_t> highBitsOn;
    MMValue<std::uint64_t> highBitsOff;
    MMValue<bool> lowInAlarm;  // read only
    MMValue<bool> lowEnabled;
    MMValue<float> lowLimit;
    MMValue<float> lowDeadband;
    MMValue<std::uint64_t> lowBitsOn;
    MMValue<std::uint64_t> lowBitsOff;
    MMValue<std::int32_t> watchedAddress;
    MMValue<bool> valueIsFloat;

    MMValue<std::string> addressDescription;  // DescribeAddress of the watched address
    MMValue<std::int32_t> currentValue;       // the raw quadlet at the watched address

    CMM_AlarmEvent();
    explicit CMM_AlarmEvent(int index);
    CMM_AREA_COPY(CMM_AlarmEvent)

    // The presence scan alone (Read runs it first). Returns stop.
    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int event) const;

    // "Point # %d Analog Input" or "Point # %d Digital Counter" for the addresses of a point
    // value, else "Value".
    static void DescribeAddress(std::uint32_t address, std::string& text);

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
