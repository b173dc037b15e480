#pragma once
// The Ethernet physical link: the negotiation setting the user chooses and the link type the
// device currently runs. Single instance.

#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"

class CMM_EnetPhy : public CMM_Base {
public:
    static constexpr std::uint32_t kLinkNegotiationAddress = 0xF0310000;
    static constexpr std::uint32_t kCurrentLinkTypeAddress = 0xF0310004;
    static constexpr std::int32_t kAutoNegotiate = 0;
    static constexpr std::int32_t kMaxLinkCode = 4;

    MMValue<std::int32_t> linkNegotiation;
    MMValue<std::int32_t> currentLinkType;  // read only

    CMM_EnetPhy() { Clear(); }
    // Compare: the link negotiation only. Copy: both values.
    CMM_AREA_COPY(CMM_EnetPhy)

    std::int32_t GetLinkNegotiation() const { return linkNegotiation.value; }
    std::int32_t GetCurrentLinkType() const { return currentLinkType.value; }
    // Stores the setting unless it lies above 4 (unsigned); then the setting does not change.
    void SetLinkNegotiation(std::uint32_t value);

    // "Auto Negotiate", "10 Mbps Half Duplex", ... "100 Mbps Full Duplex" for 0 .. 4;
    // "<code>" for any other value.
    static std::string LinkText(std::int32_t code);

protected:
    void Layout(MMFields& f) override;
};
