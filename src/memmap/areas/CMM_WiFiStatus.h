#pragma once
// The live state of a device's wireless LAN interface (read only): its addresses and cipher from
// the first network block of the wireless LAN configuration, and the status block with the
// connection state, the access point, radio figures and traffic counters. Single instance.
//
// Read fetches the two blocks as they stand: its result is the first failing block read's code
// unchanged (0xE005 included; the values of a block read before stay), or 1.
// A status-only area: there is no Write and any two objects compare equal.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_Base.h"
#include "memmap/areas/CMM_WiFiConfig.h"

class CMM_WiFiStatus : public CMM_Base {
public:
    static constexpr std::uint32_t kConfigBlockAddress = CMM_WiFiConfig::kBlockBase;  // block 0
    static constexpr std::uint16_t kConfigBlockBytes = 88;
    static constexpr std::uint32_t kStatusBlockAddress = 0xF7003000;
    static constexpr std::uint16_t kStatusBlockBytes = 144;

    // The numbers of the status block from offset 52 on, in offset order (4 bytes each).
    enum Figure {
        kFrequency,  // MHz
        kReceiveRate,
        kTransmitRate,
        kSignalToNoise,
        kSignalLevel,  // signed dBm
        kNoiseLevel,   // signed dBm
        kMissedBeacons,
        kConnectionEvents,
        kDisconnectionEvents,
        kLowSignalEvents,
        kPacketsReceived,
        kPacketsTransmitted,
        kBytesReceived,
        kBytesTransmitted,
        kReceiveErrors,
        kTransmitErrors,
        kIncomingDropped,
        kOutgoingDropped,
        kPacketLengthErrors,
        kWrongSsidErrors,
        kWepCodingErrors,
        kMacReassemblyErrors,
        kMaxRetriesReached,
        kFigureCount
    };
    static const char* const kFigureLabels[kFigureCount];

    MMValue<std::uint32_t> ipAddress;
    MMValue<std::uint32_t> subnetMask;
    MMValue<std::uint32_t> cipher;  // -1 after Clear
    MMValue<std::array<std::uint8_t, 6>> macAddress;
    MMValue<std::uint32_t> state;
    MMValue<std::array<std::uint8_t, 6>> bssid;
    MMValue<std::string> networkName;
    std::array<MMValue<std::int32_t>, kFigureCount> figures;
    // CMM_WiFiConfig::KindFromCipher of the cipher code; not copied.
    std::int32_t encryptionKind = 0;

    CMM_WiFiStatus() { Clear(); }
    CMM_WiFiStatus(const CMM_WiFiStatus& other);
    CMM_WiFiStatus& operator=(const CMM_WiFiStatus& other);
    bool Compare(const CMM_WiFiStatus&) const { return true; }
    // The whole base state, then every value of the two blocks.
    void Copy(const CMM_WiFiStatus& other);
    bool operator==(const CMM_WiFiStatus& other) const { return Compare(other); }
    bool operator!=(const CMM_WiFiStatus& other) const { return !Compare(other); }

    int Read(TlvFrellIoMemMap* client) override;

    // "Inactive", "Scanning", "Associating", "Associated", "4-Way Handshake", "Group
    // Handshake", "Connected" for 1 .. 7; "Disconnected" for any other state.
    std::string GetStateText() const { return StateText(state.value); }
    static std::string StateText(std::uint32_t state);
    // The channel of the current frequency; 0 (unknown) where no channel belongs to it.
    unsigned GetChannel() const;
    // Channel 1 is 2412 MHz and channel 36 is 5180 MHz; a frequency below 2407 MHz, or between
    // the two bands, gives 0.
    static unsigned ChannelOf(std::uint32_t frequencyMhz);
    // "%02X-%02X-%02X-%02X-%02X-%02X".
    static std::string HardwareAddressText(const std::array<std::uint8_t, 6>& bytes);

protected:
    void Layout(MMFields& f) override;

private:
    using CMM_Base::Write;
    int m_blockResult = 1;  // the first failing block read of the running Read
};
