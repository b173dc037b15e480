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
#include "memmap/client/DeviceAddresses.h"

class CMM_AlarmEvent : public CMM_Base {
public:
    static constexpr std::int32_t kCount = 64;
    static constexpr std::uint32_t kTableAddress = mmaddr::kAlarmEvents;
    static constexpr std::uint32_t kRecordBytes = 128;
    static constexpr std::uint32_t kScratchPadAddress = mmaddr::kScratchPadBits;
    static constexpr std::uint32_t kDefaultWatchedBase = mmaddr::kAnalogPointArea64;

    // Presence scan: bit i set when alarm event i is configured (not copied, not compared).
    std::array<std::uint32_t, 2> configuredMask{};
    bool scanComplete = false;

    MMValue<std::uint64_t> scratchPadBits;  // 0xF0D80000, read only

    // One of the three alarms on the watched value, 32 bytes of the record each.
    struct Alarm {
        MMValue<bool> inAlarm;  // read only
        MMValue<bool> enabled;
        MMValue<float> level;  // deviation: middle of the range; high and low: the limit
        MMValue<float> band;   // deviation: the deviation amount; high and low: the deadband
        MMValue<std::uint64_t> bitsOn;
        MMValue<std::uint64_t> bitsOff;
    };
    static constexpr std::uint32_t kAlarmBytes = 0x20;
    static constexpr std::uint32_t kEnabledOffset = 0x04;

    Alarm deviation;  // record offset 0x00
    Alarm high;       // 0x20
    Alarm low;        // 0x40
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
    // Declares one alarm of the record at `at`; labels holds its six labels in field order.
    static void DeclareAlarm(MMFields& f, std::uint32_t at, const char* const (&labels)[6],
                             Alarm& alarm);
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
