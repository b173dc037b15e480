#pragma once
// The device's name resolver: retries, time-out and the DNS servers in use.
//
// The device keeps the DNS server of each network interface in a word of its own (up to six
// slots: ETHERNET 1, the slot after it, ETHERNET 2, the slot after it, and the wireless
// interface's primary and secondary DNS). The servers-in-use list at 0xF8100300 holds one entry
// per slot the device has, in slot order. Read learns which slots exist by reading them, then
// reads that many list entries; Write puts the (edited) list entries back into the slots they
// came from and writes the slots. The list itself is never written.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/areas/CMM_WiFiConfig.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_DNSResolver : public CMM_Base {
public:
    static constexpr std::uint32_t kRetriesAddress = 0xF8100100;
    static constexpr std::uint32_t kTimeoutAddress = 0xF8100104;
    static constexpr std::uint32_t kServerListAddress = 0xF8100300;
    static constexpr int kSlots = 6;
    static constexpr int kServers = 8;  // at most kSlots entries are ever used
    // The wireless interface's DNS words in its first network block.
    static constexpr std::uint32_t kWirelessPrimaryDns = CMM_WiFiConfig::kBlockBase + 0x14;
    static constexpr std::uint32_t kWirelessSecondaryDns = CMM_WiFiConfig::kBlockBase + 0x18;
    // Where each slot is read and written; the ETHERNET 1 and ETHERNET 2 slots are written in
    // the protected 8-byte form (value, then its complement).
    static constexpr std::array<std::uint32_t, kSlots> kSlotReadAddress{
        mmaddr::kStatusArea + 0x40, 0xFFFFF098,          mmaddr::kEthernet2Dns,
        0xFFFFF0A0,                 kWirelessPrimaryDns, kWirelessSecondaryDns};
    static constexpr std::array<std::uint32_t, kSlots> kSlotWriteAddress{
        mmaddr::kEthernet1DnsSetting, 0xFFFFF098,          mmaddr::kEthernet2Dns,
        0xFFFFF0A0,                   kWirelessPrimaryDns, kWirelessSecondaryDns};
    static constexpr std::array<bool, kSlots> kSlotProtected{true,  false, true,
                                                             false, false, false};

    MMValue<std::int32_t> retries;
    MMValue<std::int32_t> timeout;
    // The servers-in-use list (IPv4 as 32-bit numbers); valid for the entries the last Read
    // filled.
    std::array<MMValue<std::uint32_t>, kServers> servers;
    // The slot values; valid when the slot's last read or write succeeded, so after a Read the
    // valid flags tell which slots the device has.
    std::array<MMValue<std::uint32_t>, kSlots> slots;

    CMM_DNSResolver() { Clear(); }
    CMM_AREA_COPY(CMM_DNSResolver)

    // The number of slots whose valid flag is set: how many list entries belong to them.
    int PresentSlotCount() const;

protected:
    void Layout(MMFields& f) override;

private:
    // List entry j goes into the j-th present slot; absent slots keep their values.
    void PutListIntoSlots();
};
