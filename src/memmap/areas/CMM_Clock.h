#pragma once
// The device's real-time clock: a 23-character text "YYYY-MM-DD HH:MM:SS.hh" at 0xF0350000.
// Reading it gives the device's date and time; writing it sets the clock.

#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_Clock : public CMM_Base {
public:
    static constexpr std::uint32_t kAddress = mmaddr::kDateTime;
    static constexpr std::uint16_t kTextBytes = 23;
    static constexpr const char* kDefaultText = "2003-01-01 08:00:00.00";
    // The strftime pattern that turns the computer's clock into the device's form.
    static constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S.00";

    MMValue<std::string> dateTime;

    CMM_Clock() { Clear(); }
    CMM_AREA_COPY(CMM_Clock)

protected:
    void Layout(MMFields& f) override;
};
