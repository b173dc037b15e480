#pragma once
// The legacy wireless setting ("Wireless Configuration (Legacy)"): a station mode word and an
// ESS ID text. Single instance.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_WirelessConfig : public CMM_Base {
public:
    static constexpr std::uint32_t kModeAddress = 0xF0380024;
    static constexpr std::uint32_t kEssIdAddress = 0xF0380028;
    static constexpr std::uint16_t kEssIdBytes = 32;
    static constexpr std::int32_t kModeRemoteStation = 0;
    static constexpr std::int32_t kModeAccessPoint = 16;

    MMValue<std::int32_t> mode;
    MMValue<std::string> essId;

    CMM_WirelessConfig() { Clear(); }
    CMM_AREA_COPY(CMM_WirelessConfig)

    // "Remote Station, Default" (0), "Central Access Point (AP)" (16), "Unknown" otherwise.
    static const char* ModeText(std::int32_t mode);

protected:
    void Layout(MMFields& f) override;
};
