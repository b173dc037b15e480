/*
 * Holds the fixed list of device commands with their texts and writes a listed command, or the
 * loader mode guard value, to the command word. It reads back the command result word and lays out
 * the writable settings of the area. The command functions are static and work on a client alone,
 * apart from the record Layout declares. A caller writes a command, then reads its outcome with
 * ReadCommandResult.
 */
#include "memmap/areas/CMM_StatusWrite.h"

#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"

namespace {

// Codes run from 1 to 16 without gaps, in list order; CommandText and SendCommand accept only
// these codes.
constexpr CMM_StatusWrite::DeviceCommand kCommands[] = {
    {1, "Send powerup clear"},
    {2, "Reset to defaults and Restart Device"},
    {3, "Store configuration to flash"},
    {4, "Erase configuration from flash"},
    {5, "Restart Device from powerup"},
    {6, "Clear Digital Events - Old configuration"},
    {7, "Clear Alarm Events configuration"},
    {8, "Clear PPP configuration"},
    {9, "Clear E-mail configuration"},
    {10, "Clear Digital Events - Expanded configuration"},
    {11, "Clear PID Loops configuration"},
    {12, "Clear Data Logging samples"},
    {13, "Store configuration and IP settings to microSD"},
    {14, "Erase configuration and IP settings from microSD"},
    {15, "Erase firmware from microSD"},
    {16, "Erase strategy from microSD"},
};

}  // namespace

std::span<const CMM_StatusWrite::DeviceCommand> CMM_StatusWrite::Commands() { return kCommands; }

// A linear search; the text points into the static table, so it lasts as long as the program.
const char* CMM_StatusWrite::CommandText(std::int32_t code) {
    for (const auto& c : kCommands) {
        if (c.code == code) return c.text;
    }
    return nullptr;
}

int CMM_StatusWrite::SendCommand(TlvFrellIoMemMap* client, std::int32_t code) {
    // The code is checked before the client, so an unlisted code is refused even with a null
    // client, and nothing reaches the device.
    if (CommandText(code) == nullptr) return kMemMapWrongWriteResponse;
    if (!client) return kMemMapCommunicationError;
    return client->WriteQuadlet(TlvFrellIoMemMap::kCommandWordAddress, static_cast<std::uint32_t>(code));
}

int CMM_StatusWrite::SendLoaderModeCommand(TlvFrellIoMemMap* client,
                                           std::optional<std::uint32_t> guardValue) {
    // An unset guard is refused before the client is looked at; any set value, including 0, is
    // written as it is.
    if (!guardValue) return kMemMapWrongWriteResponse;
    if (!client) return kMemMapCommunicationError;
    return client->WriteQuadlet(TlvFrellIoMemMap::kCommandWordAddress, *guardValue);
}

int CMM_StatusWrite::ReadCommandResult(TlvFrellIoMemMap* client, std::int32_t* result) {
    if (!client) return kMemMapCommunicationError;
    std::uint32_t raw = 0;
    const int r = client->ReadQuadlet(kCommandResultAddress, &raw);
    // The result is stored only on success (1) and when a pointer is given. The raw word becomes
    // signed, so 0xFFFFFF92 gives -110.
    if (r == 1 && result) *result = static_cast<std::int32_t>(raw);
    return r;
}

void CMM_StatusWrite::Layout(MMFields& f) {
    // The TCP settings below are writable and count as not available when the device answers -1.
    constexpr unsigned kNa = mm::Rw | mm::MinusOneNa;
    constexpr std::uint32_t sw = mmaddr::kStatusWriteArea;
    f.Bool(mmaddr::kBootpAlwaysWrite, 4, "Always BootP/DHCP On Powerup", alwaysBootp);
    f.Bool(mmaddr::kTemperatureUnitsWrite, 4, "Degrees F/C", degreesF);
    f.Long(mmaddr::kWatchdogTimeWrite, "Comm Watchdog Time (msec), 0 = Disable", commWatchdogTime);
    f.Long(sw + 0x014, "TCP Minimum Retransmission Timeout (msec)", tcpMinRto, kNa, 250);
    f.Long(sw + 0x018, "TCP Initial Retransmission Timeout (msec)", tcpInitialRto, kNa, 3000);
    f.Long(sw + 0x01C, "TCP Retransmission Attempts", tcpRetransmits, kNa, 5);
    f.Long(sw + 0x020, "TCP Idle Session Timeout (msec), 0 = Disable", tcpIdleTimeout, kNa, 240000);
    f.Long(sw + 0x04C, "Max 4-Channel Digital Scan Interval (msec)", max4ChannelScanInterval,
           mm::Rw, 1000);
    f.Long(sw + 0x294, "Digital Feature Scan Interval (msec)", digitalFeatureScanInterval, mm::Rw,
           100);
    f.Long(sw + 0x050, "Max Analog and High Density Digital Scan Interval (msec)",
           maxAnalogScanInterval, mm::Rw, 1000);
    f.Dword(kScannerFlagsAddress, "Scanner Flags", scannerFlags, mm::Rw | mm::Hex);
    f.String(sw + 0x154, 64, "Host Name", hostName);
    f.String(sw + 0x194, 256, "Domain Name", domainName);
    f.Protected(mmaddr::kEthernet2Ip, mmaddr::kEthernet2Ip, "Ethernet 2 IP Address", ethernet2Ip,
                mm::Rw | mm::Ip4);
    f.Protected(mmaddr::kEthernet2Mask, mmaddr::kEthernet2Mask, "Ethernet 2 Subnet Mask",
                ethernet2Mask, mm::Rw | mm::Ip4);
    f.Protected(mmaddr::kEthernet2Gateway, mmaddr::kEthernet2Gateway, "Ethernet 2 Gateway",
                ethernet2Gateway, mm::Rw | mm::Ip4);
    f.Protected(mmaddr::kEthernet2Dns, mmaddr::kEthernet2Dns, "Ethernet 2 DNS", ethernet2Dns,
                mm::Rw | mm::Ip4);
    // The pane checks the second interface against the first; the first is never written here.
    f.Long(mmaddr::kEthernet1Ip, "Ethernet 1 IP Address", ethernet1Ip, mm::Rd | mm::Ip4);
    f.Long(mmaddr::kEthernet1Mask, "Ethernet 1 Subnet Mask", ethernet1Mask, mm::Rd | mm::Ip4);
    f.Long(mmaddr::kRedundancyMode, "Strategy Download Method", strategyDownloadMethod);
    for (int p = 0; p < kTurnAroundPorts; ++p) {
        // Port p sits at kTurnAroundDelayBase + 4 * p, so port 5 is at 0xF7002014.
        f.Long(kTurnAroundDelayBase + 4 * static_cast<std::uint32_t>(p),
               MMLabel("Turn-Around Delay for Port %d (msec)", p), turnAroundDelays[p], mm::Rw, 40);
    }
    f.Long(kCommErrorBlinkCodesAddress, "Communication Error Blink Codes", commErrorBlinkCodes);
    f.Float(sw + 0x298, "Out Of Range Value (16-Bit)", outOfRange16, mm::Rw, -32768.0f);
    f.Float(sw + 0x2B0, "Out Of Range Value (32-Bit)", outOfRange32, mm::Rw, -2147483648.0f);
}
