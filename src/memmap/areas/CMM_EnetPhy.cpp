/*
 * Declares the chosen link negotiation and the read-only current link type, keeps any stored
 * setting within the codes 0 .. 4, and turns a code into its display text.
 */
#include "memmap/areas/CMM_EnetPhy.h"

#include <iterator>

void CMM_EnetPhy::SetLinkNegotiation(std::uint32_t value) {
    // An out-of-range value is dropped, not clamped; because the comparison is unsigned, a value
    // that would be negative as int32, such as 0xFFFFFFFF, is also rejected.
    if (value <= static_cast<std::uint32_t>(kMaxLinkCode))
        linkNegotiation.value = static_cast<std::int32_t>(value);
}

std::string CMM_EnetPhy::LinkText(std::int32_t code) {
    static const char* const kTexts[] = {"Auto Negotiate", "10 Mbps Half Duplex",
                                         "10 Mbps Full Duplex", "100 Mbps Half Duplex",
                                         "100 Mbps Full Duplex"};
    // Keeps the table in step with kMaxLinkCode: five texts for the codes 0 .. 4.
    static_assert(std::size(kTexts) == static_cast<std::size_t>(kMaxLinkCode) + 1);
    return TableTextOrCode(kTexts, code);
}

void CMM_EnetPhy::Layout(MMFields& f) {
    f.Long(kLinkNegotiationAddress, "Link Negotiation", linkNegotiation, mm::Rw);
    f.Long(kCurrentLinkTypeAddress, "Current Link Type", currentLinkType, mm::Ro);
}
