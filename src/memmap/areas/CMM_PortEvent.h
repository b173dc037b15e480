#pragma once
// The record shared by serial events and Wiegand events (32 of each): the ports whose received
// text is watched, a pattern the text must match, and the reaction (a resulting string, an SNMP
// trap, an e-mail message, scratch-pad bits on and off). Two per-event words (trap priority,
// trap disabled) lie in tables after the records.
//
// Read runs the presence scan first (an event is configured when its ports mask is non-zero)
// and reads the device's scratch-pad bits; neither counts towards the area's success. Records
// are 116 bytes; a derived class may shorten them to 112, which drops the e-mail flag and the
// two per-event words: those are then folded as not supported without a request.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_PortEvent : public CMM_Base {
public:
    static constexpr std::int32_t kCount = 32;
    static constexpr std::int32_t kFullRecordBytes = 116;
    static constexpr std::int32_t kShortRecordBytes = 112;
    static constexpr std::uint32_t kScratchPadAddress = mmaddr::kScratchPadBits;
    static constexpr std::uint16_t kTextBytes = 40;

    std::array<std::uint32_t, 1> configuredMask{};
    bool scanComplete = false;
    // 116, or 112 where the unit's record lacks the e-mail flag (not copied).
    std::int32_t recordSize = kFullRecordBytes;

    MMValue<std::uint32_t> portsMask;
    MMValue<std::int32_t> trapType;
    MMValue<std::int32_t> trapPeriod;
    MMValue<std::string> patternString;
    MMValue<std::string> resultingString;
    MMValue<std::uint64_t> bitsOn;
    MMValue<std::uint64_t> bitsOff;
    MMValue<bool> emailEnabled;
    MMValue<std::int32_t> trapPriority;
    MMValue<bool> trapDisabled;
    MMValue<std::uint64_t> scratchPadBits;  // the device's, read only

    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int event) const;

    std::uint32_t TableAddress() const { return m_tableAddress; }
    // "High" for 0, "Low" otherwise.
    static const char* PriorityText(std::int32_t priority);

protected:
    CMM_PortEvent(std::uint32_t tableAddress, const char* portsLabel);
    CMM_PortEvent(const CMM_PortEvent& other, CopyLimitsTag tag);

    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;

private:
    std::uint32_t m_tableAddress;
    const char* m_portsLabel;
};
