#pragma once
// One of the 128 event messages of a device: a text the device sends when scratch-pad bits
// trigger it, through a stream packet, an e-mail message, serial module ports, an SNMP trap and
// a copy of memory-map data to another device (over the network or through a GSM terminal).
// The message is spread over four tables: the message record (192 bytes at 0xF1200000), the
// copy destination (16 bytes at 0xF1208000), the GSM copy (144 bytes at 0xF1300200) and the
// most recent message sent (260 bytes at 0xF1209000, of which 128 are read).
//
// Read first runs the presence scan (a message is configured when its text is not empty); its
// block reads count towards the area's success.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_EventMsg : public CMM_Base {
public:
    static constexpr std::int32_t kCount = 128;
    static constexpr std::uint32_t kRecordTable = mmaddr::kEventMessages;
    static constexpr std::uint32_t kRecordBytes = 192;
    static constexpr std::uint32_t kCopyTable = 0xF1208000;
    static constexpr std::uint32_t kCopyBytes = 16;
    static constexpr std::uint32_t kGsmCopyTable = 0xF1300200;
    static constexpr std::uint32_t kGsmCopyBytes = 144;
    static constexpr std::uint32_t kRecentTable = 0xF1209000;
    static constexpr std::uint32_t kRecentBytes = 260;
    static constexpr std::uint16_t kTextBytes = 128;

    // "Inactive", "Active", "Acknowledged"; "" for other values.
    static const char* StateText(std::int32_t state);
    // "High" for 0, "Low" otherwise.
    static const char* PriorityText(std::int32_t priority);
    // "Copy To" for 0, "Copy From" otherwise.
    static const char* CopyDirectionText(std::int32_t direction);

    // Presence scan; Clear leaves the mask (the scan rewrites it).
    std::array<std::uint32_t, 4> configuredMask{};
    bool scanComplete = false;

    MMValue<std::int32_t> state;
    MMValue<std::uint64_t> triggerOn;
    MMValue<std::uint64_t> triggerOff;
    MMValue<bool> streamEnabled;
    MMValue<std::int32_t> streamPeriod;
    MMValue<bool> emailEnabled;
    MMValue<std::int32_t> emailPeriod;
    MMValue<bool> trapEnabled;
    MMValue<std::int32_t> trapPeriod;
    MMValue<std::int32_t> trapType;
    MMValue<std::int32_t> priority;
    MMValue<bool> serialEnabled;
    MMValue<std::uint32_t> serialPortsMask;
    MMValue<std::string> messageText;

    MMValue<std::uint32_t> copyAddress;
    MMValue<std::uint32_t> copyIpAddress;
    MMValue<std::int32_t> copyPort;
    MMValue<std::int32_t> copyPeriod;

    MMValue<std::string> remoteLocation;
    MMValue<std::int32_t> gsmCopyDirection;
    MMValue<std::uint32_t> gsmCopyAddress;
    MMValue<std::int32_t> gsmCopyBytes;
    MMValue<std::int32_t> gsmRetryPeriod;

    MMValue<std::string> mostRecentMessage;  // read only

    CMM_EventMsg();
    explicit CMM_EventMsg(int index);
    CMM_AREA_COPY(CMM_EventMsg)

    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int message) const;

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
