#pragma once
// The configuration of one of a unit's event messages (number 0..127): its text and what
// happens when it fires (streaming, e-mail, serial module ports, an SNMP trap, a copy of
// memory-map data to another device) and the scratch-pad bits that trigger it. The object id is
// the owning unit's id. Plain values read and written directly by the dialogs, the tag database
// file and Send Configuration.

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/objects/TlvSelkinObject.h"

class TlvEventMessage : public TlvSelkinObject {
public:
    TlvEventMessage(int ownerUnitId, int messageIndex) : messageIndex(messageIndex) { SetId(ownerUnitId); }

    std::int32_t messageIndex;
    std::int32_t streamingEnabled = 0;
    std::int32_t emailEnabled = 0;
    std::int32_t serialModuleEnabled = 0;
    std::int32_t snmpTrapEnabled = 0;
    std::int32_t snmpTrapPriorityHigh = 1;   // 1 high, 0 low
    std::int32_t memMapCopyEnabled = 0;
    // Scratch-pad bits that must be on / off to trigger the message, as low and high words.
    std::uint32_t scratchPadOnMaskLow = 0;
    std::uint32_t scratchPadOnMaskHigh = 0;
    std::uint32_t scratchPadOffMaskLow = 0;
    std::uint32_t scratchPadOffMaskHigh = 0;
    std::int32_t streamingPeriod = 0;        // seconds
    std::int32_t emailPeriod = 0;            // seconds
    std::int32_t snmpTrapPeriod = 0;         // seconds
    std::int32_t snmpTrapType = 0;
    std::int32_t memMapCopyPeriod = 0;       // milliseconds
    std::uint32_t memMapCopyIpAddress = 0;   // IPv4, host byte order
    std::int32_t memMapCopyPort = 2001;
    std::string messageText;                 // the dialog allows 127 characters
    std::string serialPortsMask;             // hexadecimal digits; the dialog allows 10
    std::string memMapCopyAddress;           // hexadecimal digits
};

// Whether two messages hold the same name and settings (the owner and number aside).
inline bool SameSettings(const TlvEventMessage& a, const TlvEventMessage& b) {
    const auto fields = [](const TlvEventMessage& m) {
        return std::tie(m.streamingEnabled, m.emailEnabled, m.serialModuleEnabled, m.snmpTrapEnabled,
                        m.snmpTrapPriorityHigh, m.memMapCopyEnabled, m.scratchPadOnMaskLow, m.scratchPadOnMaskHigh,
                        m.scratchPadOffMaskLow, m.scratchPadOffMaskHigh, m.streamingPeriod, m.emailPeriod,
                        m.snmpTrapPeriod, m.snmpTrapType, m.memMapCopyPeriod, m.memMapCopyIpAddress, m.memMapCopyPort,
                        m.messageText, m.serialPortsMask, m.memMapCopyAddress);
    };
    return a.GetName().str() == b.GetName().str() && fields(a) == fields(b);
}
