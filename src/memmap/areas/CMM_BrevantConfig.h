#pragma once
// The configuration of a controller's interface to a strobe and beacon lighting controller on
// one of its serial ports: the communication settings (link keep-alive, pass-through) and the
// filter logic that repeats commands until the lights are stable. Nine words at 0xF1570000.

#include <cstdint>

#include "memmap/areas/CMM_Base.h"

class CMM_BrevantConfig : public CMM_Base {
public:
    static constexpr std::uint32_t kBase = 0xF1570000;

    MMValue<bool> enableInterface;
    MMValue<std::int32_t> serialPort;
    MMValue<std::int32_t> intercharacterDelay;   // milliseconds
    MMValue<std::int32_t> keepAliveTimeout;      // seconds
    MMValue<std::int32_t> alarmLimitForRetries;
    MMValue<std::int32_t> passThroughTimeout;    // seconds
    MMValue<std::int32_t> maxCycles;
    MMValue<std::int32_t> delayBetweenCommands;  // seconds
    MMValue<std::int32_t> stabilizeTime;         // seconds

    CMM_BrevantConfig() { Clear(); }
    CMM_AREA_COPY(CMM_BrevantConfig)

protected:
    void Layout(MMFields& f) override;
};
